// The release banner of the cave planner, when the release has one.
#pragma once

#include <QWidget>

namespace trevanor {

/// An empty widget when the release has no banner.
QWidget* makeVizuBetaBanner(QWidget* parent);

} // namespace trevanor
