// Pieces the number fields share: stepper buttons, labels and dimmed text.
#pragma once

#include <QString>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

namespace trevanor::FieldParts {

QToolButton* stepButton(const QString& text, QWidget* parent);
/// The two stepper buttons side by side, without a gap.
QHBoxLayout* stepper(QToolButton* minus, QToolButton* plus);
/// A label before a field; hidden when empty; narrow labels (fewer than `shortBelow`
/// characters) reserve `shortWidth`, others `longWidth`.
void setLabel(QLabel* label, const QString& text, int shortBelow, int shortWidth, int longWidth);
/// Secondary (dimmed) text.
void dim(QLabel* label);

} // namespace trevanor::FieldParts
