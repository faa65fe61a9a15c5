// The one form in which every screen shows and reads dates and times.
#pragma once

#include "ostrakel/util/date.hpp"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <optional>
#include <string>

class QDateTimeEdit;

namespace trevanor::DateForms {

/// The locale of the interface language; dates read in it whatever the computer's own.
QLocale locale();

/// The language's short date pattern with a four-digit year ("MM/dd/yyyy", "dd.MM.yyyy").
QString datePattern();
/// The language's short time pattern, hours padded to two ("hh:mm AP", "HH:mm").
QString timePattern();
/// The date pattern, a blank and the time pattern.
QString dateTimePattern();

QString date(const QDate& day);
QString time(const QTime& at);
/// `when` as it reads in its own time spec: give a local time for the diver's clock.
QString dateTime(const QDateTime& when);

/// A record's date as the diver's local day or wall-clock time; empty for a date no clock can
/// show (not finite, or centuries away).
QString date(ostrakel::Date when);
QString dateTime(ostrakel::Date when);
/// `dateTime` of a record's date given in seconds since 2001, as UTF-8: a kept notice's
/// renderer of dates.
std::string dateTimeText(double secondsSince2001);

/// A typed or pasted date: the shown form or ISO ("2026-12-30"); none for anything else.
std::optional<QDate> readDate(const QString& text);
/// A typed or pasted date and time: the shown form or ISO ("2026-12-30 21:09",
/// "2026-12-30T21:09"); none for anything else.
std::optional<QDateTime> readDateTime(const QString& text);

/// Gives a picker the shown form, with or without the time, in the interface locale.
void setUp(QDateTimeEdit& picker, bool withTime);

} // namespace trevanor::DateForms
