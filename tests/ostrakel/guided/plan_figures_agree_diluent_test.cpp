// A rebreather plan's diluent total and its cylinder's use are one figure: the total is the
// volume the cylinder's pressure used stands for, so "42 bar used" never stands beside 82 L.
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/wet_notes_text.hpp"
#include "ostrakel/docs/wet_notes.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include "tests/support/scoped_globals.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace ostrakel_tests::plan_figures_agree_diluent_test_cpp {

namespace {

using namespace ostrakel;

/// The first figure of `text` ("1,5" and "1.5" alike); nothing without one.
std::optional<double> firstNumber(std::string text) {
    const auto start = text.find_first_of("0123456789");
    if (start == std::string::npos) {
        return std::nullopt;
    }
    auto end = text.find_first_not_of("0123456789.,", start);
    std::string figure = text.substr(start, end == std::string::npos ? end : end - start);
    for (char& c : figure) {
        c = c == ',' ? '.' : c;
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(figure.data(), figure.data() + figure.size(), value);
    return ec == std::errc() ? std::optional<double>(value) : std::nullopt;
}

} // namespace

TEST(PlanFiguresAgree, TheDiluentTotalIsTheVolumeItsCylinderReadsUsed) {
    struct Screen {
        const char* name;
        UnitSystem units;
        const char* language;
    };
    const Screen screens[] = {{"metric en", UnitSystem::metric, "en"},
                              {"imperial en", UnitSystem::imperial, "en"},
                              {"metric ru", UnitSystem::metric, "ru"}};
    // Sizes whose use falls between whole bar: the use taken up and the total rounded to the
    // nearest litre split there.
    const double volumes[] = {2.0, 3.0, 4.0, 5.5, 7.0, 11.1};
    std::size_t splits = 0;
    for (const auto& screen : screens) {
        const tests::ScopedUnits units(screen.units);
        const tests::ScopedLanguage language(screen.language);
        for (const double volumeL : volumes) {
            const std::string name = std::string(screen.name) + ", " + std::to_string(volumeL);
            PlanInput input = PlanInput::sampleCCR();
            ASSERT_EQ(input.cylinders[0].role, GasRole::diluent);
            input.cylinders[0].volumeL = volumeL;
            const PlanResult result = Planning::plan(input);
            ASSERT_FALSE(result.error) << name;
            ASSERT_GT(result.ccrDiluentLitres, 0) << name;

            const auto rows = GasRemaining::rows(input, result, GasRemaining::Scenario::plan);
            const auto row =
                std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.index == 0; });
            ASSERT_NE(row, rows.end()) << name;
            const auto total = GasRemaining::diluentUsedText(input, result);
            ASSERT_TRUE(total) << name;
            // The gas-left line gives the cylinder's use with its volume: the same figure.
            const std::string used = GasRemaining::usedText(*row);
            EXPECT_NE(used.find(*total), std::string::npos)
                << name << ": " << used << " / " << *total;
            // The notes carry the total beside the bar figures of the same use.
            const std::string notes = PlanFormatter::wetNotes(input, result, nullptr, input.name);
            EXPECT_NE(notes.find(I18n::text(WetNotesText::diluent, *total)), std::string::npos)
                << name << ": " << notes;
            if (screen.units == UnitSystem::imperial) {
                EXPECT_EQ(total->find(Units::label(UnitQuantity::gasVolume)),
                          total->size() - Units::label(UnitQuantity::gasVolume).size())
                    << name << ": " << *total;
                continue;
            }
            // In bar and litres: the total is the pressure used times the size, to the half
            // litre the volume is rounded to.
            const auto bar = firstNumber(GasRemaining::usedBarText(*row));
            const auto litres = firstNumber(*total);
            ASSERT_TRUE(bar && litres) << name << ": " << *total;
            EXPECT_NEAR(*litres, *bar * volumeL, 0.5 + 1e-9)
                << name << ": " << GasRemaining::usedBarText(*row) << " / " << *total;
            if (roundHalfAway(result.ccrDiluentLitres) != *litres) {
                ++splits;
            }
        }
    }
    // The table holds sizes where the total to the nearest litre read another figure.
    EXPECT_GT(splits, 0U);
}

} // namespace ostrakel_tests::plan_figures_agree_diluent_test_cpp
