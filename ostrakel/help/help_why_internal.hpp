// What the plan and cave why-chains share: number texts, oxygen exposure and ordering.
#pragma once

#include "ostrakel/help/help_why.hpp"

#include <string>
#include <vector>

namespace ostrakel::HelpWhy::detail {

/// A pressure in bar in the current unit system with its label.
std::string pressureText(double bar);
/// A depth in metres in the current unit system with its label.
std::string depthText(double metres);
/// The value rounded half up, as a whole number.
std::string wholeText(double value);

/// The CNS and OTU reasons of a result: CNS from 80 % yellow and from 100 % red (with air
/// breaks among the drivers), OTU above 300 yellow.
void addExposure(std::vector<Item>& items, const PlanResult& result,
                 const std::vector<std::string>& params);

/// Red, yellow, unknown, green; each level in the order produced.
std::vector<Item> ordered(std::vector<Item> items);

} // namespace ostrakel::HelpWhy::detail
