// One photo of the dive sites' own photo store and its JSON form.
#pragma once

#include "ostrakel/store/record_coding.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace ostrakel {

struct SitePhoto {
    Uuid id = Uuid::random();
    Uuid siteID;
    std::string fileName; ///< inside the site store's folder
    Date addedAt = Date::now();

    friend bool operator==(const SitePhoto&, const SitePhoto&) = default;
};

/// "id" and "siteID" as upper-case UUID text, "fileName", "addedAt" as seconds since 2001.
nlohmann::json toJson(const SitePhoto& photo);
/// All four keys are required (UUIDs in either case); throws `DecodingError` otherwise.
SitePhoto sitePhotoFromJson(const nlohmann::json& json);

template <> struct RecordCoding<SitePhoto> {
    static SitePhoto decode(const nlohmann::json& json) { return sitePhotoFromJson(json); }
    static void encode(const SitePhoto& photo, nlohmann::json& out);
};

} // namespace ostrakel
