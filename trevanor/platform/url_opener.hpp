// Opening addresses with the user's browser or mail program.
#pragma once

#include <QUrl>

namespace trevanor {

/// An address that may leave the application: https, http only to this machine, mailto with a
/// recipient or a subject or body, and tel with a bare number.
bool isSafeExternalAddress(const QUrl& url);
/// Opens a safe address with the system's handler; false (nothing opened) for any other.
bool openExternal(const QUrl& url);
/// The desktop has no share menu: the mail program stands in, with the item as the message;
/// false when the desktop opened no mail program.
[[nodiscard]] bool shareByMail(const QString& subject, const QString& body);

} // namespace trevanor
