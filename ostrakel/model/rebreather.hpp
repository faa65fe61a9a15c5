// The rebreather unit of a plan, a kit or the diver's profile.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ostrakel {

/// The rebreather unit family a free text names ("JJ-CCR" → "jj"), or nothing.
using RebreatherUnitRecogniser = std::optional<std::string> (*)(std::string_view text);

struct Rebreather {
    std::string model = "other"; ///< key of a built-in model, or "other"
    std::string name{};          ///< free name typed by the diver
    std::optional<double> scrubberMinutes{};
    std::optional<double> o2CylinderL{};      ///< water volume
    std::optional<double> diluentCylinderL{}; ///< water volume

    /// `model` at most 40 characters, `name` at most 80 (user-perceived characters), and each
    /// number that is set finite within 0 to 1000.
    bool isValid() const;
    /// The built-in model's label, with the free name in brackets when it has one besides
    /// blanks; for "other" or an unknown key the free name, or the catalogue text of a model
    /// not in the list.
    std::string label() const;
    /// The unit family of the built-in model; for "other", an unknown key or a model without a
    /// family, the one `unitIn` recognises in the free name.
    std::optional<std::string> unit(RebreatherUnitRecogniser unitIn) const;

    friend bool operator==(const Rebreather&, const Rebreather&) = default;
};

/// "model" and "name" always, each number only when set. Throws `EncodingError` on a
/// non-finite number.
nlohmann::json toJson(const Rebreather& rebreather);
/// A missing or null member takes its default; a value of another kind throws `DecodingError`
/// naming the member.
Rebreather rebreatherFromJson(const nlohmann::json& json);

} // namespace ostrakel

template <> struct std::hash<ostrakel::Rebreather> {
    std::size_t operator()(const ostrakel::Rebreather& rebreather) const noexcept;
};
