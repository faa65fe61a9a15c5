// A data-folder file holding one JSON object that maps record keys to JSON values.
#include "ostrakel/sync/sync_record_map.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"

namespace ostrakel::SyncRecordMap {

Map load(JSONFileStore& store, std::string_view file) {
    Map map;
    // Loading also gives the store the file's members as this build knows them, so a later
    // save leaves out the entries removed since instead of carrying them back.
    if (const auto stored = store.load<JsonObjectRecord>(file)) {
        if (const auto* object = stored->value.asObject()) {
            for (const auto& [key, value] : *object) {
                map.emplace(key, value);
            }
        }
    }
    return map;
}

void save(JSONFileStore& store, std::string_view file, const Map& map) {
    AnyJSON::Object object;
    for (const auto& [key, value] : map) {
        object.insert_or_assign(key, value);
    }
    store.save(JsonObjectRecord{AnyJSON(std::move(object))}, file);
}

} // namespace ostrakel::SyncRecordMap
