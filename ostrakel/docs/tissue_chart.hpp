// The tissue loading heat map of a computed plan: sixteen compartments over the run time.
#pragma once

#include "ostrakel/physics/zhl16c.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace ostrakel {

struct PlanResult;
struct ProfilePoint;
class DiveEnvironment;

namespace TissueChart {

/// One column of the grid: the sample's run time and the loading of compartments 0 to 15.
struct Column {
    double timeMin;
    ZHL16C::Table values;

    friend bool operator==(const Column&, const Column&) = default;
};

/// The loading of compartment `index` at a sample on one scale: 0 no inert gas, 1 inert gas
/// at the ambient pressure, 2 at the Bühlmann tolerated pressure. Nothing when the sample
/// carries no nitrogen tension for that compartment or `index` is not one of the sixteen.
std::optional<double> value(const ProfilePoint& sample, std::int64_t index,
                            const DiveEnvironment& env);

/// The samples with tissue tensions, thinned to at most `maxColumns` + 1 columns (every s-th
/// and always the last), each with its sixteen values (0 where the sample has none). Empty
/// when no sample has tensions or `maxColumns` is below 1.
std::vector<Column> grid(const PlanResult& result, const DiveEnvironment& env,
                         std::int64_t maxColumns);

} // namespace TissueChart

} // namespace ostrakel
