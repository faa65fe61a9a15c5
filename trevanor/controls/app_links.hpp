// The application's fixed addresses: terms, privacy statement and feedback mail.
#pragma once

#include <QUrl>

namespace trevanor::AppLinks {

QUrl terms();
QUrl privacy();
/// A new message to the feedback address with the product's name as its subject.
QUrl mail();
/// The maker's releases page; invalid when the build names none.
QUrl releases();

} // namespace trevanor::AppLinks
