// Unit systems, conversions and display formats of every metric quantity.
#include "ostrakel/model/units.hpp"

#include "ostrakel/text/i18n.hpp"

#include <atomic>

namespace ostrakel {

namespace {
std::atomic<UnitSystem>& current() {
    static std::atomic<UnitSystem> system{UnitSystem::metric};
    return system;
}
} // namespace

std::string_view toString(UnitSystem system) {
    switch (system) {
    case UnitSystem::metric:
        return "metric";
    case UnitSystem::imperial:
        return "imperial";
    }
    return "metric";
}

std::optional<UnitSystem> unitSystemFromString(std::string_view text) {
    if (text == "metric") {
        return UnitSystem::metric;
    }
    if (text == "imperial") {
        return UnitSystem::imperial;
    }
    return std::nullopt;
}

namespace Units {

UnitSystem system() {
    return current().load();
}
void set(UnitSystem system) {
    current().store(system);
}
bool isImperial() {
    return system() == UnitSystem::imperial;
}

} // namespace Units

} // namespace ostrakel
