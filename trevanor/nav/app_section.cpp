// The application's sections, and the call with which a screen asks the shell to open one.
#include "trevanor/nav/app_section.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <utility>

namespace trevanor {

using ostrakel::TextId;

namespace {

// Titles are kept as text ids, not as text, so the table can be constexpr while the words still
// follow the language.
struct SectionInfo {
    AppSection section;
    std::string_view id;
    TextId title;
    TextId subtitle;
    std::string_view icon;
};

// Rows must stand in the order of the AppSection enumerators, because `info` uses the enumerator's
// value as the index: `log` has value 4 and reads the fifth row. A section inserted in the enum
// needs its row at the same place and a larger array size.
constexpr std::array<SectionInfo, 15> infos = {{
    {AppSection::noDeco, "noDeco", TextId{2633}, TextId{929}, "weather-showers"},
    {AppSection::ocTech, "ocTech", TextId{928}, TextId{930}, "utilities-system-monitor"},
    {AppSection::ccr, "ccr", TextId{116}, TextId{931}, "view-refresh"},
    {AppSection::plans, "plans", TextId{933}, TextId{934}, "text-x-generic"},
    {AppSection::log, "log", TextId{529}, TextId{935}, "accessories-dictionary"},
    {AppSection::importDives, "importDives", TextId{563}, TextId{936}, "document-import"},
    {AppSection::sites, "sites", TextId{628}, TextId{937}, "mark-location"},
    {AppSection::tools, "tools", TextId{22}, TextId{938}, "accessories-calculator"},
    {AppSection::profile, "profile", TextId{939}, TextId{940}, "user-identity"},
    {AppSection::settings, "settings", TextId{400}, TextId{949}, "preferences-system"},
    {AppSection::about, "about", TextId{941}, TextId{942}, "help-about"},
    {AppSection::team, "team", TextId{1245}, TextId{1246}, "system-users"},
    {AppSection::gasSet, "gasSet", TextId{1391}, TextId{1392}, "preferences-other"},
    {AppSection::trips, "trips", TextId{2294}, TextId{2431}, "mail-send"},
    {AppSection::caves, "caves", TextId{2617}, TextId{2618}, "folder-remote"},
}};

// There is no range check, so the argument has to be one of the declared enumerators.
const SectionInfo& info(AppSection section) {
    return infos[static_cast<std::size_t>(section)];
}

} // namespace

// The view points into a string literal and stays valid for the whole run.
std::string_view sectionId(AppSection section) {
    return info(section).id;
}

// The accepted words are a vocabulary of their own and do not mirror `sectionId`. "plans" opens
// `ocTech`, while the `plans` section answers to "saved"; the id "noDeco" is not accepted, but
// "nodeco" is. Feeding an id back in therefore does not reliably return its section.
std::optional<AppSection> parseSection(std::string_view text) {
    static constexpr std::array<std::pair<std::string_view, AppSection>, 30> accepted = {{
        {"rec", AppSection::noDeco},
        {"nodeco", AppSection::noDeco},
        {"Планировщик", AppSection::noDeco},
        {"tech", AppSection::ocTech},
        {"plans", AppSection::ocTech},
        {"Планы", AppSection::ocTech},
        {"Технический", AppSection::ocTech},
        {"ccr", AppSection::ccr},
        {"CCR", AppSection::ccr},
        {"saved", AppSection::plans},
        {"Сохранённые", AppSection::plans},
        {"sites", AppSection::sites},
        {"Дайв-сайты", AppSection::sites},
        {"log", AppSection::log},
        {"Дневник", AppSection::log},
        {"import", AppSection::importDives},
        {"profile", AppSection::profile},
        {"Профиль", AppSection::profile},
        {"tools", AppSection::tools},
        {"Инструменты", AppSection::tools},
        {"settings", AppSection::settings},
        {"Настройки", AppSection::settings},
        {"about", AppSection::about},
        {"team", AppSection::team},
        {"gasset", AppSection::gasSet},
        {"cylinders", AppSection::gasSet},
        {"trips", AppSection::trips},
        {"Поездки", AppSection::trips},
        {"caves", AppSection::caves},
        {"Пещеры", AppSection::caves},
    }};
    // A linear search comparing bytes, so "CCR" and "ccr" each need an entry of their own.
    for (const auto& [word, section] : accepted) {
        if (word == text) {
            return section;
        }
    }
    return std::nullopt;
}

// Looked up on each call, so a title stored by the caller goes stale when the language changes.
std::string sectionTitle(AppSection section) {
    return ostrakel::I18n::text(info(section).title);
}

std::string sectionSubtitle(AppSection section) {
    return ostrakel::I18n::text(info(section).subtitle);
}

std::string_view sectionIcon(AppSection section) {
    return info(section).icon;
}

// A plan's mode alone never leads to `noDeco`: open circuit gives `ocTech`.
AppSection plannerSection(bool ccr) {
    return ccr ? AppSection::ccr : AppSection::ocTech;
}

} // namespace trevanor
