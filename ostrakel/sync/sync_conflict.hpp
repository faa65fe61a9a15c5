// Records changed on both sides: their previews, differing fields and resolved versions, and
// the conflict named by an error reply of the server.
#pragma once

#include "ostrakel/store/sync_item.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

/// One place where the two sides of a record differ.
struct FieldChoice {
    /// "<root>" for the whole record; members joined with "."; identified array elements "[]".
    std::string path;
    std::optional<AnyJSON> mine;   ///< absent when the local record lacks it
    std::optional<AnyJSON> theirs; ///< absent when the server's record lacks it

    friend bool operator==(const FieldChoice&, const FieldChoice&) = default;
};

/// A record changed locally and on the server since the last sync, held until the user
/// resolves it.
struct SyncRecordConflict {
    std::string collection; ///< as the server's version names it
    std::string itemId;     ///< as the server's version has it
    /// The local version or a local deletion; absent when there is none.
    std::optional<SyncItem> mine;
    SyncItem theirs;
    /// The pull cursor of the sync that found it: the cursor stays at or below it while the
    /// conflict is held, so the server's version keeps coming back until it is merged.
    std::int64_t heldSince = 0;

    struct Side {
        bool deleted = false;
        std::string preview;

        friend bool operator==(const Side&, const Side&) = default;
    };

    /// Characters of a side's preview.
    static constexpr std::size_t previewCharacters = 600;

    /// `collection` + "/" + `itemId`, letter case as stored.
    std::string id() const;
    /// Both sides are present, neither is a deletion and both have data.
    bool canMerge() const;

    /// No item or a deletion: deleted with an empty preview. Otherwise the data as sorted,
    /// pretty-printed JSON cut to `previewCharacters` characters (empty without data).
    static Side side(const std::optional<SyncItem>& item);

    /// The three-way merge of both sides against `base`, stamped `now`, with the paths where
    /// the local value stood against a different server change. Nothing when the conflict
    /// cannot be merged or the merge removes the record.
    std::optional<std::pair<SyncItem, std::vector<std::string>>>
    mergedItem(const std::optional<AnyJSON>& base, std::int64_t now) const;

    /// The local data with the server's value at each chosen path, stamped `now`. Nothing when
    /// the conflict cannot be merged or nothing is left.
    std::optional<SyncItem> choiceItem(const std::set<std::string>& chosenTheirs,
                                       std::int64_t now) const;

    friend bool operator==(const SyncRecordConflict&, const SyncRecordConflict&) = default;
};

/// The server's version of a record named in a conflict error reply.
struct SyncConflict {
    SyncItem server;

    friend bool operator==(const SyncConflict&, const SyncConflict&) = default;
};

namespace SyncMerge {

/// Where the two values differ, depth first from the root: objects are walked member by member
/// in ascending key order, anything else (arrays included) differs as a whole. Objects below
/// `maxDepth` are taken whole.
std::vector<FieldChoice> fieldChoices(const std::optional<AnyJSON>& mine,
                                      const std::optional<AnyJSON>& theirs);

/// `mine` with the server's value written at each chosen path, in ascending path order: a
/// path the server lacks removes the member, a member on the way that is not an object becomes
/// one. "." in a path always separates members. A path of more than `maxDepth` members is
/// passed over.
std::optional<AnyJSON> applyChoices(const std::optional<AnyJSON>& mine,
                                    const std::optional<AnyJSON>& theirs,
                                    const std::set<std::string>& chosenTheirs);

/// The conflict of an error body {"error": "sync_conflict", "item": <record>}; nothing for any
/// other body, a body that is not JSON within the reply bounds included. Never throws but for
/// lack of memory.
std::optional<SyncConflict> parseConflict(std::string_view body);

} // namespace SyncMerge

} // namespace ostrakel

template <> struct std::hash<ostrakel::SyncConflict> {
    std::size_t operator()(const ostrakel::SyncConflict& conflict) const noexcept {
        return std::hash<ostrakel::SyncItem>{}(conflict.server);
    }
};
