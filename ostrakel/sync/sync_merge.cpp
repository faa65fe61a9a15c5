// The three-way merge of a record's JSON against the state both sides last agreed on.
#include "ostrakel/sync/sync_merge.hpp"

#include "ostrakel/store/plan_record_merge.hpp"
#include "ostrakel/util/numeric.hpp"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace ostrakel::SyncMerge {

namespace {

using Index = std::unordered_map<std::string, const AnyJSON*>;

// If either pointer is null, the pointers themselves are compared, so an absent value equals only
// another absent value.
bool same(const AnyJSON* a, const AnyJSON* b) {
    return a == nullptr || b == nullptr ? a == b : *a == *b;
}

// One identified element is enough: [{"id":1}, 5] counts as keyed, and the 5 is then treated as
// unmatched.
bool keyed(const AnyJSON::Array& array) {
    for (const auto& element : array) {
        if (identifierKey(element)) {
            return true;
        }
    }
    return false;
}

// Maps identifiers to elements of the array, which must outlive the index. Elements without an
// identifier are skipped, and the first of a duplicated one is used.
Index indexed(const AnyJSON::Array& array) {
    Index index;
    for (const auto& element : array) {
        if (auto key = identifierKey(element)) {
            index.try_emplace(std::move(*key), &element);
        }
    }
    return index;
}

const AnyJSON* lookup(const Index& index, const std::string& key) {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : it->second;
}

// Recursive merge in which value settles what presence and the base can decide, and combined
// handles the rest. objects and arrays call value again for each matched child, one level deeper.
// Conflicts go into the caller's vector, which must outlive the merger.
class Merger {
public:
    explicit Merger(std::vector<std::string>& conflicts) : conflicts_(conflicts) {}

    // Null means absent, and an empty result means the value is removed. With base 1, mine 1 and
    // theirs 2 the result is 2; with mine 3 instead, both sides changed and combined records a
    // conflict and keeps 3.
    std::optional<AnyJSON> value(const AnyJSON* base, const AnyJSON* mine, const AnyJSON* theirs,
                                 const std::string& path, std::size_t depth) {
        if (mine == nullptr && theirs == nullptr) {
            return std::nullopt;
        }
        if (mine == nullptr) {
            // Without a base nothing can have been removed, so the value counts as added by the
            // server.
            if (base == nullptr) {
                return *theirs;
            }
            // The server changed what was removed here, so the removal is kept but reported.
            if (!same(theirs, base)) {
                conflict(path);
            }
            return std::nullopt; // the local removal stands
        }
        if (theirs == nullptr) {
            if (base == nullptr) {
                return *mine;
            }
            if (same(mine, base)) {
                return std::nullopt; // the server's removal stands
            }
            conflict(path);
            return *mine;
        }
        if (base != nullptr) {
            if (same(mine, base)) {
                return *theirs;
            }
            if (same(theirs, base)) {
                return *mine;
            }
        }
        return combined(base, *mine, *theirs, path, depth);
    }

private:
    AnyJSON combined(const AnyJSON* base, const AnyJSON& mine, const AnyJSON& theirs,
                     const std::string& path, std::size_t depth) {
        // Both sides made the same change, or added the same value without a base.
        if (mine == theirs) {
            return mine;
        }
        if (depth < maxDepth) {
            const auto* mineObject = mine.asObject();
            const auto* theirsObject = theirs.asObject();
            if (mineObject != nullptr && theirsObject != nullptr) {
                return objects(base, *mineObject, *theirsObject, path, depth);
            }
            const auto* mineArray = mine.asArray();
            const auto* theirsArray = theirs.asArray();
            // One keyed side suffices, so an empty array still merges with one that has identified
            // elements.
            if (mineArray != nullptr && theirsArray != nullptr &&
                (keyed(*mineArray) || keyed(*theirsArray))) {
                return arrays(base, *mineArray, *theirsArray, path, depth);
            }
        }
        // Left for differing scalars, mixed types, arrays without identifiers and anything at the
        // depth limit.
        conflict(path);
        return mine;
    }

    AnyJSON objects(const AnyJSON* base, const AnyJSON::Object& mine, const AnyJSON::Object& theirs,
                    const std::string& path, std::size_t depth) {
        // If the base was not an object, each member is merged as if it had no base, so none
        // counts as removed.
        const bool baseIsObject = base != nullptr && base->asObject() != nullptr;
        AnyJSON::Object result;
        const auto member = [&](const std::string& key, const AnyJSON* mineMember,
                                const AnyJSON* theirsMember) {
            const AnyJSON* baseMember = baseIsObject ? base->find(key) : nullptr;
            // An empty result leaves the key out, which is how a member's removal takes effect.
            if (auto merged =
                    value(baseMember, mineMember, theirsMember, memberPath(path, key), depth + 1)) {
                result.insert_or_assign(key, std::move(*merged));
            }
        };
        for (const auto& [key, mineMember] : mine) {
            const auto it = theirs.find(key);
            member(key, &mineMember, it == theirs.end() ? nullptr : &it->second);
        }
        // Only keys that mine lacks, so each key of either side is merged exactly once.
        for (const auto& [key, theirsMember] : theirs) {
            if (!mine.contains(key)) {
                member(key, nullptr, &theirsMember);
            }
        }
        return AnyJSON(std::move(result));
    }

    AnyJSON arrays(const AnyJSON* base, const AnyJSON::Array& mine, const AnyJSON::Array& theirs,
                   const std::string& path, std::size_t depth) {
        const AnyJSON::Array* baseArray = base != nullptr ? base->asArray() : nullptr;
        const Index baseIndex = baseArray != nullptr ? indexed(*baseArray) : Index{};
        const Index mineIndex = indexed(mine);
        const Index theirsIndex = indexed(theirs);
        // All elements share the "[]" segment, so conflicts in two elements of a list can give the
        // same path twice.
        const std::string elementPath = memberPath(path, "[]");
        AnyJSON::Array result;
        result.reserve(mine.size() + theirs.size());
        for (const auto& element : mine) {
            const auto key = identifierKey(element);
            const AnyJSON* match = key ? lookup(theirsIndex, *key) : nullptr;
            // An unmatched element is kept without asking the base. When both arrays changed, an
            // element removed on one side returns: base ids 1 and 2, mine 1, theirs 1, 2 and 3
            // give 1, 2 and 3.
            if (match == nullptr) {
                result.push_back(element);
                continue;
            }
            if (auto merged =
                    value(lookup(baseIndex, *key), &element, match, elementPath, depth + 1)) {
                result.push_back(std::move(*merged));
            }
        }
        for (const auto& element : theirs) {
            const auto key = identifierKey(element);
            // An element without an identifier cannot be matched, so it is added even if mine
            // holds an equal one.
            if (!key || !mineIndex.contains(*key)) {
                result.push_back(element);
            }
        }
        return AnyJSON(std::move(result));
    }

    void conflict(const std::string& path) {
        conflicts_.push_back(path.empty() ? std::string(rootPath) : path);
    }

    std::vector<std::string>& conflicts_;
};

} // namespace

MergeResult merge(const std::optional<AnyJSON>& base, const std::optional<AnyJSON>& mine,
                  const std::optional<AnyJSON>& theirs) {
    MergeResult out;
    // The merger writes straight into out.conflicts, so out has to exist before it.
    Merger merger(out.conflicts);
    out.result = merger.value(base ? &*base : nullptr, mine ? &*mine : nullptr,
                              theirs ? &*theirs : nullptr, std::string(), 0);
    return out;
}

// Tries the text key first and then a numeric "id": 7.9 is truncated to 7 and gives "7", the same
// key as the text "7".
std::optional<std::string> identifierKey(const AnyJSON& element) {
    if (auto text = PlanRecordMerge::matchKey(element)) {
        return text;
    }
    const AnyJSON* id = element.find("id");
    const double* number = id != nullptr ? id->asNumber() : nullptr;
    if (number == nullptr) {
        return std::nullopt;
    }
    // Truncated first, so the guarded conversion has nothing left to round.
    const auto whole = roundedInt64(std::trunc(*number));
    if (!whole) {
        return std::nullopt;
    }
    // The longest 64-bit value, with its sign, takes 20 characters, so the buffer cannot run out.
    // to_chars writes no terminator, hence the string built from a range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, *whole).ptr;
    return std::string(digits, end);
}

// A dot inside a key is not escaped, so a root key "a.b" and the member b of a give the same path.
std::string memberPath(std::string_view parent, std::string_view key) {
    std::string path(parent);
    if (!path.empty()) {
        path += '.';
    }
    path += key;
    return path;
}

} // namespace ostrakel::SyncMerge
