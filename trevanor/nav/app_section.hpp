// The application's sections, and the call with which a screen asks the shell to open one.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trevanor {

enum class AppSection {
    noDeco,
    ocTech,
    ccr,
    plans,
    log,
    importDives,
    sites,
    tools,
    profile,
    settings,
    about,
    team,
    gasSet,
    trips,
    caves,
};

inline constexpr std::array<AppSection, 15> allSections = {
    AppSection::noDeco,  AppSection::ocTech,      AppSection::ccr,   AppSection::plans,
    AppSection::log,     AppSection::importDives, AppSection::sites, AppSection::tools,
    AppSection::profile, AppSection::settings,    AppSection::about, AppSection::team,
    AppSection::gasSet,  AppSection::trips,       AppSection::caves};

/// The section's identifier ("noDeco", "importDives"...).
std::string_view sectionId(AppSection section);
/// Launch and link texts of a section, exact and case-sensitive; none for anything else.
std::optional<AppSection> parseSection(std::string_view text);
std::string sectionTitle(AppSection section);
std::string sectionSubtitle(AppSection section);
/// Freedesktop icon name standing in for the section's symbol.
std::string_view sectionIcon(AppSection section);

/// The planner section of a plan's breathing mode.
AppSection plannerSection(bool ccr);

/// How a screen opens another section: the shell hands one to each screen that leads
/// elsewhere, so a screen never knows the window it is shown in.
using SectionGo = std::function<void(AppSection)>;

} // namespace trevanor
