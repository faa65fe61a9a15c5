// Building the after-dive summary, its flight line and its JSON form.
#include "ostrakel/trips/after_dive_snapshot.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/trips/trip_time.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

constexpr std::string_view snapshotRecord = "AfterDiveSnapshot";
constexpr std::string_view lastRecord = "AfterDiveSnapshot.LastDive";
constexpr double lookBackS = 345'600;
constexpr double lookAheadS = 3'600;
constexpr double recentS = 172'800;
constexpr double siteRadiusKm = 1.5;
constexpr std::string_view separator = " · ";

bool blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t'; });
}

/// The name of the nearest site within the radius (the first listed on a tie); empty without
/// one.
std::string siteNear(const PhoneDive& dive, const std::vector<DiveSite>& sites) {
    if (!dive.latitude || !dive.longitude) {
        return {};
    }
    const DiveSite* nearest = nullptr;
    double nearestKm = 0;
    for (const auto& site : sites) {
        const double km =
            Geo::distanceKm(*dive.latitude, *dive.longitude, site.latitude, site.longitude);
        if (km <= siteRadiusKm && (nearest == nullptr || km < nearestKm)) {
            nearest = &site;
            nearestKm = km;
        }
    }
    return nearest ? nearest->name : std::string();
}

struct Counted {
    NoFly::Dive dive;
    AfterDiveSnapshot::LastDive last;
};

} // namespace

AfterDiveSnapshot AfterDiveSnapshot::build(std::span<const DiveLogEntry> log, const Judge& judge,
                                           std::span<const PhoneDive> pending,
                                           const std::vector<DiveSite>& sites,
                                           const PlanSettings& settings, std::string_view language,
                                           Date now) {
    const double windowStart = now.secondsSince2001 - lookBackS;
    const double windowEnd = now.secondsSince2001 + lookAheadS;
    std::vector<Counted> counted;
    for (const auto& entry : log) {
        const Date start = entry.date;
        const Date end{entry.date.secondsSince2001 + entry.durationMin * 60};
        if (!(end.secondsSince2001 >= windowStart && start.secondsSince2001 <= windowEnd)) {
            continue;
        }
        const auto [deco, clearAt] = judge(entry);
        counted.push_back({NoFly::Dive{start, end, deco, clearAt},
                           LastDive{start, end, entry.maxDepthM, entry.durationMin,
                                    modeGas(entry.mode, entry.gases), entry.site, false}});
    }
    for (const auto& dive : pending) {
        if (!(dive.end.secondsSince2001 >= windowStart && dive.end.secondsSince2001 <= windowEnd)) {
            continue;
        }
        const auto parsed = dive.gas ? Gas::parse(*dive.gas) : std::nullopt;
        const Gas gas = parsed.value_or(Gas::air);
        const auto deco =
            dive.deco ? dive.deco
                      : NoFly::squareProfileDeco(dive.maxDepthM, dive.durationMin, gas, settings);
        std::vector<std::string> gases;
        if (dive.gas) {
            gases.push_back(*dive.gas);
        }
        counted.push_back({NoFly::Dive{dive.start, dive.end, deco, std::nullopt},
                           LastDive{dive.start, dive.end, dive.maxDepthM, dive.durationMin,
                                    modeGas(dive.mode, gases), siteNear(dive, sites), true}});
    }

    AfterDiveSnapshot snapshot;
    snapshot.language = std::string(language);
    snapshot.written = now;
    if (counted.empty()) {
        return snapshot;
    }
    const Counted* latest = &counted.front();
    std::vector<NoFly::Dive> dives;
    dives.reserve(counted.size());
    for (const auto& c : counted) {
        if (c.dive.end > latest->dive.end) {
            latest = &c;
        }
        dives.push_back(c.dive);
        if (c.dive.start.secondsSince2001 >= now.secondsSince2001 - recentS) {
            snapshot.recentStarts.push_back(c.dive.start);
        }
    }
    snapshot.last = latest->last;
    snapshot.noFly = NoFly::status(dives);
    std::stable_sort(snapshot.recentStarts.begin(), snapshot.recentStarts.end());
    return snapshot;
}

AfterDiveSnapshot
AfterDiveSnapshot::withFlight(const std::optional<TripSafety::NextFlight>& flight) const {
    AfterDiveSnapshot copy = *this;
    if (flight) {
        copy.flightAt = flight->departAt;
        copy.flightZone = flight->zone;
        copy.flightLabel = flight->label;
        copy.flightTooEarly = flight->tooEarly;
    } else {
        copy.flightAt.reset();
        copy.flightZone.clear();
        copy.flightLabel.clear();
        copy.flightTooEarly = false;
    }
    return copy;
}

std::optional<std::string> AfterDiveSnapshot::flightLine(std::string_view lang,
                                                         std::string_view deviceZone) const {
    if (!flightAt) {
        return std::nullopt;
    }
    const auto time = TripTime::shortText(*flightAt, flightZone, deviceZone, lang, true);
    const TextArg args[] = {TextArg(flightLabel), TextArg(time)};
    std::string line = I18n::render(lang, flightText, args, UnitSystem::metric);
    if (flightTooEarly) {
        line += separator;
        line += I18n::render(lang, tooEarlyText, {}, UnitSystem::metric);
    }
    return line;
}

int AfterDiveSnapshot::divesToday(Date now, const ZoneCalendar& calendar) const {
    return static_cast<int>(
        std::count_if(recentStarts.begin(), recentStarts.end(),
                      [&](Date start) { return calendar.sameDay(start, now); }));
}

std::string AfterDiveSnapshot::modeGas(std::optional<BreathingMode> mode,
                                       const std::vector<std::string>& gases) {
    std::vector<std::string_view> parts;
    if (mode == BreathingMode::ccr) {
        parts.push_back("CCR");
    }
    std::size_t taken = 0;
    for (const auto& gas : gases) {
        if (taken == 2) {
            break;
        }
        if (!blank(gas)) {
            parts.push_back(gas);
            ++taken;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

nlohmann::ordered_json toJson(const AfterDiveSnapshot::LastDive& last) {
    detail::RecordWriter w(lastRecord);
    w.value("start", encodeDate(last.start, DateCoding::store));
    w.value("end", encodeDate(last.end, DateCoding::store));
    w.number("maxDepthM", last.maxDepthM);
    w.number("durationMin", last.durationMin);
    w.text("mode", last.mode);
    w.text("site", last.site);
    w.flag("fromPhone", last.fromPhone);
    return std::move(w).take();
}

AfterDiveSnapshot::LastDive fromJson(const nlohmann::json& json,
                                     std::type_identity<AfterDiveSnapshot::LastDive>) {
    const detail::RecordReader r(json, lastRecord);
    const auto date = [&](std::string_view key) {
        return detail::withPath(lastRecord, key, std::nullopt,
                                [&] { return decodeDate(r.required(key), DateCoding::store); });
    };
    AfterDiveSnapshot::LastDive last;
    last.start = date("start");
    last.end = date("end");
    last.maxDepthM = r.optionalNumber("maxDepthM");
    last.durationMin = r.optionalNumber("durationMin");
    last.mode = r.requiredText("mode");
    last.site = r.requiredText("site");
    last.fromPhone = r.requiredFlag("fromPhone");
    return last;
}

nlohmann::ordered_json toJson(const AfterDiveSnapshot& s) {
    detail::RecordWriter w(snapshotRecord);
    w.text("language", s.language);
    w.value("written", encodeDate(s.written, DateCoding::store));
    w.record("last", s.last);
    if (s.noFly) {
        w.value("noFly", NoFly::toJson(*s.noFly));
    }
    nlohmann::ordered_json starts = nlohmann::ordered_json::array();
    for (const auto& start : s.recentStarts) {
        // The store coding checks the date and writes it as a plain number.
        starts.push_back(encodeDate(start, DateCoding::store).get<double>());
    }
    w.value("recentStarts", std::move(starts));
    w.integer("flightAt", s.flightAt);
    w.text("flightZone", s.flightZone);
    w.text("flightLabel", s.flightLabel);
    w.flag("flightTooEarly", s.flightTooEarly);
    return std::move(w).take();
}

AfterDiveSnapshot afterDiveSnapshotFromJson(const nlohmann::json& json) {
    const detail::RecordReader r(json, snapshotRecord);
    AfterDiveSnapshot s;
    s.language = r.requiredText("language");
    s.written = detail::withPath(snapshotRecord, "written", std::nullopt, [&] {
        return decodeDate(r.required("written"), DateCoding::store);
    });
    s.last = detail::optionalRecord<AfterDiveSnapshot::LastDive>(r, "last");
    if (const auto* noFly = r.present("noFly")) {
        s.noFly = detail::withPath(snapshotRecord, "noFly", std::nullopt,
                                   [&] { return NoFly::statusFromJson(*noFly); });
    }
    if (const auto starts = detail::tolerantNumberList(r, "recentStarts")) {
        for (const double start : *starts) {
            s.recentStarts.push_back(Date{start});
        }
    }
    s.flightAt = r.integer("flightAt");
    s.flightZone = r.text("flightZone").value_or("");
    s.flightLabel = r.text("flightLabel").value_or("");
    s.flightTooEarly = r.flag("flightTooEarly").value_or(false);
    return s;
}

} // namespace ostrakel

std::size_t std::hash<ostrakel::AfterDiveSnapshot::LastDive>::operator()(
    const ostrakel::AfterDiveSnapshot::LastDive& l) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = ostrakel::hashDouble(l.start.secondsSince2001);
    hashCombine(seed, ostrakel::hashDouble(l.end.secondsSince2001));
    ostrakel::hashOptionalDouble(seed, l.maxDepthM);
    ostrakel::hashOptionalDouble(seed, l.durationMin);
    hashCombine(seed, std::hash<std::string>{}(l.mode));
    hashCombine(seed, std::hash<std::string>{}(l.site));
    hashCombine(seed, l.fromPhone ? 1u : 0u);
    return seed;
}

std::size_t std::hash<ostrakel::AfterDiveSnapshot>::operator()(
    const ostrakel::AfterDiveSnapshot& s) const noexcept {
    using ostrakel::hashCombine;
    std::size_t seed = std::hash<std::string>{}(s.language);
    hashCombine(seed, ostrakel::hashDouble(s.written.secondsSince2001));
    ostrakel::hashOptional(seed, s.last);
    hashCombine(seed, s.noFly ? ostrakel::hashDouble(s.noFly->until.secondsSince2001) + 1 : 0);
    for (const auto& start : s.recentStarts) {
        hashCombine(seed, ostrakel::hashDouble(start.secondsSince2001));
    }
    ostrakel::hashOptional(seed, s.flightAt);
    hashCombine(seed, std::hash<std::string>{}(s.flightZone));
    hashCombine(seed, std::hash<std::string>{}(s.flightLabel));
    hashCombine(seed, s.flightTooEarly ? 1u : 0u);
    return seed;
}
