// One logged dive: when, where, how deep and long, the gas and gear, and its links.
#include "ostrakel/divelog/dive_log_entry.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

constexpr std::string_view diveLogEntryRecord = "DiveLogEntry";

bool within(double value, double low, double high) {
    return std::isfinite(value) && value >= low && value <= high;
}

// `fail` must not return: the line after it dereferences `parsed`, which is empty when the text is
// no identifier.
Uuid uuidAt(const detail::RecordReader& r, std::string_view key, const std::string& text) {
    const auto parsed = Uuid::parse(text);
    if (!parsed) {
        r.fail(key, "not an identifier");
    }
    return *parsed;
}

} // namespace

// Drafts an entry from a plan, taking depth and length from the computed result when there is one
// and from the planned levels otherwise. Date and position are not touched and keep what a new
// entry starts with.
DiveLogEntry DiveLogEntry::from(const PlanInput& plan, const PlanResult* result) {
    DiveLogEntry entry;
    entry.site = plan.name;
    double levelDepth = 0;
    double levelMinutes = 0;
    // The deepest level and the sum of the level times: 20 min at 30 m and 10 min at 18 m give 30
    // m and 30 min.
    for (const auto& level : plan.levels) {
        levelDepth = std::max(levelDepth, level.depthM);
        levelMinutes += level.durationMin;
    }
    if (result) {
        entry.maxDepthM = result->maxDepthM;
        // The runtime of a result that carries an error is not used; the planned level times stand
        // in for it.
        entry.durationMin = result->error ? levelMinutes : result->runtimeMin;
    } else {
        entry.maxDepthM = levelDepth;
        entry.durationMin = levelMinutes;
    }
    const PlanSettings& s = plan.settings;
    entry.mode = s.mode;
    for (const auto& c : plan.cylinders) {
        // Disabled cylinders stay in the plan but give the entry no gas. Two enabled cylinders of
        // the same gas list its name twice.
        if (c.enabled) {
            entry.gases.push_back(c.gas.name());
        }
    }
    entry.suit = s.suit;
    entry.wetsuitMm = s.wetsuitMm;
    entry.undersuitG = s.undersuitG;
    entry.weightsKg = s.weightsKg;
    entry.undersuitKind = s.undersuitKind;
    entry.undersuitName = s.undersuitName;
    entry.planId = plan.id;
    entry.cylinders = LoggedCylinder::from(plan);
    entry.configuration = plan.equipmentConfiguration();
    const bool bodies = std::any_of(plan.cylinders.begin(), plan.cylinders.end(),
                                    [](const Cylinder& c) { return c.enabled && c.body; });
    // The density is recorded only when an enabled cylinder has a body; in other drafts the field
    // is left as it was.
    if (bodies) {
        entry.waterDensity = plan.env.shownDensity();
    }
    return entry;
}

// The placement of imported dives drops an entry that fails here and counts it as a failure. Its
// `entryProblem` repeats the 400 m and 1440 min limits to tell too deep and too long from the
// rest, so a limit changed here must change there too.
bool DiveLogEntry::isValid() const {
    return within(maxDepthM, 0, 400) && within(durationMin, 0, 1440) && within(weightsKg, 0, 40) &&
           std::isfinite(wetsuitMm) && std::isfinite(undersuitG) &&
           graphemesAtMost(site, maxSiteChars) && graphemesAtMost(notes, maxNotesChars) &&
           cylinders.size() <= 12 &&
           std::all_of(cylinders.begin(), cylinders.end(),
                       [](const LoggedCylinder& c) { return c.isValid(); });
}

// Matched byte for byte, including the trailing space or the full-width colon, whatever language
// is in use. Entries stored without an `importSource` key get their source through this list, so a
// prefix taken out loses the source of those entries.
const std::vector<std::string>& DiveLogEntry::importPrefixes() {
    static const std::vector<std::string> prefixes{
        "Импорт: ", "Imported from ", "Importiert aus ", "Importado de ", "导入自：", "匯入自："};
    return prefixes;
}

// The source named on the first line of the notes: "Imported from Subsurface" followed by a line
// feed and a buddy line gives "Subsurface". The prefix must open the line; one further along or on
// a later line is not found.
std::optional<std::string> DiveLogEntry::importedFromNotes(std::string_view notes) {
    // A carriage return (alone or before a line feed) does not end the line.
    std::size_t end = 0;
    while (end < notes.size()) {
        if (notes[end] == '\n' && !(end > 0 && notes[end - 1] == '\r')) {
            break;
        }
        ++end;
    }
    const std::string_view line = notes.substr(0, end);
    for (const auto& prefix : importPrefixes()) {
        if (line.starts_with(prefix)) {
            std::string rest(line.substr(prefix.size()));
            const auto blank = [](char c) {
                return c == ' ' || c == '\t' || c == '\v' || c == '\f';
            };
            while (!rest.empty() && blank(rest.front())) {
                rest.erase(rest.begin());
            }
            while (!rest.empty() && blank(rest.back())) {
                rest.pop_back();
            }
            // A prefix with nothing but blanks after it names no source, and the remaining
            // prefixes are not tried.
            if (rest.empty()) {
                return std::nullopt;
            }
            return rest;
        }
    }
    return std::nullopt;
}

// The order of the tests is the precedence: a dive number wins over an activity id, either wins
// over an import source, and a plan link counts only when none of these is there.
std::string DiveLogEntry::sourceLabel() const {
    if (garminDiveNumber) {
        return I18n::text(573, *garminDiveNumber);
    }
    if (garminActivityId) {
        return I18n::text(547);
    }
    if (auto from = importedFrom()) {
        return *from;
    }
    // Drafted from a plan is not typed in by hand, and its notes say which plan.
    if (planId) {
        return I18n::text(26101);
    }
    return I18n::text(572);
}

// The radius is inclusive, and of two sites equally far away the earlier in the list wins. An
// entry with half a position, or one outside the valid degrees, has no nearest site. The result is
// a copy, so it does not depend on `sites` staying alive.
std::optional<DiveSite> DiveLogEntry::nearestSite(const std::vector<DiveSite>& sites,
                                                  double radiusKm) const {
    if (!latitude || !longitude || !within(*latitude, -90, 90) || !within(*longitude, -180, 180)) {
        return std::nullopt;
    }
    const DiveSite* nearest = nullptr;
    double nearestKm = 0;
    for (const auto& candidate : sites) {
        const double km =
            Geo::distanceKm(*latitude, *longitude, candidate.latitude, candidate.longitude);
        // A distance that is not a number fails both tests.
        if (km <= radiusKm && (nearest == nullptr || km < nearestKm)) {
            nearest = &candidate;
            nearestKm = km;
        }
    }
    return nearest ? std::optional(*nearest) : std::nullopt;
}

namespace {

// Shared by `isSidemount` and `setSidemount`, so that both count and change the same cylinders.
bool wornBottom(const LoggedCylinder& c) {
    return c.use == CylinderUse::bottom && !c.stage;
}

/// Two or more single bottom cylinders besides the stages: what a sidemount pair looks like.
bool singlesPair(const std::vector<LoggedCylinder>& cylinders) {
    std::size_t bottoms = 0;
    for (const auto& c : cylinders) {
        if (wornBottom(c)) {
            // One twin set among the bottom cylinders settles it, however many singles are beside
            // it.
            if (c.twin) {
                return false;
            }
            ++bottoms;
        }
    }
    return bottoms >= 2;
}

} // namespace

bool DiveLogEntry::isSidemount() const {
    if (mode != BreathingMode::oc) {
        return false;
    }
    // Two independent back cylinders look like a pair too; a stated configuration tells them
    // apart, and an entry without one is read as it always was.
    if (configuration && *configuration != EquipmentConfiguration::sidemount) {
        return false;
    }
    return singlesPair(cylinders);
}

// Switches the entry between a twin set and two singles, keeping `configuration` and the cylinders
// in step. Nothing changes outside open circuit, when the entry already reads as asked, or when it
// has no bottom cylinder to work on.
void DiveLogEntry::setSidemount(bool on) {
    if (mode != BreathingMode::oc || on == isSidemount()) {
        return;
    }
    const auto first = std::find_if(cylinders.begin(), cylinders.end(), wornBottom);
    if (first == cylinders.end()) {
        return;
    }
    configuration = on ? EquipmentConfiguration::sidemount : EquipmentConfiguration::backmount;
    if (on) {
        // Here the cylinders were a pair already and only the stated configuration said otherwise;
        // setting it was enough.
        if (singlesPair(cylinders)) {
            return;
        }
        LoggedCylinder copy = *first;
        copy.id = Uuid::random();
        // A twin set splits into two singles that both keep its pressures. A lone single gains a
        // partner whose pressures are unknown, so the copy's are cleared. A twin of 12 L and a
        // stage become 12 L, 12 L and the stage.
        if (first->twin) {
            first->twin = false;
        } else {
            copy.startBar.reset();
            copy.endBar.reset();
        }
        copy.twin = false;
        // The position is taken before the insert, which invalidates `first`.
        const auto at = first - cylinders.begin();
        cylinders.insert(cylinders.begin() + at + 1, std::move(copy));
        // A further twin set among the bottom cylinders would still make `singlesPair` false, so
        // the mark is cleared on each of them.
        for (auto& c : cylinders) {
            if (wornBottom(c)) {
                c.twin = false;
            }
        }
        return;
    }
    const std::string gas = first->gas;
    const double volume = first->volumeL;
    // Only a later bottom cylinder with the same gas and the same volume can be the other half.
    // Without one nothing is removed, and the first still becomes the twin.
    const auto partner = std::find_if(first + 1, cylinders.end(), [&](const LoggedCylinder& c) {
        return wornBottom(c) && c.gas == gas && c.volumeL == volume;
    });
    const auto at = first - cylinders.begin();
    if (partner != cylinders.end()) {
        cylinders.erase(partner);
    }
    // The partner stood after the first cylinder, so erasing it leaves this index right.
    cylinders[static_cast<std::size_t>(at)].twin = true;
}

// `diveLogEntryFromJson` reads these keys back, so a key renamed or added here needs the same
// change there, and the same `coding` for the date.
nlohmann::ordered_json toJson(const DiveLogEntry& e, DateCoding coding) {
    detail::RecordWriter w(diveLogEntryRecord);
    w.text("id", e.id.text());
    w.value("date", encodeDate(e.date, coding));
    w.text("site", e.site);
    w.number("latitude", e.latitude);
    w.number("longitude", e.longitude);
    w.number("maxDepthM", e.maxDepthM);
    w.number("avgDepthM", e.avgDepthM);
    w.number("durationMin", e.durationMin);
    w.number("minTempC", e.minTempC);
    w.rawEnum("mode", e.mode);
    w.textList("gases", e.gases);
    w.rawEnum("suit", e.suit);
    w.number("wetsuitMm", e.wetsuitMm);
    w.number("undersuitG", e.undersuitG);
    w.number("weightsKg", e.weightsKg);
    w.text("notes", e.notes);
    w.integer("garminActivityId", e.garminActivityId);
    w.integer("garminDiveNumber", e.garminDiveNumber);
    if (e.planId) {
        w.text("planId", e.planId->text());
    }
    w.recordList("cylinders", e.cylinders);
    w.text("undersuitKind", e.undersuitKind);
    w.text("undersuitName", e.undersuitName);
    w.number("waterDensity", e.waterDensity);
    // Three cases: a known source is written, an explicit null is written when the notes would
    // suggest one, and otherwise the key is left out.
    if (e.importSource) {
        w.text("importSource", *e.importSource);
    } else if (DiveLogEntry::importedFromNotes(e.notes)) {
        // Notes that merely look like an import line must not read back as a source.
        w.value("importSource", nullptr);
    }
    w.rawEnum("configuration", e.configuration);
    return std::move(w).take();
}

DiveLogEntry diveLogEntryFromJson(const nlohmann::json& json, DateCoding coding, Date now) {
    const detail::RecordReader r(json, diveLogEntryRecord);
    DiveLogEntry e;
    // Set first, so that a record without a date gets `now`.
    e.date = now;
    if (const auto id = r.optionalText("id")) {
        e.id = uuidAt(r, "id", *id);
    }
    if (const auto* date = r.present("date")) {
        e.date = detail::withPath(diveLogEntryRecord, "date", std::nullopt,
                                  [&] { return decodeDate(*date, coding); });
    }
    e.site = r.optionalText("site").value_or(e.site);
    e.latitude = r.optionalNumber("latitude");
    e.longitude = r.optionalNumber("longitude");
    e.maxDepthM = r.optionalNumber("maxDepthM").value_or(e.maxDepthM);
    e.avgDepthM = r.optionalNumber("avgDepthM");
    e.durationMin = r.optionalNumber("durationMin").value_or(e.durationMin);
    e.minTempC = r.optionalNumber("minTempC");
    e.mode = r.optionalRawEnum<BreathingMode>("mode").value_or(e.mode);
    if (const auto* gases = r.present("gases")) {
        e.gases = detail::listOf<std::string>(r, "gases", *gases, [&](const nlohmann::json& g) {
            // One gas that is not a text fails the read instead of being skipped.
            if (!g.is_string()) {
                r.fail("gases", "not a text");
            }
            return g.get<std::string>();
        });
    }
    e.suit = r.optionalRawEnum<SuitType>("suit").value_or(e.suit);
    e.wetsuitMm = r.optionalNumber("wetsuitMm").value_or(e.wetsuitMm);
    e.undersuitG = r.optionalNumber("undersuitG").value_or(e.undersuitG);
    e.weightsKg = r.optionalNumber("weightsKg").value_or(e.weightsKg);
    e.notes = r.optionalText("notes").value_or(e.notes);
    e.garminActivityId = r.optionalInteger("garminActivityId");
    e.garminDiveNumber = r.optionalInteger("garminDiveNumber");
    if (const auto planId = r.optionalText("planId")) {
        e.planId = uuidAt(r, "planId", *planId);
    }
    e.cylinders = detail::tolerantRecordList<LoggedCylinder>(r, "cylinders").value_or(e.cylinders);
    e.undersuitKind = r.text("undersuitKind");
    e.undersuitName = r.text("undersuitName");
    e.waterDensity = r.number("waterDensity");
    // The notes are consulted only when the key is absent. A key that is there decides alone,
    // which lets the null written by `toJson` keep look-alike notes from becoming a source.
    e.importSource =
        r.has("importSource") ? r.text("importSource") : DiveLogEntry::importedFromNotes(e.notes);
    e.configuration = r.rawEnum<EquipmentConfiguration>("configuration");
    return e;
}

} // namespace ostrakel
