// A named dive site at a position, as the log tests place dives near it.
#pragma once

#include "ostrakel/places/dive_site.hpp"

#include <string>
#include <utility>

namespace ostrakel::tests {

inline DiveSite siteAt(std::string name, double latitude, double longitude) {
    DiveSite s;
    s.name = std::move(name);
    s.latitude = latitude;
    s.longitude = longitude;
    return s;
}

} // namespace ostrakel::tests
