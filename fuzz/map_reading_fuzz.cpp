// Fuzz target: a map reading and fixes from outside text, then their conversion to a network.
#include "ostrakel/cave/network/vizu_route_read.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

using namespace ostrakel;

void mapReadingCheck(bool ok) {
    if (!ok) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    // The reading, an optional 0x1F and the fixes after it; the first byte picks the scale.
    const double scales[] = {0.05, 1, 0.5, 1e-300, 1e300};
    const double mPerPx = size == 0 ? 1 : scales[static_cast<std::uint8_t>(all[0]) % 5];
    const std::string_view body = size == 0 ? all : all.substr(1);
    const auto split = body.find('\x1f');
    const std::string_view readingText = body.substr(0, split);
    const std::string_view fixText =
        split == std::string_view::npos ? std::string_view{} : body.substr(split + 1);
    try {
        const auto reading = VizuRouteRead::readReading(readingText);
        VizuRouteRead::Fixes fixes;
        if (!fixText.empty()) {
            try {
                fixes = VizuRouteRead::readFixes(fixText);
            } catch (const Error&) {
            }
        }
        const auto net = VizuRouteRead::network(reading, mPerPx, fixes, "fuzz");
        mapReadingCheck(net.profile.stations.size() <= 2000 + reading.arrows.size());
        for (const auto& s : net.profile.stations) {
            mapReadingCheck(s.x && s.y && std::isfinite(*s.x) && std::isfinite(*s.y));
        }
        for (const auto& leg : net.profile.legs) {
            mapReadingCheck(std::isfinite(leg.lengthM) && leg.lengthM >= 0);
            mapReadingCheck(net.profile.station(leg.from) != nullptr &&
                            net.profile.station(leg.to) != nullptr);
        }
    } catch (const Error&) {
        // Refused readings are the expected outcome of most inputs.
    }
    return 0;
}
