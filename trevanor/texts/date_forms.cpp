// The one form in which every screen shows and reads dates and times.
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QDateTimeEdit>
#include <QRegularExpression>

namespace trevanor::DateForms {

namespace {

// A two-digit year names two centuries: a year always reads four digits. Day, month and hour
// are padded to two, so each part typed whole moves on to the next and columns of dates align.
QString padded(QString pattern) {
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)y{1,3}(?!y)"));
    pattern.replace(shortYear, QStringLiteral("yyyy"));
    for (const QChar part : {u'd', u'M', u'h', u'H'}) {
        const QRegularExpression single(QStringLiteral("(?<!%1)%1(?!%1)").arg(part));
        pattern.replace(single, QString(2, part));
    }
    return pattern;
}

// The day-period letter some locales use is no field a picker can edit; such a locale reads the
// 24-hour clock instead, so shown and typed times agree.
QString editableTime(QString pattern) {
    if (!pattern.contains(QLatin1Char('B'))) {
        return pattern;
    }
    pattern.remove(QLatin1Char('B'));
    if (!pattern.contains(QLatin1String("ap"), Qt::CaseInsensitive)) {
        pattern.replace(QLatin1Char('h'), QLatin1Char('H'));
    }
    return pattern.trimmed();
}

} // namespace

QLocale locale() {
    const std::string language = ostrakel::I18n::language();
    if (language == "zh") {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    }
    if (language == "zh-Hant") {
        return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    }
    return QLocale(QString::fromStdString(language));
}

QString datePattern() {
    return padded(locale().dateFormat(QLocale::ShortFormat));
}

QString timePattern() {
    return padded(editableTime(locale().timeFormat(QLocale::ShortFormat)));
}

QString dateTimePattern() {
    return datePattern() + QLatin1Char(' ') + timePattern();
}

QString date(const QDate& day) {
    return locale().toString(day, datePattern());
}

QString time(const QTime& at) {
    return locale().toString(at, timePattern());
}

QString dateTime(const QDateTime& when) {
    return locale().toString(when, dateTimePattern());
}

namespace {

std::optional<QDateTime> shown(ostrakel::Date when) {
    // Beyond a few thousand years a calendar gives no day a diver could mean.
    constexpr std::int64_t reach = 100'000LL * 365 * 24 * 3600 * 1000;
    const auto ms = when.roundedMillisecondsSince1970();
    if (!ms || *ms > reach || *ms < -reach) {
        return std::nullopt;
    }
    return QDateTime::fromMSecsSinceEpoch(*ms).toLocalTime();
}

} // namespace

QString date(ostrakel::Date when) {
    const auto local = shown(when);
    return local ? date(local->date()) : QString();
}

QString dateTime(ostrakel::Date when) {
    const auto local = shown(when);
    return local ? dateTime(*local) : QString();
}

std::string dateTimeText(double secondsSince2001) {
    return dateTime(ostrakel::Date{secondsSince2001}).toStdString();
}

std::optional<QDate> readDate(const QString& text) {
    const QString typed = text.trimmed();
    QDate day = QDate::fromString(typed, Qt::ISODate);
    if (!day.isValid()) {
        day = locale().toDate(typed, datePattern());
    }
    if (!day.isValid()) {
        return std::nullopt;
    }
    return day;
}

std::optional<QDateTime> readDateTime(const QString& text) {
    QString typed = text.trimmed();
    QDateTime when = locale().toDateTime(typed, dateTimePattern());
    if (!when.isValid()) {
        // ISO with a blank between day and time, as the log editor once showed it.
        if (typed.size() > 10 && typed.at(10) == QLatin1Char(' ')) {
            typed[10] = QLatin1Char('T');
        }
        when = QDateTime::fromString(typed, Qt::ISODate);
    }
    if (!when.isValid()) {
        return std::nullopt;
    }
    return when;
}

void setUp(QDateTimeEdit& picker, bool withTime) {
    picker.setLocale(locale());
    picker.setDisplayFormat(withTime ? dateTimePattern() : datePattern());
}

} // namespace trevanor::DateForms
