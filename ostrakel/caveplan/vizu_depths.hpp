// Depths assumed for the points of a cave line whose depth the diver has not given.
#pragma once

#include "ostrakel/caveplan/vizu_depth_assumption.hpp"
#include "ostrakel/text/keyed_text.hpp"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct VizuPlan;

/// The stored plan keeps its unknown points unknown; every calculation takes `appliedVizu` of
/// it afresh.
namespace VizuDepths {

/// The deepest depth that may be assumed, metres.
inline constexpr double maxDepthM = 300;

/// Identifiers of the points whose depth is not known: `depthKnown` false, or a point draft of
/// the effective photo plan without a depth value.
std::set<std::string, std::less<>> unknownIds(const VizuPlan& cave);
bool hasUnknown(const VizuPlan& cave);
/// The plan has points and its entry's depth is unknown.
bool entryUnknown(const VizuPlan& cave);
/// A line that is more than the empty placeholder has points of unknown depth.
bool needsChoice(const VizuPlan& cave);

/// The depth of an assumption of mode `max` or `avg` whose depth is finite and within 0 to
/// 300 m; nothing otherwise (no assumption, mode `points`, a missing or out-of-range depth).
std::optional<double> assumed(const VizuPlan& cave);

/// The depth assumed for one point: `depthM`, except that the entry lies at the surface
/// unless the mode is `max`.
double depthFor(const VizuPlan& cave, std::string_view pointId, double depthM);

/// A copy in which every point of unknown depth holds its assumed depth and is marked known,
/// its photo-plan draft point likewise; the plan unchanged when nothing is assumed.
VizuPlan appliedVizu(const VizuPlan& cave);

/// `appliedVizu` with the navigation record's run, jump and track depths taken from the
/// assumed points at the same distance, for display.
VizuPlan presentationVizu(const VizuPlan& cave);

/// The wording of an assumption that fills at least one point; nothing otherwise.
std::optional<std::string> label(const VizuPlan& cave);

/// The keyed table "vizu-depth-assumption-text".
namespace Text {
const VizuKeyedTable& table();
const std::vector<std::string>& keys();
inline constexpr KeyedText<table> text{};
inline constexpr KeyedTextIn<table> textIn{};
} // namespace Text

} // namespace VizuDepths

} // namespace ostrakel
