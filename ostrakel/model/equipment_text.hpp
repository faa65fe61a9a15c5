// Labels of the equipment configurations and the fixed notes of the equipment screens.
#pragma once

#include "ostrakel/model/equipment_configuration.hpp"

#include <string>

namespace ostrakel {

class VizuAtlasText;

/// The label in the current interface language with the open-water interface off: "CCR" in
/// every language, "OC backmount" / "OC sidemount" in the language's own words.
std::string label(EquipmentConfiguration configuration);
/// The label as the screens show it. With the open-water interface on (`openWaterUi`, the
/// user's switch), the open-circuit labels are the keys "eqOcBack" and "eqOcSide" of the
/// open-water keyed table `openWaterText`, rendered in the current language.
std::string label(EquipmentConfiguration configuration, bool openWaterUi,
                  const VizuAtlasText& openWaterText);

/// Fixed notes of the equipment screens in the current interface language.
namespace EquipmentText {
/// For a configuration that starts from example data.
std::string example();
/// Telling the diver to switch the gas on the dive computer.
std::string computer();
} // namespace EquipmentText

} // namespace ostrakel
