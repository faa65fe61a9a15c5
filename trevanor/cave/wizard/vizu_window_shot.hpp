// A picture of the window the cave wizard is in, written when the launch asks for one.
#pragma once

#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace ostrakel {
class LaunchEnvironment;
}

namespace trevanor::VizuWindowShot {

/// Seconds to wait: 8 when absent or not a number; below 0 waits none, beyond an hour (or
/// infinite) an hour.
double delaySeconds(std::optional<std::string_view> text);

/// The first visible window, if any.
QWidget* firstWindow();

/// Renders `window` whole into a PNG at `path`, replacing the file in one step; false when
/// nothing could be drawn, encoded or written (the file then stays as it was).
bool write(QWidget* window, const QString& path);

/// With "TREVANOR_WINDOW_SHOT" set and not empty: after the delay of
/// "TREVANOR_WINDOW_SHOT_DELAY", pictures the first visible window. Every failure is silent.
void takeIfAsked(const ostrakel::LaunchEnvironment& env);

} // namespace trevanor::VizuWindowShot
