// Which private photos take part in the account sync, and which photo files travel.
#include "ostrakel/photos/photo_sync.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/store/sync_item.hpp"
#include "ostrakel/util/any_json.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/text_case.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace ostrakel::PhotoSync {

namespace {

// Decides from the two switches and a record's owner kind what takes part in the sync. The kind
// overload of syncable holds the rule: the record overload adds the upload policy, forgetUnsynced
// uses that stricter form, and accepts uses the kind alone. transfers stands apart: it looks at no
// switch and compares ids, so a caller that wants the switches respected has to filter the records
// first. Ids are lower-cased before they are compared, and no state is kept between calls.
bool flagOr(const nlohmann::json& json, const char* key, bool fallback) {
    const auto it = json.find(key);
    return it != json.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string keyOf(std::string_view id) {
    return std::string(collection) + "/" + lowerCased(id);
}

} // namespace

nlohmann::json toJson(const Prefs& prefs) {
    return nlohmann::json{{"syncPhotos", prefs.syncPhotos},
                          {"syncSitePhotos", prefs.syncSitePhotos}};
}

Prefs prefsFromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        throw DecodingError("PhotoSync.Prefs: not an object");
    }
    const Prefs defaults;
    // A value of another type counts as absent: {"syncPhotos": false, "syncSitePhotos": 1} gives
    // false and false, since 1 is a number and the second default is false.
    return Prefs{flagOr(json, "syncPhotos", defaults.syncPhotos),
                 flagOr(json, "syncSitePhotos", defaults.syncSitePhotos)};
}

bool syncable(PhotoOwnerKind kind, const Prefs& prefs) {
    switch (kind) {
    case PhotoOwnerKind::site:
        return prefs.syncPhotos && prefs.syncSitePhotos;
    case PhotoOwnerKind::trip:
    case PhotoOwnerKind::flight:
    case PhotoOwnerKind::transfer:
    case PhotoOwnerKind::stay:
    case PhotoOwnerKind::dive:
        return prefs.syncPhotos;
    }
    // Reached by a value that matches no case above; such a kind stays out of the sync, so a new
    // kind needs a case of its own.
    return false;
}

bool syncable(const PhotoRecord& record, const Prefs& prefs) {
    return syncable(record.ownerKind, prefs) && PhotoPolicy::uploadable(record);
}

std::map<std::string, std::string> forgetUnsynced(const std::map<std::string, std::string>& hashes,
                                                  const std::vector<PhotoRecord>& records,
                                                  const Prefs& prefs) {
    std::set<std::string> forgotten;
    for (const auto& record : records) {
        if (!syncable(record, prefs)) {
            forgotten.insert(keyOf(record.id));
        }
    }
    if (forgotten.empty()) {
        return hashes;
    }
    std::map<std::string, std::string> kept;
    for (const auto& [key, hash] : hashes) {
        // The comparison is in lower case, but a kept key stays as spelled. A record "Ab" that may
        // not be synced puts "photos/ab" in the set, which drops a hash stored under "photos/AB".
        if (!forgotten.contains(lowerCased(key))) {
            kept.emplace(key, hash);
        }
    }
    return kept;
}

bool accepts(const SyncItem& item, const Prefs& prefs) {
    if (item.collection != collection || item.deleted || !item.data) {
        return true;
    }
    if (item.data->kind() != AnyJSON::Kind::object) {
        return true;
    }
    const PhotoRecord record = photoRecordFromJson(toJson(*item.data));
    return syncable(record.ownerKind, prefs);
}

Transfers transfers(const std::vector<PhotoRecord>& records,
                    const std::function<bool(std::string_view)>& hasLocal,
                    const std::set<std::string>& server) {
    std::set<std::string> onServer;
    for (const auto& id : server) {
        onServer.insert(lowerCased(id));
    }
    Transfers result;
    // The records lead, so a server id without a record lands in neither list. With records A, B
    // and C, files here for A and B, and "b" and "c" on the server, upload is "a" and download is
    // "c".
    for (const auto& record : records) {
        std::string id = lowerCased(record.id);
        const bool local = hasLocal(record.id);
        const bool remote = onServer.contains(id);
        if (local && !remote) {
            result.upload.push_back(std::move(id));
        } else if (!local && remote) {
            result.download.push_back(std::move(id));
        }
    }
    std::sort(result.upload.begin(), result.upload.end(), JsonKeyLess{});
    std::sort(result.download.begin(), result.download.end(), JsonKeyLess{});
    return result;
}

} // namespace ostrakel::PhotoSync

namespace ostrakel {

void RecordCoding<PhotoSync::Prefs>::encode(const PhotoSync::Prefs& prefs, nlohmann::json& out) {
    out = PhotoSync::toJson(prefs);
}

} // namespace ostrakel
