// The local copy of the community atlas feed, its stored text and the atlas JSON helpers.
#include "ostrakel/community/atlas_feed_cache.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/sync_coding.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <utility>

namespace ostrakel {

namespace {

/// Same bound as the shared encoder: beyond it doubles stop being exact integers.

const std::string* textOf(const AnyJSON::Object& o, std::string_view key) {
    // Null stands for both a missing member and one that is not a string, so callers handle the
    // two alike.
    const auto it = o.find(key);
    return it == o.end() ? nullptr : it->second.asString();
}

const AnyJSON* memberOf(const AnyJSON::Object& o, std::string_view key) {
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &it->second;
}

bool isTrue(const AnyJSON::Object& o, std::string_view key) {
    const AnyJSON* v = memberOf(o, key);
    return v != nullptr && v->asBool() != nullptr && *v->asBool();
}

// Entries that are not objects are dropped and the rest kept. Each datum keeps its own "seq",
// because no replacement is passed to `fromJSON`.
std::map<std::string, AtlasDatum> datumsOf(const AnyJSON* member) {
    std::map<std::string, AtlasDatum> values;
    if (member == nullptr || member->asObject() == nullptr) {
        return values;
    }
    for (const auto& [key, value] : *member->asObject()) {
        if (const auto* object = value.asObject()) {
            values.emplace(key, AtlasDatum::fromJSON(*object));
        }
    }
    return values;
}

} // namespace

AnyJSON AtlasDatum::toJSON() const {
    AnyJSON::Object o;
    o.emplace("value", value);
    o.emplace("unit", unit ? AnyJSON(*unit) : AnyJSON(nullptr));
    o.emplace("class", cls);
    o.emplace("seq", seq);
    if (provenance) {
        o.emplace("provenance", *provenance);
    }
    if (planningEligible) {
        o.emplace("planningEligible", true);
    }
    return o;
}

AtlasDatum AtlasDatum::fromJSON(const AnyJSON::Object& object, std::optional<std::int64_t> seq) {
    AtlasDatum d;
    if (const AnyJSON* v = memberOf(object, "value")) {
        d.value = *v;
    }
    if (const std::string* unit = textOf(object, "unit")) {
        d.unit = *unit;
    }
    if (const std::string* cls = textOf(object, "class")) {
        d.cls = *cls;
    }
    // `applyBatch` compares this number with an item's "prev" or "target", so a datum stored
    // without a readable one counts as change 0.
    d.seq = seq ? *seq : AtlasJ::integer(memberOf(object, "seq")).value_or(0);
    if (const AnyJSON* p = memberOf(object, "provenance"); p != nullptr && p->asObject()) {
        d.provenance = *p->asObject();
    }
    d.planningEligible = isTrue(object, "planningEligible");
    return d;
}

AnyJSON AtlasCache::toJSON() const {
    AnyJSON::Object o;
    o.emplace("schema", AtlasSync::cacheSchema);
    o.emplace("datasetId", datasetId ? AnyJSON(*datasetId) : AnyJSON(nullptr));
    o.emplace("seq", seq);
    AnyJSON::Object stored;
    for (const auto& [key, datum] : values) {
        stored.emplace(key, datum.toJSON());
    }
    o.emplace("values", std::move(stored));
    AnyJSON::Array list;
    list.reserve(reverted.size());
    for (const std::int64_t s : reverted) {
        list.emplace_back(s);
    }
    o.emplace("reverted", std::move(list));
    o.emplace("needsResync", needsResync);
    return o;
}

std::string AtlasCache::toText() const {
    return AtlasJ::text(toJSON());
}

std::map<std::string, AtlasDatum> AtlasCache::ofVizu(std::string_view vizuId) const {
    std::map<std::string, AtlasDatum> result;
    // Keys sort after their prefix, so the cave's keys lie in one run from the prefix on.
    for (auto it = values.lower_bound(std::string(vizuId)); it != values.end(); ++it) {
        const std::string& key = it->first;
        if (key.compare(0, vizuId.size(), vizuId) != 0) {
            break;
        }
        // Neighbours that merely share the prefix are skipped, not taken as the end of the run:
        // for "cave", the key "cave-b#x" sorts between "cave#x" and "cave/r/a#x", and stopping
        // there would lose the cave's parts.
        if (key.size() > vizuId.size() &&
            (key[vizuId.size()] == '#' || key[vizuId.size()] == '/')) {
            result.insert(*it);
        }
    }
    return result;
}

namespace AtlasSync {

// The base is initialised before the members, so the message is built from `code` before `code` is
// moved away.
ApplyError::ApplyError(std::string code, AtlasCache cache)
    : Error("atlas feed: " + code), code_(std::move(code)), cache_(std::move(cache)) {}

bool isFeedSchema(const AnyJSON* schema) {
    constexpr std::string_view prefix = "atlas-sync/";
    const std::string* text = schema == nullptr ? nullptr : schema->asString();
    if (text == nullptr || !text->starts_with(prefix)) {
        return false;
    }
    const std::string_view rest = std::string_view(*text).substr(prefix.size());
    // Compares the whole major version, not its first digit: "atlas-sync/1.4" and "atlas-sync/1"
    // pass, while "atlas-sync/10.0" yields "10" and fails.
    return rest.substr(0, rest.find('.')) == "1";
}

AtlasCache migrate(const std::optional<AnyJSON>& stored) {
    const AnyJSON::Object* o = stored ? stored->asObject() : nullptr;
    if (o == nullptr || o->empty()) {
        return {};
    }
    AtlasCache cache;
    // Read before the schema is looked at, because the early return for the older form hands back
    // a cache holding just this.
    if (const std::string* id = textOf(*o, "datasetId")) {
        cache.datasetId = *id;
    }
    // A "schema" member that is not a string also reads as null here and is treated as the older
    // form.
    const std::string* schema = textOf(*o, "schema");
    if (schema == nullptr || *schema == "atlas-cache/0") {
        // The older form is fetched again whole; only the dataset it followed is kept.
        return cache;
    }
    if (*schema != cacheSchema) {
        throw ApplyError("unsupported_cache", {});
    }
    cache.values = datumsOf(memberOf(*o, "values"));
    // This becomes the `since` of the next feed request; without a readable number the feed is
    // asked for from 0.
    cache.seq = AtlasJ::integer(memberOf(*o, "seq")).value_or(0);
    if (const AnyJSON* r = memberOf(*o, "reverted"); r != nullptr && r->asArray()) {
        for (const AnyJSON& element : *r->asArray()) {
            // Unreadable elements are skipped one at a time, so the remaining numbers keep their
            // order.
            if (const auto s = AtlasJ::integer(&element)) {
                cache.reverted.push_back(*s);
            }
        }
    }
    cache.needsResync = isTrue(*o, "needsResync");
    return cache;
}

AtlasCache read(const std::optional<std::string_view>& text) {
    if (!text) {
        return {};
    }
    const std::optional<AnyJSON> json = AtlasJ::parse(*text);
    if (!json) {
        return {};
    }
    try {
        // `migrate` throws for a schema it does not know. The empty cache returned instead has seq
        // 0, so the stored copy is given up and the next sync asks from the beginning.
        return migrate(json);
    } catch (const ApplyError&) {
        return {};
    }
}

AtlasCache loadSnapshot(const AnyJSON::Object& snapshot,
                        const std::optional<AtlasCache>& previous) {
    if (!isFeedSchema(memberOf(snapshot, "schema"))) {
        throw ApplyError("unsupported_schema", previous.value_or(AtlasCache{}));
    }
    // Starts from a fresh cache, so no earlier value is merged in and `needsResync` is false
    // again, which is how a marked cache loses its mark.
    AtlasCache cache;
    cache.values = datumsOf(memberOf(snapshot, "data"));
    if (const std::string* id = textOf(snapshot, "datasetId")) {
        // The snapshot's own dataset wins, then the previous cache's, then the built-in one.
        // Unlike `applyBatch`, a name that differs from the previous one is accepted and replaces
        // it.
        cache.datasetId = *id;
    } else if (previous && previous->datasetId) {
        cache.datasetId = previous->datasetId;
    } else {
        cache.datasetId = std::string(dataset);
    }
    cache.seq = AtlasJ::integer(memberOf(snapshot, "seq")).value_or(0);
    if (previous) {
        cache.reverted = previous->reverted;
    }
    return cache;
}

} // namespace AtlasSync

} // namespace ostrakel
