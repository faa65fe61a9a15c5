#include "trevanor/cave/place/vizu_place_section.hpp"

namespace trevanor {

VizuPlaceSection::VizuPlaceSection(Store& /*store*/, QWidget* parent) : QWidget(parent) {
    setVisible(false);
}

} // namespace trevanor
