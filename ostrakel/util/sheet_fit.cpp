// Fits a sheet (a modal panel) into the height the screen offers.
#include "ostrakel/util/sheet_fit.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrakel::SheetFit {

SheetHeights heights(double minHeight, double idealHeight, std::optional<double> available) {
    const double ideal = minHeight <= idealHeight ? idealHeight : minHeight;
    if (available && std::isfinite(*available) && *available > 0) {
        return {std::min(minHeight, *available), std::min(ideal, *available), *available};
    }
    return {minHeight, ideal, std::numeric_limits<double>::infinity()};
}

} // namespace ostrakel::SheetFit
