// The button that opens the manual window.
#pragma once

#include <QPushButton>

#include <functional>

namespace trevanor {

/// Labelled with the manual's title in the current language.
QPushButton* manualButton(QWidget* parent, std::function<void()> open);

} // namespace trevanor
