// Card dates as calendar days on screen and as the instants the records hold.
#pragma once

#include "ostrakel/util/date.hpp"

#include <QDate>
#include <QString>

namespace trevanor::CertDates {

/// The local calendar day of an instant.
QDate day(ostrakel::Date date);
/// 12:00 UTC of a calendar day, the form recognised dates take.
ostrakel::Date noon(QDate day);
/// `day` unless it falls on the same local day as `kept`, which then stays as it was stored.
ostrakel::Date chosen(QDate day, const std::optional<ostrakel::Date>& kept);
/// The abbreviated date ("12 Mar 2024") in the interface language.
QString shortText(ostrakel::Date date);

} // namespace trevanor::CertDates
