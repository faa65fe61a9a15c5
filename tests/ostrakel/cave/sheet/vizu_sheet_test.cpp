/*
 * Checks the cave sheet section by section, then the slate that is built on top of it. Many tests
 * copy the one cached result, set its turn, through trip or inbound points by hand and compare the
 * built lines with the same numbered texts, so a case depends on the sheet's rules and not on the
 * engine's figures. The fixture holds English and metric units for the length of a test. A nested
 * guard changes them for one block, and expected texts must be read inside that block.
 */
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/sheet/vizu_sheet.hpp"
#include "ostrakel/model/schedule_times.hpp"

#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_rock_bottom.hpp"
#include "ostrakel/cave/route/vizu_stage_advisor.hpp"
#include "ostrakel/cave/team/vizu_emergency.hpp"
#include "ostrakel/cave/team/vizu_scrubber.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_card_text.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_nav.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/caveroute/vizu_identity.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/caveroute/vizu_through_info.hpp"
#include "ostrakel/model/team_member.hpp"
#include "ostrakel/places/place_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::tests::vizu_sheet_test_cpp {
namespace {

using namespace testing;
using tests::ScopedLanguage;
using tests::ScopedUnits;
using VizuSheet::build;

// Reads the text in the language current at the call, so it must be called inside the guard whose
// language is expected.
std::string t(int id) {
    return I18n::text(id);
}

/// The three runs of line "A" along a 300 m line, with station names S0..S3.
VizuNav navOf(std::vector<VizuNavJump> jumps = {}) {
    VizuNav nav;
    nav.vizuName = "Grotte";
    nav.lengthM = 300;
    // Run i goes from 100·i to 100·(i + 1), so the runs meet at 100 m and 200 m under the names S1
    // and S2. The depths restart at 5 m in each run; tests that care about depth set their own.
    for (int i = 0; i < 3; ++i) {
        nav.runs.push_back(VizuNavRun{.line = "A",
                                      .fromName = "S" + std::to_string(i),
                                      .toName = "S" + std::to_string(i + 1),
                                      .startM = 100.0 * i,
                                      .endM = 100.0 * (i + 1),
                                      .fromDepthM = 5,
                                      .toDepthM = 10});
    }
    nav.jumps = std::move(jumps);
    return nav;
}

VizuNavJump jumpAt(VizuNavJumpKind kind, std::string at, double atM,
                   std::optional<double> lengthM = std::nullopt) {
    // Depth and side are left at their defaults. A missing length is kept as nullopt, which the
    // jump list marks for an ordinary jump but not for a tee.
    return VizuNavJump{.kind = kind,
                       .atName = std::move(at),
                       .atM = atM,
                       .fromLine = "A",
                       .toLine = "B",
                       .lengthM = lengthM};
}

// The search restarts from the front after each erased blank, so longer gaps shrink too: three
// blanks become two, then one.
std::string withoutDoubleBlanks(std::string text) {
    for (auto at = text.find("  "); at != std::string::npos; at = text.find("  ")) {
        text.erase(at, 1);
    }
    return text;
}

// The search resumes one byte after the last hit, so overlapping matches count: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

/// The computed `ocLine`, whose turn and points tests then set by hand.
const Vizu::VizuResult& computed() {
    // Planned once, on the first call, and shared by the tests from then on. It is const, so a
    // test that needs other values must change a copy.
    static const Vizu::VizuResult result = Vizu::plan(ocLine());
    return result;
}

class VizuSheetTest : public ::testing::Test {
protected:
    // Set up before each test body and restored after it, so a language or unit system chosen here
    // cannot leak into the next test.
    ScopedLanguage language{"en"};
    ScopedUnits units{UnitSystem::metric};
};

TEST_F(VizuSheetTest, NumberFormsAndLineNames) {
    // A value close to a simple fraction is shown as that fraction: 0.3333336 is about 3e-7 above
    // a third and still reads "1/3". Others become whole percentages, and 12.5 rounds up to 13.
    const struct {
        double x;
        const char* share;
    } shares[] = {{0.3333336, "1/3"}, {0.25, "1/4"}, {1.0 / 6.0, "1/6"},
                  {0.5, "1/2"},       {0.3, "30 %"}, {0.125, "13 %"}};
    for (const auto& c : shares) {
        EXPECT_EQ(VizuSheet::share(c.x), c.share) << c.x;
    }
    // 2.25 is exact in binary, so this pins the rounding of a true half: away from zero to 2.3,
    // where rounding to even would give 2.2.
    EXPECT_EQ(VizuSheet::dec(2.25), "2.3");
    EXPECT_EQ(VizuSheet::dec(0.04), "0.0");
    {
        ScopedLanguage german("de");
        EXPECT_EQ(VizuSheet::dec(2.25), "2,3");
    }
    {
        ScopedLanguage chinese("zh-Hant");
        // A whole number keeps its decimal place, which holds the columns of the sheet together.
        EXPECT_EQ(VizuSheet::dec(12), "12.0");
    }
    // A name made of blanks alone counts as no name and gets the fallback text. Blanks around a
    // real name are kept inside the quotation marks, as the table below shows.
    EXPECT_EQ(VizuSheet::lineName("   "), t(1811));
    // Each language quotes a line's name with its own marks.
    const struct {
        const char* language;
        const char* quoted;
    } names[] = {{"en", "“ A ”"}, {"ru", "« A »"}, {"de", "„ A “"},
                 {"es", "« A »"}, {"zh", "“ A ”"}, {"zh-Hant", "「 A 」"}};
    for (const auto& c : names) {
        ScopedLanguage scoped(c.language);
        EXPECT_EQ(VizuSheet::lineName(" A "), c.quoted) << c.language;
    }
}

TEST_F(VizuSheetTest, RouteWordsGroupRunsAndAttachJumpsOnlyWhereTheyMeetARunEnd) {
    VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 10}, {300, 10}});
    const std::string start = I18n::text(1824, "S0", "0 m", "5 m");
    const std::string end = I18n::text(1830, cave.pointName(3), "300 m", "10 m");
    // The three runs share a line name and follow on from each other, so they are told as one
    // stretch from 0 to 300 m instead of three.
    EXPECT_EQ(VizuSheet::routeWords(cave, navOf()),
              start + " → " + I18n::text(1825, "“A”", "0", "300 m") + " → " + end);
    // A jump where two runs meet splits that stretch into 0 to 200 m and 200 to 300 m and stands
    // between them. The expected text is cleaned of double blanks because the jump has no side to
    // fill its slot.
    EXPECT_EQ(VizuSheet::routeWords(cave, navOf({jumpAt(VizuNavJumpKind::jump, "S2", 200)})),
              start + " → " + I18n::text(1825, "“A”", "0", "200 m") + " → " +
                  withoutDoubleBlanks(I18n::text(1829, "S2", "", "“B”")) + " → " +
                  I18n::text(1825, "“A”", "200", "300 m") + " → " + end);

    // A jump must be of the right kind, carry the station's name and lie close to the run's end.
    // An offset of 0.049 m is still accepted and one of 0.05 m is not.
    const struct {
        VizuNavJump jump;
        bool attached;
    } cases[] = {
        {jumpAt(VizuNavJumpKind::jump, "S2", 200.049), true},
        {jumpAt(VizuNavJumpKind::jump, "S2", 200.05), false},
        {jumpAt(VizuNavJumpKind::jump, "S1", 200), false},     // another station
        {jumpAt(VizuNavJumpKind::junction, "S2", 200), false}, // never attached
        {jumpAt(VizuNavJumpKind::jump, "S3", 300), false},     // at the end of the line
    };
    // The quoted line name counts the stretches: twice when the jump split the line, once when it
    // was left out.
    for (const auto& c : cases) {
        const std::string words = VizuSheet::routeWords(cave, navOf({c.jump}));
        EXPECT_EQ(count(words, "“A”"), c.attached ? 2u : 1u) << c.jump.atName << " " << c.jump.atM;
    }

    // The two changed runs are 100 m each, yet just one text of 100 m follows the first stretch:
    // neither one text for each nor a sum of 200 m.
    VizuNav mixed = navOf();
    mixed.runs[1].kind = VizuLegKind::jump;
    mixed.runs[2].kind = VizuLegKind::gap;
    mixed.runs[2].line = "";
    EXPECT_EQ(VizuSheet::routeWords(cave, mixed),
              start + " → " + I18n::text(1825, "“A”", "0", "100 m") + " → " +
                  I18n::text(1826, "100 m") + " → " + end);
}

TEST_F(VizuSheetTest, RouteWordsTakeAnyPlaceNameWithoutDecliningIt) {
    // A point's name is the diver's own word and is never declined: the texts set it apart
    // instead of after a preposition that would want another case of it.
    VizuPlan cave = lineOf({{0, 5}, {100, 10}, {200, 10}, {300, 10}});
    VizuNav nav = navOf({jumpAt(VizuNavJumpKind::jump, "S2", 200)});
    // The name is Cyrillic in all four languages, so a text that altered or translated it would
    // fail in each of them.
    nav.runs.front().fromName = "Вход";
    const struct {
        const char* language;
        const char* start;
        const char* jump;
        const char* end;
    } cases[] = {
        {"ru", "Старт: Вход (", "точка S2: джамп", "Конец: "},
        {"de", "Start: Вход (", "S2: Sprung", "Ende: "},
        {"es", "Inicio: Вход (", "S2: salto", "Final: "},
        {"en", "Start at Вход (", "at S2 jump", "End at "},
    };
    for (const auto& c : cases) {
        ScopedLanguage scoped(c.language);
        const std::string words = VizuSheet::routeWords(cave, nav);
        // Searching backwards from position 0 can match at the very start alone, so this is a
        // prefix test.
        EXPECT_EQ(words.rfind(c.start, 0), 0u) << c.language << ": " << words;
        EXPECT_NE(words.find(c.jump), std::string::npos) << c.language << ": " << words;
        // The name must follow the opening words directly and be followed by the bracket, so
        // nothing can have been put between them or added to the name.
        EXPECT_NE(words.find(std::string(c.end) + cave.pointName(3) + " ("), std::string::npos)
            << c.language << ": " << words;
    }
}

TEST_F(VizuSheetTest, PlaceTextsPutNoNameRightAfterAPrepositionInRussian) {
    // Russian declines a noun after a preposition ("у Зала"), and a name the diver gave never
    // is: every text that takes a point, place or cave name names what it is first ("у точки
    // Зал"), so the name may stand as it was written.
    ScopedLanguage scoped("ru");
    const std::string name = "Зал";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"at a point", I18n::text(VizuProfileText::atPoint, name)},
        {"between points", I18n::text(VizuProfileText::between, name, name)},
        {"beyond the last point", I18n::text(VizuProfileText::beyond, name)},
        {"a leg's ends",
         I18n::text(VizuProfileText::errLegRange, name, name, "0 м", "10\u202F000 м")},
        {"a stage left at a point", I18n::text(VizuGasText::stageLeft, "S1", name, "100 бар")},
        {"a jump's points", I18n::text(VizuGasText::jumpSheet, "J1", name, name, "10 м")},
        {"caves near a place", I18n::text(PlaceText::nearPlace, name)},
        {"caves for a site", I18n::text(PlaceText::cavesFor, name)},
        {"a new plan for a cave", I18n::text(PlaceText::cavesReplace, "План", name)},
        {"a new plan for a site", I18n::text(17300, name)},
    };
    // Words after which Russian would require another case of the name. A new text that uses a
    // preposition missing from this list needs it added here to be covered.
    const std::vector<std::string> prepositions = {"у",  "между", "за", "от",  "до",   "с",
                                                   "со", "для",   "на", "в",   "к",    "при",
                                                   "о",  "после", "из", "под", "перед"};
    for (const auto& c : cases) {
        std::size_t at = c.text.find(name);
        ASSERT_NE(at, std::string::npos) << c.what << ": " << c.text;
        // A text may hold the name more than once, as the one between two points does, so each
        // place is checked separately.
        for (; at != std::string::npos; at = c.text.find(name, at + name.size())) {
            std::string before = c.text.substr(0, at);
            // Blanks and an opening quotation mark between preposition and name do not count as a
            // word and are cut off. The mark takes two bytes in UTF-8, hence its measured size
            // instead of 1.
            while (!before.empty() && (before.back() == ' ' || before.ends_with("«"))) {
                before.resize(before.ends_with("«") ? before.size() - std::string("«").size()
                                                    : before.size() - 1);
            }
            // When no blank is left, rfind gives npos and adding 1 wraps to 0, so the whole
            // remainder is taken as the word.
            const std::string word = before.substr(before.rfind(' ') + 1);
            EXPECT_EQ(std::ranges::count(prepositions, word), 0) << c.what << ": " << c.text;
        }
    }
}

TEST_F(VizuSheetTest, JumpTextsLeaveNoGapsForAnAbsentSide) {
    VizuNavJump tee = jumpAt(VizuNavJumpKind::tee, "T", 50);
    // The jump starts without a side, so its slot in the sentence is empty. No double blank or
    // blank before a comma may be left behind.
    for (const auto kind : {VizuNavJumpKind::jump, VizuNavJumpKind::gap, VizuNavJumpKind::tee,
                            VizuNavJumpKind::junction}) {
        tee.kind = kind;
        const std::string text = VizuSheet::jumpText(tee);
        EXPECT_EQ(text.find("  "), std::string::npos) << text;
        EXPECT_EQ(text.find(" ,"), std::string::npos) << text;
        // The helper sets no depth, so the bracket shows 0 m beside the 50 m.
        EXPECT_NE(text.find("T (50 m, 0 m)"), std::string::npos) << text;
    }
    tee.kind = VizuNavJumpKind::junction;
    EXPECT_NE(VizuSheet::jumpText(tee).find(t(1814)), std::string::npos);
    // Giving the junction a side replaces the wording used when the side is unknown.
    tee.side = VizuSide::left;
    EXPECT_NE(VizuSheet::jumpText(tee).find(t(1812)), std::string::npos);
}

TEST_F(VizuSheetTest, WithoutACavePlanOnlyTheTitle) {
    PlanInput input = ocLine();
    input.vizu = std::nullopt;
    input.name = "Open water";
    // The result handed in is a full one, which shows that the missing cave plan alone empties the
    // sheet. Both flags stay true because nothing was found wanting.
    const auto sheet = build(input, computed());
    EXPECT_EQ(sheet.title, "Open water");
    EXPECT_TRUE(sheet.turnOk);
    EXPECT_TRUE(sheet.ccrOk);
    EXPECT_TRUE(sheet.turn.empty() && sheet.assumptions.empty() && sheet.stages.empty());
    EXPECT_FALSE(sheet.turnM || sheet.routeWords || sheet.deco);
}

TEST_F(VizuSheetTest, ErrorResultGivesTheErrorAsTheOnlyTurnLine) {
    PlanInput input = ocLine();
    Vizu::VizuResult result = computed();
    // The copy still holds its turn and points. The error must win over them, so that no figure
    // from a failed calculation is printed.
    result.error = "broken";
    const auto sheet = build(input, result);
    EXPECT_EQ(sheet.turn, std::vector<std::string>{"broken"});
    EXPECT_FALSE(sheet.turnOk);
    EXPECT_TRUE(sheet.assumptions.empty() && sheet.stages.empty());
}

TEST_F(VizuSheetTest, TitleRouteEditedAndRunRows) {
    PlanInput input = ocLine(); // 300 m line
    VizuNav nav = navOf();
    // A blank cave name gives way to the plan's own name. Once the cave is named below, the cave's
    // name is used instead.
    nav.vizuName = "  ";
    input.name = "Plan";
    input.vizu.mutate().nav = nav;
    EXPECT_EQ(build(input, computed()).title, "Plan · " + t(1810));

    // The stored route may differ a little from the 300 m line of the plan: 0.4 m passes without
    // remark, 0.6 m is reported as an edited route.
    nav.vizuName = "Grotte";
    for (const auto& [navLength, edited] :
         std::vector<std::pair<double, bool>>{{300.4, false}, {300.6, true}}) {
        nav.lengthM = navLength;
        input.vizu.mutate().nav = nav;
        const auto sheet = build(input, computed());
        EXPECT_EQ(sheet.title, "Grotte · " + t(1810));
        // The remark gives the plan's 300 m; the stored 300.6 m would have rounded to 301 m.
        const std::string line = I18n::text(1831, "300 m");
        EXPECT_EQ(std::count(sheet.advisories.begin(), sheet.advisories.end(), line),
                  edited ? 1 : 0)
            << navLength;
    }

    // runs: one starting exactly at L + 1e-6 is listed, later ones are not; ends clip to L
    nav.runs[1].endM = 300.000001 + 50;
    nav.runs[2].startM = 300.000001;
    nav.runs[2].endM = 320;
    // The run starting at 300.1 m lies past the line. The one added behind it starts early enough
    // to be listed, yet three rows are expected, so the listing ends at the first run beyond the
    // line instead of skipping it.
    VizuNavRun beyond = nav.runs[2];
    beyond.startM = 300.1;
    VizuNavRun after = nav.runs[2];
    nav.runs.push_back(beyond);
    nav.runs.push_back(after);
    input.vizu.mutate().nav = nav;
    const auto sheet = build(input, computed());
    ASSERT_EQ(sheet.runs.size(), 3u);
    // The run was stored as ending at about 350 m. It is cut at the line's 300 m, and its length
    // is taken after the cut: 300 − 100 = 200 m.
    EXPECT_EQ(sheet.runs[1][2], "100–300 m");
    EXPECT_EQ(sheet.runs[1][3], "200 m");
    EXPECT_EQ(sheet.runs[0][4], "5 → 10 m");
    // A row keeps its six cells even when it has nothing to say in one, since the table relies on
    // a fixed number of columns.
    for (const auto& row : sheet.runs) {
        EXPECT_EQ(row.size(), 6u);
    }
}

TEST_F(VizuSheetTest, RunRowsNameAStationStoredWithoutANameAfterThePlansPoint) {
    // An unnamed entrance is stored without a name; its word follows the screen's language.
    PlanInput input = ocLine(); // 300 m line
    VizuNav nav = navOf();
    nav.runs[0].fromName = "";
    // A single blank must be treated in the same way as a name that is missing.
    nav.runs[2].toName = " ";
    input.vizu.mutate().nav = nav;
    for (const char* code : {"ru", "en", "de"}) {
        ScopedLanguage scoped(code);
        const auto sheet = build(input, computed());
        ASSERT_EQ(sheet.runs.size(), 3u) << code;
        EXPECT_EQ(sheet.runs[0][0], input.vizu->pointName(0) + " → S1") << code;
        EXPECT_EQ(sheet.runs[2][0], "S2 → " + input.vizu->pointName(input.vizu->lastIndex()))
            << code;
        ASSERT_TRUE(sheet.routeWords) << code;
        // The distance and depth slots are filled with nothing and the text is cut at the bracket,
        // which leaves the opening words and the name to compare as a prefix.
        const std::string start = I18n::text(1824, input.vizu->pointName(0), "", "");
        const std::string prefix = start.substr(0, start.find('('));
        EXPECT_EQ(sheet.routeWords->rfind(prefix, 0), 0u) << code << ": " << *sheet.routeWords;
    }
}

TEST_F(VizuSheetTest, RunDepthsCarryTheDiversUnit) {
    struct Case {
        UnitSystem system;
        const char* language;
        const char* range;
        const char* depths;
    };
    // The first run of the sample line goes from 5 m to 10 m over its first 100 m.
    const Case cases[] = {
        {UnitSystem::metric, "en", "0–100 m", "5 → 10 m"},
        {UnitSystem::imperial, "en", "0–328 ft", "16 → 33 ft"},
        {UnitSystem::metric, "ru", "0–100 м", "5 → 10 м"},
        {UnitSystem::imperial, "ru", "0–328 фт", "16 → 33 фт"},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits inUnits(c.system);
        tests::ScopedLanguage inLanguage(c.language);
        PlanInput input = ocLine();
        input.vizu.mutate().nav = navOf();
        const auto sheet = build(input, computed());
        ASSERT_FALSE(sheet.runs.empty()) << c.language;
        // Distances and depths are converted first and then rounded: 100 m is 328 ft, 5 m is 16.4
        // and reads 16, 10 m is 32.8 and reads 33. The unit is named once, after the second
        // number.
        EXPECT_EQ(sheet.runs[0][2], c.range) << c.language;
        EXPECT_EQ(sheet.runs[0][4], c.depths) << c.language;
    }
}

TEST_F(VizuSheetTest, AssumedBreathingRatesCarryTheDiversUnit) {
    struct Case {
        UnitSystem system;
        const char* language;
        bool ccr;
        std::string unit;
        std::string other;
    };
    const Case cases[] = {
        {UnitSystem::metric, "en", false, " L/min", "cu ft"},
        {UnitSystem::imperial, "en", false, " cu ft/min", "L/min"},
        {UnitSystem::imperial, "en", true, " cu ft/min", "L/min"},
        {UnitSystem::metric, "ru", true, " л/мин", "фт"},
        {UnitSystem::imperial, "ru", false, " " + Units::imperialLabel(UnitQuantity::gasRate, "ru"),
         "л/мин"},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits inUnits(c.system);
        tests::ScopedLanguage inLanguage(c.language);
        // The result is that of the open-circuit line even for the rebreather rows, because the
        // rates are read from the input's settings.
        const PlanInput input = c.ccr ? ccrLine() : ocLine();
        const auto sheet = build(input, computed());
        // The opening bytes identify the line in the list. In Russian eight bytes are just four
        // letters; a cut inside a letter would do no harm, as both sides are compared byte by
        // byte.
        const std::string head = I18n::text(c.ccr ? 1870 : 1869).substr(0, 8);
        const auto line = std::find_if(sheet.assumptions.begin(), sheet.assumptions.end(),
                                       [&](const std::string& a) { return a.starts_with(head); });
        ASSERT_NE(line, sheet.assumptions.end()) << c.language << " " << c.ccr;
        EXPECT_NE(line->find(c.unit), std::string::npos) << *line;
        // The other system's unit must be absent, which catches a rate that was converted while
        // its label was not, or the reverse.
        EXPECT_EQ(line->find(c.other), std::string::npos) << *line;
        // Every rate in the line names its unit once: one for the OC breathing rate, four
        // for the rebreather's stress, swim, oxygen and diluent rates.
        std::size_t count = 0;
        for (auto at = line->find(c.unit); at != std::string::npos;
             at = line->find(c.unit, at + 1)) {
            ++count;
        }
        EXPECT_EQ(count, c.ccr ? 4u : 1u) << *line;
    }
}

TEST_F(VizuSheetTest, JumpNumbersSpoolsAndRecoveryOrder) {
    PlanInput input = ocLine(); // P0..P3 at 0, 100, 200, 300
    // Two jumps without a length, one tee, and one jump within a micrometre of the line's end.
    // That last one is not listed, but it still takes part in the numbering of the manual jumps.
    VizuNav nav = navOf(
        {jumpAt(VizuNavJumpKind::jump, "A", 50), jumpAt(VizuNavJumpKind::jump, "B", 150),
         jumpAt(VizuNavJumpKind::tee, "X", 160), jumpAt(VizuNavJumpKind::jump, "Off", 300 - 1e-6)});
    auto& cave = input.vizu.mutate();
    cave.nav = nav;
    // The lower-case id still finds the point P2, so ids are matched without regard to case.
    cave.manualJumps = std::vector<VizuJump>{
        VizuJump{.fromPointId = "p2", .toPointId = "P3", .lengthM = 12},
        VizuJump{.fromPointId = "P3", .toPointId = "P2"}, // leaves from the end: not on the line
    };
    const auto sheet = build(input, computed());
    // Three navigation jumps, one manual jump and the recovery line make five entries.
    ASSERT_EQ(sheet.jumps.size(), 5u);
    EXPECT_TRUE(sheet.jumps[0].starts_with("1. "));
    EXPECT_TRUE(sheet.jumps[0].ends_with(" — " + t(1821)));
    EXPECT_TRUE(sheet.jumps[1].ends_with(" — " + t(1821)));
    EXPECT_TRUE(sheet.jumps[2].starts_with("3. "));
    EXPECT_FALSE(sheet.jumps[2].ends_with(" — " + t(1821))); // a tee needs no length
    // the manual jump counts every navigation jump of the plan in its own number
    EXPECT_TRUE(sheet.jumps[3].starts_with("4. "));
    // The row is fourth in the list, while the jump's own number is 5: four navigation jumps in
    // the plan, the unlisted one included, plus one.
    EXPECT_NE(sheet.jumps[3].find("5"), std::string::npos);
    // Recovery runs from the far end back to the entry: the manual jump at 200 m, then B at 150 m,
    // then A at 50 m. The tee is left out.
    EXPECT_EQ(sheet.jumps[4], I18n::text(1822, cave.pointName(2) + ", B, A"));
    EXPECT_EQ(sheet.spools, I18n::text(1823, 3, 0, 3, 4));

    // The second argument is the end of the line in use. The jump that leaves from P3 at 300 m is
    // dropped, and the remaining one gives its points as indices 2 and 3.
    const auto used = VizuSheet::manualUsed(cave, 300);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].number, 5);
    EXPECT_EQ(used[0].from, 2);
    EXPECT_EQ(used[0].to, 3);
}

TEST_F(VizuSheetTest, RestrictionZonesAndSumps) {
    PlanInput input = ocLine();
    auto& cave = input.vizu.mutate();
    // A zone 0.04 m long is written as one place, one of 0.06 m as a range even though both ends
    // round to 150 m. The third starts at the end of the line and is left out.
    cave.stageZones = {StageZone{.fromM = 100, .toM = 100.04},
                       StageZone{.fromM = 150, .toM = 150.06}, StageZone{.fromM = 300, .toM = 310}};
    // A sump adds its own remark after the zones and makes the sheet suggest the sixths rule.
    cave.points[2].kind = VizuPointKind::sump;
    auto sheet = build(input, computed());
    EXPECT_EQ(sheet.advisories,
              (std::vector<std::string>{I18n::text(1837, "100 m"), I18n::text(1837, "150–150 m"),
                                        I18n::text(1838, cave.pointName(2))}));
    EXPECT_TRUE(sheet.sixthSuggested);

    // With sixths already chosen there is nothing left to suggest. The sump's remark goes as well,
    // which leaves the two zones.
    cave.turnRule = TurnRule::sixth;
    sheet = build(input, computed());
    EXPECT_FALSE(sheet.sixthSuggested);
    EXPECT_EQ(sheet.advisories.size(), 2u);
}

TEST_F(VizuSheetTest, TurnLinesAndFlags) {
    const PlanInput input = ocLine();
    Vizu::VizuResult result = computed();
    ASSERT_TRUE(result.turn);
    // before the target: turnOk false and no hold line even though the gas also runs short
    result.turn->beforeTarget = true;
    // 150 m lies between two marks of the line, so the expected text names the stretch from 100 m
    // to 200 m around it.
    result.turn->maxPenetrationM = 150;
    // Puts the gas 100 L over its allowance as well, so that two reasons to turn are present and
    // the sheet has to choose what to say.
    result.turn->usedL = result.turn->allowedL + 100;
    auto sheet = build(input, result);
    EXPECT_FALSE(sheet.turnOk);
    EXPECT_EQ(sheet.turnM, 150);
    EXPECT_EQ(sheet.farthestM, 150);
    EXPECT_EQ(sheet.turn[1],
              I18n::text(1843, "150 m", I18n::text(1840, "100 m", "200 m"), "20 m", "300 m"));

    // The target is now reached, but the gas is still overdrawn, and that alone keeps the turn
    // from being in order.
    result.turn->beforeTarget = false;
    sheet = build(input, result);
    EXPECT_FALSE(sheet.turnOk);
    EXPECT_EQ(sheet.turn[1].find("TURN_HOLD_LIMIT"), std::string::npos);

    // Using exactly the allowed gas is still in order. The 40 m of spare distance then appears in
    // the turn line.
    result.turn->usedL = result.turn->allowedL;
    result.turn->extraM = 40;
    sheet = build(input, result);
    EXPECT_TRUE(sheet.turnOk);
    // A farthest distance is given just when the line's end is out of reach.
    EXPECT_FALSE(sheet.farthestM);
    EXPECT_EQ(sheet.turn[1], I18n::text(1844, "300 m", "40 m"));
}

TEST_F(VizuSheetTest, ThroughTripWithoutPointOfNoReturnTurnsAtTheEnd) {
    const PlanInput input = ocLine();
    Vizu::VizuResult result = computed();
    // With no ordinary turn the sheet takes its turning point from the through-trip data.
    result.turn = std::nullopt;
    result.through = VizuThrough::Info{};
    result.through->valid = true;
    // The way back stays open from every point of the line, so there is no point of no return and
    // the turn distance is the full 300 m.
    result.through->allBack = true;
    result.through->backM = 120;
    result.through->forwardM = 80;
    auto sheet = build(input, result);
    EXPECT_EQ(sheet.turnM, 300);
    EXPECT_TRUE(sheet.turnOk);
    ASSERT_GE(sheet.turn.size(), 4u);
    EXPECT_EQ(sheet.turn[0], VizuRouteKinds::name(VizuRouteKind::traverse));
    // The order is fixed: the kind of route, the point of no return, then the reach backwards and
    // the reach forwards.
    EXPECT_EQ(sheet.turn[1], VizuRouteKinds::text("PNR_ALL_BACK"));
    EXPECT_EQ(sheet.turn[2],
              VizuRouteKinds::text("PNR_BACK", VizuRouteKinds::text("BY_RULE", "Thirds"), "120 m"));
    EXPECT_EQ(sheet.turn[3], VizuRouteKinds::text("PNR_FWD", "Thirds", "80 m"));

    result.through->allBack = false;
    result.through->pnrM = 150;
    // A required pressure is rounded up, from 120.2 to 121 bar, so the sheet does not ask for less
    // than the calculation does.
    result.through->requiredBar = 120.2;
    result.through->plannedBar = 130;
    sheet = build(input, result);
    EXPECT_EQ(sheet.turnM, 150);
    EXPECT_EQ(sheet.turn[1],
              VizuRouteKinds::text("PNR", "150 m", I18n::text(1840, "100 m", "200 m")));
    EXPECT_EQ(sheet.turn[2], VizuRouteKinds::text("PNR_BAR", "121 bar", "130 bar"));

    // Neither reach covers the trip, so the line with both distances replaces the point of no
    // return and the turn is not in order.
    result.through->valid = false;
    sheet = build(input, result);
    EXPECT_FALSE(sheet.turnOk);
    EXPECT_EQ(sheet.turn[1], VizuRouteKinds::text("PNR_NONE", "120 m", "80 m"));
}

/// A result with inbound points passed at 5, 10 and 20 minutes over 0, 50 and 100 m.
Vizu::VizuResult inbound(const std::vector<std::tuple<double, double, double>>& points) {
    // Starts from the computed result, so its turn and times stay in place. Only arrival time,
    // distance and depth are filled in, and the other columns of a row keep their defaults.
    Vizu::VizuResult result = computed();
    result.points.clear();
    for (const auto& [rt, distance, depthM] : points) {
        Vizu::PointRow row;
        row.rtIn = rt;
        row.distanceM = distance;
        row.depthM = depthM;
        result.points.push_back(row);
    }
    return result;
}

TEST_F(VizuSheetTest, DistanceAtFollowsTheInboundProfile) {
    const VizuPlan cave = *ocLine().vizu; // 15 m/min
    const auto result = inbound({{5, 0, 5}, {10, 50, 10}, {20, 100, 20}});
    EXPECT_EQ(VizuSheet::distanceAt(cave, result, 5), std::make_pair(0.0, false));
    EXPECT_EQ(VizuSheet::distanceAt(cave, result, 10), std::make_pair(50.0, false));
    // Between two points the distance grows evenly with time: 15 minutes is halfway from 10 to 20,
    // so halfway from 50 m to 100 m.
    EXPECT_EQ(VizuSheet::distanceAt(cave, result, 15), std::make_pair(75.0, false));
    // Past the last point the swim goes on at the plan's pace: 980 more minutes at 15 m/min added
    // to 100 m. The flag tells the caller that this lies beyond the line.
    EXPECT_EQ(VizuSheet::distanceAt(cave, result, 1000), std::make_pair(980 * 15 + 100.0, true));
}

TEST_F(VizuSheetTest, SupplyLimitsCountLoopGasOnDescentsOnly) {
    PlanInput input = ccrLine();
    input.settings.loopVolumeL = 6;
    // With no steady diluent flow, filling the loop on the way down is the whole demand, so the
    // last limit can be worked out by hand.
    input.settings.ccrDiluentLpm = 0;
    input.settings.ccrO2Lpm = 0;
    // The environment is fixed because the pressure gained per metre depends on it.
    input.env = DiveEnvironment(0, WaterType::salt);
    auto& cave = input.vizu.mutate();
    cave.ccr = VizuCcrLimits{.scrubberMin = 120, .diluentShare = 0.5};
    // 0 → 30 m → 20 m → 40 m
    auto result = inbound({{3, 0, 30}, {6, 50, 20}, {9, 100, 40}});
    result.times.totalMin = 60;
    // a 3 l diluent at 200 bar, half of it: 300 l; loop gas 6 × (3 + 2) bar × 10 m/bar...
    // use the share that needs the whole descent gas exactly
    const double bar = input.env.barPerMetre();
    // The descents are 30 m and then 20 m, from 20 to 40. The 10 m climb between them gives
    // nothing back, so 50 m count in total.
    const double loopGas = 6 * (30 + 20) * bar;
    // Solves 3 L × pressure × 0.5 = loop gas for the pressure, so the diluent runs out exactly at
    // the last point, after 9 minutes and at 100 m.
    input.cylinders[0].startPressureBar = loopGas / (3 * 0.5);
    const auto limits = VizuSheet::ccrSupplyLimits(input, result);
    ASSERT_EQ(limits.size(), 3u);
    EXPECT_EQ(limits[0].kind, "scrubber");
    // A third of the scrubber time is allowed for the way in: 120 / 3.
    EXPECT_DOUBLE_EQ(*limits[0].minutes, 40);
    EXPECT_EQ(limits[1].kind, "o2");
    EXPECT_NEAR(*limits[1].minutes, 3 * 200 / 0.01 / 3, 1e-6); // a zero flow counts as 0.01
    EXPECT_EQ(limits[2].kind, "diluent");
    EXPECT_NEAR(*limits[2].minutes, 9, 1e-6);
    EXPECT_NEAR(limits[2].distanceM, 100, 1e-4);

    // The usable half is now 3 × 300 × 0.5 = 450 L, far more than the descents need. A supply that
    // lasts is given an infinite distance and no time.
    input.cylinders[0].startPressureBar = 300;
    const auto lasting = VizuSheet::ccrSupplyLimits(input, result);
    EXPECT_TRUE(std::isinf(lasting[2].distanceM));
    EXPECT_FALSE(lasting[2].minutes);

    // Without a usable diluent cylinder that limit is left out instead of being reported as zero.
    // On open circuit the list is empty.
    input.cylinders[0].enabled = false;
    EXPECT_EQ(VizuSheet::ccrSupplyLimits(input, result).size(), 2u);
    input.settings.mode = BreathingMode::oc;
    EXPECT_TRUE(VizuSheet::ccrSupplyLimits(input, result).empty());
}

TEST_F(VizuSheetTest, RebreatherTurnIsTheFirstSupplyShortOfTheLine) {
    PlanInput input = ccrLine(); // 200 m line
    input.settings.ccrO2Lpm = 1;
    input.settings.ccrO2CylinderL = 3;
    input.settings.ccrO2CylinderBar = 20;                       // 3 × 20 / 3 = 20 min of oxygen
    input.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = 60}; // 20 min of scrubber
    auto result = inbound({{2, 0, 5}, {12, 100, 20}, {40, 200, 30}});
    // Removes the bailout range, so that the supplies alone decide where to turn.
    result.bailoutRange = std::nullopt;
    auto sheet = build(input, result);
    EXPECT_FALSE(sheet.ccrOk);
    EXPECT_FALSE(sheet.turnOk);
    ASSERT_TRUE(sheet.turnM);
    // Both supplies end at 20 minutes, 8 of the 28 minutes from 100 m at 12 minutes to 200 m at 40
    // minutes. That is 100 + 100 × 8 / 28, about 128.6 m.
    EXPECT_NEAR(*sheet.turnM, 100 + 100 * 8.0 / 28.0, 1e-6);
    const auto turnLine = std::find_if(sheet.ccr.begin(), sheet.ccr.end(), [&](const auto& line) {
        return line.find(t(1854)) != std::string::npos;
    });
    EXPECT_NE(turnLine, sheet.ccr.end()) << "the scrubber, listed before oxygen, names the turn";
    EXPECT_EQ(sheet.ccr.front(), t(1845));
    EXPECT_EQ(sheet.ccr.back(), t(1859));

    // Oxygen now gives 3 × 200 / 3 = 200 minutes and the scrubber 600 / 3 = 200. Both outlast the
    // 40 minutes to the end, so the turn is at 200 m, and on the tie the scrubber is named again.
    input.settings.ccrO2CylinderBar = 200;
    input.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = 600};
    sheet = build(input, result);
    EXPECT_TRUE(sheet.ccrOk);
    EXPECT_EQ(sheet.turnM, 200);
    EXPECT_NE(std::find(sheet.ccr.begin(), sheet.ccr.end(), I18n::text(1858, "200 m", t(1854))),
              sheet.ccr.end());
}

TEST_F(VizuSheetTest, RebreatherSupplyLinesNameCylindersInTheDiversUnits) {
    struct Case {
        UnitSystem system;
        const char* language;
        std::vector<std::string> present; ///< in both the oxygen and the diluent line
        std::vector<std::string> absent;
    };
    // An imperial cylinder is the gas it holds, never its water volume in cubic feet.
    const Case cases[] = {
        {UnitSystem::metric, "en", {" L, ", " bar"}, {"cu ft", "psi"}},
        {UnitSystem::imperial, "en", {" cu ft, ", " psi"}, {" L", "bar", "0.1 cu ft"}},
        {UnitSystem::imperial, "ru", {" куб. фт, ", " psi"}, {" л", "бар", "0,1 куб. фт"}},
    };
    for (const auto& c : cases) {
        tests::ScopedUnits inUnits(c.system);
        tests::ScopedLanguage inLanguage(c.language);
        PlanInput input = ccrLine();
        input.settings.ccrO2Lpm = 1;
        input.settings.ccrO2CylinderL = 3;
        input.settings.ccrO2CylinderBar = 200;
        input.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = 600};
        auto result = inbound({{2, 0, 5}, {12, 100, 20}, {40, 200, 30}});
        result.bailoutRange = std::nullopt;
        const auto sheet = build(input, result);
        // Both lines name a cylinder, and their opening bytes pick them out of the section in
        // whichever language is set.
        for (const int id : {1851, 1852}) {
            const std::string head = t(id).substr(0, 6);
            const auto line =
                std::find_if(sheet.ccr.begin(), sheet.ccr.end(),
                             [&](const std::string& l) { return l.starts_with(head); });
            ASSERT_NE(line, sheet.ccr.end()) << c.language << " " << id;
            for (const auto& part : c.present) {
                EXPECT_NE(line->find(part), std::string::npos) << *line;
            }
            // In imperial units "0.1 cu ft" would be the 3 L water volume of the oxygen cylinder,
            // so finding it means that the wrong quantity was converted.
            for (const auto& part : c.absent) {
                EXPECT_EQ(line->find(part), std::string::npos) << *line;
            }
        }
    }
}

TEST_F(VizuSheetTest, StageAdviceLines) {
    // A plan that passes: the advice's all-clear stands only beside a passing verdict.
    PlanInput input = ocLineWithStage();
    // Back gas of 30 L at 300 bar, 9000 L, is ample for this line. Without it the verdict could be
    // red, and the lines expected below would not apply.
    input.cylinders[0].volumeL = 30;
    input.cylinders[0].startPressureBar = 300;
    Vizu::VizuResult result = Vizu::plan(input);
    const auto track = VizuTrack::of(result);
    ASSERT_TRUE(track);
    ASSERT_NE(VizuVerdict::shown(*track, result).level, VizuVerdict::Level::red)
        << VizuVerdict::shown(*track, result).headline;
    ASSERT_TRUE(result.turn);
    // These two values state that the target is reached within the allowance, which the advice
    // lines require.
    result.turn->beforeTarget = false;
    result.turn->usedL = result.turn->allowedL;
    VizuStageAdvisor::StageAdvice advice;
    advice.reachesTarget = true;
    advice.notes = {PlanWarning(WarningSeverity::info, "note")};
    VizuStageAdvisor::Proposal tiny;
    // Half a micrometre from the entry is treated as being at the entry.
    tiny.distanceM = 5e-7;
    advice.proposals = {tiny};
    // a proposal at the entry counts as none; the stage is dropped at P1
    auto sheet = build(input, result, &advice);
    EXPECT_EQ(sheet.stages.back(), t(1980));

    PlanInput atEntry = input;
    // Moving the existing stage to the entry changes the closing text, so where the stage is
    // dropped matters as well as whether there is one. The lower-case id also has to be found.
    atEntry.vizu.mutate().stages[0].dropPointId = "p0";
    sheet = build(atEntry, result, &advice);
    EXPECT_EQ(sheet.stages.back(), t(1860));

    VizuStageAdvisor::Proposal a;
    a.size.volumeL = 11.1;
    a.distanceM = 50;
    a.replacesCylinderId = "x";
    // Both proposals replace a cylinder the diver already has, so nothing new is asked for and the
    // same text stands. The advice's note now follows it.
    advice.proposals = {a, a};
    sheet = build(input, result, &advice);
    EXPECT_EQ(sheet.stages[sheet.stages.size() - 2], t(1980));
    EXPECT_EQ(sheet.stages.back(), "note");

    // One proposal without a replacement is enough for the full list of two to be written.
    advice.proposals[1].replacesCylinderId = std::nullopt;
    advice.proposals[1].size.volumeL = 7;
    // Rounded up in the text, from 120.2 to 121 bar. The first proposal has no rule pressure set
    // and shows 0 bar.
    advice.proposals[1].ruleBar = 120.2;
    sheet = build(input, result, &advice);
    const std::string place = I18n::text(1840, input.vizu->pointName(0), input.vizu->pointName(1));
    EXPECT_EQ(sheet.stages[sheet.stages.size() - 2],
              I18n::text(1861, 2,
                         I18n::text(1862, "11.1 L", "Air", place, "50 m", "0 bar") + "; " +
                             I18n::text(1862, "7 L", "Air", place, "50 m", "121 bar")));

    // In imperial a stage is the gas it holds at its fill, as every other cylinder is named
    // there: an 11.1 L at 207 bar is 81 cu ft, never its water volume as 0.4 cu ft.
    {
        const ScopedUnits imperial(UnitSystem::imperial);
        for (auto& p : advice.proposals) {
            // The fill is needed for imperial names: 7 L at 207 bar is 1449 L, or 51 cu ft.
            p.size.fillBar = 207;
        }
        sheet = build(input, result, &advice);
        const std::string line = sheet.stages[sheet.stages.size() - 2];
        EXPECT_NE(line.find("81 cu ft Air"), std::string::npos) << line;
        EXPECT_NE(line.find("51 cu ft Air"), std::string::npos) << line;
        EXPECT_EQ(line.find("0.4"), std::string::npos) << line;
    }

    // gas used beyond the allowance: no advice lines at all (the back-gas row reads the turn
    // of that result, so the sheet without advice is built from it too)
    result.turn->usedL = result.turn->allowedL + 1;
    const auto before = build(input, result).stages;
    EXPECT_EQ(build(input, result, &advice).stages, before);
}

TEST_F(VizuSheetTest, DecoGasAtEntryAndCarried) {
    PlanInput input = ocLine();
    input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 7, 200));
    input.cylinders.push_back(cylinderOf(3, GasRole::deco, Gas::nitrox(50), 7, 200));
    // This is pure oxygen, which the sheet writes as O2.
    input.cylinders.push_back(cylinderOf(4, GasRole::deco, Gas(1, 0), 7, 200));
    // One of the two EAN50 cylinders is left at the entry. The other has the same mix and is not
    // listed again, so only the oxygen appears in the second part.
    input.vizu.mutate().stages = {stageOn(2, "P0")};
    const auto sheet = build(input, computed());
    EXPECT_EQ(sheet.deco, I18n::text(1866, "EAN50") + "; " + I18n::text(1867, "O2"));
}

TEST_F(VizuSheetTest, LimitingDiverHasTheSmallestAllowance) {
    PlanInput input = ocLine();
    input.vizu.mutate().turnRule = TurnRule::custom; // no fraction: thirds
    const auto member = [](std::string id, std::string name, double bar) {
        TeamMember m;
        m.id = std::move(id);
        m.name = std::move(name);
        // With equal volumes the fill decides the allowance: by thirds 12 × 210 / 3 = 840 L for
        // Ann against 800 L for Bo and Cy. On that tie the member listed first is named.
        m.cylinders = {TeamCylinder{.volumeL = 12, .startBar = bar},
                       TeamCylinder{.volumeL = 40, .startBar = 10, .stage = true}};
        return m;
    };
    Vizu::VizuResult result = computed();
    // The turn pressure is looked up by member id, so the order of this list need not follow the
    // team. It is rounded up, from 133.2 to 134 bar.
    result.matching = std::vector<Vizu::MemberTurn>{{.memberId = "b", .turnBar = 133.2}};
    std::vector<TeamMember> team{member("a", "Ann", 210), member("b", "Bo", 200),
                                 member("c", "Cy", 200)};
    auto sheet = build(input, result, nullptr, &team);
    EXPECT_EQ(sheet.limitingDiver, I18n::text(1868, "Bo", "134 bar"));

    // Rock bottom turns the dive earlier: the diver's figure is labelled as the turn rule's
    // own, never shown as a second turn beside the binding one.
    ASSERT_TRUE(result.turn);
    auto bound = result;
    // Only the reason for the turn changes here; the member's figure stays 134 bar, so a different
    // line must come from the labelling.
    bound.turn->limit = Vizu::TurnLimit::rockBottom;
    const auto boundSheet = build(input, bound, nullptr, &team);
    ASSERT_TRUE(boundSheet.limitingDiver);
    EXPECT_NE(*boundSheet.limitingDiver, I18n::text(1868, "Bo", "134 bar"));
    EXPECT_NE(boundSheet.limitingDiver->find("134 bar"), std::string::npos);
    EXPECT_NE(boundSheet.limitingDiver->find(VizuFormat::ruleName(*input.vizu)), std::string::npos);
    EXPECT_NE(boundSheet.limitingDiver->find(VizuRouteKinds::text("LIMIT_RB")), std::string::npos);
    // The results card says the same beside the team's figures, which carry their unit.
    EXPECT_FALSE(VizuRockBottom::teamRuleNote(input, result));
    const auto note = VizuRockBottom::teamRuleNote(input, bound);
    ASSERT_TRUE(note);
    EXPECT_NE(note->find(VizuFormat::ruleName(*input.vizu)), std::string::npos) << *note;
    EXPECT_NE(note->find(VizuRouteKinds::text("LIMIT_RB")), std::string::npos) << *note;
    auto forInput = bound;
    // The turn rule was changed after the result was computed. Storing the identity of the present
    // input ties the two together again before the formatter is asked for team lines.
    forInput.inputHash = Vizu::identity(input);
    const auto teamLines = VizuFormatter::matchingLines(input, forInput);
    ASSERT_FALSE(teamLines.empty());
    EXPECT_NE(teamLines.front().find("134 bar"), std::string::npos) << teamLines.front();

    // A blank name and a missing turn pressure each become a dash, so the line is still written
    // when its values are unknown.
    team[1].name = "  ";
    result.matching = std::nullopt;
    sheet = build(input, result, nullptr, &team);
    EXPECT_EQ(sheet.limitingDiver, I18n::text(1868, "—", "—"));

    // One diver alone has nobody to be compared with, so no limiting diver is named.
    team.resize(1);
    EXPECT_FALSE(build(input, result, nullptr, &team).limitingDiver);
}

TEST_F(VizuSheetTest, SensitivityOnlyOffThroughTrips) {
    PlanInput input = ocLine();
    const auto sheet = build(input, computed(), nullptr, nullptr, true);
    ASSERT_TRUE(sheet.sensitivity);
    // The section is left out for a through trip even though it was requested in the same way.
    input.vizu.mutate().routeKind = VizuRouteKind::traverse;
    EXPECT_FALSE(build(input, computed(), nullptr, nullptr, true).sensitivity);
}

TEST_F(VizuSheetTest, TextLeavesOutEmptySectionsAndEndsWithTheDisclaimer) {
    VizuSheet::Sheet sheet;
    sheet.title = "T";
    sheet.turn = {"turn"};
    sheet.limitingDiver = "diver";
    // The empty middle cell is skipped together with its separator, so the row reads "a · b"
    // without a gap.
    sheet.runs = {{"a", "", "b"}};
    const std::string text = VizuSheet::text(sheet);
    // Pins the order of the sections and the single blank line between them. The limiting diver
    // belongs to the turn section and follows its lines.
    EXPECT_EQ(text, "T\n\n" + t(1873) + "\na · b\n\n" + t(1875) + "\nturn\ndiver\n\n" + t(1880));
}

TEST_F(VizuSheetTest, ScrubberFromEquipmentOnlyWithinTenToAThousandMinutes) {
    PlanInput input = ccrLine();
    input.vizu.mutate().ccr = VizuCcrLimits{.scrubberMin = 150};
    // Both bounds are included: 10 and 1000 are taken, 9 and 1001 fall back to the plan's 150. A
    // value that is not a number falls back too, as does a source that returns nothing.
    const struct {
        std::optional<double> equipment;
        double used;
    } cases[] = {{9, 150},
                 {10, 10},
                 {1000, 1000},
                 {1001, 150},
                 {std::numeric_limits<double>::quiet_NaN(), 150},
                 {std::nullopt, 150}};
    for (const auto& c : cases) {
        // The source is shared by the whole process, and this one refers to the loop variable. It
        // therefore has to be replaced before that variable is gone, which the next pass or the
        // call after the loop does.
        VizuMax::setScrubberFromEquipment([&](const PlanInput&) { return c.equipment; });
        EXPECT_DOUBLE_EQ(VizuMax::scrubberMinutes(input), c.used);
    }
    VizuMax::setScrubberFromEquipment({});
    EXPECT_DOUBLE_EQ(VizuMax::scrubberMinutes(input), 150);
    // With neither an equipment value nor limits in the plan, 180 minutes is assumed.
    input.vizu.mutate().ccr = std::nullopt;
    EXPECT_DOUBLE_EQ(VizuMax::scrubberMinutes(input), 180);
    // Restores the usual source, so that tests run later in the same process are not affected.
    VizuMax::setScrubberFromEquipment(VizuMax::defaultScrubberSource);
}

TEST_F(VizuSheetTest, AssumedDepthsAreNamedAndShownOnTheRoute) {
    PlanInput input = ocLine();
    auto& cave = input.vizu.mutate();
    cave.points[2].depthKnown = false;
    cave.depthAssumption = VizuDepthAssumption{.mode = VizuDepthMode::max, .depthM = 40};
    VizuNav nav = navOf();
    // The stored route has 0 m at the far end of this run. The sheet must show the assumed 40 m
    // there instead.
    nav.runs[1].toDepthM = 0; // the unknown point at 200 m
    cave.nav = nav;
    const auto sheet = build(input, computed());
    ASSERT_FALSE(sheet.assumptions.empty());
    EXPECT_EQ(sheet.assumptions.front(), *VizuDepths::label(*input.vizu));
    EXPECT_EQ(sheet.runs[1][4], "5 → 40 m");
    // The next run starts at the same point, so its stored 5 m gives way to the assumed depth as
    // well and the two rows agree at 200 m.
    EXPECT_EQ(sheet.runs[2][4], "40 → 10 m");
}

TEST_F(VizuSheetTest, SlateAddsTheSheetLinesOnlyWhenThereAreAny) {
    PlanInput input = ocLine();
    const Vizu::VizuResult& result = computed();
    // Without jumps there is nothing to put in front, so the slate is the formatter's own, which
    // writes the banner itself.
    EXPECT_EQ(VizuSheet::slateOf(input, result),
              VizuFormatter::slate(input, result, true, VizuSheet::slateParts()));
    // One manual jump is enough to give the sheet jump and spool lines, which then precede the
    // slate.
    input.vizu.mutate().manualJumps =
        std::vector<VizuJump>{VizuJump{.fromPointId = "P1", .toPointId = "P2", .lengthM = 5}};
    const auto sheet = build(input, result);
    std::string expected = I18n::text(VizuText::betaBanner);
    for (const auto& line : sheet.jumps) {
        expected += "\n" + line;
    }
    // The formatter is called with false here because the banner already stands at the top, and it
    // would otherwise appear twice.
    expected += "\n" + *sheet.spools + "\n—\n" +
                VizuFormatter::slate(input, result, false, VizuSheet::slateParts());
    EXPECT_EQ(VizuSheet::slateOf(input, result), expected);
    EXPECT_EQ(VizuSheet::slate(input, result), expected) << "no demo values, no banner";
}

TEST_F(VizuSheetTest, SlateCarriesTheAnalysisLinesAndTheEmergencyChecklists) {
    const PlanInput input = ocLine();
    Vizu::VizuResult result = Vizu::plan(input);
    // The lines added below belong to this very input, so the match is checked before the result
    // is extended.
    ASSERT_TRUE(result.isFor(input));
    result.max = VizuMax::Result{};
    result.max->currentTurnM = 120;
    const std::string slate = VizuSheet::slate(input, result);
    const std::string extra = I18n::text(VizuMaxText::slCurrentTurn, VizuFormat::metres(120));
    // The newline on either side makes sure that the text stands as a whole line and not inside
    // another one.
    const auto at = slate.find("\n" + extra + "\n");
    ASSERT_NE(at, std::string::npos) << slate;
    std::string emergency;
    for (const auto& line : VizuEmergency::lines()) {
        emergency += "\n" + line;
    }
    // The checklists come last, behind a dash of their own, so the diver finds them at the bottom
    // of the slate.
    EXPECT_TRUE(slate.ends_with("\n—" + emergency)) << slate;
    // The analysis lines belong to the plan part, before its first rule.
    EXPECT_LT(at, slate.find("\n—\n"));
}

TEST_F(VizuSheetTest, RuleLineLevelIssuesAndALevelWithoutStages) {
    PlanInput input = ocLine(); // 300 m line
    auto& cave = input.vizu.mutate();
    cave.level = VizuRuleLevel::intro;
    cave.preset = VizuRulePreset::nssApprentice; // no stages, at most 300 m
    // The line is now 600 m, twice what the preset permits, while the copied result still
    // describes 300 m. The sheet must notice the breach from the input.
    cave.points.back().distanceM = 600;
    Vizu::VizuResult result = computed();
    result.turn->maxPenetrationM = 400;
    result.turn->beforeTarget = true;
    const auto sheet = build(input, result);
    EXPECT_EQ(sheet.rule, t(1778) + " — " + t(1789));
    EXPECT_FALSE(sheet.levelIssues.empty());
    EXPECT_EQ(sheet.stages.back(), I18n::text(1865, t(1773), "300 m"));
    // The gas would reach 400 m, but the level stops at 300 m, and the smaller of the two is
    // shown.
    EXPECT_EQ(sheet.farthestM, 300);
}

TEST_F(VizuSheetTest, SourceNotesARouteFromACommunityCard) {
    PlanInput input = ocLine();
    VizuNav nav = navOf();
    input.vizu.mutate().nav = nav;
    EXPECT_FALSE(build(input, computed()).source);
    nav.profileId = "card:42";
    input.vizu.mutate().nav = nav;
    EXPECT_EQ(build(input, computed()).source, I18n::text(VizuCardText::sheetNote));
    // The card mark is in the id but not at its start, so the route is not treated as taken
    // directly from a card.
    nav.profileId = "survey:card:42";
    input.vizu.mutate().nav = nav;
    EXPECT_FALSE(build(input, computed()).source);
}

TEST_F(VizuSheetTest, SlatePagesCarryTheStopsAndEveryCheckSaysWhatItsMarkSays) {
    // The levels are compiled into the input before planning, and the same input is then used for
    // the slate and its pages.
    const PlanInput input = Vizu::withCompiledLevels(ocLine());
    Vizu::CalcOptions options;
    options.checks = true;
    const Vizu::VizuResult result = Vizu::plan(input, options);
    ASSERT_FALSE(result.error);
    // A dive without stops has no schedule block, and the searches below would then fail for the
    // wrong reason.
    ASSERT_GT(result.plan.decoTimeMin, 0) << "the fixture dive has stops";
    const std::string slate = VizuSheet::slate(input, result);
    // The schedule block with its column header: the stops go underwater with the diver.
    const std::string minSec = I18n::text(ScheduleText::minSec);
    EXPECT_NE(slate.find(minSec), std::string::npos) << slate;
    // The header may be on any page, so the pages are searched to the end and a single hit is
    // enough.
    bool onPage = false;
    for (const auto& page : VizuMaxSlate::pages(input, result, std::nullopt, std::nullopt, true)) {
        for (const auto& item : page.items) {
            onPage = onPage || item.text.find(minSec) != std::string::npos;
        }
    }
    EXPECT_TRUE(onPage);
    // A passed check never reads "below the floor".
    const std::string below = "below the floor";
    std::size_t at = 0;
    while ((at = slate.find('\n', at)) != std::string::npos) {
        const auto end = slate.find('\n', at + 1);
        // The last line has no newline behind it. Passing npos as the length takes everything that
        // is left.
        const std::string line =
            slate.substr(at + 1, end == std::string::npos ? end : end - at - 1);
        // Only passed checks are examined; a failed one may well say that a value is below the
        // floor.
        if (line.ends_with("✓")) {
            EXPECT_EQ(line.find(below), std::string::npos) << line;
        }
        ++at;
    }
    // Table rows are kept whole on the page. The time lines above name the unit too, between
    // their parts.
    const auto lines = VizuMaxSlate::printLines(input, result);
    // The unit text also occurs in the time lines, whose parts are joined by a middle dot.
    // Requiring that the dot is absent picks out the table's header.
    const auto head = std::find_if(lines.begin(), lines.end(), [&](const VizuSlateLayout::Line& l) {
        return l.text.find(minSec) != std::string::npos &&
               l.text.find(" \u00b7 ") == std::string::npos;
    });
    ASSERT_NE(head, lines.end());
    EXPECT_TRUE(head->keep);
}

} // namespace
} // namespace ostrakel::tests::vizu_sheet_test_cpp
