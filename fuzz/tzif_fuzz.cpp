// Fuzz target: a zone file's bytes as the zone lookup reads them, then offsets and local times
// asked of what read, across the listed changes and far past them.
#include "ostrakel/util/tzif_zone.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto zone = ostrakel::TzifZone::parse(bytes);
    // The rule string alone, as a file's last line would hold it.
    (void)ostrakel::ZoneRule::parse(bytes.substr(0, 256));
    if (!zone) {
        return 0;
    }
    constexpr std::int64_t probes[] = {std::int64_t{-1} << 62,
                                       -2'000'000'000,
                                       -1,
                                       0,
                                       1'719'835'200,
                                       2'000'000'000,
                                       3'500'000'000,
                                       4'000'000'000'000,
                                       std::int64_t{1} << 62};
    for (const std::int64_t at : probes) {
        (void)zone->offsetAt(at);
        (void)zone->resolve(at, ostrakel::TzifZone::Repeated::earlier);
        (void)zone->resolve(at, ostrakel::TzifZone::Repeated::later);
    }
    return 0;
}
