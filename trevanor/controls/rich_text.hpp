// Plain texts set into rich-text labels.
#pragma once

#include <QChar>
#include <QString>

namespace trevanor {

/// `plain` escaped for a rich-text label, its grouped figures kept whole: Qt's HTML reader
/// takes the narrow no-break space between digit groups for a breakable blank, except inside
/// preformatted text.
inline QString richEscaped(const QString& plain) {
    QString escaped = plain.toHtmlEscaped();
    escaped.replace(QChar(0x202F), QStringLiteral("<span style=\"white-space:pre\">\u202F</span>"));
    return escaped;
}

} // namespace trevanor
