// The cave plan: the line from entry to target, stages, rules, failure settings and attachments.
#include "ostrakel/caveplan/vizu_plan.hpp"

#include "ostrakel/caveplan/vizu_ids_internal.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <algorithm>
#include <cmath>

namespace ostrakel {

using detail::RecordReader;
using detail::RecordWriter;

namespace {

// Older readers know no `fifth` rule; they see `custom` with this share, which gives the same
// turn pressures.
constexpr double fifthShare = 0.2;

// One static point, built on first use, lets `entry` and `target` return a reference that stays
// valid even for a plan without points.
const VizuPoint& blankPoint() {
    static const VizuPoint point{.id = ""};
    return point;
}

} // namespace

VizuRouteKind VizuPlan::kind() const {
    if (atlasRoute) {
        return VizuRouteKind::outAndBack;
    }
    return routeKind.value_or(VizuRouteKind::outAndBack);
}

// The reference points into `points`, so changing that vector or destroying the plan can leave it
// dangling. With a single point, `entry` and `target` are the same element.
const VizuPoint& VizuPlan::entry() const {
    return points.empty() ? blankPoint() : points.front();
}

const VizuPoint& VizuPlan::target() const {
    return points.empty() ? blankPoint() : points.back();
}

std::ptrdiff_t VizuPlan::pointIndex(std::optional<std::string_view> id) const {
    // Only an absent id ends here; an empty one is still searched for like any other text.
    if (!id) {
        return -1;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (detail::sameIdText(points[i].id, *id)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

std::vector<double> VizuPlan::markDistances() const {
    if (points.empty()) {
        return {};
    }
    // This cap is tested only while regular marks are added. Points and typed marks are collected
    // first and take up part of it.
    constexpr std::size_t maxCollected = 2000;
    const double last = points.back().distanceM;
    std::vector<double> values;
    values.reserve(points.size() + lineMarks.size());
    for (const auto& p : points) {
        values.push_back(p.distanceM);
    }
    values.insert(values.end(), lineMarks.begin(), lineMarks.end());
    // A step below 1 or NaN adds no regular marks, so the loop below moves on by at least 1 m each
    // time.
    if (lineMarkStepM && *lineMarkStepM >= 1) {
        const double step = *lineMarkStepM;
        // Stopping just short of the end keeps rounding from adding a near copy of the last point.
        // For a 90 m line with a step of 30, the loop adds 30 and 60, and 90 comes from the point
        // itself.
        const double limit = last - 1e-9;
        if (step < limit) {
            for (double v = step; v < limit && values.size() < maxCollected; v += step) {
                values.push_back(v);
            }
        }
    }
    // The condition is written as a negated range so that NaN is removed too; it would break the
    // ordering the sort below relies on. Points lying farther out than the last one are dropped as
    // well.
    std::erase_if(values, [last](double v) { return !(v >= 0 && v <= last + 1e-9); });
    // A stable sort keeps the first collected of equal values (0 before -0 or the reverse).
    std::stable_sort(values.begin(), values.end());
    // Removes only neighbours that are exactly equal, so it needs the sorted list; 10 and 10.001
    // both stay.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

nlohmann::ordered_json toJson(const VizuPlan& plan) {
    RecordWriter w("VizuPlan");
    w.integer("version", plan.version);
    w.recordList("points", plan.points);
    w.number("swimSpeedMpm", plan.swimSpeedMpm);
    // A `fifth` plan with a fraction of 0.4 is written as `custom` with 0.2, and 0.4 goes under
    // the mark as "kept". `restoreFifth` reverses this, so the two must change together.
    if (plan.turnRule == TurnRule::fifth) {
        w.rawEnum("turnRule", TurnRule::custom);
        w.number("turnFraction", fifthShare);
        RecordWriter mark("VizuPlan.turnRuleFifth");
        mark.number("kept", plan.turnFraction);
        w.value(VizuPlan::fifthMark, std::move(mark).take());
    } else {
        w.rawEnum("turnRule", plan.turnRule);
        w.number("turnFraction", plan.turnFraction);
    }
    w.number("turnReserveBar", plan.turnReserveBar);
    w.number("sidemountBalanceBar", plan.sidemountBalanceBar);
    w.number("targetHoldMin", plan.targetHoldMin);
    w.recordList("stages", plan.stages);
    w.record("outOfGas", plan.outOfGas);
    w.record("bailout", plan.bailout);
    w.rawEnum("stageRule", plan.stageRule);
    w.numberList("lineMarks", plan.lineMarks);
    w.number("lineMarkStepM", plan.lineMarkStepM);
    w.recordList("stageZones", plan.stageZones);
    w.recordList("stageSizes", plan.stageSizes);
    w.integer("maxStagesPerDiver", plan.maxStagesPerDiver);
    w.record("nav", plan.nav);
    w.record("ccr", plan.ccr);
    w.rawEnum("preset", plan.preset);
    w.rawEnum("level", plan.level);
    w.record("dpv", plan.dpv);
    w.recordList("team", plan.team);
    w.record("slate", plan.slate);
    w.record("atlasRoute", plan.atlasRoute);
    w.rawEnum("twinset", plan.twinset);
    w.number("backReserveFraction", plan.backReserveFraction);
    w.recordList("manualJumps", plan.manualJumps);
    w.number("jumpSetMin", plan.jumpSetMin);
    w.number("jumpRemoveMin", plan.jumpRemoveMin);
    w.record("inventory", plan.inventory);
    // An absent checklist writes no key here, while a present one is passed on even when it is
    // empty.
    if (plan.checklist) {
        w.textList("checklist", *plan.checklist);
    }
    w.rawEnum("routeKind", plan.routeKind);
    w.record("photoPlan", plan.photoPlan);
    w.record("depthAssumption", plan.depthAssumption);
    w.record("entrance", plan.entrance);
    w.record("envAnswer", plan.envAnswer);
    return std::move(w).take();
}

namespace {

/// The `fifth` rule comes back when the plan was written as `custom` 0.2 with a readable mark;
/// "kept" must be a number, null or missing.
void restoreFifth(const RecordReader& r, VizuPlan& plan) {
    const auto* mark = r.find(VizuPlan::fifthMark);
    // The mark alone is not enough. If the share was changed to 0.25 while the mark stayed in the
    // file, the plan remains `custom` with 0.25. The negated comparison also refuses a NaN share.
    if (mark == nullptr || plan.turnRule != TurnRule::custom || !plan.turnFraction ||
        !(std::abs(*plan.turnFraction - fifthShare) < 1e-9) || !mark->is_object()) {
        return;
    }
    const auto kept = mark->find("kept");
    // The 0.2 in the file belongs to the written form, not to the plan, so it is cleared when no
    // fraction was kept.
    if (kept == mark->end() || kept->is_null()) {
        plan.turnFraction.reset();
    } else if (kept->is_number()) {
        plan.turnFraction = kept->get<double>();
    } else {
        // Leaves before the rule is touched, so a mistyped "kept" gives a plain `custom` 0.2 and
        // not a half-restored plan.
        return;
    }
    plan.turnRule = TurnRule::fifth;
}

} // namespace

// The designated initialisers must follow the declaration order of `VizuPlan`, which differs from
// the key order in `toJson`. They also run in that order, so unreadable points are reported before
// an unreadable photo plan. A new field has to be added in both functions, or it falls back to its
// default after a round trip. Optional fields read without `value_or` stay absent, which keeps
// "not set" apart from a typed value.
VizuPlan fromJson(const nlohmann::json& json, std::type_identity<VizuPlan>) {
    const RecordReader r(json, "VizuPlan");
    VizuPlan plan{
        .version = r.integer("version").value_or(1),
        .points = detail::requiredRecordList<VizuPoint>(r, "points"),
        .swimSpeedMpm = r.number("swimSpeedMpm").value_or(15.0),
        .turnRule = r.rawEnum<TurnRule>("turnRule").value_or(TurnRule::thirds),
        .turnFraction = r.number("turnFraction"),
        .turnReserveBar = r.number("turnReserveBar").value_or(0.0),
        .sidemountBalanceBar = r.number("sidemountBalanceBar").value_or(30.0),
        .targetHoldMin = r.number("targetHoldMin").value_or(0.0),
        .stages =
            detail::optionalRecordList<VizuStage>(r, "stages").value_or(std::vector<VizuStage>{}),
        .outOfGas = detail::tolerantRecord<VizuOutOfGas>(r, "outOfGas").value_or(VizuOutOfGas{}),
        .bailout = detail::tolerantRecord<VizuBailout>(r, "bailout").value_or(VizuBailout{}),
        .stageRule = r.rawEnum<StageRule>("stageRule").value_or(StageRule::thirds),
        .lineMarks = detail::tolerantNumberList(r, "lineMarks").value_or(std::vector<double>{}),
        .lineMarkStepM = r.number("lineMarkStepM"),
        .stageZones = detail::tolerantRecordList<StageZone>(r, "stageZones")
                          .value_or(std::vector<StageZone>{}),
        .stageSizes = detail::tolerantRecordList<StageSize>(r, "stageSizes"),
        .maxStagesPerDiver = r.integer("maxStagesPerDiver").value_or(2),
        .nav = detail::tolerantRecord<VizuNav>(r, "nav"),
        .ccr = detail::tolerantRecord<VizuCcrLimits>(r, "ccr"),
        .preset = r.rawEnum<VizuRulePreset>("preset"),
        .level = r.rawEnum<VizuRuleLevel>("level"),
        .dpv = detail::tolerantRecord<VizuDpv>(r, "dpv"),
        .team = detail::tolerantRecordList<VizuDiver>(r, "team"),
        .slate = detail::tolerantRecord<VizuSlateOptions>(r, "slate"),
        .atlasRoute = detail::optionalRecord<VizuAtlasRoute>(r, "atlasRoute"),
        .twinset = r.rawEnum<VizuTwinset>("twinset"),
        .jumpSetMin = r.number("jumpSetMin"),
        .jumpRemoveMin = r.number("jumpRemoveMin"),
        .backReserveFraction = r.number("backReserveFraction"),
        .manualJumps = detail::tolerantRecordList<VizuJump>(r, "manualJumps"),
        .inventory = detail::tolerantRecord<VizuInventoryEdit>(r, "inventory"),
        .checklist = detail::tolerantTextList(r, "checklist"),
        .routeKind = r.rawEnum<VizuRouteKind>("routeKind"),
        .photoPlan = detail::optionalRecord<VizuPhotoPlan::Draft>(r, "photoPlan"),
        .depthAssumption = detail::tolerantRecord<VizuDepthAssumption>(r, "depthAssumption"),
        .entrance = detail::tolerantRecord<VizuEntrance>(r, "entrance"),
        .envAnswer = detail::tolerantRecord<VizuEnvAnswer>(r, "envAnswer"),
    };
    // Runs last because it checks the turn rule and fraction already read into `plan`.
    restoreFifth(r, plan);
    return plan;
}

} // namespace ostrakel
