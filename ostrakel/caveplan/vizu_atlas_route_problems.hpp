// What keeps an atlas route from being calculated, the route's texts and its text table.
#pragma once

#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/text/text_arg.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrakel {

class VizuAtlasText;

namespace VizuAtlasRoutes {

/// The route texts' table, by which a kept warning names it.
inline constexpr std::string_view tableName = "dive-route-text";
inline constexpr std::int64_t version = 1; ///< any other route version is a problem
inline constexpr std::size_t maxSections = 30;
/// Bound of a section length, of the sum of all lengths and of the target distance.
inline constexpr double maxLengthM = 50000.0;
/// Bound of the entry depth and of a section depth.
inline constexpr double maxDepthM = 300.0;
inline constexpr std::size_t maxLabel = 40; ///< characters of a label
inline constexpr std::size_t maxText = 200; ///< characters of a note
inline constexpr std::size_t maxBranch = 64;
/// Id of the target point while the route stands as placeholder points.
inline constexpr std::string_view placeholderTarget = "00000000-0000-4000-b000-000000000a71";
/// Minutes of the one level a plan holds while its route stands as placeholder points.
inline constexpr double placeholderMinutes = -1.0;
/// Id of the target point made when a route is cut inside a section.
inline constexpr std::string_view cutTarget = "00000000-0000-4000-b000-000000000a72";

/// Whether a depth (of the entry or a section) or a section length lies within its bound. A value
/// outside is kept as typed but refused: no figure made from the route may count it.
bool depthInBounds(double depthM);
bool lengthInBounds(double lengthM);
/// The same for a section's swimming speed and its way-in and way-out factors.
bool speedInBounds(double speedMpm);
bool factorInBounds(double factor);

/// Codes of values still to be entered, as opposed to values that are wrong.
inline constexpr std::array<std::string_view, 5> missingCodes{"ENTRY_DEPTH", "LENGTH", "DEPTH",
                                                              "BRANCH", "NO_SECTIONS"};

/// One problem of a route: its code and the index of its section, -1 for the whole route.
struct Problem {
    std::string code;
    std::int64_t section = -1;

    Problem(std::string code_, std::int64_t section_) : code(std::move(code_)), section(section_) {}

    /// A value still has to be entered.
    bool missing() const;

    bool operator==(const Problem&) const = default;
};

/// Every problem of the route, each (code, section) pair once: first those of the route, then
/// those of each section in order, then those of the cut and the total length. Never fails.
std::vector<Problem> problems(const VizuAtlasRoute& route);
/// The problems that block calculation: all but "DEPTH" (a section of unknown depth can still be
/// calculated with an assumed depth).
std::vector<Problem> calcProblems(const VizuAtlasRoute& route);
/// Demonstration values among the entry depth and the lengths and depths of the sections.
std::int64_t demoCount(const VizuAtlasRoute& route);

/// The note of the point compiled from a section: "→ branch" of a junction and the note,
/// joined by " · ", at most 200 characters.
std::string noteOf(const VizuAtlasSection& section);
/// The trimmed label of section `index`, or "SECTION_N" with `index` + 1 when it is blank or
/// the index is out of range.
std::string sectionName(const VizuAtlasRoute& route, std::int64_t index);
/// The text of a problem: key "P_" + code, for a section with "_AT" and the section's name.
std::string describe(const VizuAtlasRoute& route, const Problem& problem);

/// The route builder's text table "dive-route-text", read once from the resource bundle; a
/// missing or broken resource gives an empty table (every key renders as itself).
const VizuAtlasText& table();
/// `key` of the table in the current interface language, placeholders filled.
std::string text(std::string_view key, TextArgs args);
template <class... A> std::string text(std::string_view key, const A&... args) {
    if constexpr (sizeof...(A) == 0) {
        return text(key, TextArgs{});
    } else {
        const TextArg list[] = {TextArg(args)...};
        return text(key, TextArgs(list));
    }
}

} // namespace VizuAtlasRoutes
} // namespace ostrakel

template <> struct std::hash<ostrakel::VizuAtlasRoutes::Problem> {
    std::size_t operator()(const ostrakel::VizuAtlasRoutes::Problem& problem) const noexcept;
};
