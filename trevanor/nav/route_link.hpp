// A list row that asks its host to open one of the main window's sections.
#pragma once

#include "trevanor/nav/app_section.hpp"

#include <QPushButton>

#include <functional>

namespace trevanor {

/// The host's section switcher; an empty one makes every link under it inert.
using ProvGo = SectionGo;

/// The label, a flexible space and a chevron; the whole row is the button.
class RouteLink : public QPushButton {
    Q_OBJECT
public:
    /// Takes `label` into the row.
    RouteLink(AppSection route, QWidget* label, ProvGo go, QWidget* parent = nullptr);
    RouteLink(AppSection route, const QString& label, ProvGo go, QWidget* parent = nullptr);

    AppSection route() const { return route_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    AppSection route_;
    ProvGo go_;
};

} // namespace trevanor
