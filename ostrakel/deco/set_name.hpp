// The one name a cylinder or a set of cylinders carries on every output of a plan.
#pragma once

#include "ostrakel/physics/cylinder.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace ostrakel::SetName {

/// A set as a count of its cylinders times the size of each, "2 × 12 L", a single cylinder
/// "12 L" ("11.1 L" when the size is not whole); in imperial units the whole cubic feet each
/// holds at its rated pressure, "2 × 85 cu ft". A size that is not a finite positive volume
/// reads "—".
std::string of(const Cylinder& cylinder);
/// `alike` cylinders each as `cylinder`, counted together with the cylinders of each set:
/// two 12 L read "2 × 12 L", two twins of 2 × 12 L "4 × 12 L".
std::string of(const Cylinder& cylinder, std::int64_t alike);
/// The set and the pressure it is filled to, "2 × 12 L · 200 bar".
std::string withFill(const Cylinder& cylinder);
/// The shown gas name and the set, "EAN32 2 × 12 L".
std::string withGas(std::string_view gas, const Cylinder& cylinder);
/// `count` alike entries of one `name` as one, "2 × EAN50 7 L"; the name alone below two.
std::string counted(std::int64_t count, std::string_view name);

} // namespace ostrakel::SetName
