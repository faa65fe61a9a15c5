// One logged cylinder's pressure series as stored with a dive profile.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace ostrakel {

struct DiveTank {
    std::string name;
    std::vector<std::int64_t> t; ///< seconds from the start of the profile, increasing
    std::vector<std::int64_t> p; ///< tenths of a bar, one per entry of `t`

    /// At most 40 characters of name and 2400 samples, as many pressures as times, times
    /// strictly increasing, pressures within 0…6000.
    bool isValid() const;

    friend bool operator==(const DiveTank&, const DiveTank&) = default;
};

/// Keys "name", "t", "p", always all three.
nlohmann::ordered_json toJson(const DiveTank& tank);
/// Each key on its own: missing or of another type gives empty text or an empty list. Throws
/// `DecodingError` only when `json` is not an object.
DiveTank fromJson(const nlohmann::json& json, std::type_identity<DiveTank>);

} // namespace ostrakel

template <> struct std::hash<ostrakel::DiveTank> {
    std::size_t operator()(const ostrakel::DiveTank& tank) const noexcept;
};
