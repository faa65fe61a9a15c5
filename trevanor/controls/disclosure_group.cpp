// A titled group that opens and closes under an arrow button.
#include "trevanor/controls/disclosure_group.hpp"

#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

QWidget* disclosureGroup(const QString& title, const QString& id, bool& open, QWidget* body,
                         QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(id);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* toggle = new QToolButton(box);
    toggle->setObjectName(id + ".toggle");
    toggle->setText(title);
    toggle->setCheckable(true);
    toggle->setChecked(open);
    toggle->setAutoRaise(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    column->addWidget(toggle, 0, Qt::AlignLeft);
    body->setParent(box);
    body->setVisible(open);
    column->addWidget(body);
    bool* state = &open;
    QObject::connect(toggle, &QToolButton::toggled, body, [toggle, body, state](bool on) {
        *state = on;
        body->setVisible(on);
        toggle->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
    });
    return box;
}

} // namespace trevanor
