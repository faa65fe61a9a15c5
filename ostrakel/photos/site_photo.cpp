// One photo of the dive sites' own photo store and its JSON form.
#include "ostrakel/photos/site_photo.hpp"

#include "ostrakel/util/date_coding.hpp"
#include "ostrakel/util/json_errors.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Turns a site photo into JSON and back, with RecordCoding as the way in for the stores. Reading
// fetches each key through member, which throws when the key is missing and otherwise returns a
// reference that lives as long as the parsed object.
const nlohmann::json& member(const nlohmann::json& json, const char* key) {
    const auto found = json.find(key);
    if (found == json.end()) {
        throw DecodingError(std::string("site photo without ") + key);
    }
    return *found;
}

} // namespace

nlohmann::json toJson(const SitePhoto& photo) {
    return nlohmann::json{{"id", toJson(photo.id)},
                          {"siteID", toJson(photo.siteID)},
                          {"fileName", photo.fileName},
                          {"addedAt", encodeDate(photo.addedAt, DateCoding::store)}};
}

SitePhoto sitePhotoFromJson(const nlohmann::json& json) {
    // Checked first because find on a non-object yields end(), which member would report as a
    // missing key.
    if (!json.is_object()) {
        throw DecodingError("site photo is not an object");
    }
    SitePhoto photo;
    photo.id = Uuid::fromJson(member(json, "id"));
    photo.siteID = Uuid::fromJson(member(json, "siteID"));
    const auto& name = member(json, "fileName");
    if (!name.is_string()) {
        throw DecodingError("site photo fileName");
    }
    // The text is taken as it stands; PrivatePhotoStore::copySitePhotos tests it before joining it
    // to a folder.
    photo.fileName = name.get<std::string>();
    // Must use the same DateCoding as toJson, or a saved time would read back as another one.
    photo.addedAt = decodeDate(member(json, "addedAt"), DateCoding::store);
    return photo;
}

void RecordCoding<SitePhoto>::encode(const SitePhoto& photo, nlohmann::json& out) {
    out = toJson(photo);
}

} // namespace ostrakel
