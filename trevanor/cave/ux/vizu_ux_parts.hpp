// What the cave screens' shared controls have in common: the plan edit they hand changes to
// and their text colours.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "trevanor/controls/qt_text.hpp"

#include <QColor>
#include <QString>

#include <functional>
#include <string>

class QAbstractButton;
class QLabel;
class QWidget;

namespace trevanor::VizuUx {

using Transform = std::function<ostrakel::PlanInput(const ostrakel::PlanInput&)>;
/// Applies a transformation to the host's current plan input (and recalculates).
using Edit = std::function<void(const Transform&)>;

using trevanor::q;

/// Marks a bordered button selected (accent tint, checked state) or not (secondary tint).
void tint(QAbstractButton* button, bool selected);
/// Titles the button `label`, with the check mark before it when selected (in bold where
/// `bold`), and tints it. The button keeps the width of its wider state, so marking it moves
/// neither it nor the buttons beside it under the pointer.
void mark(QAbstractButton* button, const QString& label, bool selected, bool bold = false);

QColor accent();
QColor secondary();
QColor red();
QColor orange();
void colour(QWidget* widget, const QColor& colour);
/// A plain-text label that wraps.
QLabel* label(const QString& text, QWidget* parent);

} // namespace trevanor::VizuUx
