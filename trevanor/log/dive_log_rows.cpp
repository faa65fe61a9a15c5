// The rows of the dive log list.
#include "trevanor/log/dive_log_rows.hpp"

#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstdint>

namespace trevanor::DiveLogRows {

namespace {

// Turns a log entry into what the list shows and searches. row() copies the site, notes and gas
// names once as Qt strings, and filter() later works on those copies alone, while the cell
// functions format straight from the entry when asked. breathed() is the shared source of gas
// names, so the search and the gases cell agree on what a dive breathed. Nothing here keeps state
// between calls.
constexpr int metresText = 131;

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

/// The gases the dive names; a dive entered by hand with none typed breathed what its cylinders
/// hold, each named once.
std::vector<std::string> breathed(const ostrakel::DiveLogEntry& entry) {
    // Typed gases win outright and are returned as they stand, repeats included; the cylinders are
    // read only when the list is empty.
    if (!entry.gases.empty()) {
        return entry.gases;
    }
    std::vector<std::string> out;
    for (const auto& cylinder : entry.cylinders) {
        // Cylinders without a gas name are skipped. Four holding "EAN32", "", "EAN32" and "Oxygen"
        // give "EAN32", "Oxygen", in cylinder order.
        if (!cylinder.gas.empty() && std::find(out.begin(), out.end(), cylinder.gas) == out.end()) {
            out.push_back(cylinder.gas);
        }
    }
    return out;
}

} // namespace

Row row(ostrakel::DiveLogEntry entry, bool hasProfile) {
    Row out;
    out.site = fromStd(entry.site);
    out.notes = fromStd(entry.notes);
    for (const auto& gas : breathed(entry)) {
        out.gases.append(fromStd(gas));
    }
    // The move comes last because site, notes and gases are read from the entry above; moved
    // earlier, they could come out empty.
    out.entry = std::move(entry);
    out.hasProfile = hasProfile;
    return out;
}

// The result holds positions in the given rows, in their order, so it is valid only while that
// vector stays the same.
std::vector<std::size_t> filter(const std::vector<Row>& rows, const QString& query) {
    const QString wanted = query.trimmed();
    std::vector<std::size_t> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        if (wanted.isEmpty() || r.site.contains(wanted, Qt::CaseInsensitive) ||
            r.notes.contains(wanted, Qt::CaseInsensitive) ||
            std::any_of(r.gases.begin(), r.gases.end(), [&](const QString& gas) {
                // As kept and as shown: "Воздух" finds the dives on air.
                return gas.contains(wanted, Qt::CaseInsensitive) ||
                       fromStd(ostrakel::GasWords::shown(gas.toStdString()))
                           .contains(wanted, Qt::CaseInsensitive);
            })) {
            out.push_back(i);
        }
    }
    return out;
}

QString dateText(const ostrakel::Date& date) {
    // Seconds become milliseconds, so 90 s gives 90000. The value is bounded before it becomes an
    // integer, since converting a double outside the 64-bit range is undefined.
    const auto when = QDateTime::fromMSecsSinceEpoch(
        ostrakel::clampedInt64(date.secondsSince1970() * 1000.0, -INT64_MAX / 4, INT64_MAX / 4, 0));
    return DateForms::dateTime(when);
}

QString depthCell(const ostrakel::DiveLogEntry& entry) {
    // The diver's units, as the temperature beside it.
    if (ostrakel::Units::isImperial()) {
        return fromStd(ostrakel::Units::format(entry.maxDepthM, ostrakel::UnitQuantity::depth));
    }
    const std::string depth = ostrakel::WaterDensity::decimalText(entry.maxDepthM, 1);
    const ostrakel::TextArg args[] = {ostrakel::TextArg(depth)};
    return fromStd(ostrakel::I18n::render(ostrakel::I18n::language(), metresText, args,
                                          ostrakel::UnitSystem::metric));
}

QString timeCell(const ostrakel::DiveLogEntry& entry) {
    return fromStd(ostrakel::PlanFormatter::clock(entry.durationMin));
}

QString temperatureCell(const ostrakel::DiveLogEntry& entry) {
    // A missing temperature is told apart from 0 °C, which is a real reading and is printed.
    if (!entry.minTempC) {
        return QStringLiteral("\u2014");
    }
    return fromStd(ostrakel::Units::number(*entry.minTempC, ostrakel::UnitQuantity::temperature) +
                   " " + ostrakel::Units::label(ostrakel::UnitQuantity::temperature));
}

QString gasesCell(const ostrakel::DiveLogEntry& entry) {
    // A rebreather dive with gases shown as "Air" and "EAN32" reads "CCR · Air · EAN32"; with no
    // gases at all, only the prefix remains.
    QString out = entry.mode == ostrakel::BreathingMode::ccr ? QStringLiteral("CCR · ") : QString();
    const auto gases = breathed(entry);
    for (std::size_t i = 0; i < gases.size(); ++i) {
        if (i > 0) {
            out += QStringLiteral(" · ");
        }
        // The name in the diver's language; the entry keeps it as stored.
        out += fromStd(ostrakel::GasWords::shown(gases[i]));
    }
    return out;
}

std::optional<QString> sourceBadge(const ostrakel::DiveLogEntry& entry, bool hasProfile) {
    // The order decides: a Garmin id outranks an import line, and hasProfile matters only when
    // both are absent.
    if (entry.garminActivityId) {
        return QStringLiteral("Garmin");
    }
    if (const auto source = entry.importedFrom()) {
        return fromStd(*source);
    }
    if (hasProfile) {
        return std::nullopt;
    }
    return fromStd(entry.sourceLabel());
}

} // namespace trevanor::DiveLogRows
