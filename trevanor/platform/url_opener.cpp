// Opening addresses with the user's browser or mail program.
#include "trevanor/platform/url_opener.hpp"

#include "ostrakel/util/http_url.hpp"

#include <QDesktopServices>
#include <QUrlQuery>

namespace trevanor {

bool isSafeExternalAddress(const QUrl& url) {
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme();
    if (scheme == QLatin1String("mailto")) {
        return !url.path().isEmpty();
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

void shareByMail(const QString& subject, const QString& body) {
    QUrl mail(QStringLiteral("mailto:"));
    QUrlQuery query;
    if (!subject.isEmpty()) {
        query.addQueryItem(QStringLiteral("subject"),
                           QString::fromUtf8(QUrl::toPercentEncoding(subject)));
    }
    query.addQueryItem(QStringLiteral("body"), QString::fromUtf8(QUrl::toPercentEncoding(body)));
    mail.setQuery(query);
    openExternal(mail);
}

} // namespace trevanor
