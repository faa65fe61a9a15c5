// The model behind a place search box, driven step by step through a hand-run runner.
#include "ostrakel/places/place_search_model.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace ostrakel::tests::place_search_model_test_cpp {
namespace {

// Timers fire and main-thread work runs only when the test says so; off-main work runs at once.
class HandRunner : public PlaceSearchModel::Runner {
public:
    // The runner's list and the timer handle share a slot, so a cancellation stays visible to
    // firePauses() after the handle is gone.
    struct Slot {
        std::function<void()> fn;
        bool cancelled = false;
    };
    // Dropping the handle cancels the pause, as a timer owned by its task would go with it.
    struct Pause : Timer {
        std::shared_ptr<Slot> slot;
        void cancel() override { slot->cancelled = true; }
        ~Pause() override { slot->cancelled = true; }
    };
    // Only records the callback; firePauses() runs it later. The slot goes both to the caller's
    // handle and to the pauses list.
    std::unique_ptr<Timer> after(std::int64_t ms, std::function<void()> fn) override {
        lastPauseMs = ms;
        auto pause = std::make_unique<Pause>();
        pause->slot = std::make_shared<Slot>(Slot{std::move(fn)});
        pauses.push_back(pause->slot);
        return pause;
    }
    // The work returns a second function that is meant for the main thread. Normally the work runs
    // right here and only that second function is queued for drain(). With holdWork set, the work
    // itself waits in held until releaseWork().
    void offMain(std::function<std::function<void()>()> work) override {
        if (holdWork) {
            held.push_back(std::move(work));
            return;
        }
        toMain(work());
    }
    void toMain(std::function<void()> fn) override {
        const std::lock_guard hold(lock);
        main.push_back(std::move(fn));
    }
    void firePauses() {
        // The list is moved out first, because a callback may start another pause. That one lands
        // in the emptied list and waits for the next call instead of disturbing this loop.
        auto now = std::move(pauses);
        pauses.clear();
        for (const auto& p : now) {
            if (!p->cancelled) {
                p->fn();
            }
        }
    }
    void releaseWork() {
        // Moved out for the same reason as in firePauses(): work that queues more work must not
        // change the list being walked.
        auto now = std::move(held);
        held.clear();
        for (auto& w : now) {
            toMain(w());
        }
    }
    // Runs queued functions in order until none are left, including those that earlier ones add on
    // the way.
    void drain() {
        for (;;) {
            std::function<void()> fn;
            {
                // The lock covers just the taking of one function and is released before the call.
                // A function that calls toMain() would otherwise lock the same mutex twice on one
                // thread, which std::mutex does not allow.
                const std::lock_guard hold(lock);
                if (main.empty()) {
                    return;
                }
                fn = std::move(main.front());
                main.pop_front();
            }
            fn();
        }
    }
    std::vector<std::shared_ptr<Slot>> pauses;
    std::vector<std::function<std::function<void()>()>> held;
    bool holdWork = false;
    // Stays at -1 until the first pause is asked for.
    std::int64_t lastPauseMs = -1;
    std::mutex lock;
    std::deque<std::function<void()>> main;
};

// Builds one Wikidata result row. The point is written longitude first, so latitude 57.2 and
// longitude 57.1 become "Point(57.100000 57.200000)". The label is inserted as it is and must hold
// no quotes or backslashes.
std::string sparqlRow(const std::string& qid, const std::string& label, double lat, double lon) {
    return "{\"item\":{\"value\":\"http://www.wikidata.org/entity/" + qid +
           "\"},\"label\":{\"value\":\"" + label + "\"},\"itemLabel\":{\"value\":\"" + label +
           "\"},\"coord\":{\"value\":\"Point(" + std::to_string(lon) + " " + std::to_string(lat) +
           ")\"}}";
}

// The site and HTTP callbacks of a model point back into its Fixture. The Fixture must therefore
// be declared before the model and outlive it, along with any work still held by the runner.
struct Fixture {
    HandRunner runner;
    PlaceSuggest::Cache cache{PlaceSuggest::cacheSize};
    PublicSites::Gate gate{0};
    std::vector<std::string> asked;
    std::vector<DiveSite> sites;
    // Every Wikidata request gets this one cave, whatever it asks for. The text is read at the
    // time of the request, so a test can change it beforehand.
    std::string wikidata =
        R"({"results":{"bindings":[)" + sparqlRow("Q7", "Orda Cave", 57.2, 57.1) + "]}}";
    std::string overpass = R"({"elements":[]})";
    std::mutex lock;

    PlaceSearchModel model(bool caves, std::int64_t debounceMs = 450) {
        PlaceServices services;
        services.nominatim = "http://127.0.0.1:1";
        services.overpass = {"http://127.0.0.1:1/api/interpreter"};
        services.wikidataQuery = "http://127.0.0.1:1/sparql";
        // No network is involved: the callback notes the address and picks a reply by its path.
        // Whatever is neither Wikidata nor Overpass gets an empty geocoder list.
        PlaceHttp http([this](const std::string&, const std::string& url,
                              const std::optional<std::string>&, const std::optional<std::string>&,
                              const CancellationToken&) {
            const std::lock_guard hold(lock);
            asked.push_back(url);
            if (url.find("/sparql") != std::string::npos) {
                return PlaceHttpReply{200, wikidata};
            }
            if (url.find("/api/interpreter") != std::string::npos) {
                return PlaceHttpReply{200, overpass};
            }
            return PlaceHttpReply{200, "[]"};
        });
        // The clock stands still at 1000, so no cached answer ages during a test.
        return PlaceSearchModel(PlaceSearchModel::Setup{.caves = caves,
                                                        .language = "en",
                                                        .sites = [this] { return sites; },
                                                        .http = std::move(http),
                                                        .services = services,
                                                        .cache = cache,
                                                        .gate = gate,
                                                        .debounceMs = debounceMs,
                                                        .clock = [] { return std::int64_t{1000}; },
                                                        .runner = runner});
    }
    // Counts Wikidata requests alone, so that requests to the geocoder or Overpass don't blur the
    // checks on caching.
    std::size_t sparqlCount() {
        const std::lock_guard hold(lock);
        std::size_t n = 0;
        for (const auto& url : asked) {
            n += url.find("/sparql") != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

// The fixed position serves tests that look at names only; a test about distance overwrites it.
DiveSite ownCave(const std::string& name) {
    DiveSite s;
    s.name = name;
    s.type = SiteType::vizu;
    s.latitude = 45;
    s.longitude = 13;
    return s;
}

// Without caves the own sites are filtered at once. The status is ready even when nothing matches,
// search() does nothing, and neither a pause nor a request is ever started.
TEST(PlaceSearchModel, WithoutCavesOnlyFiltersOwnSites) {
    Fixture f;
    f.sites = {ownCave("Orda"), ownCave("Blue")};
    auto model = f.model(false);
    model.typed("ord");
    EXPECT_EQ(model.state().status, PlaceSuggest::Status::ready);
    ASSERT_EQ(model.shown().size(), 1u);
    EXPECT_EQ(model.shown()[0].name, "Orda");
    model.typed("zzz");
    EXPECT_EQ(model.state().status, PlaceSuggest::Status::ready);
    EXPECT_TRUE(model.shown().empty());
    EXPECT_FALSE(model.canSearch());
    model.search();
    EXPECT_FALSE(model.searching());
    EXPECT_TRUE(f.runner.pauses.empty());
    EXPECT_TRUE(f.asked.empty());
}

TEST(PlaceSearchModel, DebouncedLookupForTheLastTextOnly) {
    Fixture f;
    auto model = f.model(true);
    int changes = 0;
    model.setOnChange([&changes] { ++changes; });
    // Typed text is cut at 120 characters.
    model.typed(std::string(130, 'o'));
    EXPECT_EQ(model.text().size(), 120u);
    // Each text replaces the one before while its pause is still open. Of the three texts typed so
    // far only "orda" reaches Wikidata, as the count and the first address show.
    model.typed("ord");
    model.typed("orda");
    EXPECT_EQ(model.state().status, PlaceSuggest::Status::loading);
    EXPECT_EQ(f.runner.lastPauseMs, 450);
    EXPECT_TRUE(model.suggestionsPending());
    f.runner.firePauses();
    f.runner.drain();
    EXPECT_EQ(f.sparqlCount(), 1u);
    EXPECT_NE(f.asked.at(0).find("orda"), std::string::npos);
    EXPECT_EQ(model.state().status, PlaceSuggest::Status::ready);
    ASSERT_EQ(model.shown().size(), 1u);
    EXPECT_EQ(model.shown()[0].name, "Orda Cave");
    EXPECT_FALSE(model.suggestionsPending());
    // Three typed texts and one delivered answer make at least four changes. The lower bound
    // leaves room for further notices in between.
    EXPECT_GE(changes, 4);

    // Answered from the cache, without asking again.
    model.typed("ord");
    model.typed("orda");
    EXPECT_EQ(model.state().status, PlaceSuggest::Status::ready);
    f.runner.firePauses();
    f.runner.drain();
    EXPECT_EQ(f.sparqlCount(), 1u); // "ord" was outdated in its pause
}

TEST(PlaceSearchModel, LateAnswerDoesNotReplaceNewerSuggestions) {
    Fixture f;
    auto model = f.model(true, 0);
    // Holding the work keeps the lookup for "orda" unanswered, so the test can deliver its answer
    // by hand at a moment of its choosing.
    f.runner.holdWork = true;
    model.typed("orda");
    ASSERT_EQ(f.runner.held.size(), 1u); // no pause with debounce 0
    // The request must be taken before "blue" is typed, since from then on it no longer stands for
    // the current text.
    const auto first = model.currentRequest();
    ASSERT_TRUE(first);
    model.typed("blue");
    int changes = 0;
    model.setOnChange([&changes] { ++changes; });
    model.deliver(*first, PlaceResult<std::vector<PlaceSuggestion>>::ok(
                              {PlaceSuggestion{{"wikidata", "Q1"}, "Orda", 57, 57}}));
    EXPECT_TRUE(model.shown().empty());
    EXPECT_EQ(changes, 1); // still published
    EXPECT_EQ(model.text(), "blue");
}

TEST(PlaceSearchModel, SearchRulesAndOutdating) {
    Fixture f;
    auto model = f.model(true);
    // Blanks around the text don't count: "  o  " is still one letter and too short to search.
    for (const char* one : {"o", "  o  "}) {
        model.typed(one);
        EXPECT_FALSE(model.canSearch()) << one;
        model.search();
        EXPECT_FALSE(model.searching());
    }
    model.typed("or");
    EXPECT_TRUE(model.canSearch());
    // Keeps the search in flight, so that the states during it can be checked.
    f.runner.holdWork = true;
    model.search();
    EXPECT_TRUE(model.searching());
    EXPECT_FALSE(model.canSearch());
    // A second call while a search is running adds no further work, hence the single held entry
    // below.
    model.search();
    EXPECT_EQ(f.runner.held.size(), 1u);

    // An edit outdates the running search: its results never arrive.
    model.typed("or ");
    EXPECT_FALSE(model.searching());
    f.runner.releaseWork();
    f.runner.drain();
    EXPECT_FALSE(model.found());

    // holdWork is still set, so this search too needs releaseWork() before drain() has anything to
    // deliver.
    model.search();
    f.runner.releaseWork();
    f.runner.drain();
    ASSERT_TRUE(model.found());
    EXPECT_FALSE(model.searching());
    // The match is the one cave of the Wikidata reply; Overpass and the geocoder have empty lists.
    ASSERT_EQ(model.found()->matches.size(), 1u);

    // Picking keeps the found block, stops the search and takes the name whole.
    PlaceSuggestion longName{{"osm", "node:9"}, std::string(150, 'x'), 1, 2};
    model.search();
    EXPECT_TRUE(model.searching());
    const auto site = model.select(longName);
    EXPECT_EQ(model.text().size(), 150u);
    EXPECT_EQ(site.name.substr(0, 5), "xxxxx");
    EXPECT_FALSE(model.searching());
    // The results of the stopped search are now handed over late, and must be ignored.
    f.runner.releaseWork();
    f.runner.drain();
    EXPECT_FALSE(model.found()); // the search that was running was cleared on start

    model.clear();
    EXPECT_EQ(model.text(), "");
    EXPECT_FALSE(model.found());
    EXPECT_FALSE(model.searching());
    EXPECT_EQ(model.state().status, PlaceSuggest::Status::idle);
}

TEST(PlaceSearchModel, SearchReusesCachedSuggestions) {
    Fixture f;
    auto model = f.model(true, 0);
    // With no debounce the lookup starts at once, and drain() delivers its answer before the
    // search begins.
    model.typed("orda");
    f.runner.drain();
    ASSERT_EQ(f.sparqlCount(), 1u);
    model.search();
    f.runner.drain();
    ASSERT_TRUE(model.found());
    EXPECT_EQ(f.sparqlCount(), 1u);
    // Already shown as a suggestion: not fresh.
    EXPECT_EQ(model.found()->matches.size(), 1u);
    EXPECT_TRUE(model.freshMatches().empty());
}

// A found place is left out of freshMatches() if a shown site of the same name lies close to it.
// The distances on either side of the limit come from shifting the own cave north, at about 111 km
// per degree: 0.00045 gives 50 m and 0.0018 gives 200 m.
TEST(PlaceSearchModel, FreshMatchesLeaveOutShownPlaces) {
    struct Case {
        double ownNorthDeg;
        bool fresh;
    } cases[] = {{0.00045, false}, {0.0018, true}}; // about 50 m and 200 m
    for (const auto& c : cases) {
        Fixture f;
        DiveSite own = ownCave("Orda Cave");
        own.latitude = 57.2 + c.ownNorthDeg;
        own.longitude = 57.1;
        f.sites = {own};
        auto model = f.model(true);
        EXPECT_TRUE(model.freshMatches().empty());
        model.typed("orda cave"); // the pause never ends: only the own cave is shown
        ASSERT_EQ(model.shown().size(), 1u);
        model.search();
        f.runner.drain();
        // The match stays in found() in both cases; only the fresh list leaves it out.
        ASSERT_TRUE(model.found());
        ASSERT_EQ(model.found()->matches.size(), 1u);
        EXPECT_EQ(model.freshMatches().size(), c.fresh ? 1u : 0u) << c.ownNorthDeg;
    }
}

// Leaves both kinds of late work behind, a pause from typed() and a held search, and lets them run
// after the model has been destroyed. The Fixture lives on, as the held search may still call its
// HTTP callback.
TEST(PlaceSearchModel, ClosedBoxIgnoresLateWork) {
    Fixture f;
    f.runner.holdWork = true;
    {
        auto model = f.model(true);
        model.typed("orda");
        model.search();
    }
    f.runner.firePauses();
    f.runner.releaseWork();
    f.runner.drain(); // nothing touches the gone model
    SUCCEED();
}

} // namespace
} // namespace ostrakel::tests::place_search_model_test_cpp
