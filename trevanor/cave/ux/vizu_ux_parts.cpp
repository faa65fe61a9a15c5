// What the cave screens' shared controls have in common: the plan edit they hand changes to
// and their text colours.
#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>

namespace trevanor::VizuUx {

void tint(QAbstractButton* button, bool selected) {
    button->setCheckable(true);
    button->setChecked(selected);
    colour(button, selected ? accent() : secondary());
    button->setAccessibleDescription(selected ? QStringLiteral("✓") : QString());
}

QColor accent() {
    return QApplication::palette().color(QPalette::Highlight);
}

QColor secondary() {
    return QApplication::palette().color(QPalette::PlaceholderText);
}

QColor red() {
    return {0xd7, 0x26, 0x1e};
}

QColor orange() {
    return {0xe0, 0x7a, 0x10};
}

void colour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel* label(const QString& text, QWidget* parent) {
    auto* out = new QLabel(text, parent);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(true);
    return out;
}

} // namespace trevanor::VizuUx
