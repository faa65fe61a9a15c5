// Card dates.
#include "trevanor/certs/cert_dates.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace trevanor::CertDates {

namespace {

QLocale interfaceLocale() {
    const std::string language = ostrakel::I18n::language();
    if (language == "zh") {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript);
    }
    if (language == "zh-Hant") {
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript);
    }
    return QLocale(QString::fromStdString(language));
}

} // namespace

QDate day(ostrakel::Date date) {
    const double ms = std::floor(date.secondsSince1970() * 1000.0);
    if (!std::isfinite(ms)) {
        return QDate(1970, 1, 1);
    }
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms)).toLocalTime().date();
}

ostrakel::Date noon(QDate d) {
    const QDateTime at(d, QTime(12, 0), Qt::UTC);
    return ostrakel::Date::fromSecondsSince1970(static_cast<double>(at.toSecsSinceEpoch()));
}

ostrakel::Date chosen(QDate d, const std::optional<ostrakel::Date>& kept) {
    if (kept && day(*kept) == d) {
        return *kept;
    }
    return noon(d);
}

QString shortText(ostrakel::Date date) {
    return interfaceLocale().toString(day(date), QStringLiteral("d MMM yyyy"));
}

} // namespace trevanor::CertDates
