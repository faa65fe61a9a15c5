// The time track of a computed cave dive: position, gas, red zone and back gas at the end.
#include "ostrakel/cave/timeline/vizu_track.hpp"

#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace ostrakel {

namespace {

// Follows a computed cave dive along its run times and works out where the diver is, what gas is
// left and where the red zone begins. The factory screens the result, the constructor fixes the
// cylinder lists, key times and rule figures, and the readers then query the run's gas use at
// given times. A position leads to the time of passing the same spot on the way out, from which
// the gas still needed is weighed against the gas left. For a dive that turns early, a second
// track of the cut dive supplies that need. Whole-dive figures are cached in mutable members
// without a lock.
constexpr double eps = 1e-9;

// If a share of the gas may be used going in, (1 - share) / share litres must remain per litre
// needed to get out. A quarter gives 0.75 / 0.25 = 3.
double ruleFactor(const VizuPlan& cave) {
    switch (cave.turnRule) {
    case TurnRule::thirds:
        return 2;
    case TurnRule::quarter:
        return 3;
    case TurnRule::sixth:
        return 5;
    case TurnRule::fifth:
        return 4;
    case TurnRule::halfPlus15:
        return 1;
    case TurnRule::custom: {
        // A share of 0.4 gives 0.6 / 0.4 = 1.5; a missing share counts as one third and gives 2.
        const double share = cave.turnFraction.value_or(1.0 / 3.0);
        return (1 - share) / share;
    }
    }
    return 2;
}

// An index of -1, meaning no cylinder, fails here, so callers may cast and subscript once this
// holds.
bool within(std::int64_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

// Checks the pointers and plans that the constructor dereferences without testing.
std::optional<VizuTrack> VizuTrack::of(const Vizu::VizuResult& result) {
    if (!result.mainRun || !result.source || result.error || !result.input.vizu ||
        !result.source->vizu) {
        return std::nullopt;
    }
    // Both plans have the same type, so swapping them would compile: the written one comes first,
    // the one the engine ran second.
    return VizuTrack(*result.source, result.input, result.mainRun, result);
}

VizuTrack::VizuTrack(PlanInput input, PlanInput planned, std::shared_ptr<const Vizu::Run> run,
                     Vizu::VizuResult result)
    : input_(std::move(input)), planned_(std::move(planned)), run_(std::move(run)),
      result_(std::move(result)) {
    const VizuPlan& cave = *input_.vizu;
    // Counts legs, not points: four points give 3, with legs 1 to 3 going in and -1 to -3 coming
    // out. An empty line gives -1, which position() clamps.
    n_ = static_cast<std::int64_t>(cave.points.size()) - 1;
    pair_ = VizuRoute::sidemountPair(input_, cave);
    back_ = VizuRoute::bottomCylinder(planned_, cave);
    stageCyl_ = VizuRoute::stageCylinders(planned_, cave);
    ccr_ = planned_.settings.mode == BreathingMode::ccr;
    const std::int64_t exitStart = run_->compiled.exitStart;
    // The turn is the end of the last level before the exit levels; with no such level it is at 0.
    turnMin_ = exitStart >= 1 ? run_->levelEndAt(exitStart - 1) : 0;
    exitMin_ = run_->rtOut(0, n_);
    totalMin_ = result_.plan.runtimeMin;

    // On a rebreather or without back gas both lists stay empty, so no gas-based red zone is
    // searched for.
    if (!ccr_ && back_ >= 0) {
        const auto add = [](std::vector<std::int64_t>& list, std::int64_t c) {
            if (std::find(list.begin(), list.end(), c) == list.end()) {
                list.push_back(c);
            }
        };
        add(vizu0_, back_);
        if (pair_) {
            add(vizu0_, pair_->second);
        }
        for (const std::int64_t c : stageCyl_) {
            if (c >= 0) {
                add(vizu0_, c);
            }
        }
        // Written indexes become planned ones, and a merged pair is counted once: with pair 0 and
        // 1 and a stage 2, {0, 1, 2} becomes {0, 2}.
        for (const std::int64_t c : vizu0_) {
            add(coreSrc_, pair_ && c == pair_->second ? pair_->first : c);
        }
    }
    ruleK_ = ruleFactor(cave);
    // The reserve in litres: 20 bar in 24 L is 480 L. The planned cylinder is used because a
    // sidemount pair is merged there.
    reserveL_ =
        within(back_, planned_.cylinders.size())
            ? cave.turnReserveBar * planned_.cylinders[static_cast<std::size_t>(back_)].volumeL
            : 0;
    const auto& cut = result_.turnRun;
    if (cut && cut->input.vizu && !result_.through && !ccr_ && result_.turn &&
        result_.turn->beforeTarget) {
        // The written plan takes over the cut line, so the second track finds its positions on the
        // shortened points.
        PlanInput written = input_;
        written.vizu = cut->input.vizu;
        Vizu::VizuResult turned = result_;
        turned.plan = cut->result;
        turned.input = cut->input;
        turned.mainRun = cut;
        // Without a turn run of its own, the nested track builds no further track.
        turned.turnRun.reset();
        turned_ = std::make_shared<const VizuTrack>(std::move(written), cut->input, cut,
                                                    std::move(turned));
    }
}

// Gas use is recorded under planned indexes, where the second cylinder of a pair stands under the
// first.
std::int64_t VizuTrack::source(std::int64_t cylinder) const {
    return pair_ && cylinder == pair_->second ? pair_->first : cylinder;
}

double VizuTrack::litresUsed(std::int64_t cylinder, double timeMin) const {
    return run_->cylinderUntil(timeMin, source(cylinder));
}

// Gives the end and the duration of a leg, not its start. Positive numbers are legs going in,
// negative ones the same legs coming out.
std::optional<std::pair<double, double>> VizuTrack::legBounds(std::int64_t leg) const {
    const auto level = run_->compiled.legLevel.find(leg);
    if (!level || !within(*level, run_->input.levels.size())) {
        return std::nullopt;
    }
    const double end = run_->levelEndAt(*level);
    return std::pair{end, run_->input.levels[static_cast<std::size_t>(*level)].durationMin};
}

// The tests run from the exit to the way in, the turn and the way out, and later ones rely on
// earlier ones having failed. The last field is the run time at which the diver passes this spot
// on the way out.
VizuTrack::Pos VizuTrack::position(double t) const {
    const auto fraction = [](double t0, double start, double duration) {
        // A leg without duration counts as finished. Clamping puts a time before the leg's start
        // at its first point.
        if (!(duration > 0)) {
            return 1.0;
        }
        const double f = (t0 - start) / duration;
        return std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    };
    if (t >= exitMin_ - eps) {
        const Phase phase = t > exitMin_ + eps ? Phase::exit : Phase::outbound;
        if (result_.through) {
            // A through-trip ends at the last point of its line, never back at the entry.
            return {phase, std::max<std::int64_t>(n_ - 1, 0), std::max<std::int64_t>(n_, 0), 1,
                    exitMin_};
        }
        return {phase, 1, 0, 1, exitMin_};
    }
    if (t < turnMin_ - eps) {
        for (std::int64_t k = 1; k <= n_; ++k) {
            const auto bounds = legBounds(k);
            // The first leg ending at or after t is taken; if t lies before that leg's start, the
            // fraction is 0.
            if (!bounds || !(t <= bounds->first + eps)) {
                continue;
            }
            const auto [end, duration] = *bounds;
            const double start = end - duration;
            const double f = fraction(t, start, duration);
            const Phase phase = k == 1 && t < start - eps ? Phase::descent : Phase::inbound;
            double returnMin = turnMin_;
            if (const auto back = legBounds(-k)) {
                // The way out runs the leg backwards: 0.25 into a leg whose return lasts 8 min and
                // ends at 50 is passed again at 50 - 8 * 0.25 = 48.
                returnMin = back->first - back->second * f;
            }
            return {phase, k - 1, k, f, returnMin};
        }
    }
    // This also takes a time before the turn that no inbound leg covered.
    if (t <= turnMin_ + eps) {
        // A line of one point would hold at point -1; it stays at the entry.
        return {Phase::hold, std::max<std::int64_t>(n_ - 1, 0), std::max<std::int64_t>(n_, 0), 1,
                turnMin_};
    }
    // Legs are tried from the far end, in the order they are swum. On the way out the return time
    // is t itself.
    for (std::int64_t k = n_; k >= 1; --k) {
        const auto bounds = legBounds(-k);
        if (bounds && t <= bounds->first + eps) {
            const auto [end, duration] = *bounds;
            return {Phase::outbound, k, k - 1, fraction(t, end - duration, duration), t};
        }
    }
    return {Phase::outbound, 1, 0, 1, t};
}

std::pair<double, double> VizuTrack::pointAt(std::int64_t from, std::int64_t to, double f) const {
    const auto& points = input_.vizu->points;
    if (points.empty()) {
        return {0, 0};
    }
    // Clamped indexes let a point of -1 or one beyond the line read as the nearest end.
    const auto at = [&](std::int64_t i) -> const VizuPoint& {
        return points[static_cast<std::size_t>(
            std::clamp<std::int64_t>(i, 0, static_cast<std::int64_t>(points.size()) - 1))];
    };
    const VizuPoint& a = at(from);
    const VizuPoint& b = at(to);
    // Linear between the points: 0.25 of the way from 100 m to 140 m is 110 m.
    return {a.distanceM + f * (b.distanceM - a.distanceM), a.depthM + f * (b.depthM - a.depthM)};
}

double VizuTrack::availL(double t) const {
    double sum = 0;
    for (const std::int64_t c : coreSrc_) {
        if (!within(c, planned_.cylinders.size())) {
            continue;
        }
        const Cylinder& cyl = planned_.cylinders[static_cast<std::size_t>(c)];
        const double left = cyl.startPressureBar * cyl.volumeL - run_->cylinderUntil(t, c);
        // An overdrawn cylinder adds nothing instead of lowering the sum, so its deficit does not
        // hide gas in the others.
        if (left >= 0) {
            sum += left;
        }
    }
    return sum;
}

// Counts what the run breathes between t and the exit from the cave; gas used after that is not
// included.
double VizuTrack::needL(double t) const {
    double sum = 0;
    for (const std::int64_t c : coreSrc_) {
        sum += run_->cylinderUntil(exitMin_, c) - run_->cylinderUntil(t, c);
    }
    return sum;
}

double VizuTrack::wayOutNeedL(double t, const Pos& p) const {
    if (result_.through) {
        return needL(t);
    }
    // Short of the turn, the diver who turns there does not owe the deco of the dive to the
    // target; past it the red zone of the turn holds whatever the gas says.
    if (turned_ && p.phase != Phase::outbound && p.phase != Phase::exit &&
        t <= turned_->turnMin_ + eps) {
        // The return time is looked up again on the cut dive, whose way out has its own times.
        return turned_->needL(turned_->position(t).returnMin);
    }
    return needL(p.returnMin);
}

bool VizuTrack::shortAt(double t) const {
    const Pos p = position(t);
    if (p.phase != Phase::inbound && p.phase != Phase::hold) {
        // Descent, way out and exit are never judged short.
        return false;
    }
    const auto& through = result_.through;
    // A through-trip is not judged before its back limit is reached.
    if (through && t < through->backRt - eps) {
        return false;
    }
    const double need = wayOutNeedL(t, p);
    // With factor 2, a need of 1000 L and a 480 L reserve, 2480 L must be there. The small
    // tolerance keeps an exact match from counting as short.
    return ruleK_ * need + reserveL_ - 1e-6 > availL(t);
}

std::optional<double> VizuTrack::ruleRedMin() const {
    // The outer optional means not computed yet, the inner one no red zone, so an empty answer is
    // cached too. The other cached figures work alike.
    if (!ruleRedMin_) {
        std::optional<double> red;
        if (const auto& through = result_.through) {
            if (!through->valid) {
                red = through->backRt;
            }
        } else if (const auto& turn = result_.turn) {
            // Turning before the target or using more than allowed starts the red zone at the
            // deepest penetration time the rule gives.
            if ((turn->beforeTarget || turn->usedL > turn->allowedL + 1e-6) && !ccr_) {
                red = turn->maxPenetrationRt;
            }
        }
        ruleRedMin_ = red;
    }
    return *ruleRedMin_;
}

std::optional<double> VizuTrack::allGasRedMin() const {
    if (!allGasRedMin_) {
        std::optional<double> red;
        if (!vizu0_.empty() && turnMin_ > 0) {
            double lo = 0;
            double t = 0.1;
            bool found = false;
            // Steps of 0.1 min bracket the change: lo is the last time tested that was not short,
            // t the first that was.
            while (t <= turnMin_ + eps) {
                if (shortAt(t)) {
                    found = true;
                    break;
                }
                lo = t;
                t += 0.1;
            }
            if (found) {
                double hi = t;
                // Forty halvings shrink the 0.1 min bracket to about 1e-13 min. The upper end is
                // kept because it has tested short.
                for (int i = 0; i < 40; ++i) {
                    const double mid = (lo + hi) / 2;
                    if (shortAt(mid)) {
                        hi = mid;
                    } else {
                        lo = mid;
                    }
                }
                red = hi;
            }
        }
        allGasRedMin_ = red;
    }
    return *allGasRedMin_;
}

std::optional<double> VizuTrack::redFromMin() const {
    if (!redFromMin_) {
        const auto rule = ruleRedMin();
        const auto all = allGasRedMin();
        std::optional<double> red;
        // The earlier cause wins: 25 and 22.5 min give 22.5.
        if (rule && all) {
            red = std::min(*rule, *all);
        } else {
            red = rule ? rule : all;
        }
        redFromMin_ = red;
    }
    return *redFromMin_;
}

std::optional<VizuTrack::RedSource> VizuTrack::redSource() const {
    const auto red = redFromMin();
    if (!red) {
        return std::nullopt;
    }
    const auto rule = ruleRedMin();
    // Gas is named only if it starts the zone before the rule does; a tie goes to the rule.
    if (!rule || std::abs(*rule - *red) >= eps) {
        return RedSource::allGas;
    }
    if (result_.through) {
        return RedSource::noReturn;
    }
    if (result_.turn && result_.turn->limit == Vizu::TurnLimit::rockBottom) {
        return RedSource::rockBottom;
    }
    return RedSource::turnRule;
}

std::optional<double> VizuTrack::redFromM() const {
    const auto red = redFromMin();
    if (!red) {
        return std::nullopt;
    }
    const Pos p = position(*red);
    return pointAt(p.from, p.to, p.f).first;
}

std::vector<double> VizuTrack::ownerBars(double timeMin) const {
    std::vector<double> bars = Vizu::barsAt(input_, planned_, pair_, *run_, timeMin);
    // Works on the bars just computed, moving stage overdraw to the back gas, so it has to come
    // second.
    Vizu::carryStageOverflow(bars, input_, planned_, back_, stageCyl_, pair_);
    return bars;
}

const std::vector<VizuTrack::StageLine>& VizuTrack::stages() const {
    if (!stages_) {
        // The largest double as run time takes in the whole dive, including gas breathed after the
        // exit.
        const auto end = ownerBars(std::numeric_limits<double>::max());
        std::vector<StageLine> lines;
        for (const auto& s : result_.stages) {
            lines.push_back({s.stage, s.cylinderIndex, s.dropPoint, s.dropRt, s.pickupRt,
                             s.actualBar, s.ruleBar, s.actualBar < s.ruleBar - eps,
                             within(s.cylinderIndex, end.size())
                                 ? end[static_cast<std::size_t>(s.cylinderIndex)]
                                 : 0.0});
        }
        stages_ = std::move(lines);
    }
    return *stages_;
}

std::optional<double> VizuTrack::backExitBar() const {
    if (!backExitBar_) {
        std::optional<double> bar;
        // The range check has to come before the subscript, as the back index may be -1.
        if (!ccr_ && within(back_, input_.cylinders.size())) {
            bar = ownerBars(exitMin_)[static_cast<std::size_t>(back_)];
        }
        backExitBar_ = bar;
    }
    return *backExitBar_;
}

std::optional<double> VizuTrack::backEndBar() const {
    if (!backEndBar_) {
        std::optional<double> bar;
        if (!ccr_ && within(back_, input_.cylinders.size())) {
            bar = ownerBars(std::numeric_limits<double>::max())[static_cast<std::size_t>(back_)];
        }
        backEndBar_ = bar;
    }
    return *backEndBar_;
}

double VizuTrack::backStartBar() const {
    return within(back_, input_.cylinders.size())
               ? input_.cylinders[static_cast<std::size_t>(back_)].startPressureBar
               : 0;
}

std::optional<double> VizuTrack::backReserveBar() const {
    if (ccr_ || !within(back_, input_.cylinders.size())) {
        return std::nullopt;
    }
    return input_.vizu->backReservePressure(
        input_.cylinders[static_cast<std::size_t>(back_)].startPressureBar);
}

VizuTrack::Verdict VizuTrack::verdict() const {
    const auto end = backEndBar();
    const auto reserve = backReserveBar();
    if (!end || !reserve) {
        return Verdict::notApplicable;
    }
    // Tested before the reserve, since a negative pressure would usually pass as below reserve
    // too. With a reserve of 50 bar, 49 is below reserve, -3 is out of gas and exactly 50 is ok.
    if (*end < -1e-6) {
        return Verdict::outOfGas;
    }
    if (*end < *reserve - 1e-6) {
        return Verdict::belowReserve;
    }
    return Verdict::ok;
}

// A verdict that does not apply, as on a rebreather, is not invalid.
bool VizuTrack::invalid() const {
    const Verdict v = verdict();
    return v == Verdict::outOfGas || v == Verdict::belowReserve;
}

} // namespace ostrakel
