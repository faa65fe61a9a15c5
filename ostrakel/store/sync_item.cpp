// One record of one collection as record sync moves it to and from the account server.
#include "ostrakel/store/sync_item.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::json toJson(const SyncItem& item) {
    nlohmann::json record = nlohmann::json::object();
    record["collection"] = item.collection;
    record["id"] = item.id;
    // The key is omitted rather than written as null; syncItemFromJson reads both forms as absent.
    if (item.data) {
        record["data"] = toJson(*item.data);
    }
    record["updatedAt"] = item.updatedAt;
    record["deleted"] = item.deleted;
    return record;
}

SyncItem syncItemFromJson(const nlohmann::json& record) {
    const detail::RecordReader r(record, "SyncItem");
    SyncItem item;
    item.collection = r.requiredText("collection");
    item.id = r.requiredText("id");
    if (const auto* data = r.present("data")) {
        // The wrapper supplies the place, "data" within SyncItem, for errors raised while the
        // nested value is decoded.
        item.data = detail::withPath("SyncItem", "data", std::nullopt,
                                     [&] { return AnyJSON::fromJson(*data); });
    }
    item.updatedAt = r.requiredInteger("updatedAt");
    item.deleted = r.requiredFlag("deleted");
    return item;
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::SyncItem>::operator()(const ostrakel::SyncItem& item) const noexcept {
    // Mixes in the same five fields that the defaulted == compares. A new field left out here
    // would keep equal items hashing alike, but items differing only in that field would collide.
    // The function is noexcept, so an exception from a nested hash would end the program.
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(item.collection));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(item.id));
    ostrakel::hashOptional(seed, item.data);
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(item.updatedAt));
    ostrakel::hashCombine(seed, item.deleted ? 1u : 0u);
    return seed;
}
