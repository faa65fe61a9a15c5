// The VisualTopo survey reader: "param" settings and the data lines they govern.
#include "ostrakel/cave/survey/vizu_survey_tro.hpp"

#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/grapheme.hpp"
#include "ostrakel/util/text_case.hpp"

#include <cmath>
#include <unordered_map>

namespace ostrakel::VizuSurveyTro {

namespace {

struct Settings {
    bool topof = false;
    bool compassGrads = false;
    std::string vertical = "clino"; ///< "clino", "prof" or "deniv"
    bool clinoGrads = false;
    double declination = 0;
    bool compassInv = false;
    bool clinoInv = false;
};

/// "*" and empty give nothing; otherwise the number rule.
std::optional<double> number(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const std::string_view trimmed = detail::trimWhitespace(*text);
    if (trimmed.empty() || trimmed == "*") {
        return std::nullopt;
    }
    return detail::surveyNumber(trimmed);
}

Settings settings(const std::vector<std::string>& original) {
    Settings s;
    std::vector<std::string> w;
    w.reserve(original.size());
    for (const auto& word : original) {
        w.push_back(lowerCased(word));
    }
    if (w.empty()) {
        return s;
    }
    s.topof = w[0] == "topof";
    s.compassGrads = w.size() > 1 && w[1].starts_with("gra");
    std::optional<std::size_t> declinationWord;
    std::size_t v = 0;
    while (v < w.size() && w[v] != "clino" && w[v] != "vulc" && w[v] != "prof" && w[v] != "deniv" &&
           w[v] != "deni") {
        ++v;
    }
    if (v == w.size()) {
        declinationWord = 2;
    } else if (w[v] == "clino" || w[v] == "vulc") {
        s.clinoGrads = v + 1 < w.size() && w[v + 1].starts_with("gra");
        declinationWord = v + 2;
    } else {
        s.vertical = w[v] == "prof" ? "prof" : "deniv";
        declinationWord = v + 1;
    }
    if (*declinationWord < w.size()) {
        s.declination = number(w[*declinationWord]).value_or(0.0);
    }
    for (const auto& word : w) {
        if (word.find(',') != std::string::npos &&
            (word.starts_with("dir") || word.starts_with("inv"))) {
            const auto comma = word.find(',');
            s.compassInv = word.substr(0, comma) == "inv";
            const auto rest = word.substr(comma + 1);
            s.clinoInv = rest.substr(0, rest.find(',')) == "inv";
            break;
        }
    }
    return s;
}

bool isRadiating(std::string_view station) {
    return station == "*" || VizuSurvey::isSplay(station);
}

struct TroReader {
    VizuSurvey::Raw raw;
    std::optional<Settings> current;
    std::unordered_map<std::string, double> depths;
    bool done = false;

    void data(const std::vector<std::string>& w) {
        if (!current) {
            ++raw.skipped;
            return;
        }
        const Settings& s = *current;
        if (w.size() < (s.topof ? 6u : 5u)) {
            ++raw.skipped;
            return;
        }
        const std::string& from = w[0];
        const std::string& to = w[1];
        std::optional<double> length;
        if (s.topof) {
            const auto start = number(w[2]);
            const auto end = number(w[3]);
            if (start && end) {
                length = *end - *start;
            }
        } else {
            length = number(w[2]);
        }
        const std::size_t vertical = s.topof ? 5 : 4;
        const std::string& bearingWord = w[vertical - 1];
        const auto v = number(w[vertical]);
        if (from == to) {
            if (s.vertical == "prof" && v) {
                depths.try_emplace(from, std::fabs(*v));
            }
            return;
        }
        // A far station "*" is a radiating shot to the wall: no station, no leg.
        if (isRadiating(from) || isRadiating(to)) {
            ++raw.skipped;
            return;
        }
        if (!length || *length < 0) {
            ++raw.skipped;
            return;
        }
        VizuSurvey::Shot shot{.from = from, .to = to, .tape = *length};
        if (const auto b = number(bearingWord)) {
            double sum =
                (s.compassGrads ? *b * 0.9 : *b) + (s.compassInv ? 180.0 : 0.0) + s.declination;
            shot.compass = std::fmod(std::fmod(sum, 360.0) + 360.0, 360.0);
        }
        if (s.vertical == "prof") {
            if (v) {
                shot.toDepth = std::fabs(*v);
                if (const auto known = depths.find(from); known != depths.end()) {
                    shot.fromDepth = known->second;
                }
                depths[to] = std::fabs(*v);
            }
        } else if (s.vertical == "deniv") {
            shot.depthChange = v;
        } else if (v) {
            const double clino = s.clinoGrads ? *v * 0.9 : *v;
            shot.clino = s.clinoInv ? -clino : clino;
        }
        // A vertical reading that was not taken is never a level shot, and without a bearing
        // only a vertical reading that places the far station on its own will do.
        const bool upOrDown = shot.clino || shot.depthChange || shot.toDepth;
        const bool placed = shot.compass || shot.clino || shot.depthChange || shot.fromDepth;
        if (!upOrDown || !placed) {
            ++raw.skipped;
            return;
        }
        // After the four passage dimensions, "E" marks a shot surveyed on the surface.
        if (w.size() > vertical + 5) {
            shot.surface = lowerCased(w[vertical + 5]) == "e";
        }
        raw.shots.push_back(std::move(shot));
    }

    void line(std::string_view text) {
        if (done) {
            return;
        }
        const std::string_view content = detail::trimWhitespace(text.substr(0, text.find(';')));
        if (content.empty()) {
            return;
        }
        if (content.front() == '[') {
            done = true;
            return;
        }
        auto w = VizuSurvey::words(content);
        if (w.empty()) {
            return;
        }
        const std::string first = lowerCased(w.front());
        if (first == "version" || first == "club" || first == "couleur" || first == "surface" ||
            first == "configuration") {
            return;
        }
        if (first == "trou") {
            if (raw.name.empty()) {
                std::size_t cut = 0;
                for (std::size_t k = 0; k < 4 && cut < content.size(); ++k) {
                    detail::nextChar(content, cut);
                }
                std::string_view title = detail::trimWhitespace(content.substr(cut));
                title = detail::trimWhitespace(title.substr(0, title.find(',')));
                raw.name = firstGraphemes(title, 120);
            }
            return;
        }
        if (first == "entree") {
            if (w.size() >= 2) {
                raw.entrances.push_back(w[1]);
            }
            return;
        }
        if (first == "param") {
            current = settings(std::vector<std::string>(w.begin() + 1, w.end()));
            return;
        }
        data(w);
    }
};

} // namespace

bool looks(std::string_view text) {
    const std::string head = lowerCased(firstGraphemes(text, 4000));
    return detail::troParamLine(head) &&
           detail::lineStartWord(head, "", {"trou", "entree", "version"});
}

VizuSurvey::Raw parse(std::string_view text) {
    TroReader reader;
    detail::forEachFeedLine(text, [&](std::string_view line) { reader.line(line); });
    return std::move(reader.raw);
}

} // namespace ostrakel::VizuSurveyTro
