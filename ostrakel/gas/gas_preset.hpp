// The common mixes a cylinder row offers, and how the percentage fields of a mix give way.
#pragma once

#include "ostrakel/physics/gas.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel {

/// Kept in this order on screen; the last trimix is out of the rising-helium order on purpose.
enum class GasPreset {
    air,
    ean32,
    ean36,
    ean50,
    o2,
    tx2135,
    tx1845,
    tx1555,
    tx1270,
    tx1080,
    tx3525
};

inline constexpr std::array<GasPreset, 11> allGasPresets = {
    GasPreset::air,    GasPreset::ean32,  GasPreset::ean36,  GasPreset::ean50,
    GasPreset::o2,     GasPreset::tx2135, GasPreset::tx1845, GasPreset::tx1555,
    GasPreset::tx1270, GasPreset::tx1080, GasPreset::tx3525};

/// The preset's display name, also its identity: "Air", "EAN32" … "Tx35/25".
std::string_view rawValue(GasPreset preset);
/// Exactly one of the eleven names (letter case included); nothing for any other text.
std::optional<GasPreset> gasPresetFromRawValue(std::string_view text);
Gas gas(GasPreset preset);

namespace GasPercentEdit {

/// A fraction as the whole percentage a field shows (halves away from zero).
int percent(double fraction);
/// The writes of a typed oxygen percentage: the edited fraction first; a second write lowers
/// helium to 1 − fO2 when the sum went above 1.
std::vector<Gas> withOxygen(Gas gas, int percent);
/// The same for helium, lowering oxygen.
std::vector<Gas> withHelium(Gas gas, int percent);

} // namespace GasPercentEdit

} // namespace ostrakel
