// The wheel turns a spin box, combo box, slider or date field only while it has keyboard
// focus; otherwise it scrolls the page under the pointer.
#pragma once

class QApplication;

namespace trevanor::WheelGuard {

/// Installs the application-wide filter once; later calls do nothing.
void install(QApplication& app);

} // namespace trevanor::WheelGuard
