// The cave engine's lines in a guided cave-mode summary: every one kept by table or catalogue id
// with its figures, so that a kept plan reads in the language and units of the moment.
#include "ostrakel/guided/planner_warning_code.hpp"

#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kind.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_summary.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/uuid.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ostrakel_tests::planner_warning_code_cave_test_cpp {

namespace {

using namespace ostrakel;

DuzeduridContext context(UnitSystem units) {
    DuzeduridContext c(Units::planningSettings(PlanSettings{}, units),
                       DiveEnvironment(0, WaterType::fresh));
    auto counter = std::make_shared<int>(0);
    c.newId = [counter] {
        Uuid::Bytes b{};
        b[15] = static_cast<std::uint8_t>(++*counter);
        return Uuid(b);
    };
    return c;
}

ManualGas row(std::string gas, double volume, std::int64_t count, std::string role) {
    ManualGas r{std::move(gas), {}, volume, count};
    r.role = std::move(role);
    return r;
}

/// A guided cave line of `lengthM` at `depthM` from an entry at 6 m, by thirds, on `gases`.
ModeTree caveLine(double lengthM, double depthM, std::vector<ManualGas> gases) {
    auto tree = Duzedurid::setManual(Duzedurid::newTree(ProvMode::vizu), std::move(gases));
    tree.answers.branch = GasBranch::manual;
    tree.answers.depth = depthM;
    tree.answers.time = 30;
    tree.answers.routeOn = true;
    tree.answers.routeEntry = 6;
    tree.answers.routePenetration = lengthM;
    return tree;
}

ManualGas typedFill(ManualGas gas) {
    gas.startBar = 200;
    return gas;
}

std::vector<ManualGas> twins() {
    return {row("Air", 12.0, 2, "bottom")};
}

struct Case {
    const char* name;
    ModeTree tree;
    /// A change the diver makes to the mapped plan before it runs (a jump, a scooter).
    std::function<void(PlanInput&)> change{};
    /// A catalogue id or key one of the kept lines must have.
    std::string expected{};
};

std::string idOf(int id) {
    return "\"id\":" + std::to_string(id);
}

/// The reserve that leaves no gas to go in on.
constexpr TextId reserveTakesFill{17861};
/// The decompression planner's failures: stops beyond what it plans, no gas to bail out on.
constexpr TextId stopsTooLong{324};
constexpr TextId noBailoutGas{323};

/// A rebreather cave line of `lengthM` at `depthM` on one small air cylinder in `role`.
ModeTree ccrLine(double lengthM, double depthM, std::string role) {
    ModeTree tree = caveLine(lengthM, depthM, {row("Air", 3.0, 1, std::move(role))});
    tree.answers.circuit = ProvCircuit::ccr;
    return tree;
}

/// The line given a point at `distanceM` where every stage is dropped.
std::function<void(PlanInput&)> droppedAt(double distanceM) {
    return [distanceM](PlanInput& input) {
        auto& cave = input.vizu.mutate();
        VizuPoint drop = cave.points.back();
        drop.id = "DROP";
        drop.name = "";
        drop.distanceM = distanceM;
        drop.kind = VizuPointKind::point;
        cave.points.insert(cave.points.end() - 1, drop);
        for (auto& stage : cave.stages) {
            stage.dropPointId = drop.id;
        }
    };
}

std::vector<Case> cases() {
    return {
        {"a stage carried",
         caveLine(600, 20, {row("Air", 12.0, 2, "bottom"), row("EAN32", 11.1, 1, "stage")}),
         {},
         "W_RB_TURN"},
        {"a stage breathed beyond its fill before its drop",
         caveLine(900, 20, {row("Air", 12.0, 2, "bottom"), row("EAN32", 3.0, 1, "stage")}),
         droppedAt(700), idOf(VizuText::r2Carried)},
        {"a jump", caveLine(800, 18, twins()),
         [](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             VizuPoint junction = cave.points.back();
             junction.id = "JUNCTION";
             junction.name = "Junction";
             junction.distanceM = 300;
             junction.kind = VizuPointKind::point;
             cave.points.insert(cave.points.end() - 1, junction);
             cave.manualJumps = std::vector<VizuJump>{
                 {.id = "J", .fromPointId = cave.points[1].id, .toPointId = cave.points[2].id}};
         },
         // Rock bottom turns the dive first: the rule's turn is named as what it alone allows.
         idOf(29370)},
        {"a scooter", caveLine(1500, 15, twins()),
         [](PlanInput& input) { input.vizu.mutate().dpv = VizuDpv{}; },
         idOf(VizuMaxText::wDpvLimit)},
        {"a red zone", caveLine(1000, 20, twins()), {}, "W_RB_TURN"},
        {"short gas", caveLine(1500, 20, {row("Air", 12.0, 1, "bottom")}), {}, "CHK_SHARE"},
        // The fill typed: an empty one is 3000 psi in imperial, above the reserve's range.
        {"a reserve equal to the fill",
         caveLine(600, 20, {typedFill(row("Air", 12.0, 2, "bottom"))}),
         [](PlanInput& input) {
             input.vizu.mutate().turnReserveBar = input.cylinders.front().startPressureBar;
         },
         idOf(reserveTakesFill)},
        {"thirds capped at the line's end", caveLine(150, 20, twins())},
        {"a plan the decompression planner refuses",
         caveLine(900, 45, {row("Tx 18/45", 12.0, 2, "bottom"), row("EAN50", 11.1, 1, "stage")}),
         {},
         idOf(stopsTooLong)},
        {"a traverse with a stage left at a point",
         caveLine(900, 20, {row("Air", 12.0, 2, "bottom"), row("EAN32", 11.1, 1, "stage")}),
         [](PlanInput& input) {
             droppedAt(300)(input);
             input.vizu.mutate().routeKind = VizuRouteKind::traverse;
         },
         "NOT_CHECKED"},
        {"a traverse too long for its gas", caveLine(3000, 20, {row("Air", 12.0, 1, "bottom")}),
         [](PlanInput& input) { input.vizu.mutate().routeKind = VizuRouteKind::traverse; }, "PNR_"},
        {"a rebreather whose bailout runs short",
         ccrLine(1500, 30, "stage"),
         {},
         idOf(VizuText::r4Reserve)},
        {"a rebreather without a bailout gas", ccrLine(1500, 30, "deco"), {}, idOf(noBailoutGas)},
        // Plans the cave engine refuses before it calculates.
        {"points out of order", caveLine(900, 20, twins()),
         [](PlanInput& input) {
             auto& points = input.vizu.mutate().points;
             points[1].distanceM = points.back().distanceM + 100;
         },
         idOf(VizuText::errOrder)},
        {"a hold at the target of a traverse", caveLine(900, 20, twins()),
         [](PlanInput& input) {
             auto& cave = input.vizu.mutate();
             cave.routeKind = VizuRouteKind::traverse;
             cave.targetHoldMin = 5;
         },
         "ERR_HOLD"},
        {"a cylinder without water volume", caveLine(900, 20, twins()),
         [](PlanInput& input) { input.cylinders.front().volumeL = 0; },
         idOf(VizuText::errEmptyCylinder)},
    };
}

/// Runs of letters: ASCII words and words of other scripts (any byte past 0x7F).
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0x80;
        if (letter) {
            word += c;
        } else if (!word.empty()) {
            out.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) {
        out.push_back(std::move(word));
    }
    return out;
}

bool ascii(const std::string& word) {
    for (const char c : word) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

bool cyrillic(const std::string& text) {
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0xD0 && b <= 0xD3) {
            return true;
        }
    }
    return false;
}

/// The planner codes' arguments of a cave-mode run.
std::vector<std::string> keptLines(const Case& c, UnitSystem units) {
    const auto ctx = context(units);
    auto mapped = DuzeduridMapper::mapped(c.tree, ctx);
    if (c.change) {
        c.change(mapped.input);
    }
    const auto run = DuzeduridMapper::runMapped(c.tree, ctx, std::move(mapped));
    std::vector<std::string> out;
    for (const auto& code : run.summary.warnings) {
        for (const std::string_view head : {"PlanWarning(", "PlanDanger("}) {
            if (code.starts_with(head) && code.ends_with(')')) {
                out.push_back(code.substr(head.size(), code.size() - head.size() - 1));
            }
        }
    }
    return out;
}

struct Look {
    UnitSystem units;
    const char* language;
};

/// What a line shown in `look` must not hold: words of the other language and units of the
/// other system.
void expectReadsIn(const std::string& shown, const Look& look, const std::string& where) {
    const bool russian = std::string_view(look.language) == "ru";
    // Names that read the same in both languages: gases, the stage labels and the oxygen
    // units and doses.
    static const std::set<std::string> names = {"EAN", "Tx", "Junction", "OTU", "CNS", "ppO"};
    static const std::set<std::string> metric = {"m", "bar", "L", "м", "бар", "л"};
    static const std::set<std::string> imperial = {"ft", "psi", "cu", "фт", "фут", "футов", "фута"};
    for (const auto& word : words(shown)) {
        if (russian) {
            // One letter is a label ("S1", "T1"), not a word.
            EXPECT_FALSE(ascii(word) && word.size() > 1 && !names.contains(word) &&
                         !(look.units == UnitSystem::imperial && imperial.contains(word)))
                << where << ": English word \"" << word << "\" in: " << shown;
        } else {
            EXPECT_FALSE(cyrillic(word)) << where << ": Russian word in: " << shown;
        }
        const auto& other = look.units == UnitSystem::imperial ? metric : imperial;
        EXPECT_FALSE(other.contains(word))
            << where << ": unit \"" << word << "\" of the other system in: " << shown;
    }
}

} // namespace

// A line kept in English metric and shown in Russian imperial reads as the same plan's lines
// computed afresh in Russian imperial: the same words, and the same figures.
TEST(PlannerWarningCode, AKeptCaveLineReadsAsAFreshCalculationInTheLanguageAndUnitsOfTheMoment) {
    // Imperial plans on the feet grid, so each unit system is compared with a fresh run of its
    // own; the other test shows a line kept in metric reads in imperial units.
    for (const auto& c : cases()) {
        for (const UnitSystem system : {UnitSystem::metric, UnitSystem::imperial}) {
            const tests::ScopedUnits units(system);
            std::vector<std::string> kept;
            {
                const tests::ScopedLanguage language("en");
                kept = keptLines(c, system);
            }
            const tests::ScopedLanguage language("ru");
            std::multiset<std::string> shown;
            for (const auto& line : kept) {
                shown.insert(PlannerWarningCode::text(line));
            }
            std::multiset<std::string> fresh;
            for (const auto& line : keptLines(c, system)) {
                fresh.insert(PlannerWarningCode::computedText(line));
            }
            EXPECT_EQ(shown, fresh)
                << c.name << (system == UnitSystem::imperial ? ", imperial" : "");
        }
    }
}

TEST(PlannerWarningCode, EveryCaveLineReadsInTheLanguageAndUnitsOfTheMoment) {
    const Look looks[][2] = {{{UnitSystem::metric, "en"}, {UnitSystem::imperial, "ru"}},
                             {{UnitSystem::imperial, "ru"}, {UnitSystem::metric, "en"}}};
    for (const auto& c : cases()) {
        for (const auto& [computedIn, shownIn] : looks) {
            const std::string where = std::string(c.name) + ", computed in " + computedIn.language +
                                      ", shown in " + shownIn.language;
            std::vector<std::string> lines;
            {
                const tests::ScopedUnits units(computedIn.units);
                const tests::ScopedLanguage language(computedIn.language);
                lines = keptLines(c, computedIn.units);
                for (const auto& line : lines) {
                    // The kept form reads as the line did when it was computed.
                    EXPECT_EQ(PlannerWarningCode::text(line),
                              PlannerWarningCode::computedText(line))
                        << where << ": " << line;
                }
            }
            if (!c.expected.empty()) {
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                        [&c](const std::string& line) {
                                            return line.find(c.expected) != std::string::npos;
                                        }))
                    << where << ": no line kept as " << c.expected;
            }
            const tests::ScopedUnits units(shownIn.units);
            const tests::ScopedLanguage language(shownIn.language);
            for (const auto& line : lines) {
                expectReadsIn(PlannerWarningCode::text(line), shownIn, where);
            }
        }
    }
}

} // namespace ostrakel_tests::planner_warning_code_cave_test_cpp

namespace ostrakel_tests::planner_warning_code_cave_test_cpp {

using namespace ostrakel;

// A rebreather turn is kept in the plain minutes form every version of the app reads, and shown
// on the turn clock: taken down to the second, as the itinerary and the turn card name it.
TEST(PlannerWarningCode, ARebreatherTurnKeptInTheFormEveryVersionReadsNamesTheTurnClock) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    // 3.9 min is 3:54 on the run-time clock; minutes taken up would name 4 min, after the turn.
    const double turnMin = 3.9;
    const auto args = [turnMin] {
        return std::vector<WarningArg>{WarningArg::format("metres", 41),
                                       WarningArg::minutes(turnMin),
                                       WarningArg::format("metres", 100)};
    };
    const struct {
        const char* name;
        TextId id;
        bool nested;
    } cases[] = {{"bailout range", VizuText::r4Range, false},
                 {"scrubber", VizuText::r4Scrubber, false},
                 {"oxygen", VizuText::r4Oxygen, false},
                 {"diluent", VizuText::r4Diluent, false},
                 {"bailout range inside another text", VizuText::r4Range, true}};
    for (const auto& c : cases) {
        std::string stored;
        {
            const tests::ScopedLanguage english("en");
            const PlanWarning warning =
                c.nested ? PlanWarning(WarningSeverity::danger, WarningArg::nested(c.id, args()))
                         : PlanWarning(WarningSeverity::danger, c.id, args());
            EXPECT_NE(warning.text.find("3:54 min:s"), std::string::npos)
                << c.name << ": " << warning.text;
            stored = PlannerWarningCode::argument(warning);
        }
        // Only forms an older reader knows: the moment as plain minutes, the distances as metres.
        const auto json = nlohmann::json::parse(stored);
        const auto& kept = c.nested ? json.at("args").at(0).at("args") : json.at("args");
        ASSERT_EQ(kept.size(), 3U) << c.name;
        EXPECT_EQ(kept.at(1), nlohmann::json({{"minutes", turnMin}})) << c.name << ": " << stored;
        for (const std::size_t i : {0U, 2U}) {
            EXPECT_EQ(kept.at(i).at("format"), "metres") << c.name << ": " << stored;
        }
        const tests::ScopedLanguage russian("ru");
        const std::string shown = PlannerWarningCode::text(stored);
        EXPECT_NE(shown.find("3:54 мин:с"), std::string::npos) << c.name << ": " << shown;
        EXPECT_EQ(shown.find(" 4 мин"), std::string::npos) << c.name << ": " << shown;
    }
}

// Minutes of any other text keep their own reading: the turn clock is the turn's alone.
TEST(PlannerWarningCode, MinutesOfOtherTextsKeepTheirReading) {
    const tests::ScopedUnits metric(UnitSystem::metric);
    const tests::ScopedLanguage english("en");
    const PlanWarning warning(WarningSeverity::warning, VizuText::errPoint,
                              std::vector<WarningArg>{WarningArg::minutes(3.9)});
    EXPECT_NE(warning.text.find("4 min"), std::string::npos) << warning.text;
    EXPECT_EQ(warning.text.find("3:54"), std::string::npos) << warning.text;
}

} // namespace ostrakel_tests::planner_warning_code_cave_test_cpp
