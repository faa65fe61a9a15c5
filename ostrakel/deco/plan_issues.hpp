// Everything a diver should look at before the dive, gathered from a computed plan, grouped
// by category and sorted by severity.
#pragma once

#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/text_id.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct PlanResult;
struct PlanStep;

/// Catalogue texts of the issue list: the two ascent checks, then the category titles.
namespace IssueText {
inline constexpr TextId base{1261};
inline constexpr TextId ascentRate{1261};  ///< {0} the plan's rate, {1} the limit, with units
inline constexpr TextId finalAscent{1262}; ///< the final ascent is faster than the ascent
} // namespace IssueText

namespace PlanIssues {

/// Integer raw values 0 to 10 in this order.
enum class Category {
    ppO2,
    narcosisDensity,
    counterdiffusion,
    oxygenToxicity,
    gas,
    hypoxic,
    ascent,
    other,
    manualAction,
    vizu,
    certification,
};

inline constexpr std::array<Category, 11> allCategories = {Category::ppO2,
                                                           Category::narcosisDensity,
                                                           Category::counterdiffusion,
                                                           Category::oxygenToxicity,
                                                           Category::gas,
                                                           Category::hypoxic,
                                                           Category::ascent,
                                                           Category::other,
                                                           Category::manualAction,
                                                           Category::vizu,
                                                           Category::certification};

int rawValue(Category category);
/// Nothing for a raw value outside 0 to 10.
std::optional<Category> categoryFromRaw(int raw);
/// The group title in the current interface language.
std::string title(Category category);

/// Metres per minute.
inline constexpr double ascentWarn = 10;
inline constexpr double ascentDanger = 18;

struct Issue {
    WarningSeverity severity;
    Category category;
    std::string text;
    bool bailout = false; ///< raised by the bailout variant of the plan

    friend bool operator==(const Issue&, const Issue&) = default;
};

/// The catalogue texts of the planner's warnings, by identifier, and the group each belongs to.
const std::vector<std::pair<int, Category>>& categories();

/// The sorted issues of a computed plan: `certification` (the certification check's finished
/// texts) and `levelFindings` (where the plan exceeds its training level) as information, the
/// warnings of the plan and of its bailout variant, the manual actions of both schedules, and
/// the ascent-rate checks. Main warnings are listed as they come; a bailout warning or a manual
/// action whose text is already listed is not repeated. Sorted by severity (danger first),
/// manual actions first within a severity, then by category; ties keep the gathering order.
std::vector<Issue> analyze(const PlanInput& input, const PlanResult& result,
                           const PlanResult* bailout, std::span<const std::string> certification,
                           std::span<const std::string> levelFindings);

/// The group of a planner warning in the current interface language, found by matching it
/// against the catalogue's warning templates; `other` when none matches. The templates are
/// turned into patterns once per language.
Category category(std::string_view text);

/// A pattern (ICU syntax) that matches every text rendered from `templ` in any unit system and
/// number format: placeholders match anything, numbers any run of digits and separators, unit
/// words any run of non-blanks. Nothing when it does not compile.
std::optional<std::string> pattern(std::string_view templ);

/// The manual action a gas switch asks for, as a full sentence; nothing for other steps and for
/// a loop switch without a setpoint change.
std::optional<std::string> manualIssue(const PlanStep& step);

/// The text was rendered from the scenario comparison template of the current language.
bool isScenarioComparison(std::string_view text);

} // namespace PlanIssues

} // namespace ostrakel

template <> struct std::hash<ostrakel::PlanIssues::Issue> {
    std::size_t operator()(const ostrakel::PlanIssues::Issue& issue) const noexcept;
};
