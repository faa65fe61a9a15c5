// Sized labels.
#include "trevanor/controls/sized_label.hpp"

#include <QColor>
#include <QLabel>
#include <QPalette>

namespace trevanor::SizedLabel {

QLabel* wrapped(const QString& text, double scale, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    // The scale multiplies the point size the new label starts with, so 10 pt at 1.2 becomes 12
    // pt.
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// Sets the colour for the active, inactive and disabled groups alike, so a disabled label keeps
// it.
void tint(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace trevanor::SizedLabel
