// Kit cylinders across saved plans, the guided planner's marks and the logged breathing rates.
#include "ostrakel/guided/duzedurid_gear.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/guided_json_internal.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/numeric.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

namespace {

using detail::Json;
using detail::RecordReader;

// Links a kit cylinder to the saved plans that use it, stores the pending pressure change and the
// planner's marks as JSON, and averages breathing rates from the log. A plan's cylinders are
// matched to a kit cylinder by gas, volume and start pressure rather than by identifier, so a
// reference has to carry the pressure from before a change. References taken from the kits lead to
// the affected plans; a pending change keeps the old and new pressure together and can rebuild its
// reference for the later updates. Plans and kits are returned as changed copies, and the caller's
// own stay as they were.
constexpr std::string_view pendingRecord = "GearPending";
constexpr std::string_view marksRecord = "DuzeduridMarks";

Json summaries(const std::map<std::string, PlanSummary>& map) {
    // Starting from an explicit object makes an empty map encode as {} instead of null.
    Json o = Json::object();
    for (const auto& [mode, summary] : map) {
        o[mode] = toJson(summary);
    }
    return o;
}

std::map<std::string, PlanSummary> readSummaries(const RecordReader& r, std::string_view key) {
    const Json* v = r.present(key);
    if (v == nullptr || !v->is_object()) {
        return {};
    }
    std::map<std::string, PlanSummary> map;
    // One summary that cannot be decoded discards the whole map, including the modes already read,
    // so the result is complete or empty. Only DecodingError is absorbed; other exceptions pass
    // through.
    try {
        for (const auto& [mode, value] : v->items()) {
            map.emplace(mode, fromJson(value, std::type_identity<PlanSummary>{}));
        }
    } catch (const DecodingError&) {
        return {};
    }
    return map;
}

} // namespace

std::string GearPending::id() const {
    auto bar = shortestText(newBar);
    // A text of only digits and minus signs gets ".0": 200 gives "200.0", while 207.5 stays
    // "207.5". The old pressure and the plans are not part of the identifier, so changes of one
    // cylinder to the same new pressure share it.
    if (bar.find_first_not_of("-0123456789") == std::string::npos) {
        bar += ".0";
    }
    return kitId + cylinderId + bar;
}

// The reference carries the old pressure, because that is what still matches the cylinders of
// plans not yet updated.
DuzeduridGear::Ref GearPending::ref() const {
    return {kitId, cylinderId, gas, volumeL, oldBar};
}

GearPending GearPending::of(const DuzeduridGear::Ref& ref, double newBar,
                            const std::vector<std::string>& ids) {
    GearPending pending{ref.kitId, ref.cylinderId, ref.gas, ref.volumeL, ref.bar, newBar, {}};
    for (const auto& id : ids) {
        // Plan identifiers are lowered to the form savedGear produces; the kit and cylinder
        // identifiers keep the case of the reference.
        pending.planIds.push_back(lowerCased(id));
    }
    return pending;
}

Json toJson(const GearPending& p) {
    Json o = Json::object();
    o["kitId"] = p.kitId;
    o["cylinderId"] = p.cylinderId;
    o["gas"] = p.gas;
    detail::putNumber(o, "volumeL", p.volumeL, pendingRecord);
    detail::putNumber(o, "oldBar", p.oldBar, pendingRecord);
    detail::putNumber(o, "newBar", p.newBar, pendingRecord);
    o["planIds"] = p.planIds;
    return o;
}

GearPending fromJson(const Json& json, std::type_identity<GearPending>) {
    const RecordReader r(json, pendingRecord);
    GearPending p{r.requiredText("kitId"),
                  r.requiredText("cylinderId"),
                  r.requiredText("gas"),
                  detail::requiredFinite(r, "volumeL"),
                  detail::requiredFinite(r, "oldBar"),
                  detail::requiredFinite(r, "newBar"),
                  {}};
    p.planIds = detail::listOf<std::string>(r, "planIds", r.required("planIds"), [](const Json& e) {
        // Testing the type first makes a non-text element a DecodingError; get alone would throw
        // the JSON library's own type error.
        if (!e.is_string()) {
            throw DecodingError("not a text");
        }
        return e.get<std::string>();
    });
    return p;
}

Json toJson(const DuzeduridMarks& m) {
    Json o = Json::object();
    o["saved"] = summaries(m.saved);
    o["dived"] = summaries(m.dived);
    o["gearPending"] = m.gearPending ? toJson(*m.gearPending) : Json(nullptr);
    o["savedId"] = m.savedId;
    return o;
}

DuzeduridMarks fromJson(const Json& json, std::type_identity<DuzeduridMarks>) {
    const RecordReader r(json, marksRecord);
    DuzeduridMarks m;
    m.saved = readSummaries(r, "saved");
    m.dived = readSummaries(r, "dived");
    m.gearPending = detail::tolerantRecord<GearPending>(r, "gearPending");
    // All or nothing: a single value that is not a text leaves the map empty. The object test also
    // keeps out an array of texts, whose positions "0", "1" would otherwise be read as modes.
    if (const Json* ids = r.present("savedId");
        ids != nullptr && ids->is_object() &&
        std::all_of(ids->begin(), ids->end(), [](const Json& v) { return v.is_string(); })) {
        for (const auto& [mode, id] : ids->items()) {
            m.savedId.emplace(mode, id.get<std::string>());
        }
    }
    return m;
}

namespace DuzeduridGear {

std::vector<Ref> refs(const std::vector<EquipmentKit>& kits) {
    std::vector<Ref> list;
    for (const auto& kit : kits) {
        for (const auto& c : kit.cylinders) {
            if (c.enabled) {
                list.push_back(
                    {kit.id.text(), c.id.text(), c.gas.name(), c.volumeL, c.startPressureBar});
            }
        }
    }
    return list;
}

// The tolerances absorb small rounding differences. Against 200 bar, 199.6 matches and 199.5 does
// not, since a difference of exactly 0.5 is outside. A NaN volume or pressure never matches.
bool uses(const Cylinder& c, std::string_view gas, double volumeL, double bar) {
    return c.enabled && c.gas.name() == gas && std::fabs(c.volumeL - volumeL) < 0.05 &&
           std::fabs(c.startPressureBar - bar) < 0.5;
}

// Gives one entry per plan, in the same order, with an empty set where nothing matches. The
// identifier inserted is the kit cylinder's, not that of the plan's own cylinder, so affected can
// look for ref.cylinderId; several matching cylinders in a plan still yield it once.
std::vector<SavedPlanGear> savedGear(const std::vector<PlanInput>& plans, const Ref& ref) {
    std::vector<SavedPlanGear> list;
    for (const auto& plan : plans) {
        SavedPlanGear gear{plan.id.lowercaseText(), {}};
        if (std::any_of(plan.cylinders.begin(), plan.cylinders.end(), [&ref](const Cylinder& c) {
                return uses(c, ref.gas, ref.volumeL, ref.bar);
            })) {
            gear.cylinderIds.insert(ref.cylinderId);
        }
        list.push_back(std::move(gear));
    }
    return list;
}

std::vector<std::string> affected(const std::vector<PlanInput>& plans, const Ref& ref,
                                  double newBar) {
    return DuzeduridEdit::affectedByGearChange(savedGear(plans, ref), ref.cylinderId, ref.bar,
                                               newBar);
}

// Changes every matching cylinder of the plan, not just the first. Matching uses the old pressure
// in ref, so a second call with the same ref finds nothing once the new pressure is 0.5 bar or
// more away.
PlanInput withPressure(const PlanInput& plan, const Ref& ref, double bar) {
    auto result = plan;
    for (auto& c : result.cylinders) {
        if (uses(c, ref.gas, ref.volumeL, ref.bar)) {
            c.startPressureBar = bar;
        }
    }
    return result;
}

// Here the cylinder is found by identifier alone, whatever its current pressure and even if
// disabled. Identifiers compare as exact text, so they must keep the case refs gave them; an
// unknown one returns the kits unchanged.
std::vector<EquipmentKit> withKitPressure(const std::vector<EquipmentKit>& kits, const Ref& ref,
                                          double bar) {
    auto result = kits;
    for (auto& kit : result) {
        if (kit.id.text() != ref.kitId) {
            continue;
        }
        for (auto& c : kit.cylinders) {
            if (c.id.text() == ref.cylinderId) {
                c.startPressureBar = bar;
            }
        }
    }
    return result;
}

std::optional<std::pair<double, double>>
loggedRmv(const std::vector<DiveLogEntry>& log,
          const std::function<const DiveProfile*(const DiveLogEntry&)>& profile, Date now) {
    // 365 days of 86,400 seconds; a dive dated exactly at the start still counts.
    const Date start{now.secondsSince2001 - 31'536'000.0};
    const DiveEnvironment seaLevel(0, WaterType::salt);
    double bottomSum = 0;
    std::size_t bottomCount = 0;
    double decoSum = 0;
    std::size_t decoCount = 0;
    for (const auto& entry : log) {
        if (entry.date < start || entry.mode != BreathingMode::oc) {
            continue;
        }
        const auto summary = GasUse::summary(entry.cylinders, BreathingMode::oc, entry.durationMin,
                                             entry.avgDepthM, entry.maxDepthM, seaLevel);
        if (!summary) {
            continue;
        }
        std::optional<GasUseSplit> split;
        // An empty profile function is treated as having no profiles, as calling it would throw.
        if (const auto* p = profile ? profile(entry) : nullptr) {
            split = GasUse::split(entry.cylinders, *p, 1.6, seaLevel);
        }
        std::optional<double> bottom;
        // The bottom rate from the profile is preferred. The whole-dive average stands in only
        // when its depth was not estimated; a dive with neither is skipped, and its decompression
        // rate with it.
        if (split && split->bottomRmvLpm) {
            bottom = split->bottomRmvLpm;
        } else if (!summary->depthEstimated && summary->rmvLpm) {
            bottom = summary->rmvLpm;
        } else {
            continue;
        }
        bottomSum += *bottom;
        ++bottomCount;
        if (split && split->decoRmvLpm) {
            decoSum += *split->decoRmvLpm;
            ++decoCount;
        }
    }
    if (bottomCount == 0) {
        return std::nullopt;
    }
    const double bottomMean = bottomSum / static_cast<double>(bottomCount);
    // Each mean has its own count, as not every dive has a decompression rate. Bottom rates 18, 20
    // and 22 with a single decompression rate of 15 give 20 and 15; without any decompression rate
    // the result is 20 and 20.
    const double decoMean = decoCount == 0 ? bottomMean : decoSum / static_cast<double>(decoCount);
    return std::pair{bottomMean, decoMean};
}

} // namespace DuzeduridGear

} // namespace ostrakel
