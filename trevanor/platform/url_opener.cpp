// Opening addresses with the user's browser or mail program.
#include "trevanor/platform/url_opener.hpp"

#include "ostrakel/util/http_url.hpp"

#include <QDesktopServices>
#include <QUrlQuery>

#include <algorithm>

namespace trevanor {

bool isSafeExternalAddress(const QUrl& url) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto")) {
        // No recipient is a whole address when a subject or body comes with it: the mail
        // program opens a draft and the user picks whom it goes to.
        return !url.path().isEmpty() || !url.query().isEmpty();
    }
    if (scheme == QLatin1String("tel")) {
        // A number to dial and nothing else: digits after an optional leading plus.
        const QString number = url.path();
        const QStringView digits = QStringView(number).mid(number.startsWith(u'+') ? 1 : 0);
        return !digits.isEmpty() && url.query().isEmpty() && url.fragment().isEmpty() &&
               std::all_of(digits.begin(), digits.end(),
                           [](QChar c) { return c >= u'0' && c <= u'9'; });
    }
    const auto parsed = ostrakel::HttpUrl::parse(url.toString(QUrl::FullyEncoded).toStdString());
    if (!parsed || parsed->hasUserInfo || parsed->origin.host.empty()) {
        return false;
    }
    return parsed->origin.scheme == "https" ||
           ostrakel::HttpUrl::isLoopbackHost(parsed->origin.host);
}

bool openExternal(const QUrl& url) {
    if (!isSafeExternalAddress(url)) {
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool shareByMail(const QString& subject, const QString& body) {
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    if (!subject.isEmpty()) {
        query.addQueryItem(QStringLiteral("subject"),
                           QString::fromUtf8(QUrl::toPercentEncoding(subject)));
    }
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(body)));
    mail.setQuery(query);
    return openExternal(mail);
}

} // namespace trevanor
