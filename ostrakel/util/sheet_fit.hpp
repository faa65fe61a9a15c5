// Fits a sheet (a modal panel) into the height the screen offers.
#pragma once

#include <optional>

namespace ostrakel {

struct SheetHeights {
    double minHeight = 0;
    double idealHeight = 0;
    double max = 0;
    bool operator==(const SheetHeights&) const = default;
};

namespace SheetFit {

/// The ideal height is never below the minimum. With an available height that is finite and
/// positive, all three are capped by it and `max` is that height; otherwise (none, zero,
/// negative, infinite or NaN) `max` is infinite and nothing is capped.
SheetHeights heights(double minHeight, double idealHeight, std::optional<double> available);

} // namespace SheetFit

} // namespace ostrakel
