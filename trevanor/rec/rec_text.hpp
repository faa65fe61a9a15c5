// What the recreational screens share: their colours, catalogue ids and whole-number texts.
#pragma once

#include <QColor>

#include <string>

namespace trevanor::RecText {

inline const QColor red{0xd3, 0x2f, 0x2f};
inline const QColor green{0x2e, 0x9d, 0x3f};
inline const QColor orange{0xe0, 0x7a, 0x00};

/// Catalogue text of a no-stop limit the planner reports as already used up.
inline constexpr int ndlGone = 14600;
/// Header of the limit table's depth column.
inline constexpr int depthColumn = 14601;
/// Label of the cylinder size field.
inline constexpr int cylinder = 14602;
/// Tooltip of a dive row's remove button.
inline constexpr int removeDive = 14603;

/// A number rounded half away from zero without decimals; a dash when it is not finite.
std::string whole(double value);

} // namespace trevanor::RecText
