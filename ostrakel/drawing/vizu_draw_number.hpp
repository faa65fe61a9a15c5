// The number format of every drawing output: hundredths, no needless point, no locale.
#pragma once

#include <string>

namespace ostrakel::VizuDraw {

/// `r2` of the value, written as a plain integer when whole and below 10^15 in size, otherwise
/// as `numberText`.
std::string num(double x);

/// "NaN", "Infinity" or "-Infinity"; the shortest round-trip digits in plain notation with at
/// least one decimal for 0.001 ≤ |x| < 10^7; otherwise scientific as 1.23456785E7.
std::string numberText(double x);

} // namespace ostrakel::VizuDraw
