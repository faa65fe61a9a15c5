// The user-defaults switches of the newer certification, first-run, trip and log behaviour,
// and of the open-water interface.
#include "ostrakel/docs/feature_switches.hpp"

#include "ostrakel/util/settings.hpp"

namespace ostrakel {

namespace Fix181Gate {

bool certOn(const Settings& defaults) {
    return switchOn(defaults, certKey);
}

bool firstRunOn(const Settings& defaults) {
    return switchOn(defaults, firstRunKey);
}

bool tripOn(const Settings& defaults) {
    return switchOn(defaults, tripKey);
}

bool logOn(const Settings& defaults) {
    return switchOn(defaults, logKey);
}

} // namespace Fix181Gate

namespace OwUi {

bool isOn(const Settings& defaults) {
    return switchOn(defaults, key);
}

} // namespace OwUi

} // namespace ostrakel
