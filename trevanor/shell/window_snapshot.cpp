// A picture of the first window for screenshots, taken when the launch asks for one.
#include "trevanor/shell/window_snapshot.hpp"

#include "ostrakel/util/launch_environment.hpp"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace trevanor::WindowSnapshot {

namespace {

// Takes one picture of the running application and then quits it, driven by environment variables.
// Two independent timers do the work: the first sizes the window, the second picks the window or
// its open dialog, grabs it, draws it afresh if the grab came out blank, and saves it as PNG.
// Unusable sizes and delays fall back to defaults instead of stopping the launch.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // The whole text has to be a number, so "12px" is refused. The finite test is needed because
    // from_chars also accepts "inf" and "nan".
    if (text.empty() || ec != std::errc() || ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QWidget* firstWindow() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && !qobject_cast<QDialog*>(widget) &&
            widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip) {
            return widget;
        }
    }
    return nullptr;
}

// The search covers all descendants, so isWindow() is needed to pass over a dialog embedded in the
// page as an ordinary child.
QWidget* sheetOf(QWidget* window) {
    for (auto* dialog : window->findChildren<QDialog*>()) {
        if (dialog->isVisible() && dialog->isWindow()) {
            return dialog;
        }
    }
    return nullptr;
}

} // namespace

// Splits at each "x" and keeps the pieces that are numbers: "1280x720" and "1280xx720" both give
// 1280 by 720, and "wx800x600" gives 800 by 600 because "w" is dropped. One or three numbers give
// the default.
QSize parseSize(std::string_view text) {
    std::vector<double> values;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto x = text.find('x', start);
        const auto piece =
            text.substr(start, (x == std::string_view::npos ? text.size() : x) - start);
        if (!piece.empty()) {
            if (const auto value = number(piece)) {
                values.push_back(*value);
            }
        }
        if (x == std::string_view::npos) {
            break;
        }
        start = x + 1;
    }
    // A size has to fit a window: anything outside a sane range keeps the default.
    if (values.size() == 2 && values[0] >= 1 && values[1] >= 1 && values[0] <= 16384 &&
        values[1] <= 16384) {
        // Fractions are cut off: 800.9 becomes 800.
        return {static_cast<int>(values[0]), static_cast<int>(values[1])};
    }
    return {1360, 880};
}

double parseDelay(std::optional<std::string_view> text) {
    if (!text) {
        return 4;
    }
    const auto value = number(*text);
    // Zero is a valid delay, while a negative one or one above an hour gives 4.
    return value && *value >= 0 && *value <= 3600 ? *value : 4;
}

bool isBlank(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    if (w <= 8 || h <= 8) {
        return true;
    }
    const QRgb reference = image.pixel(1, 1);
    for (int i = 1; i <= 39; ++i) {
        const int x = static_cast<int>(static_cast<long long>(w) * i / 41);
        // Spreads the samples over the picture instead of along a diagonal. As 7 and 40 share no
        // factor, the 39 steps land on 39 different row fractions, from 2/41 to 40/41. In a 410 by
        // 410 picture, step 1 reads (10, 80) and step 6 reads (60, 30).
        const int y = static_cast<int>(static_cast<long long>(h) * ((7 * i) % 40 + 1) / 41);
        if (image.pixel(x, y) != reference) {
            return false;
        }
    }
    return true;
}

void schedule(const ostrakel::LaunchEnvironment& env) {
    const auto shot = env.value("TREVANOR_SHOT");
    if (!shot) {
        return;
    }
    const QString path = QString::fromUtf8(shot->data(), static_cast<qsizetype>(shot->size()));
    const QSize size = parseSize(env.value("TREVANOR_SIZE").value_or("1360x880"));
    const double delay = parseDelay(env.value("TREVANOR_SHOT_DELAY"));
    const bool mainOnly = env.value("TREVANOR_SHOT_MAIN").has_value();
    const bool drawView = env.value("TREVANOR_SHOT_VIEW").has_value();
    QTimer::singleShot(1500, qApp, [size] {
        if (auto* window = firstWindow()) {
            window->resize(size);
        }
    });
    // Counted from the launch, not from the resize: a delay under 1.5 seconds captures the window
    // before it gets the requested size. The default of 4 leaves 2.5 seconds to lay out and
    // repaint.
    QTimer::singleShot(static_cast<int>(delay * 1000), qApp, [path, mainOnly, drawView] {
        if (auto* window = firstWindow()) {
            QWidget* target = window;
            if (!mainOnly) {
                if (auto* sheet = sheetOf(window)) {
                    target = sheet;
                }
            }
            // A null image here sends the forced case through the same drawing branch as a failed
            // grab.
            QImage picture = drawView ? QImage() : target->grab().toImage();
            if (picture.isNull() || isBlank(picture)) {
                // The image is sized in device pixels and then told its ratio, so drawing still
                // uses the widget's own coordinates. A 1360 by 880 window at ratio 2 gives 2720 by
                // 1760.
                QImage drawn(target->size() * target->devicePixelRatioF(),
                             QImage::Format_ARGB32_Premultiplied);
                drawn.setDevicePixelRatio(target->devicePixelRatioF());
                // A new QImage holds uninitialised memory, which would show wherever the widget
                // paints nothing.
                drawn.fill(Qt::transparent);
                target->render(&drawn);
                if (!drawn.isNull()) {
                    picture = drawn;
                }
            }
            picture.save(path, "PNG");
        }
        // Also reached when no window was found or saving failed, so a scripted launch ends either
        // way.
        QCoreApplication::quit();
    });
}

} // namespace trevanor::WindowSnapshot
