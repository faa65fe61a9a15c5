// Cave plans with time at the target: a what-if row and the sheet's reach turn where the Check
// turns the changed plan, that time held there, and the buddy out-of-gas case reads one donor
// pressure on every output.
#include "tests/ostrakel/guided/plan_figures_held.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_results_rows.hpp"
#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/help/help_why.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

namespace ostrakel_tests::plan_figures_agree_held_turn_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;
using VizuWhatIf::Kind;

/// The walked plan: entry 5 m, 250 m of line to 20 m, 10 min at the target, thirds, EAN32
/// twins of 12 L at 200 bar; its target moved to the Check's own turn, as the walker did.
PlanInput walkedHeld() {
    const PlanInput held = ostrakel::testing::heldAtTheTarget();
    const auto turn = VizuVerdict::passingTurnM(held, VizuVerdict::searchBudget);
    EXPECT_TRUE(turn) << "the walked plan turns short of its target";
    return turn ? VizuEdit::makeTarget(held, *turn) : held;
}

struct Plan {
    const char* name;
    PlanInput input;
};

const std::vector<Plan>& heldPlans() {
    static const std::vector<Plan> plans{{"thirds, turned as the Check said", walkedHeld()},
                                         {"rock bottom", carriedStageHeld()}};
    return plans;
}

struct Changed {
    Kind kind;
    PlanInput (*change)(const PlanInput&);
};

PlanInput slowerOut(const PlanInput& input) {
    return VizuWhatIf::slowerExit(input);
}

constexpr Changed changes[]{{Kind::deeper, &VizuWhatIf::deeper},
                            {Kind::longer, &VizuWhatIf::longer},
                            {Kind::slowerExit, &slowerOut},
                            {Kind::sacUp, &VizuWhatIf::sacUp}};

TEST(PlanFiguresAgree, AWhatIfRowTurnsWhereTheCheckTurnsThatPlan) {
    // The walk read "Target farther: 208 m, hold 11 min: turn 208 m" while that very plan's
    // Check said "Turn earlier, at 185 m": the row took the line's red start, the hold left out.
    const tests::ScopedUnits units(UnitSystem::metric);
    std::size_t heldShort = 0;
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        for (const auto& plan : heldPlans()) {
            const auto table = VizuWhatIf::table(plan.input, nullptr, std::nullopt);
            ASSERT_FALSE(table.error) << plan.name << ": " << *table.error;
            for (const auto& change : changes) {
                const std::string name = std::string(language) + ", " + plan.name + ", " +
                                         std::string(rawValue(change.kind));
                const auto& row = rowOf(table, change.kind);
                if (row.level != VizuVerdict::Level::red) {
                    continue;
                }
                const auto check =
                    VizuVerdict::passingTurnM(change.change(plan.input), VizuVerdict::searchBudget);
                ASSERT_TRUE(check && row.turnM) << name;
                EXPECT_NEAR(*row.turnM, *check, 1e-6) << name << ": " << row.reason;
                const std::string turn = VizuFormat::metres(*check);
                EXPECT_TRUE(contains(VizuWhatIf::turnText(row), turn)) << name;
                EXPECT_TRUE(contains(row.reason, turn)) << name << ": " << row.reason;
                ++heldShort;
            }
        }
    }
    EXPECT_GE(heldShort, 8u) << "the changed plans must fail on their time at the target";
}

TEST(PlanFiguresAgree, ARedPlanWithTimeAtTheTargetNamesTheChecksTurnEverywhere) {
    // The walk read "red from 282 m" on the headline and the As planned row while the Check
    // said "Turn earlier, at 202 m": the headline took the line's red start, the hold left out.
    const Plan plans[] = {{"thirds", ostrakel::testing::heldAtTheTarget()},
                          {"rock bottom", carriedStageHeld()}};
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : plans) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto check = VizuVerdict::passingTurnM(plan.input, VizuVerdict::searchBudget);
            ASSERT_TRUE(check) << name << ": the plan must fail on its time at the target";
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            ASSERT_TRUE(result.heldTurnM) << name;
            EXPECT_NEAR(*result.heldTurnM, *check, 1e-6) << name;
            const auto track = VizuTrack::of(result);
            ASSERT_TRUE(track) << name;
            const std::string turn = VizuFormat::metres(*check);

            const auto verdict = VizuVerdict::shown(*track, result);
            EXPECT_EQ(verdict.level, VizuVerdict::Level::red) << name;
            EXPECT_NEAR(verdict.turnM, *check, 1e-6) << name;
            EXPECT_TRUE(contains(verdict.headline, turn)) << name << ": " << verdict.headline;
            EXPECT_NEAR(VizuVerdict::turnLimitM(*track, result), *check, 1e-6) << name;

            const auto card = VizuFormatter::maxPenetrationLine(result);
            ASSERT_TRUE(card) << name;
            EXPECT_TRUE(contains(*card, turn)) << name << ": " << *card;

            const auto table = VizuWhatIf::table(plan.input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            // The other rows are changed plans, each with a turn of its own.
            const auto& base = rowOf(table, Kind::base);
            ASSERT_TRUE(base.turnM) << name;
            EXPECT_NEAR(*base.turnM, *check, 1e-6) << name << ": " << base.reason;
            EXPECT_TRUE(contains(VizuWhatIf::turnText(base), turn)) << name;
            EXPECT_TRUE(contains(base.reason, turn)) << name << ": " << base.reason;
        }
    }
}

TEST(PlanFiguresAgree, AHeldTurnIsToldWithItsOwnPressureAndMinute) {
    // The walk read "turns at 189 m at the latest" beside "Turn: Back gas 153 bar" and "turn 153
    // at 17 min": 153 bar is the gauge where the plan as written turns, at 249 m, without its
    // time at the target. Turned at 189 m with that time held there, the dive turns on 134 bar.
    const Plan plans[] = {{"thirds", ostrakel::testing::heldAtTheTarget()},
                          {"rock bottom", carriedStageHeld()}};
    std::size_t differing = 0;
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : plans) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            ASSERT_TRUE(result.turn && result.heldTurnM && result.heldTurn) << name;
            // The dive the Check turns: the target where it turns, the time held there.
            const PlanInput heldInput = VizuEdit::makeTarget(plan.input, *result.heldTurnM);
            const auto held = checked(heldInput);
            ASSERT_FALSE(held.error) << name << ": " << *held.error;
            ASSERT_TRUE(held.turn) << name;
            ASSERT_TRUE(held.mainRun) << name;
            // That dive turns at its target once the time there is over, though its gas rule
            // would carry it farther: its pressures are read there, and so is its minute.
            const double turnMin = std::min(held.turn->maxPenetrationRt, held.mainRun->turnTime());
            EXPECT_EQ(result.heldTurn->cylinders, held.turn->cylinders) << name;
            EXPECT_NEAR(result.heldTurn->maxPenetrationRt, turnMin, 1e-6) << name;

            const auto heldLine = VizuTrackText::turnLine(heldInput, held);
            const auto line = VizuTrackText::turnLine(plan.input, result);
            ASSERT_TRUE(heldLine && line) << name;
            EXPECT_EQ(*line, *heldLine) << name;
            const std::string written =
                VizuFormatter::turnPressures(plan.input, result.turn->cylinders);
            const std::string heldPressures =
                VizuFormatter::turnPressures(plan.input, held.turn->cylinders);
            if (written == heldPressures) {
                continue;
            }
            ++differing;
            const std::string writtenLine = I18n::text(VizuText::turnLine, written);
            EXPECT_EQ(VizuFormatter::turnLine(plan.input, result), *heldLine) << name;

            // Every print that names the turn names its pressure, never the written turn's.
            const auto sheet = VizuSheet::build(plan.input, result);
            const std::string minute = VizuFormat::turnMinutes(turnMin);
            const std::string turnM = VizuFormat::metres(*result.heldTurnM);
            const std::pair<const char*, std::string> prints[] = {
                {"slate", VizuInventorySheet::slate(plan.input, result)},
                {"slate pages", VizuSheet::slate(plan.input, result)},
                {"sheet", VizuSheet::text(sheet)},
                {"wet notes",
                 PlanFormatter::wetNotes(plan.input, result.plan, &result, plan.input.name)}};
            for (const auto& [output, text] : prints) {
                EXPECT_TRUE(contains(text, *heldLine)) << name << ", " << output << "\n" << text;
                EXPECT_FALSE(contains(text, writtenLine)) << name << ", " << output << "\n" << text;
            }
            // The sheet places that turn, and its back-gas row turns at its minute.
            ASSERT_FALSE(sheet.turn.empty()) << name;
            EXPECT_TRUE(std::ranges::any_of(sheet.turn, [&](const std::string& l) {
                return contains(l, turnM);
            })) << name;
            EXPECT_NEAR(sheet.turnM.value_or(-1), *result.heldTurnM, 1e-6) << name;
            const auto pressureOf = [&](const Vizu::TurnInfo& turn) {
                const auto& t = turn.cylinders.front();
                return VizuFormat::turnPressure(t.turnBar,
                                                VizuFormatter::fill(plan.input, t.cylinderIndex));
            };
            const std::string heldFigure = pressureOf(*held.turn);
            const std::string writtenFigure = pressureOf(*result.turn);
            const auto named = VizuTrackText::turnCylinders(result);
            for (const auto& rows :
                 {VizuFormatter::stageCells(plan.input, result),
                  VizuFormatter::stageCells(plan.input, result, &named,
                                            VizuTrackText::namedTurnMin(result))}) {
                ASSERT_FALSE(rows.empty()) << name;
                const std::string& back = rows.back()[5];
                // The table names the clock alone, as its other moments stand.
                EXPECT_TRUE(contains(back, VizuFormat::turnMinute(turnMin)))
                    << name << ": " << back;
                EXPECT_TRUE(contains(back, heldFigure)) << name << ": " << back;
                EXPECT_FALSE(contains(back, writtenFigure)) << name << ": " << back;
            }

            // The itinerary tells the plan as written: its turn row names the written turn's
            // pressure as the written plan's and the held turn's with its own place and minute.
            const auto blocks = VizuResultsRows::itineraryBlocks(
                plan.input, result, VizuTrackText::nearerTurnMin(result),
                VizuTrackText::shortTurnLines(plan.input, result),
                VizuTrackText::shortTurnM(plan.input, result));
            const auto turnRow = std::ranges::find_if(
                blocks, [&](const auto& b) { return b.events && contains(*b.events, turnM); });
            ASSERT_NE(turnRow, blocks.end()) << name;
            const std::string& events = *turnRow->events;
            const auto writtenAt = events.find(written);
            ASSERT_NE(writtenAt, std::string::npos) << name << ": " << events;
            const auto heldAt = events.find(heldPressures, writtenAt + written.size());
            ASSERT_NE(heldAt, std::string::npos) << name << ": " << events;
            EXPECT_TRUE(contains(events.substr(writtenAt, heldAt - writtenAt), turnM))
                << name << ": " << events;
            EXPECT_TRUE(contains(events.substr(heldAt), minute)) << name << ": " << events;
            EXPECT_FALSE(contains(events, *heldLine)) << name << ": " << events;
        }
    }
    EXPECT_GE(differing, 4u) << "the fixture must show a written turn apart from the held one";
}

/// The first whole figure after `word` in `text`, digits grouped or not; -1 when none.
long figureAfter(const std::string& text, const std::string& word) {
    const auto at = text.find(word);
    if (at == std::string::npos) {
        return -1;
    }
    std::string digits;
    for (auto i = at + word.size(); i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits += c;
        } else if (!digits.empty() && c != ',' && c != ' ') {
            break;
        }
    }
    return digits.empty() ? -1 : std::stol(digits);
}

TEST(PlanFiguresAgree, TheAsPlannedRowLeavesTheBackGasTheGasLeftLinesFigure) {
    // The walk read "back gas at the exit 66 bar (reserve 67)" on the As planned row beside
    // "left 67 bar ... 0 bar above the 67 bar reserve": the row floored the use taken up, the
    // line kept the figure on the reserve's side the real figures put it.
    const tests::ScopedLanguage language("en");
    const PlanInput held = ostrakel::testing::heldAtTheTarget();
    const Plan plans[] = {{"250 m", held},
                          {"300 m", VizuEdit::makeTarget(held, 300)},
                          {"turned as the Check said", walkedHeld()}};
    for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
        const tests::ScopedUnits units(system);
        const std::string unit = " " + Units::label(UnitQuantity::pressure);
        for (const auto& plan : plans) {
            const std::string name =
                plan.name + std::string(system == UnitSystem::metric ? ", bar" : ", psi");
            const auto result = checked(plan.input);
            ASSERT_FALSE(result.error) << name << ": " << *result.error;
            // A plan its time at the target turns short exits as turned there.
            const Vizu::VizuResult& told = result.heldPlan ? *result.heldPlan : result;
            const auto lines =
                GasRemaining::lines(told.input, told.plan, GasRemaining::Scenario::plan);
            ASSERT_GE(lines.size(), 2u) << name;
            const std::string& back = lines[1];
            const auto table = VizuWhatIf::table(plan.input, &result, std::nullopt);
            ASSERT_FALSE(table.error) << name << ": " << *table.error;
            const auto& base = rowOf(table, Kind::base);
            ASSERT_TRUE(base.backExitBar) << name;
            const auto text = VizuWhatIf::backText(base);
            ASSERT_TRUE(text) << name;
            EXPECT_EQ(figureAfter(*text, "exit "), figureAfter(back, "left "))
                << name << ": " << *text << " | " << back;
        }
    }
}

/// The checked result of a plan its time at the target holds short, and its what-if table;
/// none, the test failed, when either fails or the plan is not held.
struct HeldTable {
    Vizu::VizuResult result;
    VizuWhatIf::Table table;
};
std::optional<HeldTable> heldTable(const PlanInput& input, const std::string& name) {
    auto result = checked(input);
    if (result.error || !result.heldTurnM || !result.heldPlan) {
        ADD_FAILURE() << name << ": " << result.error.value_or("not held");
        return std::nullopt;
    }
    auto table = VizuWhatIf::table(input, &result, std::nullopt);
    if (table.error) {
        ADD_FAILURE() << name << ": " << *table.error;
        return std::nullopt;
    }
    return HeldTable{std::move(result), std::move(table)};
}

/// Runs `check` on each of `plans`, held, in every unit system and language.
template <std::size_t N, class Check> void eachHeld(const Plan (&plans)[N], Check&& check) {
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const auto& plan : plans) {
            const std::string name = std::string(variant.name) + ", " + plan.name;
            if (const auto held = heldTable(plan.input, name)) {
                check(plan, name, held->result, held->table);
            }
        }
    }
}

TEST(PlanFiguresAgree, TheAsPlannedRowOfAHeldPlanTellsTheDiveTurnedThere) {
    // The walk read "turns at 189 m at the latest" beside "back gas at the exit 66 bar": 66 bar
    // is the exit of the dive to 250 m; turned at 189 m, the time at the target held there, the
    // dive exits with 100 bar.
    const Plan plans[] = {{"thirds", ostrakel::testing::heldAtTheTarget()},
                          {"rock bottom", carriedStageHeld()}};
    eachHeld(plans, [](const Plan& plan, const std::string& name, const Vizu::VizuResult& result,
                       const VizuWhatIf::Table& table) {
        const auto& base = rowOf(table, Kind::base);
        ASSERT_TRUE(base.turnM) << name;
        ASSERT_NEAR(*base.turnM, *result.heldTurnM, 1e-6) << name;

        // That dive planned on its own: its As planned row turns there and reaches it.
        const PlanInput heldInput = VizuEdit::makeTarget(plan.input, *result.heldTurnM);
        const auto held = checked(heldInput);
        ASSERT_FALSE(held.error) << name << ": " << *held.error;
        ASSERT_FALSE(held.heldTurnM) << name;
        const auto heldTable = VizuWhatIf::table(heldInput, &held, std::nullopt);
        ASSERT_FALSE(heldTable.error) << name << ": " << *heldTable.error;
        const auto& own = rowOf(heldTable, Kind::base);
        ASSERT_TRUE(own.turnM) << name;
        EXPECT_EQ(VizuWhatIf::turnText(base), VizuWhatIf::turnText(own)) << name;
        EXPECT_EQ(VizuWhatIf::timesText(base), VizuWhatIf::timesText(own)) << name;
        const auto back = VizuWhatIf::backText(base);
        const auto ownBack = VizuWhatIf::backText(own);
        ASSERT_TRUE(back && ownBack) << name;
        EXPECT_EQ(*back, *ownBack) << name;
        // The plan as written exits otherwise, or the fixture shows nothing.
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track && track->backExitBar() && base.backExitBar) << name;
        EXPECT_GT(*base.backExitBar, *track->backExitBar() + 5) << name << ": " << *back;
    });
}

TEST(PlanFiguresAgree, AHeldPlanNamesOneRunTimeForTheDiveTurnedThere) {
    // The headline read "Dive time 50:00" where the As planned row read "run time 42:00": the
    // headline timed the dive to 250 m, the row the dive turned at 189 m as the Check says.
    const Plan plans[] = {{"thirds", ostrakel::testing::heldAtTheTarget()},
                          {"rock bottom", carriedStageHeld()},
                          {"scooter", ostrakel::testing::scooterLine(60, 10)}};
    eachHeld(plans, [](const Plan& plan, const std::string& name, const Vizu::VizuResult& result,
                       const VizuWhatIf::Table& table) {
        const auto& base = rowOf(table, Kind::base);
        ASSERT_TRUE(base.runtimeMin && base.decoMin) << name;
        const std::string runTime = PlanFormatter::momentClock(*base.runtimeMin);
        const std::string toSurface = PlanFormatter::momentClock(*base.decoMin);
        const std::string turn = VizuFormat::metres(*result.heldTurnM);
        // The plan as written times another dive, or the fixture shows nothing.
        PlanResult written = result.plan;
        VizuTimePresentation::closeOnShownTimes(written, result);
        ASSERT_NE(PlanFormatter::momentClock(written.runtimeMin), runTime) << name;

        std::string headline;
        for (const auto& line : VizuTimePresentation::totals(result, false)) {
            headline += line + "\n";
        }
        const auto sheet = VizuSheet::build(plan.input, result);
        const std::pair<const char*, std::string> outputs[] = {
            {"headline", headline},
            {"details and cards", VizuFormatter::timesLine(result)},
            {"slate", VizuInventorySheet::slate(plan.input, result)},
            {"slate pages", VizuSheet::slate(plan.input, result)},
            {"wet notes",
             PlanFormatter::wetNotes(plan.input, result.plan, &result, plan.input.name)}};
        for (const auto& [output, text] : outputs) {
            // The held dive's own figures, beside its turn, in one sentence.
            const auto at = text.find(runTime);
            ASSERT_NE(at, std::string::npos) << name << ", " << output << "\n" << text;
            const auto start = text.rfind('\n', at);
            const auto end = text.find('\n', at);
            const std::string line = text.substr(
                start == std::string::npos ? 0 : start + 1,
                end == std::string::npos ? std::string::npos
                                         : end - (start == std::string::npos ? 0 : start + 1));
            EXPECT_TRUE(contains(line, toSurface)) << name << ", " << output << ": " << line;
            EXPECT_TRUE(contains(line, turn)) << name << ", " << output << ": " << line;
        }
    });
}

/// The line of `text` just before the first line holding `part`; none when no line holds it or
/// it is the first.
std::optional<std::string> lineBefore(const std::string& text, const std::string& part) {
    std::string previous;
    std::size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
        const auto end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (contains(line, part)) {
            return first ? std::nullopt : std::optional(previous);
        }
        previous = std::move(line);
        first = false;
        start = end + 1;
    }
    return std::nullopt;
}

TEST(PlanFiguresAgree, AHeldPlansGasLeftIsNamedAsThePlanAsWrittens) {
    // The slate read "Gas left after the dive ... left 66 bar" while the As planned row read
    // "back gas at the exit 100 bar": 66 bar is the dive to 250 m, 100 bar the dive turned at
    // 189 m as the Check turns it. Each print names the plan its gas left is of; the plan turned
    // there on its own is not held and keeps the plain heading.
    const Plan plans[] = {{"thirds", ostrakel::testing::heldAtTheTarget()},
                          {"rock bottom", carriedStageHeld()}};
    eachHeld(plans, [](const Plan& plan, const std::string& name, const Vizu::VizuResult& result,
                       const VizuWhatIf::Table& table) {
        const auto lines =
            GasRemaining::lines(plan.input, result.plan, GasRemaining::Scenario::plan);
        ASSERT_GE(lines.size(), 2u) << name;
        const std::string& back = lines[1];
        const std::string plain = I18n::text(GasLeftText::headPlan);
        // The row tells another exit than the written plan's gas left, or the fixture shows
        // nothing.
        const auto& base = rowOf(table, Kind::base);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track && track->backEndBar() && base.backExitBar) << name;
        ASSERT_GT(*base.backExitBar, *track->backEndBar() + 5) << name << ": " << back;
        const std::string target = VizuFormat::metres(plan.input.vizu->points.back().distanceM);

        const PlanInput heldInput = VizuEdit::makeTarget(plan.input, *result.heldTurnM);
        const auto turned = checked(heldInput);
        ASSERT_FALSE(turned.error || turned.heldTurnM) << name;
        const auto turnedLines =
            GasRemaining::lines(heldInput, turned.plan, GasRemaining::Scenario::plan);
        ASSERT_GE(turnedLines.size(), 2u) << name;

        struct Output {
            const char* name;
            std::string held;
            std::string turned;
        };
        const Output outputs[] = {
            {"slate", VizuInventorySheet::slate(plan.input, result),
             VizuInventorySheet::slate(heldInput, turned)},
            {"slate pages", VizuSheet::slate(plan.input, result),
             VizuSheet::slate(heldInput, turned)},
            {"wet notes",
             PlanFormatter::wetNotes(plan.input, result.plan, &result, plan.input.name),
             PlanFormatter::wetNotes(heldInput, turned.plan, &turned, heldInput.name)}};
        for (const auto& output : outputs) {
            const auto heading = lineBefore(output.held, back);
            ASSERT_TRUE(heading) << name << ", " << output.name << "\n" << output.held;
            EXPECT_NE(*heading, plain) << name << ", " << output.name;
            EXPECT_TRUE(contains(*heading, target))
                << name << ", " << output.name << ": " << *heading;
            const auto own = lineBefore(output.turned, turnedLines[1]);
            ASSERT_TRUE(own) << name << ", " << output.name << "\n" << output.turned;
            EXPECT_EQ(*own, plain) << name << ", " << output.name << ", turned there";
        }
    });
}

TEST(PlanFiguresAgree, AHeldPlansBackGasEndIsNamedAsThePlanAsWrittens) {
    // The cave summary read "Back gas ends at 66 bar" beside the As planned row's "back gas at
    // the exit 100 bar", and the help's reasons "Back gas at the end: 66 bar": 66 bar is the dive
    // to 250 m, 100 bar the dive turned at 189 m. Each names the plan it is of; the plan turned
    // there on its own is not held and keeps the plain words.
    const Plan plans[] = {{"thirds", ostrakel::testing::heldAtTheTarget()},
                          {"rock bottom", carriedStageHeld()},
                          {"scooter", ostrakel::testing::scooterLine(60, 10)}};
    const auto backGas = [](const HelpWhy::Chain& chain) {
        std::vector<std::string> texts;
        for (const auto& item : chain.items) {
            using HelpWhy::Kind::empty, HelpWhy::Kind::belowReserve, HelpWhy::Kind::tight,
                HelpWhy::Kind::ok;
            if (item.kind == empty || item.kind == belowReserve || item.kind == tight ||
                item.kind == ok) {
                texts.push_back(item.text);
            }
        }
        return texts;
    };
    eachHeld(plans, [&](const Plan& plan, const std::string& name, const Vizu::VizuResult& result,
                        const VizuWhatIf::Table&) {
        const std::string target = VizuFormat::metres(plan.input.vizu->points.back().distanceM);
        const auto track = VizuTrack::of(result);
        ASSERT_TRUE(track && track->backEndBar()) << name;
        const auto summary = VizuTrackText::summary(*track);
        ASSERT_FALSE(summary.empty()) << name;
        EXPECT_TRUE(contains(summary.front().text, target)) << name << ": " << summary.front().text;
        const auto reasons = backGas(HelpWhy::vizu(result));
        ASSERT_FALSE(reasons.empty()) << name;
        for (const auto& reason : reasons) {
            EXPECT_TRUE(contains(reason, target)) << name << ": " << reason;
        }

        const PlanInput heldInput = VizuEdit::makeTarget(plan.input, *result.heldTurnM);
        const auto turned = checked(heldInput);
        ASSERT_FALSE(turned.error || turned.heldTurnM) << name;
        const auto turnedTrack = VizuTrack::of(turned);
        ASSERT_TRUE(turnedTrack) << name;
        const std::string turnedTarget = VizuFormat::metres(*result.heldTurnM);
        const auto own = VizuTrackText::summary(*turnedTrack);
        ASSERT_FALSE(own.empty()) << name;
        EXPECT_FALSE(contains(own.front().text, turnedTarget)) << name << ": " << own.front().text;
        for (const auto& reason : backGas(HelpWhy::vizu(turned))) {
            EXPECT_FALSE(contains(reason, turnedTarget)) << name << ": " << reason;
        }
    });
}

TEST(PlanFiguresAgree, TheSheetsReachWhenBreathingHarderIsTheChecksTurn) {
    // By hand the walked plan's gas to the turn is about 465 + 4.85x + 0.006x² L against a third
    // of 4 800 L; at 1.3 times the rate the limit is 1 231 L, so about 135 m, not the 188 m read.
    const tests::ScopedUnits units(UnitSystem::metric);
    const tests::ScopedLanguage language("en");
    const PlanInput& input = heldPlans().front().input;
    const auto result = checked(input);
    ASSERT_FALSE(result.error) << *result.error;
    const auto harder =
        VizuVerdict::passingTurnM(VizuWhatIf::sacUp(input), VizuVerdict::searchBudget);
    const auto slower = VizuVerdict::passingTurnM(slowerOut(input), VizuVerdict::searchBudget);
    ASSERT_TRUE(harder && slower);
    EXPECT_NEAR(*harder, 135, 10);
    const auto table = VizuWhatIf::table(input, &result, std::nullopt);
    // The reach with the table's rows and without them, worked out by the sheet itself.
    for (const VizuWhatIf::Table* rows : {&table, static_cast<const VizuWhatIf::Table*>(nullptr)}) {
        const auto sheet = VizuSheet::build(input, result, nullptr, nullptr, true, rows);
        ASSERT_TRUE(sheet.sensitivity);
        const std::string expected = I18n::text(
            VizuProfileText::sensOc, VizuFormat::metres(*harder), VizuFormat::metres(*slower));
        EXPECT_EQ(*sheet.sensitivity, expected) << (rows ? "with" : "without") << " the rows";
    }
}

TEST(PlanFiguresAgree, TheBuddyOutOfGasCaseReadsOneDonorPressure) {
    // The card and the slate said 43 bar where the what-if row said 42 bar: the card rounded the
    // donor's gas left to the nearest bar, the row took it down.
    const tests::ScopedUnits units(UnitSystem::metric);
    for (const char* language : {"en", "ru"}) {
        const tests::ScopedLanguage scoped(language);
        // The walked line at the first target where rounding and taking down differ: only there
        // does the fixture show the fault.
        std::optional<PlanInput> found;
        std::optional<Vizu::VizuResult> kept;
        double donor = 0;
        for (const double targetM : {250.0, 240.0, 230.0, 220.0, 210.0, 200.0, 190.0, 180.0}) {
            PlanInput input = VizuEdit::makeTarget(heldPlans().front().input, targetM);
            kept = checked(input);
            ASSERT_FALSE(kept->error) << *kept->error;
            ASSERT_TRUE(kept->outOfGas && !kept->outOfGas->empty());
            const auto worst =
                std::ranges::find_if(*kept->outOfGas, [](const auto& r) { return r.worst; });
            ASSERT_NE(worst, kept->outOfGas->end());
            ASSERT_TRUE(worst->donorBar);
            donor = *worst->donorBar;
            if (donor > 0 && donor - std::floor(donor) >= 0.5) {
                found = std::move(input);
                break;
            }
        }
        ASSERT_TRUE(found) << "no target rounds the donor's gas up";
        const PlanInput& input = *found;
        const Vizu::VizuResult& result = *kept;
        const std::string shown =
            GasWords::left(donor, VizuFormatter::backShortFill(input, *input.vizu));
        const std::string nearest = Units::format(std::round(donor), UnitQuantity::pressure);
        const auto card = VizuFormatter::outOfGasLine(input, result);
        ASSERT_TRUE(card);
        EXPECT_TRUE(contains(*card, shown)) << *card << " / " << shown;
        EXPECT_FALSE(contains(*card, nearest)) << *card;
        const std::string slate = VizuSheet::slate(input, result);
        EXPECT_FALSE(contains(slate, nearest)) << language;
        const auto table = VizuWhatIf::table(input, &result, std::nullopt);
        const auto& row = rowOf(table, Kind::outOfGas);
        EXPECT_TRUE(contains(row.reason, shown)) << row.reason << " / " << shown;
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_held_turn_test_cpp
