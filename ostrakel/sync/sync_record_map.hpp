// A data-folder file holding one JSON object that maps record keys to JSON values.
#pragma once

#include "ostrakel/util/any_json.hpp"

#include <map>
#include <string>
#include <string_view>

namespace ostrakel {

class JSONFileStore;

namespace SyncRecordMap {

using Map = std::map<std::string, AnyJSON>;

/// The file's members; empty when it is missing, unusable or not an object. Never throws.
Map load(JSONFileStore& store, std::string_view file);
/// Writes the map as one object. Throws `FileStoreError`.
void save(JSONFileStore& store, std::string_view file, const Map& map);

} // namespace SyncRecordMap

} // namespace ostrakel
