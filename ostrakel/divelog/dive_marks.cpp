// Phone dive marks: validity, the book of marks, and how marks place logged and pending dives.
#include "ostrakel/divelog/dive_marks.hpp"

#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/places/nearest_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ostrakel {

namespace {

constexpr std::string_view markRecord = "DiveMark";
constexpr std::string_view bookRecord = "DiveMarkBook";
/// How long before an exit mark an entry mark may start its pending dive.
constexpr double pendingEntryS = 14'400;
constexpr std::size_t maxNotes = 3989;

// An absent value passes and both bounds are included; not-a-number and infinities fail.
bool finiteWithin(const std::optional<double>& value, double low, double high) {
    return !value || (std::isfinite(*value) && *value >= low && *value <= high);
}

// Seconds on the same scale as the mark times. A not-a-number duration makes the end not a number,
// and every window comparison with it is then false.
double endOf(const DiveLogEntry& entry) {
    return entry.date.secondsSince2001 + entry.durationMin * 60;
}

/// Spaces and tabs (and the other horizontal blanks) only; line breaks stay.
bool markBlank(std::string_view text) {
    // An empty text counts as blank, so apply may name an empty site; one that holds a line break
    // is left alone.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; });
}

/// Marks in time order, with their position in the caller's list breaking ties.
struct TimedMarks {
    // Time in seconds and index into the caller's marks. `sort` must run after the last `add`,
    // because both lookups are binary searches, and the caller's list must not change while the
    // indices are in use.
    std::vector<std::pair<double, std::size_t>> byTime;

    void add(const DiveMark& mark, std::size_t index) {
        byTime.emplace_back(mark.time.secondsSince2001, index);
    }
    // Pairs compare by time and then by index, which gives the tie rule of both lookups.
    void sort() { std::sort(byTime.begin(), byTime.end()); }

    /// The latest mark within [low, high]; of equal times the first listed.
    std::optional<std::size_t> latest(double low, double high) const {
        // The largest possible index puts the search key behind every mark at exactly `high`, so
        // the upper bound is included.
        auto it = std::upper_bound(byTime.begin(), byTime.end(),
                                   std::pair{high, std::numeric_limits<std::size_t>::max()});
        if (it == byTime.begin()) {
            return std::nullopt;
        }
        const double time = std::prev(it)->first;
        // Negated so that a bound that is not a number, from an entry with a broken date or
        // duration, finds nothing.
        if (!(time >= low)) {
            return std::nullopt;
        }
        // The step back lands on the last of several equal times, so this goes to the first: with
        // marks 2 and 5 both at time 100, the step finds 5 and the result is 2.
        return std::lower_bound(byTime.begin(), byTime.end(), std::pair{time, std::size_t{0}})
            ->second;
    }

    /// The earliest mark within [low, high]; of equal times the first listed.
    std::optional<std::size_t> earliest(double low, double high) const {
        // Index 0 sorts before or level with any mark at `low`, so that bound is included and the
        // first listed of equal times is found.
        const auto it =
            std::lower_bound(byTime.begin(), byTime.end(), std::pair{low, std::size_t{0}});
        if (it == byTime.end() || !(it->first <= high)) {
            return std::nullopt;
        }
        return it->second;
    }
};

} // namespace

// Exactly 0/0 counts as no position, but a single zero is fine: 0/6.5 passes.
bool DiveMark::hasPosition() const {
    return latitude && longitude && std::isfinite(*latitude) && std::isfinite(*longitude) &&
           std::fabs(*latitude) <= 90 && std::fabs(*longitude) <= 180 &&
           !(*latitude == 0 && *longitude == 0);
}

bool DiveMark::isValid() const {
    const bool some = latitude.has_value() || longitude.has_value();
    // An entry mark must have a usable position. An exit mark may have none, but half a position
    // or one out of range makes it invalid as well.
    if ((!isExit || some) && !hasPosition()) {
        return false;
    }
    return std::isfinite(time.secondsSince2001) && finiteWithin(maxDepthM, 0, 400) &&
           finiteWithin(durationMin, 0, 1440) && (!gas || graphemesAtMost(*gas, 40)) &&
           (!accuracyM || (std::isfinite(*accuracyM) && *accuracyM >= 0));
}

// An invalid mark is ignored without a sign to the caller.
void DiveMarkBook::add(const DiveMark& mark) {
    if (!mark.isValid()) {
        return;
    }
    marks.push_back(mark);
    // The new mark is appended first, so the stable sort puts it behind older ones of the same
    // time. Newest first means that the cut below drops the oldest, which can be the mark just
    // added.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const DiveMark& a, const DiveMark& b) { return a.time > b.time; });
    if (marks.size() > maxMarks) {
        marks.resize(maxMarks);
    }
}

namespace DiveMarks {

// Looks from one mark to the dives, the reverse of apply. Of several dives whose window holds the
// mark, the one that starts first wins, and the first in the log on a tie.
std::optional<std::size_t> entryTarget(const DiveMark& mark, std::span<const DiveLogEntry> log) {
    if (!mark.hasPosition()) {
        return std::nullopt;
    }
    const double t = mark.time.secondsSince2001;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const double start = log[i].date.secondsSince2001;
        if (t >= start - entryWindowS && t <= start + graceS &&
            (!found || start < log[*found].date.secondsSince2001)) {
            found = i;
        }
    }
    return found;
}

// The counterpart for exits: the dive that ends last wins. No position is required, since an exit
// mark may lack one.
std::optional<std::size_t> exitTarget(const DiveMark& mark, std::span<const DiveLogEntry> log) {
    const double t = mark.time.secondsSince2001;
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const double end = endOf(log[i]);
        if (t >= end - graceS && t <= end + exitWindowS && (!found || end > endOf(log[*found]))) {
            found = i;
        }
    }
    return found;
}

// Works on a copy of the log and leaves declined entries as they are. Applying the same marks to
// the result changes no position again and repeats no exit note; `placed` names only the entries
// that got a position in this call.
Applied apply(std::span<const DiveLogEntry> log, std::span<const DiveMark> marks,
              const std::vector<DiveSite>& sites, const std::set<Uuid>& declined) {
    Applied out{std::vector<DiveLogEntry>(log.begin(), log.end()), {}};
    if (log.empty()) {
        return out;
    }
    TimedMarks entryMarks;
    TimedMarks exitMarks;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        const auto& mark = marks[i];
        if (!mark.isValid()) {
            continue;
        }
        if (mark.isExit) {
            exitMarks.add(mark, i);
        } else if (mark.hasPosition()) {
            entryMarks.add(mark, i);
        }
    }
    entryMarks.sort();
    exitMarks.sort();
    const NearestSites near(sites);
    for (auto& entry : out.entries) {
        if (declined.contains(entry.id)) {
            continue;
        }
        const double start = entry.date.secondsSince2001;
        const double end = endOf(entry);
        // The entry mark closest to the end of its window and the exit mark closest to the start
        // of its own are taken. Marks are not used up, so one can serve several dives.
        const auto in = entryMarks.latest(start - entryWindowS, start + graceS);
        const auto exit = exitMarks.earliest(end - graceS, end + exitWindowS);
        const DiveMark* exitMark = exit ? &marks[*exit] : nullptr;
        // An entry with even one coordinate is left alone, so a position that is already there is
        // not overwritten.
        if (!entry.latitude && !entry.longitude) {
            // The entry mark comes first; the exit mark stands in only when it has a position.
            // Entry marks in the list have passed the position test, so both coordinates can be
            // read below.
            const DiveMark* source =
                in ? &marks[*in] : (exitMark && exitMark->hasPosition() ? exitMark : nullptr);
            if (source != nullptr) {
                entry.latitude = source->latitude;
                entry.longitude = source->longitude;
                if (markBlank(entry.site)) {
                    if (const auto* site =
                            near.nearest(*entry.latitude, *entry.longitude, siteRadiusKm)) {
                        entry.site = site->name;
                    }
                }
                out.placed.push_back(entry.id);
            }
        }
        // Separate from the placing above: a dive that already had a position gets the note as
        // well.
        if (exitMark && exitMark->hasPosition()) {
            const auto position = Geo::format(*exitMark->latitude, *exitMark->longitude);
            const auto line = I18n::text(exitNoteText, position);
            // Looks for the coordinates rather than the whole line, so a different wording around
            // them adds no second note. The line break is not in the sum: at the limit of 3989 the
            // notes reach 3990 at most, still under the 4000 an entry allows. A line that does not
            // fit is left out whole.
            if (entry.notes.find(position) == std::string::npos &&
                graphemeCount(entry.notes) + graphemeCount(line) <= maxNotes) {
                if (!entry.notes.empty()) {
                    entry.notes += '\n';
                }
                entry.notes += line;
            }
        }
    }
    return out;
}

// Turns each valid exit mark that no logged dive accounts for into a dive of its own, with its
// start taken from the stated duration or from an earlier entry mark.
std::vector<PhoneDive> pendingDives(std::span<const DiveMark> marks,
                                    std::span<const DiveLogEntry> log) {
    TimedMarks entryMarks;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i].isExit && marks[i].isValid()) {
            entryMarks.add(marks[i], i);
        }
    }
    entryMarks.sort();
    // Logged dives by end, the first in the log breaking ties, for the exit-mark test.
    std::vector<std::pair<double, std::size_t>> ends;
    for (std::size_t i = 0; i < log.size(); ++i) {
        // Ends that are not a number would break the ordering that the sort and the binary search
        // need.
        if (const double end = endOf(log[i]); std::isfinite(end)) {
            ends.emplace_back(end, i);
        }
    }
    std::sort(ends.begin(), ends.end());
    // The window of exitTarget seen from the mark: a dive matches when its end lies from
    // `exitWindowS` before the mark to `graceS` after it. If the first end at or past the lower
    // bound is too late, all later ones are too, so one test is enough.
    const auto logged = [&](double t) {
        const auto it =
            std::lower_bound(ends.begin(), ends.end(), std::pair{t - exitWindowS, std::size_t{0}});
        return it != ends.end() && it->first <= t + graceS;
    };

    std::vector<PhoneDive> out;
    for (const auto& mark : marks) {
        if (!mark.isExit || !mark.isValid() || logged(mark.time.secondsSince2001)) {
            continue;
        }
        const double end = mark.time.secondsSince2001;
        PhoneDive dive;
        dive.markID = mark.id;
        dive.end = mark.time;
        // A stated 45 min puts the start 2700 s before the exit. A stated 0 gives no start, so the
        // entry marks are searched instead.
        if (mark.durationMin && *mark.durationMin > 0) {
            dive.start = Date{end - *mark.durationMin * 60};
        } else {
            // Strictly before the exit: an entry mark at the very same moment starts no dive.
            const auto in = entryMarks.latest(end - pendingEntryS, std::nextafter(end, -INFINITY));
            // Without an entry mark in the 14,400 s before the exit, the dive starts at its own
            // end.
            dive.start = in ? marks[*in].time : mark.time;
        }
        // A stated duration is kept, 0 included. Otherwise it follows from the start: an entry
        // mark 3000 s before the exit gives 50 min, no entry mark gives 0.
        dive.durationMin =
            mark.durationMin ? *mark.durationMin : (end - dive.start.secondsSince2001) / 60;
        dive.maxDepthM = mark.maxDepthM;
        dive.deco = mark.deco;
        dive.mode = mark.mode;
        dive.gas = mark.gas;
        dive.latitude = mark.latitude;
        dive.longitude = mark.longitude;
        out.push_back(std::move(dive));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const PhoneDive& a, const PhoneDive& b) { return a.end > b.end; });
    return out;
}

} // namespace DiveMarks

nlohmann::ordered_json toJson(const DiveMark& mark, DateCoding coding) {
    detail::RecordWriter w(markRecord);
    w.text("id", mark.id.text());
    w.value("time", encodeDate(mark.time, coding));
    w.flag("isExit", mark.isExit);
    w.number("latitude", mark.latitude);
    w.number("longitude", mark.longitude);
    w.number("accuracyM", mark.accuracyM);
    w.number("maxDepthM", mark.maxDepthM);
    w.number("durationMin", mark.durationMin);
    if (mark.deco) {
        w.flag("deco", *mark.deco);
    }
    w.rawEnum("mode", mark.mode);
    w.text("gas", mark.gas);
    return std::move(w).take();
}

// Only the time is required; a mark without `isExit` is read as an entry mark. Ranges and position
// are not checked here, so the caller has to test `isValid`, as diveMarkBookFromJson does.
DiveMark diveMarkFromJson(const nlohmann::json& json, DateCoding coding) {
    const detail::RecordReader r(json, markRecord);
    DiveMark mark;
    if (const auto id = r.optionalText("id")) {
        const auto parsed = Uuid::parse(*id);
        if (!parsed) {
            // Must not return, because the identifier is dereferenced right after.
            r.fail("id", "not an identifier");
        }
        mark.id = *parsed;
    }
    mark.time = detail::withPath(markRecord, "time", std::nullopt,
                                 [&] { return decodeDate(r.required("time"), coding); });
    mark.isExit = r.optionalFlag("isExit").value_or(false);
    mark.latitude = r.optionalNumber("latitude");
    mark.longitude = r.optionalNumber("longitude");
    mark.accuracyM = r.optionalNumber("accuracyM");
    mark.maxDepthM = r.optionalNumber("maxDepthM");
    mark.durationMin = r.optionalNumber("durationMin");
    mark.deco = r.optionalFlag("deco");
    mark.mode = r.rawEnum<BreathingMode>("mode");
    mark.gas = r.optionalText("gas");
    return mark;
}

nlohmann::ordered_json toJson(const DiveMarkBook& book, DateCoding coding) {
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    for (const auto& mark : book.marks) {
        marks.push_back(toJson(mark, coding));
    }
    const auto ids = [](const std::vector<Uuid>& list) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (const auto& id : list) {
            out.push_back(id.text());
        }
        return out;
    };
    detail::RecordWriter w(bookRecord);
    w.value("marks", std::move(marks));
    w.value("placed", ids(book.placed));
    w.value("declined", ids(book.declined));
    return std::move(w).take();
}

// Unreadable parts are dropped rather than failing the book. The marks keep their stored order and
// number; sorting and the cap happen in DiveMarkBook::add.
DiveMarkBook diveMarkBookFromJson(const nlohmann::json& json, DateCoding coding) {
    const detail::RecordReader r(json, bookRecord);
    DiveMarkBook book;
    if (const auto* marks = r.present("marks"); marks != nullptr && marks->is_array()) {
        // One mark that cannot be decoded empties the whole list, while one that decodes but is
        // invalid is dropped alone. Of three marks, a malformed identifier in one leaves none; a
        // depth of 500 m in one leaves two.
        try {
            std::vector<DiveMark> read;
            read.reserve(marks->size());
            for (const auto& element : *marks) {
                read.push_back(diveMarkFromJson(element, coding));
            }
            for (auto& mark : read) {
                if (mark.isValid()) {
                    book.marks.push_back(std::move(mark));
                }
            }
        } catch (const DecodingError&) {
            book.marks.clear();
        }
    }
    // All or nothing for each key: one text that is no identifier empties its list, while the
    // other key is still read.
    const auto ids = [&](std::string_view key) {
        std::vector<Uuid> out;
        const auto texts = detail::tolerantTextList(r, key);
        if (!texts) {
            return out;
        }
        for (const auto& text : *texts) {
            const auto id = Uuid::parse(text);
            if (!id) {
                return std::vector<Uuid>{};
            }
            out.push_back(*id);
        }
        return out;
    };
    book.placed = ids("placed");
    book.declined = ids("declined");
    return book;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::DiveMark>::operator()(const ostrakel::DiveMark& m) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = std::hash<ostrakel::Uuid>{}(m.id);
    hashCombine(seed, ostrakel::hashDouble(m.time.secondsSince2001));
    hashCombine(seed, m.isExit ? 1u : 0u);
    ostrakel::hashOptionalDouble(seed, m.latitude);
    ostrakel::hashOptionalDouble(seed, m.longitude);
    ostrakel::hashOptionalDouble(seed, m.accuracyM);
    ostrakel::hashOptionalDouble(seed, m.maxDepthM);
    ostrakel::hashOptionalDouble(seed, m.durationMin);
    ostrakel::hashOptional(seed, m.deco);
    // The added 1 keeps a mark without a mode, hashed as 0, apart from one whose mode has the
    // value 0.
    hashCombine(seed, m.mode ? static_cast<std::size_t>(*m.mode) + 1 : 0);
    ostrakel::hashOptional(seed, m.gas);
    return seed;
}

std::size_t
std::hash<ostrakel::DiveMarkBook>::operator()(const ostrakel::DiveMarkBook& b) const noexcept {
    std::size_t seed = b.marks.size();
    for (const auto& m : b.marks) {
        ostrakel::hashCombine(seed, std::hash<ostrakel::DiveMark>{}(m));
    }
    // Each list's length goes in before its identifiers, so moving one from `placed` to `declined`
    // changes the sequence hashed: 1, id, 0 becomes 0, 1, id.
    for (const auto* list : {&b.placed, &b.declined}) {
        ostrakel::hashCombine(seed, list->size());
        for (const auto& id : *list) {
            ostrakel::hashCombine(seed, std::hash<ostrakel::Uuid>{}(id));
        }
    }
    return seed;
}
