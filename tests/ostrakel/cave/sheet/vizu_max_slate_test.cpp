// The slate's point table: it keeps to the page in every language and either units, and a row
// names the gas breathed once.
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"

#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/sheet/vizu_slate_layout.hpp"
#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrakel_tests::vizu_max_slate_test_cpp {

namespace {

using namespace ostrakel;
using namespace ostrakel::testing;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Drops column bars and padding, so the header can be recognised however wide its columns were
// set.
std::string withoutBars(std::string text) {
    std::erase(text, '|');
    std::erase(text, ' ');
    return text;
}

TEST(VizuMaxSlate, ThePointTableFitsThePageAndNamesEachGasOnce) {
    // A walk read "Back gas  Back gas 232" on the slate, and on a Russian page the pressure
    // column fell to a line of its own.
    struct Plan {
        const char* name;
        PlanInput input;
    };
    const Plan plans[] = {
        {"line", ocLine()},
        {"line with a stage", ocLineWithStage()},
        {"line turned at its end", comfortableLine()},
        {"stage breathed at the turn", stageBreathedAtTheTurn(true)},
        {"stage dropped before the turn", stageBreathedAtTheTurn(false)},
    };
    // Six languages, two unit systems and five plans give 60 combinations. A failed ASSERT ends
    // the whole test at that combination, while a failed EXPECT lets the rest run.
    for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
        for (const UnitSystem units : {UnitSystem::metric, UnitSystem::imperial}) {
            for (const auto& plan : plans) {
                // The guards must live through the whole pass, since the labels, the cells and the
                // expected texts are all read in the current language and units.
                const tests::ScopedLanguage scopedLanguage(language);
                const tests::ScopedUnits scopedUnits(units);
                const std::string name = std::string(plan.name) + " · " + language +
                                         (units == UnitSystem::metric ? " metric" : " imperial");
                auto input = plan.input;
                // The name is set before planning, so the result and the formatter calls below
                // work on the same input.
                input.name = "Line";
                const auto result = Vizu::plan(input, {.checks = true});
                ASSERT_FALSE(result.error) << name;
                const auto rows = VizuFormatter::pointCells(input, result);
                ASSERT_FALSE(rows.empty()) << name;
                std::vector<std::string> labels;
                for (std::size_t c = 0; c < input.cylinders.size(); ++c) {
                    labels.push_back(VizuFormatter::cylinderLabel(input, *input.vizu,
                                                                  static_cast<std::int64_t>(c)));
                }
                for (const auto& row : rows) {
                    // The fixed size of seven protects the two index reads that follow: cell 5 is
                    // the gas and cell 6 the pressure.
                    ASSERT_EQ(row.size(), 7u) << name;
                    const std::string& gas = row[5];
                    const std::string& pressure = row[6];
                    // A cell with one pressure holds the pressure: its gas is the gas column's.
                    if (contains(pressure, " \u00b7 ")) {
                        continue;
                    }
                    for (const auto& label : labels) {
                        // A label may stand in either cell. The failure is the same label in both,
                        // which would print the gas twice in one row.
                        EXPECT_FALSE(contains(gas, label) && contains(pressure, label))
                            << name << ": " << gas << " | " << pressure;
                    }
                }
                // Printed on the page, a row of one pressure keeps its columns: neither folded
                // nor stacked.
                const auto lines = VizuMaxSlate::printLines(input, result, std::nullopt);
                // Bars and blanks are taken out of both sides before comparing, because the
                // printed header is padded to the column widths.
                const std::string head = withoutBars(I18n::text(VizuText::slateHead));
                const auto first =
                    std::find_if(lines.begin(), lines.end(), [&head](const auto& line) {
                        return withoutBars(line.text) == head;
                    });
                ASSERT_NE(first, lines.end()) << name;
                // The page width is a count of characters, so the lines below are measured in
                // graphemes. A byte count would be too high, as a Russian letter takes two bytes
                // in UTF-8.
                const auto width =
                    static_cast<std::size_t>(VizuSlateLayout::spec(VizuSlateFormat::a5).chars());
                const std::string turn = I18n::text(VizuText::evTurn);
                // The table is the unbroken run of lines marked keep from its header on, so the
                // first line without the mark ends the check.
                for (auto line = first; line != lines.end() && line->keep; ++line) {
                    // Rows with several pressures and turn rows are exempt from the width limit.
                    if (contains(line->text, " \u00b7 ") || contains(line->text, turn)) {
                        continue;
                    }
                    EXPECT_LE(splitGraphemes(line->text).size(), width)
                        << name << ": " << line->text;
                }
            }
        }
    }
}

} // namespace

} // namespace ostrakel_tests::vizu_max_slate_test_cpp
