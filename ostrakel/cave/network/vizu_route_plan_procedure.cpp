// The dive procedure along a planned route: what the divers do, in order, and where.
#include "ostrakel/cave/network/vizu_route_plan_procedure.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/cave/network/vizu_route_plan_options.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/hash.hpp"
#include "ostrakel/util/json_record_internal.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace ostrakel::VizuRoutePlans {

namespace {

using VizuRouteText::text;

struct Event {
    std::string kind;
    double atM = 0;
    int rank = 0;
    std::string label{};
    std::int64_t count = 0;
    std::optional<double> length{};
    std::optional<std::string> back{};
    /// The text's arguments beyond the label, for the kinds that take others.
    std::vector<std::string> args{};
};

double stationX(const VizuRoutePlanner::Route& route, std::size_t i) {
    return i < route.x.size() ? route.x[i] : 0;
}

bool hasArrow(const VizuStation& s) {
    return std::any_of(s.features.begin(), s.features.end(),
                       [](const VizuFeature& f) { return f.kind == VizuFeatureKind::arrow; });
}

std::string describe(const Event& e) {
    const std::string key = "D_" + e.kind;
    if (e.kind == "primaryTie2") {
        return text(key, e.args.at(0));
    }
    if (e.kind == "lineStart" || e.kind == "teeCookie") {
        return text(key, e.count);
    }
    if (e.kind == "jumpSet" || e.kind == "gapSet") {
        return text(key, e.label, e.args.at(0), e.count);
    }
    return text(key, e.label);
}

} // namespace

nlohmann::ordered_json toJson(const Step& s) {
    ostrakel::detail::RecordWriter w("VizuRoutePlans.Step");
    w.integer("order", s.order);
    w.text("kind", s.kind);
    w.text("way", s.way);
    w.number("atM", s.atM);
    w.number("x", s.x);
    w.number("y", s.y);
    w.text("title", s.title);
    w.text("text", s.text);
    w.integer("count", s.count);
    w.text("label", s.label);
    w.number("lengthM", s.lengthM);
    return std::move(w).take();
}

Step fromJson(const nlohmann::json& json, std::type_identity<Step>) {
    const ostrakel::detail::RecordReader r(json, "VizuRoutePlans.Step");
    Step s;
    s.order = r.requiredInteger("order");
    s.kind = r.requiredText("kind");
    s.way = r.requiredText("way");
    s.atM = r.requiredNumber("atM");
    s.x = r.optionalNumber("x");
    s.y = r.optionalNumber("y");
    s.title = r.requiredText("title");
    s.text = r.requiredText("text");
    s.count = r.requiredInteger("count");
    s.label = r.requiredText("label");
    s.lengthM = r.optionalNumber("lengthM");
    return s;
}

std::vector<Step> procedure(const VizuRoutePlanner::Route& route, const VizuProfile& /*net*/,
                            const std::vector<Landmark>& marks, const PlanInput& input,
                            std::int64_t divers, double turnM) {
    const std::int64_t n = std::clamp<std::int64_t>(divers, 1, 8);
    std::vector<Event> events;
    events.push_back({"brief", 0, 0});
    if (!route.steps.empty() && route.steps.front().leg.status == VizuLineStatus::primary) {
        events.push_back({"primaryTie1", 0, 1, "", 1, std::nullopt, "primaryRecover"});
        const double primary = route.stations.size() >= 2 ? oneDecimal(stationX(route, 1)) : 0;
        events.push_back({"primaryTie2",
                          0,
                          2,
                          "",
                          0,
                          std::nullopt,
                          std::nullopt,
                          {VizuFormat::metres(primary)}});
    }
    int jumps = 0;
    int gaps = 0;
    for (const Landmark& m : marks) {
        const double d = m.atM;
        if (m.kind == "lineStart") {
            events.push_back({"lineStart", d, 3, "", n, std::nullopt, "lineStartUncookie"});
            if (arrowNear(route, d)) {
                events.push_back({"arrowCheck", d, 4});
            } else {
                events.push_back(
                    {"arrowPersonal", d, 4, "", 1, std::nullopt, "arrowPersonalRemove"});
            }
        } else if (m.kind == "tee") {
            events.push_back({"teeCookie", d, 5, "", n, std::nullopt, "teeUncookie"});
            if (!arrowNear(route, d)) {
                events.push_back(
                    {"arrowPersonal", d, 6, "", 1, std::nullopt, "arrowPersonalRemove"});
            }
        } else if (m.kind == "jump" || m.kind == "gap") {
            const bool jump = m.kind == "jump";
            std::string label = jump ? "J" : "G";
            label += std::to_string(jump ? ++jumps : ++gaps);
            std::optional<double> length;
            if (m.stepIndex >= 0 && static_cast<std::size_t>(m.stepIndex) < route.steps.size()) {
                length = route.steps[static_cast<std::size_t>(m.stepIndex)].leg.lengthM;
            }
            events.push_back({jump ? "jumpSet" : "gapSet",
                              d,
                              7,
                              label,
                              n,
                              length,
                              m.kind + "Remove",
                              {VizuFormat::metres(length.value_or(0))}});
            const std::size_t far = m.stepIndex < 0 ? 0 : static_cast<std::size_t>(m.stepIndex) + 1;
            const double farM = stationX(route, far);
            if (!arrowNear(route, farM)) {
                events.push_back(
                    {"arrowPersonal", farM, 8, "", 1, std::nullopt, "arrowPersonalRemove"});
            }
        }
    }
    for (std::size_t i = 1; i < route.stations.size(); ++i) {
        const double xi = stationX(route, i);
        if (hasArrow(route.stations[i]) &&
            std::all_of(marks.begin(), marks.end(),
                        [xi](const Landmark& m) { return std::abs(m.atM - xi) > ARROW_NEAR_M; })) {
            events.push_back({"arrowCheck", xi, 4});
        }
    }
    if (input.vizu) {
        const VizuPlan& cave = *input.vizu;
        for (std::size_t k = 0; k < cave.stages.size(); ++k) {
            const auto& drop = cave.stages[k].dropPointId;
            if (!drop) {
                continue;
            }
            const std::ptrdiff_t at = cave.pointIndex(*drop);
            if (at > 0) {
                events.push_back({"stageDrop", cave.points[static_cast<std::size_t>(at)].distanceM,
                                  6, Vizu::stageLabel(input, cave, static_cast<std::int64_t>(k)), 1,
                                  std::nullopt, "stagePick"});
            }
        }
    }

    std::erase_if(events, [turnM](const Event& e) { return !(e.atM <= turnM + 1e-6); });
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return std::tie(a.atM, a.rank) < std::tie(b.atM, b.rank);
    });
    std::set<std::tuple<std::string, double, std::string>> seen;
    std::erase_if(events, [&seen](const Event& e) {
        return !seen.emplace(e.kind, oneDecimal(e.atM), e.label).second;
    });

    std::vector<Step> steps;
    steps.reserve(events.size() * 2 + 2);
    const auto add = [&](std::string kind, std::string way, double atM, std::string title,
                         std::string words, std::int64_t count, std::string label,
                         std::optional<double> length) {
        const auto [x, y] = coordinates(route, atM);
        steps.push_back(Step{static_cast<std::int64_t>(steps.size()) + 1, std::move(kind),
                             std::move(way), oneDecimal(atM), x, y, std::move(title),
                             std::move(words), count, std::move(label), length});
    };
    for (const Event& e : events) {
        add(e.kind, "in", e.atM, text("T_" + e.kind, e.label), describe(e), e.count, e.label,
            e.length);
    }
    add("turn", "in", turnM, text("T_turn", ""), text("D_turn", ""), 0, "", std::nullopt);
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->back) {
            add(*it->back, "out", it->atM, text("T_" + *it->back, it->label),
                text("D_" + *it->back, it->label), it->count, it->label, it->length);
        }
    }
    add("exit", "out", 0, text("T_exit", ""), text("D_exit", ""), 0, "", std::nullopt);
    return steps;
}

} // namespace ostrakel::VizuRoutePlans

std::size_t std::hash<ostrakel::VizuRoutePlans::Step>::operator()(
    const ostrakel::VizuRoutePlans::Step& s) const noexcept {
    using ostrakel::hashCombine;
    const std::hash<std::string> h;
    std::size_t seed = 0;
    hashCombine(seed, std::hash<std::int64_t>{}(s.order));
    hashCombine(seed, h(s.kind));
    hashCombine(seed, h(s.way));
    hashCombine(seed, ostrakel::hashDouble(s.atM));
    ostrakel::hashOptionalDouble(seed, s.x);
    ostrakel::hashOptionalDouble(seed, s.y);
    hashCombine(seed, h(s.title));
    hashCombine(seed, h(s.text));
    hashCombine(seed, std::hash<std::int64_t>{}(s.count));
    hashCombine(seed, h(s.label));
    ostrakel::hashOptionalDouble(seed, s.lengthM);
    return seed;
}
