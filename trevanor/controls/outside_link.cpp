// Opening an outside address, with the clipboard standing in where the desktop opens nothing.
#include "trevanor/controls/outside_link.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/platform/url_opener.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>

namespace trevanor::OutsideLink {

namespace {

constexpr int noBrowser = 25501;
constexpr int noMailProgram = 25502;
// Long enough to read the line twice; it lies over the page, so nothing moves for it.
constexpr int shownMs = 8000;

} // namespace

bool open(QWidget* from, const QUrl& url) {
    if (openExternal(url)) {
        return true;
    }
    // A mail link is copied as the bare address: that is what a mail program's field takes.
    const bool mail = url.scheme() == QLatin1String("mailto");
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(mail ? url.path() : url.toString());
    }
    if (from) {
        const QPoint at = from->mapToGlobal(QPoint(0, from->height()));
        QToolTip::showText(at, Catalog::text(mail ? noMailProgram : noBrowser), from, QRect(),
                           shownMs);
    }
    return false;
}

} // namespace trevanor::OutsideLink
