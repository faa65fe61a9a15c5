// The common mixes a cylinder row offers, and how the percentage fields of a mix give way.
#include "ostrakel/gas/gas_preset.hpp"

#include "ostrakel/model/number_field_rules.hpp"

namespace ostrakel {

std::string_view rawValue(GasPreset preset) {
    switch (preset) {
    case GasPreset::air:
        return "Air";
    case GasPreset::ean32:
        return "EAN32";
    case GasPreset::ean36:
        return "EAN36";
    case GasPreset::ean50:
        return "EAN50";
    case GasPreset::o2:
        return "O2";
    case GasPreset::tx2135:
        return "Tx21/35";
    case GasPreset::tx1845:
        return "Tx18/45";
    case GasPreset::tx1555:
        return "Tx15/55";
    case GasPreset::tx1270:
        return "Tx12/70";
    case GasPreset::tx1080:
        return "Tx10/80";
    case GasPreset::tx3525:
        return "Tx35/25";
    }
    return "Air";
}

std::optional<GasPreset> gasPresetFromRawValue(std::string_view text) {
    for (const GasPreset preset : allGasPresets) {
        if (rawValue(preset) == text) {
            return preset;
        }
    }
    return std::nullopt;
}

Gas gas(GasPreset preset) {
    switch (preset) {
    case GasPreset::air:
        return Gas::air;
    case GasPreset::ean32:
        return {0.32, 0};
    case GasPreset::ean36:
        return {0.36, 0};
    case GasPreset::ean50:
        return {0.50, 0};
    case GasPreset::o2:
        return Gas::oxygen;
    case GasPreset::tx2135:
        return {0.21, 0.35};
    case GasPreset::tx1845:
        return {0.18, 0.45};
    case GasPreset::tx1555:
        return {0.15, 0.55};
    case GasPreset::tx1270:
        return {0.12, 0.70};
    case GasPreset::tx1080:
        return {0.10, 0.80};
    case GasPreset::tx3525:
        return {0.35, 0.25};
    }
    return Gas::air;
}

namespace GasPercentEdit {

int percent(double fraction) {
    return NumberFieldRules::roundedWhole(fraction * 100);
}

std::vector<Gas> withOxygen(Gas gas, int percent) {
    std::vector<Gas> writes{Gas(percent / 100.0, gas.fHe)};
    if (writes.back().fO2 + writes.back().fHe > 1) {
        writes.emplace_back(writes.back().fO2, 1 - writes.back().fO2);
    }
    return writes;
}

std::vector<Gas> withHelium(Gas gas, int percent) {
    std::vector<Gas> writes{Gas(gas.fO2, percent / 100.0)};
    if (writes.back().fO2 + writes.back().fHe > 1) {
        writes.emplace_back(1 - writes.back().fHe, writes.back().fHe);
    }
    return writes;
}

} // namespace GasPercentEdit

} // namespace ostrakel
