// What the bailout advisor returns: the sized gases, the cylinders to add and the scenarios.
#pragma once

#include "ostrakel/gas/gas_set_impossible.hpp"
#include "ostrakel/physics/cylinder.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

/// The loop failures over which bailout gas is sized.
enum class BailoutSizing {
    turn,    ///< at the turn point
    end,     ///< at the end of the bottom time
    deepest, ///< on the deepest level, when that is not the last one
    vizu,    ///< the worst point along a cave route
    retrace  ///< at the end, then the whole way back along the levels
};

template <> struct RawEnum<BailoutSizing> {
    static constexpr std::array cases{
        std::pair{BailoutSizing::turn, std::string_view{"turn"}},
        std::pair{BailoutSizing::end, std::string_view{"end"}},
        std::pair{BailoutSizing::deepest, std::string_view{"deepest"}},
        std::pair{BailoutSizing::vizu, std::string_view{"vizu"}},
        std::pair{BailoutSizing::retrace, std::string_view{"retrace"}},
    };
    static constexpr bool enumerable = true;
};

constexpr std::string_view toString(BailoutSizing kind) {
    return rawValue(kind);
}
/// Exactly a case name (case-sensitive: "Turn" is none).
constexpr std::optional<BailoutSizing> bailoutSizingFromString(std::string_view text) {
    return fromRawValue<BailoutSizing>(text);
}

/// Values only: compared and hashed, never stored.
struct BailoutAdvice {
    struct Scenario {
        BailoutSizing kind;
        double depthM; ///< where the loop fails
        double litres; ///< open-circuit gas breathed, times the advice's margin factor
        double ttsMin; ///< decompression time of the scenario's bailout plan

        friend bool operator==(const Scenario&, const Scenario&) = default;
    };

    /// One line of the gas table per bailout gas (open circuit: per deco gas).
    struct Item {
        Gas gas;
        std::string purpose;
        double switchDepthM; ///< 0: breathed from the moment of bailout
        double litresPlanned;
        double litresRequired; ///< planned times the margin factor
        double cylinderL;      ///< one cylinder of this gas; 0 when there is none
        double barRequired;
        double litresCarried;        ///< usable gas the plan already carries
        std::int64_t cylindersToAdd; ///< before the limit on the number of cylinders

        /// The gas's name: two items of one mix share an identity.
        std::string id() const;

        friend bool operator==(const Item&, const Item&) = default;
    };

    /// A cylinder to add, or to put in place of one of the plan's.
    struct Proposal {
        GasRole role;
        Gas gas;
        double volumeL;
        double startPressureBar;
        double switchDepthM;
        std::optional<Uuid> replaces; ///< the plan cylinder this one takes the place of
        std::optional<double> switchPpO2;
        double useDepthM; ///< where the three figures below are taken
        double ppO2;
        double endM;
        double densityGL; ///< of the loop gas for a diluent
        std::int64_t index;
        /// The main proposal puts a certified gas in place of the kept own bottom gas or diluent.
        bool certSwap;

        /// "role-gas-volume-index", the volume always with a decimal point ("12.0").
        std::string id() const;
        /// A new enabled cylinder of this proposal, a fresh identifier on every call.
        Cylinder cylinder() const;

        friend bool operator==(const Proposal&, const Proposal&) = default;
    };

    double maxDepthM;
    std::int64_t count; ///< bailout cylinders carried once the advice is applied
    std::vector<Item> items;
    double bailoutTTSMin;
    std::vector<std::string> notes;
    Proposal diluent; ///< the main proposal: diluent (rebreather) or bottom cylinder
    std::vector<Proposal> missing;
    std::vector<Scenario> scenarios;
    std::optional<Scenario> worst;
    std::vector<std::string> certification;
    /// The main gas the dive needs when even the largest main set offered cannot hold it.
    std::optional<double> mainBeyondSetsL = std::nullopt;

    friend bool operator==(const BailoutAdvice&, const BailoutAdvice&) = default;
};

/// An advice, a reason why none works, or both (an advice beyond the cylinder limits).
struct AdviceResult {
    std::optional<BailoutAdvice> advice;
    std::optional<GasSetImpossible> impossible;

    /// An advice and no reason.
    bool valid() const { return advice.has_value() && !impossible.has_value(); }
};

} // namespace ostrakel

template <> struct std::hash<ostrakel::BailoutAdvice::Scenario> {
    std::size_t operator()(const ostrakel::BailoutAdvice::Scenario& value) const noexcept;
};
template <> struct std::hash<ostrakel::BailoutAdvice::Item> {
    std::size_t operator()(const ostrakel::BailoutAdvice::Item& value) const noexcept;
};
template <> struct std::hash<ostrakel::BailoutAdvice::Proposal> {
    std::size_t operator()(const ostrakel::BailoutAdvice::Proposal& value) const noexcept;
};
template <> struct std::hash<ostrakel::BailoutAdvice> {
    std::size_t operator()(const ostrakel::BailoutAdvice& value) const noexcept;
};
