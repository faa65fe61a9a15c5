// Laying a plan's current values onto a kept plan record of the other record style.
#include "ostrakel/store/plan_record_merge.hpp"

#include "ostrakel/util/text_case.hpp"
#include "ostrakel/util/uuid.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ostrakel::PlanRecordMerge {

namespace {

// Lays new JSON onto a stored tree and prunes the result, through two recursive walks that read
// their inputs and build fresh trees. merge alone cannot tell a key the plan has lost from one
// this system never knew, as both exist only on the stored side, so dropDetached takes the merged
// tree afterwards and decides with the help of two more trees. Both walks pair array elements by
// matchKey and pairByIdentifier, and both count depth from 0 to bound the recursion.
bool contains(std::span<const std::string_view> keys, std::string_view key) noexcept {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<std::optional<std::string>> keysOf(const AnyJSON::Array& elements) {
    std::vector<std::optional<std::string>> keys;
    keys.reserve(elements.size());
    for (const auto& element : elements) {
        keys.push_back(matchKey(element));
    }
    return keys;
}

AnyJSON mergeAt(const AnyJSON& value, const AnyJSON* stored,
                std::span<const std::string_view> replacing, std::size_t depth) {
    if (stored == nullptr || depth >= kMaxJsonNesting) {
        return value;
    }
    const auto* newObject = value.asObject();
    const auto* storedObject = stored->asObject();
    if (newObject != nullptr && storedObject != nullptr) {
        AnyJSON::Object result;
        // The first pass copies only what the new object lacks, the second lays on every new
        // member. Stored {"a":1,"b":2} with new {"b":3,"c":4} gives {"a":1,"b":3,"c":4}.
        for (const auto& [key, member] : *storedObject) {
            if (!newObject->contains(key)) {
                result.emplace_hint(result.end(), key, member);
            }
        }
        for (const auto& [key, member] : *newObject) {
            // A replaced member skips the recursion, so keys that only its stored value has are
            // lost. Nested calls get an empty list, so the same name deeper down merges as usual.
            if (contains(replacing, key)) {
                result.insert_or_assign(key, member);
                continue;
            }
            const auto it = storedObject->find(key);
            result.insert_or_assign(
                key,
                mergeAt(member, it == storedObject->end() ? nullptr : &it->second, {}, depth + 1));
        }
        return AnyJSON(std::move(result));
    }
    const auto* newArray = value.asArray();
    const auto* storedArray = stored->asArray();
    if (newArray != nullptr && storedArray != nullptr) {
        // One entry per new element, at the same index, pointing into the stored array. Elements
        // without an "id" text, such as plain numbers, have no partner and are taken as they are.
        const auto pairs = pairByIdentifier(keysOf(*newArray), *storedArray);
        AnyJSON::Array result;
        result.reserve(newArray->size());
        for (std::size_t i = 0; i < newArray->size(); ++i) {
            const AnyJSON& element = (*newArray)[i];
            result.push_back(pairs[i] != nullptr ? mergeAt(element, pairs[i], {}, depth + 1)
                                                 : element);
        }
        return AnyJSON(std::move(result));
    }
    const auto* newText = value.asString();
    const auto* storedText = stored->asString();
    // The UUID test confines this to identifiers: a name changed from "Reef" to "reef" differs
    // only in case too, but takes the new spelling.
    if (newText != nullptr && storedText != nullptr && *newText != *storedText &&
        isUuidText(*newText) && lowerCased(*newText) == lowerCased(*storedText)) {
        // The same identifier in another letter case: keep the form the other side wrote.
        return *stored;
    }
    // Reached by plain values and by values of different kinds, for instance an object over a
    // stored null.
    return value;
}

AnyJSON dropAt(const AnyJSON& merged, const AnyJSON& known, const AnyJSON& current,
               std::size_t depth) {
    if (depth >= kMaxJsonNesting) {
        return merged;
    }
    const auto* mergedArray = merged.asArray();
    const auto* knownArray = known.asArray();
    const auto* currentArray = current.asArray();
    if (mergedArray != nullptr && knownArray != nullptr && currentArray != nullptr) {
        // The keys come from the merged array, whose identifiers may carry the stored letter case;
        // matchKey lower-cases them, so they still find their partners in the current array.
        const auto keys = keysOf(*mergedArray);
        const auto knownPairs = pairByIdentifier(keys, *knownArray);
        const auto currentPairs = pairByIdentifier(keys, *currentArray);
        AnyJSON::Array result;
        result.reserve(mergedArray->size());
        for (std::size_t i = 0; i < mergedArray->size(); ++i) {
            const AnyJSON& element = (*mergedArray)[i];
            // Without a partner on both sides there is nothing to compare with, so the element
            // stays unpruned.
            if (knownPairs[i] != nullptr && currentPairs[i] != nullptr) {
                result.push_back(dropAt(element, *knownPairs[i], *currentPairs[i], depth + 1));
            } else {
                result.push_back(element);
            }
        }
        return AnyJSON(std::move(result));
    }
    const auto* mergedObject = merged.asObject();
    const auto* knownObject = known.asObject();
    const auto* currentObject = current.asObject();
    if (mergedObject != nullptr && knownObject != nullptr && currentObject != nullptr) {
        AnyJSON::Object result;
        for (const auto& [key, member] : *mergedObject) {
            const auto knownIt = knownObject->find(key);
            // This test must come before the one on the current object, or unknown keys would be
            // dropped as well. Merged {"x":1,"y":2,"z":3} with known {"y":2,"z":3} and current
            // {"z":3} gives {"x":1,"z":3}.
            if (knownIt == knownObject->end()) {
                result.emplace_hint(result.end(), key, member); // a key this system does not know
                continue;
            }
            const auto currentIt = currentObject->find(key);
            if (currentIt == currentObject->end()) {
                continue; // known, and gone from the plan
            }
            result.emplace_hint(result.end(), key,
                                dropAt(member, knownIt->second, currentIt->second, depth + 1));
        }
        return AnyJSON(std::move(result));
    }
    return merged;
}

} // namespace

AnyJSON merge(const AnyJSON& value, const AnyJSON* stored,
              std::span<const std::string_view> replacing) {
    return mergeAt(value, stored, replacing, 0);
}

AnyJSON withNulls(AnyJSON value, std::span<const std::string_view> keys) {
    if (auto* object = value.asObject()) {
        for (const auto key : keys) {
            // try_emplace leaves a member that already exists untouched, so a real value is never
            // overwritten and a repeated key does no harm.
            object->try_emplace(std::string(key), nullptr);
        }
    }
    return value;
}

AnyJSON dropDetached(const AnyJSON& merged, const AnyJSON& known, const AnyJSON& current) {
    return dropAt(merged, known, current, 0);
}

// The result has one entry per key, and its pointers are valid only while the stored array lives
// unchanged. Stored ids a, b, a with keys a, a, a give the first element, the third, then nullptr.
std::vector<const AnyJSON*> pairByIdentifier(std::span<const std::optional<std::string>> keys,
                                             const AnyJSON::Array& stored) {
    // Stored elements per identifier, in order, and how many of them are taken.
    std::unordered_map<std::string, std::pair<std::vector<const AnyJSON*>, std::size_t>> byKey;
    for (const auto& element : stored) {
        if (auto key = matchKey(element)) {
            byKey[std::move(*key)].first.push_back(&element);
        }
    }
    std::vector<const AnyJSON*> pairs;
    pairs.reserve(keys.size());
    for (const auto& key : keys) {
        const AnyJSON* match = nullptr;
        if (key) {
            if (const auto it = byKey.find(*key); it != byKey.end()) {
                // Bound by reference, so the raised count is seen by the next key with the same
                // identifier.
                auto& [elements, taken] = it->second;
                if (taken < elements.size()) {
                    match = elements[taken++];
                }
            }
        }
        pairs.push_back(match);
    }
    return pairs;
}

std::optional<std::string> matchKey(const AnyJSON& element) {
    const auto* object = element.asObject();
    if (object == nullptr || object->empty()) {
        return std::nullopt;
    }
    const auto* id = element.find("id");
    // An "id" that is not a text, such as a number, counts as no identifier.
    if (id == nullptr || id->asString() == nullptr) {
        return std::nullopt;
    }
    return lowerCased(*id->asString());
}

std::string lowerCased(std::string_view text) {
    // The qualified name is needed: unqualified, the call would find this function itself and
    // recurse without end.
    return ostrakel::lowerCased(text);
}

bool isUuidText(std::string_view text) noexcept {
    return Uuid::parse(text).has_value();
}

} // namespace ostrakel::PlanRecordMerge
