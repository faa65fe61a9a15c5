// Sentences of the guided planner's warning codes ("Reserve(duzedurid-c1,45)"), with their
// depth, pressure and cylinder arguments.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ostrakel::PlanCodes {

/// Cylinder id → display name.
using Names = std::map<std::string, std::string, std::less<>>;

/// The interface language is Russian.
bool isRu();
/// A depth as sentences show it: whole feet in imperial units, else metres to one decimal.
std::string depth(double metres, bool ru);
/// The name under `id`, else the id without its "duzedurid-" prefix.
std::string cylinder(std::string_view id, const Names& names);
/// The sentence of a warning code; a code that is not of a known name is shown as it is, and a
/// missing argument as "?".
std::string warning(std::string_view code, const Names& names, bool ru);

} // namespace ostrakel::PlanCodes
