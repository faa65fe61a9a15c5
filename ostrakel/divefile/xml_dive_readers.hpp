// The dives of UDDF and Subsurface XML documents: start, samples, recording computer and the
// cylinder pressures of each dive.
#pragma once

#include "ostrakel/divefile/recorded_dive.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace ostrakel::DiveFileImport {

/// Dives of a UDDF document that have a start and at least one waypoint with a time. The first
/// dive computer name of the file is the source of every later dive, else the generator's
/// name. Throws `FITError` (truncated) when the document breaks off before its first complete
/// dive; a later fault keeps the dives before it.
std::vector<RecordedDive> uddf(std::span<const std::uint8_t> data);

/// Dives of a Subsurface log ("divelog") from the samples of each dive's first dive computer,
/// always with floating times. Throws like `uddf`.
std::vector<RecordedDive> subsurface(std::span<const std::uint8_t> data);

} // namespace ostrakel::DiveFileImport
