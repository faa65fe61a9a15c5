// Depth labels and scale bars read from the text recognised on a map image.
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"

#include "ostrakel/util/patterns.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace ostrakel::VizuPhotoPlan {

// Finds numbers with optional units in recognised text and decides which of them belong to a
// tapped place, a traced line or a scale bar. All of these go through one search that converts
// feet to metres and drops values above the caller's limit. Depth matching then works on geometry,
// giving each label to a place on the line and each point its nearest label. Where different
// values compete for a tap or a scale bar, the answer is nothing rather than a guess. The
// look-around at both ends keeps a match from starting or stopping inside a longer number, so
// "12345" yields none.
const std::string_view labelPattern =
    "(?<![A-Za-z0-9_.,])[-\u2212\u2013]?[ \\t\\n\\x{0B}\\f\\r]?([0-9]{1,4}(?:[.,][0-9]{1,2})?)"
    "[ "
    "\\t\\n\\x{0B}\\f\\r]*((?:[mM]|[\u043c\u041c\u0442\u0422]|\u043c\u0435\u0442\u0440[A-Za-z0-9_]*"
    "|"
    "[mM][eE][tT][eE][rR][sS]?|[mM][eE][tT][rR][eE][sS]?|[fF][tT]|[fF][eE][eE][tT]|"
    "\u0444\u0443\u0442[A-Za-z0-9_]*|\u0444\u0442|'))?(?![A-Za-z0-9_])";

namespace {

constexpr double feetToMetres = 0.3048;

bool labelSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimLabel(std::string_view s) {
    while (!s.empty() && labelSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && labelSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Takes a copy so it can be lowered in place. Just ASCII letters are lowered; the bytes of
// Cyrillic letters fall outside A to Z and pass unchanged, and the pattern accepts the Cyrillic
// foot words in lower case alone.
bool isFootUnit(std::string unit) {
    for (auto& c : unit) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return unit.starts_with("ft") || unit.starts_with("feet") ||
           unit.starts_with("\u0444\u0443\u0442") || unit == "\u0444\u0442" || unit == "'";
}

/// A side of a recognised box; an unknown or unusable one counts as none.
double boxSide(double px) {
    // The cap bounds what a huge box can do: a height of 4096 pixels stretches the reach in
    // matchLabels to 8192 at most.
    return std::isfinite(px) && px > 0 ? std::min(px, 4096.0) : 0;
}

} // namespace

std::vector<LabelReading> readings(std::string_view text, double maxM) {
    std::vector<LabelReading> out;
    if (text.size() > maxLabelTextBytes) {
        return out;
    }
    std::vector<Patterns::Found> found;
    try {
        found = Patterns::allMatches(labelPattern, text);
    } catch (const PatternTimeoutError&) {
        return out;
    }
    for (const auto& match : found) {
        // Group 0 is the whole label, group 1 the digits and group 2 the unit, which may be
        // absent.
        if (match.groups.size() < 3 || !match.groups[0] || !match.groups[1]) {
            continue;
        }
        std::string digits = *match.groups[1];
        // from_chars reads a dot as the decimal sign but stops at a comma, and the check below
        // would then reject "12,5".
        std::replace(digits.begin(), digits.end(), ',', '.');
        double number = 0;
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc{} || end != digits.data() + digits.size()) {
            continue;
        }
        double value = number;
        std::optional<std::string> unit;
        if (match.groups[2] && !match.groups[2]->empty()) {
            if (isFootUnit(*match.groups[2])) {
                value = number * feetToMetres;
                unit = "ft";
            } else {
                unit = "m";
            }
        }
        // The limit applies to metres after conversion: with a limit of 400, "1000 ft" passes as
        // 304.8 while "1000" is dropped.
        if (!(value >= 0) || value > maxM) {
            continue;
        }
        // Unrounded, so a label in feet gives back its own figure in feet: rounding belongs to
        // the screen, in the unit it shows.
        out.push_back(
            LabelReading{value, std::move(unit), std::string(trimLabel(*match.groups[0]))});
    }
    return out;
}

std::optional<LabelReading> nearestReading(std::span<const TextItem> items, Px at, double radiusPx,
                                           double maxM) {
    struct Candidate {
        LabelReading reading;
        double distance;
    };
    std::vector<Candidate> candidates;
    for (const auto& item : items) {
        auto found = readings(item.text, maxM);
        if (found.empty()) {
            continue;
        }
        const double d = std::hypot(item.at.x - at.x, item.at.y - at.y);
        if (!(d <= radiusPx)) {
            continue;
        }
        // Every reading of one text shares its distance, so a nearest text with two different
        // values, such as "12/15", ends as ambiguous below.
        for (auto& reading : found) {
            candidates.push_back({std::move(reading), d});
        }
    }
    if (candidates.empty()) {
        return std::nullopt;
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    const auto& first = candidates.front();
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        if (candidates[i].reading.value != first.reading.value) {
            // Candidates are sorted, so the first one with another value is the closest rival and
            // the search can stop there. With the nearest label at 20 pixels the bound is 29: a
            // rival at 28 gives nothing, one at 30 is ignored.
            if (candidates[i].distance < 1.25 * first.distance + 4) {
                return std::nullopt;
            }
            break;
        }
    }
    return first.reading;
}

LabelMatch matchLabels(std::span<const TextItem> items, std::span<const Px> line, double reachPx,
                       double maxM) {
    LabelMatch out;
    out.points.resize(line.size());
    if (line.empty()) {
        return out;
    }
    std::vector<double> claimedAt(line.size(), std::numeric_limits<double>::infinity());
    std::vector<std::size_t> owner(line.size(), std::numeric_limits<std::size_t>::max());
    struct Near {
        std::size_t item;
        LabelReading reading;
    };
    std::vector<Near> labels;
    std::vector<bool> near(items.size(), false);
    for (std::size_t k = 0; k < items.size(); ++k) {
        auto found = readings(items[k].text, maxM);
        // A text with several numbers does not say which is the depth, so it is skipped and is not
        // listed as unmatched either.
        if (found.size() != 1) {
            continue;
        }
        const Px at = items[k].at;
        // The nearest place on the line, and the nearer end of the leg it lies on.
        double centreGap = std::numeric_limits<double>::infinity();
        Px place = line.front();
        std::size_t point = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const double d = std::hypot(at.x - line[i].x, at.y - line[i].y);
            if (d < centreGap) {
                centreGap = d;
                place = line[i];
                point = i;
            }
            if (i + 1 < line.size()) {
                const double dx = line[i + 1].x - line[i].x;
                const double dy = line[i + 1].y - line[i].y;
                const double span = dx * dx + dy * dy;
                if (span > 0) {
                    // Projects the label onto the leg, clamped to its ends. For a leg from (0, 0)
                    // to (100, 0) and a label at (30, 10), t is 0.3, the place is (30, 0) and the
                    // gap is 10, which counts for the leg's first point.
                    const double t = std::clamp(
                        ((at.x - line[i].x) * dx + (at.y - line[i].y) * dy) / span, 0.0, 1.0);
                    const Px on{line[i].x + t * dx, line[i].y + t * dy};
                    const double e = std::hypot(at.x - on.x, at.y - on.y);
                    if (e < centreGap) {
                        centreGap = e;
                        place = on;
                        point = t <= 0.5 ? i : i + 1;
                    }
                }
            }
        }
        // Recognition places a label by the middle of its box, half a word from the line it is
        // written beside: the gap counts from the box's edge facing the line, and a label
        // within twice its own height of the line is beside it whatever the map's scale.
        const double halfW = boxSide(items[k].size.x) / 2;
        const double halfH = boxSide(items[k].size.y) / 2;
        double best = centreGap;
        if (centreGap > 0 && std::isfinite(centreGap)) {
            const double ux = std::abs(at.x - place.x) / centreGap;
            const double uy = std::abs(at.y - place.y) / centreGap;
            // Subtracts the part of the gap that lies inside the box, measured along the direction
            // to the line. A box 40 wide and 20 high, centred 30 pixels straight above the line,
            // leaves 30 - 10 = 20. The 1e-9 avoids a division by zero when that direction is level
            // or upright.
            best = std::max(
                0.0, centreGap - std::min(halfW / std::max(ux, 1e-9), halfH / std::max(uy, 1e-9)));
        }
        const double reach = std::max(reachPx, 4 * halfH);
        if (!(best <= 3 * reach)) {
            continue; // text elsewhere on the sheet: a title, a scale
        }
        // Set before the stricter test, so a label between one and three reaches away is still
        // reported as unmatched.
        near[k] = true;
        if (!(best <= reach)) {
            continue;
        }
        if (best < claimedAt[point]) {
            claimedAt[point] = best;
            // Holds the index the label gets from the push below, so the push must follow. On
            // equal gaps the earlier label keeps the point.
            owner[point] = labels.size();
        }
        labels.push_back({k, std::move(found.front())});
    }
    std::vector<bool> taken(items.size(), false);
    for (std::size_t i = 0; i < line.size(); ++i) {
        // An unclaimed point still holds the largest index, which fails this test.
        if (owner[i] < labels.size()) {
            out.points[i] = labels[owner[i]].reading;
            taken[labels[owner[i]].item] = true;
        }
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
        if (near[k] && !taken[k]) {
            out.unmatched.push_back(std::string(trimLabel(items[k].text)));
        }
    }
    return out;
}

std::optional<double> rulerFrom(std::string_view text) {
    std::optional<double> length;
    for (const auto& reading : readings(text, 400)) {
        if (!reading.unit || !(reading.value > 0)) {
            continue;
        }
        // Repeats of one length are fine, but the comparison is exact: "30 m" beside "100 ft" is
        // 30 against 30.48 and gives nothing.
        if (length && *length != reading.value) {
            return std::nullopt;
        }
        length = reading.value;
    }
    return length;
}

std::optional<double> rulerFromItems(std::span<const TextItem> items) {
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // The line break keeps "50" and "0" from merging into 500, yet the pattern allows it
            // before a unit, so "50" followed by "m" still reads as 50 m.
            joined += '\n';
        }
        joined += items[i].text;
        if (joined.size() > maxLabelTextBytes) {
            return std::nullopt;
        }
    }
    return rulerFrom(joined);
}

} // namespace ostrakel::VizuPhotoPlan
