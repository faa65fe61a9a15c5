// Breathing-gas mixtures by oxygen and helium fraction, and their short names.
#pragma once

#include "ostrakel/text/text_id.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace ostrakel {

/// Catalogue text shown in place of the name of an ill-formed mixture.
inline constexpr TextId invalidGasNameText{389};

/// Tolerance on a sum of gas fractions, for rounding of the fractions.
inline constexpr double gasFractionTolerance = 1e-9;

/// A mixture: fractions from 0 to 1; nitrogen is the rest. Construction stores any two numbers
/// unchanged; users of a mix decide with `isValid` whether it makes sense.
struct Gas {
    double fO2;
    double fHe;

    constexpr Gas(double fO2Fraction, double fHeFraction) : fO2(fO2Fraction), fHe(fHeFraction) {}

    static const Gas air;
    static const Gas oxygen;

    /// From a whole oxygen percentage; not checked.
    static constexpr Gas nitrox(std::int64_t o2Percent) {
        return Gas(static_cast<double>(o2Percent) / 100.0, 0.0);
    }
    /// From whole oxygen and helium percentages; not checked.
    static constexpr Gas trimix(std::int64_t o2Percent, std::int64_t hePercent) {
        return Gas(static_cast<double>(o2Percent) / 100.0, static_cast<double>(hePercent) / 100.0);
    }

    /// The gas a logged or imported text names: "Air", "O2", "EAN32", "Tx 18/45", "heliox 21",
    /// "воздух" and the like, ignoring case and surrounding blanks; nothing for any other
    /// text. Only runs of ASCII digits count as numbers. Never fails.
    static std::optional<Gas> parse(std::string_view text);

    /// The common validity rule of a breathing mix: oxygen finite in (0, 1], helium finite in
    /// [0, 1], their sum at most 1 + 1e-9.
    bool isValid() const;
    /// The same rule under its older name.
    bool isWellFormed() const { return isValid(); }
    /// 1 − fO2 − fHe, never negative and 0 when not a number.
    double fN2() const;
    /// Density at 1 bar, g/L.
    double densityAt1Bar() const;
    /// Less than 18 % oxygen.
    bool isHypoxicAtSurface() const { return fO2 < 0.18; }
    /// "Air", "O2", "EAN32", "Tx18/45", "Hx10/90" from whole percentages (halves away from zero);
    /// the catalogue text `invalidGasNameText` for an ill-formed mixture.
    std::string name() const;

    friend constexpr bool operator==(const Gas&, const Gas&) = default;
};

inline constexpr Gas Gas::air{0.21, 0.0};
inline constexpr Gas Gas::oxygen{1.0, 0.0};

/// Members "fO2" and "fHe". Throws `EncodingError` on a non-finite fraction.
nlohmann::json toJson(const Gas& gas);
/// Both members required and numeric; throws `DecodingError` naming the member.
Gas gasFromJson(const nlohmann::json& json);
/// The same reader under the name the generic record readers look up.
Gas fromJson(const nlohmann::json& json, std::type_identity<Gas>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::Gas> {
    std::size_t operator()(const ostrakel::Gas& gas) const noexcept;
};
