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

QColor accent();
QColor secondary();
QColor red();
QColor orange();
void colour(QWidget* widget, const QColor& colour);
/// A plain-text label that wraps.
QLabel* label(const QString& text, QWidget* parent);

} // namespace trevanor::VizuUx
