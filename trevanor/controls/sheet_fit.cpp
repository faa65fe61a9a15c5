// Sheets fitted into the room their host window leaves.
#include "trevanor/controls/sheet_fit.hpp"

#include "trevanor/controls/call_later.hpp"

#include "ostrakel/util/sheet_fit.hpp"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace trevanor::SheetRoom {

namespace {

/// A sheet: a dialog window that belongs to another window.
bool isSheet(const QWidget* w) {
    // A dialog embedded as a plain child widget fails isWindow(), and one without a parent has no
    // window to belong to, so neither counts.
    return w->isWindow() && qobject_cast<const QDialog*>(w) != nullptr &&
           w->parentWidget() != nullptr;
}

bool hasSheet(const QWidget* window) {
    // findChildren searches the whole tree below the window, so it also returns dialogs that hang
    // on another window nested there. The window comparison drops those.
    const auto dialogs = window->findChildren<QDialog*>();
    return std::any_of(dialogs.begin(), dialogs.end(), [window](const QDialog* d) {
        return d->isVisible() && isSheet(d) && d->parentWidget()->window() == window;
    });
}

/// A window a sheet may hang on: a plain window or dialog, not a popup, tool tip or splash.
bool canHost(const QWidget* w) {
    const auto type = w->windowType();
    return w->isVisible() && !isSheet(w) && (type == Qt::Window || type == Qt::Dialog);
}

std::optional<double> finite(std::optional<double> v) {
    return v && std::isfinite(*v) ? v : std::nullopt;
}

} // namespace

// Worked through: host 800 and screen 1080 give min(1020, 800) - 72 = 728; host 1200 on the same
// screen gives 1020 - 72 = 948; host 350 gives 278, raised to 320.
std::optional<double> available(std::optional<double> hostHeight,
                                std::optional<double> screenHeight) {
    hostHeight = finite(hostHeight);
    screenHeight = finite(screenHeight);
    if (!hostHeight) {
        return std::nullopt;
    }
    if (!screenHeight) {
        return std::max(*hostHeight - hostMargin, floor);
    }
    return std::max(std::min(*screenHeight - screenMargin, *hostHeight) - hostMargin, floor);
}

// The order of the searches matters. A window already carrying a visible sheet wins over the
// active one, so moving the focus to some other window does not change the measure while that
// sheet is open.
QWidget* hostWindow() {
    const auto windows = QApplication::topLevelWidgets();
    for (auto* w : windows) {
        if (canHost(w) && hasSheet(w)) {
            return w;
        }
    }
    if (auto* active = QApplication::activeWindow()) {
        return isSheet(active) ? active->parentWidget()->window() : active;
    }
    for (auto* w : windows) {
        if (canHost(w)) {
            return w;
        }
    }
    return nullptr;
}

std::optional<double> measure() {
    const QWidget* host = hostWindow();
    if (host == nullptr) {
        return std::nullopt;
    }
    const QScreen* screen = host->screen() ? host->screen() : QGuiApplication::primaryScreen();
    return available(host->contentsRect().height(),
                     screen ? std::optional<double>(screen->availableGeometry().height())
                            : std::nullopt);
}

} // namespace trevanor::SheetRoom

namespace trevanor {

namespace {

constexpr std::chrono::milliseconds secondLook{300};

// Rounds halves away from zero, so 727.5 becomes 728. The clamp comes before the cast because
// converting a double outside int's range is undefined; NaN and infinity are caught earlier and
// give the fallback.
int wholePixels(double value, int fallback) {
    if (!std::isfinite(value)) {
        return fallback;
    }
    return static_cast<int>(std::clamp(std::round(value), 0.0, double{QWIDGETSIZE_MAX}));
}

} // namespace

SheetFitter::SheetFitter(QDialog* sheet, Sizes sizes)
    : QObject(sheet), sheet_(sheet), sizes_(sizes) {
    sheet->installEventFilter(this);
    // Any window becoming the active one may change which host is measured.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // Focus moving between controls of one window is skipped, as is focus leaving the
        // application, when `now` is null. Focus arriving from nowhere counts as a change of
        // window.
        if (now && (!old || old->window() != now->window())) {
            measure();
        }
    });
}

// Runs at each show, since the sheet may have been given another parent since the last one. The
// filter is taken off the old host first, so that only the current host's resizes are heard.
void SheetFitter::watchHost() {
    QWidget* host = sheet_ && sheet_->parentWidget() ? sheet_->parentWidget()->window() : nullptr;
    if (host == host_) {
        return;
    }
    if (host_) {
        host_->removeEventFilter(this);
    }
    host_ = host;
    if (host_) {
        host_->installEventFilter(this);
    }
}

bool SheetFitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sheet_ && event->type() == QEvent::Show) {
        watchHost();
        // Only showing the sheet applies the ideal size. Later measures move the limits alone, so
        // a size the user has dragged stays as long as it fits them.
        measure(true);
        // Once the window system has placed the sheet, its host's room is known for good.
        callLater(*this, std::chrono::milliseconds(secondLook), [this] { measure(); });
    } else if (watched == host_ && event->type() == QEvent::Resize && sheet_ &&
               sheet_->isVisible()) {
        // Only a host that carries an open sheet, and never the sheet itself.
        measure();
    }
    return QObject::eventFilter(watched, event);
}

void SheetFitter::measure(bool resizeToIdeal) {
    if (!sheet_) {
        return;
    }
    available_ = SheetRoom::measure();
    const auto h = ostrakel::SheetFit::heights(sizes_.minHeight, sizes_.idealHeight, available_);
    const int minHeight = wholePixels(h.minHeight, sizes_.minHeight);
    const int maxHeight = wholePixels(h.max, QWIDGETSIZE_MAX);
    sheet_->setMinimumSize(sizes_.minWidth, minHeight);
    // The minimum wins when the two cross: a minimum of 400 with a maximum of 328 sets both to
    // 400.
    sheet_->setMaximumHeight(std::max(maxHeight, minHeight));
    if (resizeToIdeal) {
        // Comes after the limits because resize() is held to them. An ideal width of 300 with a
        // minimum of 420 gives 420, as does no ideal width.
        sheet_->resize(std::max(sizes_.idealWidth.value_or(sizes_.minWidth), sizes_.minWidth),
                       wholePixels(h.idealHeight, sizes_.idealHeight));
    }
}

} // namespace trevanor
