// The model behind one place search box: the text, the suggestions, and the cave search.
#pragma once

#include "ostrakel/places/place_suggest.hpp"
#include "ostrakel/places/vizu_find.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// Used on the main thread; only the lookups run elsewhere, through the runner. In the mode
/// without caves the box only filters the user's own sites and never asks the network.
class PlaceSearchModel {
public:
    /// Where the model's work runs; it must outlive every model and their work. `after` calls its
    /// function on the main thread after the pause unless the returned handle has been dropped or
    /// cancelled; `offMain` runs `work` elsewhere and then the function it returns on the main
    /// thread; `toMain` hands a function from any thread to the main thread.
    class Runner {
    public:
        class Timer {
        public:
            virtual ~Timer() = default;
            virtual void cancel() = 0;
        };
        virtual ~Runner() = default;
        virtual std::unique_ptr<Timer> after(std::int64_t ms, std::function<void()> fn) = 0;
        virtual void offMain(std::function<std::function<void()>()> work) = 0;
        virtual void toMain(std::function<void()> fn) = 0;
    };

    using Sites = std::function<std::vector<DiveSite>()>;
    using Clock = std::function<std::int64_t()>;

    struct Setup {
        bool caves = true;
        std::string language;
        Sites sites;
        PlaceHttp http;
        PlaceServices services;
        PlaceSuggest::Cache& cache;
        PublicSites::Gate& gate;
        std::int64_t debounceMs = PlaceSuggest::debounceMs;
        Clock clock{};
        Runner& runner;
    };

    /// One cache for the whole process, 64 entries.
    static PlaceSuggest::Cache& sharedCache();

    explicit PlaceSearchModel(Setup setup);
    ~PlaceSearchModel();
    PlaceSearchModel(const PlaceSearchModel&) = delete;
    PlaceSearchModel& operator=(const PlaceSearchModel&) = delete;

    /// Runs after every change of the published values.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    bool caves() const { return caves_; }
    const std::string& language() const { return language_; }
    const std::string& text() const { return text_; }
    const PlaceSuggest::State& state() const { return state_; }
    const std::optional<VizuFind::Found>& found() const { return found_; }
    bool searching() const { return searching_; }

    void typed(const std::string& text);
    bool canSearch() const;
    void search();
    DiveSite select(const PlaceSuggestion& suggestion);
    void clear();
    void updateSites(Sites sites) { sites_ = std::move(sites); }
    std::vector<PlaceSuggestion> shown() const { return state_.all(); }
    /// The cave search's matches that are not the same place as a shown suggestion.
    std::vector<PlaceSuggestion> freshMatches() const;
    const std::optional<PlaceSuggest::Request>& currentRequest() const {
        return suggest_.current();
    }
    void deliver(const PlaceSuggest::Request& request,
                 const PlaceResult<std::vector<PlaceSuggestion>>& result);
    /// True while a debounced lookup or a cave search has not come back.
    bool suggestionsPending() const { return pendingLive_; }
    bool searchPending() const { return searchLive_; }

private:
    struct Task;
    void invalidateSearch();
    void cancelPending();
    void startLookup(const PlaceSuggest::Request& request);
    void changed() const;
    std::string trimmedText() const;

    bool caves_;
    std::string language_;
    Sites sites_;
    PlaceHttp http_;
    PlaceServices services_;
    PublicSites::Gate& gate_;
    std::int64_t debounceMs_;
    Clock clock_;
    Runner& runner_;
    PlaceSuggest::Engine suggest_;

    std::string text_;
    PlaceSuggest::State state_;
    std::optional<VizuFind::Found> found_;
    bool searching_ = false;
    std::int64_t searchGeneration_ = 0;

    std::shared_ptr<Task> pending_;
    std::shared_ptr<Task> searchTask_;
    bool pendingLive_ = false;
    bool searchLive_ = false;
    // Tasks hold this weakly: a closed box stops publishing.
    std::shared_ptr<PlaceSearchModel*> self_;
    std::function<void()> onChange_;
};

} // namespace ostrakel
