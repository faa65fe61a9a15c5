// What the JSON file store could not use of its files: held elements, deletion-uncertain marks,
// sync keys to retain and the stored schema version.
#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/store/json_file_store_internal.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <new>

namespace ostrakel {

namespace {

// Answers what loads could not use, from the state kept by file name: held elements, incomplete
// and blocked names, and deletion-uncertain marks. The methods that use this state take the
// store's lock once and then call steps that expect it held, since the mutex is not recursive. The
// pointer returned by the lookup points into the loaded map, so it is used only under that lock.
// Positions in the list of held texts are those that removal takes, until a removal shifts them.
const std::vector<nlohmann::json>* heldOf(const JSONFileStore::State& s, std::string_view file) {
    const auto it = s.loaded.find(file);
    return it == s.loaded.end() ? nullptr : &it->second.held;
}

} // namespace

std::set<std::string> JSONFileStore::heldRecordIDs(std::string_view file) const {
    const std::lock_guard guard(state_->lock);
    std::set<std::string> ids;
    if (const auto* held = heldOf(*state_, file)) {
        for (const auto& element : *held) {
            // An element without an id adds nothing and equal ids merge, so the set can be smaller
            // than the number of held elements.
            if (auto id = detail::recordID(element)) {
                ids.insert(std::move(*id));
            }
        }
    }
    return ids;
}

std::vector<std::string> JSONFileStore::heldRecords(std::string_view file) const {
    const std::lock_guard guard(state_->lock);
    std::vector<std::string> records;
    if (const auto* held = heldOf(*state_, file)) {
        for (const auto& element : *held) {
            // The strict handler throws on text that is not valid UTF-8 instead of altering it.
            try {
                records.push_back(
                    element.dump(2, ' ', false, nlohmann::json::error_handler_t::strict));
            } catch (const nlohmann::json::exception&) {
                records.emplace_back();
            }
        }
    }
    return records;
}

bool JSONFileStore::removeHeld(std::string_view file, std::ptrdiff_t position) {
    State& s = *state_;
    const std::lock_guard guard(s.lock);
    const auto it = s.loaded.find(file);
    // With three held elements, positions 0 to 2 pass, while -1 and 3 return false. The sign is
    // tested before the cast to an unsigned type.
    if (it == s.loaded.end() || position < 0 ||
        static_cast<std::size_t>(position) >= it->second.held.size()) {
        return false;
    }
    auto& held = it->second.held;
    // Later elements move down by one: after removing 1 of three, the former 2 is at 1. To remove
    // several, start from the highest position.
    held.erase(held.begin() + position);
    // Only the last removal ends the incomplete state; a blocked file stays blocked.
    if (held.empty()) {
        if (const auto name = s.incomplete.find(file); name != s.incomplete.end()) {
            s.incomplete.erase(name);
        }
    }
    return true;
}

// A name in neither set gives true, even one that was never loaded.
bool JSONFileStore::loadedCompletely(std::string_view file) const {
    const std::lock_guard guard(state_->lock);
    return !state_->incomplete.contains(file) && !state_->blocked.contains(file);
}

bool JSONFileStore::deletionUncertain(std::string_view file) const {
    const std::lock_guard guard(state_->lock);
    return state_->deletionUncertainLocked(file);
}

bool JSONFileStore::clearDeletionUncertain(std::string_view file) {
    State& s = *state_;
    const std::lock_guard guard(s.lock);
    // The mark stays until this store has put a complete version of the file on disk.
    if (s.blocked.contains(file) || !s.goodOnDisk.contains(file) ||
        !s.savedCompletely.contains(file)) {
        return false;
    }
    try {
        nlohmann::json meta = s.metaForUpdate();
        NameSet names = s.uncertainNames(meta);
        if (const auto it = names.find(file); it != names.end()) {
            names.erase(it);
        }
        // The names are taken out before the metadata is moved. Writing comes before the mark in
        // memory is dropped, so a failed write leaves that mark in force.
        s.writeUncertain(std::move(meta), names);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
    if (const auto it = s.deletionUncertain.find(file); it != s.deletionUncertain.end()) {
        s.deletionUncertain.erase(it);
    }
    return true;
}

std::set<std::string>
JSONFileStore::retainedSyncKeys(std::string_view file, std::string_view collection,
                                const std::set<std::string>& knownKeys) const {
    const std::lock_guard guard(state_->lock);
    std::set<std::string> keys;
    if (const auto* held = heldOf(*state_, file)) {
        for (const auto& element : *held) {
            if (const auto id = detail::recordID(element)) {
                keys.insert(syncKey(collection, *id));
            }
        }
    }
    if (state_->deletionUncertainLocked(file)) {
        // The slash keeps other collections out: "plan/" matches "plan/7" but not "plans/7". Keys
        // with one prefix are adjacent in the sorted set, so the loop can stop at the first
        // mismatch.
        const std::string prefix = std::string(collection) + "/";
        for (auto it = knownKeys.lower_bound(prefix);
             it != knownKeys.end() && it->starts_with(prefix); ++it) {
            keys.insert(*it);
        }
    }
    return keys;
}

// Reads the metadata from disk on each call, so the answer does not depend on an earlier load.
std::optional<std::int64_t> JSONFileStore::storedSchemaVersion() const {
    const auto read = detail::readStoreFile(state_->directory / metaFile, maxFileBytes);
    if (read.status != detail::FileRead::Status::ok) {
        return std::nullopt;
    }
    try {
        const nlohmann::json meta = parseJson(read.bytes, {maxFileDepth, maxFileBytes});
        if (!meta.is_object()) {
            return std::nullopt;
        }
        const auto version = meta.find("schemaVersion");
        return version == meta.end() ? std::nullopt : detail::jsonInteger(*version);
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

} // namespace ostrakel
