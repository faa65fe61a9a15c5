// Depth labels and scale bars read from the text recognised on a map image.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_records.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel::VizuPhotoPlan {

/// Recognised text longer than this is not searched for labels.
inline constexpr std::size_t maxLabelTextBytes = 64 * 1024;

/// The pattern of a number with an optional length unit, in metres or feet, Latin or Cyrillic.
/// Recognition in Russian and English at once returns "т" or "м" for a handwritten "m": both
/// read as metres.
extern const std::string_view labelPattern;

/// The numbers of `text` in order, in metres as written (feet converted, not rounded), those
/// from 0 to `maxM`; a leading minus belongs to the label, not the number. Text over
/// `maxLabelTextBytes`, or text the pattern cannot search in time, gives none.
std::vector<LabelReading> readings(std::string_view text, double maxM);
/// The label nearest to `at` within `radiusPx`; nothing when none is, or when a label of a
/// different value lies almost as near (within 1.25 times the distance and 4 pixels).
std::optional<LabelReading> nearestReading(std::span<const TextItem> items, Px at, double radiusPx,
                                           double maxM);
/// Depth labels matched to the points of a traced line.
struct LabelMatch {
    /// Per point of the line, the label it takes; none where no label is its own.
    std::vector<std::optional<LabelReading>> points{};
    /// The labels near the line (within three times the reach) that no point took, as written.
    std::vector<std::string> unmatched{};
};

/// Each label that reads as a depth goes to the point of `line` nearest to it, when the label's
/// box lies within `reachPx` of the line itself, or within twice its own height: a label beside
/// a leg counts as beside the leg's nearer end, and one touching the line as at it. A point claimed
/// by labels of different values takes the nearest; every label no point takes is listed as
/// unmatched. An empty line matches nothing.
LabelMatch matchLabels(std::span<const TextItem> items, std::span<const Px> line, double reachPx,
                       double maxM);
/// The one length with a unit and above 0 that a scale bar's text names, up to 400 m; nothing
/// when there is none or more than one.
std::optional<double> rulerFrom(std::string_view text);
std::optional<double> rulerFromItems(std::span<const TextItem> items);

} // namespace ostrakel::VizuPhotoPlan
