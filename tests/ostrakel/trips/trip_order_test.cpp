// Trip phases, display order and lookups over trip lists.
#include "ostrakel/trips/trip_order.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::trip_order_test_cpp {

using namespace ostrakel;

namespace {

// A blank zone leaves the day boundaries to the device zone passed to the call.
Trip dated(std::string id, std::string start, std::string end, std::string zone = "") {
    Trip t;
    t.id = std::move(id);
    t.startDate = std::move(start);
    t.endDate = std::move(end);
    t.timeZone = std::move(zone);
    return t;
}

std::vector<std::string> ids(const std::vector<Trip>& trips) {
    std::vector<std::string> out;
    for (const auto& t : trips) {
        out.push_back(t.id);
    }
    return out;
}

} // namespace

TEST(TripStatus, PhasesAroundLocalMidnights) {
    const Trip cairo = dated("c", "2025-03-05", "2025-03-12", "Africa/Cairo");
    struct Case {
        const char* name;
        Trip trip;
        std::int64_t now;
        Trips::Status status;
    };
    // Cairo is two hours ahead of UTC in March, so its 5 March begins at 1'741'125'600'000,
    // 7'200'000 ms before UTC midnight. The trip is now through its last day, 12 March, and past
    // from the midnight after it. An unreadable start makes the trip undated even when the end is
    // fine, while an empty start is filled by the end. With the end a day before the start, the
    // first instant is already past.
    const Case cases[] = {
        {"before start", cairo, 1'741'125'599'999, Trips::Status::upcoming},
        {"start midnight", cairo, 1'741'125'600'000, Trips::Status::now},
        {"last instant", cairo, 1'741'816'799'999, Trips::Status::now},
        {"day after end", cairo, 1'741'816'800'000, Trips::Status::past},
        {"device zone UTC start", dated("u", "2025-03-05", "2025-03-12"), 1'741'132'800'000,
         Trips::Status::now},
        {"device zone UTC before", dated("u", "2025-03-05", "2025-03-12"), 1'741'132'799'999,
         Trips::Status::upcoming},
        {"only end, that day", dated("e", "", "2025-03-05"), 1'741'132'800'000 + 1000,
         Trips::Status::now},
        {"only end, after", dated("e", "", "2025-03-05"), 1'741'219'200'000, Trips::Status::past},
        {"malformed start", dated("m", "2025-02-30", "2025-03-05"), 0, Trips::Status::undated},
        {"malformed start, no end", dated("m", "2025-02-30", ""), 0, Trips::Status::undated},
        {"no dates", dated("n", "", ""), 0, Trips::Status::undated},
        {"end before start, from start on", dated("r", "2025-03-05", "2025-03-04"),
         1'741'132'800'000, Trips::Status::past},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trips::status(c.trip, c.now, "UTC"), c.status) << c.name;
    }
    // The status text is matched exactly, including its case.
    EXPECT_EQ(Trips::statusFrom("Now"), std::nullopt);
    EXPECT_EQ(Trips::statusFrom("past"), Trips::Status::past);
}

TEST(TripOrder, GroupsAndKeys) {
    const std::int64_t now = 1'741'132'800'000; // 2025-03-05 00:00 UTC
    // Undated trips are ordered by createdAt, so it is set by hand, and the older one is listed
    // first to show that the sort moves it.
    Trip undatedOld = dated("undated-old", "", "");
    undatedOld.createdAt = 1;
    Trip undatedNew = dated("undated-new", "", "");
    undatedNew.createdAt = 2;
    const std::vector<Trip> input = {
        undatedOld,
        dated("past-jan", "2024-01-10", "2024-01-12"),
        dated("up-jun", "2025-06-01", ""),
        dated("past-mar", "2024-03-10", ""),
        dated("up-may", "2025-05-01", ""),
        dated("up-may-2", "2025-05-01", ""),
        undatedNew,
        dated("now", "2025-03-01", "2025-03-09"),
    };
    // The groups come as now, upcoming, past, undated. Upcoming trips run from the nearest start,
    // past ones from the latest back, and undated ones from the newest record back.
    EXPECT_EQ(ids(Trips::sorted(input, now, "UTC")),
              (std::vector<std::string>{"now", "up-may", "up-may-2", "up-jun", "past-mar",
                                        "past-jan", "undated-new", "undated-old"}));
    EXPECT_TRUE(Trips::sorted({}, now, "UTC").empty());
}

TEST(TripLookups, PlansDivesAndOwners) {
    Trip a = dated("A", "", "");
    a.plannedDives = {PlannedDive{"p1", "PLAN-1", "", {}, ""},
                      PlannedDive{"p2", "plan-1", "", {}, ""},
                      PlannedDive{"p3", "other", "", {}, ""}};
    a.diveIds = {"DIVE-1"};
    Flight f;
    f.id = "F1";
    a.flights = {f};
    Trip b = dated("B", "", "");
    b.plannedDives = {PlannedDive{"p4", "Plan-1", "", {}, ""}};
    b.diveIds = {"dive-1"};
    // One use per planned dive, not per trip: A yields p1 and p2 but not p3, and B adds p4. Plan
    // ids match whatever their case.
    const auto uses = Trips::tripsOfPlan({a, b}, "plan-1");
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].dive.id, "p1");
    EXPECT_EQ(uses[1].dive.id, "p2");
    EXPECT_EQ(uses[2].trip.id, "B");
    EXPECT_TRUE(Trips::tripsOfPlan({a, b}, "none").empty());
    EXPECT_TRUE(a.linksDive("dive-1"));
    // Both trips link this dive. The first in the list wins, so the order of the argument decides.
    EXPECT_EQ(Trips::tripOfDive({b, a}, "DIVE-1")->id, "B");
    EXPECT_EQ(Trips::tripOfDive({a}, "dive-2"), std::nullopt);
    // An owner key is a kind prefix and the lowercased id, so F1 becomes flight/f1.
    EXPECT_EQ(Trips::photoOwners(a), (std::set<std::string>{"trip/a", "flight/f1"}));
}

TEST(StableSorted, KeepsInputOrderOfEquals) {
    const std::vector<std::pair<int, int>> values = {{1, 0}, {0, 1}, {1, 2}, {0, 3}};
    const auto byFirst = [](const auto& a, const auto& b) { return a.first < b.first; };
    EXPECT_EQ(stableSorted(values, byFirst),
              (std::vector<std::pair<int, int>>{{0, 1}, {0, 3}, {1, 0}, {1, 2}}));
    // A comparison that never holds makes all values equivalent, so a stable sort has to return
    // the input unchanged.
    const auto never = [](const auto&, const auto&) { return false; };
    EXPECT_EQ(stableSorted(values, never), values);
    EXPECT_TRUE(stableSorted(std::vector<int>{}, std::less<int>{}).empty());
}

} // namespace ostrakel_tests::trip_order_test_cpp
