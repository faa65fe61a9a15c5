// Candidate positions for a new own place from the diver's logged dives and marks.
#include "ostrakel/divelog/place_capture_log.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_marks.hpp"

#include <algorithm>

namespace ostrakel::PlaceCapture {

std::vector<Candidate> fromLog(const std::vector<DiveLogEntry>& entries, std::int64_t now) {
    std::vector<const DiveLogEntry*> kept;
    for (const auto& entry : entries) {
        if (PlaceFix::isPoint(entry.latitude, entry.longitude)) {
            kept.push_back(&entry);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [](const DiveLogEntry* a, const DiveLogEntry* b) {
        return a->date > b->date;
    });
    if (kept.size() > maxRecords) {
        kept.resize(maxRecords);
    }
    std::vector<Candidate> out;
    for (const auto* entry : kept) {
        const bool garmin = entry->garminActivityId.has_value();
        const std::int64_t time = epochMs(entry->date);
        const std::int64_t age = ageOf(now, time);
        out.push_back(Candidate{.fix = PlaceFix{.source = garmin ? "garmin" : "log",
                                                .meaning = garmin ? "entry" : "record",
                                                .latitude = *entry->latitude,
                                                .longitude = *entry->longitude,
                                                .time = time,
                                                .entryId = entry->id.lowercaseText()},
                                .ageMs = std::max<std::int64_t>(age, 0),
                                .old = age > recordOldMs});
    }
    return out;
}

std::vector<Candidate> fromMarks(const std::vector<DiveMark>& marks, std::int64_t now) {
    std::vector<const DiveMark*> kept;
    for (const auto& mark : marks) {
        if (PlaceFix::isPoint(mark.latitude, mark.longitude)) {
            kept.push_back(&mark);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const DiveMark* a, const DiveMark* b) { return a->time > b->time; });
    if (kept.size() > maxRecords) {
        kept.resize(maxRecords);
    }
    std::vector<Candidate> out;
    for (const auto* mark : kept) {
        const std::int64_t time = epochMs(mark->time);
        const std::int64_t age = ageOf(now, time);
        out.push_back(Candidate{.fix = PlaceFix{.source = "mark",
                                                .meaning = mark->isExit ? "exit" : "entry",
                                                .latitude = *mark->latitude,
                                                .longitude = *mark->longitude,
                                                .time = time,
                                                .accuracyM = mark->accuracyM},
                                .ageMs = std::max<std::int64_t>(age, 0),
                                .old = age > recordOldMs});
    }
    return out;
}

} // namespace ostrakel::PlaceCapture
