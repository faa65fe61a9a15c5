// One page of the community atlas feed applied to the cache, all or nothing, and the atlas keys.
#include "ostrakel/community/atlas_feed_apply.hpp"

#include <utility>

namespace ostrakel::AtlasSync {

namespace {

// Applies one feed page to a cache by editing copies of its values and reverted list, and splits
// atlas keys at their first "#" to tell which fields are navigation. `applyBatch` checks the
// schema and dataset, then walks the items in order, letting each new one through only if it
// directly follows the running sequence number and names the change that produced the value now
// held. A failed check goes through `refuse`, which throws with a copy of the starting cache, so
// half-edited copies are dropped. The result is assembled only after the last item has passed.
const AnyJSON* memberOf(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

// The item's own class wins. `fromJSON` fills in "reference" when there is none, so the member has
// to be looked up again here to tell a missing class from a sent one.
AtlasDatum datumOf(const AnyJSON::Object& item, std::int64_t seq, std::string defaultClass) {
    AtlasDatum d = AtlasDatum::fromJSON(item, seq);
    const AnyJSON* cls = memberOf(item, "class");
    if (cls == nullptr || cls->asString() == nullptr) {
        d.cls = std::move(defaultClass);
    }
    return d;
}

/// A conflict marks the kept cache for a snapshot; every other refusal keeps it as it was.
[[noreturn]] void refuse(const AtlasCache& base, std::string_view code) {
    AtlasCache kept = base;
    if (code == "conflict") {
        kept.needsResync = true;
    }
    throw ApplyError(std::string(code), std::move(kept));
}

} // namespace

const std::set<std::string, std::less<>>& navigationFields() {
    static const std::set<std::string, std::less<>> fields = {"section.depthM", "section.lengthM",
                                                              "section.connectsTo"};
    return fields;
}

std::string entityOf(std::string_view key) {
    return std::string(key.substr(0, key.find('#')));
}

// Later "#" characters stay in the field: "a#b#c" gives "b#c".
std::string fieldOf(std::string_view key) {
    const auto hash = key.find('#');
    return hash == std::string_view::npos ? std::string() : std::string(key.substr(hash + 1));
}

std::string classOf(std::string_view key) {
    return navigationFields().contains(fieldOf(key)) ? "navigation" : "reference";
}

AtlasCache applyBatch(const std::optional<AtlasCache>& given, const AnyJSON::Object& page) {
    const AtlasCache base = given.value_or(AtlasCache{});
    if (!isFeedSchema(memberOf(page, "schema"))) {
        refuse(base, "unsupported_schema");
    }
    std::optional<std::string> pageDataset;
    if (const AnyJSON* d = memberOf(page, "datasetId"); d != nullptr && d->asString()) {
        pageDataset = *d->asString();
    }
    // A cache without a dataset, or with an empty one, accepts whatever the page names. Once it
    // has one, a page that names none is refused too, since an empty optional never equals a
    // filled one.
    if (base.datasetId && !base.datasetId->empty() && pageDataset != base.datasetId) {
        refuse(base, "dataset_mismatch");
    }

    std::int64_t cur = base.seq;
    auto values = base.values;
    auto reverted = base.reverted;
    static const AnyJSON::Array noItems;
    const AnyJSON* itemsMember = memberOf(page, "items");
    const AnyJSON::Array& items =
        itemsMember != nullptr && itemsMember->asArray() ? *itemsMember->asArray() : noItems;
    for (const AnyJSON& element : items) {
        const AnyJSON::Object* item = element.asObject();
        if (item == nullptr || item->empty()) {
            refuse(base, "gap");
        }
        const auto s = AtlasJ::integer(memberOf(*item, "seq"));
        if (!s) {
            refuse(base, "gap");
        }
        // This test must come before the gap test, so that overlapping pages are harmless: with
        // `cur` at 5, items 4 and 5 are skipped and 6 is applied. Skipped items have neither key
        // nor op checked.
        if (*s <= cur) {
            continue;
        }
        if (*s != cur + 1) {
            refuse(base, "gap");
        }
        const AnyJSON* keyMember = memberOf(*item, "key");
        if (keyMember == nullptr || keyMember->asString() == nullptr) {
            refuse(base, "conflict");
        }
        const AnyJSON* opMember = memberOf(*item, "op");
        if (opMember == nullptr || opMember->asString() == nullptr) {
            refuse(base, "unsupported_op");
        }
        const std::string& key = *keyMember->asString();
        const std::string& op = *opMember->asString();
        const auto held = values.find(key);
        // Copied out now because a revert erases or overwrites the held value before its number is
        // added to `reverted`.
        const std::optional<std::int64_t> heldSeq =
            held == values.end() ? std::nullopt : std::optional(held->second.seq);
        if (op == "revert") {
            const auto target = AtlasJ::integer(memberOf(*item, "target"));
            if (!heldSeq || !target || *target != *heldSeq) {
                refuse(base, "conflict");
            }
            const AnyJSON* absence = memberOf(*item, "restoresAbsence");
            if (absence != nullptr && absence->asBool() && *absence->asBool()) {
                values.erase(held);
            } else {
                // The restored value takes the revert's number, not the target's. If item 9
                // reverts target 7, the key then holds seq 9, `reverted` gains 7, and the next
                // change must give 9 as its "prev".
                held->second = datumOf(*item, *s, held->second.cls);
            }
            reverted.push_back(*heldSeq);
        } else if (op == "set" || op == "remove" || op == "redirect") {
            // Both sides are optional and two empty ones are equal, so an item with no readable
            // "prev" fits only a key that is not held.
            if (AtlasJ::integer(memberOf(*item, "prev")) != heldSeq) {
                refuse(base, "conflict");
            }
            if (op == "remove") {
                if (held != values.end()) {
                    values.erase(held);
                }
            } else {
                values.insert_or_assign(key, datumOf(*item, *s, "reference"));
            }
        } else {
            refuse(base, "unsupported_op");
        }
        // Moves on even when a remove found nothing to erase; otherwise the next item would look
        // like a gap.
        cur = *s;
    }

    AtlasCache result;
    result.datasetId = pageDataset ? pageDataset : base.datasetId;
    result.seq = cur;
    result.values = std::move(values);
    result.reverted = std::move(reverted);
    result.needsResync = false;
    return result;
}

} // namespace ostrakel::AtlasSync
