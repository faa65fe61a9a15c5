// A dive business near the sites: position, kind and contact texts; the site and centre labels.
#pragma once

#include "ostrakel/places/dive_site.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace ostrakel {

enum class DiveCenterType { center, shop, school, operator_, liveaboard };

template <> struct RawEnum<DiveCenterType> {
    static constexpr std::array cases{
        std::pair{DiveCenterType::center, std::string_view{"center"}},
        std::pair{DiveCenterType::shop, std::string_view{"shop"}},
        std::pair{DiveCenterType::school, std::string_view{"school"}},
        std::pair{DiveCenterType::operator_, std::string_view{"operator"}},
        std::pair{DiveCenterType::liveaboard, std::string_view{"liveaboard"}},
    };
    static constexpr bool enumerable = true;
};

/// Degrees north and east.
struct DiveCenter {
    Uuid id = Uuid::random();
    std::string name{};
    DiveCenterType type = DiveCenterType::center;
    double latitude = 0;
    double longitude = 0;
    std::string address{};
    std::string phone{};
    std::string website{};
    std::string notes{};
    bool favorite = false;
    Date createdAt = Date::now();
    Date updatedAt = Date::now();

    /// Position in range; name 120, address 240, phone 40, website 240 and notes 4000
    /// characters at most; a website empty or starting with "http://" or "https://" (any case).
    bool isValid() const;
    /// The website when the centre is valid and the website is an address with a host.
    std::optional<std::string> websiteURL() const;
    double distanceKm(double fromLatitude, double fromLongitude) const;

    bool operator==(const DiveCenter&) const = default;
};

/// Every key always, in the stored order; dates as seconds since 2001. Throws `EncodingError`
/// for a position that is not finite.
nlohmann::ordered_json toJson(const DiveCenter& center);
/// Missing or null keys take the defaults; a value of the wrong kind, an id that is no UUID or
/// an unknown "type" is a `DecodingError`.
DiveCenter fromJson(const nlohmann::json& json, std::type_identity<DiveCenter>);

/// The kept text of an unrecognised stored water or source, if any.
std::optional<std::string> unknownWater(const DiveSite& site);
std::optional<std::string> unknownSource(const DiveSite& site);

namespace SiteLabels {
TextId of(SiteDifficulty value);
TextId of(SiteType value);
TextId of(SiteEntry value);
TextId of(DiveCenterType value);
/// The catalogue text of the value in the current language.
template <class E> std::string text(E value);
} // namespace SiteLabels

} // namespace ostrakel
