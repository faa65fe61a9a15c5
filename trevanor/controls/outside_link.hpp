// Opening an outside address, with the clipboard standing in where the desktop opens nothing.
#pragma once

#include <QUrl>

class QWidget;

namespace trevanor::OutsideLink {

/// Opens `url` with the browser or mail program. Where the desktop opens none, the address goes
/// to the clipboard and a line at `from` says so, so the link never does nothing; false then.
bool open(QWidget* from, const QUrl& url);

} // namespace trevanor::OutsideLink
