// What the cave screens' shared controls have in common: the plan edit they hand changes to
// and their text colours.
#include "trevanor/cave/ux/vizu_ux_parts.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace trevanor::VizuUx {

void tint(QAbstractButton* button, bool selected) {
    button->setCheckable(true);
    button->setChecked(selected);
    colour(button, selected ? accent() : secondary());
    button->setAccessibleDescription(selected ? QStringLiteral("✓") : QString());
}

void mark(QAbstractButton* button, const QString& label, bool selected, bool bold) {
    const QString marked = QStringLiteral("✓ ") + label;
    const QFont plain = button->font();
    QFont strong = plain;
    strong.setBold(bold || plain.bold());
    // A font set only where the face changes: an inherited one keeps following its parent.
    const bool restyle = strong != plain;
    // Each state is measured as the style draws it: the mark and the bold face widen the text.
    const auto widthOf = [button, restyle](const QString& text, const QFont& font) {
        if (restyle) {
            button->setFont(font);
        }
        button->setText(text);
        return button->sizeHint().width();
    };
    const int widest = std::max(widthOf(label, plain), widthOf(marked, strong));
    if (restyle) {
        button->setFont(selected ? strong : plain);
    }
    button->setText(selected ? marked : label);
    button->setMinimumWidth(std::max(button->minimumWidth(), widest));
    tint(button, selected);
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
