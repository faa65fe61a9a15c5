// Short labels of stage cylinders.
#include "ostrakel/cave/engine/vizu_stage_label.hpp"

#include "ostrakel/caveplan/vizu_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"

#include <gtest/gtest.h>

namespace ostrakel_tests::vizu_stage_label_test_cpp {

using namespace ostrakel;
using namespace ostrakel::testing;

TEST(VizuStageLabel, CountsCarriedStagesAndNamesEntryStagesByGas) {
    PlanInput input =
        inputOf({cylinderOf(1, GasRole::bottom), cylinderOf(2, GasRole::deco, Gas::oxygen)},
                *caveInput({{0, 5}, {50, 10}, {100, 20}, {200, 20}}).vizu);
    // Four stages at list positions 0 to 3; cylinder 9 is not among the input's cylinders.
    input.vizu.mutate().stages = {stageOn(2, "p0"), stageOn(1, "P3"), stageOn(1, std::nullopt),
                                  stageOn(9, "P0")};
    const VizuPlan& cave = *input.vizu;
    // An index before the list gets the general word, with no number.
    EXPECT_EQ(Vizu::stageLabel(input, cave, -1), I18n::text(VizuText::stage));
    EXPECT_EQ(Vizu::stageLabel(input, cave, 0), "O2");
    // The entry stage is not counted, so the second in the list is S1.
    EXPECT_EQ(Vizu::stageLabel(input, cave, 1), "S1");
    EXPECT_EQ(Vizu::stageLabel(input, cave, 2), "S2");
    // The label falls back to the list position plus one: 3 + 1, not the next count, S3.
    EXPECT_EQ(Vizu::stageLabel(input, cave, 3), "S4"); // its cylinder is missing
    // Past the end of the list the position rule still holds: 4 + 1.
    EXPECT_EQ(Vizu::stageLabel(input, cave, 4), "S5");
}

} // namespace ostrakel_tests::vizu_stage_label_test_cpp
