// Text operations the survey readers share: words, numbers, splay names, headers and features.
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_scan_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace ostrakel::VizuSurvey {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view fromWords[] = {"from", "fromstation", "stationfrom",
                                          "от",   "откуда",      "начало"};
constexpr std::string_view toWords[] = {"to", "tostation", "stationto", "до", "куда", "конец"};
constexpr std::string_view tapeWords[] = {"length", "tape", "len", "длина", "лента"};
constexpr std::string_view compassWords[] = {"compass",   "azimuth", "bearing", "heading",    "azm",
                                             "direction", "азимут",  "курс",    "направление"};
constexpr std::string_view clinoWords[] = {"clino", "inclination", "inc",
                                           "incl",  "slope",       "наклон"};
constexpr std::string_view fromDepthWords[] = {"fromdepth", "depthfrom",  "depthin",
                                               "depth1",    "startdepth", "глубинаот"};
constexpr std::string_view toDepthWords[] = {"todepth", "depthto",  "depthout",
                                             "depth2",  "enddepth", "глубинадо"};
constexpr std::string_view stationWords[] = {"station", "id",      "point", "name",
                                             "точка",   "станция", "имя",   "название"};
constexpr std::string_view distanceWords[] = {"distance", "dist", "расстояние", "отвхода",
                                              "fromentrance"};
constexpr std::string_view depthWords[] = {"depth", "глубина"};
constexpr std::string_view xWords[] = {"x", "east", "easting"};
constexpr std::string_view yWords[] = {"y", "north", "northing"};
constexpr std::string_view zWords[] = {"z", "up", "elevation", "altitude"};
constexpr std::string_view lineWords[] = {"line", "линия", "ходовик", "branch", "ветка"};
constexpr std::string_view parentWords[] = {"parent", "after", "fromid", "родитель", "после"};
constexpr std::string_view featureWords[] = {"feature", "type", "kind", "особенность", "тип"};
constexpr std::string_view noteWords[] = {"note", "comment", "notes", "примечание", "комментарий"};
constexpr std::string_view entranceWords[] = {"entrance", "вход"};
constexpr std::string_view sideWords[] = {"side", "сторона"};

constexpr Synonym synonymTable[] = {
    {"from", fromWords},
    {"to", toWords},
    {"tape", tapeWords},
    {"compass", compassWords},
    {"clino", clinoWords},
    {"fromdepth", fromDepthWords},
    {"todepth", toDepthWords},
    {"station", stationWords},
    {"distance", distanceWords},
    {"depth", depthWords},
    {"x", xWords},
    {"y", yWords},
    {"z", zWords},
    {"line", lineWords},
    {"parent", parentWords},
    {"feature", featureWords},
    {"note", noteWords},
    {"entrance", entranceWords},
    {"side", sideWords},
};

struct FeatureWords {
    VizuFeatureKind kind;
    std::span<const std::string_view> words;
};

constexpr std::string_view sumpWords[] = {"sump", "siphon", "сифон"};
constexpr std::string_view restrictionWords[] = {"restriction", "squeeze", "сужение", "шкуродёр",
                                                 "шкуродер"};
constexpr std::string_view haloclineWords[] = {"halocline", "галоклин"};
constexpr std::string_view airBellWords[] = {"airbell", "airdome", "колокол", "воздушныйколокол"};
constexpr std::string_view flowWords[] = {"flow", "current", "течение"};
constexpr std::string_view arrowWords[] = {"arrow", "стрелка"};
constexpr std::string_view cookieWords[] = {"cookie", "куки"};
constexpr std::string_view markerWords[] = {"marker", "метка"};
constexpr std::string_view noMountWords[] = {"nomount", "sidemountonly", "безстейджей",
                                             "толькосайдмаунт"};
constexpr std::string_view teeWords[] = {"t", "tee", "tjunction", "развилка", "т"};

constexpr FeatureWords featureTable[] = {
    {VizuFeatureKind::sump, sumpWords},           {VizuFeatureKind::restriction, restrictionWords},
    {VizuFeatureKind::halocline, haloclineWords}, {VizuFeatureKind::airBell, airBellWords},
    {VizuFeatureKind::flow, flowWords},           {VizuFeatureKind::arrow, arrowWords},
    {VizuFeatureKind::cookie, cookieWords},       {VizuFeatureKind::marker, markerWords},
    {VizuFeatureKind::noMount, noMountWords},     {VizuFeatureKind::tee, teeWords},
};

bool holds(std::span<const std::string_view> list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

std::optional<std::string_view> roleOf(std::string_view word) {
    for (const auto& row : synonymTable) {
        if (holds(row.words, word)) {
            return row.role;
        }
    }
    return std::nullopt;
}

/// `text` without the characters `drop` names.
template <class Drop> std::string without(std::string_view text, Drop drop) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t start = i;
        if (!drop(detail::nextChar(text, i))) {
            out.append(text.substr(start, i - start));
        }
    }
    return out;
}

} // namespace

std::span<const Synonym> synonyms() {
    return synonymTable;
}

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = i;
        if (detail::isSpaceChar(detail::nextChar(text, i))) {
            if (at > start) {
                out.emplace_back(text.substr(start, at - start));
            }
            start = i;
        }
    }
    if (text.size() > start) {
        out.emplace_back(text.substr(start));
    }
    return out;
}

std::optional<double> num(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    return detail::surveyNumber(*text);
}

std::string beforeLastDot(std::string_view text) {
    const auto dot = text.rfind('.');
    return std::string(dot == std::string_view::npos ? text : text.substr(0, dot));
}

bool isSplay(std::string_view name) {
    return name.empty() || name == "-" || name == "." || name == "..";
}

Key key(std::string_view header) {
    const std::string lower = lowerCased(detail::trimWhitespace(header));
    const bool inFeet =
        lower.find("(ft)") != std::string::npos || lower.find("(feet)") != std::string::npos ||
        lower.find("[ft]") != std::string::npos || lower.ends_with("_ft") || lower.ends_with(" ft");
    const std::string word = without(detail::withoutBracketed(lower), [](char32_t c) {
        return detail::isSpaceChar(c) || c == '_' || c == '-' || c == '.';
    });
    if (const auto role = roleOf(word)) {
        return {role, inFeet};
    }
    if (word.ends_with("ft")) {
        if (const auto role = roleOf(std::string_view(word).substr(0, word.size() - 2))) {
            return {role, true};
        }
        return {std::nullopt, inFeet};
    }
    if (word.ends_with("m")) {
        if (const auto role = roleOf(std::string_view(word).substr(0, word.size() - 1))) {
            return {role, inFeet};
        }
    }
    return {std::nullopt, inFeet};
}

std::optional<VizuFeatureKind> featureOf(std::string_view word) {
    const std::string prepared = without(lowerCased(detail::trimWhitespace(word)), [](char32_t c) {
        return detail::isSpaceChar(c) || c == '_' || c == '-';
    });
    for (const auto& row : featureTable) {
        if (holds(row.words, prepared)) {
            return row.kind;
        }
    }
    return std::nullopt;
}

} // namespace ostrakel::VizuSurvey
