// The one turn of a rebreather cave plan: the nearest of its bailout reach and loop supplies.
#pragma once

#include <optional>

namespace ostrakel::Vizu {

/// The supply that runs out first, in the order that breaks a tie.
enum class CcrLimit { bailout, scrubber, oxygen, diluent };

/// Where a rebreather dive turns. Distances in metres from the entry, `rt` in minutes of run
/// time when the diver gets there on the way in.
struct CcrTurn {
    /// What sets the turn; at the target, the nearest finite limit; absent: none to name.
    std::optional<CcrLimit> limit{};
    double atM = 0;
    double rt = 0;
    /// The limit comes before the target: the dive turns there, not at the target.
    bool beforeTarget = false;
    /// What the diluent gauge reads there, in bar; absent without a diluent cylinder.
    std::optional<double> diluentBar{};

    bool operator==(const CcrTurn&) const = default;
};

} // namespace ostrakel::Vizu
