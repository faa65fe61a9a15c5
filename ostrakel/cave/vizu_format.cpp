// Number formats of the cave texts.
#include "ostrakel/cave/vizu_format.hpp"

#include "ostrakel/model/units.hpp"
#include "ostrakel/util/numeric.hpp"

#include <cmath>
#include <cstdint>

namespace ostrakel::VizuFormat {

std::string group(double value) {
    const double rounded = std::floor(value + 0.5);
    // Whole after the floor, so the guarded conversion never rounds again.
    const auto whole = roundedInt64(rounded);
    if (!whole) {
        return "—";
    }
    const bool negative = *whole < 0;
    // The magnitude as unsigned, so that the most negative value has one too.
    std::uint64_t magnitude = negative ? std::uint64_t(0) - static_cast<std::uint64_t>(*whole)
                                       : static_cast<std::uint64_t>(*whole);
    char digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::string out;
    out.reserve(static_cast<std::size_t>(count) * 2 + 1);
    if (negative) {
        out += '-';
    }
    for (int i = count - 1; i >= 0; --i) {
        out += digits[i];
        if (i > 0 && i % 3 == 0) {
            out += "\u202F";
        }
    }
    return out;
}

std::string metres(double metresValue) {
    return group(Units::display(metresValue, UnitQuantity::depth)) + " " +
           Units::label(UnitQuantity::depth);
}

} // namespace ostrakel::VizuFormat
