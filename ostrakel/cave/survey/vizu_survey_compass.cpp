// The Compass survey data reader: survey blocks with their header values and shot tables.
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::VizuSurvey {

namespace {

/// `text` without trailing white space and line breaks.
std::string_view trimEnd(std::string_view text) {
    const std::string_view trimmed = detail::trimWhitespace(text);
    if (trimmed.empty()) {
        return {};
    }
    return text.substr(0, static_cast<std::size_t>(trimmed.data() - text.data()) + trimmed.size());
}

bool startsCaseBlind(std::string_view text, std::string_view upper) {
    if (text.size() < upper.size()) {
        return false;
    }
    for (std::size_t i = 0; i < upper.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        if (c != upper[i]) {
            return false;
        }
    }
    return true;
}

/// The characters of a word as code points.
std::u32string codePoints(std::string_view word) {
    std::u32string out;
    for (std::size_t i = 0; i < word.size();) {
        out += detail::nextChar(word, i);
    }
    return out;
}

struct Block {
    std::string order = "LAD";
    double declination = 0;
    bool backsights = false;   ///< AZM2 and INC2 follow the four passage dimensions
    bool backDipFirst = false; ///< INC2 stands before AZM2
};

void header(std::string_view line, Block& block, Raw& raw) {
    if (raw.date.empty() &&
        startsCaseBlind(std::string(detail::trimWhitespace(line)), "SURVEY DATE:")) {
        const auto colon = line.find(':');
        const auto parts = words(line.substr(colon + 1));
        std::string date;
        for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
            date += (i == 0 ? "" : " ") + parts[i];
        }
        raw.date = std::move(date);
    }
    if (const auto at = line.find("DECLINATION:"); at != std::string_view::npos) {
        const auto parts = words(line.substr(at + 12));
        if (!parts.empty()) {
            if (const auto value = detail::surveyNumber(parts.front())) {
                block.declination = *value;
            }
        }
    }
    if (const auto at = line.find("FORMAT:"); at != std::string_view::npos) {
        const auto parts = words(line.substr(at + 7));
        if (!parts.empty()) {
            // The letters of the format say how the editor shows a shot, never how it is stored:
            // a row always holds length, bearing and inclination in feet and degrees. Only the
            // backsight letters change what the row holds. The twelfth letter says whether
            // backsights were recorded; a fifteen-letter format gives their order in its twelfth
            // and thirteenth and says it in its fourteenth. "B" and "C" both mean recorded.
            const auto format = codePoints(parts.front());
            const auto recorded = [](char32_t c) { return c == U'B' || c == U'C'; };
            if (format.size() >= 15) {
                block.backsights = recorded(format[13]);
                block.backDipFirst = format[11] == U'D' || format[11] == U'd';
            } else {
                block.backsights = format.size() >= 12 && recorded(format[11]);
            }
        }
    }
}

/// The order of the three number columns as the column header line names them; length,
/// bearing, inclination unless it names all three after FROM and TO.
std::string columnOrder(std::string_view line) {
    const auto names = words(line);
    std::string order;
    for (std::size_t i = 2; i < names.size() && i < 5; ++i) {
        const std::string& n = names[i];
        if (n == "LENGTH") {
            order += 'L';
        } else if (n == "BEARING" || n == "AZM") {
            order += 'A';
        } else if (n == "INC" || n == "DIP") {
            order += 'D';
        }
    }
    std::string sorted = order;
    std::sort(sorted.begin(), sorted.end());
    return sorted == "ADL" ? order : std::string("LAD");
}

void data(std::string_view line, const Block& block, Raw& raw) {
    const std::string_view trimmed = detail::trimWhitespace(line);
    if (trimmed.empty()) {
        return;
    }
    const auto tokens = words(trimmed);
    if (tokens.size() < 5) {
        ++raw.skipped;
        return;
    }
    bool surface = false;
    if (const auto flags = detail::compassFlags(trimmed)) {
        if (flags->find_first_of("XxSs") != std::string::npos) {
            ++raw.skipped;
            return;
        }
        // Left out of the plot: the format's mark for surface shots.
        surface = flags->find_first_of("Pp") != std::string::npos;
    }
    std::optional<double> length;
    std::optional<double> azimuth;
    std::optional<double> dip;
    for (std::size_t i = 0; i < 3; ++i) {
        const auto value = detail::surveyNumber(tokens[2 + i]);
        switch (block.order[i]) {
        case 'L':
            length = value;
            break;
        case 'A':
            azimuth = value;
            break;
        default:
            dip = value;
            break;
        }
    }
    if (!length || *length < 0) {
        ++raw.skipped;
        return;
    }
    if (isSplay(tokens[0]) || isSplay(tokens[1])) {
        ++raw.skipped;
        return;
    }
    // -999 and below mark a reading that was not taken; the backsight stands in for it.
    const auto taken = [](std::optional<double> v) { return v && *v > -900 ? v : std::nullopt; };
    azimuth = taken(azimuth);
    dip = taken(dip);
    if (block.backsights && tokens.size() >= 11) {
        const std::size_t backAzimuth = block.backDipFirst ? 10 : 9;
        if (!azimuth) {
            if (const auto back = taken(detail::surveyNumber(tokens[backAzimuth]))) {
                azimuth = *back + 180;
            }
        }
        if (!dip) {
            if (const auto back = taken(detail::surveyNumber(tokens[19 - backAzimuth]))) {
                dip = -*back;
            }
        }
    }
    // A zero-length shot joins its two stations where they stand (it carries the passage
    // dimensions there): its angles mean nothing, so a missing inclination is level.
    if (*length == 0 && !dip) {
        dip = 0.0;
    }
    // A reading that was not taken is never read as north or level: a vertical shot may lack
    // its azimuth, no shot its inclination, and a zero-length shot needs neither.
    if (!dip || (*length > 0 && !azimuth && std::fabs(std::fabs(*dip) - 90) > 1e-9)) {
        ++raw.skipped;
        return;
    }
    Shot shot{.from = tokens[0], .to = tokens[1], .tape = *length * feet, .surface = surface};
    if (azimuth) {
        shot.compass = std::fmod(std::fmod(*azimuth + block.declination, 360.0) + 360.0, 360.0);
    }
    shot.clino = dip;
    raw.shots.push_back(std::move(shot));
}

} // namespace

Raw compass(std::string_view text) {
    Raw raw;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\f', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::vector<std::string_view> lines;
        detail::forEachLine(text.substr(start, end - start),
                            [&](std::string_view line) { lines.push_back(trimEnd(line)); });
        start = end + 1;
        const auto first = std::find_if(lines.begin(), lines.end(), [](std::string_view l) {
            return !detail::trimWhitespace(l).empty();
        });
        if (first == lines.end()) {
            continue;
        }
        if (raw.name.empty()) {
            raw.name = std::string(detail::trimWhitespace(*first));
        }
        Block block;
        std::size_t i = 0;
        for (; i < lines.size(); ++i) {
            header(lines[i], block, raw);
            if (detail::compassColumnHeader(lines[i])) {
                block.order = columnOrder(lines[i]);
                break;
            }
        }
        for (++i; i < lines.size(); ++i) {
            data(lines[i], block, raw);
        }
    }
    return raw;
}

} // namespace ostrakel::VizuSurvey
