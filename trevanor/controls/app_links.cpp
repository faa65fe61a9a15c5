// The application's fixed addresses: terms, privacy statement and feedback mail.
#include "trevanor/controls/app_links.hpp"

#include "ostrakel/sync/app_update.hpp"
#include "ostrakel/sync/build_info.hpp"
#include "trevanor/controls/qt_text.hpp"

#include <QUrlQuery>

namespace trevanor::AppLinks {

namespace {} // namespace

QUrl terms() {
    static const QUrl url(QStringLiteral("https://trevanor.org/terms.html"));
    return url;
}

QUrl privacy() {
    static const QUrl url(q(ostrakel::BuildInfo::defaultServer()) +
                          QStringLiteral("/privacy.html"));
    return url;
}

QUrl mail() {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(QStringLiteral("feedback@trevanor.org"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Trevanor"));
    url.setQuery(query);
    return url;
}

QUrl releases() {
    return QUrl(q(ostrakel::AppUpdate::releasesPage()));
}

} // namespace trevanor::AppLinks
