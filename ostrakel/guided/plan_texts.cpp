// Texts of the guided planner's screens that the technical planner's schedule shares.
#include "ostrakel/guided/plan_texts.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>

namespace ostrakel::PT {

namespace {

// Builds short interface texts for plan screens and schedule rows in the current language. Most
// come from the text catalogue through I18n::text and a TextId, with the arguments already turned
// into strings. The rest carry their Russian and English templates in the code and go through
// planPair, which gives both templates the same arguments, so the {0}, {1} and {2} places must
// mean the same in both. scheduleNotes joins several of these builders into the note lines of one
// row.
std::string planPair(std::string_view ru, std::string_view en, std::vector<std::string> args) {
    return ProvL10n::s(ProvTemplate(std::string(ru), args), ProvTemplate(std::string(en), args),
                       I18n::language());
}

/// {0} the gas's name.
constexpr TextId switchToText{28820};
constexpr TextId firstStopText{28821};
/// {0} GF low in whole percent.
constexpr TextId firstStopGfText{28822};
/// {0} minutes, already written in the interface language.
constexpr TextId inclAscentText{28823};
constexpr TextId ttsFromTargetText{29160};
constexpr TextId ttsFromExitText{29340};

// Setpoints: whole bars without decimals, otherwise with the language's decimal sign.
std::string setpoint(double bar) {
    // Infinity equals its own truncation, so the finite test has to stand beside the comparison.
    // 1.0 gives "1", while 1.3 goes on to the decimal text below, as does a whole value that
    // truncatedInt64 cannot turn into an integer.
    if (std::isfinite(bar) && bar == std::trunc(bar)) {
        if (const auto whole = truncatedInt64(bar)) {
            return std::to_string(*whole);
        }
    }
    return I18n::localizeDecimal(shortestText(bar));
}

} // namespace

std::string switchTo(std::string_view gas) {
    return I18n::text(switchToText, GasWords::label(gas, false));
}

std::string firstStopGf(std::int64_t gfLow) {
    return I18n::text(firstStopGfText, std::to_string(gfLow));
}

// The through flag matters in the vizu mode alone. The other modes are listed so that the compiler
// can point out a newly added one, and they leave the switch for the fixed "TTS", which is the
// same in both languages.
std::string ttsTitle(ProvMode mode, bool through) {
    switch (mode) {
    case ProvMode::vizu:
        return I18n::text(through ? ttsFromExitText : ttsFromTargetText);
    case ProvMode::rec:
    case ProvMode::ocTech:
    case ProvMode::ccrTech:
        break;
    }
    return "TTS";
}

std::string inclAscent(std::string_view minutes) {
    return I18n::text(inclAscentText, std::string(minutes));
}

std::vector<std::string> scheduleNotes(const ScheduleDisplay::Row& row) {
    std::vector<std::string> notes;
    if (row.switchTo) {
        notes.push_back(switchTo(*row.switchTo));
    }
    // Needs both ends of the change. The arrow follows the row's spDown flag, not a comparison of
    // the two values: 0.7 to 1.3 with spDown false gives "↑ SP 0.7 → 1.3", with the language's
    // decimal sign.
    if (row.spFrom && row.spTo) {
        notes.push_back(std::string(row.spDown ? "↓ SP " : "↑ SP ")
                            .append(setpoint(*row.spFrom))
                            .append(" → ")
                            .append(setpoint(*row.spTo)));
    }
    if (row.firstStop) {
        // The gradient factor is named when the row has one. A gfLow on a row that is not the
        // first stop adds no note.
        notes.push_back(row.gfLow ? firstStopGf(*row.gfLow) : I18n::text(firstStopText));
    }
    if (row.ascentMin) {
        notes.push_back(inclAscent(I18n::decimal(*row.ascentMin, Digits{1})));
    }
    return notes;
}

std::string divedDone(std::string_view name) {
    return planPair(divedDoneRu, divedDoneEn, {std::string(name)});
}

std::string diffGasEnd(std::string_view name, std::string_view before, std::string_view after) {
    return planPair("Газ {0} · в конце {1} → {2}", "Gas {0} \u00b7 at the end {1} \u2192 {2}",
                    {std::string(name), std::string(before), std::string(after)});
}

std::string firstKitName() {
    return planPair("Мой комплект", "My kit", {});
}

std::string firstRunCardNote() {
    return planPair("Указано при первом запуске", "Stated at first run", {});
}

} // namespace ostrakel::PT
