// Extra minutes the diver adds to the decompression stop at one depth.
#include "ostrakel/model/stop_padding.hpp"

#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_members_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"

namespace ostrakel {

nlohmann::json toJson(const StopPadding& padding) {
    nlohmann::json json = nlohmann::json::object();
    detail::putNumber(json, "depthM", padding.depthM, "StopPadding");
    detail::putNumber(json, "minutes", padding.minutes, "StopPadding");
    return json;
}

StopPadding stopPaddingFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, "StopPadding");
    return StopPadding(r.requiredNumber("depthM"), r.requiredNumber("minutes"));
}

} // namespace ostrakel

std::size_t
std::hash<ostrakel::StopPadding>::operator()(const ostrakel::StopPadding& padding) const noexcept {
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, ostrakel::hashDouble(padding.depthM));
    ostrakel::hashCombine(seed, ostrakel::hashDouble(padding.minutes));
    return seed;
}
