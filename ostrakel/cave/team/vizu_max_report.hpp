// The report cards of the extended-limits analysis for the cave result screen.
#pragma once

#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;

namespace VizuMaxReport {

enum class Sev { none, ok, info, warning, danger };

struct Line {
    std::string text;
    Sev sev = Sev::none;
    bool bold = false;

    bool operator==(const Line&) const = default;
};

struct Table {
    std::vector<std::string> header{};
    std::vector<std::vector<std::string>> rows{};
    std::vector<bool> bad{};  ///< per row: the row failed
    std::vector<bool> bold{}; ///< per row: the row is highlighted

    bool operator==(const Table&) const = default;
};

enum class ActionKind { makeTarget };

/// An offer to move the plan's target to `distanceM` from the entrance.
struct Action {
    ActionKind kind = ActionKind::makeTarget;
    std::string label;
    double distanceM = 0;

    bool operator==(const Action&) const = default;
};

struct Card {
    std::string id;
    std::string title;
    std::vector<Line> lines{};
    std::optional<Table> table{};
    std::vector<Action> actions{};
    std::optional<std::string> note{};

    bool operator==(const Card&) const = default;
};

/// Legs, scooter, bailout plans, team and emergency cards, each where it applies; none without a
/// cave plan or an analysis.
std::vector<Card> cards(const PlanInput& input, const Vizu::VizuResult& result);

} // namespace VizuMaxReport

template <> struct RawEnum<VizuMaxReport::Sev> {
    static constexpr std::array cases{
        std::pair{VizuMaxReport::Sev::none, std::string_view{"none"}},
        std::pair{VizuMaxReport::Sev::ok, std::string_view{"ok"}},
        std::pair{VizuMaxReport::Sev::info, std::string_view{"info"}},
        std::pair{VizuMaxReport::Sev::warning, std::string_view{"warning"}},
        std::pair{VizuMaxReport::Sev::danger, std::string_view{"danger"}},
    };
    static constexpr bool enumerable = true;
};

template <> struct RawEnum<VizuMaxReport::ActionKind> {
    static constexpr std::array cases{
        std::pair{VizuMaxReport::ActionKind::makeTarget, std::string_view{"makeTarget"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
