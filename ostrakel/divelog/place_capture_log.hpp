// Candidate positions for a new own place from the diver's logged dives and marks.
#pragma once

#include "ostrakel/places/place_capture.hpp"

#include <cstdint>
#include <vector>

namespace ostrakel {

struct DiveLogEntry;
struct DiveMark;

namespace PlaceCapture {

/// The positioned entries, newest first, at most three.
std::vector<Candidate> fromLog(const std::vector<DiveLogEntry>& entries, std::int64_t now);
/// The positioned marks, newest first, at most three; an exit mark's fix means "exit".
std::vector<Candidate> fromMarks(const std::vector<DiveMark>& marks, std::int64_t now);

} // namespace PlaceCapture

} // namespace ostrakel
