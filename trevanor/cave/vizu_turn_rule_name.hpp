// The short name of a turn rule on the cave screens' choosers.
#pragma once

#include "ostrakel/caveplan/vizu_enums.hpp"

#include <QString>

namespace trevanor {

/// The rule's name without its share (the custom rule is named as such).
QString turnRuleName(ostrakel::TurnRule rule);

} // namespace trevanor
