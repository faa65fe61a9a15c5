// The keyed text table of the trip screens.
#include "ostrakel/text/log_trip_web_text.hpp"

namespace ostrakel::LogTripWebText {

const VizuKeyedTable& table() {
    static const VizuKeyedTable loaded = VizuKeyedTable::load("log-trip-web-text");
    return loaded;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::LogTripWebText
