// Small dive files for the log's screens and state: FIT dives and UDDF documents built in the
// test, and entries written the way the log stores them.
#pragma once

#include "tests/ostrakel/divefile/divefile_fixtures.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/util/date_coding.hpp"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace trevanor::tests {

/// A FIT dive of 20 one-second samples from `startS` (seconds since 1970), down to 9 m and up.
inline divefile_fixtures::Bytes fitDiveAt(double startS) {
    divefile_fixtures::FitWriter fit;
    fit.define(0, 20, {{253, 4}, {92, 4}, {13, 1}});
    const auto ts = static_cast<std::uint64_t>(startS - 631065600.0);
    for (std::uint64_t i = 0; i < 20; ++i) {
        fit.data(0, {ts + i, i < 10 ? 1000 * i : 1000 * (20 - i), 21});
    }
    return fit.file();
}

/// One dive of a UDDF document: its start and (seconds, metres) samples.
struct UddfDive {
    double startS = 0;
    std::vector<std::pair<double, double>> samples;
};

/// A square dive: down in a minute, `depthM` until a minute before `minutes`, up.
inline UddfDive squareDive(double startS, double depthM, double minutes) {
    UddfDive dive{startS, {}};
    dive.samples.emplace_back(0, 0);
    for (double t = 60; t <= (minutes - 1) * 60; t += 60) {
        dive.samples.emplace_back(t, depthM);
    }
    dive.samples.emplace_back(minutes * 60, 0);
    return dive;
}

/// A UDDF document of the dives; `withZone` false writes each start as the wall-clock time of
/// this machine's zone with no zone, as some computers do.
inline std::string uddfText(const std::vector<UddfDive>& dives, bool withZone = true) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<uddf version=\"3.2.0\">"
                      "<generator><name>test</name></generator><profiledata>"
                      "<repetitiongroup id=\"rg\">";
    int n = 0;
    for (const auto& dive : dives) {
        const auto seconds = static_cast<qint64>(dive.startS);
        const auto when =
            withZone ? QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(Qt::ISODate)
                     : QDateTime::fromSecsSinceEpoch(seconds).toString(
                           QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
        out += "<dive id=\"d" + std::to_string(++n) + "\"><informationbeforedive><datetime>" +
               when.toStdString() + "</datetime></informationbeforedive><samples>";
        for (const auto& [t, d] : dive.samples) {
            out += "<waypoint><depth>" + std::to_string(d) + "</depth><divetime>" +
                   std::to_string(t) + "</divetime></waypoint>";
        }
        out += "</samples></dive>";
    }
    return out + "</repetitiongroup></profiledata></uddf>\n";
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

inline void writeBytes(const std::filesystem::path& path, const divefile_fixtures::Bytes& bytes) {
    writeBytes(path, std::string(bytes.begin(), bytes.end()));
}

/// A log entry starting at `startS` with the given depth and time.
inline ostrakel::DiveLogEntry entryAt(double startS, double depthM, double minutes,
                                      std::string site = {}) {
    ostrakel::DiveLogEntry entry;
    entry.date = ostrakel::Date::fromSecondsSince1970(startS);
    entry.maxDepthM = depthM;
    entry.durationMin = minutes;
    entry.site = std::move(site);
    return entry;
}

/// The entries as the log file holds them.
inline std::string logFile(const std::vector<ostrakel::DiveLogEntry>& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& entry : entries) {
        list.push_back(nlohmann::json(ostrakel::toJson(entry, ostrakel::DateCoding::store)));
    }
    return list.dump();
}

} // namespace trevanor::tests
