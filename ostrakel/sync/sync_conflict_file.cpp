// The records held in conflict, kept in the data folder until the diver settles them.
#include "ostrakel/sync/sync_conflict_file.hpp"

#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/sync/sync_record_map.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/numeric.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace ostrakel::SyncConflictFile {

namespace {

/// Entry names keep the saved order: a zero-padded position, then the record's key.
std::string entryName(std::size_t position, const SyncRecordConflict& conflict) {
    // Room for any 64-bit position, which has at most 20 digits. Position 12 gives "00000012 " and
    // then the key; up to 99999999 the names sort as text in the order of their positions.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, position).ptr;
    // `std::min` keeps the unsigned subtraction from wrapping when there are more than 8 digits;
    // such a position gets no padding.
    std::string name(8 - std::min<std::size_t>(8, static_cast<std::size_t>(end - digits)), '0');
    name.append(digits, end);
    name += ' ';
    name += syncKey(conflict.collection, conflict.itemId);
    return name;
}

// The item converters work on the JSON library's values while the stored map holds `AnyJSON`, so
// this and `itemOf` go through both forms.
AnyJSON itemJson(const SyncItem& item) {
    return AnyJSON::fromJson(toJson(item));
}

SyncItem itemOf(const AnyJSON& value) {
    return syncItemFromJson(toJson(value));
}

// Tells whether a load may have lost or aged conflicts. There is no default case; the final return
// counts a value outside the enumerators as bad.
bool badOutcome(JSONFileStore::LoadOutcome outcome) {
    switch (outcome) {
    case JSONFileStore::LoadOutcome::missing:
    case JSONFileStore::LoadOutcome::good:
    case JSONFileStore::LoadOutcome::restoredMissing:
        return false;
    case JSONFileStore::LoadOutcome::restored:
    case JSONFileStore::LoadOutcome::salvaged:
    case JSONFileStore::LoadOutcome::unloadable:
    case JSONFileStore::LoadOutcome::unreadable:
        return true;
    }
    return true;
}

} // namespace

// Returns what can be read and reports the rest through `damaged`: one bad entry is skipped and
// the others still load.
Loaded load(JSONFileStore& store) {
    Loaded loaded;
    const auto stored = store.load<JsonObjectRecord>(fileName);
    // Has to follow the `load` call, whose outcome it reports.
    if (const auto report = store.lastLoad(fileName)) {
        // A last good copy may be older than the conflicts held since: it counts as damage.
        loaded.damaged = badOutcome(report->outcome);
        loaded.copy = report->copy;
    }
    const AnyJSON::Object* map = stored ? stored->value.asObject() : nullptr;
    // A stored value that is not an object is damage, while nothing stored gives an empty result
    // whose flag stays as the report set it.
    if (stored && map == nullptr) {
        loaded.damaged = true;
        return loaded;
    }
    if (map == nullptr) {
        return loaded;
    }
    // The entry's name is not parsed; collection and id come from the entry's own members.
    for (const auto& [name, entry] : *map) {
        try {
            const AnyJSON* theirs = entry.find("theirs");
            const AnyJSON* collection = entry.find("collection");
            const AnyJSON* id = entry.find("id");
            // These three members are required. The others may be missing and then leave their
            // defaults.
            if (theirs == nullptr || collection == nullptr || !collection->asString() ||
                id == nullptr || !id->asString()) {
                loaded.damaged = true;
                continue;
            }
            SyncRecordConflict conflict{*collection->asString(), *id->asString(), std::nullopt,
                                        itemOf(*theirs)};
            // Null stands for no local version, as `save` writes it. A local deletion is stored as
            // an item and so stays distinct from it.
            if (const AnyJSON* mine = entry.find("mine"); mine != nullptr && !mine->isNull()) {
                conflict.mine = itemOf(*mine);
            }
            if (const AnyJSON* since = entry.find("heldSince"); since && since->asNumber()) {
                // A number that does not convert to a 64-bit integer falls back to 0, the same as
                // a missing one.
                conflict.heldSince = roundedInt64(*since->asNumber()).value_or(0);
            }
            if (const AnyJSON* base = entry.find("base"); base != nullptr && !base->isNull()) {
                // Stored only after both items have been converted, so an entry that throws there
                // leaves neither a base nor a conflict behind.
                loaded.bases.insert_or_assign(syncKey(conflict.collection, conflict.itemId), *base);
            }
            loaded.conflicts.push_back(std::move(conflict));
        } catch (const Error&) {
            // Conversion can fail with either exception type, and both cost only this entry.
            loaded.damaged = true;
        } catch (const nlohmann::json::exception&) {
            loaded.damaged = true;
        }
    }
    return loaded;
}

void save(JSONFileStore& store, const std::vector<SyncRecordConflict>& conflicts,
          const SyncBases::Map& bases) {
    SyncRecordMap::Map map;
    for (std::size_t i = 0; i < conflicts.size(); ++i) {
        const auto& conflict = conflicts[i];
        AnyJSON::Object entry;
        entry.insert_or_assign("collection", AnyJSON(conflict.collection));
        entry.insert_or_assign("id", AnyJSON(conflict.itemId));
        entry.insert_or_assign("heldSince", AnyJSON(conflict.heldSince));
        entry.insert_or_assign("theirs", itemJson(conflict.theirs));
        entry.insert_or_assign("mine", conflict.mine ? itemJson(*conflict.mine) : AnyJSON());
        // Bases are looked up for the held conflicts alone, so one in `bases` without a conflict
        // is not written. A missing base becomes null, which `load` skips.
        const auto base = bases.find(syncKey(conflict.collection, conflict.itemId));
        entry.insert_or_assign("base", base != bases.end() ? base->second : AnyJSON());
        // The position in the name keeps two conflicts with the same key from overwriting each
        // other.
        map.insert_or_assign(entryName(i, conflict), AnyJSON(std::move(entry)));
    }
    // Runs for an empty list as well, handing over an empty map.
    SyncRecordMap::save(store, fileName, map);
}

} // namespace ostrakel::SyncConflictFile
