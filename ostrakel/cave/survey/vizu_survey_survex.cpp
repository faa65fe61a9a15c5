// The Survex survey reader: blocks, data orders, units, fixes, entrances, equates and shots.
#include "ostrakel/cave/common/vizu_chars_internal.hpp"
#include "ostrakel/cave/common/vizu_profile_text.hpp"
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_commands_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace ostrakel::VizuSurvey {

namespace {

DataSpec normalOrder() {
    return *dataSpec({"normal"});
}

struct SurvexReader {
    Raw raw;
    Units units;
    DataSpec order = normalOrder();
    std::vector<std::string> prefix;
    std::vector<Units> unitsStack;
    std::vector<DataSpec> orderStack;
    bool splay = false;
    detail::NameBudget budget;
    bool titled = false;

    std::string name(std::string_view token) {
        return detail::joinedName(budget, prefix, detail::trimWhitespace(token), '.');
    }

    detail::StationName stationName() {
        return [this](std::string_view token) { return name(token); };
    }

    void command(const std::string& word, const std::vector<std::string>& args) {
        if (word == "begin") {
            if (!args.empty()) {
                budget.nest(prefix.size() + 1);
                prefix.push_back(args.front());
                budget.charge(args.front());
            }
            budget.nest(unitsStack.size() + 1);
            unitsStack.push_back(units);
            orderStack.push_back(order);
            if (raw.name.empty() && !titled && !args.empty()) {
                raw.name = args.front();
            }
        } else if (word == "end") {
            if (!args.empty() && !prefix.empty()) {
                prefix.pop_back();
            }
            if (unitsStack.empty()) {
                units = Units{};
            } else {
                units = unitsStack.back();
                unitsStack.pop_back();
            }
            if (orderStack.empty()) {
                order = normalOrder();
            } else {
                order = orderStack.back();
                orderStack.pop_back();
            }
            splay = false;
        } else if (word == "units") {
            applyUnits(units, args);
        } else if (word == "data") {
            if (auto given = dataSpec(args)) {
                order = std::move(*given);
            }
        } else if (word == "fix") {
            detail::fixCommand(raw, args, stationName());
        } else if (word == "entrance") {
            if (!args.empty()) {
                raw.entrance(name(args[0]));
            }
        } else if (word == "equate") {
            detail::equateCommand(raw, budget, args, stationName());
        } else if (word == "date") {
            if (raw.date.empty() && !args.empty()) {
                raw.date = args.front();
            }
        } else if (word == "title") {
            if (!args.empty()) {
                std::string joined;
                for (const auto& a : args) {
                    joined += (joined.empty() ? "" : " ") + a;
                }
                raw.name = std::move(joined);
                titled = true;
            }
        } else if (word == "flags") {
            splay = detail::splayFlag(args).value_or(splay);
        } else if (word == "declination") {
            detail::declinationCommand(units, args);
        } else if (word == "include") {
            throw SurveyError(I18n::text(VizuProfileText::errInclude));
        }
    }

    void line(std::string_view text) {
        // A ";" starts the comment, inside quotes too.
        const std::string_view content = detail::trimWhitespace(text.substr(0, text.find(';')));
        if (content.empty()) {
            return;
        }
        if (content.front() == '*' || content.front() == '#') {
            auto parts = tokens(content.substr(1));
            if (parts.empty()) {
                return;
            }
            const std::string word = lowerCased(parts.front());
            parts.erase(parts.begin());
            command(word, parts);
            return;
        }
        if (splay) {
            ++raw.skipped;
            return;
        }
        const auto shot = shotFrom(order, tokens(content), units, stationName());
        if (shot) {
            raw.shots.push_back(std::move(*shot));
        } else {
            ++raw.skipped;
        }
    }
};

} // namespace

Raw survex(std::string_view text) {
    SurvexReader reader;
    detail::forEachLine(text, [&](std::string_view line) { reader.line(line); });
    return std::move(reader.raw);
}

} // namespace ostrakel::VizuSurvey
