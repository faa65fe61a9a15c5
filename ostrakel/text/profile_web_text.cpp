// The keyed text table of the certification screens, the kit review, the first-run onboarding and
// the trip's pickers.
#include "ostrakel/text/profile_web_text.hpp"

namespace ostrakel::ProfileWebText {

const VizuKeyedTable& table() {
    static const VizuKeyedTable loaded = VizuKeyedTable::load("profile-web-text");
    return loaded;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::ProfileWebText
