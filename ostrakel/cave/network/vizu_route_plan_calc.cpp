// The dive of a route plan calculated: turn distance, gas rows, verdict, procedure, result.
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/network/vizu_route_plan_internal.hpp"
#include "ostrakel/cave/network/vizu_route_plan_network.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_route_text.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"

#include <algorithm>
#include <cctype>

namespace ostrakel::VizuRoutePlans::detail {

namespace {

using VizuRouteText::text;

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::vector<std::string> distinct(std::vector<std::string> warnings) {
    std::vector<std::string> out;
    out.reserve(warnings.size());
    for (auto& w : warnings) {
        if (!blank(w) && std::find(out.begin(), out.end(), w) == out.end()) {
            out.push_back(std::move(w));
        }
    }
    return out;
}

} // namespace

Result finish(Work w) {
    std::optional<double> turnM;
    std::optional<VizuVerdict::Verdict> verdict;
    std::optional<std::string> calcError = w.adviceError;
    std::vector<GasRow> gas;
    bool deficit = false;
    bool calculated = false;
    const bool photo = w.callerNetwork.provenance.has_value();
    const std::string photoWarning = photo ? text("W_PHOTO") : std::string();

    if (!w.depthAsked) {
        const Vizu::VizuResult r1 =
            Vizu::plan(w.input, Vizu::CalcOptions{.checks = false, .rockBottom = true});
        if (r1.error) {
            if (!calcError) {
                calcError = r1.error;
            }
        } else {
            calculated = true;
            for (const auto& warning : r1.warnings) {
                if (!(photo && warning.text == photoWarning)) {
                    w.warnings.push_back(warning.text);
                }
            }
            const Vizu::VizuResult r2 = Vizu::plan(w.input, Vizu::CalcOptions{.checks = true});
            if (!r2.error) {
                if (const auto track = VizuTrack::of(r2)) {
                    verdict = VizuVerdict::verdict(*track, r2, VizuVerdict::gate(*track, r2));
                }
            }
            const Vizu::VizuResult& s = verdict ? r2 : r1;
            double turn = w.lengthM;
            if (s.turn && s.turn->beforeTarget) {
                turn = oneDecimal(s.turn->maxPenetrationM);
            }
            if (verdict && verdict->level == VizuVerdict::Level::red && verdict->redFromM) {
                turn = std::min(oneDecimal(*verdict->redFromM), turn);
            }
            turnM = turn;

            if (!r1.points.empty()) {
                const auto& exits = r1.points.front().barOut;
                const auto& turns = r1.points.back().barIn;
                for (std::size_t i = 0; i < w.input.cylinders.size(); ++i) {
                    const Cylinder& c = w.input.cylinders[i];
                    if (!c.enabled || i >= exits.size() || i >= turns.size()) {
                        continue;
                    }
                    const std::string name = cylinderName(w.input, i);
                    if (turns[i] < -1e-6 || exits[i] < -1e-6) {
                        w.warnings.push_back(text("W_GAS_DEFICIT", name,
                                                  GasWords::left(turns[i], fillOf(c)),
                                                  GasWords::left(exits[i], fillOf(c))));
                        deficit = true;
                    }
                    gas.push_back(GasRow{name, c.startPressureBar, oneDecimal(turns[i]),
                                         oneDecimal(exits[i])});
                }
            }
        }
    }

    if (w.cylinders && w.cylinders->reachesTarget &&
        (deficit || (verdict && verdict->level == VizuVerdict::Level::red) ||
         (calculated && *turnM < w.lengthM - 1e-6))) {
        w.cylinders->reachesTarget = false;
        w.cylinders->text = text("CYL_SHORT");
    }

    std::vector<Step> steps = procedure(w.route, w.network, w.marks, w.input, w.options.divers,
                                        calculated ? *turnM : w.lengthM);
    if (photo) {
        w.warnings.push_back(photoWarning);
    }
    std::int64_t jumps = 0;
    std::int64_t gaps = 0;
    for (const auto& j : w.route.nav.jumps) {
        jumps += j.kind == VizuNavJumpKind::jump ? 1 : 0;
        gaps += j.kind == VizuNavJumpKind::gap ? 1 : 0;
    }
    const auto tees = static_cast<std::int64_t>(std::count_if(
        w.marks.begin(), w.marks.end(), [](const Landmark& m) { return m.kind == "tee"; }));
    std::string built = text("BUILT", VizuFormat::metres(w.route.nav.lengthM), jumps, gaps, tees);

    return Result{.input = std::move(w.input),
                  .network = std::move(w.network),
                  .route = std::move(w.route),
                  .steps = std::move(steps),
                  .questions = numbered(std::move(w.questions), w.options),
                  .cylinders = std::move(w.cylinders),
                  .gas = std::move(gas),
                  .turnM = calculated ? turnM : std::nullopt,
                  .warnings = distinct(std::move(w.warnings)),
                  .built = std::move(built),
                  .calcError = std::move(calcError),
                  .verdict = std::move(verdict)};
}

} // namespace ostrakel::VizuRoutePlans::detail
