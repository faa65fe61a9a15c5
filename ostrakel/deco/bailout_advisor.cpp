// Which open-circuit gases and cylinders a plan needs: bailout for a rebreather, bottom and
// deco gas for open circuit, sized by running the planner on probe plans.
#include "ostrakel/deco/bailout_advisor.hpp"

#include "ostrakel/deco/bailout_advisor_internal.hpp"
#include "ostrakel/deco/bailout_line_grade.hpp"
#include "ostrakel/deco/ccr_text.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/deco/gas_set_text.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/deco/planning_bailout.hpp"
#include "ostrakel/deco/schedule_display.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/deco/vizu_ccr_checks.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/gas/gas_selection.hpp"
#include "ostrakel/gas/icd_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/release_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/cancellation.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ostrakel::BailoutAdvisor {

namespace {

using detail::depthText;
using detail::pressureText;
using detail::rateText;
using detail::volumeText;
using Code = GasSetImpossible::Code;

// Tolerance for values that should land on a limit or a whole number. In floating point 0.29 * 100
// is 28.999999999999996, which std::floor alone turns into 28; with eps added first it stays 29.
constexpr double eps = 1e-9;
constexpr double densityCap = detail::bailoutDensityCap;
using detail::minBottomPpO2;
using detail::ocDensity;
constexpr double deepNoteDepth = 90;
constexpr double singleGasStopLimitMin = 5;
constexpr std::int64_t maxCylinders = PlanSettings::maxBailoutCylinders;
constexpr double probeCylinderL = 11.1;
/// The planner's cancellation text.
inline constexpr TextId cancelledText{311};

/// The caller cancelled between two planner runs; caught at the entry.
struct Cancelled {};

// Called ahead of the planner runs here. It throws instead of returning a flag, so sizing and the
// steps of advise stop at once and adviseOnce turns the exception into one result. A cancellation
// that arrives after the last poll has no effect on the advice.
void pollCancellation() {
    if (CancellationToken::current().isCancelled()) {
        throw Cancelled{};
    }
}

/// The open-circuit mix with helium added in steps of 5 %, its oxygen kept, until the
/// planner's own density check at the bottom passes: a proposal is judged by the dangers its
/// plan then reports, and nobody blends a 1 % helium top-up. The check compares the density as
/// shown, so a mix that passes there gains no helium from rounding. The mix itself when no
/// helium brings it there.
Gas withinDensity(const Gas& gas, double depth, const DiveEnvironment& env) {
    const double pressure = env.pressureAtDepth(depth);
    const auto over = [pressure](const Gas& mix) {
        return GasSelection::shownDensity(GasSelection::density(mix, pressure)) >
               GasSelection::densityRecommended;
    };
    if (!over(gas)) {
        return gas;
    }
    // The search works in whole percent, so repeated steps of 5 add up exactly and only the final
    // division by 100 rounds.
    const double o2 = std::round(gas.fO2 * 100);
    // Starts at the next multiple of five strictly above the present helium: 37 % gives (7 + 1) *
    // 5 = 40, and 35 % gives 40 as well. With 21 % oxygen the last mix tried is 21/75, because 80
    // would bring the sum to 101.
    for (double he = (std::floor(std::round(gas.fHe * 100) / 5) + 1) * 5; o2 + he <= 100; he += 5) {
        const Gas mix(o2 / 100, he / 100);
        if (!over(mix)) {
            return mix;
        }
    }
    return gas;
}

// Litres above the reserve, taken as water volume times pressure difference. 11.1 L at 200 bar
// with a 50 bar reserve gives 11.1 * 150 = 1665 L. A cylinder filled below the reserve counts as
// zero, so it cannot reduce the sum of the others.
double usable(const Cylinder& cylinder, double reserveBar) {
    return std::max(0.0, cylinder.volumeL * (cylinder.startPressureBar - reserveBar));
}

/// A planner run of a probe: the scenario it sized (none for open circuit) and its result.
struct Run {
    std::optional<BailoutSizing> kind;
    PlanResult result;
};

/// The open-circuit gas a run drew from the probe's cylinders other than the main one.
double bailoutLitres(const Run& run, std::size_t cylinders) {
    double litres = 0;
    for (const auto& usage : run.result.gasUsage) {
        // Index 0 is the main cylinder, where probe() puts it, so its gas stays out of the sum.
        // The upper bound drops entries that match no cylinder of the probe.
        if (usage.cylinderIndex > 0 && static_cast<std::size_t>(usage.cylinderIndex) < cylinders &&
            usage.litres > 0) {
            litres += usage.litres;
        }
    }
    return litres;
}

/// The runs of one probe, or the first planner error met when none succeeded.
struct Sized {
    std::vector<Run> runs;
    // Can be set while runs is not empty, when one scenario failed and another succeeded. advise
    // reads it only through failed(), that is, when no run is left.
    std::optional<WarningArg> firstError;
};

/// The error of a failed result kept by what it was written from, as far as the result knows.
std::optional<WarningArg> keptError(const PlanResult& result) {
    if (!result.error) {
        return std::nullopt;
    }
    return failureWarning(*result.error, result.warnings).kept();
}

/// The gas a run of the advice, its amount and where it is switched to.
struct GasNeed {
    // The switch depth is not kept here; the sorting and the gas table look it up through
    // switchOf.
    Gas gas;
    double litres;
};

/// One run of the advisor over a plan: the state of the steps, nothing kept afterwards.
class AdviceRun {
public:
    // s_ and env_ refer into the member in_, so in_ has to be declared, and therefore initialised,
    // before them. original_, caps_ and mixes_ refer to the caller's objects, which must outlive
    // the run. kitMain ends up in one place only: as kit_ for open circuit, or as the gas in loop_
    // for a rebreather.
    AdviceRun(const PlanInput& input, const std::optional<GasCapabilities>& caps,
              const std::optional<FixedMixes>& mixes, bool certifyOwn,
              const std::optional<Cylinder>& kitMain)
        : original_(input), in_(input.withMinimumSwitchTime()), s_(in_.settings), env_(in_.env),
          caps_(caps), mixes_(mixes), certifyOwn_(certifyOwn), ccr_(in_.isCCR()),
          kit_(in_.isCCR() ? std::nullopt : kitMain),
          loop_(in_.isCCR() && kitMain ? std::optional<Gas>(kitMain->gas) : std::nullopt),
          gasMode_(s_.gasSetGasMode.value_or(GasSelectionMode::agency)),
          diluentMode_(s_.gasSetDiluentMode.value_or(GasSelectionMode::density)),
          set_(ProposalCylinders::of()), fill_(set_.fillBar) {}

    // To be called once per object: it adds to bottomMinutes_, list_, notes_ and certification_
    // without clearing them first, and moves both note lists into the result.
    AdviceResult advise();

private:
    // Reasons are written from the plan as it was handed in, not from in_ with its adjusted switch
    // time.
    AdviceResult impossible(Code code) const {
        return AdviceResult{std::nullopt, GasSetImpossible::of(code, original_)};
    }
    AdviceResult impossible(Code code, const std::optional<WarningArg>& detail) const {
        return AdviceResult{std::nullopt, detail ? GasSetImpossible::of(code, original_, *detail)
                                                 : GasSetImpossible::of(code, original_)};
    }

    Gas certified(const Gas& gas, bool loop, GasSelectionMode mode);
    std::pair<double, std::optional<double>> switchOf(const Gas& gas) const;
    PlanInput probe() const;
    Sized sizing(const PlanInput& probe) const;
    AdviceResult failed(const PlanInput& probe, const Sized& sized) const;
    static const Run& worstOf(const std::vector<Run>& runs, std::size_t cylinders);

    const PlanInput& original_;
    const PlanInput in_;
    const PlanSettings& s_;
    const DiveEnvironment& env_;
    const std::optional<GasCapabilities>& caps_;
    const std::optional<FixedMixes>& mixes_;
    const bool certifyOwn_;
    const bool ccr_;
    /// The diver's main set, sized before any set of the offer.
    const std::optional<Cylinder> kit_;
    /// The diluent the plan's loop keeps whatever the advice proposes for it.
    const std::optional<Gas> loop_;
    const GasSelectionMode gasMode_;
    const GasSelectionMode diluentMode_;
    /// Taken once, so one run proposes from one set whatever the units do meanwhile.
    const ProposalCylinders& set_;
    const double fill_;

    // Set in step 1. certified, switchOf and the later steps read it, so none of them may run
    // earlier.
    double maxDepth_ = 0;
    double bottomMinutes_ = 0;
    // Index into in_.cylinders of the main cylinder, empty when the plan has none. It is set even
    // when that cylinder is disabled or its gas does not suit, because its size and identifier are
    // still used.
    std::optional<std::size_t> own_;
    Gas main_{0, 0};
    // The own main gas passed its check. main_ can still differ from it when certifyOwn_ put a
    // nitrox in its place, so ownSuffices compares the mixes again.
    bool kept_ = false;
    // The gases besides main_. For a rebreather the first entry is the bailout bottom gas with
    // switch depth 0, and the deco gases follow; steps 7 and 9 rely on that through list_.front().
    std::vector<DecoGasEntry> list_;
    std::vector<std::string> certification_;
    // For a rebreather certified can run twice, for the diluent and for the bailout gas; the flag
    // keeps the note from appearing twice.
    bool certTrimixNoted_ = false;
    std::vector<std::string> notes_;
    std::vector<Cylinder> carried_;
    // Fixed once in step 10, so both probes of a run give the main cylinder the same identifier.
    Uuid ownId_;
    double margin_ = 1.0;
};

// Replaces a helium mix by the richest nitrox that fits when the certification excludes trimix.
// When none fits, the helium mix is returned unchanged and a certification note says so. A call
// therefore matters for its note as well as for its result, and it needs maxDepth_ to be set.
Gas AdviceRun::certified(const Gas& gas, bool loop, GasSelectionMode mode) {
    if (!caps_ || caps_->trimix || !(gas.fHe > 0)) {
        return gas;
    }
    // A diluent is also held to the setpoint, so that at the deepest point its own oxygen pressure
    // does not exceed what the loop should hold.
    const double limit = loop ? std::min(s_.bottomPpO2Max, s_.bottomSetpoint) : s_.bottomPpO2Max;
    const double cap = loop ? 21 : 40;
    const double pressure = env_.pressureAtDepth(maxDepth_);
    // The smallest of three limits in whole percent, rounded down. At 4 bar with a limit of 1.4
    // bar the pressure allows 35 %; with a cap of 40 and a certified 40 % the result is nitrox 35.
    // For a loop the cap of 21 and the test below leave 21 % as the one possible value.
    const double percent = std::min({cap, std::floor(caps_->maxOxygenFraction * 100 + eps),
                                     std::floor(limit / pressure * 100 + eps)});
    if (percent >= 21) {
        const Gas nitrox(percent / 100, 0);
        const double ppO2 = pressure * nitrox.fO2;
        bool fits = ppO2 <= s_.bottomPpO2Max + eps &&
                    detail::narcoticDepth(nitrox, maxDepth_, s_, env_) <= s_.endLimit + eps;
        if (fits && loop) {
            // Density decides only in density mode. A diluent is judged by the density of the loop
            // gas at the setpoint, an open-circuit gas by its own density and by a lower limit on
            // its oxygen pressure.
            fits = (mode != GasSelectionMode::density ||
                    GasSelection::loopDensity(nitrox, s_.bottomSetpoint, maxDepth_, env_) <=
                        densityCap) &&
                   nitrox.fN2() > 1e-6;
        } else if (fits) {
            fits = ppO2 >= minBottomPpO2 && (mode != GasSelectionMode::density ||
                                             ocDensity(nitrox, maxDepth_, env_) <= densityCap);
        }
        if (fits) {
            return nitrox;
        }
    }
    if (!certTrimixNoted_) {
        certTrimixNoted_ = true;
        certification_.push_back(
            I18n::text(GasSetText::certTrimix, depthText(maxDepth_), depthText(s_.endLimit),
                       depthText(CertLimits::maxNitroxDepth(s_, env_, *caps_))));
    }
    return gas;
}

// Where a gas is switched to, and its own switch ppO2 if it has one. A gas in list_ keeps the
// depth it was chosen with; others, such as a carried cylinder of a different mix, get a depth
// derived from their oxygen. Depth 0 means that the gas is breathed from the start, not that it is
// switched to at the surface.
std::pair<double, std::optional<double>> AdviceRun::switchOf(const Gas& gas) const {
    for (const auto& entry : list_) {
        if (sameMix(entry.gas, gas)) {
            return {entry.switchDepthM, entry.switchPpO2};
        }
    }
    double depth = gas.fO2 > 0
                       ? env_.depthAtPressure(
                             (s_.decoSwitchPpO2 + PlanSettings::switchPpO2AllowanceBar) / gas.fO2)
                       : 0;
    // Rounds towards the surface onto the stop grid, so the switch does not exceed the oxygen
    // limit. With stops every 3 m, 22.4 m becomes floor(7.47) * 3 = 21 m.
    depth = std::floor(depth / s_.stopIncrement + eps) * s_.stopIncrement;
    // A gas breathable at the deepest point needs no switch on the way up and counts as a bottom
    // gas. A depth that is not finite or is negative falls back to 0 in the same way.
    if (!std::isfinite(depth) || depth < 0 || depth >= maxDepth_ - 1e-6) {
        depth = 0;
    }
    return {depth, std::nullopt};
}

// Builds the plan that is sized: the main cylinder at index 0, then the carried ones, then one
// cylinder for each gas of list_ that is not carried yet. The code that reads gasUsage depends on
// this order. main_, list_, carried_ and ownId_ must be settled first; step 12 calls it again
// after list_ has grown.
PlanInput AdviceRun::probe() const {
    PlanInput p = in_;
    auto& settings = p.settings;
    // An exit mode leaves the turn point unset. Without one, an unset choice counts as true, so
    // the turn point is sized unless the plan declines it.
    settings.bailoutTurnPoint =
        s_.bailoutExitMode ? std::nullopt : std::optional<bool>(s_.bailoutTurnPoint.value_or(true));
    settings.bailoutLostCylinderId.reset();

    const Cylinder* own = own_ ? &in_.cylinders[*own_] : nullptr;
    std::vector<Cylinder> cylinders;
    // The own cylinder gives the size and pressure even when its gas was replaced, then the
    // diver's main set, and last a default size at the proposal's fill pressure.
    const Cylinder* sized = own ? own : (kit_ ? &*kit_ : nullptr);
    cylinders.emplace_back(ownId_, main_, ccr_ ? GasRole::diluent : GasRole::bottom,
                           sized ? sized->volumeL : (ccr_ ? 3.0 : 24.0),
                           sized ? sized->startPressureBar : fill_, true);
    cylinders.insert(cylinders.end(), carried_.begin(), carried_.end());
    for (const auto& entry : list_) {
        const bool isCarried = std::any_of(carried_.begin(), carried_.end(), [&](const auto& c) {
            return sameMix(c.gas, entry.gas);
        });
        // On open circuit a deco gas equal to the main gas is already in cylinder 0. A rebreather
        // still gets a separate bailout cylinder for it, because use of cylinder 0 is not counted
        // as bailout.
        if (isCarried || (!ccr_ && sameMix(entry.gas, main_))) {
            continue;
        }
        Cylinder& added = cylinders.emplace_back(Uuid::random(), entry.gas,
                                                 ccr_ ? GasRole::bailout : GasRole::deco,
                                                 probeCylinderL, fill_, true);
        added.switchPpO2 = entry.switchPpO2;
    }
    p.cylinders = std::move(cylinders);
    // The cylinder list was rebuilt, so the old indices would point at other gases. All levels now
    // breathe the main cylinder.
    for (auto& level : p.levels) {
        level.cylinderIndex = 0;
    }
    return p;
}

Sized AdviceRun::sizing(const PlanInput& probe) const {
    Sized sized;
    // Keeps successful runs only. A scenario without a result is skipped silently, and of several
    // errors the first one stays as the reason.
    const auto keep = [&](std::optional<BailoutSizing> kind, std::optional<PlanResult> result) {
        if (!result) {
            return;
        }
        if (result->error) {
            if (!sized.firstError) {
                sized.firstError = keptError(*result);
            }
            return;
        }
        sized.runs.push_back(Run{kind, std::move(*result)});
    };
    if (!ccr_) {
        pollCancellation();
        keep(std::nullopt, Planning::plan(probe));
        return sized;
    }
    if (probe.vizu) {
        // Along a cave route the worst bailout point is found by the cave engine; the open-water
        // scenarios only supply the reason when it finds none.
        pollCancellation();
        if (auto worst = Vizu::worstBailout(probe); worst && !worst->error) {
            sized.runs.push_back(Run{BailoutSizing::vizu, std::move(*worst)});
            return sized;
        }
        // These runs are not added to sized.runs, even when they succeed, so a cave route without
        // a worst point ends in failed().
        for (auto& scenario : sizingScenarios(probe)) {
            pollCancellation();
            auto result = Planning::bailout(scenario.input, false);
            if (result && result->error && !sized.firstError) {
                sized.firstError = keptError(*result);
            }
        }
        return sized;
    }
    for (auto& scenario : sizingScenarios(probe)) {
        pollCancellation();
        keep(scenario.kind, Planning::bailout(scenario.input, false));
    }
    return sized;
}

AdviceResult AdviceRun::failed(const PlanInput& probe, const Sized& sized) const {
    return impossible(probe.vizu ? Code::vizu : Code::planFailed, sized.firstError);
}

// The run with the most bailout gas; at equal litres the longer decompression wins. runs must not
// be empty. The reference points into the vector, so advise has to call this again after it
// replaces sized.
const Run& AdviceRun::worstOf(const std::vector<Run>& runs, std::size_t cylinders) {
    const Run* worst = &runs.front();
    double worstLitres = bailoutLitres(*worst, cylinders);
    for (const auto& run : runs) {
        const double litres = bailoutLitres(run, cylinders);
        if (litres > worstLitres ||
            (litres == worstLitres && run.result.decoTimeMin > worst->result.decoTimeMin)) {
            worst = &run;
            worstLitres = litres;
        }
    }
    return *worst;
}

// Each step builds on members filled by earlier ones: depth, main gas, bailout and deco gases,
// carried cylinders, then the probe and its runs. From step 14 on the planner's litres become
// cylinders, proposals and notes. A return before the scenarios carries a reason and no advice;
// the returns at the end carry an advice, with a reason beside it when a limit is broken.
AdviceResult AdviceRun::advise() {
    // Step 1: what can be advised at all.
    if (s_.reserveBar >= fill_) {
        return impossible(Code::reserve);
    }
    if (in_.levels.empty()) {
        return impossible(Code::noRoute);
    }
    maxDepth_ = in_.levels.front().depthM;
    for (const auto& level : in_.levels) {
        maxDepth_ = std::max(maxDepth_, level.depthM);
        bottomMinutes_ += level.durationMin;
    }
    // Written as a negation so that a depth that is not a number is refused too.
    if (!(maxDepth_ > 0)) {
        return impossible(Code::noRoute);
    }

    // Steps 2 to 4: the main gas, the own one when it suits.
    if (ccr_) {
        // A rebreather takes the first bottom or diluent cylinder in the list; open circuit takes
        // the cylinder breathed on the first level, if its index is within the list.
        for (std::size_t i = 0; i < in_.cylinders.size(); ++i) {
            const auto role = in_.cylinders[i].role;
            if (role == GasRole::bottom || role == GasRole::diluent) {
                own_ = i;
                break;
            }
        }
    } else if (const auto index = in_.levels.front().cylinderIndex;
               index >= 0 && static_cast<std::size_t>(index) < in_.cylinders.size()) {
        own_ = static_cast<std::size_t>(index);
    }
    const Cylinder* own = own_ ? &in_.cylinders[*own_] : nullptr;
    const GasSelectionMode mainMode = ccr_ ? diluentMode_ : gasMode_;
    const bool mainDensity = mainMode == GasSelectionMode::density;
    if (own && own->enabled &&
        (ccr_ ? diluentSuits(own->gas, maxDepth_, s_, env_, mainDensity)
              : bottomSuits(own->gas, maxDepth_, s_, env_, mainDensity))) {
        kept_ = true;
        // Called even when certifyOwn_ is false and the result is discarded, because it may add
        // the certification note. Whether certification_ is empty is also passed to
        // CertLimits::decoGases in step 6.
        const auto certifiedOwn = certified(own->gas, ccr_, mainMode);
        main_ = certifyOwn_ ? certifiedOwn : own->gas;
    } else if (!ccr_ && mixes_ && mixes_->bottom) {
        // A fixed bottom mix is taken exactly as given, without the helium steps or the
        // certification.
        main_ = *mixes_->bottom;
    } else {
        const auto chosen =
            GasSelection::bottomMix(mainMode, maxDepth_, bottomMinutes_, s_, env_,
                                    ccr_ ? std::optional<double>(s_.bottomSetpoint) : std::nullopt);
        if (!chosen) {
            return impossible(Code::noMix);
        }
        // Helium for density comes before the certification, so certified sees the mix that would
        // really be proposed. The diluent skips the density step.
        main_ = certified(ccr_ ? *chosen : withinDensity(*chosen, maxDepth_, env_), ccr_, mainMode);
    }

    // Step 5: the bailout bottom gas of a rebreather, safe to switch to from the loop.
    if (ccr_) {
        // In density mode the search starts from the diluent itself; in other modes a separate
        // open-circuit bottom gas is chosen and certified first. A fixed mix bypasses both, and
        // the helium steps below as well.
        Gas bottom = main_;
        if (mixes_ && mixes_->bottom) {
            bottom = *mixes_->bottom;
        } else {
            if (gasMode_ != GasSelectionMode::density) {
                const auto chosen = GasSelection::bottomMix(gasMode_, maxDepth_, bottomMinutes_, s_,
                                                            env_, std::nullopt);
                if (!chosen) {
                    return impossible(Code::noMix);
                }
                bottom = certified(*chosen, false, gasMode_);
            }
            // A bailout the plan then warns of (a switch off the loop that raises nitrogen
            // against helium, a gas too dense to breathe hard at the bottom) is a proposal the
            // diver has to correct: more helium, in the same steps, until the plan raises
            // neither.
            const double pressure = env_.pressureAtDepth(maxDepth_);
            // Judged from the diluent the loop will breathe, which the diver's own may be.
            const Gas loop = loop_.value_or(main_);
            const auto level = [&](const Gas& gas) {
                return IcdRule::check(loop, gas, maxDepth_).level;
            };
            const auto clean = [&](const Gas& gas) {
                return level(gas) == IcdRule::Level::ok &&
                       GasSelection::shownDensity(GasSelection::density(gas, pressure)) <=
                           GasSelection::densityRecommended + 1e-9;
            };
            // Tries more helium only while one step of 5 % still stays within 60 %. The small
            // excess in the limit lets a sum of exactly 0.60 pass despite rounding.
            if (!clean(bottom) && bottom.fHe + 0.05 <= 0.600000001) {
                // Short of a clean step: the first whose switch raises no warning, else the
                // first that is not dangerous.
                const auto rank = [&](const Gas& gas) {
                    return clean(gas)                              ? 0
                           : level(gas) == IcdRule::Level::ok      ? 1
                           : level(gas) == IcdRule::Level::warning ? 2
                                                                   : 3;
                };
                // Oxygen stays fixed in whole percent and helium grows from its present value:
                // 18/35 leads to 18/40, 18/45 and so on up to 18/60, where the inner test ends the
                // search. The loop condition also keeps oxygen and helium together at 95 % or
                // less.
                const double o2 = roundHalfAway(bottom.fO2 * 100) / 100;
                Gas best = bottom;
                Gas previous = bottom;
                while (rank(best) > 0 && previous.fO2 + previous.fHe + 0.05 <= 0.9500000009999999) {
                    const Gas candidate(o2, (roundHalfAway(previous.fHe * 100) + 5) / 100);
                    // Strictly smaller, so among mixes of equal rank the one with the least helium
                    // stays. If no step improves on the start, the original gas is kept.
                    if (rank(candidate) < rank(best)) {
                        best = candidate;
                    }
                    if (!(candidate.fHe + 0.05 <= 0.600000001)) {
                        break;
                    }
                    previous = candidate;
                }
                bottom = best;
            }
        }
        // Has to be added before the deco gases, since step 7 and the first-gas note read it as
        // list_.front().
        list_.push_back(DecoGasEntry{bottom, 0, std::nullopt});
    }

    // Steps 6 and 7: deco gases within the certification.
    const bool fixedDeco = mixes_ && mixes_->deco;
    const std::vector<DecoGasEntry> decoList =
        fixedDeco ? *mixes_->deco : GasSelection::decoSet(gasMode_, maxDepth_, s_, env_);
    const std::vector<DecoGasEntry> allowed =
        caps_ ? CertLimits::decoGases(decoList, *caps_, !certification_.empty()) : decoList;
    // Explains the deco gases that the certification took out, split by whether an enabled
    // cylinder of the plan other than a main one still holds the mix.
    if (allowed.size() < decoList.size()) {
        std::string removed;
        std::string carried;
        for (const auto& entry : decoList) {
            const bool kept = std::any_of(allowed.begin(), allowed.end(),
                                          [&](const auto& a) { return sameMix(a.gas, entry.gas); });
            if (kept) {
                continue;
            }
            // A gas the diver's own set still carries is planned with: saying it was removed
            // would contradict the set on the same screen.
            const bool inSet =
                std::any_of(in_.cylinders.begin(), in_.cylinders.end(), [&](const auto& c) {
                    return c.enabled && c.role != GasRole::bottom && c.role != GasRole::diluent &&
                           sameMix(c.gas, entry.gas);
                });
            std::string& names = inSet ? carried : removed;
            names += (names.empty() ? "" : ", ") + entry.gas.name();
        }
        if (!carried.empty()) {
            certification_.push_back(I18n::text(ReleaseText::certDecoCarried, carried));
        }
        if (removed.empty()) {
            // Every gas beyond the certification is the diver's own: nothing was removed.
        } else if (allowed.empty()) {
            certification_.push_back(I18n::text(ReleaseText::certDecoNone, removed));
        } else {
            std::string names;
            for (const auto& entry : allowed) {
                names += (names.empty() ? "" : ", ") + entry.gas.name();
            }
            certification_.push_back(I18n::text(GasSetText::certDeco, names, removed));
        }
    }
    if (fixedDeco || (caps_ && !caps_->trimix)) {
        list_.insert(list_.end(), allowed.begin(), allowed.end());
    } else {
        // On a rebreather the deco switches start from the bailout bottom gas, since the diver has
        // already left the loop by then. Fixed deco mixes, and a certification without trimix,
        // skip this filter.
        const Gas from = ccr_ ? list_.front().gas : main_;
        const auto safe = GasSelection::icdSafe(from, allowed, gasMode_, maxDepth_, s_, env_);
        list_.insert(list_.end(), safe.begin(), safe.end());
    }

    // Step 8: certification notes in their fixed order.
    if (caps_ && caps_->maxDepthM && *caps_->maxDepthM + eps < maxDepth_) {
        certification_.insert(
            certification_.begin(),
            I18n::text(GasSetText::certDepth, depthText(maxDepth_), depthText(*caps_->maxDepthM)));
    }
    // Both notes go in at the front, the rebreather one last, so it comes first, then the depth
    // note, then those from the gas choice.
    if (ccr_ && caps_ && !caps_->ccr) {
        certification_.insert(certification_.begin(), I18n::text(GasSetText::certCcr));
    }

    // Step 9: notes on the gas breathed first and on the depth.
    const Gas firstGas = ccr_ ? list_.front().gas : main_;
    if (firstGas.fO2 < minBottomPpO2) {
        notes_.push_back(I18n::text(GasAgencyText::hypoxic, firstGas.name(),
                                    GasSetReview::hypoxicDepthText(firstGas, env_)));
    }
    if (maxDepth_ > deepNoteDepth) {
        notes_.push_back(I18n::text(CcrText::adviceDeep, depthText(deepNoteDepth)));
    }

    // Step 10: the cylinders already carried and the margin.
    for (std::size_t i = 0; i < in_.cylinders.size(); ++i) {
        const auto& c = in_.cylinders[i];
        const bool isOwn = own && c.id == own->id;
        // The own main cylinder is left out because the probe adds it separately. Further bottom
        // cylinders count as carried only on open circuit; diluents are not counted for either.
        if (c.enabled && !isOwn &&
            (c.role == GasRole::bailout || c.role == GasRole::deco ||
             (!ccr_ && c.role == GasRole::bottom))) {
            carried_.push_back(c);
        }
    }
    ownId_ = own ? own->id : Uuid::random();
    if (ccr_ && in_.vizu) {
        // A cave line's check takes its own margin on top of every rate it plans with.
        const double line = in_.vizu->bailout.margin;
        // A line margin that is not finite, or is 1 or less, counts as 1, so it cannot shrink the
        // need.
        margin_ = std::isfinite(line) && line > 1 ? line : 1.0;
    } else {
        // The factor applies only to a rebreather plan with neither a bailout rate nor a positive
        // stored rule; where one of these is given, the litres are taken as planned.
        margin_ =
            ccr_ && !s_.bailoutSAC && !(s_.sacRuleStored && *s_.sacRuleStored > 0) ? margin : 1.0;
    }

    // Steps 11 and 12: size the probe, once more with nitrox 50 when one gas leaves long stops.
    PlanInput probePlan = probe();
    if (const auto invalid = validationProblem(probePlan)) {
        return impossible(Code::invalid, invalid);
    }
    Sized sized = sizing(probePlan);
    if (sized.runs.empty()) {
        return failed(probePlan, sized);
    }
    const Run* worst = &worstOf(sized.runs, probePlan.cylinders.size());
    // Only when the bailout bottom gas is alone in list_ and the worst run stops for more than
    // five minutes. The note is written from the first result, before sized is replaced; after
    // that worst would point into freed runs, so it is looked up again below.
    if (ccr_ && list_.size() == 1 && worst->result.stopTimeMin > singleGasStopLimitMin) {
        notes_.push_back(singleGasStopsNote(worst->result));
        const Gas ean50(0.5, 0);
        list_.push_back(DecoGasEntry{
            ean50,
            GasSelection::switchDepth(ean50,
                                      s_.decoSwitchPpO2 + PlanSettings::switchPpO2AllowanceBar,
                                      GasSelectionMode::agency, s_, env_),
            std::nullopt});
        probePlan = probe();
        sized = sizing(probePlan);
        if (sized.runs.empty()) {
            return failed(probePlan, sized);
        }
        worst = &worstOf(sized.runs, probePlan.cylinders.size());
    }
    if (worst->result.error) {
        return impossible(Code::planFailed, keptError(worst->result));
    }
    const std::size_t probeCylinders = probePlan.cylinders.size();

    // Step 14: the scenarios.
    std::vector<BailoutAdvice::Scenario> scenarios;
    std::optional<BailoutAdvice::Scenario> worstScenario;
    if (ccr_) {
        for (const auto& run : sized.runs) {
            // Rebreather runs always have a kind, set by sizing, so it can be read here without a
            // check.
            scenarios.push_back(BailoutAdvice::Scenario{
                *run.kind, scenarioDepth(probePlan, *run.kind),
                margin_ * bailoutLitres(run, probeCylinders), run.result.decoTimeMin});
        }
        for (const auto& scenario : scenarios) {
            // The same order as in worstOf: litres first, then the longer decompression. One
            // margin applies to all scenarios.
            if (!worstScenario || scenario.litres > worstScenario->litres ||
                (scenario.litres == worstScenario->litres &&
                 scenario.ttsMin > worstScenario->ttsMin)) {
                worstScenario = scenario;
            }
        }
    }

    // Step 15: litres per gas, the largest over the runs, in breathing order.
    std::vector<GasNeed> needs;
    // Cylinders of one mix are added up within a run, but across runs the largest amount counts,
    // since the loop fails only once. A run using 600 + 400 L of a mix and another using 1200 L
    // give a need of 1200 L, not 2200 L.
    for (const auto& run : sized.runs) {
        std::vector<GasNeed> inRun;
        for (const auto& usage : run.result.gasUsage) {
            if (usage.cylinderIndex < 1 ||
                static_cast<std::size_t>(usage.cylinderIndex) >= probeCylinders ||
                !(usage.litres > 0)) {
                continue;
            }
            const Gas& gas = probePlan.cylinders[static_cast<std::size_t>(usage.cylinderIndex)].gas;
            auto at = std::find_if(inRun.begin(), inRun.end(),
                                   [&](const auto& n) { return sameMix(n.gas, gas); });
            if (at == inRun.end()) {
                inRun.push_back(GasNeed{gas, usage.litres});
            } else {
                at->litres += usage.litres;
            }
        }
        for (const auto& need : inRun) {
            auto at = std::find_if(needs.begin(), needs.end(),
                                   [&](const auto& n) { return sameMix(n.gas, need.gas); });
            if (at == needs.end()) {
                needs.push_back(need);
            } else {
                at->litres = std::max(at->litres, need.litres);
            }
        }
    }
    const auto orderKey = [&](const Gas& gas) {
        const double depth = switchOf(gas).first;
        // Depth 0 stands for breathed first, so it is mapped above any real depth. Switch depths
        // of 6, 0 and 21 m sort as 0, 21, 6; at equal depth the mix with less oxygen comes first.
        return depth == 0 ? std::numeric_limits<double>::max() : depth;
    };
    std::stable_sort(needs.begin(), needs.end(), [&](const GasNeed& a, const GasNeed& b) {
        const double ka = orderKey(a.gas);
        const double kb = orderKey(b.gas);
        if (ka != kb) {
            return ka > kb;
        }
        return a.gas.fO2 < b.gas.fO2;
    });

    // Step 16: new cylinders per gas within the budget, one each first.
    const double reserve = s_.reserveBar;
    std::vector<CylinderCount> counts;
    std::vector<double> carriedUsable;
    std::vector<double> carriedVolume;
    std::vector<std::optional<double>> firstCarried;
    for (const auto& need : needs) {
        double litres = 0;
        double volume = 0;
        std::optional<double> first;
        for (const auto& c : carried_) {
            if (sameMix(c.gas, need.gas)) {
                litres += usable(c, reserve);
                volume += c.volumeL;
                if (!first) {
                    first = c.volumeL;
                }
            }
        }
        carriedUsable.push_back(litres);
        carriedVolume.push_back(volume);
        firstCarried.push_back(first);
        // The margin applies to the whole need before the carried gas is taken off. With a margin
        // of 1.5, a need of 1000 L and 600 L carried leave 900 L for new cylinders.
        const double needed = margin_ * need.litres - litres;
        counts.push_back(needed > 1e-6 ? cylindersFor(needed, reserve, set_) : CylinderCount{0, 0});
    }
    // Goes negative when more cylinders are carried than the limit allows; both passes below then
    // grant nothing.
    std::int64_t budget = maxCylinders - static_cast<std::int64_t>(carried_.size());
    std::vector<std::int64_t> granted(needs.size(), 0);
    // One cylinder for each gas comes before a second of any. With a budget of 3 and counts of 3
    // and 2, this pass grants 1 and 1, and the next gives the last one to the first gas. The
    // result, 2 and 1, is short of the counts, so truncated is set.
    for (std::size_t i = 0; i < needs.size(); ++i) {
        if (counts[i].count >= 1 && budget >= 1) {
            granted[i] = 1;
            --budget;
        }
    }
    for (std::size_t i = 0; i < needs.size(); ++i) {
        if (budget > 0) {
            const std::int64_t extra = std::min(counts[i].count - granted[i], budget);
            if (extra > 0) {
                granted[i] += extra;
                budget -= extra;
            }
        }
    }
    bool truncated = false;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        truncated = truncated || granted[i] < counts[i].count;
    }

    // Step 17: the proposals and the gas table.
    std::vector<BailoutAdvice::Proposal> missing;
    std::vector<BailoutAdvice::Item> items;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const auto& need = needs[i];
        const auto [switchDepth, switchPpO2] = switchOf(need.gas);
        // Oxygen pressure, narcotic depth and density are worked out at the switch depth, or at
        // the deepest point for a gas breathed from the start.
        const double useDepth = switchDepth > 0 ? switchDepth : maxDepth_;
        for (std::int64_t k = 0; k < granted[i]; ++k) {
            missing.push_back(proposal(ccr_ ? GasRole::bailout : GasRole::deco, need.gas,
                                       counts[i].sizeL, fill_, switchDepth, useDepth, s_, env_,
                                       std::nullopt, switchPpO2, std::nullopt));
        }
        const TextId purpose = switchDepth == 0   ? BailoutAdviceText::purposeBottom
                               : need.gas.fHe > 0 ? BailoutAdviceText::purposeTravel
                                                  : BailoutAdviceText::purposeDeco;
        const double required = margin_ * need.litres;
        const double size = counts[i].count >= 1 ? counts[i].sizeL : firstCarried[i].value_or(0.0);
        // All the water volume for this gas, new and carried, counted before the cylinder limit.
        // 3330 L over two cylinders of 11.1 L gives 3330 / 22.2 = 150 bar. The lower bound of 0.1
        // prevents a division by zero.
        const double water =
            static_cast<double>(counts[i].count) * counts[i].sizeL + carriedVolume[i];
        items.push_back(BailoutAdvice::Item{need.gas, I18n::text(purpose), switchDepth, need.litres,
                                            required, size, required / std::max(water, 0.1),
                                            carriedUsable[i], counts[i].count});
    }
    if (truncated) {
        notes_.push_back(I18n::text(CcrText::adviceCap));
    }

    // Step 19: the main gas the dive breathes.
    double mainLitres = 0;
    const auto firstMainUse = [](const PlanResult& result) {
        for (const auto& usage : result.gasUsage) {
            if (usage.cylinderIndex == 0) {
                return usage.litres;
            }
        }
        return 0.0;
    };
    if (ccr_) {
        pollCancellation();
        // The bailout runs do not show the normal dive, so the probe is planned once more on the
        // loop to find the diluent use. Half as much again is added unless the plan sets a bailout
        // rate.
        mainLitres = firstMainUse(Planning::plan(probePlan)) * (s_.bailoutSAC ? 1.0 : 1.5);
    } else {
        mainLitres = firstMainUse(worst->result);
    }

    // Steps 20 to 22: whether the own main cylinder holds it, else a new one.
    const bool ownSuffices =
        kept_ && own && sameMix(own->gas, main_) && usable(*own, reserve) >= mainLitres - eps;
    const double usablePressure = fill_ - reserve;
    double volume = 0;
    if (ccr_) {
        // The largest size stands if none holds the gas; otherwise the first in the list that does
        // is taken.
        volume = set_.diluentSizesL.back();
        for (const double size : set_.diluentSizesL) {
            if (size * usablePressure >= mainLitres - eps) {
                volume = size;
                break;
            }
        }
    } else {
        const auto count = cylindersFor(mainLitres, reserve, set_);
        // The total water volume of the main set, limited to maxMainCylinders of the largest size.
        // A need beyond that is reported through mainOverCap.
        volume = std::min(static_cast<double>(count.count) * count.sizeL,
                          static_cast<double>(maxMainCylinders) * set_.largestL());
    }
    const double mainCapLitres =
        static_cast<double>(maxMainCylinders) * set_.largestL() * usablePressure;
    const bool mainOverCap = !ccr_ && !ownSuffices && mainCapLitres < mainLitres - eps;
    if (mainOverCap) {
        const Cylinder largest(Uuid::random(), main_, GasRole::bottom, set_.largestL(), fill_,
                               true);
        notes_.push_back(I18n::text(GasSetText::mainBeyondReserve,
                                    PlanFormatter::gasFullName(main_), volumeText(mainLitres),
                                    std::to_string(maxMainCylinders) + " × " + SetName::of(largest),
                                    volumeText(mainCapLitres), pressureText(reserve)));
    }
    double pressure = fill_;
    if (ownSuffices) {
        volume = own->volumeL;
        pressure = own->startPressureBar;
    } else if (kit_ && !mainOverCap) {
        Cylinder filled = *kit_;
        filled.gas = main_;
        if (usable(filled, reserve) >= mainLitres - eps) {
            volume = kit_->volumeL;
            pressure = kit_->startPressureBar;
        } else {
            Cylinder proposed = filled;
            proposed.volumeL = volume;
            proposed.startPressureBar = fill_;
            // These two belong to the diver's set, not to the proposed volume, so they are cleared
            // before SetName describes the proposal.
            proposed.workingPressureBar.reset();
            proposed.body.reset();
            notes_.push_back(I18n::text(GasSetText::kitMainShort, SetName::of(*kit_),
                                        volumeText(usable(filled, reserve)), pressureText(reserve),
                                        volumeText(mainLitres), SetName::of(proposed)));
        }
    }
    // Built in every case, because the advice always carries the main proposal; it joins the
    // cylinders to add only when the own one falls short.
    auto main =
        proposal(ccr_ ? GasRole::diluent : GasRole::bottom, main_, volume, pressure, 0, maxDepth_,
                 s_, env_, own ? std::optional<Uuid>(own->id) : std::nullopt, std::nullopt,
                 ccr_ ? std::optional<double>(s_.bottomSetpoint) : std::nullopt);
    main.certSwap = kept_ && !ownSuffices;
    // Beyond the largest set, a main cylinder that holds no more than the own one is no fix.
    const bool noBetter = mainOverCap && own && sameMix(own->gas, main_) &&
                          usable(main.cylinder(), reserve) <= usable(*own, reserve) + eps;
    if (!ownSuffices && !noBetter) {
        missing.insert(missing.begin(), main);
    }
    // Numbered after the main proposal went in at the front. The index is part of a proposal's id,
    // so it also tells apart two cylinders of one gas and size.
    for (std::size_t i = 0; i < missing.size(); ++i) {
        missing[i].index = static_cast<std::int64_t>(i);
    }

    // Step 23: the sizing sentence and the basis of the advice.
    if (worstScenario) {
        notes_.push_back(sizingText(*worstScenario, scenarios));
    }
    const std::optional<double> swim =
        ccr_ && in_.vizu ? in_.vizu->bailout.swimRmv : std::optional<double>();
    // The cave swim rate takes precedence at the bottom, then the bailout rate, then the
    // calculated one. The swim rate does not enter the deco rate.
    const double bottomRate = swim ? *swim : s_.bailoutSAC ? *s_.bailoutSAC : s_.calcSacBottom();
    const double decoRate = s_.bailoutSAC ? *s_.bailoutSAC : s_.calcSacDeco();
    notes_.push_back(I18n::text(CcrText::adviceBasis, rateText(bottomRate), rateText(decoRate),
                                I18n::decimal(margin_, Digits(1)), pressureText(fill_),
                                pressureText(reserve)));

    // Steps 24 and 25.
    std::int64_t count = static_cast<std::int64_t>(carried_.size());
    for (const auto& p : missing) {
        if (p.role == GasRole::deco || p.role == GasRole::bailout) {
            ++count;
        }
    }
    // The longest decompression over all scenarios, which need not belong to the one that uses the
    // most gas.
    double tts = worst->result.decoTimeMin;
    if (!scenarios.empty()) {
        tts = scenarios.front().ttsMin;
        for (const auto& scenario : scenarios) {
            tts = std::max(tts, scenario.ttsMin);
        }
    }
    // Filled by position, so the order here must follow the members of BailoutAdvice. The moved
    // vectors must not be read afterwards.
    BailoutAdvice advice{maxDepth_,          count,
                         std::move(items),   tts,
                         std::move(notes_),  main,
                         std::move(missing), std::move(scenarios),
                         worstScenario,      std::move(certification_)};
    if (ccr_ && in_.vizu) {
        // A refusal on the cave line is returned ahead of the cylinder limit, so truncation is
        // then visible only in the notes.
        if (auto refused =
                gradeOnLine(advice, original_, GradeBasis{set_, reserve, margin_, maxCylinders})) {
            return AdviceResult{std::move(advice), std::move(refused)};
        }
    }
    if (mainOverCap) {
        advice.mainBeyondSetsL = mainLitres;
        // The cylinders would hold the gas, only not above the reserve: say which limit it breaks.
        WarningArg kept =
            WarningArg::nested(GasSetText::mainBreaksReserve,
                               {WarningArg::measure(mainLitres, UnitQuantity::gasVolume),
                                WarningArg::measure(mainCapLitres, UnitQuantity::gasVolume),
                                WarningArg::measure(reserve, UnitQuantity::pressure)});
        // The text is taken before kept is moved into the result; read afterwards, it would come
        // from a moved-from object.
        std::string text = kept.shownText();
        return AdviceResult{std::move(advice), GasSetImpossible{Code::cylinderLimit,
                                                                std::move(text), std::move(kept)}};
    }
    if (truncated) {
        return AdviceResult{std::move(advice),
                            GasSetImpossible::of(Code::cylinderLimit, original_)};
    }
    return AdviceResult{std::move(advice), std::nullopt};
}

// Builds a fresh AdviceRun for each pass, so a second pass starts without notes or gases of the
// first. A cancellation becomes a planFailed reason without an advice.
AdviceResult adviseOnce(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                        const std::optional<FixedMixes>& mixes, bool certifyOwn,
                        const std::optional<Cylinder>& kitMain) {
    try {
        return AdviceRun(input, caps, mixes, certifyOwn, kitMain).advise();
    } catch (const Cancelled&) {
        return AdviceResult{std::nullopt, GasSetImpossible::of(Code::planFailed, input,
                                                               WarningArg::nested(cancelledText))};
    }
}

} // namespace

// Drops the reason, so an advice that breaks a cylinder limit is returned like any other. Callers
// who need to tell them apart use adviseResult.
std::optional<BailoutAdvice> advise(const PlanInput& input,
                                    const std::optional<GasCapabilities>& caps) {
    return adviseResult(input, caps, std::nullopt).advice;
}

AdviceResult adviseResult(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                          const std::optional<FixedMixes>& mixes) {
    return adviseResult(input, caps, mixes, std::nullopt);
}

AdviceResult adviseResult(const PlanInput& input, const std::optional<GasCapabilities>& caps,
                          const std::optional<FixedMixes>& mixes,
                          const std::optional<Cylinder>& kitMain) {
    // The first pass leaves a suitable own main gas alone. A second can follow only when the
    // certification excludes trimix, since certified changes nothing otherwise.
    AdviceResult first = adviseOnce(input, caps, mixes, false, kitMain);
    if (!caps || caps->trimix || !first.advice) {
        return first;
    }
    const auto replacing =
        std::find_if(first.advice->missing.begin(), first.advice->missing.end(), [](const auto& p) {
            return (p.role == GasRole::bottom || p.role == GasRole::diluent) && p.replaces;
        });
    if (replacing == first.advice->missing.end()) {
        return first;
    }
    const auto own = std::find_if(input.cylinders.begin(), input.cylinders.end(),
                                  [&](const auto& c) { return c.id == *replacing->replaces; });
    // The own main cylinder is to be replaced, and the new one would hold the same helium mix. As
    // it has to be exchanged in any case, the second pass lets the certification choose its gas: a
    // nitrox if one fits, otherwise the same mix again.
    if (own != input.cylinders.end() && own->gas.fHe > 0 && sameMix(replacing->gas, own->gas)) {
        return adviseOnce(input, caps, mixes, true, kitMain);
    }
    return first;
}

} // namespace ostrakel::BailoutAdvisor
