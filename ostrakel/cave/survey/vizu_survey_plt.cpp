// The Compass plot reader: pen moves and draws between stations, rebuilt into shots.
#include "ostrakel/cave/survey/vizu_survey_plt.hpp"

#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <unordered_map>

namespace ostrakel::VizuSurveyPlt {

namespace {

using VizuSurvey::feet;

// Holds values already multiplied by `feet`, so differences between two positions need no further
// conversion.
struct Position {
    double east = 0;
    double north = 0;
    double up = 0;
};

/// Pieces between horizontal white space (tabs and space separators).
std::vector<std::string_view> blankSplit(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // nextChar moves i past the whole character, so `at` keeps where it began. In a run of
        // blanks `at` equals `start`, and no empty piece is added.
        const std::size_t at = i;
        if (detail::isBlankChar(detail::nextChar(text, i))) {
            if (at > start) {
                out.push_back(text.substr(start, at - start));
            }
            start = i;
        }
    }
    if (text.size() > start) {
        out.push_back(text.substr(start));
    }
    return out;
}

/// A coordinate as written: a point is the decimal separator, nothing is trimmed.
std::optional<double> coordinate(std::string_view text) {
    const auto value = parseDouble(text);
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// Needs "F" and at least one letter, all from the set: "FLP" passes, "F" alone and "FLZ" do not.
bool isFlags(std::string_view token) {
    return token.size() >= 2 && token.front() == 'F' &&
           token.find_first_not_of("LPXCS", 1) == std::string_view::npos;
}

// State carried from line to line: `current` is the station the pen stands on, and `positions`
// holds the first place seen for each station. Every station put in `current` is entered in
// `positions` first.
struct PlotReader {
    VizuSurvey::Raw raw;
    std::unordered_map<std::string, Position> positions;
    std::optional<std::string> current;

    void plot(char kind, std::string_view rest) {
        const auto tokens = blankSplit(detail::trimWhitespace(rest));
        // The columns are north, east, up and then "S" joined to the station name; a bare "S"
        // names no station.
        if (tokens.size() < 4 || !tokens[3].starts_with('S') || tokens[3] == "S") {
            ++raw.skipped;
            return;
        }
        const auto north = coordinate(tokens[0]);
        const auto east = coordinate(tokens[1]);
        const auto up = coordinate(tokens[2]);
        if (!north || !east || !up) {
            ++raw.skipped;
            return;
        }
        const Position here{*east * feet, *north * feet, *up * feet};
        std::string station(tokens[3].substr(1));
        std::string_view flags;
        // Flags may stand anywhere after the station; the first token that fits is taken and the
        // others are ignored.
        for (std::size_t i = 4; i < tokens.size(); ++i) {
            if (isFlags(tokens[i])) {
                flags = tokens[i].substr(1);
                break;
            }
        }
        if (kind == 'M') {
            // try_emplace keeps the earlier position when a station comes up again, so all shots
            // at a station share one point. It copies the name, which leaves `station` intact for
            // the move below.
            positions.try_emplace(station, here);
            current = std::move(station);
            return;
        }
        // Returns before the position is stored and before the pen moves, so the next draw still
        // starts from the previous station.
        if (flags.find_first_of("SX") != std::string_view::npos) {
            ++raw.skipped;
            return;
        }
        positions.try_emplace(station, here);
        // A draw with no start, or one onto the same station, gives no shot, but the pen still
        // goes there so that the next draw can join on.
        if (!current || *current == station) {
            ++raw.skipped;
            current = std::move(station);
            return;
        }
        // Both lookups succeed, as `current` and `station` have been entered by now. The shot is
        // measured between the stored positions, which may differ from `here` for a repeated
        // station.
        const Position& a = positions.at(*current);
        const Position& b = positions.at(station);
        const double dE = b.east - a.east;
        const double dN = b.north - a.north;
        const double dU = b.up - a.up;
        const double horizontal = std::sqrt(dE * dE + dN * dN);
        const double tape = std::sqrt(dU * dU + horizontal * horizontal);
        // "P", left out of the plot, is the format's mark for a surface shot.
        VizuSurvey::Shot shot{.from = *current,
                              .to = station,
                              .tape = tape,
                              .surface = flags.find('P') != std::string_view::npos};
        // East comes first in atan2, so the angle runs clockwise from north. Due west gives −90,
        // and adding 360 before the remainder makes it 270; due north stays 0.
        shot.compass = std::fmod(std::atan2(dE, dN) * VizuProfiles::radToDeg + 360.0, 360.0);
        // Ends that coincide have no direction, so the inclination is set to level.
        shot.clino = tape > 1e-9 ? std::atan2(dU, horizontal) * VizuProfiles::radToDeg : 0.0;
        raw.shots.push_back(std::move(shot));
        current = std::move(station);
    }

    void line(std::string_view text) {
        const std::string cleaned = detail::blankQuoted(trimEnd(text));
        // front() and substr(1) below need at least one character.
        if (cleaned.empty()) {
            return;
        }
        const std::string_view rest = std::string_view(cleaned).substr(1);
        switch (cleaned.front()) {
        case 'N':
            // The first "N" line whose date can be read supplies the date; later ones are not
            // consulted.
            if (raw.date.empty()) {
                if (const auto date = detail::plotDate(cleaned)) {
                    raw.date = (*date)[0] + " " + (*date)[1] + " " + (*date)[2];
                }
            }
            break;
        case 'S':
            if (raw.name.empty()) {
                raw.name = firstGraphemes(detail::trimWhitespace(rest), 120);
            }
            break;
        case 'M':
            plot('M', rest);
            break;
        case 'D':
        case 'd':
            plot('D', rest);
            break;
        default:
            break;
        }
    }
};

} // namespace

// Loops because the two marks can be mixed at the end, as in "\r\x1A".
std::string_view trimEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\x1A')) {
        text.remove_suffix(1);
    }
    return text;
}

bool looks(std::string_view text) {
    // Only the first 8000 graphemes are examined, which bounds the cost for a large file.
    return detail::plotLine(firstGraphemes(text, 8000));
}

VizuSurvey::Raw parse(std::string_view text) {
    PlotReader reader;
    // Lines are split at line feeds only, so the carriage return of a "\r\n" break is still there
    // for trimEnd to remove. Lines must be fed in file order, since each draw starts where the
    // last one left the pen.
    detail::forEachFeedLine(text, [&](std::string_view line) { reader.line(line); });
    return std::move(reader.raw);
}

} // namespace ostrakel::VizuSurveyPlt
