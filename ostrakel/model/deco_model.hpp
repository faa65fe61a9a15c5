// The decompression model of a plan and its conservatism.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace ostrakel {

/// Bühlmann ZHL-16C with a pair of gradient factors, or VPM-B with a conservatism level.
/// Nothing here limits the numbers: the plan's input validation owns the ranges, and the planner
/// clamps the VPM-B conservatism to 0 … 4.
class DecoModel {
public:
    /// Gradient factors in percent (30 % is 30).
    struct BuhlmannGF {
        std::int64_t low;
        std::int64_t high;
        friend bool operator==(const BuhlmannGF&, const BuhlmannGF&) = default;
    };
    struct VpmB {
        std::int64_t conservatism;
        friend bool operator==(const VpmB&, const VpmB&) = default;
    };
    enum class Kind { buhlmannGF, vpmB };

    DecoModel(BuhlmannGF model) : value_(model) {}
    DecoModel(VpmB model) : value_(model) {}
    static DecoModel buhlmannGF(std::int64_t low, std::int64_t high) {
        return BuhlmannGF{low, high};
    }
    static DecoModel vpmB(std::int64_t conservatism) { return VpmB{conservatism}; }

    Kind kind() const { return isVPM() ? Kind::vpmB : Kind::buhlmannGF; }
    bool isVPM() const { return std::holds_alternative<VpmB>(value_); }
    /// The values of the case, or null for the other case.
    const BuhlmannGF* buhlmann() const { return std::get_if<BuhlmannGF>(&value_); }
    const VpmB* vpm() const { return std::get_if<VpmB>(&value_); }
    const std::variant<BuhlmannGF, VpmB>& value() const { return value_; }

    /// "ZHL-16C GF 30/70" or "VPM-B +2", the numbers as plain integers.
    std::string label() const;
    /// Water vapour pressure in the lungs, bar: 0.0627 for Bühlmann, 0.0493 for VPM-B.
    double waterVapour() const;
    /// The flat form of the plan record's other record style and of shared plans:
    /// {"type": "buhlmannGF", "low", "high"} or {"type": "vpmB", "conservatism"}.
    AnyJSON androidJSON() const;

    friend bool operator==(const DecoModel&, const DecoModel&) = default;

private:
    std::variant<BuhlmannGF, VpmB> value_;
};

/// The nested form: {"buhlmannGF": {"low", "high"}} or {"vpmB": {"conservatism"}}, integers.
nlohmann::json toJson(const DecoModel& model);
/// Reads the nested or the flat form; a nested member wins over "type". Throws `DecodingError`
/// for a missing or non-integer value, and "unknown deco model" for any other "type" text.
DecoModel decoModelFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::DecoModel> {
    std::size_t operator()(const ostrakel::DecoModel& model) const noexcept;
};
