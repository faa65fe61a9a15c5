// Card dates.
#include "trevanor/certs/cert_dates.hpp"

#include "trevanor/texts/date_forms.hpp"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace trevanor::CertDates {

QDate day(ostrakel::Date date) {
    const double ms = std::floor(date.secondsSince1970() * 1000.0);
    // Casting NaN or infinity to qint64 is undefined, so such a date falls back to the epoch day.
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
    // Compares local days, not instants: a stored 08:15 on the chosen day comes back as 08:15
    // instead of moving to noon, so choosing the same day again leaves the stored value unchanged.
    if (kept && day(*kept) == d) {
        return *kept;
    }
    return noon(d);
}

QString shortText(ostrakel::Date date) {
    return DateForms::date(day(date));
}

} // namespace trevanor::CertDates
