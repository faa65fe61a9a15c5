// Names a page of the cave wizard for the guided line flow.
#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace trevanor {

/// With an identifier the page becomes one named element holding its children; without one
/// it is left as it is.
void lineAnchor(QWidget* page, const std::optional<QString>& id);

} // namespace trevanor
