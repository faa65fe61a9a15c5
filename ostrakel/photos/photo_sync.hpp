// Which private photos take part in the account sync, and which photo files travel.
#pragma once

#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/store/record_coding.hpp"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct SyncItem;

namespace PhotoSync {

/// The collection name of photo sync records.
inline constexpr std::string_view collection = "photos";
/// The file of the switches in the data folder.
inline constexpr std::string_view prefsFile = "photo-sync.json";

/// The user's two switches.
struct Prefs {
    bool syncPhotos = true;
    bool syncSitePhotos = false; ///< only together with `syncPhotos`

    friend bool operator==(const Prefs&, const Prefs&) = default;
};

/// Both keys, always.
nlohmann::json toJson(const Prefs& prefs);
/// A missing, null or non-Boolean key takes its default; throws `DecodingError` only when the
/// value is not an object.
Prefs prefsFromJson(const nlohmann::json& json);

struct Transfers {
    std::vector<std::string> upload;   ///< lower-cased ids, in UTF-16 order
    std::vector<std::string> download; ///< lower-cased ids, in UTF-16 order

    friend bool operator==(const Transfers&, const Transfers&) = default;
};

/// Site photos need both switches; every other kind `syncPhotos` alone.
bool syncable(PhotoOwnerKind kind, const Prefs& prefs);
/// The owner kind is syncable and the record is uploadable (`PhotoPolicy::uploadable`).
bool syncable(const PhotoRecord& record, const Prefs& prefs);

/// The last-synced hash map without the entries ("photos/" and the lower-cased id, keys
/// compared lower-cased) of the records that may not be synced, so such a photo is pushed as
/// changed once it may be synced again.
std::map<std::string, std::string> forgetUnsynced(const std::map<std::string, std::string>& hashes,
                                                  const std::vector<PhotoRecord>& records,
                                                  const Prefs& prefs);

/// Items of other collections, deletions, items without data and data that is not a JSON
/// object are accepted; a photo record only when its owner kind is syncable.
bool accepts(const SyncItem& item, const Prefs& prefs);

/// Upload what is here and not on the server, download what is there and not here.
Transfers transfers(const std::vector<PhotoRecord>& records,
                    const std::function<bool(std::string_view)>& hasLocal,
                    const std::set<std::string>& server);

} // namespace PhotoSync

template <> struct RecordCoding<PhotoSync::Prefs> {
    static PhotoSync::Prefs decode(const nlohmann::json& json) {
        return PhotoSync::prefsFromJson(json);
    }
    static void encode(const PhotoSync::Prefs& prefs, nlohmann::json& out);
};

} // namespace ostrakel
