// UDDF waypoint tank pressures, from the same pass that reads the dives.
#include "ostrakel/divefile/uddf_tanks.hpp"

#include "ostrakel/divefile/xml_dives_internal.hpp"

namespace ostrakel::DiveTanks {

std::vector<std::vector<Series>> uddf(std::span<const std::uint8_t> data) {
    return detail::tankLists(detail::parseUddf(data));
}

} // namespace ostrakel::DiveTanks
