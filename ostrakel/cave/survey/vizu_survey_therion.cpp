// The Therion centreline reader: survey blocks, centrelines, fixes, entrances and equates.
#include "ostrakel/cave/common/vizu_chars_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_commands_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <array>

namespace ostrakel::VizuSurvey {

namespace {

constexpr std::array<std::string_view, 14> ignored{
    "team",      "explo-team", "explo-date", "extend", "mark",  "grade", "instrument",
    "calibrate", "sd",         "infer",      "cs",     "walls", "group", "endgroup"};

struct TherionReader {
    Raw raw;
    std::vector<std::string> prefix;
    bool inside = false;
    DataSpec order = *dataSpec({"normal"});
    Units units;
    bool splay = false;
    detail::NameBudget budget;

    /// The prefix stack, then the survey path after "@" in the order written, then the station.
    std::string name(std::string_view token) {
        const std::string_view trimmed = detail::trimWhitespace(token);
        const auto at = trimmed.find('@');
        if (at == std::string_view::npos) {
            return detail::joinedName(budget, prefix, trimmed, '.');
        }
        if (trimmed.size() + 1 > VizuSurvey::maxNameBytes) {
            detail::refuseFormat();
        }
        std::string path(trimmed.substr(at + 1));
        path += '.';
        path += trimmed.substr(0, at);
        return detail::joinedName(budget, prefix, path, '.');
    }

    detail::StationName stationName() {
        return [this](std::string_view token) { return name(token); };
    }

    void outside(const std::string& word, const std::vector<std::string>& args) {
        if (word == "survey") {
            if (!args.empty()) {
                budget.nest(prefix.size() + 1);
                budget.charge(args.front());
                prefix.push_back(args.front());
            }
            if (raw.name.empty()) {
                const auto title = std::find(args.begin(), args.end(), "-title");
                if (title != args.end() && title + 1 != args.end()) {
                    raw.name = *(title + 1);
                } else if (!args.empty()) {
                    raw.name = args.front();
                }
            }
        } else if (word == "endsurvey") {
            if (!prefix.empty()) {
                prefix.pop_back();
            }
        } else if (word == "centreline" || word == "centerline") {
            units = Units{};
            order = *dataSpec({"normal"});
            splay = false;
            inside = true;
        } else if (word == "equate") {
            detail::equateCommand(raw, budget, args, stationName());
        }
    }

    void within(const std::string& word, const std::vector<std::string>& all,
                const std::vector<std::string>& args) {
        if (word == "endcentreline" || word == "endcenterline") {
            inside = false;
        } else if (word == "units") {
            applyUnits(units, args);
        } else if (word == "data") {
            if (auto given = dataSpec(args)) {
                order = std::move(*given);
            }
        } else if (word == "fix") {
            detail::fixCommand(raw, args, stationName());
        } else if (word == "station") {
            if (args.size() < 2) {
                return;
            }
            for (std::size_t i = 1; i < args.size(); ++i) {
                if (lowerCased(args[i]) == "entrance") {
                    raw.entrance(name(args[0]));
                    return;
                }
            }
        } else if (word == "equate") {
            detail::equateCommand(raw, budget, args, stationName());
        } else if (word == "date") {
            if (raw.date.empty() && !args.empty()) {
                raw.date = args.front();
            }
        } else if (word == "declination") {
            detail::declinationCommand(units, args);
        } else if (word == "flags") {
            splay = detail::splayFlag(args).value_or(splay);
        } else if (std::find(ignored.begin(), ignored.end(), word) != ignored.end()) {
            return;
        } else if (splay) {
            ++raw.skipped;
        } else if (auto shot = shotFrom(order, all, units, stationName())) {
            raw.shots.push_back(std::move(*shot));
        } else {
            ++raw.skipped;
        }
    }

    void line(std::string_view text) {
        const std::string_view content = detail::trimWhitespace(text.substr(0, text.find('#')));
        if (content.empty()) {
            return;
        }
        auto all = tokens(content);
        if (all.empty()) {
            return;
        }
        const std::string word = lowerCased(all.front());
        const std::vector<std::string> args(all.begin() + 1, all.end());
        if (inside) {
            within(word, all, args);
        } else {
            outside(word, args);
        }
    }
};

/// A backslash right before a line feed joins the two lines with one space.
std::string joinContinuations(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

Raw therion(std::string_view text) {
    TherionReader reader;
    const std::string joined = joinContinuations(text);
    detail::forEachLine(joined, [&](std::string_view line) { reader.line(line); });
    return std::move(reader.raw);
}

} // namespace ostrakel::VizuSurvey
