// A plain list of logged dives: one numbered line each, dates in a time zone.
#include "ostrakel/trips/log_list_text.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/text_join.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrakel::LogFix181 {

namespace {

constexpr std::string_view middleDot = " \u00B7 ";
constexpr std::string_view noValue = "\u2014";

} // namespace

std::string logText(std::span<const DiveLogEntry> entries, std::string_view planMarker,
                    std::string_view zone) {
    // Pointers are sorted, so the entries are not copied and the caller's order stays as it was.
    // They point into the caller's span and are used only during this call.
    std::vector<const DiveLogEntry*> sorted;
    sorted.reserve(entries.size());
    for (const auto& e : entries) {
        sorted.push_back(&e);
    }
    // A date that is not a number goes last, so the order stays a strict weak ordering.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DiveLogEntry* a, const DiveLogEntry* b) {
                         const bool aNan = std::isnan(a->date.secondsSince2001);
                         const bool bNan = std::isnan(b->date.secondsSince2001);
                         if (aNan || bNan) {
                             // A dated entry goes before an undated one. Two undated entries count
                             // as equal, and the stable sort leaves them in the order given.
                             return !aNan && bNan;
                         }
                         return a->date < b->date;
                     });
    std::string out;
    std::size_t number = 0;
    for (const DiveLogEntry* e : sorted) {
        // The break goes before each line but the first, so the text has no trailing newline and
        // an empty log gives an empty string.
        if (number > 0) {
            out += '\n';
        }
        // The number is the place in this sorted list, not a stored figure: adding an older dive
        // shifts the numbers after it.
        ++number;
        out += '#';
        out += std::to_string(number);
        out += "  ";
        if (const auto ms = e->date.roundedMillisecondsSince1970()) {
            std::string local = TripTime::local(*ms, zone, "UTC");
            std::replace(local.begin(), local.end(), 'T', ' ');
            out += local;
        } else {
            // The dash keeps the column in place. An entry without date, depth, duration, gases or
            // plan reads "#3  —  — / —  Reef".
            out += noValue;
        }
        out += "  ";
        // Zero, negative and NaN depths all fail this test and print the dash, as durations do
        // below. Number and label use the same quantity, so value and unit agree.
        if (e->maxDepthM > 0) {
            out += Units::number(e->maxDepthM, UnitQuantity::depth, 1);
            out += ' ';
            out += Units::label(UnitQuantity::depth);
        } else {
            out += noValue;
        }
        out += " / ";
        out += e->durationMin > 0
                   ? ProfileWebText::text("tc3Min", WaterDensity::decimalText(e->durationMin, 1))
                   : std::string(noValue);
        out += "  ";
        out += e->site;
        // Gases and plan marker come last and are left out together with their spacing when
        // absent, unlike the figures before them.
        if (!e->gases.empty()) {
            out += "  ";
            out += joinText(e->gases, middleDot);
        }
        if (e->planId) {
            out += "  [";
            out += planMarker;
            out += ']';
        }
    }
    return out;
}

} // namespace ostrakel::LogFix181
