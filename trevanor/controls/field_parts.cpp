// Pieces the number fields share: stepper buttons, labels and dimmed text.
#include "trevanor/controls/field_parts.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace trevanor::FieldParts {

QToolButton* stepButton(const QString& text, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(button->sizeHint().height());
    return button;
}

QHBoxLayout* stepper(QToolButton* minus, QToolButton* plus) {
    auto* pair = new QHBoxLayout;
    pair->setSpacing(0);
    pair->addWidget(minus);
    pair->addWidget(plus);
    return pair;
}

void stepsFocus(QToolButton* button, QWidget* field) {
    // Tab passes the buttons by, and a press hands the keys to the field. A focus proxy
    // would do the same, but a proxy in the Tab chain kept Tab circling inside the field.
    button->setFocusPolicy(Qt::NoFocus);
    QObject::connect(button, &QToolButton::pressed, field,
                     [field] { field->setFocus(Qt::MouseFocusReason); });
}

void setLabel(QLabel* label, const QString& text, int shortBelow, int shortWidth, int longWidth) {
    label->setText(text);
    label->setVisible(!text.isEmpty());
    label->setMinimumWidth(text.size() < shortBelow ? shortWidth : longWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void dim(QLabel* label) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
}

int hintWidth(const QLineEdit& edit, const QString& hint) {
    const QFontMetrics metrics(edit.font());
    return metrics.horizontalAdvance(hint) + 2 * metrics.averageCharWidth() + 8;
}

} // namespace trevanor::FieldParts
