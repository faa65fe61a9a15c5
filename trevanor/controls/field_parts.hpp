// Pieces the number fields share: stepper buttons, labels and dimmed text.
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace trevanor::FieldParts {

QToolButton* stepButton(const QString& text, QWidget* parent);
/// The two stepper buttons side by side, without a gap.
QHBoxLayout* stepper(QToolButton* minus, QToolButton* plus);
/// A click on a step button puts the keys in `field`: the stepper is one control, and the
/// keys never fall to the page (or past it to the window's first button) on a step.
void stepsFocus(QToolButton* button, QWidget* field);
/// A label before a field; hidden when empty; narrow labels (fewer than `shortBelow`
/// characters) reserve `shortWidth`, others `longWidth`.
void setLabel(QLabel* label, const QString& text, int shortBelow, int shortWidth, int longWidth);
/// Secondary (dimmed) text.
void dim(QLabel* label);
/// The width `edit` needs to show `hint` whole in its font: a cut hint reads as a value or as
/// another prompt.
int hintWidth(const QLineEdit& edit, const QString& hint);

} // namespace trevanor::FieldParts
