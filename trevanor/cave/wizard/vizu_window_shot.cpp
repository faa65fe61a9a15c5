// A picture of the window the cave wizard is in, written when the launch asks for one.
#include "trevanor/cave/wizard/vizu_window_shot.hpp"

#include "ostrakel/util/launch_environment.hpp"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace trevanor::VizuWindowShot {

namespace {

constexpr double defaultDelay = 8;
constexpr double longestDelay = 3600;

} // namespace

double delaySeconds(std::optional<std::string_view> text) {
    const std::string_view given = text.value_or("8");
    double value = 0;
    const auto* last = given.data() + given.size();
    const auto [ptr, ec] = std::from_chars(given.data(), last, value);
    if (given.empty() || ec != std::errc() || ptr != last || std::isnan(value)) {
        return defaultDelay;
    }
    // A timer takes whole milliseconds in an int: the wait is kept within what it can hold.
    if (value < 0) {
        return 0;
    }
    return std::min(value, longestDelay);
}

QWidget* firstWindow() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && widget->windowType() != Qt::Popup &&
            widget->windowType() != Qt::ToolTip) {
            return widget;
        }
    }
    return nullptr;
}

bool write(QWidget* window, const QString& path) {
    if (!window || path.isEmpty()) {
        return false;
    }
    const QImage picture = window->grab().toImage();
    if (picture.isNull()) {
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG") || png.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void takeIfAsked(const ostrakel::LaunchEnvironment& env) {
    const auto shot = env.value("TREVANOR_WINDOW_SHOT");
    if (!shot || shot->empty()) {
        return;
    }
    const QString path = QString::fromUtf8(shot->data(), static_cast<qsizetype>(shot->size()));
    const double delay = delaySeconds(env.value("TREVANOR_WINDOW_SHOT_DELAY"));
    QTimer::singleShot(static_cast<int>(std::lround(delay * 1000)), qApp,
                       [path] { write(firstWindow(), path); });
}

} // namespace trevanor::VizuWindowShot
