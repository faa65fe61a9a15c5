// The rows of the dive log list: the cells of an entry, its source badge and the search.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/util/date.hpp"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trevanor::DiveLogRows {

/// An entry with what the list shows and searches, worked out once per change of the log.
struct Row {
    ostrakel::DiveLogEntry entry;
    bool hasProfile = false;
    /// Changed on this device and another; held until the diver decides.
    bool held = false;
    QString site;
    QString notes;
    QStringList gases;
};

Row row(ostrakel::DiveLogEntry entry, bool hasProfile);

/// Positions of the rows whose site, notes or one of whose gases contain the query (trimmed,
/// ignoring case); every row for a blank query.
std::vector<std::size_t> filter(const std::vector<Row>& rows, const QString& query);

/// Abbreviated date and short time in the interface language.
QString dateText(const ostrakel::Date& date);
/// Always in metres.
QString depthCell(const ostrakel::DiveLogEntry& entry);
QString timeCell(const ostrakel::DiveLogEntry& entry);
/// In the current unit system; "—" without a temperature.
QString temperatureCell(const ostrakel::DiveLogEntry& entry);
/// "CCR · " for a rebreather dive, then the gases joined by " · ": those typed, or else the
/// gases its cylinders hold.
QString gasesCell(const ostrakel::DiveLogEntry& entry);
/// "Garmin" for an entry from Garmin Connect, else the source its import line names. An entry
/// with neither and no profile (`hasProfile`) was typed in: it says so as its editor does, by
/// hand or drafted from a plan. Nothing for a profile's dive whose program is not named.
std::optional<QString> sourceBadge(const ostrakel::DiveLogEntry& entry, bool hasProfile);

} // namespace trevanor::DiveLogRows
