// The inert-gas load of the sixteen tissue compartments and the bubble model's state.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <vector>

namespace ostrakel {

/// The diver's tissue state: per compartment (compartment 1 first) a nitrogen and a helium
/// tension, and the state the VPM-B model keeps between its steps. Pressures in bar absolute.
///
/// The lists hold 16 entries in a state made by the planner; one read from a file is stored as
/// read (any length, any value), and users check it before loading it.
struct TissueState {
    std::vector<double> pN2;
    std::vector<double> pHe;
    std::vector<double> maxCrushN2; ///< largest crushing pressure of the nitrogen nuclei
    std::vector<double> maxCrushHe;
    std::vector<double> onsetTension;  ///< inert-gas tension at the onset of impermeability
    double maxAmbient = 0;             ///< deepest ambient pressure reached so far
    std::vector<double> regenRadiusN2; ///< regenerated critical radius, unit of the parameters
    std::vector<double> regenRadiusHe;
    std::vector<double> initialGradN2; ///< initial allowed supersaturation gradient
    std::vector<double> initialGradHe;
    std::vector<double> allowedGradN2; ///< current allowed gradient
    std::vector<double> allowedGradHe;
    double firstCeilingPressure = 0; ///< ambient pressure of the current ascent's first ceiling
    double maxBottomCeilingPressure = 0;
    double clockMin = 0; ///< minutes of loading applied since the state was made

    /// Number of compartments of a planner state.
    static constexpr std::size_t compartmentCount = 16;

    /// Lists element by element; a NaN makes a state unequal to itself.
    friend bool operator==(const TissueState&, const TissueState&) = default;
};

/// The fifteen members named as the fields, lists as arrays of numbers. Throws `EncodingError`
/// for a non-finite number.
nlohmann::json toJson(const TissueState& state);
/// Strict: all fifteen members required with their kinds; list lengths and ranges are not
/// checked. Throws `DecodingError` naming the member.
TissueState tissueStateFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::TissueState> {
    std::size_t operator()(const ostrakel::TissueState& state) const noexcept;
};
