// The photos the account server keeps for the account, and the account's photo storage use.
#include "ostrakel/sync/server_photo.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::json toJson(const ServerPhoto& photo) {
    nlohmann::json json = nlohmann::json::object();
    json["id"] = photo.id;
    json["file_type"] = photo.fileType;
    json["size"] = photo.size;
    if (photo.sha256) {
        json["sha256"] = *photo.sha256;
    }
    if (photo.createdAt) {
        json["created_at"] = *photo.createdAt;
    }
    return json;
}

ServerPhoto serverPhotoFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "ServerPhoto");
    return ServerPhoto{r.requiredText("id"), r.requiredText("file_type"), r.requiredInteger("size"),
                       r.optionalText("sha256"), r.optionalInteger("created_at")};
}

nlohmann::json toJson(const PhotoUsage& usage) {
    nlohmann::json json = nlohmann::json::object();
    json["usedBytes"] = usage.usedBytes;
    json["quotaBytes"] = usage.quotaBytes;
    if (usage.maxBytes) {
        json["maxBytes"] = *usage.maxBytes;
    }
    if (usage.count) {
        json["count"] = *usage.count;
    }
    return json;
}

PhotoUsage photoUsageFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "PhotoUsage");
    return PhotoUsage{r.requiredInteger("usedBytes"), r.requiredInteger("quotaBytes"),
                      r.optionalInteger("maxBytes"), r.optionalInteger("count")};
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::ServerPhoto>::operator()(const ostrakel::ServerPhoto& photo) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(photo.id));
    ostrakel::hashCombine(seed, std::hash<std::string>{}(photo.fileType));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(photo.size));
    ostrakel::hashOptional(seed, photo.sha256);
    ostrakel::hashOptional(seed, photo.createdAt);
    return seed;
}

std::size_t
std::hash<ostrakel::PhotoUsage>::operator()(const ostrakel::PhotoUsage& usage) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(usage.usedBytes));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(usage.quotaBytes));
    ostrakel::hashOptional(seed, usage.maxBytes);
    ostrakel::hashOptional(seed, usage.count);
    return seed;
}
