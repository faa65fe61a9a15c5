/*
 * Builds a sample trip around a given moment, with logged dives, a plan and a drawn ticket
 * picture, and can store it in a trip book. `make` derives the itinerary dates from `now` through
 * `Days`, so the trip runs from three days before to two days after it. The parts refer to one
 * another by fixed ids: the trip names its dives and plan, and the stored photos name the trip and
 * its flight back. `install` uses those fixed ids to tell whether the book already holds the trip,
 * and adds the trip and photos only if it does not.
 */
#include "ostrakel/trips/trip_demo.hpp"

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/photos/photo_record.hpp"
#include "ostrakel/trips/photo_import.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/error.hpp"
#include "ostrakel/util/uuid.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel::TripDemo {
namespace {

constexpr std::int64_t dayMs = 86'400'000;
// Bounds the pixel buffer: at three bytes a pixel, the largest picture takes 8192 * 8192 * 3 =
// 201,326,592 bytes.
constexpr std::int64_t maxTicketSide = 8192;
constexpr std::string_view planUuid = "5A1F0C1E-0000-4000-8000-00000000D1E5";

struct Days {
    std::int64_t nowMs;
    std::string device;

    // Steps whole 24-hour spans from now, then keeps the first ten characters of the local text,
    // the date; a negative `k` goes back.
    std::string day(std::int64_t k) const {
        return TripTime::local(nowMs + k * dayMs, zone, device).substr(0, 10);
    }
    std::string at(std::int64_t k, std::string_view time) const {
        return day(k) + "T" + std::string(time);
    }
};

DiveLogEntry logDive(std::string_view id, const std::string& local, std::string_view device,
                     std::string site, double lat, double lon, double depth, double minutes) {
    DiveLogEntry entry;
    // The parse result is used unchecked, so `id` must be a well-formed UUID.
    entry.id = *Uuid::parse(id);
    const auto parsed = TripTime::parseLocal(local);
    // A local time that does not parse gives second 0, so the dive lands at the 1970 epoch instead
    // of failing.
    const auto seconds =
        parsed ? TripTime::epochSeconds(*parsed, TripTime::resolve(zone, device)) : 0;
    entry.date = Date::fromSecondsSince1970(static_cast<double>(seconds));
    entry.site = std::move(site);
    entry.latitude = lat;
    entry.longitude = lon;
    entry.maxDepthM = depth;
    entry.durationMin = minutes;
    entry.gases = {"EAN32"};
    return entry;
}

// Pixels are stored row by row from the top, three bytes each, so `rgb` must hold width * height *
// 3 bytes before `fill` is called.
struct Canvas {
    std::int64_t width;
    std::int64_t height;
    std::vector<std::uint8_t> rgb;

    static std::uint8_t level(double fraction) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(fraction, 0.0, 1.0) * 255));
    }
    /// A rectangle with its origin at the bottom left, clipped to the picture.
    void fill(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h, double r, double g,
              double b) {
        const std::int64_t left = std::max<std::int64_t>(x, 0);
        const std::int64_t right = std::min(x + w, width);
        // Flips the bottom-left origin into top-first rows: in a picture 700 high, y 560 with h
        // 140 covers rows 0 to 139. A rectangle wholly outside leaves an empty range and draws
        // nothing.
        const std::int64_t top = std::max<std::int64_t>(height - (y + h), 0);
        const std::int64_t bottom = std::min(height - y, height);
        const std::uint8_t colour[3] = {level(r), level(g), level(b)};
        for (std::int64_t row = top; row < bottom; ++row) {
            for (std::int64_t col = left; col < right; ++col) {
                const auto at = static_cast<std::size_t>((row * width + col) * 3);
                rgb[at] = colour[0];
                rgb[at + 1] = colour[1];
                rgb[at + 2] = colour[2];
            }
        }
    }
};

} // namespace

// Returns JPEG bytes, or an empty string for a side outside 1 to 8192 or a failed encoding. Later
// fills paint over earlier ones, so the background comes first.
std::string ticketImage(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0 || width > maxTicketSide || height > maxTicketSide) {
        return {};
    }
    Canvas canvas{width, height,
                  std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 3))};
    canvas.fill(0, 0, width, height, 0.96, 0.96, 0.94);
    canvas.fill(0, height - 140, width, 140, 0.78, 0.06, 0.13);
    for (std::int64_t i = 0; i <= 8; ++i) {
        // Nine lines step down from y 420 to 100 with uneven lengths: for i = 5 the width is 280 +
        // 97 + 8 = 385.
        canvas.fill(60, 420 - 40 * i, 280 + 97 * (i % 4) + 8 * (i / 4), 18, 0.1, 0.1, 0.12);
    }
    for (std::int64_t i = 0; i < 60; ++i) {
        // Bars start every 4 pixels and are 1, 2 or 3 wide in turn, so at least one background
        // pixel separates them.
        canvas.fill(900 + 4 * i, 80, (i % 3) + 1, 220, 0.1, 0.1, 0.12);
    }
    canvas.fill(60, 470, 360, 60, 0.04, 0.17, 0.29);
    try {
        return ImageCodec::encodeJpeg(ImageCodec::Picture{width, height, std::move(canvas.rgb)},
                                      85);
    } catch (const Error&) {
        return {};
    }
}

Sample make(Date now, std::string_view deviceZone) {
    const Days days{TripTime::ms(now.secondsSince1970()).value_or(0), std::string(deviceZone)};
    Sample sample;
    // Newest dive first; `diveIds` below indexes this order backwards to list the older dive
    // first.
    sample.log = {
        logDive("5A1F0C1E-0000-4000-8000-000000000002", days.at(-1, "08:40"), deviceZone,
                "El Mina Wreck", 27.23, 33.84, 21.3, 48),
        logDive("5A1F0C1E-0000-4000-8000-000000000001", days.at(-2, "09:10"), deviceZone,
                "Carless Reef", 27.3, 33.87, 24.6, 52),
    };
    sample.plan = PlanInput::sampleTech();
    sample.plan.id = *Uuid::parse(planUuid);
    sample.plan.name = "Salem Express 32 m";

    Trip& trip = sample.trip;
    trip.id = std::string(tripId);
    trip.name = "Red Sea \u00b7 Hurghada";
    trip.destination = "Egypt, Hurghada";
    trip.startDate = days.day(-3);
    trip.endDate = days.day(2);
    trip.timeZone = std::string(zone);
    trip.diveIds = {sample.log[1].id.lowercaseText(), sample.log[0].id.lowercaseText()};
    // By the wall clock this dive starts 23 hours 5 minutes before the flight back leaves, at
    // 15:00 against 14:05 the next day.
    trip.plannedDives = {PlannedDive{"demo-planned", sample.plan.id.lowercaseText(),
                                     days.at(1, "15:00"), std::nullopt, ""}};
    trip.flights = {
        Flight{"demo-flight-out", FlightKind::outbound, "Turkish Airlines", "TK 710", "IST", "HRG",
               days.at(-3, "08:15"), "Europe/Istanbul", days.at(-3, "10:05"), "Africa/Cairo",
               "QX7K2P", "12A", ""},
        Flight{"demo-flight-back", FlightKind::back, "Turkish Airlines", "TK 711", "HRG", "IST",
               days.at(2, "14:05"), "Africa/Cairo", days.at(2, "17:40"), "Europe/Istanbul",
               "QX7K2P", "14C", ""},
    };
    trip.transfers = {Transfer{"demo-transfer", TransferKind::taxi, "HRG", "Hotel Sea Breeze",
                               days.at(-3, "10:45"), std::string(zone), "Red Sea Taxi",
                               "+20 100 555 0142", "RS-5521", 25.0, "EUR", ""}};
    trip.stays = {Stay{"demo-stay", "Hotel Sea Breeze", "Sheraton Rd, Hurghada", days.day(-3),
                       days.day(2), "+20 65 344 0101", "BK-88341", ""}};
    trip.notes = "Nitrox cert, logbook, reef hook.";
    trip.createdAt = nowMs();
    trip.updatedAt = trip.createdAt;
    sample.ticket = ticketImage(1200, 700);
    return sample;
}

Sample install(TripBook& book, Date now) {
    const std::string device = TripTime::deviceZone();
    Sample sample = make(now, device);
    // `addPhoto` gives each photo a new id, so without this return a repeated install would add
    // the ticket pictures again.
    if (book.trip(tripId)) {
        return sample;
    }
    try {
        book.upsert(sample.trip);
    } catch (const Error&) {
        // The sample is offered as it is; a refused write leaves the book as it was.
    }
    PhotoImport::Prepared prepared;
    // One prepared picture serves both owners below; if preparing fails, the sample is returned
    // with no photos added.
    try {
        prepared = PhotoImport::prepare(sample.ticket, false, false, device);
    } catch (const Error&) {
        return sample;
    }
    const std::optional<std::string> trip{std::string(tripId)};
    for (const auto& [kind, owner] :
         {std::pair{PhotoOwnerKind::flight, std::string_view("demo-flight-back")},
          std::pair{PhotoOwnerKind::trip, tripId}}) {
        try {
            book.addPhoto(prepared, kind, owner, trip);
        } catch (const Error&) {
            // Each copy of the ticket stands alone.
        }
    }
    return sample;
}

} // namespace ostrakel::TripDemo
