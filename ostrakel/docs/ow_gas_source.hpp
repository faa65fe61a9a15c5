// Where an open-water plan's cylinders came from, and whether its setpoints are suggested.
#pragma once

#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <string>

namespace ostrakel {

struct PlanInput;

namespace OwGasSource181 {

enum class Kind { proposed, typical };

/// With the open-water interface on, for a plan without a cave part that is not semi-closed: a
/// proposed gas set, else the typical starting set; nothing otherwise.
std::optional<Kind> kind(const PlanInput& input, bool openWaterUi);
bool cylindersSuggested(const PlanInput& input, bool openWaterUi);
/// The enabled cylinders the diver carries ("EAN50 7 L, Air 11.1 L"), without diluents and,
/// on a rebreather, without bottom cylinders; empty when there are none.
std::string cylinders(const PlanInput& input);
/// The note on the cylinders' origin.
std::string text(Kind kind, const PlanInput& input);
std::string acceptLabel(Kind kind);
/// The plan marked as the diver's own equipment, so that it is no longer the typical set.
PlanInput acceptTypical(const PlanInput& input);
/// The rebreather setpoints are still those of the sample plan and the plan is not a saved one.
bool setpointsSuggested(const PlanInput& input, bool saved, bool openWaterUi);
/// The mark of a suggested value.
std::string suggestedWord();

} // namespace OwGasSource181

template <> struct RawEnum<OwGasSource181::Kind> {
    static constexpr std::array cases{
        std::pair{OwGasSource181::Kind::proposed, std::string_view{"proposed"}},
        std::pair{OwGasSource181::Kind::typical, std::string_view{"typical"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
