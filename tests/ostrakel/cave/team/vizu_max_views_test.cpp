// Report cards, slate lines, emergency checklists and explanation of the extended limits.
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/team/vizu_emergency.hpp"
#include "ostrakel/cave/team/vizu_max_report.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/ostrakel/cave/team/vizu_max_test_support.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

namespace ostrakel::tests::vizu_max_views_test_cpp {
namespace {

using namespace testing;
using tests::ScopedLanguage;
using tests::ScopedUnits;

// Checks how the extended-limits analysis is put into words: report cards, slate lines, printed
// pages, emergency checklists and the explanation. Mostly the analysis is filled in by hand
// instead of computed, so a cell, severity or action can be traced to the field that caused it.
// This helper attaches such an analysis to an otherwise blank result. Expected wording is mostly
// fetched by the same text keys as the output, and tests that depend on language or units fix them
// with scoped objects.
Vizu::VizuResult withMax(const PlanInput& input, VizuMax::Result max) {
    Vizu::VizuResult result = blankResult(input);
    result.max = std::move(max);
    return result;
}

// A result that carries an error and no analysis; the print and page tests use it because they
// hand in their own text.
Vizu::VizuResult failed(const PlanInput& input) {
    Vizu::VizuResult result = blankResult(input);
    result.error = "x";
    return result;
}

// The pointer refers into the given vector, so the caller must keep that vector in a local while
// using the card. Null means no card has this id.
const VizuMaxReport::Card* cardOf(const std::vector<VizuMaxReport::Card>& cards,
                                  const std::string& id) {
    for (const auto& card : cards) {
        if (card.id == id) {
            return &card;
        }
    }
    return nullptr;
}

// Keeps the order of the cards, so comparing the ids checks their sequence as well as their
// presence.
std::vector<std::string> idsOf(const std::vector<VizuMaxReport::Card>& cards) {
    std::vector<std::string> ids;
    for (const auto& card : cards) {
        ids.push_back(card.id);
    }
    return ids;
}

// --- Report cards ---

TEST(VizuMaxReport, NoCardsWithoutPlanOrAnalysis) {
    PlanInput input = flatLine();
    // A cave plan whose result holds no analysis gives no cards; the second check is the reverse,
    // an analysis without a cave plan.
    EXPECT_TRUE(VizuMaxReport::cards(input, blankResult(input)).empty());
    input.vizu = std::nullopt;
    EXPECT_TRUE(VizuMaxReport::cards(input, withMax(input, {})).empty());
}

// The legs card appears in each case. The others depend on which parts of the analysis are
// present, except the emergency card, which follows the slate options.
TEST(VizuMaxReport, CardsPresentByWhatTheAnalysisHolds) {
    PlanInput input = flatLine();
    struct Case {
        const char* name;
        bool dpv;
        bool plans;
        bool team;
        std::optional<bool> emergency;
        std::vector<std::string> ids;
    } cases[] = {
        {"bare", false, false, false, std::nullopt, {"legs", "emergency"}},
        {"all", true, true, true, true, {"legs", "dpv", "bailoutPlans", "team", "emergency"}},
        {"no emergency", false, false, false, false, {"legs"}},
    };
    for (const auto& c : cases) {
        PlanInput in = input;
        VizuMax::Result max;
        // The scooter is set in both places, in the plan and in the analysis, so that the two
        // agree.
        if (c.dpv) {
            in.vizu.mutate().dpv = VizuDpv{};
            max.dpv = VizuMax::DpvInfo{};
        }
        // The list is present but empty: presence alone brings the card, not the number of rows.
        if (c.plans) {
            max.bailoutPlans = std::vector<VizuMax::BailoutPlanRow>{};
        }
        if (c.team) {
            max.team = VizuMax::TeamInfo{};
        }
        // Three states are tried: without a value the slate options stay untouched and the card is
        // shown just as with true; only an explicit false hides it.
        if (c.emergency) {
            in.vizu.mutate().slate = VizuSlateOptions{.emergency = *c.emergency};
        }
        EXPECT_EQ(idsOf(VizuMaxReport::cards(in, withMax(in, max))), c.ids) << c.name;
    }
}

TEST(VizuMaxReport, LegsCardCurrents) {
    ScopedLanguage language("en");
    const PlanInput input = flatLine();
    VizuMax::Result max;
    // Without any leg rows the first line says that there is no current. The temporary vector
    // lives until the end of this statement, so the pointer into it may be used here.
    EXPECT_EQ(cardOf(VizuMaxReport::cards(input, withMax(input, max)), "legs")->lines[0].text,
              I18n::text(VizuMaxText::legsNoCurrent));
    // One leg with a factor on the way in, one with a factor on the way out, and one with neither.
    max.legs = {VizuMax::LegRow{.leg = 1, .from = "A", .to = "B", .inFactor = 1.5},
                VizuMax::LegRow{.leg = 2, .from = "B", .to = "C", .outFactor = 1.2},
                VizuMax::LegRow{.leg = 3, .from = "C", .to = "D"}};
    max.currentTurnM = 120;
    const auto cards = VizuMaxReport::cards(input, withMax(input, max));
    const auto* legs = cardOf(cards, "legs");
    ASSERT_TRUE(legs && legs->table);
    ASSERT_EQ(legs->table->rows.size(), 3u);
    EXPECT_EQ(legs->table->header.size(), 9u);
    // The arrow tells the direction: it stands before the factor for the way in and after it for
    // the way out. A leg without a current has an empty cell and is the only row not in bold.
    EXPECT_EQ(legs->table->rows[0][4], "←×" + VizuFormat::factor(1.5));
    EXPECT_EQ(legs->table->rows[1][4], "×" + VizuFormat::factor(1.2) + "→");
    EXPECT_EQ(legs->table->rows[2][4], "");
    EXPECT_EQ(legs->table->bold, (std::vector<bool>{true, true, false}));
    // The turn distance of 120 m set above yields both the danger line and the single action,
    // which carries the same distance.
    ASSERT_EQ(legs->lines.size(), 1u);
    EXPECT_EQ(legs->lines[0].sev, VizuMaxReport::Sev::danger);
    ASSERT_EQ(legs->actions.size(), 1u);
    EXPECT_DOUBLE_EQ(legs->actions[0].distanceM, 120);
}

TEST(VizuMaxReport, ScooterCardSeverities) {
    ScopedLanguage language("en");
    PlanInput input = flatLine();
    input.vizu.mutate().dpv = VizuDpv{};
    struct Case {
        double over;
        std::int64_t spares;
        VizuMaxReport::Sev summary;
        VizuMaxReport::Sev count;
    } cases[] = {{5e-10, 0, VizuMaxReport::Sev::none, VizuMaxReport::Sev::info},
                 {1e-6, 1, VizuMaxReport::Sev::danger, VizuMaxReport::Sev::none}};
    // A tiny excess counts as rounding noise: 30 min plus 5e-10 against 30 allowed raises nothing,
    // while 1e-6 over is a danger. Independently of that, having no spare scooter marks the count
    // line as info.
    for (const auto& c : cases) {
        VizuMax::Result max;
        max.dpv = VizuMax::DpvInfo{.inMin = 30 + c.over, .allowedInMin = 30, .spares = c.spares};
        const auto cards = VizuMaxReport::cards(input, withMax(input, max));
        const auto* card = cardOf(cards, "dpv");
        ASSERT_TRUE(card);
        EXPECT_EQ(card->lines.front().sev, c.summary) << c.over;
        // Summary, count, assumptions; no rows, so no table.
        ASSERT_EQ(card->lines.size(), 3u);
        EXPECT_EQ(card->lines[1].sev, c.count);
        EXPECT_FALSE(card->table);
    }
}

TEST(VizuMaxReport, ScooterRowsAndActions) {
    ScopedLanguage language("en");
    PlanInput input = flatLine();
    input.vizu.mutate().dpv = VizuDpv{};
    VizuMax::Result max;
    // The first row fails on swimming and is the worst point; the second has an error in place of
    // figures.
    max.dpv = VizuMax::DpvInfo{
        .batteryTurnM = 90,
        .rows = {VizuMax::DpvRow{.point = 1, .inbound = true, .swimOk = false, .worst = true},
                 VizuMax::DpvRow{.point = 2, .inbound = true, .error = "no plan"}},
        .limitM = 60,
        .limitReaches = false};
    const auto cards = VizuMaxReport::cards(input, withMax(input, max));
    const auto* card = cardOf(cards, "dpv");
    ASSERT_TRUE(card && card->table);
    EXPECT_EQ(card->table->header.size(), 7u);
    // An error takes the place of the figures in the third cell, and the row still gets its ✗.
    // Both rows therefore count as bad, but only the worst point is bold.
    EXPECT_EQ(card->table->rows[1][2], "no plan");
    EXPECT_EQ(card->table->rows[1][5], "✗");
    EXPECT_EQ(card->table->rows[0][6], I18n::text(VizuText::worstPoint));
    EXPECT_EQ(card->table->bad, (std::vector<bool>{true, true}));
    EXPECT_EQ(card->table->bold, (std::vector<bool>{true, false}));
    // Two actions, in fixed order: first the limit at 60 m, which falls short of the target, then
    // the battery turn at 90 m.
    ASSERT_EQ(card->actions.size(), 2u);
    EXPECT_DOUBLE_EQ(card->actions[0].distanceM, 60);
    EXPECT_DOUBLE_EQ(card->actions[1].distanceM, 90);
}

TEST(VizuMaxReport, BailoutPlansCard) {
    ScopedLanguage language("en");
    PlanInput input = ccrLine();
    VizuMax::Result max;
    // With an empty list the card still has a table with its four headings, only without rows.
    max.bailoutPlans = std::vector<VizuMax::BailoutPlanRow>{};
    const auto emptyAll = VizuMaxReport::cards(input, withMax(input, max));
    const auto* empty = cardOf(emptyAll, "bailoutPlans");
    ASSERT_TRUE(empty && empty->table);
    EXPECT_EQ(empty->table->header.size(), 4u);
    EXPECT_TRUE(empty->table->rows.empty());

    // A margin of -0.126 is -12.6 %, shown as a whole −13 % with a true minus sign instead of a
    // hyphen.
    Vizu::ScenarioRow worst{.point = 1, .inbound = true, .margin = -0.126, .gas = "Air"};
    max.bailoutPlans = std::vector<VizuMax::BailoutPlanRow>{
        {VizuBailoutMode::self, Vizu::RangeInfo{.distanceM = 150, .rt = 20}, worst, true},
        {VizuBailoutMode::hybrid, Vizu::RangeInfo{.reachesTarget = true}, std::nullopt, false}};
    const auto cards = VizuMaxReport::cards(input, withMax(input, max));
    const auto* card = cardOf(cards, "bailoutPlans");
    ASSERT_TRUE(card && card->table);
    // The last field of the row, true here, puts the ● after the mode name.
    EXPECT_EQ(card->table->rows[0][0], I18n::text(VizuProfileText::ccrModeSelf) + " ●");
    EXPECT_EQ(card->table->rows[0][3], "−13 %");
    // The second plan reaches the target, so it shows the short target text instead of a distance,
    // and a dash because it has no worst row. It also adds no action, which leaves one, at 150 m.
    EXPECT_EQ(card->table->rows[1][1], I18n::text(VizuMaxText::toTargetShort));
    EXPECT_EQ(card->table->rows[1][2], "—");
    ASSERT_EQ(card->actions.size(), 1u);
    EXPECT_DOUBLE_EQ(card->actions[0].distanceM, 150);
}

TEST(VizuMaxReport, TeamCardLines) {
    ScopedLanguage language("en");
    ScopedUnits units(UnitSystem::metric);
    PlanInput input = flatLine();
    // Ann has two stage entries, the first without a pressure, and Bob has none. The phase is
    // limited by Ann, while the overall limiting index of -1 names nobody.
    VizuMax::TeamInfo team{
        .divers = {VizuMax::DiverRow{
                       .name = "Ann", .sacLpm = 20, .stageBars = {std::nullopt, 120.4}},
                   VizuMax::DiverRow{.name = "Bob", .ccr = true, .sacLpm = 18.5}},
        .phases = {VizuMax::PhaseRow{.phase = VizuMax::TeamPhase::matched,
                                     .limits = {150.0, std::nullopt},
                                     .limiting = 0,
                                     .reaches = false}},
        .turnM = 150,
        .limiting = -1,
        .reachesTarget = false};
    VizuMax::Result max;
    max.team = team;
    const auto cards = VizuMaxReport::cards(input, withMax(input, max));
    const auto* card = cardOf(cards, "team");
    ASSERT_TRUE(card && card->table);
    // An index of -1 gives a dash in place of a name.
    EXPECT_EQ(card->lines[0].text, I18n::text(VizuMaxText::teamTurn, VizuFormat::metres(150), "—"));
    // A stage without a pressure is skipped but still counts in the numbering, so the second one
    // stays S2. Its 120.4 bar is taken up to 121, since a pressure to keep must not be rounded
    // down.
    EXPECT_EQ(card->lines[1].text, "Ann (OC, RMV 20.0): S2 121");
    EXPECT_EQ(card->lines[2].text, "Bob (CCR, RMV 18.5): —");
    EXPECT_EQ(card->table->header,
              (std::vector<std::string>{I18n::text(VizuMaxText::teamPhase), "Ann", "Bob"}));
    EXPECT_EQ(card->table->rows[0][0], I18n::text(VizuMaxText::phMatched));
    // The ● marks the diver who limits this phase, index 0. A diver without a limit gets a dash.
    EXPECT_EQ(card->table->rows[0][1], VizuFormat::metres(150) + " ●");
    EXPECT_EQ(card->table->rows[0][2], "—");
    ASSERT_EQ(card->actions.size(), 1u);
}

TEST(VizuMaxReport, EmergencyCardLists) {
    const auto cards = VizuMaxReport::cards(flatLine(), withMax(flatLine(), {}));
    const auto* card = cardOf(cards, "emergency");
    ASSERT_TRUE(card);
    // The note, then four titles with 5 + 4 + 4 + 4 steps.
    EXPECT_EQ(card->lines.size(), 1u + 4 + 17);
    EXPECT_EQ(card->lines[0].sev, VizuMaxReport::Sev::info);
    // After the note each list opens with a bold title, and its steps are numbered from 1.
    EXPECT_TRUE(card->lines[1].bold);
    EXPECT_EQ(card->lines[2].text, "1. " + I18n::text(VizuMaxText::emLl1));
}

// --- Slate lines ---

TEST(VizuMaxSlate, CurrentsBailoutAndScrubberLines) {
    ScopedLanguage language("en");
    ScopedUnits units(UnitSystem::metric);
    PlanInput input = flatLine();
    // Without an analysis the slate gets no extra lines.
    EXPECT_TRUE(VizuMaxSlate::extraLines(input, blankResult(input)).empty());
    VizuMax::Result max;
    // One current on the way in and one on the way out, to check the direction in which each leg
    // is written.
    max.legs = {VizuMax::LegRow{.leg = 1, .from = "A", .to = "B", .inFactor = 1.3},
                VizuMax::LegRow{.leg = 2, .from = "B", .to = "C", .outFactor = 1.2}};
    max.bailoutPlans = std::vector<VizuMax::BailoutPlanRow>{};
    max.scrubberMin = 179.5;
    const auto lines = VizuMaxSlate::extraLines(input, withMax(input, max));
    ASSERT_EQ(lines.size(), 3u);
    // Legs are named in the direction swum: the current on the way out, stored for B to C, is
    // printed as C→B.
    EXPECT_EQ(lines[0], I18n::text(VizuMaxText::slCurrent,
                                   "A→B ×" + VizuFormat::factor(1.3) + " " +
                                       I18n::text(VizuText::in) + " · C→B ×" +
                                       VizuFormat::factor(1.2) + " " + I18n::text(VizuText::out)));
    // A list of bailout plans that is present but empty still gets its line, with nothing after
    // the label.
    EXPECT_EQ(lines[1], I18n::text(VizuMaxText::slBailoutPlans, ""));
    // The 179.5 minutes are printed as a whole 180, followed by the word for a typical value.
    EXPECT_EQ(lines[2],
              I18n::text(VizuMaxText::slScrubber, "180", I18n::text(VizuMaxText::scrubTypical)));
}

TEST(VizuMaxSlate, TeamTurnPressures) {
    ScopedLanguage language("en");
    struct Case {
        UnitSystem system;
        const char* text;
    } cases[] = {{UnitSystem::metric, "Ann 133/120"},
                 // Taken up once in psi: 133 bar is 1929.002 psi, 120 bar 1740.45 psi.
                 {UnitSystem::imperial, "Ann 1\u202F930/1\u202F741"}};
    // In metric 133.0000000001 bar must read 133, not 134: taking up to the next whole bar ignores
    // such floating-point noise. Going through whole bars first would also spoil the psi figure,
    // as 134 bar is already about 1944 psi.
    for (const auto& c : cases) {
        ScopedUnits units(c.system);
        VizuMax::Result max;
        max.team = VizuMax::TeamInfo{
            .divers = {VizuMax::DiverRow{.name = "Ann", .turnBars = {133.0000000001, 120}}},
            .phases = {VizuMax::PhaseRow{.phase = VizuMax::TeamPhase::gasIn, .limits = {150.0}}},
            .turnM = 150,
            .limiting = 0};
        const auto lines = VizuMaxSlate::extraLines(flatLine(), withMax(flatLine(), max));
        ASSERT_EQ(lines.size(), 2u);
        // The first line names the turn distance, the limiting diver and the phase, here the only
        // one, whose limit equals the turn of 150 m. The pressures follow on a line of their own.
        EXPECT_EQ(lines[0], I18n::text(VizuMaxText::slTeam, VizuFormat::metres(150), "Ann",
                                       I18n::text(VizuMaxText::phGasIn)));
        EXPECT_EQ(lines[1], I18n::text(VizuMaxText::slTeamTurns, c.text));
    }
}

TEST(VizuMaxSlate, AScooterShortfallIsCountedInTheBackGasFill) {
    ScopedLanguage language("en");
    // The swim and the tow figures are of the back gas: a stage filled below or above it never
    // sets the cylinders a shortfall takes, and each cylinder counted keeps the back gas's
    // reserve.
    for (const double stageBar : {120.0, 300.0}) {
        SCOPED_TRACE(stageBar);
        PlanInput input = flatLine();
        input.cylinders.push_back(cylinderOf(1, GasRole::bottom, Gas::nitrox(32), 11.1, stageBar));
        input.vizu.mutate().stages = {stageOn(1, "P1")};
        // Negative pressures stand for gas that is missing: 90 bar short when towed and 250 bar
        // short when swimming.
        const VizuMax::DpvRow row{.towBar = -90.0, .swimBar = -250.0};
        const std::string verdict = VizuMaxSlate::dpvVerdict(input, row);
        for (const double bar : {250.0, 90.0}) {
            EXPECT_NE(verdict.find(
                          GasWords::left(-bar, VizuFormatter::backShortFill(input, *input.vizu))),
                      std::string::npos)
                << verdict;
        }
        // The fullest cylinder would take fewer cylinders: the check above tells them apart.
        if (stageBar > 200) {
            // Only the 300 bar stage is fuller than the 200 bar back gas, so only there can the
            // choice of fill change the text. If both fills gave the same words, the search above
            // would prove nothing.
            ASSERT_NE(GasWords::left(-250.0, capFill(input)),
                      GasWords::left(-250.0, fillOf(input, 0)));
        }
    }
}

TEST(VizuMaxSlate, ScooterVerdictMarks) {
    ScopedLanguage language("en");
    const PlanInput input = flatLine();
    struct Case {
        bool tow;
        bool swim;
        const char* end;
    } cases[] = {{true, true, " ✓"}, {false, true, " ✗"}, {true, false, " ✗"}};
    // The ✓ needs both ways home to work; failing either the tow or the swim is enough for ✗.
    for (const auto& c : cases) {
        const VizuMax::DpvRow row{.towOk = c.tow, .swimOk = c.swim};
        EXPECT_TRUE(VizuMaxSlate::dpvVerdict(input, row).ends_with(c.end));
    }
    // An error replaces the whole verdict, with no mark after it.
    EXPECT_EQ(VizuMaxSlate::dpvVerdict(input, VizuMax::DpvRow{.error = "stop"}), "stop");
    // Point 2 is the last of the points 0, 1 and 2, so it reads as the target. Any point before it
    // is given by name, with a suffix on the way out.
    EXPECT_EQ(VizuMaxSlate::where_(*input.vizu, 2, true), I18n::text(VizuText::atTarget));
    EXPECT_EQ(VizuMaxSlate::where_(*input.vizu, 1, false),
              I18n::text(VizuText::scenarioRow, input.vizu->pointName(1)) + " " +
                  I18n::text(VizuText::outSuffix));
}

TEST(VizuMaxSlate, PrintLinesStyles) {
    ScopedLanguage language("en");
    PlanInput input = flatLine();
    input.name = "  Blue Hole  ";
    const std::string head = I18n::text(VizuText::slateHead);
    // Rebuilds the letter-spaced heading: a space follows each character, and a '|' turns into one
    // space, so "AB|C" would become "A B  C ". The loop goes byte by byte and so expects
    // single-byte characters.
    std::string spaced;
    for (const char ch : head) {
        spaced += ch == '|' ? std::string(" ") : std::string(1, ch) + " ";
    }
    // Mixes the three line endings on purpose: "\r\n", a lone "\r" and "\n" must each split
    // exactly once. The final "\n" leaves an empty last line, which is kept.
    const std::string text = "first\r\n—\r" + spaced + "\n" + I18n::text(VizuMaxText::emTitle) +
                             "\n" + I18n::text(VizuMaxText::emSilt) + "\nplain\n";
    const auto lines = VizuMaxSlate::printLines(input, failed(input), text);
    using L = VizuMaxSlate::Line;
    // The name comes first, trimmed and bold. A line holding only a dash loses its text and sets
    // the third field, which the emergency title sets as well. The spaced heading is the one line
    // with the fourth field set, and a checklist title is merely bold.
    const std::vector<L> expected{
        L{"Blue Hole", true, false},
        L{"first", false, false},
        L{"", false, true},
        L{spaced, true, false, true},
        L{I18n::text(VizuMaxText::emTitle), true, true},
        L{I18n::text(VizuMaxText::emSilt), true, false},
        L{"plain", false, false},
        L{"", false, false},
    };
    EXPECT_EQ(lines, expected);
    // A text that starts with the name adds no name line and makes that line bold.
    const auto named = VizuMaxSlate::printLines(input, failed(input), "Blue Hole\nx");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0], (L{"Blue Hole", true, false}));
}

TEST(VizuMaxSlate, PagesHeaderAndFormat) {
    ScopedLanguage language("en");
    // Each header ends in this suffix, whatever the plan is called.
    const std::string beta = " · " + I18n::text(VizuProfileText::beta);
    const std::string text = "first\nsecond";
    struct Case {
        const char* what;
        std::string name;
        std::optional<VizuSlateFormat> given;
        std::optional<VizuSlateFormat> planned;
        std::string header;
        VizuSlateFormat used;
    };
    // The header keeps the name as typed, blanks included, unlike the printed name line, and falls
    // back to a fixed word when the name is only blanks. The format is chosen in order: the one
    // given, then the plan's, then a5.
    const std::vector<Case> cases{
        {"name keeps its blanks", "  Blue Hole  ", std::nullopt, std::nullopt,
         "  Blue Hole  " + beta, VizuSlateFormat::a5},
        {"blank name", " \t ", std::nullopt, std::nullopt, "Trevanor" + beta, VizuSlateFormat::a5},
        {"plan's format", "X", std::nullopt, VizuSlateFormat::bigFont, "X" + beta,
         VizuSlateFormat::bigFont},
        {"given format wins", "X", VizuSlateFormat::twoColumn, VizuSlateFormat::bigFont, "X" + beta,
         VizuSlateFormat::twoColumn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlanInput input = flatLine();
        input.name = c.name;
        if (c.planned) {
            input.vizu.mutate().slate = VizuSlateOptions{*c.planned, true};
        }
        const auto result = failed(input);
        const auto pages = VizuMaxSlate::pages(input, result, c.given, text, true);
        // The expected pages are built from the same lines and layout, so this checks only which
        // format and header are handed on, not the layout itself.
        EXPECT_EQ(pages, VizuSlateLayout::pages(VizuMaxSlate::printLines(input, result, text),
                                                c.used, c.header, true));
    }
}

// --- Emergency checklists and explanation ---

TEST(VizuEmergency, LinesInOrder) {
    const auto lines = VizuEmergency::lines();
    // The title, the note, four list titles, 5 + 4 + 4 + 4 = 17 steps and the source make 24. That
    // is the 22 lines of the report card plus the title and the source.
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], I18n::text(VizuMaxText::emTitle));
    EXPECT_EQ(lines[1], I18n::text(VizuMaxText::emNote));
    EXPECT_EQ(lines[2], I18n::text(VizuMaxText::emLostLine));
    EXPECT_EQ(lines[3], "1. " + I18n::text(VizuMaxText::emLl1));
    EXPECT_EQ(lines.back(), I18n::text(VizuMaxText::emSource));
}

// Three paragraphs apply to any cave plan. A rebreather, a scooter and a second diver together
// bring three more, while a team of one adds nothing.
TEST(VizuMaxExplain, ParagraphsThatApply) {
    PlanInput none = flatLine();
    none.vizu = std::nullopt;
    EXPECT_TRUE(VizuMaxExplain::paragraphs(none).empty());
    struct Case {
        const char* name;
        bool ccr;
        bool dpv;
        std::size_t team;
        std::size_t count;
    } cases[] = {{"plain", false, false, 1, 3}, {"everything", true, true, 2, 6}};
    for (const auto& c : cases) {
        PlanInput input = c.ccr ? ccrLine() : flatLine();
        if (c.dpv) {
            input.vizu.mutate().dpv = VizuDpv{};
        }
        input.vizu.mutate().team = std::vector<VizuDiver>(c.team, diverOf("A", 20, {back()}));
        EXPECT_EQ(VizuMaxExplain::paragraphs(input).size(), c.count) << c.name;
    }
}

} // namespace
} // namespace ostrakel::tests::vizu_max_views_test_cpp
