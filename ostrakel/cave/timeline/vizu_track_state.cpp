// A computed cave dive at one moment: cylinders, gas needed against gas at hand, red and alerts.
#include "ostrakel/cave/timeline/vizu_track.hpp"

#include "ostrakel/cave/engine/vizu_stage_label.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/caveroute/vizu_run.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace ostrakel {

namespace {

// Answers what a computed dive looks like at a given runtime. at() is the centre: it clamps the
// time, finds the position, reads each cylinder's pressure, compares gas needed with gas at hand
// and derives the red flag and alerts from that. depthNow() and redIntervals() build on its
// result, while redToMin() searches for the end of the red zone with a test of its own and keeps
// the answer. Cylinders are passed around as indexes into input_.cylinders, and stages also have a
// number of their own. Times are minutes, and many comparisons allow this small slack.
constexpr double timeEps = 1e-9;

bool indexWithin(std::int64_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

// The result is a position in stageCyl_, not a cylinder index, and -1 means no stage. leftAt()
// uses it to index stages() and label() to index the cave's stages, so these orders must stay
// aligned.
std::int64_t VizuTrack::stageNumber(std::int64_t cylinder) const {
    const auto it = std::find(stageCyl_.begin(), stageCyl_.end(), cylinder);
    return it == stageCyl_.end() ? -1 : static_cast<std::int64_t>(it - stageCyl_.begin());
}

// The back test comes first, so the second cylinder of a pair counts as back gas even if it were
// listed as a stage too.
VizuTrack::Role VizuTrack::roleOf(std::int64_t cylinder) const {
    if (cylinder == back_ || (pair_ && cylinder == pair_->second)) {
        return Role::back;
    }
    return stageNumber(cylinder) >= 0 ? Role::stage : Role::other;
}

// Gives the point where the cylinder lies at t, or nothing while it is carried. A negative
// dropPoint means it is never put down, a positive one is a drop along the line, and 0 is the
// entry, which has its own rules below.
std::optional<std::int64_t> VizuTrack::leftAt(std::int64_t cylinder, double t) const {
    const std::int64_t i = stageNumber(cylinder);
    const auto& lines = stages();
    if (i < 0 || !indexWithin(i, lines.size())) {
        return std::nullopt;
    }
    const StageLine& line = lines[static_cast<std::size_t>(i)];
    if (line.dropPoint < 0) {
        return std::nullopt;
    }
    // Moved slightly early so that at the pickup minute itself the cylinder already counts as
    // carried.
    const double pickup = line.pickupMin - timeEps;
    if (line.dropPoint > 0) {
        if (t >= line.dropMin - timeEps && pickup > t && pickup > line.dropMin) {
            return line.dropPoint;
        }
        return std::nullopt;
    }
    const auto& caveStages = input_.vizu->stages;
    const bool cached = indexWithin(line.stage, caveStages.size()) &&
                        caveStages[static_cast<std::size_t>(line.stage)].externalCacheDepthM;
    // A stage with an external cache depth lies at the entry from the start of the dive, whatever
    // drop time its line holds.
    const double dropMin = cached ? 0.0 : line.dropMin;
    if (t < dropMin - timeEps) {
        return std::nullopt;
    }
    // At the entry the stage stops counting as left at the pickup or at the exit, whichever comes
    // first.
    if (pickup > t && exitMin_ - timeEps > t && pickup > dropMin) {
        return 0;
    }
    return std::nullopt;
}

VizuTrack::State VizuTrack::at(double timeMin) const {
    State s;
    // NaN has to be caught here, because std::min below would pass it on into every later lookup.
    double t = std::isnan(timeMin) || timeMin < 0 ? 0.0 : timeMin;
    t = std::min(t, totalMin_);
    s.timeMin = t;
    const Pos p = position(t);
    s.phase = p.phase;
    s.from = p.from;
    s.to = p.to;
    s.f = p.f;
    std::tie(s.distanceM, s.depthM) = pointAt(p.from, p.to, p.f);
    const std::vector<double> bars = ownerBars(t);

    // The cylinder breathed is the one that gives the most gas over a short window ahead
    // (behind, at the very end), so a switch shows at once and ties keep input order.
    const double w0 = t + 0.05 <= totalMin_ ? t : std::max(t - 0.05, 0.0);
    std::int64_t breathing = -1;
    // Starting just above zero leaves breathing at -1 when nothing is drawn in the window, so no
    // cylinder is marked.
    double most = 1e-9;
    for (std::size_t k = 0; k < input_.cylinders.size(); ++k) {
        const std::int64_t src = source(static_cast<std::int64_t>(k));
        const double amount = run_->cylinderUntil(w0 + 0.05, src) - run_->cylinderUntil(w0, src);
        if (amount > most) {
            most = amount;
            breathing = static_cast<std::int64_t>(k);
        }
    }

    for (std::size_t k = 0; k < input_.cylinders.size(); ++k) {
        const auto index = static_cast<std::int64_t>(k);
        const Cylinder& cyl = input_.cylinders[k];
        CylinderState c;
        c.index = index;
        c.name = GasWords::shown(cyl.gas.name());
        c.role = roleOf(index);
        c.startBar = cyl.startPressureBar;
        c.volumeL = cyl.volumeL;
        c.bar = indexWithin(index, bars.size()) ? bars[k] : cyl.startPressureBar;
        // Pressure may be negative once a cylinder is breathed past empty, and the litres then go
        // negative with it: 12 L at -5 bar gives -60.
        c.litres = c.volumeL * c.bar;
        c.leftAt = leftAt(index, t);
        c.breathing = index == breathing;
        c.stage = stageNumber(index);
        s.cylinders.push_back(std::move(c));
    }

    const auto& through = result_.through;
    const bool in = p.phase == Phase::inbound || p.phase == Phase::hold;
    if (!vizu0_.empty() && p.phase != Phase::exit) {
        s.needL = wayOutNeedL(t, p);
    }
    s.availL = vizu0_.empty() ? 0.0 : availL(t);
    // On the way in and while holding, the turn rule and the reserve are added to the bare need:
    // with a factor of 1.5, a need of 1000 L and a reserve of 400 L, 1900 L are required.
    // Otherwise the need stands alone.
    s.requiredL = in ? ruleK_ * s.needL + reserveL_ : s.needL;
    const bool isShort = !vizu0_.empty() && p.phase != Phase::exit &&
                         s.requiredL - 1e-6 > s.availL &&
                         (!through || t >= through->backRt - timeEps);

    std::optional<AlertKind> first;
    if (!through) {
        const auto redFrom = in ? redFromMin() : std::nullopt;
        const bool zone = redFrom && t >= *redFrom - timeEps;
        s.red = zone || isShort;
        if (s.red) {
            first = in ? AlertKind::turn : AlertKind::exitShort;
        }
    } else if (in && !through->valid && t >= through->backRt - timeEps &&
               t < through->forwardRt - timeEps) {
        s.red = true;
        first = AlertKind::exitShort;
    } else {
        s.red = isShort;
        if (isShort) {
            first = AlertKind::exitShort;
        }
    }
    // At most one alert tells of the turn or the exit gas. It concerns no single cylinder, hence
    // the -1.
    if (first) {
        s.alerts.push_back({*first, -1, s.requiredL, s.availL});
    }

    // The stage gas breathed past empty, before the back gas takes it over.
    const double overflowL = orderShiftL(t);
    for (const CylinderState& c : s.cylinders) {
        if (c.role == Role::back && c.bar < -1e-6) {
            // Exactly empty back gas raises nothing; the pressure must be below zero. A stage at
            // zero alerts only while carried and only if stage gas was breathed past empty.
            s.alerts.push_back({AlertKind::backEmpty, c.index, 0, c.litres});
        } else if (c.role == Role::stage && c.bar <= 1e-6 && !c.leftAt && overflowL > timeEps) {
            s.alerts.push_back({AlertKind::stageEmpty, c.index, 0, c.litres});
        }
    }
    for (const StageLine& line : stages()) {
        // Once raised at the drop, this alert stays for the rest of the dive.
        if (line.overBreathed && t >= line.dropMin - timeEps && line.dropPoint > 0) {
            s.alerts.push_back({AlertKind::stageOverBreathed, line.cylinder, 0, 0});
        }
    }
    s.ownerOrder = overflowL > timeEps;
    return s;
}

// Inside the cave the depth comes from the position on the line. After the exit it is interpolated
// within the plan's steps, which is why steps marked inVizu are skipped.
double VizuTrack::depthNow(double timeMin) const {
    const State s = at(timeMin);
    const auto& steps = result_.plan.steps;
    if (s.phase != Phase::exit || steps.empty()) {
        return s.depthM;
    }
    const double t = s.timeMin;
    for (const PlanStep& step : steps) {
        if (step.inVizu) {
            continue;
        }
        // runtimeMin is the end of a step. One that ends at 50 after 4 minutes, going from 21 m to
        // 9 m, starts at 46, so at minute 47 a quarter is done and the depth is 18 m.
        const double start = step.runtimeMin - step.durationMin;
        if (t < start - timeEps || t > step.runtimeMin + timeEps) {
            continue;
        }
        // A step without length counts as finished, which also avoids dividing by zero.
        const double g =
            step.durationMin > timeEps ? std::clamp((t - start) / step.durationMin, 0.0, 1.0) : 1.0;
        return step.startDepth + (step.endDepth - step.startDepth) * g;
    }
    return t >= steps.back().runtimeMin - timeEps ? 0.0 : s.depthM;
}

// Edges are only as fine as the sampling: with a step of 1, red from 10.4 to 12.3 is reported as
// 11 to 13, and a red spell that falls between two samples is not seen.
std::vector<std::pair<double, double>> VizuTrack::redIntervals(double stepMin) const {
    std::vector<std::pair<double, double>> out;
    // Written as a negation so that a NaN step is refused too. An endless dive would keep the loop
    // below from finishing.
    if (!(stepMin > 0) || !std::isfinite(totalMin_)) {
        return out;
    }
    // A step too fine for the dive's length would sample without end; widen it instead.
    const double step = std::max(stepMin, totalMin_ / static_cast<double>(maxRedSamples - 1));
    bool inRed = false;
    double redStart = 0;
    const auto sample = [&](double t) {
        const bool red = at(t).red;
        if (red && !inRed) {
            inRed = true;
            redStart = t;
        } else if (!red && inRed) {
            out.emplace_back(redStart, t);
            inRed = false;
        }
    };
    for (std::int64_t i = 0;; ++i) {
        const double t = static_cast<double>(i) * step;
        if (t >= totalMin_) {
            break;
        }
        sample(t);
    }
    // The loop stops before the end, so the last moment is sampled on its own.
    sample(totalMin_);
    if (inRed) {
        out.emplace_back(redStart, totalMin_);
    }
    return out;
}

std::optional<double> VizuTrack::redToMin() const {
    // The outer optional tells whether the search has run, the inner one whether it found an end.
    // A dive without an end to its red zone is thus searched only once.
    if (!redToMin_) {
        std::optional<double> end;
        const auto& through = result_.through;
        const auto r = redFromMin();
        if (through && r && *r <= turnMin_ + timeEps) {
            const auto red = [&](double t) {
                return (!through->valid && through->backRt - timeEps <= t &&
                        t < through->forwardRt - timeEps) ||
                       shortAt(t);
            };
            double t = *r;
            // Each time is computed from the start, so rounding does not add up over many steps.
            // If red lasts past the turn, no end is given.
            for (std::int64_t i = 1; t <= turnMin_ + timeEps && red(t); ++i) {
                t = *r + 0.1 * static_cast<double>(i);
            }
            if (t <= turnMin_ + timeEps) {
                double lo = t - 0.1;
                double hi = t;
                // Forty halvings narrow the 0.1 minute bracket to about 1e-13, and hi, the side
                // that is no longer red, becomes the end.
                for (int i = 0; i < 40; ++i) {
                    const double mid = (lo + hi) / 2;
                    (red(mid) ? lo : hi) = mid;
                }
                end = hi;
            }
        }
        redToMin_ = end;
    }
    return *redToMin_;
}

std::optional<double> VizuTrack::redToM() const {
    const auto t = redToMin();
    if (!t) {
        return std::nullopt;
    }
    const Pos p = position(*t);
    return pointAt(p.from, p.to, p.f).first;
}

// Only stages below zero count: an 11 L stage at -20 bar adds 220 L, one at 30 bar adds nothing
// and does not offset it.
double VizuTrack::orderShiftL(double timeMin) const {
    const std::vector<double> raw = Vizu::barsAt(input_, planned_, pair_, *run_, timeMin);
    double over = 0;
    for (const std::int64_t c : stageCyl_) {
        if (indexWithin(c, raw.size()) && raw[static_cast<std::size_t>(c)] < 0) {
            over += -raw[static_cast<std::size_t>(c)] *
                    input_.cylinders[static_cast<std::size_t>(c)].volumeL;
        }
    }
    return over;
}

double VizuTrack::orderShiftBackBar(double timeMin) const {
    if (!indexWithin(back_, planned_.cylinders.size())) {
        return 0;
    }
    // Spreads the litres over the planned back volume: 220 L on 22 L is 10 bar. The floor of 0.1 L
    // keeps the division defined for a zero volume.
    return orderShiftL(timeMin) /
           std::max(planned_.cylinders[static_cast<std::size_t>(back_)].volumeL, 0.1);
}

bool VizuTrack::isEnabled(std::int64_t cylinder) const {
    return !indexWithin(cylinder, input_.cylinders.size()) ||
           input_.cylinders[static_cast<std::size_t>(cylinder)].enabled;
}

// The copies keep their index into input_.cylinders, so use c.index and not the position in this
// list for lookups.
std::vector<VizuTrack::CylinderState> VizuTrack::shown(const State& state) const {
    std::vector<CylinderState> out;
    for (const CylinderState& c : state.cylinders) {
        if (isEnabled(c.index)) {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<double> VizuTrack::barsAtPoint(std::int64_t point, bool inbound) const {
    if (!indexWithin(point, result_.points.size())) {
        return {};
    }
    const auto& row = result_.points[static_cast<std::size_t>(point)];
    return inbound ? row.barIn : row.barOut;
}

std::string VizuTrack::label(std::int64_t cylinder) const {
    if (!indexWithin(cylinder, input_.cylinders.size())) {
        return {};
    }
    const std::string name =
        GasWords::shown(input_.cylinders[static_cast<std::size_t>(cylinder)].gas.name());
    const std::int64_t i = stageNumber(cylinder);
    const VizuPlan& cave = *input_.vizu;
    if (i >= 0 && indexWithin(i, cave.stages.size())) {
        // A label from the entry drop takes precedence over the gas name and stage label built
        // below.
        if (auto cached = VizuEntryDrop::label(input_, cave.stages[static_cast<std::size_t>(i)])) {
            return *cached;
        }
    }
    if (roleOf(cylinder) == Role::stage) {
        const std::string stage = Vizu::stageLabel(input_, cave, i);
        return stage == name ? name : name + " " + stage;
    }
    return name;
}

// The index must be valid, since it is used directly; label() is the one that answers an unknown
// index with an empty string.
double VizuTrack::cylinderVolume(std::int64_t cylinder) const {
    return input_.cylinders[static_cast<std::size_t>(cylinder)].volumeL;
}

double VizuTrack::cylinderFill(std::int64_t cylinder) const {
    return input_.cylinders[static_cast<std::size_t>(cylinder)].startPressureBar;
}

GasWords::Fill VizuTrack::cylinderSet(std::int64_t cylinder) const {
    return fillOf(input_, cylinder);
}

GasWords::Fill VizuTrack::cylinderShortSet(std::int64_t cylinder) const {
    return cylinderSet(cylinder).keeping(GasRemaining::reserveBar(input_, cylinder));
}

} // namespace ostrakel
