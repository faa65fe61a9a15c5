// Labels of a depth profile chart merged where their points lie close together.
#pragma once

#include <string>
#include <vector>

namespace ostrakel::VizuLabelMerge {

/// Labels of points close to an earlier point (within the tolerances, fractions of spans over
/// 1) joined with " · " on the group's first point with a label; others empty. Positions
/// beyond the shorter of `distances` and `depths` are not grouped.
std::vector<std::string> labels(const std::vector<double>& distances,
                                const std::vector<double>& depths,
                                const std::vector<std::string>& labels, double xSpan, double ySpan,
                                double dx, double dy);

} // namespace ostrakel::VizuLabelMerge
