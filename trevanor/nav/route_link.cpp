// A list row that asks its host to open one of the main window's sections.
#include "trevanor/nav/route_link.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace trevanor {

RouteLink::RouteLink(AppSection route, QWidget* label, ProvGo go, QWidget* parent)
    : QPushButton(parent), route_(route), go_(std::move(go)) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    label->setParent(this);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 0, Qt::AlignVCenter);
    // The space between label and chevron is part of the button: a press there opens too.
    row->addStretch(1);
    auto* chevron = new QLabel(QStringLiteral("\u203A"), this);
    chevron->setObjectName(QStringLiteral("routeLink.chevron"));
    chevron->setForegroundRole(QPalette::PlaceholderText);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    if (auto* text = qobject_cast<QLabel*>(label)) {
        setAccessibleName(text->text());
    }
    connect(this, &QPushButton::clicked, this, [this] {
        if (go_) {
            go_(route_);
        }
    });
}

namespace {

QLabel* routeLinkLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

RouteLink::RouteLink(AppSection route, const QString& label, ProvGo go, QWidget* parent)
    : RouteLink(route, routeLinkLabel(label), std::move(go), parent) {}

QSize RouteLink::sizeHint() const {
    return layout()->sizeHint();
}

QSize RouteLink::minimumSizeHint() const {
    return layout()->minimumSize();
}

} // namespace trevanor
