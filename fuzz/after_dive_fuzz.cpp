// Fuzz target: an after-dive snapshot read from outside JSON, written back, carried in a watch
// message, and the figures of a watch display drawn from it.
#include "ostrakel/trips/after_dive_watch.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/json_reader.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

// Reads the same bytes by two routes, as a watch message and as plain JSON, and aborts when they
// disagree. An accepted snapshot then goes through the message round trip and the display figures.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrakel;
    // The bytes as a watch would receive them.
    AfterDiveWatch::Message message;
    message.emplace(AfterDiveWatch::snapshotKey, std::vector<std::uint8_t>(data, data + size));
    const auto received = AfterDiveWatch::snapshot(message);
    std::optional<AfterDiveSnapshot> snapshot;
    // Only these two exceptions count as a refusal and leave snapshot empty; another type would
    // escape and end the run as a finding.
    try {
        snapshot = afterDiveSnapshotFromJson(
            parseJson(std::string_view(reinterpret_cast<const char*>(data), size),
                      AfterDiveWatch::snapshotLimits));
    } catch (const JsonReadError&) {
    } catch (const DecodingError&) {
    }
    // Once the first test has found both present or both absent, checking received is enough to
    // make both dereferences valid.
    if (received.has_value() != snapshot.has_value() || (received && !(*received == *snapshot))) {
        std::abort();
    }
    if (!snapshot) {
        return 0;
    }
    // A snapshot that gives no message is passed over; one that does must come back equal and with
    // readable units.
    if (const auto sent = AfterDiveWatch::message(*snapshot, snapshot->written)) {
        const auto back = AfterDiveWatch::snapshot(*sent);
        if (!back || !(*back == *snapshot) || !AfterDiveWatch::units(*sent)) {
            std::abort();
        }
    }
    const ZoneCalendar calendar("UTC");
    const auto moments = AfterDiveWatch::timelineDates(snapshot->written, snapshot, 2, calendar);
    // With 2 passed above, the list must hold 1 to 124 moments.
    if (moments.empty() || moments.size() > 2 * 60 + 4) {
        std::abort();
    }
    if (snapshot->noFly) {
        const double progress = AfterDiveWatch::flyProgress(*snapshot->noFly, snapshot->written);
        // Written as a negated range so that NaN, which fails both comparisons, aborts too.
        if (!(progress >= 0 && progress <= 1)) {
            std::abort();
        }
        (void)AfterDiveWatch::compactRemaining(snapshot->written, snapshot->noFly->until);
    }
    (void)snapshot->divesToday(snapshot->written, calendar);
    (void)snapshot->flightLine("en", "UTC");
    return 0;
}
