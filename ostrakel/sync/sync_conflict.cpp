// Records changed on both sides: their previews, differing fields and resolved versions, and
// the conflict named by an error reply of the server.
#include "ostrakel/sync/sync_conflict.hpp"

#include "ostrakel/sync/report_payload.hpp"
#include "ostrakel/sync/sync_merge.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

namespace ostrakel {

namespace {

// Finds where two versions of a record differ and builds the version that settles them.
// `fieldChoices` lists the differing paths; the paths picked for the server come back through
// `choiceItem` to `applyChoices`, which splits each with `pieces` and writes it with `setAt`.
// `mergedItem` leaves the decision to `SyncMerge::merge` and a base instead. Both results pass
// through `stamped`, which keeps the server's collection and id and sets the given time.
// `parseConflict` stands apart and reads the server's version from an error body.
SyncItem stamped(const SyncItem& theirs, AnyJSON data, std::int64_t now) {
    return SyncItem{theirs.collection, theirs.id, std::move(data), now, false};
}

// A null pointer means that side has no value here, which is not the same as a JSON null. Mine
// {"a":1,"b":{"c":2}} against theirs {"a":1,"b":{"c":3},"d":4} yields "b.c" with 2 and 3, then "d"
// with only theirs.
void walk(const AnyJSON* mine, const AnyJSON* theirs, const std::string& path, std::size_t depth,
          std::vector<FieldChoice>& out) {
    if (mine == nullptr && theirs == nullptr) {
        return;
    }
    if (mine != nullptr && theirs != nullptr && *mine == *theirs) {
        return;
    }
    const auto* mineObject = mine != nullptr ? mine->asObject() : nullptr;
    const auto* theirsObject = theirs != nullptr ? theirs->asObject() : nullptr;
    // The limit bounds the recursion and agrees with `applyChoices`: the deepest path reported has
    // `maxDepth` members, the longest one accepted there.
    if (mineObject != nullptr && theirsObject != nullptr && depth < SyncMerge::maxDepth) {
        // The union of both key sets, so that members found on one side only are visited too. The
        // views point into the two objects, which must stay unchanged during the loop.
        std::set<std::string_view> keys;
        for (const auto& [key, member] : *mineObject) {
            keys.insert(key);
        }
        for (const auto& [key, member] : *theirsObject) {
            keys.insert(key);
        }
        for (const auto key : keys) {
            walk(mine->find(key), theirs->find(key), SyncMerge::memberPath(path, key), depth + 1,
                 out);
        }
        return;
    }
    FieldChoice choice;
    choice.path = path.empty() ? std::string(SyncMerge::rootPath) : path;
    if (mine != nullptr) {
        choice.mine = *mine;
    }
    if (theirs != nullptr) {
        choice.theirs = *theirs;
    }
    out.push_back(std::move(choice));
}

std::vector<std::string> pieces(std::string_view path) {
    std::vector<std::string> out;
    // The root has no members, and `setAt` takes an empty list as the whole record.
    if (path == SyncMerge::rootPath) {
        return out;
    }
    while (!path.empty()) {
        const auto dot = path.find('.');
        const auto piece = path.substr(0, dot);
        // Empty pieces are dropped: "a..b" gives the same members as "a.b".
        if (!piece.empty()) {
            out.emplace_back(piece);
        }
        if (dot == std::string_view::npos) {
            break;
        }
        path.remove_prefix(dot + 1);
    }
    return out;
}

/// Writes `value` (nothing: removes) at `path` inside `data`, making objects on the way.
void setAt(std::optional<AnyJSON>& data, const std::vector<std::string>& path,
           const AnyJSON* value) {
    // Without a value this clears `data`, which makes `applyChoices` return nothing and
    // `choiceItem` give no item.
    if (path.empty()) {
        data = value != nullptr ? std::optional<AnyJSON>(*value) : std::nullopt;
        return;
    }
    if (!data || data->asObject() == nullptr) {
        data = AnyJSON(AnyJSON::Object{});
    }
    AnyJSON::Object* object = data->asObject();
    // Stops before the last member, which is written or removed below. A value in the way is
    // replaced: writing 1 at "a.b" in {"a":5} gives {"a":{"b":1}}. This happens for removals too,
    // so removing "a.b" from absent data leaves {"a":{}}.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        auto [it, added] = object->try_emplace(path[i], AnyJSON::Object{});
        if (!added && it->second.asObject() == nullptr) {
            it->second = AnyJSON(AnyJSON::Object{});
        }
        object = it->second.asObject();
    }
    if (value != nullptr) {
        object->insert_or_assign(path.back(), *value);
    } else if (const auto it = object->find(path.back()); it != object->end()) {
        object->erase(it);
    }
}

} // namespace

std::string SyncRecordConflict::id() const {
    return collection + "/" + itemId;
}

bool SyncRecordConflict::canMerge() const {
    // `mergedItem` and `choiceItem` rely on this test before they dereference `mine`.
    return mine && !mine->deleted && mine->data && !theirs.deleted && theirs.data;
}

SyncRecordConflict::Side SyncRecordConflict::side(const std::optional<SyncItem>& item) {
    if (!item) {
        return Side{true, {}};
    }
    Side side{item->deleted, {}};
    if (!item->deleted && item->data) {
        // Cut by grapheme, not by byte, so the preview does not end inside a character.
        side.preview = firstGraphemes(ReportPayload::serialize(*item->data), previewCharacters);
    }
    return side;
}

std::optional<std::pair<SyncItem, std::vector<std::string>>>
SyncRecordConflict::mergedItem(const std::optional<AnyJSON>& base, std::int64_t now) const {
    if (!canMerge()) {
        return std::nullopt;
    }
    auto merged = SyncMerge::merge(base, mine->data, theirs.data);
    if (!merged.result) {
        return std::nullopt;
    }
    return std::pair{stamped(theirs, std::move(*merged.result), now), std::move(merged.conflicts)};
}

std::optional<SyncItem> SyncRecordConflict::choiceItem(const std::set<std::string>& chosenTheirs,
                                                       std::int64_t now) const {
    if (!canMerge()) {
        return std::nullopt;
    }
    auto data = SyncMerge::applyChoices(mine->data, theirs.data, chosenTheirs);
    if (!data) {
        return std::nullopt;
    }
    return stamped(theirs, std::move(*data), now);
}

namespace SyncMerge {

std::vector<FieldChoice> fieldChoices(const std::optional<AnyJSON>& mine,
                                      const std::optional<AnyJSON>& theirs) {
    std::vector<FieldChoice> out;
    walk(mine ? &*mine : nullptr, theirs ? &*theirs : nullptr, std::string(), 0, out);
    return out;
}

std::optional<AnyJSON> applyChoices(const std::optional<AnyJSON>& mine,
                                    const std::optional<AnyJSON>& theirs,
                                    const std::set<std::string>& chosenTheirs) {
    std::optional<AnyJSON> data = mine;
    // A set of strings puts "a" before "a.b", so a parent is written first and the choice inside
    // it then lands in the new parent instead of being overwritten by it.
    for (const auto& path : chosenTheirs) {
        const auto members = pieces(path);
        if (members.size() > maxDepth) {
            continue;
        }
        const AnyJSON* server = theirs ? &*theirs : nullptr;
        for (const auto& member : members) {
            // The first member the server lacks leaves `server` null, and `setAt` then removes the
            // path from the local data.
            if (server == nullptr) {
                break;
            }
            server = server->find(member);
        }
        setAt(data, members, server);
    }
    return data;
}

std::optional<SyncConflict> parseConflict(std::string_view body) {
    try {
        const nlohmann::json reply = parseJson(body);
        if (!reply.is_object()) {
            return std::nullopt;
        }
        const auto error = reply.find("error");
        const auto item = reply.find("item");
        // `is_string` has to come before `get_ref`, which throws a JSON library exception on
        // another type, and the handler below catches only `Error`.
        if (error == reply.end() || !error->is_string() ||
            error->get_ref<const std::string&>() != "sync_conflict" || item == reply.end()) {
            return std::nullopt;
        }
        return SyncConflict{syncItemFromJson(*item)};
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace SyncMerge

} // namespace ostrakel
