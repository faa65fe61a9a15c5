// A cave dive planned over a surveyed network: checks, route, route questions, lay-in.
#include "ostrakel/cave/network/vizu_route_plan.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/network/vizu_route_plan_internal.hpp"
#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/cave/network/vizu_route_plan_proposals.hpp"
#include "ostrakel/cave/network/vizu_route_plan_search.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/cancellation.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_set>

namespace ostrakel::VizuRoutePlans {

namespace {

using VizuRouteText::text;

Result refusal(const PlanInput& input, VizuProfile network, std::string message,
               const std::vector<Question>& readQuestions, const Options& options,
               std::optional<VizuStation> nearest = std::nullopt) {
    return Result{.input = input,
                  .network = std::move(network),
                  .questions = numbered(readQuestions, options),
                  .error = std::move(message),
                  .nearest = std::move(nearest)};
}

bool asked(const std::vector<Question>& questions, std::string_view id) {
    return std::any_of(questions.begin(), questions.end(),
                       [id](const Question& q) { return q.id == id; });
}

/// Station ids reachable from `start` over every leg that is not explored.
std::unordered_set<std::string> reachable(const VizuProfile& net, const std::string& start) {
    const StationIndex index = stationIndex(net);
    std::vector<std::vector<std::size_t>> adjacent(net.stations.size());
    for (std::size_t k = 0; k < net.legs.size(); ++k) {
        const auto a = index.find(net.legs[k].from);
        const auto b = index.find(net.legs[k].to);
        if (a != index.end() && b != index.end()) {
            adjacent[a->second].push_back(k);
            adjacent[b->second].push_back(k);
        }
    }
    std::unordered_set<std::string> seen;
    std::vector<std::string> work{start};
    while (!work.empty()) {
        std::string id = std::move(work.back());
        work.pop_back();
        if (!seen.insert(id).second) {
            continue;
        }
        const auto at = index.find(id);
        if (at == index.end()) {
            continue;
        }
        for (const std::size_t k : adjacent[at->second]) {
            const VizuLeg& leg = net.legs[k];
            if (routable(leg)) {
                work.push_back(leg.from == id ? leg.to : leg.from);
            }
        }
    }
    return seen;
}

/// The reachable station drawn nearest the target, and the message naming its distance.
std::pair<std::optional<VizuStation>, std::string>
nearestReachable(const VizuProfile& w, const std::string& entranceId, std::string_view targetId) {
    std::optional<VizuStation> nearest;
    double best = 0;
    if (const VizuStation* t = w.station(std::string(targetId)); t && t->x && t->y) {
        const auto reach = reachable(w, entranceId);
        for (const auto& s : w.stations) {
            if (!reach.contains(s.id) || !s.x || !s.y) {
                continue;
            }
            const double d = std::hypot(*s.x - *t->x, *s.y - *t->y);
            if (!nearest || d < best) {
                nearest = s;
                best = d;
            }
        }
    }
    const std::string argument =
        nearest ? VizuFormat::metres(oneDecimal(best)) : std::string("\u2014");
    return {std::move(nearest), text("ERR_NO_PATH", argument)};
}

} // namespace

Result plan(const PlanInput& input, const VizuProfile& network, std::string_view entranceId,
            std::string_view targetId, const Options& options,
            const std::vector<Question>& readQuestions) {
    if (auto busy = VizuRoutePlanner::atlasBusy(input)) {
        return refusal(input, network, std::move(*busy), readQuestions, options);
    }
    if ((input.vizu && input.vizu->points.empty()) || !valid(options)) {
        return refusal(input, network, text("ERR_NETWORK"), readQuestions, options);
    }
    if (auto invalid = network.validationError()) {
        return refusal(input, network, std::move(*invalid), readQuestions, options);
    }
    VizuProfile w;
    try {
        w = withProposals(network, options);
    } catch (const InvalidNetwork&) {
        return refusal(input, network, text("ERR_NETWORK"), readQuestions, options);
    }
    const CancellationToken& cancel = CancellationToken::current();
    cancel.throwIfCancelled();

    const bool noLine = asked(readQuestions, "noline");
    std::vector<std::string> warnings;
    if (noLine) {
        warnings.push_back(text("Q_NO_LINE"));
    }
    const std::string entrance(entranceId);
    const std::string target(targetId);
    const auto found = search(w, entrance, target, true);
    if (!found) {
        auto [nearest, message] = nearestReachable(w, entrance, target);
        return refusal(input, std::move(w), std::move(message), readQuestions, options,
                       std::move(nearest));
    }
    auto laid = VizuRoutePlanner::route(w, target, {}, entrance, found->steps);
    if (!laid) {
        return refusal(input, std::move(w), I18n::text(1981), readQuestions, options);
    }

    // Stations of unknown depth stay unknown on the line, so the diver is asked about them
    // instead of the route quietly taking a placeholder depth.
    VizuRoutePlanner::Route route = std::move(*laid);
    std::set<std::string, std::less<>> unknown;
    for (const auto& s : route.stations) {
        if (!s.depthKnown) {
            unknown.insert(VizuRoutePlanner::pointId(w.id, s.id));
        }
    }
    for (auto& p : route.points) {
        if (unknown.contains(p.id) || (p.sameAs && unknown.contains(*p.sameAs))) {
            p.depthM = 0;
            p.depthKnown = false;
        }
    }
    route.nav.primaryReel =
        !found->steps.empty() && found->steps.front().leg.status == VizuLineStatus::primary;
    route.nav.noGuideline = noLine;

    std::vector<Question> questions = readQuestions;
    for (std::size_t i = 0; i < route.steps.size(); ++i) {
        const VizuLeg& leg = route.steps[i].leg;
        if (!leg.proposed) {
            continue;
        }
        const bool gap = leg.kind == VizuLegKind::gap;
        const double at = i < route.x.size() ? route.x[i] : 0;
        const auto [qx, qy] = coordinates(route, at);
        questions.push_back(Question{
            .id = "leg:" + legKey(leg.from, leg.to),
            .kind = gap ? "gap" : "jump",
            .x = qx,
            .y = qy,
            .text = text(gap ? "Q_GAP" : "Q_JUMP", VizuFormat::metres(leg.lengthM)),
            .confidence = 0.5,
            .options = {"OPT_ACCEPT", "OPT_REMOVE"},
            .changesRoute = true,
            .atM = oneDecimal(at),
        });
    }
    if (const auto shorter = search(w, entrance, target, false);
        shorter && found->spools < shorter->spools && shorter->lengthM < found->lengthM - 1) {
        questions.push_back(Question{
            .id = "hint:shorter",
            .kind = "hint",
            .text = text("Q_SHORTER",
                         VizuFormat::metres(oneDecimal(found->lengthM - shorter->lengthM))),
            .confidence = 1,
            .options = {"OPT_ACCEPT"},
        });
    }

    PlanInput working = input.vizu ? input : VizuEdit::enable(input);
    working = withPrimaries(working, options);
    working = VizuRoutePlanner::apply(working, route);
    if (!working.vizu) {
        return refusal(input, std::move(w), I18n::text(1981), readQuestions, options);
    }

    std::vector<Landmark> marks = landmarks(w, route);
    const double lengthM = oneDecimal(route.x.empty() ? 0 : route.x.back());
    {
        VizuPlan cave = *working.vizu;
        std::vector<double> lineMarks;
        for (const auto& m : marks) {
            const double at = oneDecimal(m.atM);
            if (at > 0 && at < lengthM - 1e-9) {
                lineMarks.push_back(at);
            }
        }
        std::sort(lineMarks.begin(), lineMarks.end());
        lineMarks.erase(std::unique(lineMarks.begin(), lineMarks.end()), lineMarks.end());
        cave.lineMarks = std::move(lineMarks);
        cave.lineMarkStepM.reset();
        working = VizuEdit::recompiled(working, cave);
    }

    bool depthAsked = false;
    if (!VizuDepths::unknownIds(*working.vizu).empty() && !VizuDepths::assumed(*working.vizu)) {
        depthAsked = true;
        questions.push_back(Question{
            .id = "depth:mode",
            .kind = "depthMode",
            .text = text("Q_DEPTH_MODE"),
            .confidence = 0,
            .options = {"OPT_DEPTH_MAX", "OPT_DEPTH_AVG", "OPT_DEPTH_POINTS"},
            .blocking = true,
        });
    }
    if (auto label = VizuDepths::label(*working.vizu)) {
        warnings.push_back(std::move(*label));
    }

    const std::int64_t cap = std::min<std::int64_t>(options.maxStagesPerDiver, 6);
    {
        VizuPlan cave = *working.vizu;
        cave.maxStagesPerDiver = cap;
        working = VizuEdit::recompiled(working, cave);
    }
    cancel.throwIfCancelled();

    detail::Work work{.options = options,
                      .callerNetwork = network,
                      .network = std::move(w),
                      .route = std::move(route),
                      .input = std::move(working),
                      .questions = std::move(questions),
                      .warnings = std::move(warnings),
                      .marks = std::move(marks),
                      .lengthM = lengthM,
                      .depthAsked = depthAsked,
                      .cap = cap};
    if (!depthAsked) {
        detail::settleCylinders(work);
    }
    return detail::finish(std::move(work));
}

} // namespace ostrakel::VizuRoutePlans
