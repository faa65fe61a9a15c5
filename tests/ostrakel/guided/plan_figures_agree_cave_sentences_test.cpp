// A cave plan's warnings, slate and wet notes name a scenario or a point as a label set apart
// by punctuation, never glued after a word or a preposition that would have to inflect it.
#include "tests/ostrakel/guided/plan_figures_references.hpp"

#include "ostrakel/cave/engine/vizu_warning_args.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "ostrakel/profile/plan_defaults.hpp"
#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/ostrakel/guided/plan_figures_stored.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

namespace ostrakel_tests::plan_figures_agree_cave_sentences_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel_tests::plan_figures;

/// A back-mounted twinset on a short line: its check loses one side of the set.
PlanInput twinsetLine() {
    PlanInput cave = PlanDefaults{}.appliedToNew(PlanInput::sampleTech(), {});
    cave.vizu = ostrakel::testing::lineOf({{0, 5}, {100, 18}, {300, 18}});
    return VizuKits::apply(cave, VizuKits::Kit::back);
}

struct Case {
    const char* name;
    std::function<PlanInput()> input;
    /// A text the case must draw, so that the check cannot pass on texts never shown.
    std::function<std::string(const PlanInput&, const Vizu::VizuResult&)> expected;
};

std::string worstScooter(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!result.max || !result.max->dpv) {
        return "(no scooter analysis)";
    }
    for (const auto& row : result.max->dpv->rows) {
        if (row.worst) {
            return Vizu::scenarioNameArg(*input.vizu, row.point, row.inbound).shownText();
        }
    }
    return "(no worst scooter failure)";
}

std::string lostSide(const PlanInput& input, const Vizu::VizuResult& result) {
    if (!result.stageCheck || !result.stageCheck->primaryLoss) {
        return "(no gas loss check)";
    }
    return Vizu::pointAtArg(*input.vizu, result.stageCheck->primaryLoss->point).shownText();
}

/// A letter of the languages checked: Latin, accented Latin or Cyrillic, by its UTF-8 bytes.
bool isLetter(std::string_view codePoint) {
    const auto lead = static_cast<unsigned char>(codePoint.front());
    if (codePoint.size() == 1) {
        return (lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z');
    }
    return codePoint.size() == 2 && lead >= 0xC3 && lead <= 0xD4;
}

/// Where `name` stands right after a word ("failure Problem at…", "у Цель · 1 000 м"): the
/// text around it, else empty.
std::string gluedAt(const std::string& text, const std::string& name) {
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if (at < 2 || text[at - 1] != ' ') {
            continue;
        }
        std::size_t start = at - 2;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
        if (isLetter(std::string_view(text).substr(start, at - 1 - start))) {
            return text.substr(start >= 24 ? start - 24 : 0, 24 + name.size());
        }
    }
    return {};
}

TEST(PlanFiguresAgree, CaveScenariosAndPointsAreLabelsInTheirSentences) {
    // "‼ Scooter failure Problem at the target: …", "Worst scooter failure Problem at the
    // target: swimming short by 16 bar" and "Потеря одной стороны спарки у Цель · 1 000 м".
    const Case cases[] = {
        {"long scooter line", [] { return storedPlan("walked_cave_scooter_long.json"); },
         worstScooter},
        {"twinset line", twinsetLine, lostSide},
    };
    for (const auto& variant : variants()) {
        const tests::ScopedUnits units(variant.units);
        const tests::ScopedLanguage language(variant.language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + variant.name);
            const PlanInput input = c.input();
            const auto result = checkedCave(input);
            ASSERT_FALSE(result.error) << *result.error;
            const VizuPlan& cave = *input.vizu;
            std::vector<std::string> names;
            for (std::int64_t i = 0; i < static_cast<std::int64_t>(cave.points.size()); ++i) {
                names.push_back(Vizu::scenarioNameArg(cave, i, true).shownText());
                names.push_back(Vizu::pointAtArg(cave, i).shownText());
            }
            std::vector<std::pair<std::string, std::string>> drawn{
                {"slate", VizuInventorySheet::slate(input, result)},
                {"notes", PlanFormatter::wetNotes(input, result.plan, &result, input.name)}};
            for (const auto& warning : result.warnings) {
                drawn.emplace_back("warning", warning.text);
            }
            const std::string expected = c.expected(input, result);
            const bool shown = std::ranges::any_of(drawn, [&](const auto& text) {
                return text.second.find(expected) != std::string::npos;
            });
            EXPECT_TRUE(shown) << "the case names " << expected;
            for (const auto& [where, text] : drawn) {
                for (const std::string& name : names) {
                    EXPECT_EQ(gluedAt(text, name), "") << where << ": " << text;
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::plan_figures_agree_cave_sentences_test_cpp
