// The Survex survey reader: blocks and their settings, data orders, units, calibrations, flags,
// name case, fixes, entrances, equates and shots.
#include "ostrakel/cave/survey/vizu_survey.hpp"
#include "ostrakel/cave/survey/vizu_survey_commands_internal.hpp"
#include "ostrakel/cave/survey/vizu_survey_data.hpp"
#include "ostrakel/cave/survey/vizu_survey_internal.hpp"
#include "ostrakel/caveplan/vizu_chars_internal.hpp"
#include "ostrakel/caveplan/vizu_profile_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace ostrakel::VizuSurvey {

namespace {

enum class Letters { lower, upper, preserve };

/// What a block saves at its start and its end restores.
struct Settings {
    // Survex's depth readings are altitudes: a depth gauge is calibrated with scale -1.
    Units units{.depthIsAltitude = true};
    DataSpec order = *dataSpec({"normal"});
    ShotFlags flags{};
    Letters letters = Letters::lower;
};

struct SurvexBlock {
    std::optional<std::string> name; ///< folded as the block began
    Settings saved;
};

struct SurvexReader {
    Raw raw;
    Settings now;
    std::vector<SurvexBlock> blocks;
    std::vector<std::string> prefix;
    Traverse traverse;
    detail::NameBudget budget;
    bool titled = false;

    /// Names are forced to lower case unless a case command says otherwise.
    std::string folded(std::string_view text) const {
        switch (now.letters) {
        case Letters::lower:
            return lowerCased(text);
        case Letters::upper:
            return upperCased(text);
        case Letters::preserve:
            return std::string(text);
        }
        return std::string(text);
    }

    std::string name(std::string_view token) {
        const std::string_view trimmed = detail::trimWhitespace(token);
        if (trimmed.size() > maxNameBytes) {
            detail::refuseFormat();
        }
        return detail::joinedName(budget, prefix, folded(trimmed), '.');
    }

    StationName stationName() {
        return [this](std::string_view token) { return name(token); };
    }

    void endTraverse() { raw.skipped += traverse.end(); }

    void begin(const std::vector<std::string>& args) {
        budget.nest(blocks.size() + 1);
        SurvexBlock block{.name = std::nullopt, .saved = now};
        if (!args.empty()) {
            if (args.front().size() > maxNameBytes) {
                detail::refuseFormat();
            }
            block.name = folded(args.front());
            budget.charge(*block.name);
            prefix.push_back(*block.name);
            if (raw.name.empty() && !titled) {
                raw.name = args.front();
            }
        }
        blocks.push_back(std::move(block));
    }

    void end(const std::vector<std::string>& args) {
        endTraverse();
        if (blocks.empty()) {
            // An end that closes nothing; named, it names a block that never began.
            if (!args.empty()) {
                detail::refuseFormat();
            }
            now = Settings{};
            return;
        }
        const SurvexBlock& top = blocks.back();
        if (!args.empty() && (!top.name || folded(args.front()) != *top.name)) {
            detail::refuseFormat();
        }
        if (top.name) {
            prefix.pop_back();
        }
        now = top.saved;
        blocks.pop_back();
    }

    void command(const std::string& word, const std::vector<std::string>& args) {
        if (word == "begin") {
            begin(args);
        } else if (word == "end") {
            end(args);
        } else if (word == "units") {
            applyUnits(now.units, args);
        } else if (word == "calibrate") {
            applyCalibration(now.units, args);
        } else if (word == "default") {
            for (const auto& a : args) {
                const std::string what = lowerCased(a);
                if (what == "calibrate" || what == "all") {
                    now.units.calibration = {};
                }
                if (what == "units" || what == "all") {
                    applyUnits(now.units, {"default"});
                }
                if (what == "data" || what == "all") {
                    endTraverse();
                    now.order = *dataSpec({"normal"});
                }
            }
        } else if (word == "data") {
            endTraverse();
            if (auto given = dataSpec(args)) {
                now.order = std::move(*given);
            }
        } else if (word == "case") {
            const std::string how = args.empty() ? std::string() : lowerCased(args.front());
            if (how == "preserve") {
                now.letters = Letters::preserve;
            } else if (how == "toupper") {
                now.letters = Letters::upper;
            } else if (how == "tolower") {
                now.letters = Letters::lower;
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
            applyFlags(now.flags, args);
        } else if (word == "declination") {
            // "auto" asks for a magnetic model this reader does not have.
            if (args.empty() || lowerCased(args.front()) != "auto") {
                detail::declinationCommand(now.units, args);
            }
        } else if (word == "include") {
            throw SurveyError(WarningArg::nested(VizuProfileText::errInclude));
        }
    }

    void line(std::string_view text) {
        // A ";" starts the comment, inside quotes too.
        const std::string_view content = detail::trimWhitespace(text.substr(0, text.find(';')));
        if (content.empty()) {
            // Only a blank line, not a comment, ends a traverse of interleaved data.
            if (detail::trimWhitespace(text).empty()) {
                endTraverse();
            }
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
        detail::dataLine(raw, traverse, now.flags, now.order, tokens(content), now.units,
                         stationName());
    }
};

} // namespace

Raw survex(std::string_view text) {
    SurvexReader reader;
    detail::forEachLine(text, [&](std::string_view line) { reader.line(line); });
    reader.endTraverse();
    return std::move(reader.raw);
}

} // namespace ostrakel::VizuSurvey
