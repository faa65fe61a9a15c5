// The keyed text table of the certification screens' extra lines (expired cards).
#include "ostrakel/text/cert_extra_text.hpp"

namespace ostrakel::CertExtraText {

const VizuKeyedTable& table() {
    static const VizuKeyedTable loaded = VizuKeyedTable::load("cert-extra-text");
    return loaded;
}

const std::vector<std::string>& keys() {
    return table().keys;
}

} // namespace ostrakel::CertExtraText
