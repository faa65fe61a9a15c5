// A place to dive: position, depth, kind, entry, water and the user's texts.
#pragma once

#include "ostrakel/caveplan/place_fix.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

enum class SiteDifficulty { beginner, intermediate, advanced, technical };
enum class SiteType { reef, wall, wreck, vizu, cavern, drift, lake, quarry, other };
enum class SiteEntry { shore, boat };
/// Where a site record came from: the user, the dive log, a file, OpenStreetMap, Wikidata.
enum class SiteSource { user, log, file, osm, wikidata };

/// Degrees north and east, metres. `unknownRaw` keeps, by JSON key, stored texts of the
/// enumerated fields that this build does not know, so that they are written back unchanged.
struct DiveSite {
    Uuid id = Uuid::random();
    std::string name{};
    double latitude = 0;
    double longitude = 0;
    std::string region{};
    std::optional<double> maxDepthM{};
    SiteDifficulty difficulty = SiteDifficulty::intermediate;
    SiteType type = SiteType::reef;
    SiteEntry entry = SiteEntry::boat;
    WaterType water = WaterType::salt;
    double altitudeM = 0;
    std::string certification{};
    std::string season{};
    std::string notes{};
    bool favorite = false;
    SiteSource source = SiteSource::user;
    std::map<std::string, std::string, std::less<>> unknownRaw{};
    Date createdAt = Date::now();
    Date updatedAt = Date::now();
    std::optional<std::vector<std::string>> aliases{};
    std::optional<PlaceFix> fix{};
    std::optional<std::vector<PlaceFix>> otherFixes{};
    /// The diver picked `type`; otherwise it may be only the default a new site starts on.
    bool typeChosen = false;

    bool operator==(const DiveSite&) const = default;
};

template <> struct RawEnum<SiteDifficulty> {
    static constexpr std::array cases{
        std::pair{SiteDifficulty::beginner, std::string_view{"beginner"}},
        std::pair{SiteDifficulty::intermediate, std::string_view{"intermediate"}},
        std::pair{SiteDifficulty::advanced, std::string_view{"advanced"}},
        std::pair{SiteDifficulty::technical, std::string_view{"technical"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<SiteType> {
    static constexpr std::array cases{
        std::pair{SiteType::reef, std::string_view{"reef"}},
        std::pair{SiteType::wall, std::string_view{"wall"}},
        std::pair{SiteType::wreck, std::string_view{"wreck"}},
        std::pair{SiteType::vizu, std::string_view{"vizu"}},
        std::pair{SiteType::cavern, std::string_view{"cavern"}},
        std::pair{SiteType::drift, std::string_view{"drift"}},
        std::pair{SiteType::lake, std::string_view{"lake"}},
        std::pair{SiteType::quarry, std::string_view{"quarry"}},
        std::pair{SiteType::other, std::string_view{"other"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<SiteEntry> {
    static constexpr std::array cases{
        std::pair{SiteEntry::shore, std::string_view{"shore"}},
        std::pair{SiteEntry::boat, std::string_view{"boat"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<SiteSource> {
    static constexpr std::array cases{
        std::pair{SiteSource::user, std::string_view{"user"}},
        std::pair{SiteSource::log, std::string_view{"log"}},
        std::pair{SiteSource::file, std::string_view{"file"}},
        std::pair{SiteSource::osm, std::string_view{"osm"}},
        std::pair{SiteSource::wikidata, std::string_view{"wikidata"}},
    };
    static constexpr bool enumerable = false;
};

} // namespace ostrakel
