// Candidate positions for a new own place, and the site built from the chosen one.
#include "ostrakel/places/place_capture.hpp"

#include "ostrakel/places/place_text_util.hpp"
#include "ostrakel/util/grapheme.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ostrakel::PlaceCapture {

namespace {

double roundedSix(double value) {
    return std::floor(value * 1000000.0 + 0.5) / 1000000.0;
}

} // namespace

std::int64_t ageOf(std::int64_t now, std::int64_t time) {
    std::int64_t age = 0;
    if (__builtin_sub_overflow(now, time, &age)) {
        return now < time ? std::numeric_limits<std::int64_t>::min()
                          : std::numeric_limits<std::int64_t>::max();
    }
    return age;
}

std::int64_t epochMs(Date date) {
    return date.roundedMillisecondsSince1970().value_or(0);
}

PhoneFix phone(std::optional<double> latitude, std::optional<double> longitude,
               std::optional<std::int64_t> time, std::optional<double> accuracyM, std::int64_t now,
               bool permitted) {
    if (!permitted) {
        return Missing::noPermission;
    }
    if (!latitude || !longitude) {
        return Missing::noLocation;
    }
    if (!PlaceFix::isPoint(latitude, longitude)) {
        return Missing::invalid;
    }
    if (!time) {
        return Missing::stale;
    }
    const std::int64_t age = ageOf(now, *time);
    if (age > phoneFreshMs) {
        return Missing::stale;
    }
    PlaceFix fix{.source = "phone",
                 .meaning = "current",
                 .latitude = *latitude,
                 .longitude = *longitude,
                 .time = time};
    if (accuracyM && std::isfinite(*accuracyM) && *accuracyM >= 0) {
        fix.accuracyM = accuracyM;
    }
    return Candidate{.fix = std::move(fix), .ageMs = std::max<std::int64_t>(age, 0), .old = false};
}

std::optional<PlaceFix> picked(double latitude, double longitude) {
    if (!PlaceFix::isPoint(latitude, longitude)) {
        return std::nullopt;
    }
    return PlaceFix{
        .source = "map", .meaning = "picked", .latitude = latitude, .longitude = longitude};
}

double distanceM(const PlaceFix& a, const PlaceFix& b) {
    constexpr double toRad = std::numbers::pi / 180.0;
    const double dLat = (b.latitude - a.latitude) * toRad;
    const double dLon = (b.longitude - a.longitude) * toRad;
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(a.latitude * toRad) * std::cos(b.latitude * toRad) *
                         std::sin(dLon / 2) * std::sin(dLon / 2);
    return 12742.0176 * std::asin(std::min(std::sqrt(h), 1.0)) * 1000.0;
}

bool differ(const PlaceFix& a, const PlaceFix& b) {
    const double accuracies = a.accuracyM.value_or(0) + b.accuracyM.value_or(0);
    return distanceM(a, b) > std::max(accuracies, differM);
}

std::optional<DiveSite> site(Kind kind, std::string_view name, const PlaceFix& chosen,
                             const std::vector<PlaceFix>& others, std::string_view neutralName,
                             std::string_view region, Date now) {
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    const double latitude = roundedSix(chosen.latitude);
    const double longitude = roundedSix(chosen.longitude);
    std::vector<PlaceFix> taken;
    for (const auto& other : others) {
        if (!other.isValid() || other == chosen ||
            std::find(taken.begin(), taken.end(), other) != taken.end()) {
            continue;
        }
        taken.push_back(other);
    }
    if (taken.size() > 4) {
        taken.resize(4);
    }
    DiveSite out;
    const bool vizu = kind == Kind::vizu;
    out.name = firstGraphemes(detail::trimmedWhite(name), 120);
    if (out.name.empty()) {
        out.name = vizu ? Geo::format(latitude, longitude) : firstGraphemes(neutralName, 120);
    }
    out.latitude = latitude;
    out.longitude = longitude;
    out.region = firstGraphemes(detail::trimmedWhite(region), 120);
    out.type = vizu ? SiteType::vizu : SiteType::other;
    out.difficulty = vizu ? SiteDifficulty::technical : SiteDifficulty::intermediate;
    out.entry = SiteEntry::shore;
    out.water = vizu ? WaterType::fresh : WaterType::salt;
    out.source = SiteSource::user;
    for (const char* key : {"type", "difficulty", "entry", "water", "source"}) {
        out.unknownRaw.erase(key);
    }
    PlaceFix fix = chosen;
    fix.latitude = latitude;
    fix.longitude = longitude;
    out.fix = std::move(fix);
    if (!taken.empty()) {
        out.otherFixes = std::move(taken);
    }
    out.createdAt = now;
    out.updatedAt = now;
    return out;
}

} // namespace ostrakel::PlaceCapture
