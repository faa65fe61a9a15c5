// The Walls survey reader: "#units" directives, fixes, and polar or rectangular vectors.
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_more.hpp"
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <cmath>
#include <span>
#include <unordered_map>

namespace ostrakel::VizuSurveyMore {

namespace {

using VizuProfiles::radToDeg;
using VizuSurvey::feet;

std::string upper(std::string_view text) {
    std::string out(text);
    for (auto& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

bool allOf(std::string_view text, std::string_view letters) {
    return text.find_first_not_of(letters) == std::string_view::npos;
}

/// The first character of a unit value; a letter outside ASCII is no unit letter.
char unitLetter(std::string_view value) {
    if (value.empty()) {
        return 'd';
    }
    const auto c = static_cast<unsigned char>(value.front());
    return c < 0x80 ? static_cast<char>(c) : '?';
}

double positiveMod360(double value) {
    return std::fmod(std::fmod(value, 360.0) + 360.0, 360.0);
}

/// Pieces between white space outside double quotes; the quotes stay in the piece.
std::vector<std::string_view> splitQuoted(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] == '"') {
            quoted = !quoted;
            continue;
        }
        if (i == line.size() ||
            (!quoted && std::string_view(" \t\n\r\v\f").find(line[i]) != std::string_view::npos)) {
            if (i > start) {
                out.push_back(line.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return out;
}

std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

struct WallsReader {
    VizuSurvey::Raw raw;
    WallsUnits units;
    std::vector<WallsUnits> saved;
    bool blockComment = false;
    detail::NameBudget budget;
    std::unordered_map<std::string, std::string> macros;
    std::size_t expanded = 0;

    std::string name(std::string_view word) {
        std::string stored = wallsName(word, units.prefix);
        if (units.letters == 'u') {
            stored = upperCased(stored);
        } else if (units.letters == 'l') {
            stored = lowerCased(stored);
        }
        budget.charge(stored);
        return stored;
    }

    /// The line with every "$(name)" replaced by the macro's text (nothing for one never
    /// defined); replaced text is not read again, so expansion stays linear.
    std::string expand(std::string_view line) {
        std::string out;
        std::size_t from = 0;
        for (auto at = line.find("$("); at != std::string_view::npos; at = line.find("$(", from)) {
            const auto close = line.find(')', at + 2);
            if (close == std::string_view::npos) {
                break;
            }
            out.append(line.substr(from, at - from));
            const auto value = macros.find(std::string(line.substr(at + 2, close - at - 2)));
            if (value != macros.end()) {
                expanded += value->second.size();
                if (expanded > VizuSurvey::maxTotalNameBytes) {
                    detail::refuseFormat();
                }
                out += value->second;
            }
            from = close + 1;
        }
        out.append(line.substr(from));
        return out;
    }

    void unitsOption(std::string_view word) {
        if (word.starts_with('$')) {
            const auto eq = word.find('=');
            std::string key(word.substr(1, eq == std::string_view::npos ? word.npos : eq - 1));
            std::string value =
                eq == std::string_view::npos ? std::string() : unquoted(word.substr(eq + 1));
            budget.charge(key);
            budget.charge(value);
            macros[std::move(key)] = std::move(value);
            return;
        }
        const std::string lower = lowerCased(word);
        const auto eq = lower.find('=');
        const std::string key = lower.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : lower.substr(eq + 1);
        if (key == "meters" || key == "m") {
            units.d = units.s = 1;
        } else if (key == "feet" || key == "f") {
            units.d = units.s = feet;
        } else if (key == "d") {
            units.d = value.starts_with('f') ? feet : 1;
        } else if (key == "s") {
            units.s = value.starts_with('f') ? feet : 1;
        } else if (key == "o" || key == "order") {
            const std::string letters = upper(value);
            if (allOf(letters, "DAV")) {
                units.order = letters;
            } else if (allOf(letters, "ENU")) {
                units.rectOrder = letters;
            }
        } else if (key == "decl") {
            units.decl = wallsAngle(value, 'd', false).value_or(kd(value).value_or(0.0));
        } else if (key == "tape") {
            units.tapeSS = upper(value) == "SS";
        } else if (key == "a") {
            units.aUnit = unitLetter(value);
        } else if (key == "v") {
            units.vUnit = unitLetter(value);
        } else if (key == "rect" && value.empty()) {
            units.rect = true;
        } else if (key == "rect") {
            // The order of rectangular readings, as "order=" gives it, or the turn of their
            // north from true north.
            if (const std::string letters = upper(value); allOf(letters, "ENU")) {
                units.rectOrder = letters;
                units.rect = true;
            } else {
                units.rectDecl = wallsAngle(value, 'd', false).value_or(kd(value).value_or(0.0));
            }
        } else if (key == "case") {
            units.letters = value.starts_with('u') ? 'u' : value.starts_with('l') ? 'l' : 'm';
        } else if (key == "ct") {
            units.rect = false;
        } else if (key == "reset") {
            WallsUnits fresh;
            fresh.prefix = std::move(units.prefix);
            units = std::move(fresh);
        } else if (key == "save") {
            // Every copy keeps its prefix: count it, so saves cannot multiply memory.
            budget.charge(units.prefix);
            saved.push_back(units);
        } else if (key == "restore") {
            if (!saved.empty()) {
                units = std::move(saved.back());
                saved.pop_back();
            }
        } else if (key == "prefix" || key == "prefix1") {
            budget.charge(value);
            units.prefix = value;
        }
    }

    struct Offsets {
        std::optional<double> east = 0.0;
        std::optional<double> north = 0.0;
        std::optional<double> up = 0.0;
    };

    /// East, north and up from readings in the rectangular order: nothing for a reading that is
    /// missing or does not read, 0 for a letter the order lacks.
    Offsets offsets(std::span<const std::string_view> readings) const {
        Offsets out;
        for (std::size_t i = 0; i < units.rectOrder.size(); ++i) {
            const auto value =
                i < readings.size() ? wallsLength(readings[i], units.d) : std::nullopt;
            switch (units.rectOrder[i]) {
            case 'E':
                out.east = value;
                break;
            case 'N':
                out.north = value;
                break;
            default:
                out.up = value;
                break;
            }
        }
        return out;
    }

    void directive(const std::vector<std::string_view>& w) {
        const std::string first = lowerCased(w.front());
        if (first == "#prefix" || first == "#prefix1") {
            units.prefix = w.size() > 1 ? std::string(w[1]) : std::string();
            budget.charge(units.prefix);
        } else if (first == "#flag") {
            return;
        } else if (first.starts_with("#f")) {
            if (w.size() < 4) {
                return;
            }
            // The coordinates stand in the order rectangular vectors take.
            const auto [e, n, u] = offsets({w.begin() + 2, w.end()});
            if (!e || !n) {
                return;
            }
            raw.fix(name(w[1]), *e, *n, u.value_or(0.0));
        } else if (first == "#date") {
            if (w.size() > 1) {
                raw.date = std::string(w[1]);
            }
        }
    }

    void vector(const std::vector<std::string_view>& w) {
        if (w.size() < 2 || w[0].starts_with('-') || w[1].starts_with('-')) {
            ++raw.skipped;
            return;
        }
        const std::vector<std::string_view> readings(w.begin() + 2, w.end());
        if (units.rect) {
            const auto [east, north, up] = offsets(readings);
            const double e = east.value_or(0.0);
            const double n = north.value_or(0.0);
            const double u = up.value_or(0.0);
            VizuSurvey::Shot shot{.from = name(w[0]), .to = name(w[1])};
            shot.tape = std::sqrt((e * e + n * n) + u * u);
            shot.compass = positiveMod360(std::atan2(e, n) * radToDeg + units.rectDecl);
            shot.clino = shot.tape > 1e-9 ? std::asin(u / shot.tape) * radToDeg : 0.0;
            raw.shots.push_back(std::move(shot));
            return;
        }
        std::optional<std::string_view> d;
        std::optional<std::string_view> a;
        std::optional<std::string_view> v;
        for (std::size_t i = 0; i < units.order.size() && i < readings.size(); ++i) {
            switch (units.order[i]) {
            case 'D':
                d = readings[i];
                break;
            case 'A':
                a = readings[i];
                break;
            default:
                v = readings[i];
                break;
            }
        }
        const auto tape = d ? wallsLength(*d, units.d) : std::nullopt;
        if (!tape || *tape < 0) {
            ++raw.skipped;
            return;
        }
        VizuSurvey::Shot shot{.tape = *tape};
        if (a) {
            if (const auto angle = fsBs(*a, units.aUnit, false)) {
                shot.compass = positiveMod360(*angle + units.decl);
            }
        }
        const std::size_t n = units.order.size();
        const bool hasV = units.order.find('V') != std::string::npos;
        std::optional<double> fromDepth;
        std::optional<double> toDepth;
        if (!hasV && units.tapeSS && readings.size() >= n + 2) {
            fromDepth = wallsLength(readings[n], units.s);
            toDepth = wallsLength(readings[n + 1], units.s);
        }
        shot.from = name(w[0]);
        shot.to = name(w[1]);
        if (fromDepth && toDepth) {
            shot.fromDepth = std::fabs(*fromDepth);
            shot.toDepth = std::fabs(*toDepth);
        } else {
            const auto angle = hasV && v ? fsBs(*v, units.vUnit, true) : std::nullopt;
            // Neither a direction nor a vertical angle: no way to place the far station.
            if (!shot.compass && !angle) {
                ++raw.skipped;
                return;
            }
            shot.clino = angle.value_or(0.0);
        }
        raw.shots.push_back(std::move(shot));
    }

    void line(std::string_view text) {
        const std::string_view trimmed = detail::trimWhitespace(text);
        if (blockComment) {
            if (trimmed.starts_with("#]")) {
                blockComment = false;
            }
            return;
        }
        if (trimmed.starts_with("#[")) {
            blockComment = true;
            return;
        }
        const std::string line =
            text.find("$(") == std::string_view::npos ? std::string(text) : expand(text);
        const std::string_view content = detail::trimWhitespace(stripComment(line));
        if (content.empty()) {
            return;
        }
        // Macro texts may hold spaces between quotes, so units options split around them.
        if (lowerCased(content.substr(0, 2)) == "#u") {
            const auto w = splitQuoted(content);
            if (lowerCased(w.front()).starts_with("#u")) {
                for (std::size_t i = 1; i < w.size(); ++i) {
                    unitsOption(w[i]);
                }
                return;
            }
        }
        const std::string cleaned = detail::wallsCleanup(content);
        const auto w = splitWs(detail::trimWhitespace(cleaned));
        if (w.empty()) {
            return;
        }
        if (w.front().starts_with('#')) {
            directive(w);
        } else {
            vector(w);
        }
    }
};

} // namespace

std::string_view stripComment(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == ';' && !quoted) {
            return line.substr(0, i);
        }
    }
    return line;
}

std::vector<std::string_view> splitWs(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() ||
            std::string_view(" \t\n\r\v\f").find(line[i]) != std::string_view::npos) {
            if (i > start) {
                out.push_back(line.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return out;
}

std::optional<double> kd(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 0x20) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    if (text.size() >= 2 && std::string_view("fFdD").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    if (!allOf(text, "0123456789.eE+-") ||
        text.find_first_of("0123456789") == std::string_view::npos) {
        return std::nullopt;
    }
    return parseDouble(text);
}

std::optional<double> wallsLength(std::string_view text, double unit) {
    const std::string t = lowerCased(detail::trimWhitespace(text));
    if (t.empty() || t.starts_with("--")) {
        return std::nullopt;
    }
    std::optional<double> length;
    if (const auto i = t.find('i'); i != std::string::npos) {
        const std::string_view feetPart = std::string_view(t).substr(0, i);
        const std::string_view inchPart = std::string_view(t).substr(i + 1);
        const auto f = feetPart.empty() ? std::optional(0.0) : kd(feetPart);
        const auto in = inchPart.empty() ? std::optional(0.0) : kd(inchPart);
        if (!f || !in) {
            return std::nullopt;
        }
        length = (*f + *in / 12) * feet;
    } else if (t.ends_with('m')) {
        length = kd(std::string_view(t).substr(0, t.size() - 1));
    } else if (t.ends_with('f')) {
        const auto value = kd(std::string_view(t).substr(0, t.size() - 1));
        length = value ? std::optional(*value * feet) : std::nullopt;
    } else {
        const auto value = kd(t);
        length = value ? std::optional(*value * unit) : std::nullopt;
    }
    if (!length || !std::isfinite(*length)) {
        return std::nullopt;
    }
    return length;
}

std::optional<double> wallsAngle(std::string_view text, char unit, bool vertical) {
    std::string t = lowerCased(detail::trimWhitespace(text));
    if (t.empty() || t.starts_with("--")) {
        return std::nullopt;
    }
    const char first = t.front();
    const char last = t.back();
    if (!vertical && (first == 'n' || first == 's') && (last == 'e' || last == 'w')) {
        const std::string middle = t.size() > 2 ? t.substr(1, t.size() - 2) : "0";
        const auto x = wallsAngle(middle, 'd', false);
        if (!x) {
            return std::nullopt;
        }
        if (first == 'n') {
            return last == 'e' ? *x : std::fmod(360 - *x, 360.0);
        }
        return last == 'e' ? 180 - *x : 180 + *x;
    }
    if (!vertical && t.size() == 1) {
        switch (first) {
        case 'n':
            return 0.0;
        case 'e':
            return 90.0;
        case 's':
            return 180.0;
        case 'w':
            return 270.0;
        default:
            break;
        }
    }
    if (t.find(':') != std::string::npos) {
        const bool negative = t.starts_with('-');
        std::string_view rest = t;
        if (rest.starts_with('-')) {
            rest.remove_prefix(1);
        }
        if (rest.starts_with('+')) {
            rest.remove_prefix(1);
        }
        double parts[3] = {0, 0, 0};
        std::size_t k = 0;
        std::size_t start = 0;
        for (;;) {
            const auto colon = rest.find(':', start);
            const auto part =
                rest.substr(start, colon == std::string_view::npos ? rest.npos : colon - start);
            if (!part.empty()) {
                const auto value = kd(part);
                if (!value) {
                    return std::nullopt;
                }
                if (k < 3) {
                    parts[k] = *value;
                }
            }
            ++k;
            if (colon == std::string_view::npos) {
                break;
            }
            start = colon + 1;
        }
        const double value = parts[0] + parts[1] / 60 + parts[2] / 3600;
        return negative ? -value : value;
    }
    char letter = unit;
    if (last == 'd' || last == 'g' || last == 'm' || last == 'p') {
        letter = last;
        t.pop_back();
    }
    const auto x = kd(t);
    if (!x) {
        return std::nullopt;
    }
    switch (letter) {
    case 'g':
        return *x * 0.9;
    case 'm':
        return *x * 360 / 6400;
    case 'p':
        if (!vertical) {
            return std::nullopt;
        }
        return std::atan(*x / 100) * radToDeg;
    default:
        return *x;
    }
}

std::optional<double> fsBs(std::string_view text, char unit, bool vertical) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        return wallsAngle(text, unit, vertical);
    }
    if (const auto fore = wallsAngle(text.substr(0, slash), unit, vertical)) {
        return fore;
    }
    const auto back = wallsAngle(text.substr(slash + 1), unit, vertical);
    if (!back) {
        return std::nullopt;
    }
    return vertical ? -*back : std::fmod(*back + 180, 360.0);
}

std::string wallsName(std::string_view name, std::string_view prefix) {
    if (name.starts_with(':')) {
        return std::string(name.substr(1));
    }
    if (name.find(':') != std::string_view::npos || prefix.empty()) {
        return std::string(name);
    }
    if (prefix.size() + name.size() + 1 > VizuSurvey::maxNameBytes) {
        detail::refuseFormat();
    }
    std::string out(prefix);
    out += ':';
    out += name;
    return out;
}

VizuSurvey::Raw walls(std::string_view text) {
    WallsReader reader;
    detail::forEachLine(text, [&](std::string_view line) { reader.line(line); });
    return std::move(reader.raw);
}

} // namespace ostrakel::VizuSurveyMore
