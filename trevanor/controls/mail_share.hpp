// Sharing an item by mail, with the clipboard standing in where no mail program opens.
#pragma once

#include <QString>

class QWidget;

namespace trevanor::MailShare {

/// Hands `body` to the mail program as a new message. Where the desktop opens none, the body
/// goes to the clipboard and a line at `from` says so, so the share never does nothing; false
/// then.
bool send(QWidget* from, const QString& subject, const QString& body);

} // namespace trevanor::MailShare
