// What keeps an atlas route from being calculated, the route's texts and its text table.
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_internal.hpp"
#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/hash.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

namespace ostrakel::VizuAtlasRoutes {

namespace {

using detail::isRouteTextBlank;
using detail::longerThan;
using detail::lowerIdText;
using detail::trimmedBlanks;

// NaN compares false with both limits, so without the finite test it would pass as inside. The
// limits themselves are inside: for 0 to 300, 300 passes and 300.1 does not.
bool outside(double value, double lo, double hi) {
    return !std::isfinite(value) || value < lo || value > hi;
}

// Present exactly when the origin is not `unknown`.
bool originDisagrees(const std::optional<double>& value, VizuValueOrigin origin) {
    // True for a value whose origin is `unknown` (true == true) and for a missing value that still
    // names an origin (false == false).
    return value.has_value() == (origin == VizuValueOrigin::unknown);
}

// A plan id that is present but empty counts as no plan.
bool hasPlan(const VizuAtlasRoute& route) {
    return route.source.planId && !route.source.planId->empty();
}

// Appends problems, each (code, section) pair once. Duplicates can only meet within one
// section or among the route's own problems, so only those are searched.
class ProblemList {
public:
    // Searches only where an equal pair can stand: a section's problem from its section's start, a
    // route problem before and after the sections' part. Until `endRoute` all marks are 0, so the
    // second range is the whole list. A bad entry depth and a too long total both give INVALID
    // with -1; the second is found in the first range and dropped.
    void add(std::string_view code, std::int64_t section) {
        const auto same = [&](const Problem& p) { return p.section == section && p.code == code; };
        const auto begin = list_.begin();
        const bool known =
            section < 0
                ? std::any_of(begin, begin + static_cast<std::ptrdiff_t>(routeEnd_), same) ||
                      std::any_of(begin + static_cast<std::ptrdiff_t>(sectionEnd_), list_.end(),
                                  same)
                : std::any_of(begin + static_cast<std::ptrdiff_t>(sectionStart_), list_.end(),
                              same);
        if (!known) {
            list_.emplace_back(std::string(code), section);
        }
    }
    // The marks rely on the order `endRoute`, `startSection` before each section, `endSections`.
    // Setting all three here keeps the ranges valid for a route without sections.
    void endRoute() { routeEnd_ = sectionStart_ = sectionEnd_ = list_.size(); }
    void startSection() { sectionStart_ = list_.size(); }
    void endSections() { sectionEnd_ = list_.size(); }
    // Leaves the list moved from, so it has to be the last call.
    std::vector<Problem> take() { return std::move(list_); }

private:
    std::vector<Problem> list_;
    std::size_t routeEnd_ = 0;
    std::size_t sectionStart_ = 0;
    std::size_t sectionEnd_ = 0;
};

} // namespace

bool depthInBounds(double depthM) {
    return !outside(depthM, 0, maxDepthM);
}

bool lengthInBounds(double lengthM) {
    return !outside(lengthM, 0, maxLengthM);
}

bool speedInBounds(double speedMpm) {
    return !outside(speedMpm, 1, 150);
}

bool factorInBounds(double factor) {
    return !outside(factor, 0.5, 4);
}

// The whole code must match: "LENGTH" is a missing value, "LENGTH_RANGE" a wrong one.
bool Problem::missing() const {
    return std::find(missingCodes.begin(), missingCodes.end(), code) != missingCodes.end();
}

// Walks the route once in three stages, marked off in `out`: the route's own fields, each section,
// then the target distance and the total, which needs the sections' lengths first. No check stops
// the others, so one field can give several problems.
std::vector<Problem> problems(const VizuAtlasRoute& route) {
    ProblemList out;
    const bool planned = hasPlan(route);

    if (route.version != version) {
        out.add("VERSION", -1);
    }
    if (!route.entryDepthM) {
        out.add("ENTRY_DEPTH", -1);
    } else if (!depthInBounds(*route.entryDepthM)) {
        out.add("INVALID", -1);
    }
    // Checked apart from the depth itself: a missing entry depth with a `demo` origin gives both
    // ENTRY_DEPTH and ORIGIN.
    if (originDisagrees(route.entryDepthM, route.entryDepthOrigin)) {
        out.add("ORIGIN", -1);
    }
    // A blank label holds nothing taken from a plan, so its `source` origin is let pass; an entry
    // depth's is not.
    if (!planned && (route.entryDepthOrigin == VizuValueOrigin::source ||
                     (route.entryLabelOrigin == VizuValueOrigin::source &&
                      !isRouteTextBlank(route.entryLabel)))) {
        out.add("SOURCE_NO_PLAN", -1);
    }
    // The label is measured untrimmed, so blanks at its ends count towards the limit; 40
    // characters pass, 41 do not.
    if (longerThan(route.entryLabel, maxLabel)) {
        out.add("INVALID", -1);
    }
    if (route.sections.empty()) {
        out.add("NO_SECTIONS", -1);
    }
    if (route.sections.size() > maxSections) {
        out.add("TOO_MANY", -1);
    }
    out.endRoute();

    // Labels and ids met so far, lower-cased, so that a long route costs no quadratic search.
    std::unordered_set<std::string> labels;
    std::unordered_set<std::string> ids;
    // Trimmed and lower-cased just as the section labels below, or a section leading back to the
    // entry would not be recognised.
    const std::string entryLabel = lowerIdText(trimmedBlanks(route.entryLabel));
    if (!entryLabel.empty()) {
        labels.insert(entryLabel);
    }
    ids.insert(lowerIdText(route.entryId));

    // Starts false for an empty route, which then gets NO_SECTIONS but not ZERO_LENGTH as well.
    bool lengthsValid = !route.sections.empty();
    double total = 0;
    const std::size_t count = route.sections.size();
    for (std::size_t i = 0; i < count; ++i) {
        const VizuAtlasSection& s = route.sections[i];
        const auto at = static_cast<std::int64_t>(i);
        out.startSection();
        if (!s.lengthM) {
            out.add("LENGTH", at);
            lengthsValid = false;
        } else if (!lengthInBounds(*s.lengthM)) {
            out.add("LENGTH_RANGE", at);
            lengthsValid = false;
        } else {
            // Only lengths within bounds are summed, so the total stays finite.
            total += *s.lengthM;
        }
        if (!s.depthM) {
            out.add("DEPTH", at);
        } else if (!depthInBounds(*s.depthM)) {
            out.add("DEPTH_RANGE", at);
        }
        if (s.junction && isRouteTextBlank(s.branch)) {
            out.add("BRANCH", at);
        }
        if (originDisagrees(s.lengthM, s.lengthOrigin) ||
            originDisagrees(s.depthM, s.depthOrigin)) {
            out.add("ORIGIN", at);
        }
        // Length, depth and label share one code, so a section reports this once however many of
        // them claim a plan.
        if (!planned &&
            (s.lengthOrigin == VizuValueOrigin::source ||
             s.depthOrigin == VizuValueOrigin::source ||
             (s.toLabelOrigin == VizuValueOrigin::source && !isRouteTextBlank(s.toLabel)))) {
            out.add("SOURCE_NO_PLAN", at);
        }
        switch (s.kind) {
        case VizuPointKind::entry:
        case VizuPointKind::target:
            out.add("INVALID", at);
            break;
        case VizuPointKind::restriction:
        case VizuPointKind::sump:
            // A restriction or sump may stand along the way, but the last section ends at the
            // route's target and may not be either.
            if (i + 1 == count) {
                out.add("TARGET_KIND", at);
            }
            break;
        case VizuPointKind::point:
            break;
        }
        if (s.speedMpm && !speedInBounds(*s.speedMpm)) {
            out.add("SPEED_RANGE", at);
        }
        if ((s.inFactor && !factorInBounds(*s.inFactor)) ||
            (s.outFactor && !factorInBounds(*s.outFactor))) {
            out.add("FACTOR_RANGE", at);
        }
        if (longerThan(s.toLabel, maxLabel)) {
            out.add("LABEL_LEN", at);
        }
        if (longerThan(s.branch, maxBranch)) {
            out.add("BRANCH_LEN", at);
        }
        if (longerThan(s.note, maxText)) {
            out.add("NOTE_LEN", at);
        }
        std::string label = lowerIdText(trimmedBlanks(s.toLabel));
        // The empty test must come first, both because the move gives the label away and because
        // unnamed sections are not repeats of each other. With entry "Lake", a section labelled "
        // lake " is a REVISIT.
        if (!label.empty() && !labels.insert(std::move(label)).second) {
            out.add("REVISIT", at);
        }
        // A failed insert means the entry or an earlier section has this id, compared without
        // regard to case. If the section's kind was refused too, INVALID is still listed once.
        if (!ids.insert(lowerIdText(s.id)).second) {
            out.add("INVALID", at);
        }
    }
    out.endSections();

    // Unlike a section length, the target distance may not be 0, hence no call to
    // `lengthInBounds`.
    if (route.targetM &&
        (!std::isfinite(*route.targetM) || *route.targetM <= 0 || *route.targetM > maxLengthM)) {
        out.add("CUT", -1);
    }
    // With a length missing or out of range the total would be partial, so it is not judged.
    if (lengthsValid) {
        if (!(total > 0)) {
            out.add("ZERO_LENGTH", -1);
        } else if (total > maxLengthM) {
            // Each length can be in bounds and the sum not: 30000 and 30000 make 60000, above
            // 50000.
            out.add("INVALID", -1);
        }
    }
    return out.take();
}

std::vector<Problem> calcProblems(const VizuAtlasRoute& route) {
    std::vector<Problem> list = problems(route);
    // Only the missing section depth goes; DEPTH_RANGE and ENTRY_DEPTH still block. The rest keep
    // their order.
    std::erase_if(list, [](const Problem& p) { return p.code == "DEPTH"; });
    return list;
}

std::int64_t demoCount(const VizuAtlasRoute& route) {
    std::int64_t count = route.entryDepthOrigin == VizuValueOrigin::demo ? 1 : 0;
    for (const auto& s : route.sections) {
        count += s.lengthOrigin == VizuValueOrigin::demo ? 1 : 0;
        count += s.depthOrigin == VizuValueOrigin::demo ? 1 : 0;
    }
    return count;
}

// Branch and note are trimmed first, so a blank one leaves neither an arrow nor a separator
// behind. A branch "North" with the note "low" gives "→ North · low".
std::string noteOf(const VizuAtlasSection& section) {
    std::string out;
    const std::string_view branch = trimmedBlanks(section.branch);
    if (section.junction && !branch.empty()) {
        out = "\u2192 ";
        out += branch;
    }
    const std::string_view note = trimmedBlanks(section.note);
    if (!note.empty()) {
        if (!out.empty()) {
            out += " \u00b7 ";
        }
        out += note;
    }
    // The parts can exceed the limit together: 2 + 64 + 3 + 200 makes 269 characters. The cut goes
    // by whole characters, not bytes.
    return longerThan(out, maxText) ? firstGraphemes(out, maxText) : out;
}

std::string sectionName(const VizuAtlasRoute& route, std::int64_t index) {
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index >= 0 && static_cast<std::uint64_t>(index) < route.sections.size()) {
        const std::string_view label =
            trimmedBlanks(route.sections[static_cast<std::size_t>(index)].toLabel);
        if (!label.empty()) {
            return std::string(label);
        }
    }
    // An index this far out names no section anyway; keep the number from overflowing.
    const std::int64_t number = index == INT64_MAX ? index : index + 1;
    return text("SECTION_N", number);
}

// LENGTH in a section uses the key "P_LENGTH_AT", NO_SECTIONS for the route "P_NO_SECTIONS". A new
// code therefore needs the matching key in the table.
std::string describe(const VizuAtlasRoute& route, const Problem& problem) {
    std::string key = "P_" + problem.code;
    if (problem.section < 0) {
        return text(key);
    }
    key += "_AT";
    return text(key, sectionName(route, problem.section));
}

const VizuAtlasText& table() {
    // Loaded at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const VizuAtlasText loaded = VizuAtlasText::load("dive-route-text");
    return loaded;
}

// The language is asked for at each call, so a change of language shows without reloading the
// table.
std::string text(std::string_view key, TextArgs args) {
    return table().renderIn(I18n::language(), key, args);
}

} // namespace ostrakel::VizuAtlasRoutes

std::size_t std::hash<ostrakel::VizuAtlasRoutes::Problem>::operator()(
    const ostrakel::VizuAtlasRoutes::Problem& problem) const noexcept {
    // Mixes in the same two fields that equality compares, so equal problems hash alike.
    std::size_t seed = 0;
    ostrakel::hashCombine(seed, std::hash<std::string>{}(problem.code));
    ostrakel::hashCombine(seed, std::hash<std::int64_t>{}(problem.section));
    return seed;
}
