// The dive log as a CSV table and as numbered text lines.
#include "ostrakel/guided/dive_log_export.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/guided/guided_calendar.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <numeric>

namespace ostrakel::DiveLogExport {

namespace {

// The returned pointers refer into `log`, so they hold only while that vector is alive and
// unchanged; `csv` and `text` both use them up within one call.
std::vector<const DiveLogEntry*> oldestFirst(const std::vector<DiveLogEntry>& log) {
    std::vector<const DiveLogEntry*> sorted;
    sorted.reserve(log.size());
    for (const auto& entry : log) {
        sorted.push_back(&entry);
    }
    // A plain sort could swap dives that share a date; the stable one keeps them in log order.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const DiveLogEntry* a, const DiveLogEntry* b) { return a->date < b->date; });
    return sorted;
}

// Quotes are added only around a field holding a comma, a quote or a line break, and each inner
// quote is doubled: say "hi" becomes "say ""hi""".
void quoted(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\n\r") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

/// A cell a spreadsheet would evaluate is kept as text.
void textCell(std::string& out, std::string_view field) {
    // The apostrophe goes in before quoting, so it lands inside the quotes as the cell's first
    // character: =A1,B1 is written as "'=A1,B1".
    if (!field.empty() &&
        std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos) {
        std::string guarded = "'";
        guarded += field;
        quoted(out, guarded);
        return;
    }
    quoted(out, field);
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            text += separator;
        }
        text += parts[i];
    }
    return text;
}

} // namespace

std::string csv(const std::vector<DiveLogEntry>& log, std::string_view zone) {
    const GuidedCalendar calendar(zone);
    // One environment serves every row, so the sac figures share a basis whatever water was dived.
    const DiveEnvironment seaLevel(0, WaterType::salt);
    std::string out;
    out.reserve(64 + log.size() * 96);
    // The row code below appends its cells by hand in the order of `columns`; a column added or
    // moved there needs the same change here.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        out += i > 0 ? "," : "";
        out += columns[i];
    }
    out += "\r\n";
    std::string notes;
    for (const auto* entry : oldestFirst(log)) {
        out += calendar.minuteText(entry->date);
        out += ',';
        textCell(out, entry->site);
        out += ',';
        out += fixedText(entry->maxDepthM, 1);
        out += ',';
        out += fixedText(entry->durationMin, 1);
        out += ',';
        out += entry->mode == BreathingMode::ccr ? "ccr" : "oc";
        out += ',';
        textCell(out, joined(entry->gases, " "));
        out += ',';
        // The cell stays empty for other modes, and when the summary or its rate is absent. The
        // comma after it is written regardless, which keeps later cells under their headings.
        if (entry->mode == BreathingMode::oc) {
            const auto summary =
                GasUse::summary(entry->cylinders, BreathingMode::oc, entry->durationMin,
                                entry->avgDepthM, entry->maxDepthM, seaLevel);
            if (summary && summary->rmvLpm) {
                out += fixedText(*summary->rmvLpm, 1);
            }
        }
        out += ',';
        out += entry->planId ? "1" : "";
        out += ',';
        // A recorded import source takes precedence over the activity id.
        if (const auto source = entry->importedFrom()) {
            textCell(out, *source);
        } else if (entry->garminActivityId) {
            out += "Garmin";
        }
        out += ',';
        // The buffer is reused from row to row, hence the clear. Dropping carriage returns turns
        // CR LF inside notes into LF, which `quoted` then encloses, so a multi-line note stays one
        // cell.
        notes.clear();
        std::copy_if(entry->notes.begin(), entry->notes.end(), std::back_inserter(notes),
                     [](char c) { return c != '\r'; });
        textCell(out, notes);
        out += "\r\n";
    }
    return out;
}

std::string text(const std::vector<DiveLogEntry>& log, std::string_view planLabel,
                 std::string_view zone) {
    const GuidedCalendar calendar(zone);
    std::string out;
    std::size_t number = 0;
    for (const auto* entry : oldestFirst(log)) {
        // The break comes before each dive but the first, so the text has no trailing newline and
        // an empty log gives an empty string.
        if (number > 0) {
            out += '\n';
        }
        ++number;
        out += '#';
        out += std::to_string(number);
        out += "  ";
        out += calendar.minuteText(entry->date);
        out += "  ";
        out += fixedText(entry->maxDepthM, 1);
        out += " m  ";
        out += fixedText(entry->durationMin, 1);
        out += " min  ";
        out += entry->site;
        if (!entry->gases.empty()) {
            out += "  ";
            out += joined(entry->gases, " \u00B7 ");
        }
        if (entry->planId) {
            out += "  [";
            out += planLabel;
            out += ']';
        }
    }
    return out;
}

} // namespace ostrakel::DiveLogExport
