// Ready-made decompression plans for a dive site, and the one-line gas summary of its card.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/places/dive_site.hpp"

#include <optional>
#include <string>

namespace ostrakel::SitePlanning {

inline constexpr double defaultBottomMinutes = 20;

/// Deeper than 40 m, graded technical, or a cave.
bool isTechnical(const DiveSite& site);
/// The site's depth when known, else the deepest logged dive there; nothing without either.
std::optional<double> depth(const DiveSite& site, std::optional<double> loggedMaxDepthM);
/// The sample open-circuit or rebreather plan at the site: one level at the depth (its time
/// includes the descent), GF 30/70, the site's water and altitude, and a proposed gas set
/// (the sample's first cylinder, marked proposed, when no set can be proposed).
PlanInput plan(const DiveSite& site, bool ccr, double depthM, double bottomMinutes);
/// "depth · open-circuit gases · diluent" in the current units and language.
std::string summary(const DiveSite& site, double depthM);

} // namespace ostrakel::SitePlanning
