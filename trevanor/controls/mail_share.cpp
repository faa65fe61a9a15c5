// Sharing an item by mail, with the clipboard standing in where no mail program opens.
#include "trevanor/controls/mail_share.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/platform/url_opener.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>
#include <QWidget>

namespace trevanor::MailShare {

namespace {

constexpr int copiedText = 24700;
// Long enough to read the line twice; it lies over the sheet, so nothing moves for it.
constexpr int shownMs = 8000;

} // namespace

bool send(QWidget* from, const QString& subject, const QString& body) {
    if (shareByMail(subject, body)) {
        return true;
    }
    if (auto* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(body);
    }
    if (from) {
        const QPoint at = from->mapToGlobal(QPoint(0, from->height()));
        QToolTip::showText(at, Catalog::text(copiedText), from, QRect(), shownMs);
    }
    return false;
}

} // namespace trevanor::MailShare
