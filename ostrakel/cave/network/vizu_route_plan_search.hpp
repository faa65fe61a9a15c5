// The route between two stations of a network: fewest spools first, or shortest.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/cave/survey/vizu_profile_graph.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace ostrakel::VizuRoutePlans {

struct Found {
    std::vector<VizuProfiles::Step> steps; ///< in swimming order
    std::int64_t spools = 0;               ///< steps over a jump or a gap
    double lengthM = 0;                    ///< summed surveyed length

    bool operator==(const Found&) const = default;
};

/// The search's min-heap; ties go to the lower station number.
class Queue {
public:
    struct Entry {
        std::int64_t spools = 0;
        double metres = 0;
        std::size_t station = 0;
    };

    explicit Queue(bool spoolsFirst) : spoolsFirst_(spoolsFirst) {}
    void push(Entry entry);
    std::optional<Entry> pop();
    bool empty() const { return heap_.empty(); }

private:
    bool less(const Entry& a, const Entry& b) const;

    std::vector<Entry> heap_;
    bool spoolsFirst_;
};

/// Over every leg but explored ones, proposed links included. With `spoolCost` the fewest
/// jumps and gaps win and distance breaks ties; without it distance alone counts. Nothing for
/// duplicate station ids, unknown ends or no way through.
std::optional<Found> search(const VizuProfile& net, std::string_view from, std::string_view to,
                            bool spoolCost);

} // namespace ostrakel::VizuRoutePlans
