// The model behind one place search box.
#include "ostrakel/places/place_search_model.hpp"

#include "ostrakel/places/place_names.hpp"
#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>

namespace ostrakel {

// Drives one search box: typed text gives local matches at once and may start a remote lookup
// after a pause, while an explicit search fills found_. typed asks the suggestion engine whether a
// request is needed; startLookup waits, fetches off the main thread and hands the answer to the
// engine, whose state is then copied into state_. A search has its own task and a generation
// number that outdates older results. Background work holds a weak reference to the model and
// leaves changes to its members to functions passed back.
struct PlaceSearchModel::Task {
    CancellationSource cancel;
    std::unique_ptr<Runner::Timer> timer;
    std::int64_t generation = 0;
};

// The static is built on first use, once even when threads race for it, and is then shared by the
// whole process.
PlaceSuggest::Cache& PlaceSearchModel::sharedCache() {
    static PlaceSuggest::Cache cache(PlaceSuggest::cacheSize);
    return cache;
}

// Members are initialised in the order the class declares them, so language_ must be declared
// before suggest_, which reads it. A debounce below 1 becomes 0, meaning no pause. self_ stores
// this object's address, so a copied or moved model would still refer to the old one.
PlaceSearchModel::PlaceSearchModel(Setup setup)
    : caves_(setup.caves), language_(std::move(setup.language)), sites_(std::move(setup.sites)),
      http_(std::move(setup.http)), services_(std::move(setup.services)), gate_(setup.gate),
      debounceMs_(setup.debounceMs >= 1 ? setup.debounceMs : 0),
      clock_(setup.clock ? std::move(setup.clock) : Clock(PublicSites::nowMs)),
      runner_(setup.runner), suggest_(language_, setup.cache),
      self_(std::make_shared<PlaceSearchModel*>(this)) {}

// self_ goes with the object, so callbacks still queued find nothing to lock. That holds only if
// the model is destroyed on the thread that runs them, because the lock keeps the stored pointer
// alive, not the model.
PlaceSearchModel::~PlaceSearchModel() {
    cancelPending();
    invalidateSearch();
}

void PlaceSearchModel::changed() const {
    if (onChange_) {
        onChange_();
    }
}

std::string PlaceSearchModel::trimmedText() const {
    return detail::trimmedWhite(text_);
}

// Cancelling tells the task to stop, and the new generation outdates results already on their way:
// a search numbered 5 no longer applies once the counter is at 6.
void PlaceSearchModel::invalidateSearch() {
    if (searchTask_) {
        searchTask_->cancel.cancel();
        searchTask_.reset();
    }
    searchLive_ = false;
    ++searchGeneration_;
    searching_ = false;
}

// The token is cancelled along with the timer because fire checks it. A fetch already under way
// gets no token and runs on; the engine judges its answer.
void PlaceSearchModel::cancelPending() {
    if (pending_) {
        pending_->cancel.cancel();
        if (pending_->timer) {
            pending_->timer->cancel();
        }
        pending_.reset();
    }
    pendingLive_ = false;
}

void PlaceSearchModel::typed(const std::string& text) {
    invalidateSearch();
    text_ = firstGraphemes(text, 120);
    found_.reset();
    cancelPending();
    auto local =
        PlaceSuggest::localMatches(sites_ ? sites_() : std::vector<DiveSite>{}, text_, caves_);
    // Without caves_ the engine is not asked, and the local matches are the whole answer.
    if (!caves_) {
        state_ = PlaceSuggest::State{
            .text = text_, .local = std::move(local), .status = PlaceSuggest::Status::ready};
        changed();
        return;
    }
    const auto request = suggest_.input(text_, std::move(local), clock_());
    state_ = suggest_.state();
    if (request) {
        startLookup(*request);
    }
    changed();
}

void PlaceSearchModel::startLookup(const PlaceSuggest::Request& request) {
    auto task = std::make_shared<Task>();
    pending_ = task;
    pendingLive_ = true;
    std::weak_ptr<PlaceSearchModel*> weak = self_;
    // The pause is held by the task; the weak hold keeps the two from holding each other.
    std::weak_ptr<Task> weakTask = task;
    auto fire = [weak, weakTask, request, http = http_, services = services_, language = language_,
                 &runner = runner_] {
        auto alive = weak.lock();
        auto held = weakTask.lock();
        if (!held || held->cancel.isCancelled() || !alive) {
            return;
        }
        auto* model = *alive;
        const auto& current = model->suggest_.current();
        // The engine may have moved on during the pause. The live flag is cleared only while this
        // task is still the pending one, so an old lookup cannot unmark a newer one.
        if (!current || current->seq != request.seq || current->query != request.query) {
            if (model->pending_ == held) {
                model->pendingLive_ = false;
            }
            return;
        }
        // This part works on captured copies alone; the function it returns looks the model up
        // again, since it may be gone by then.
        runner.offMain([weak, held, request, http, services, language] {
            auto result = PlaceSuggest::fetch(services, request.query, language, http);
            return std::function<void()>([weak, held, request, result = std::move(result)] {
                auto again = weak.lock();
                if (!again) {
                    return;
                }
                auto* m = *again;
                // A late answer still reaches the engine, which drops it when it is outdated.
                m->suggest_.answer(request, result, m->clock_());
                m->state_ = m->suggest_.state();
                if (m->pending_ == held) {
                    m->pendingLive_ = false;
                }
                m->changed();
            });
        });
    };
    // Without a pause fire runs right here, before typed reports its change.
    if (debounceMs_ > 0) {
        task->timer = runner_.after(debounceMs_, std::move(fire));
    } else {
        fire();
    }
}

// Refuses while a search runs; typing, selecting and clearing reset searching_ and so allow the
// next one.
bool PlaceSearchModel::canSearch() const {
    return caves_ && PlaceSuggest::compact(trimmedText()).size() >= 2 && !searching_;
}

void PlaceSearchModel::search() {
    if (!canSearch()) {
        return;
    }
    const std::string query = trimmedText();
    cancelPending();
    const std::int64_t generation = ++searchGeneration_;
    searching_ = true;
    found_.reset();
    // Read here and passed along, so that the background work need not reach into suggest_.
    auto cached = suggest_.cache().get(suggest_.cacheKey(query), clock_());
    auto task = std::make_shared<Task>();
    task->generation = generation;
    searchTask_ = task;
    searchLive_ = true;
    std::weak_ptr<PlaceSearchModel*> weak = self_;
    // Both must hold: no later search or edit has raised the counter, and the box still shows the
    // text that was asked for.
    const auto applies = [](PlaceSearchModel& m, std::int64_t taken, const std::string& asked) {
        return m.searchGeneration_ == taken && m.trimmedText() == asked;
    };
    // The gate and the runner are captured by reference, so both have to outlive this work.
    runner_.offMain([weak, task, query, language = language_, http = http_, services = services_,
                     &gate = gate_, &runner = runner_, cached = std::move(cached), applies] {
        // Called during the background search, so each partial result is copied and posted to the
        // main thread before found_ changes.
        auto progress = [weak, task, query, &runner, applies](const VizuFind::Found& partial) {
            runner.toMain([weak, task, query, partial, applies] {
                auto alive = weak.lock();
                if (!alive || task->cancel.isCancelled() ||
                    !applies(**alive, task->generation, query)) {
                    return;
                }
                (*alive)->found_ = partial;
                (*alive)->changed();
            });
        };
        auto found = VizuFind::search(services, query, language, http, 25, gate, progress,
                                      task->cancel.token(), cached);
        return std::function<void()>([weak, task, query, found = std::move(found), applies] {
            auto alive = weak.lock();
            if (!alive || task->cancel.isCancelled()) {
                return;
            }
            auto* m = *alive;
            // Done before the applies test, and only for the current task, so a late finish leaves
            // the flag of a newer search alone.
            if (m->searchTask_ == task) {
                m->searchLive_ = false;
            }
            if (!applies(*m, task->generation, query)) {
                return;
            }
            m->found_ = found;
            m->searching_ = false;
            m->changed();
        });
    });
    changed();
}

DiveSite PlaceSearchModel::select(const PlaceSuggestion& suggestion) {
    invalidateSearch();
    cancelPending();
    suggest_.select(suggestion);
    // Set directly instead of through typed, so that the chosen name does not start a lookup of
    // its own.
    text_ = suggestion.name;
    state_ = suggest_.state();
    changed();
    return suggestion.toSite();
}

void PlaceSearchModel::clear() {
    cancelPending();
    invalidateSearch();
    // The engine is emptied before its state is copied; the other way round, state_ would keep the
    // old suggestions.
    suggest_.clear();
    text_.clear();
    state_ = suggest_.state();
    found_.reset();
    searching_ = false;
    changed();
}

void PlaceSearchModel::deliver(const PlaceSuggest::Request& request,
                               const PlaceResult<std::vector<PlaceSuggestion>>& result) {
    suggest_.answer(request, result, clock_());
    state_ = suggest_.state();
    changed();
}

// Compares each match with the rows already listed, not with the other matches, and keeps their
// order. Partial results count too, so the list can change while a search runs.
std::vector<PlaceSuggestion> PlaceSearchModel::freshMatches() const {
    if (!found_) {
        return {};
    }
    const auto listed = shown();
    std::vector<PlaceSuggestion> out;
    for (const auto& m : found_->matches) {
        const bool repeated = std::any_of(listed.begin(), listed.end(),
                                          [&m](const auto& s) { return VizuFind::same(m, s); });
        if (!repeated) {
            out.push_back(m);
        }
    }
    return out;
}

} // namespace ostrakel
