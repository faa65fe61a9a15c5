// The cylinders gas and bailout proposals are made of, in the diver's unit system.
#include "ostrakel/deco/proposal_cylinders.hpp"

namespace ostrakel {

namespace {

constexpr double imperialFillBar = 3000 / Units::psiPerBar;

/// The water volume of a cylinder named by the cubic feet it holds at 3 000 psi.
constexpr double cubicFeetAtFill(double cubicFeet) {
    return cubicFeet * Units::litresPerCubicFoot / imperialFillBar;
}

constexpr ProposalCylinders metricSet{{{3, 5.5, 7, 11.1, 12}}, {{2, 3}}, {{2, 3}}, 200};

// Pony, stage and deco sizes as sold (19, 40, 50 and 80 cu ft), 88 cu ft for the largest single
// and for each cylinder of a double set; 13 and 19 cu ft for the rebreather's own cylinders.
constexpr ProposalCylinders imperialSet{
    {{cubicFeetAtFill(19), cubicFeetAtFill(40), cubicFeetAtFill(50), cubicFeetAtFill(80),
      cubicFeetAtFill(88)}},
    {{cubicFeetAtFill(13), cubicFeetAtFill(19)}},
    {{cubicFeetAtFill(13), cubicFeetAtFill(19)}},
    imperialFillBar};

} // namespace

const ProposalCylinders& ProposalCylinders::of(std::optional<UnitSystem> system) {
    switch (system.value_or(Units::system())) {
    case UnitSystem::metric:
        return metricSet;
    case UnitSystem::imperial:
        return imperialSet;
    }
    return metricSet;
}

} // namespace ostrakel
