// The inert-gas load of the sixteen tissue compartments and the bubble model's state.
#pragma once

#include "ostrakel/physics/inspired_gas.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cassert>
#include <cstddef>
#include <functional>
#include <limits>

namespace ostrakel {

struct VPMBParams;
struct LoadingFactors;

/// Per compartment and gas the rate-dependent terms of a linear loading, r·(t − 1/k) and r/k,
/// for the last few pairs of rates and step length. A walk at one speed on one gas loads with
/// the same rates step after step, and a test repeated at a stop walks the same steps again;
/// each term then costs a load instead of a division. Memo only, for one thread. The lists are
/// the compartment lists of `TissueState`.
class LinearLoadMemo {
public:
    struct Terms {
        double rateN2 = 0;
        double rateHe = 0;
        double minutes = 0;
        std::array<double, 16> rampN2{};
        std::array<double, 16> offsetN2{};
        std::array<double, 16> rampHe{};
        std::array<double, 16> offsetHe{};
    };

    /// The terms of these rates (bar per minute) over `minutes`, keyed bit for bit.
    const Terms& terms(double rateN2, double rateHe, double minutes);
    /// Those terms worked out afresh, the very doubles `terms` holds.
    static void termsOf(Terms& into, double rateN2, double rateHe, double minutes);

private:
    std::array<Terms, 4> entries_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
};

/// The diver's tissue state: per compartment (compartment 1 first, in the order of the ZH-L16C
/// tables) a nitrogen and a helium tension, and the state the VPM-B model keeps between its
/// steps. Pressures in bar absolute, times in minutes.
///
/// Fixed arrays, so copying a state allocates nothing. A state read from a file may be unusable
/// (wrong list lengths, values out of range): users check `isValid` before loading it.
struct TissueState {
    static constexpr std::size_t compartmentCount = 16;
    using Compartments = std::array<double, compartmentCount>;

    Compartments pN2{};
    Compartments pHe{};
    Compartments maxCrushN2{}; ///< largest crushing pressure of the nitrogen nuclei
    Compartments maxCrushHe{};
    Compartments onsetTension{};  ///< inert-gas tension at the onset of impermeability
    double maxAmbient = 0;        ///< deepest ambient pressure reached so far
    Compartments regenRadiusN2{}; ///< regenerated critical radius, unit of the parameters
    Compartments regenRadiusHe{};
    Compartments initialGradN2{}; ///< initial allowed supersaturation gradient
    Compartments initialGradHe{};
    Compartments allowedGradN2{}; ///< current allowed gradient
    Compartments allowedGradHe{};
    double firstCeilingPressure = 0; ///< ambient pressure of the current ascent's first ceiling
    double maxBottomCeilingPressure = 0;
    double clockMin = 0; ///< minutes of loading applied since the state was made
    /// False when the state was read with a list that did not hold exactly 16 numbers; such a
    /// state never passes `isValid`. Not written: such a list reads as 16 × `missingEntry`,
    /// which is written like any other value.
    bool wellShaped = true;

    /// Stands for the entries of a stored list of the wrong length: out of every list's valid
    /// range, so the state stays invalid once written back, yet finite, so it can be written.
    static constexpr double missingEntry = -1.0;

    /// Every number 0 and 16 entries per list (not a usable state: its radii are 0).
    TissueState() = default;
    /// A diver saturated with air at the surface: nitrogen and onset tension
    /// (surfacePressure − waterVapour) × 0.79, radii the unscaled critical radii, all else 0.
    TissueState(double surfacePressure, double waterVapour, const VPMBParams& vpm);

    /// Haldane loading at a constant inspired gas; nothing when `minutes` is not above 0
    /// (NaN included). Adds `minutes` to `clockMin`. The oxygen pressure is not used.
    void loadConstant(const InspiredGas& gas, double minutes);
    /// Schreiner loading for an inspired gas changing linearly from `start` to `end` over
    /// `minutes`; nothing when `minutes` is not above 0. Adds `minutes` to `clockMin`.
    void loadLinear(const InspiredGas& start, const InspiredGas& end, double minutes);
    /// The same two loadings over `factors.minutes`, with its factors instead of fresh
    /// exponentials: bit for bit what the forms taking minutes compute.
    void loadConstant(const InspiredGas& gas, const LoadingFactors& factors);
    void loadLinear(const InspiredGas& start, const InspiredGas& end,
                    const LoadingFactors& factors);
    /// That linear loading of the two tension lists alone, bit for bit as on a whole state
    /// (no clock): for walks that read nothing else of the states they pass.
    static void loadLinear(Compartments& n2, Compartments& he, const InspiredGas& start,
                           const InspiredGas& end, const LoadingFactors& factors);
    /// The same two linear loadings, with the parts that depend only on the rates of change and
    /// the step length taken from `memo` when it holds them: bit for bit the forms without it.
    void loadLinear(const InspiredGas& start, const InspiredGas& end, const LoadingFactors& factors,
                    LinearLoadMemo& memo);
    static void loadLinear(Compartments& n2, Compartments& he, const InspiredGas& start,
                           const InspiredGas& end, const LoadingFactors& factors,
                           LinearLoadMemo& memo);

    /// Compartment `i` alone of that linear loading, its two tensions `n2` and `he` bit for bit
    /// as the whole lists would hold them; nothing when `factors.minutes` is not above 0 or `i`
    /// is past 15. Not a tissue update: a walk that needs one compartment's chain only.
    static void loadLinearCompartment(std::size_t i, double& n2, double& he,
                                      const InspiredGas& start, const InspiredGas& end,
                                      const LoadingFactors& factors);
    /// The linear loading of the two lists from `start` with rate terms the caller keeps: bit
    /// for bit the loading to `end` when `terms` are `LinearLoadMemo::termsOf` the rates from
    /// `start` to `end` over `factors.minutes`.
    static void loadLinear(Compartments& n2, Compartments& he, const InspiredGas& start,
                           const LinearLoadMemo::Terms& terms, const LoadingFactors& factors);
    /// The same of compartment `i` alone, as `loadLinearCompartment`.
    static void loadLinearCompartment(std::size_t i, double& n2, double& he,
                                      const InspiredGas& start, const LinearLoadMemo::Terms& terms,
                                      const LoadingFactors& factors);

    /// Per compartment (pN2 + pHe) / ((surfacePressure − waterVapour) × 0.79): 1.0 is the load
    /// of a diver saturated at the surface.
    Compartments loadingFractions(double surfacePressure, double waterVapour) const;

    /// pN2 + pHe of compartment `i` (0 to 15; anything else is a programming error).
    double inert(std::size_t i) const {
        assert(i < compartmentCount);
        return pN2[i] + pHe[i];
    }

    /// Usable for planning: 16 entries per list, every entry finite within −1e-8 … 1,000,000,
    /// every regenerated radius above 0, and the four single values finite within
    /// 0 … 10,000,000.
    bool isValid() const;

    /// Arrays element by element and `wellShaped`; a NaN makes a state unequal to itself.
    friend bool operator==(const TissueState&, const TissueState&) = default;
};

/// e^(−k·t) of every compartment and gas for one step length t. Runs take many steps of a few
/// lengths (one-minute stops, ten-second sub-steps), so a planner keeps these instead of taking
/// the 32 exponentials again for every step.
struct LoadingFactors {
    double minutes = std::numeric_limits<double>::quiet_NaN(); ///< NaN: no length yet
    TissueState::Compartments n2{};
    TissueState::Compartments he{};

    LoadingFactors() = default;
    explicit LoadingFactors(double minutes);
};

/// The fifteen members named as the fields, lists as arrays of 16 numbers. Throws
/// `EncodingError` for a non-finite number.
nlohmann::json toJson(const TissueState& state);
/// Strict: all fifteen members required with their kinds. List lengths and ranges are not
/// refused here: a list that is not 16 long (every element must still be a number) reads as
/// 16 × `missingEntry` and clears `wellShaped`. Throws `DecodingError` naming the member.
TissueState tissueStateFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::TissueState> {
    std::size_t operator()(const ostrakel::TissueState& state) const noexcept;
};
