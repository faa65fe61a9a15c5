// The four verdict levels of a cave dive, also used to grade any planned dive.
#include "ostrakel/caveplan/vizu_verdict_level.hpp"

#include "ostrakel/caveplan/vizu_gas_text.hpp"
#include "ostrakel/text/i18n.hpp"

namespace ostrakel::VizuVerdict {

std::string word(Level level) {
    return I18n::text(VizuGasText::vWordGreen + static_cast<int>(level));
}

} // namespace ostrakel::VizuVerdict
