// The account of an atlas route plan and its cave calculation: the summary with its turn limits
// and the display texts of the route's result card.
#pragma once

#include "ostrakel/cave/network/vizu_atlas_route_summary.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

struct PlanInput;
struct VizuPlan;

namespace Vizu {
struct VizuResult;
}

namespace VizuAtlasRoutes {

/// The texts of the route's result card, ready to show.
struct Display {
    std::string head;
    std::string source;
    std::string total;
    std::vector<std::string> sections{};
    std::optional<std::string> missingHead{};
    std::vector<std::string> problems{};
    std::optional<std::string> error{};
    std::optional<std::string> times{};
    std::optional<std::string> limiting{};
    std::vector<std::string> limits{};
    std::optional<std::string> verdict{};
    bool targetReachable = false;
    std::vector<std::string> gas{};
    std::vector<std::string> assumptions{};
    std::string notNavigation;
    std::optional<std::string> cut{};
    std::optional<std::string> conflict{};
    std::optional<std::string> demo{};

    bool operator==(const Display&) const = default;
};

/// Nothing without a cave plan or an atlas route. Without a result, with the route's gate
/// closed or a failed result, the summary says why and carries no limits.
std::optional<Summary> summary(const PlanInput& input, const Vizu::VizuResult* result);
/// Values from the source, from the user and unknown among the entry depth and the sections'
/// lengths and depths.
std::array<std::int64_t, 3> origins(const VizuAtlasRoute& route);
/// The section whose known end lies at or beyond `distanceM` (within 1e-6); -1 for none.
std::int64_t sectionAt(const VizuAtlasRoute& route, double distanceM);
std::string limitLine(const Summary& summary, const Limit& limit, const VizuPlan* cave);
std::string timesLine(const Vizu::Times& times);
/// The remaining-gas heading and one line per cylinder group; none without rows.
std::vector<std::string> gasLines(const PlanInput& input, const Vizu::VizuResult& result);
/// Empty without a cave plan or an atlas route.
std::vector<std::string> assumptions(const PlanInput& input);
std::string entryName(const VizuAtlasRoute& route);
std::string sourceLine(const VizuAtlasRoute& route);
/// Only when the route's target ends the dive short of its last section's end.
std::optional<std::string> cutLine(const VizuAtlasRoute& route);
/// Absent exactly when `summary` is absent.
std::optional<Display> display(const PlanInput& input, const Vizu::VizuResult* result);

} // namespace VizuAtlasRoutes
} // namespace ostrakel
