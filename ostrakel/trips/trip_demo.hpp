// A complete sample trip, always under way: six days at the Red Sea with flights, a transfer,
// a stay, two logged dives, a planned dive with its plan, and a ticket photo.
#pragma once

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/trips/trip.hpp"
#include "ostrakel/util/date.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

class TripBook;

namespace TripDemo {

inline constexpr std::string_view tripId = "demo-trip-red-sea";
inline constexpr std::string_view zone = "Africa/Cairo";

struct Sample {
    Trip trip;
    std::vector<DiveLogEntry> log; ///< newest first
    PlanInput plan = PlanInput::sampleTech();
    std::string ticket; ///< JPEG bytes
};

/// The sample around `now`: started three days ago in Cairo, ends in two days.
Sample make(Date now, std::string_view deviceZone);
/// Adds the trip and its ticket photos unless the book already holds the demo trip; never
/// fails. The log entries and the plan are the caller's to keep.
Sample install(TripBook& book, Date now);
/// A drawn ticket as JPEG; empty bytes for a size no picture can have.
std::string ticketImage(std::int64_t width, std::int64_t height);

} // namespace TripDemo
} // namespace ostrakel
