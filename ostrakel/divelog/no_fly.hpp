// How long a diver waits after recent dives before flying.
#pragma once

#include "ostrakel/util/date.hpp"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrakel {

struct Gas;
struct PlanSettings;
struct TissueState;

namespace NoFly {

enum class Rule { single, repetitive, deco };

/// A dive starting at most this long after an earlier dive's end makes a series.
inline constexpr double seriesWindowS = 172'800;
inline constexpr double cabinPressureBar = 0.75;

std::string_view rawValue(Rule rule);
std::optional<Rule> ruleFrom(std::string_view text);
/// 12, 18 or 24.
double hours(Rule rule);
std::string label(Rule rule);

struct Dive {
    Date start;
    Date end;
    std::optional<bool> deco;
    std::optional<Date> modelClearAt;
    bool operator==(const Dive&) const = default;
};

struct Status {
    Date until;
    Rule rule = Rule::single;
    bool byModel = false;
    Date lastEnd;

    bool canFly(Date at) const { return at >= until; }
    bool operator==(const Status&) const = default;
};

/// The rule of `dives[index]` given the other dives; `index` must lie within the list.
Rule rule(std::size_t index, std::span<const Dive> dives);
/// Clearance of `dives[index]`: the rule time, or the later model clear time.
Date clearance(std::size_t index, std::span<const Dive> dives, bool* byModel = nullptr);
/// The latest clearance over the dives (the first dive wins a tie); none for no dives.
std::optional<Status> status(std::span<const Dive> dives);

/// Whether a square profile of this depth and time needed stops; none when either is missing
/// or not positive.
std::optional<bool> squareProfileDeco(std::optional<double> maxDepthM,
                                      std::optional<double> durationMin, const Gas& gas,
                                      const PlanSettings& settings);

/// Minutes of breathing air at the surface until the tissues tolerate cabin pressure at
/// `gfHigh` (a fraction): a multiple of 5 from 0 to 2,880. The caller's state is not changed;
/// tissues that never clear, or figures that are not numbers, give the cap.
double clearMinutes(const TissueState& tissues, double gfHigh, double surfaceBar);

/// All four members required; dates as seconds since 2001. Throws `DecodingError`.
Status statusFromJson(const nlohmann::json& json);
nlohmann::json toJson(const Status& status);

} // namespace NoFly

} // namespace ostrakel
