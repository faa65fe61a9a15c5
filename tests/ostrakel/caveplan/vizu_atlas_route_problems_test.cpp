// Route problems in their order, blocking problems, notes, section names, problem texts and the
// route text table.
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"
#include "tests/ostrakel/atlas/atlas_route_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace ostrakel_tests::vizu_atlas_route_problems_test_cpp {

using namespace ostrakel;
using ostrakel::testing::atlasRoute;
using ostrakel::testing::atlasSection;
using ostrakel::tests::ScopedLanguage;
using VizuAtlasRoutes::Problem;

namespace {

using Problems = std::vector<Problem>;

// Builds one route without problems, varies it for each table row and compares the full problem
// list, so both the order and the absence of further entries are checked. A problem is a code with
// a section index, where -1 stands for the route as a whole. The other tests cover what builds on
// this: which problems block the calculation, how a problem is put into words, and whether the
// text table has those words in each language. Demo values and section notes are checked on the
// same kind of route.
std::string repeated(std::string_view unit, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += unit;
    }
    return out;
}

// Entry at 5 m, sections A (100 m, 12 m) and B (50 m, 15 m): no problem at all.
VizuAtlasRoute complete() {
    auto r = atlasRoute(5.0, {atlasSection("s1", 100.0, 12.0), atlasSection("s2", 50.0, 15.0)});
    // The labels must differ from each other and from the entry label, or the base route itself
    // would report REVISIT. The revisit rows below bring about exactly such a match.
    r.sections[0].toLabel = "Hall";
    r.sections[1].toLabel = "Dome";
    return r;
}

} // namespace

// Each row changes a fresh complete route and lists the problems in the order they must come back.
// An empty list means that the change is accepted.
TEST(VizuAtlasRouteProblems, TableOfRoutes) {
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(VizuAtlasRoute&)> change;
        Problems expected;
    } cases[] = {
        {"complete", [](VizuAtlasRoute&) {}, {}},
        {"empty route",
         [](VizuAtlasRoute& r) {
             r = atlasRoute(std::nullopt, {});
             // The blank entry label adds no problem of its own. Only the missing depth and the
             // missing sections are reported.
             r.entryLabel = "";
         },
         {{"ENTRY_DEPTH", -1}, {"NO_SECTIONS", -1}}},
        {"newer version", [](VizuAtlasRoute& r) { r.version = 2; }, {{"VERSION", -1}}},
        {"depth without origin",
         [](VizuAtlasRoute& r) { r.entryDepthOrigin = VizuValueOrigin::unknown; },
         {{"ORIGIN", -1}}},
        {"origin without depth",
         [](VizuAtlasRoute& r) { r.entryDepthM.reset(); },
         {{"ENTRY_DEPTH", -1}, {"ORIGIN", -1}}},
        {"deep entry and long label: one INVALID",
         [](VizuAtlasRoute& r) {
             // Both faults, a depth above 300 and a label above 40 characters, fall under the same
             // route code, which is listed once and not once per fault.
             r.entryDepthM = 300.5;
             r.entryLabel = repeated("x", 41);
         },
         {{"INVALID", -1}}},
        {"bounds accepted",
         [](VizuAtlasRoute& r) {
             // The values in this row sit on their limits, which belong to the accepted range: 300
             // passes here, while 300.5 fails in the row above.
             r.entryDepthM = 300;
             // Each unit is a letter with a combining accent, two code points shown as one
             // character. The label has 80 code points, so it passes only if the limit of 40
             // counts whole characters.
             r.entryLabel = repeated("e\u0301", 40); // 40 characters in 120 bytes
             // As the only section, its 50000 m is also the total length, so this row tests the
             // limit of the total as well.
             r.sections = {atlasSection("only", 50000.0, 300.0)};
             r.sections[0].speedMpm = 150;
             r.sections[0].inFactor = 0.5;
             r.sections[0].outFactor = 4;
             r.targetM = 50000;
         },
         {}},
        {"entry depth not a number",
         [](VizuAtlasRoute& r) { r.entryDepthM = nan; },
         {{"INVALID", -1}}},
        {"blank source label without plan",
         [](VizuAtlasRoute& r) {
             // An origin of source normally asks for a plan id, but a label of bare white space
             // counts as no label, so there is nothing to trace to a plan.
             r.entryLabelOrigin = VizuValueOrigin::source;
             r.entryLabel = " \t\n";
         },
         {}},
        {"source label without plan",
         [](VizuAtlasRoute& r) {
             r.entryLabelOrigin = VizuValueOrigin::source;
             r.entryLabel = "Spring";
         },
         {{"SOURCE_NO_PLAN", -1}}},
        {"source depth with an empty plan id",
         [](VizuAtlasRoute& r) {
             r.entryDepthOrigin = VizuValueOrigin::source;
             // An empty plan id counts as no plan, just like an absent one.
             r.source.planId = "";
         },
         {{"SOURCE_NO_PLAN", -1}}},
        {"source values with a plan",
         [](VizuAtlasRoute& r) {
             // With a plan id present, the same origins that fail in the neighbouring rows are
             // accepted, for the entry depth as well as for a section.
             r.source.planId = "plan";
             r.entryDepthOrigin = VizuValueOrigin::source;
             r.sections[0].lengthOrigin = VizuValueOrigin::source;
         },
         {}},
        {"section source depth without plan",
         [](VizuAtlasRoute& r) { r.sections[1].depthOrigin = VizuValueOrigin::source; },
         {{"SOURCE_NO_PLAN", 1}}},
        {"31 sections, the last without length",
         [](VizuAtlasRoute& r) {
             // Too many sections do not end the check: the last one is still examined and reported
             // under its index 30.
             r.sections.clear();
             for (int i = 0; i < 31; ++i) {
                 r.sections.push_back(atlasSection("s" + std::to_string(i), 10.0, 5.0));
             }
             r.sections[30].lengthM.reset();
             // The origin must go together with the value. An absent length that still names an
             // origin would add ORIGIN, as the row for the order of section checks shows.
             r.sections[30].lengthOrigin = VizuValueOrigin::unknown;
         },
         {{"TOO_MANY", -1}, {"LENGTH", 30}}},
        {"one zero length", [](VizuAtlasRoute& r) { r.sections[0].lengthM = 0; }, {}},
        {"all zero lengths",
         [](VizuAtlasRoute& r) {
             // ZERO_LENGTH needs every length to be 0. The row before, with 0 and 50 m, has a
             // total above zero and passes.
             r.sections[0].lengthM = 0;
             r.sections[1].lengthM = 0;
         },
         {{"ZERO_LENGTH", -1}}},
        {"total too long",
         [](VizuAtlasRoute& r) {
             // Neither length is out of range alone, but 30000 + 25000 = 55000 exceeds the limit
             // of 50000 for the total, so the problem belongs to the route and not to a section.
             r.sections[0].lengthM = 30000;
             r.sections[1].lengthM = 25000;
         },
         {{"INVALID", -1}}},
        {"missing length hides the totals",
         [](VizuAtlasRoute& r) {
             // The total cannot be judged while one length is missing, so the zero in the first
             // section is not reported as ZERO_LENGTH.
             r.sections[0].lengthM = 0;
             r.sections[1].lengthM.reset();
             r.sections[1].lengthOrigin = VizuValueOrigin::unknown;
         },
         {{"LENGTH", 1}}},
        {"length out of range hides the totals",
         [](VizuAtlasRoute& r) {
             // A length outside its range suspends the check of the total in the same way as a
             // missing one.
             r.sections[0].lengthM = 0;
             r.sections[1].lengthM = -1;
         },
         {{"LENGTH_RANGE", 1}}},
        {"missing and bad depths",
         [](VizuAtlasRoute& r) {
             // A missing depth and one out of range have separate codes. Both are charged to their
             // own section, and neither hides the other.
             r.sections[0].depthM.reset();
             r.sections[0].depthOrigin = VizuValueOrigin::unknown;
             r.sections[1].depthM = 301;
         },
         {{"DEPTH", 0}, {"DEPTH_RANGE", 1}}},
        {"length without origin",
         [](VizuAtlasRoute& r) { r.sections[0].lengthOrigin = VizuValueOrigin::unknown; },
         {{"ORIGIN", 0}}},
        {"revisit ignores case and blanks",
         [](VizuAtlasRoute& r) { r.sections[1].toLabel = "  hALL \n"; },
         {{"REVISIT", 1}}},
        {"revisit of the entry",
         [](VizuAtlasRoute& r) { r.sections[0].toLabel = "SPRING"; },
         {{"REVISIT", 0}}},
        {"blank labels are no revisit",
         [](VizuAtlasRoute& r) {
             // Trimmed, these labels would all be equal. Blank ones are left out of the
             // comparison, otherwise each unnamed section would count as a return to the entry.
             r.entryLabel = " ";
             r.sections[0].toLabel = "";
             r.sections[1].toLabel = "  ";
         },
         {}},
        {"section id of the entry in capitals",
         [](VizuAtlasRoute& r) { r.sections[1].id = "ENTRY"; },
         {{"INVALID", 1}}},
        {"repeated id and target kind: one INVALID",
         [](VizuAtlasRoute& r) {
             // Ids are compared without regard to case, so S1 repeats s1 and the later section is
             // charged. The target kind is a second reason for INVALID on that section, yet the
             // code appears once.
             r.sections[1].id = "S1";
             r.sections[1].kind = VizuPointKind::target;
         },
         {{"INVALID", 1}}},
        {"entry kind on a section",
         [](VizuAtlasRoute& r) { r.sections[0].kind = VizuPointKind::entry; },
         {{"INVALID", 0}}},
        {"last sump",
         [](VizuAtlasRoute& r) { r.sections[1].kind = VizuPointKind::sump; },
         {{"TARGET_KIND", 1}}},
        {"earlier restriction",
         [](VizuAtlasRoute& r) { r.sections[0].kind = VizuPointKind::restriction; },
         {}},
        {"junction with blank branch",
         [](VizuAtlasRoute& r) {
             // A junction must name its branch, and a blank name counts as none.
             r.sections[0].junction = true;
             r.sections[0].branch = " ";
         },
         {{"BRANCH", 0}}},
        {"long branch without junction",
         [](VizuAtlasRoute& r) { r.sections[0].branch = repeated("b", 65); },
         {{"BRANCH_LEN", 0}}},
        {"speeds and factors",
         [](VizuAtlasRoute& r) {
             r.sections[0].speedMpm = 0.5;
             // One factor is above 4 and the other below 0.5, but both share a single FACTOR_RANGE
             // entry for the section.
             r.sections[1].inFactor = 5;
             r.sections[1].outFactor = 0.1;
         },
         {{"SPEED_RANGE", 0}, {"FACTOR_RANGE", 1}}},
        {"long texts",
         [](VizuAtlasRoute& r) {
             // A section label that is too long has its own code, whereas an entry label of the
             // same length gives INVALID.
             r.sections[0].toLabel = repeated("x", 41);
             r.sections[1].note = repeated("n", 201);
         },
         {{"LABEL_LEN", 0}, {"NOTE_LEN", 1}}},
        {"cut at 0", [](VizuAtlasRoute& r) { r.targetM = 0; }, {{"CUT", -1}}},
        {"cut not a number", [](VizuAtlasRoute& r) { r.targetM = nan; }, {{"CUT", -1}}},
        {"cut beyond the bound", [](VizuAtlasRoute& r) { r.targetM = 50000.5; }, {{"CUT", -1}}},
        {"section checks in their order",
         [](VizuAtlasRoute& r) {
             // The expected order is that of the checks and not of these assignments. ORIGIN
             // appears because the length was removed while its origin stayed, and TARGET_KIND
             // because a restriction ends the route.
             auto& s = r.sections[1];
             s.lengthM.reset();
             s.depthM = -1;
             s.junction = true;
             s.kind = VizuPointKind::restriction;
             s.note = repeated("n", 201);
         },
         {{"LENGTH", 1},
          {"DEPTH_RANGE", 1},
          {"BRANCH", 1},
          {"ORIGIN", 1},
          {"TARGET_KIND", 1},
          {"NOTE_LEN", 1}}},
    };
    for (const auto& c : cases) {
        auto route = complete();
        c.change(route);
        EXPECT_EQ(VizuAtlasRoutes::problems(route), c.expected) << c.name;
    }
}

// Separates two questions about a problem: whether something is still to be filled in, answered by
// missing(), and whether it stops the calculation, answered by calcProblems().
TEST(VizuAtlasRouteProblems, MissingAndBlocking) {
    const auto empty = VizuAtlasRoutes::problems(atlasRoute(std::nullopt, {}));
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_TRUE(empty[0].missing());
    EXPECT_TRUE(empty[1].missing());
    // Problems made by hand, without a route, show that missing() depends on the problem alone.
    EXPECT_FALSE(Problem("INVALID", -1).missing());
    EXPECT_TRUE(Problem("BRANCH", 2).missing());

    // A section of unknown depth does not block the calculation; anything else does.
    auto route = complete();
    route.sections[0].depthM.reset();
    route.sections[0].depthOrigin = VizuValueOrigin::unknown;
    EXPECT_EQ(VizuAtlasRoutes::problems(route), (Problems{{"DEPTH", 0}}));
    EXPECT_TRUE(VizuAtlasRoutes::calcProblems(route).empty());
    // The unknown depth of the first section is still there, so the result shows that calcProblems
    // drops DEPTH but keeps LENGTH from the same route.
    route.sections[1].lengthM.reset();
    route.sections[1].lengthOrigin = VizuValueOrigin::unknown;
    EXPECT_EQ(VizuAtlasRoutes::calcProblems(route), (Problems{{"LENGTH", 1}}));

    // Code and section both count for equality and hash: the repeated LENGTH at 1 collapses,
    // LENGTH at 0 stays, which leaves two.
    std::unordered_set<Problem> set{{"LENGTH", 1}, {"LENGTH", 1}, {"LENGTH", 0}};
    EXPECT_EQ(set.size(), 2u);
}

// Counts numeric values of demo origin. Five origins are set to demo below, two of them on labels,
// which leaves the entry depth, one length and one depth.
TEST(VizuAtlasRouteProblems, DemoCount) {
    auto route = complete();
    EXPECT_EQ(VizuAtlasRoutes::demoCount(route), 0);
    route.entryDepthOrigin = VizuValueOrigin::demo;
    route.entryLabelOrigin = VizuValueOrigin::demo; // labels do not count
    route.sections[0].lengthOrigin = VizuValueOrigin::demo;
    route.sections[1].depthOrigin = VizuValueOrigin::demo;
    route.sections[1].toLabelOrigin = VizuValueOrigin::demo;
    EXPECT_EQ(VizuAtlasRoutes::demoCount(route), 3);
}

// A note joins the branch, led by an arrow, and the section's own note with a dot between them.
// Parts are trimmed, blank ones vanish together with the dot, and the branch counts only at a
// junction.
TEST(VizuAtlasRouteProblems, NoteOf) {
    struct Case {
        bool junction;
        std::string branch;
        std::string note;
        std::string expected;
    } cases[] = {
        {true, " A ", "low", "\u2192 A \u00b7 low"},
        {false, "A", " low\n", "low"},
        {true, "A", "  ", "\u2192 A"},
        {true, " ", " ", ""},
        {false, "", "", ""},
    };
    for (const auto& c : cases) {
        VizuAtlasSection s = atlasSection("s", 1.0, 1.0);
        s.junction = c.junction;
        s.branch = c.branch;
        s.note = c.note;
        EXPECT_EQ(VizuAtlasRoutes::noteOf(s), c.expected) << c.branch << "|" << c.note;
    }
    // Cut to 200 characters without splitting one.
    VizuAtlasSection s = atlasSection("s", 1.0, 1.0);
    s.junction = true;
    s.branch = "B";
    s.note = repeated("\u00e9", 300);
    const std::string note = VizuAtlasRoutes::noteOf(s);
    // Arrow, B, dot and three blanks take 6 of the 200 characters, so 194 of the 300 letters
    // remain. Each letter has two bytes, so a cut by bytes would keep far fewer.
    EXPECT_EQ(note, "\u2192 B \u00b7 " + repeated("\u00e9", 200 - 6));
}

TEST(VizuAtlasRouteProblems, NamesAndTexts) {
    const ScopedLanguage english("en");
    auto route = complete();
    // A blank label makes the name fall back to the numbered form, which counts from 1: index 1
    // becomes Section 2.
    route.sections[1].toLabel = "  ";
    route.sections.push_back(atlasSection("s3", 10.0, 10.0));
    EXPECT_EQ(VizuAtlasRoutes::sectionName(route, 0), "Hall");
    EXPECT_EQ(VizuAtlasRoutes::sectionName(route, 1), VizuAtlasRoutes::text("SECTION_N", 2));
    EXPECT_EQ(VizuAtlasRoutes::sectionName(route, 1), "Section 2");
    // The route has three sections, so 5 and -1 lie outside it. Such an index is not refused but
    // gives the numbered form, again index plus one.
    EXPECT_EQ(VizuAtlasRoutes::sectionName(route, 5), "Section 6");
    EXPECT_EQ(VizuAtlasRoutes::sectionName(route, -1), "Section 0");

    // A problem of the route takes its text unchanged, while one of a section has the section's
    // name put in, be it a label or the numbered form.
    EXPECT_EQ(VizuAtlasRoutes::describe(route, {"VERSION", -1}),
              VizuAtlasRoutes::text("P_VERSION"));
    EXPECT_EQ(VizuAtlasRoutes::describe(route, {"LENGTH", 0}), "Hall: enter the length.");
    EXPECT_EQ(VizuAtlasRoutes::describe(route, {"LENGTH", 1}), "Section 2: enter the length.");
    // A key the table does not hold shows itself.
    EXPECT_EQ(VizuAtlasRoutes::describe(route, {"NOT_A_CODE", -1}), "P_NOT_A_CODE");

    // Takes over from the English setting while both objects are alive. The name is looked up on
    // each call, so the same route now answers in German.
    const ScopedLanguage german("de");
    EXPECT_EQ(VizuAtlasRoutes::sectionName(route, 1), "Abschnitt 2");
}

// Every key the route problems and the gate use has a text in every language.
TEST(VizuAtlasRouteProblems, TextTableIsComplete) {
    // Codes for the route as a whole, whose key is P_ and the code. This list and the next are
    // kept by hand, so a new problem code has to be added here to be covered.
    const std::vector<std::string> routeCodes{"VERSION",        "ENTRY_DEPTH", "INVALID",  "ORIGIN",
                                              "SOURCE_NO_PLAN", "NO_SECTIONS", "TOO_MANY", "CUT",
                                              "ZERO_LENGTH"};
    // Codes for a section, whose key also ends in _AT. ORIGIN, SOURCE_NO_PLAN and INVALID stand in
    // both lists because they occur at both levels and need a text for each.
    const std::vector<std::string> sectionCodes{
        "LENGTH",       "LENGTH_RANGE",   "DEPTH",      "DEPTH_RANGE", "BRANCH",
        "ORIGIN",       "SOURCE_NO_PLAN", "INVALID",    "TARGET_KIND", "SPEED_RANGE",
        "FACTOR_RANGE", "LABEL_LEN",      "BRANCH_LEN", "NOTE_LEN",    "REVISIT"};
    std::vector<std::string> keys{"SECTION_N", "GATE_SCR", "GATE_INCOMPLETE", "GATE_CONFLICT",
                                  "GATE_STALE"};
    for (const auto& code : routeCodes) {
        keys.push_back("P_" + code);
    }
    for (const auto& code : sectionCodes) {
        keys.push_back("P_" + code + "_AT");
    }
    const auto& table = VizuAtlasRoutes::table().table();
    for (const auto& language : I18n::languages) {
        const auto it = table.find(language.code);
        // ASSERT is needed here and for the key below, since the lines after them dereference the
        // iterators.
        ASSERT_NE(it, table.end()) << language.code;
        for (const auto& key : keys) {
            const auto text = it->second.find(key);
            ASSERT_NE(text, it->second.end()) << language.code << " " << key;
            EXPECT_FALSE(text->second.empty()) << language.code << " " << key;
        }
    }
}

} // namespace ostrakel_tests::vizu_atlas_route_problems_test_cpp
