// A picture of the first window for screenshots, taken when the launch asks for one.
#pragma once

#include <QImage>
#include <QSize>

#include <optional>
#include <string_view>

namespace ostrakel {
class LaunchEnvironment;
}

namespace trevanor::WindowSnapshot {

/// "WxH" with empty pieces dropped; anything but exactly two numbers gives 1360 by 880.
QSize parseSize(std::string_view text);
/// Seconds before the capture; 4 when absent or not a number.
double parseDelay(std::optional<std::string_view> text);
/// A picture of at most 8 pixels a side, or whose 39 sampled pixels all match pixel (1, 1).
bool isBlank(const QImage& image);

/// With `TREVANOR_SHOT` set: sizes the first visible window after 1.5 s, writes its picture (or
/// its open dialog's) to that path after the delay, then quits the application. Otherwise does
/// nothing.
void schedule(const ostrakel::LaunchEnvironment& env);

} // namespace trevanor::WindowSnapshot
