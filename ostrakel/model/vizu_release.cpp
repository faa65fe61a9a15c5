// The release stage of the cave features and the texts that mark it.
#include "ostrakel/model/vizu_release.hpp"

#include "ostrakel/text/i18n.hpp"

namespace ostrakel::VizuRelease {

std::optional<std::string> banner() {
    return I18n::text(betaBannerText);
}

std::string modeLabel() {
    return I18n::text(modeVizuText) + " \u00B7 " + I18n::text(betaText);
}

} // namespace ostrakel::VizuRelease
