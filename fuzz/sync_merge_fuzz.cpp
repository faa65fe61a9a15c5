// Fuzz target: server data merged with local data. The input is read as a reply body; an
// array of three values is taken as base, local and server version, anything else as the
// server's version of a record whose local version lacks its first member. The pulled version
// is also set against the local one as a sync does before it pushes, and the conflict screen's
// words are made of both. Also read as a conflict error reply.
#include "ostrakel/sync/sync_bases.hpp"
#include "ostrakel/sync/sync_conflict.hpp"
#include "ostrakel/sync/sync_conflict_text.hpp"
#include "ostrakel/sync/sync_extras.hpp"
#include "ostrakel/sync/sync_merge.hpp"
#include "ostrakel/sync/sync_reconcile.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string_view>

namespace {

using namespace ostrakel;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

/// Keys that `applyChoices` cannot tell apart from paths: empty, dotted, or the root's name.
bool plainKeys(const AnyJSON& value, std::size_t depth = 0) {
    if (depth > SyncMerge::maxDepth) {
        return true;
    }
    if (const auto* object = value.asObject()) {
        for (const auto& [key, member] : *object) {
            if (key.empty() || key.find('.') != std::string::npos || key == SyncMerge::rootPath ||
                !plainKeys(member, depth + 1)) {
                return false;
            }
        }
    }
    if (const auto* array = value.asArray()) {
        for (const auto& element : *array) {
            if (!plainKeys(element, depth + 1)) {
                return false;
            }
        }
    }
    return true;
}

void mergeChecks(const std::optional<AnyJSON>& base, const std::optional<AnyJSON>& mine,
                 const std::optional<AnyJSON>& theirs) {
    const auto merged = SyncMerge::merge(base, mine, theirs);
    if (mine && theirs) {
        check(merged.result.has_value());
        // A merged record is written like any other: no deeper than what it was made of.
        (void)SyncCoding::encode(*merged.result);
    }
    for (const auto& path : merged.conflicts) {
        check(!path.empty());
    }
    const auto same = SyncMerge::merge(base, theirs, theirs);
    check(same.result == theirs && same.conflicts.empty());

    const auto choices = SyncMerge::fieldChoices(mine, theirs);
    check(choices.empty() == (mine == theirs));
    if (mine && theirs && plainKeys(*mine) && plainKeys(*theirs)) {
        std::set<std::string> all;
        for (const auto& choice : choices) {
            all.insert(choice.path);
        }
        check(SyncMerge::applyChoices(mine, theirs, all) == theirs);
        check(SyncMerge::applyChoices(mine, theirs, {}) == mine);
    }

    const auto extras = SyncExtras::extras(theirs, mine);
    const auto restored = SyncExtras::merge(extras, mine);
    if (mine && mine->asObject() && restored) {
        // The local record's own members always stand.
        for (const auto& [key, member] : *mine->asObject()) {
            const AnyJSON* kept = restored->find(key);
            check(kept != nullptr && (member.asObject() != nullptr || *kept == member));
        }
    }
    if (theirs) {
        (void)SyncExtras::withoutKnown(*theirs, "");
    }

    if (mine && theirs) {
        const SyncRecordConflict conflict{"plans", "id", SyncItem{"plans", "ID", mine, 1, false},
                                          SyncItem{"plans", "id", theirs, 2, false}};
        (void)SyncRecordConflict::side(conflict.mine);
        if (const auto resolved = conflict.mergedItem(base, 3)) {
            check(resolved->first.data == merged.result);
        }
        (void)conflict.choiceItem({"<root>"}, 3);
        for (const auto& difference : SyncConflictText::differences(conflict)) {
            check(!difference.path.empty() && !difference.mine.empty() &&
                  !difference.theirs.empty());
        }
        (void)SyncConflictText::heading(conflict);
    }

    // The pulled version set against a local edit made on the base: applied, merged or held,
    // never dropped in silence.
    if (theirs) {
        const std::optional<AnyJSON> synced = base ? base : mine;
        SyncEngine::HashTable hashes;
        SyncBases::Map bases;
        if (synced) {
            hashes["plans/id"] = SyncEngine::recordHash(synced);
            bases["plans/id"] = *synced;
        }
        std::vector<SyncItem> local;
        if (mine) {
            local.push_back(SyncItem{"plans", "ID", mine, 1, false});
        }
        const auto outcome = SyncReconcile::reconcile({SyncItem{"plans", "id", theirs, 2, false}},
                                                      local, hashes, bases, {}, {}, 3);
        check(outcome.apply.size() == outcome.server.size());
        check(outcome.apply.size() + outcome.conflicts.size() <= 1);
        if (SyncEngine::recordHash(theirs) != SyncEngine::recordHash(synced)) {
            check(outcome.apply.size() + outcome.conflicts.size() == 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)SyncMerge::parseConflict(text);
    std::optional<AnyJSON> value;
    try {
        value = AnyJSON::fromJson(SyncCoding::decode(text));
    } catch (const Error&) {
        return 0;
    }
    const auto* triple = value->asArray();
    if (triple != nullptr && triple->size() == 3) {
        const auto side = [&](std::size_t i) {
            return (*triple)[i].isNull() ? std::nullopt : std::optional<AnyJSON>((*triple)[i]);
        };
        mergeChecks(side(0), side(1), side(2));
        return 0;
    }
    std::optional<AnyJSON> local = value;
    if (auto* object = local->asObject(); object && !object->empty()) {
        object->erase(object->begin());
    }
    mergeChecks(std::nullopt, local, value);
    mergeChecks(value, local, value);
    return 0;
}
