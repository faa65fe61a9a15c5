// Labels of a depth profile chart merged where their points lie close together.
#include "ostrakel/cave/edit/vizu_label_merge.hpp"

#include "ostrakel/caveplan/vizu_chars_internal.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ostrakel::VizuLabelMerge {

namespace {

// Reduces the labels of nearby chart points to one joined label per group, in an output with one
// slot for each input label. `labels` walks the points in order, lets each ungrouped one gather
// later neighbours, and passes every member's text through `trimmed` before joining. `trimmed`
// steps through the text with `nextChar`, which moves the index on, and a text of nothing but
// spaces comes back empty and so cannot hold a group's label.
std::string trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        if (!detail::isSpaceChar(detail::nextChar(text, i))) {
            begin = at;
            break;
        }
        begin = i;
    }
    for (std::size_t i = begin; i < text.size();) {
        if (!detail::isSpaceChar(detail::nextChar(text, i))) {
            end = i;
        }
    }
    return begin >= end ? std::string() : std::string(text.substr(begin, end - begin));
}

} // namespace

std::vector<std::string> labels(const std::vector<double>& distances,
                                const std::vector<double>& depths,
                                const std::vector<std::string>& labels, double xSpan, double ySpan,
                                double dx, double dy) {
    const std::size_t n = labels.size();
    // Points without a distance or depth cannot be near anything: each stays on its own.
    const std::size_t located = std::min({n, distances.size(), depths.size()});
    // With a span of 200 and `dx` 0.05 the tolerance is 10; a span of 1 or less uses `dx` as it
    // stands.
    const double tx = xSpan <= 1 ? dx : xSpan * dx;
    const double ty = ySpan <= 1 ? dy : ySpan * dy;
    std::vector<std::string> out(n);
    std::vector<bool> grouped(n, false);
    for (std::size_t m = 0; m < n; ++m) {
        if (grouped[m]) {
            continue;
        }
        std::vector<std::size_t> group{m};
        grouped[m] = true;
        if (m < located) {
            for (std::size_t j = m + 1; j < located; ++j) {
                // Nearness is measured from the group's first point, not from member to member:
                // with a tolerance of 10, distances 0, 8 and 16 at one depth group 0 with 8, and
                // 16 starts its own group.
                if (!grouped[j] && std::fabs(distances[j] - distances[m]) <= tx &&
                    std::fabs(depths[j] - depths[m]) <= ty) {
                    group.push_back(j);
                    grouped[j] = true;
                }
            }
        }
        std::vector<std::string> parts;
        std::optional<std::size_t> holder;
        for (std::size_t member : group) {
            std::string t = trimmed(labels[member]);
            if (t.empty()) {
                continue;
            }
            if (!holder) {
                holder = member;
            }
            // Equal texts are kept once, in order of first appearance: A, B, A gives "A · B".
            if (std::find(parts.begin(), parts.end(), t) == parts.end()) {
                parts.push_back(std::move(t));
            }
        }
        if (!holder) {
            continue;
        }
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                text += " \u00b7 ";
            }
            text += parts[i];
        }
        out[*holder] = std::move(text);
    }
    return out;
}

} // namespace ostrakel::VizuLabelMerge
