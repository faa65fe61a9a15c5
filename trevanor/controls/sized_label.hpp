// Wrapping plain-text labels sized against the body text, and their colour.
#pragma once

#include <QFont>
#include <QString>

class QColor;
class QLabel;
class QWidget;

namespace trevanor::SizedLabel {

/// A plain-text label that wraps, its font `scale` times the body text's, of `weight`.
QLabel* wrapped(const QString& text, double scale, QFont::Weight weight, QWidget* parent);

/// Sets the label's text colour through its palette.
void tint(QLabel* label, const QColor& colour);

} // namespace trevanor::SizedLabel
