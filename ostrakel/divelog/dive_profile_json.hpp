// Reading the stored form of a dive profile ("diveprofiles.json") as far as the plan
// comparison and the gas use read it.
#pragma once

#include "ostrakel/divelog/dive_profile.hpp"

#include <nlohmann/json_fwd.hpp>

namespace ostrakel {

/// The time, depth and tank series of a stored profile record. "t" and "d" are required lists
/// of whole numbers, and at most 2,400 samples each; "tanks" is optional, and a tank that is not
/// valid is left out. Throws `DecodingError` for a record that does not read.
DiveProfile storedDiveProfile(const nlohmann::json& record);

} // namespace ostrakel
