// The three-action plan menu: whether it is offered, its pages and items, and its text table.
#pragma once

#include "ostrakel/text/built_in_table.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ostrakel {

class LaunchEnvironment;

namespace MenuThreeActions {

inline constexpr std::string_view environmentVariable = "TREVANOR_MENU_THREE_ACTIONS";

/// On only in an isolated test build launched with the variable set to exactly "1".
bool isEnabled(bool isolated, const LaunchEnvironment& env);

/// The menu's labels in the six interface languages, built once; the section navigation takes
/// the title of its last section ("m3More") from it too.
const BuiltInTable& table();
/// The text of `id` in `language`, else in English, else `id` itself.
std::string text(std::string_view id, std::string_view language);

enum class Page { home, plan, tech, tools, account };

/// The screens an item leads to, in their fixed order.
enum class Screen {
    rec,
    techSingle,
    techMulti,
    ccr,
    vizu,
    gases,
    plans,
    atlas,
    log,
    profile,
    settings,
    about,
    manual,
    guide,
    team,
    calc,
    sites,
    importDives,
    certifications,
    trips,
};

/// Another menu page, or a screen of the application.
using Target = std::variant<Page, Screen>;

struct Item {
    std::string_view id; ///< also the entry's object name
    Target target;
    std::optional<std::string_view> textKey{};
    std::optional<std::string_view> subKey{};

    friend bool operator==(const Item&, const Item&) = default;
};

std::span<const Item> primary();
std::span<const Item> more();
std::span<const Item> small();
std::span<const Item> planItems();
std::span<const Item> techItems();
std::span<const Item> toolsItems();
std::span<const Item> accountItems();

/// Home lists the primary, more and small items in that order.
std::vector<Item> items(Page page);
/// The technical page goes back to the plan page, every other page to home.
Page back(Page from);

} // namespace MenuThreeActions

template <> struct RawEnum<MenuThreeActions::Page> {
    static constexpr std::array cases{
        std::pair{MenuThreeActions::Page::home, std::string_view{"home"}},
        std::pair{MenuThreeActions::Page::plan, std::string_view{"plan"}},
        std::pair{MenuThreeActions::Page::tech, std::string_view{"tech"}},
        std::pair{MenuThreeActions::Page::tools, std::string_view{"tools"}},
        std::pair{MenuThreeActions::Page::account, std::string_view{"account"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
