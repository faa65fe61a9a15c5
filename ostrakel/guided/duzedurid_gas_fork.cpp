// The gas step's branches: calculated cards, row checks, rows from plans and equipment.
#include "ostrakel/guided/duzedurid_gas_fork.hpp"

#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveroute/vizu_result.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_issues.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_mapper_internal.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/planner_warning_code.hpp"
#include "ostrakel/model/environment.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/units_planning.hpp"
#include "ostrakel/physics/mix_analysis.hpp"
#include "ostrakel/text/i18n.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ostrakel {

// No value, rather than 0, when the plan reports no gas lines, so that a missing result is not
// mistaken for empty cylinders.
std::optional<double> CalcCard::minEndBar() const {
    if (summary.gas.empty()) {
        return std::nullopt;
    }
    double lowest = summary.gas.front().endPressure;
    for (const auto& line : summary.gas) {
        lowest = std::min(lowest, line.endPressure);
    }
    return lowest;
}

bool CalcCard::reserveShort() const {
    // The card is judged as its plan is: a danger the run raises (a donor that runs short when
    // the buddy's gas fails, a failed plan) fails the card as a reserve below its floor does.
    return checkFailure ||
           std::any_of(summary.warnings.begin(), summary.warnings.end(), [](const std::string& c) {
               // The parenthesis is part of each head, so a longer code that starts with the same
               // word does not match. Codes headed PlanWarning( or PlanInfo( do not fail a card.
               return c.starts_with("Reserve(") || c.starts_with("BailoutReserve(") ||
                      c.starts_with("PlanDanger(") || c.starts_with("Error(");
           });
}

// Narrower than reserveShort(): true only when the trouble is the amount of gas. preselectedPick()
// ranks failing cards by it, and noCardPassesText() uses it to skip cards whose failure needs no
// reason of its own.
bool CalcCard::gasShort() const {
    return std::any_of(summary.warnings.begin(), summary.warnings.end(), [](const std::string& c) {
        if (c.starts_with("Reserve(") || c.starts_with("BailoutReserve(")) {
            return true;
        }
        constexpr std::string_view danger = "PlanDanger(";
        if (!c.starts_with(danger) || !c.ends_with(")")) {
            return false;
        }
        // Cuts out what stands between the parentheses: "PlanDanger(abc)" has 15 characters, the
        // head 11, which leaves 3. The test for a closing parenthesis above keeps this length from
        // going below zero.
        const std::string_view argument =
            std::string_view(c).substr(danger.size(), c.size() - danger.size() - 1);
        return PlanIssues::category(PlannerWarningCode::text(argument)) ==
               PlanIssues::Category::gas;
    });
}

// The percentage is judged as PlanFormatter gives it: 100 still passes, 101 does not.
bool CalcCard::passes() const {
    return !reserveShort() && PlanFormatter::cnsPercent(summary.cns) <= 100;
}

// Picks out the messages about counterdiffusion and about narcosis or density, in the order of the
// summary's codes. They are information beside the card and play no part in passes().
std::vector<std::string> CalcCard::gasWarnings() const {
    std::vector<std::string> said;
    for (const std::string& code : summary.warnings) {
        std::string_view argument;
        for (const std::string_view head : {"PlanDanger(", "PlanWarning(", "PlanInfo("}) {
            if (code.starts_with(head) && code.ends_with(")")) {
                argument =
                    std::string_view(code).substr(head.size(), code.size() - head.size() - 1);
            }
        }
        // Still empty when the code has none of the three heads or nothing between its
        // parentheses; neither has a text to look up.
        if (argument.empty()) {
            continue;
        }
        std::string text = PlannerWarningCode::text(argument);
        const auto category = PlanIssues::category(text);
        // Duplicates are found by the finished text, not by the code, so two codes that read the
        // same are said once.
        if ((category == PlanIssues::Category::counterdiffusion ||
             category == PlanIssues::Category::narcosisDensity) &&
            std::find(said.begin(), said.end(), text) == said.end()) {
            said.push_back(std::move(text));
        }
    }
    return said;
}

namespace DuzeduridGasFork {

namespace {

constexpr TextId moreGasTitle{24250};
constexpr TextId noCardPasses{24251};
constexpr TextId noCardPassesCheck{28030};
constexpr TextId noCardPassesHypoxic{29200};
constexpr TextId failingBalancedTitle{28420};
constexpr TextId noLargerBottomSet{29120};

constexpr double tolerance = PlanSettings::switchPpO2AllowanceBar;
// Used for seeded rows, where no plan settings exist yet to give a switch limit.
constexpr double defaultSwitchPpO2 = 1.6 + tolerance;

// The ambient pressure at which the mix reaches the wanted ppO2, turned into a depth and set on
// the stop grid: 1.6 bar with 50% oxygen means 3.2 bar ambient. The ppO2 comes in with its
// allowance already added.
double switchAt(const Gas& gas, const DiveEnvironment& env, double ppO2,
                const PlanSettings& settings = {}) {
    // Written as a negation so that a not-a-number fraction is caught along with zero, before the
    // division.
    if (!(gas.fO2 > 0)) {
        return 0;
    }
    return Units::switchOnGrid(env.depthAtPressure(ppO2 / gas.fO2), settings);
}

/// The depth the planner switches to a deco row's gas at: the row's ppO2 at its depth (within
/// the switch limit) taken to the stop grid by the planner's own rule.
double plannedSwitch(const ManualGas& row, const Gas& gas, const PlanSettings& settings,
                     const DiveEnvironment& env) {
    // The analysed mix decides the switch when it can be worked out, otherwise the label does.
    const Gas breathed = MixAnalysis::effective(gas, row.analysisO2, row.analysisHe).value_or(gas);
    if (!(breathed.fO2 > 0)) {
        return 0;
    }
    // The row must have a switch depth. checks() keeps to this: it calls here only for a row that
    // is not a bottom row and that check() gave a gas, and check() gives none without a depth. A
    // row entered too deep is held to the settings' limit and so switches shallower.
    const double limit =
        std::min(env.pressureAtDepth(*row.switchDepth) * breathed.fO2, settings.decoSwitchPpO2);
    return Units::switchOnGrid(
        env.depthAtPressure((limit + DuzeduridMapper::ppO2Tolerance) / breathed.fO2), settings);
}

// Looks only at a role that is written down. A row without a role gives false, and the callers
// then tell bottom from deco by whether it has a switch depth.
bool bottomOrStageRole(const ManualGas& row) {
    return row.role && (*row.role == ManualGas::roleBottom || *row.role == ManualGas::roleStage);
}

// Raises the last row's count when the new row differs from it in the count alone, so two equal
// cylinders in sequence read as one row of 2. Rows that are equal but not neighbours stay
// separate, which keeps the plan's order.
void collapseInto(std::vector<ManualGas>& rows, ManualGas row) {
    if (!rows.empty()) {
        auto last = rows.back();
        last.count = row.count;
        if (last == row) {
            rows.back().count += row.count;
            return;
        }
    }
    rows.push_back(std::move(row));
}

/// The fill of the lowest cylinder among `usage` (those `counted` takes) and of every cylinder
/// alike it, keeping that cylinder's reserve: alike cylinders share their use, so they are short
/// together, as the gas-left block and the shortage banner count them.
GasWords::Fill lowestFill(const PlanInput& input, const std::vector<GasUsage>& usage,
                          bool (*counted)(const PlanInput&, std::int64_t)) {
    const GasUsage* lowest = nullptr;
    for (const auto& u : usage) {
        // A usage line may point at no cylinder of the plan; it is passed over before the index is
        // used. A null `counted` lets every cylinder in.
        if (u.cylinderIndex < 0 || u.cylinderIndex >= std::int64_t(input.cylinders.size()) ||
            (counted && !counted(input, u.cylinderIndex))) {
            continue;
        }
        // On equal pressures the first line stays the lowest.
        if (!lowest || u.barRemaining < lowest->barRemaining) {
            lowest = &u;
        }
    }
    if (!lowest) {
        return {0};
    }
    const auto& cylinder = input.cylinders[std::size_t(lowest->cylinderIndex)];
    std::int64_t alike = 0;
    // The lowest cylinder matches itself, so the count is at least 1. The same litres used is part
    // of being alike: of two equal cylinders, one breathed and one untouched are not short
    // together.
    for (const auto& u : usage) {
        if (u.cylinderIndex < 0 || u.cylinderIndex >= std::int64_t(input.cylinders.size())) {
            continue;
        }
        const auto& other = input.cylinders[std::size_t(u.cylinderIndex)];
        if (other.gas == cylinder.gas && other.role == cylinder.role &&
            other.volumeL == cylinder.volumeL &&
            other.startPressureBar == cylinder.startPressureBar &&
            std::fabs(u.litres - lowest->litres) < 1e-6) {
            ++alike;
        }
    }
    GasWords::Fill fill = fillOf(cylinder);
    // Widens the fill to all the alike cylinders: a set of 2 found twice gives 4 of the single
    // size. The parts of a set carry their own volume and size pressure, while a plain cylinder
    // lends its own.
    if (alike >= 2) {
        const double eachL = fill.isSet() ? fill.eachL : cylinder.volumeL;
        const double eachSizeBar = fill.isSet() ? fill.eachSizeBar : cylinder.sizePressureBar();
        fill = GasWords::Fill(fill.bar, fill.perSet * alike, eachL, eachSizeBar);
    }
    return fill.keeping(GasRemaining::reserveBar(input, lowest->cylinderIndex));
}

} // namespace

// Makes one card for each distinct set the proposal offers: choose the pick on a copy of the tree,
// propose the cylinders, map them to a plan, run it and read the card off the run. Rec mode has no
// such cards, and a pick without a proposal yields none.
std::vector<CalcCard> calcCards(const ModeTree& tree, const DuzeduridContext& context) {
    if (tree.mode == ProvMode::rec) {
        return {};
    }
    const auto cardFor = [&](CalcPick pick) -> std::optional<CalcCard> {
        // The card shows the calculated set whatever branch the tree stands on now.
        auto picked = Duzedurid::setCalcPick(tree, pick);
        picked.answers.branch = GasBranch::calc;
        auto proposed = DuzeduridMapper::proposal(DuzeduridMapper::proposalBase(picked, context),
                                                  pick, context);
        if (!proposed) {
            return std::nullopt;
        }
        auto run = DuzeduridMapper::runMapped(
            picked, context,
            DuzeduridMapper::finishMapping(picked, context, MappedInput{std::move(*proposed)}, {}));
        CalcCard card{pick, {}, std::move(run.summary)};
        // The summary has been moved into the card by now; from here on only the run's input,
        // results and route are read.
        card.lowestFill = lowestFill(run.input, run.result.gasUsage, nullptr);
        if (run.bailout) {
            // Judged apart from the main plan and over bailout cylinders only, since the bailout
            // run has its own gas use.
            card.bailoutLowestFill =
                lowestFill(run.input, run.bailout->gasUsage, &DuzeduridMapper::isBailoutCylinder);
        }
        // The same check that marks the plan's slate and grades it in the cave planner.
        if (run.vizu && PrintFailMark::fails(*run.vizu)) {
            if (run.vizu->error) {
                card.checkFailure = *run.vizu->error;
            } else if (const auto track = VizuTrack::of(*run.vizu)) {
                card.checkFailure = VizuVerdict::shown(*track, *run.vizu).headline;
            }
        }
        // These entries are the card's identity: cards are later called duplicates by comparing
        // them, so a disabled cylinder must not get in.
        for (const auto& c : run.input.cylinders) {
            if (c.enabled) {
                card.cylinders.push_back({c.gas.name(), c.volumeL, c.role, c.startPressureBar});
            }
        }
        return card;
    };
    // The smallest and the optimal pick are the same set: one run serves both.
    const auto optimal = cardFor(CalcPick::optimal);
    std::optional<CalcCard> smallest;
    if (optimal) {
        smallest = *optimal;
        smallest->pick = CalcPick::min;
    }
    auto reserve = cardFor(CalcPick::reserve);
    if (optimal && reserve) {
        // The proposal stops at the largest set it offers: past it a bigger set only grows
        // its deco gases, which a card named for more gas must say.
        const auto bottomL = [](const CalcCard& card) {
            double litres = 0;
            for (const auto& c : card.cylinders) {
                if (c.role == GasRole::bottom) {
                    litres += c.volumeL;
                }
            }
            return litres;
        };
        const double offered = bottomL(*optimal);
        // If both sets hold 24 litres of bottom gas the flag is set, and the 0.05 litre margin
        // absorbs rounding. A plan without a bottom cylinder adds up to 0 and leaves it unset, as
        // there is nothing to compare.
        reserve->noLargerBottom = offered > 0 && bottomL(*reserve) <= offered + 0.05;
    }

    // Points into the optionals above, which therefore have to stay unchanged until the cards are
    // copied out.
    std::vector<const CalcCard*> kept;
    const auto keep = [&kept](const std::optional<CalcCard>& card) {
        if (!card) {
            return;
        }
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const CalcCard* k) {
            return k->cylinders == card->cylinders;
        });
        if (!duplicate) {
            kept.push_back(&*card);
        }
    };
    // The order decides which of two equal sets survives: the optimal card goes in first, so a
    // later card with the same cylinders is dropped.
    keep(optimal);
    keep(smallest);
    keep(reserve);
    std::vector<CalcCard> cards;
    // The cards leave in the order of the CalcPick cases, not in the order they were kept.
    for (const auto pick : allCases<CalcPick>()) {
        for (const auto* card : kept) {
            if (card->pick == pick) {
                cards.push_back(*card);
            }
        }
    }
    return cards;
}

// The optimal card is preferred if it passes, then the first passing one in list order. No value
// means that no card passes, which noCardPassesText() takes as its signal.
std::optional<CalcPick> recommendedPick(const std::vector<CalcCard>& cards) {
    for (const auto& card : cards) {
        if (card.pick == CalcPick::optimal && card.passes()) {
            return card.pick;
        }
    }
    for (const auto& card : cards) {
        if (card.passes()) {
            return card.pick;
        }
    }
    return std::nullopt;
}

// Chooses a card even when none passes, so there is no value only for an empty list. Among failing
// cards it prefers enough gas, then the higher lowest end pressure, then the lower CNS.
std::optional<CalcPick> preselectedPick(const std::vector<CalcCard>& cards) {
    if (const auto recommended = recommendedPick(cards)) {
        return recommended;
    }
    const auto gasLeft = [](const CalcCard& card) {
        // A rebreather's sets differ in their bailout: the gas left there is theirs.
        const auto& bailout = card.summary.bailout;
        const auto& lines =
            bailout && !bailout->error && !bailout->gas.empty() ? bailout->gas : card.summary.gas;
        double lowest = std::numeric_limits<double>::infinity();
        for (const auto& line : lines) {
            lowest = std::min(lowest, line.endPressure);
        }
        // A card without gas lines or with an unusable figure ranks last instead of winning with
        // infinity.
        return lines.empty() || !std::isfinite(lowest) ? -std::numeric_limits<double>::infinity()
                                                       : lowest;
    };
    const CalcCard* least = nullptr;
    for (const auto& card : cards) {
        if (least == nullptr) {
            least = &card;
            continue;
        }
        // Having enough gas outweighs the pressures: if only one of the two cards is short of gas,
        // the other is taken and nothing else is compared.
        if (card.gasShort() != least->gasShort()) {
            if (!card.gasShort()) {
                least = &card;
            }
            continue;
        }
        const double left = gasLeft(card);
        const double leastLeft = gasLeft(*least);
        // Differences of up to half a bar count as a tie. 40 bar beats 38 outright, but between
        // 40.3 and 40.0 the lower CNS decides, and if that is equal too the earlier card stays.
        if (left > leastLeft + 0.5) {
            least = &card;
        } else if (!(left < leastLeft - 0.5) && card.summary.cns < least->summary.cns - 1e-9) {
            least = &card;
        }
    }
    return least ? std::optional<CalcPick>(least->pick) : std::nullopt;
}

// A failing card must not carry a title that recommends it, so two of the picks have other titles
// for that case. The min pick keeps its usual one.
std::string cardTitle(const CalcCard& card) {
    if (!card.passes()) {
        switch (card.pick) {
        case CalcPick::reserve:
            return I18n::text(moreGasTitle);
        case CalcPick::optimal:
            return I18n::text(failingBalancedTitle);
        case CalcPick::min:
            break;
        }
    }
    return PT::pick(card.pick);
}

std::optional<std::string> cardNote(const CalcCard& card) {
    if (card.pick == CalcPick::reserve && card.noLargerBottom) {
        return I18n::text(noLargerBottomSet);
    }
    return std::nullopt;
}

// Explains why no set passes; there is nothing to say when there are no cards or when one does
// pass.
std::optional<std::string> noCardPassesText(const std::vector<CalcCard>& cards,
                                            std::optional<CalcPick> taken) {
    if (cards.empty() || recommendedPick(cards)) {
        return std::nullopt;
    }
    // A pick that is missing or has no card in the list is replaced by the preselected one, so
    // that the explanation fits a card that is there.
    if (!taken || std::none_of(cards.begin(), cards.end(),
                               [&](const CalcCard& c) { return c.pick == *taken; })) {
        taken = preselectedPick(cards);
    }
    // The reason is set into a longer sentence, so its closing full stops and spaces are cut: "Too
    // deep. " becomes "Too deep".
    const auto trimmed = [](std::string reason) {
        while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) {
            reason.pop_back();
        }
        return reason;
    };
    // A mix that cannot be breathed near the surface fails every set whatever its size, and a
    // shorter dive does not mend it: that is named first, with what does.
    for (const auto& card : cards) {
        for (const auto& code : card.summary.warnings) {
            constexpr std::string_view danger = "PlanDanger(";
            if (!code.starts_with(danger) || !code.ends_with(")")) {
                continue;
            }
            const std::string_view argument =
                std::string_view(code).substr(danger.size(), code.size() - danger.size() - 1);
            if (PlanIssues::category(PlannerWarningCode::text(argument)) ==
                PlanIssues::Category::hypoxic) {
                // A code without a wording does not end the search; the next warning or card may
                // have one.
                if (auto reason = trimmed(PlanCodes::warning(code, {}, PlanCodes::isRu()));
                    !reason.empty()) {
                    return I18n::text(noCardPassesHypoxic, reason);
                }
            }
        }
    }
    // The sentence names what fails the sets: the reserve or CNS when that is all, else a
    // plan's own failure, for a set may leave gas above the reserve and still fail. The taken
    // set's comes first: another set's figure would contradict the result beside it.
    std::vector<const CalcCard*> order;
    for (const auto& card : cards) {
        // Puts the taken card at the front and leaves the others in their order. The pointers lead
        // into `cards`, which does not change here.
        if (card.pick == taken) {
            order.insert(order.begin(), &card);
        } else {
            order.push_back(&card);
        }
    }
    for (const CalcCard* each : order) {
        const CalcCard& card = *each;
        // Passes over cards that are short of gas and cards that fail on CNS alone. What remains
        // failed the route check or raised another danger or error, and that deserves its own
        // sentence.
        if (card.gasShort() || !card.reserveShort()) {
            continue;
        }
        std::string reason;
        // The route check's finding comes before the plan's codes; the first danger or error code
        // is used only without one.
        if (card.checkFailure) {
            reason = *card.checkFailure;
        } else {
            const auto code =
                std::find_if(card.summary.warnings.begin(), card.summary.warnings.end(),
                             [](const std::string& c) {
                                 return c.starts_with("PlanDanger(") || c.starts_with("Error(");
                             });
            if (code != card.summary.warnings.end()) {
                reason = PlanCodes::warning(*code, {}, PlanCodes::isRu());
            }
        }
        reason = trimmed(std::move(reason));
        if (!reason.empty()) {
            return I18n::text(noCardPassesCheck, reason);
        }
    }
    // Reached when no card gave a reason of its own, so the general sentence has to do.
    return I18n::text(noCardPasses);
}

// Counts equal cylinders wherever they stand, with groups in order of first appearance: A, B, A
// gives 2 of A, then 1 of B. This differs from collapseInto(), which joins neighbours only.
std::vector<std::pair<std::int64_t, CardCylinder>>
grouped(const std::vector<CardCylinder>& cylinders) {
    std::vector<std::pair<std::int64_t, CardCylinder>> groups;
    for (const auto& c : cylinders) {
        const auto found = std::find_if(groups.begin(), groups.end(),
                                        [&c](const auto& g) { return g.second == c; });
        if (found != groups.end()) {
            ++found->first;
        } else {
            groups.emplace_back(1, c);
        }
    }
    return groups;
}

// Judges one row by itself: its ppO2 and its deepest depth against the limit for its use. A bottom
// row is judged at the dive's depth, any other at its switch depth.
ManualCheck check(const ManualGas& row, double depth, double bottomPpO2Max,
                  const DiveEnvironment& env, double decoPpO2Max) {
    ManualCheck result;
    const bool bottom = row.isBottom();
    const auto gas = GasInput::parse(row.gas);
    // An unreadable gas or a missing switch depth leaves `gas` unset. checks() reads that as a row
    // that cannot be judged and leaves it out of the gas sequence.
    if (!gas || (!bottom && !row.switchDepth)) {
        result.depth = bottom ? depth : row.switchDepth.value_or(depth);
        result.limit = decoPpO2Max;
        return result;
    }
    const double d = bottom ? depth : *row.switchDepth;
    // A rebreather's bailout breathed at the bottom is a bottom gas: the bailout plan judges it
    // at the bottom limit, as open circuit does.
    const double limit = bottom ? bottomPpO2Max : decoPpO2Max;
    result.gas = gas;
    result.depth = d;
    result.limit = limit;
    result.ppO2 = gas->fO2 * env.pressureAtDepth(d);
    // The allowance is included here as in the ppO2 test below, so the depth test and the pressure
    // test share one limit. Without oxygen in the mix the depth is 0 and the division is avoided.
    result.mod = gas->fO2 > 0 ? env.depthAtPressure((limit + tolerance) / gas->fO2) : 0.0;
    result.modNamedM = bottom ? GasTools::mod(*gas, limit, env) : result.mod;
    // The tiny margins here and on the next line keep a value that lies exactly on the limit from
    // being flagged through rounding.
    result.ppO2High = result.ppO2 > limit + tolerance + 0.000000001;
    result.modExceeded = d > result.mod + 0.000001;
    return result;
}

// Two passes: each row is judged by itself, then the rows are taken from deep to shallow to
// compare each gas with the one breathed before it. The results stay in the order of `rows`,
// whatever the depths.
std::vector<ManualCheck> checks(const ModeTree& tree, const std::vector<ManualGas>& rows,
                                const DuzeduridContext& context) {
    const auto s = DuzeduridMapper::settings(tree, context);
    const auto env = DuzeduridMapper::env(tree.answers, context.env);
    std::vector<ManualCheck> result;
    result.reserve(rows.size());
    for (const auto& row : rows) {
        auto c = check(row, tree.answers.depth, s.bottomPpO2Max, env, s.decoSwitchPpO2);
        // Starts as the judged depth; for a row that is not a bottom gas it becomes the depth the
        // planner would really switch at, which may differ through the grid, the limit or an
        // analysed mix.
        c.switchM = c.depth;
        if (c.gas && !row.isBottom()) {
            c.switchM = plannedSwitch(row, *c.gas, s, env);
        }
        result.push_back(std::move(c));
    }
    // Sort key from deep to shallow: bottom and stage rows first, a deco row by its switch depth,
    // or last at -1 without one. A row without a role and without a depth counts as a bottom gas
    // and goes first.
    const auto key = [](const ManualGas& row) {
        constexpr double largest = std::numeric_limits<double>::infinity();
        if (bottomOrStageRole(row)) {
            return largest;
        }
        if (row.role) {
            return row.switchDepth.value_or(-1.0);
        }
        return row.switchDepth.value_or(largest);
    };
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not rows, so that `result[i]` still belongs to `rows[i]`. The stable sort
    // keeps rows of equal depth in their entered order.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return key(rows[a]) > key(rows[b]); });
    std::optional<Gas> previous;
    bool heliumMet = false;
    for (const auto i : order) {
        auto& c = result[i];
        if (!c.gas) {
            continue;
        }
        const auto& row = rows[i];
        const Gas gas = *c.gas;
        // The first gas has nothing before it, and bottom or stage gases are not judged as a
        // switch. They only become the gas that the next row is compared with.
        const bool onlyRemembered =
            !previous || bottomOrStageRole(row) || (!row.role && !row.switchDepth);
        if (!onlyRemembered) {
            const auto n2 = [](const Gas& g) { return std::max(0.0, 1 - g.fO2 - g.fHe); };
            const double dN2 = n2(gas) - n2(*previous);
            const double dHe = previous->fHe - gas.fHe;
            // Counterdiffusion matters only where helium falls and nitrogen rises in the same
            // switch.
            if (dHe > 0.000001 && dN2 > 0.000001) {
                // Leaving helium entirely deeper than 30 m is a danger. Otherwise the nitrogen
                // rise may be up to a fifth of the helium drop: 18/45 to 50% oxygen raises
                // nitrogen by 0.13 against 0.45 / 5 = 0.09 and warns, while 21/35 to the same gas
                // gives 0.06 against 0.07 and does not.
                if (gas.fHe < 0.005 && *row.switchDepth > 30.000001) {
                    c.icd = IcdRule::Result{IcdRule::Level::danger, dN2, dHe};
                } else if (dN2 > dHe / 5 + 0.000000001) {
                    c.icd = IcdRule::Result{IcdRule::Level::warning, dN2, dHe};
                }
            }
            c.icdFrom = previous;
            // Marks a helium-free gas with less than 50% oxygen breathed after a helium mix: 32%
            // is marked, 50% is not.
            c.decoAfterTrimix = heliumMet && gas.fHe < 0.005 && gas.fO2 < 0.499999999;
        }
        // Runs for the remembered rows as well; without it the first deco gas would have no bottom
        // gas to be compared with.
        previous = gas;
        heliumMet = heliumMet || gas.fHe > 0.000001;
    }
    return result;
}

// A tree without a chosen branch counts as manual. On another branch the remembered rows are not
// in use, so their warnings are not raised.
bool hasManualWarning(const ModeTree& tree, const DuzeduridContext& context) {
    if (tree.answers.branch.value_or(GasBranch::manual) != GasBranch::manual) {
        return false;
    }
    const auto rows =
        tree.answers.memory(GasBranch::manual).manual.value_or(std::vector<ManualGas>{});
    const auto all = checks(tree, rows, context);
    return std::any_of(all.begin(), all.end(), [](const ManualCheck& c) { return c.warn(); });
}

bool rowComplete(const ManualGas& row) {
    // Only a row with a written deco role needs a switch depth. A row without a role may lack one,
    // since that is what makes it the bottom gas.
    const bool needsSwitch = row.role && !bottomOrStageRole(row);
    // An empty fill is the fill its field shows and the plan is made with, not a gap.
    return GasInput::parse(row.gas).has_value() && row.volumeL && *row.volumeL > 0 &&
           (!row.startBar || *row.startBar > 0) && row.count > 0 &&
           (!needsSwitch || row.switchDepth.has_value());
}

// True when the rows cannot make a plan yet: there are none, one of them is incomplete, or none is
// a bottom gas. A stage row does not count as the bottom gas.
bool manualMissing(const std::vector<ManualGas>& rows) {
    if (rows.empty()) {
        return true;
    }
    const bool hasBottomGas = std::any_of(rows.begin(), rows.end(), [](const ManualGas& row) {
        return (row.role && *row.role == ManualGas::roleBottom) || (!row.role && !row.switchDepth);
    });
    return !hasBottomGas || !std::all_of(rows.begin(), rows.end(), rowComplete);
}

// Turns a plan's enabled cylinders back into manual rows, leaving out diluents and, on a
// rebreather, bottom cylinders. The cylinder of the first level is a bottom row whatever its role.
std::vector<ManualGas> fromPlan(const PlanInput& input) {
    const bool ccr = input.settings.mode == BreathingMode::ccr;
    const std::int64_t bottomAt = input.levels.empty() ? 0 : input.levels.front().cylinderIndex;
    std::vector<ManualGas> rows;
    for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
        const auto& c = input.cylinders[i];
        if (!c.enabled || c.role == GasRole::diluent || (ccr && c.role == GasRole::bottom)) {
            continue;
        }
        // On a rebreather the first bailout cylinder becomes the bottom row if none has been made
        // yet. With two bailouts and the first level on another cylinder, the first is the bottom
        // row and the second a deco row.
        const bool bottomMade =
            std::any_of(rows.begin(), rows.end(), [](const ManualGas& r) { return r.isBottom(); });
        const bool bottom = static_cast<std::int64_t>(i) == bottomAt || c.role == GasRole::bottom ||
                            (c.role == GasRole::bailout && ccr && !bottomMade);
        ManualGas row{c.gas.name()};
        sizeRow(row, c);
        row.startBar = c.startPressureBar;
        // The mix the diver measured is the one breathed: a row without it plans the label.
        row.analysisO2 = c.analysisO2;
        row.analysisHe = c.analysisHe;
        if (bottom) {
            row.role = std::string(ManualGas::roleBottom);
        } else {
            row.role = std::string(ManualGas::roleDeco);
            // The depth the planner switched at: its limit with the planner's allowance, in the
            // plan's own water. A stored 1.6 bar read without the allowance puts O2 at 3 m.
            row.switchDepth = switchAt(
                c.gas, input.env, c.effectiveSwitchPpO2(input.settings.decoSwitchPpO2) + tolerance,
                input.settings);
        }
        collapseInto(rows, std::move(row));
    }
    return rows;
}

// Sets volume and count together. It starts from the whole volume with a count of 1, and that
// stays if the cylinder fits a row's field or cannot be split into parts that do.
void sizeRow(ManualGas& row, const Cylinder& cylinder) {
    row.volumeL = cylinder.volumeL;
    row.count = 1;
    if (cylinder.volumeL <= ManualGas::maxVolumeL) {
        return;
    }
    // A set is planned as one cylinder of its whole volume, which no row's field takes.
    const auto [count, each] = GasProposal::setParts(cylinder);
    // Taken only if it is a real set whose parts fit the field's limits: parts of 12 litres, two
    // of them, would turn a 24 litre set into volume 12 and count 2. Changing one without the
    // other would alter the total gas.
    if (count >= 2 && each.volumeL >= ManualGas::minVolumeL &&
        each.volumeL <= ManualGas::maxVolumeL) {
        row.volumeL = each.volumeL;
        row.count = count;
    }
}

// Gathers the enabled cylinders, other than diluents, from the kits that match the tree's
// breathing mode. Of cylinders with the same gas name and volume only the first is kept, so fill
// pressure and id come from the earlier kit.
std::vector<Cylinder> gearCylinders(const ModeTree& tree, const std::vector<EquipmentKit>& gear) {
    const auto mode =
        Duzedurid::isCcr(tree.mode, tree.answers) ? BreathingMode::ccr : BreathingMode::oc;
    std::vector<Cylinder> kept;
    for (const auto& kit : gear) {
        if (kit.mode != mode) {
            continue;
        }
        for (const auto& c : kit.cylinders) {
            if (!c.enabled || c.role == GasRole::diluent) {
                continue;
            }
            const auto name = c.gas.name();
            const bool seen = std::any_of(kept.begin(), kept.end(), [&](const Cylinder& k) {
                return k.gas.name() == name && k.volumeL == c.volumeL;
            });
            if (!seen) {
                kept.push_back(c);
            }
        }
    }
    return kept;
}

// First rows for an empty manual step: from the diver's gear if it has usable cylinders, else a
// standard set. The rows get no role, so a missing switch depth is what marks the bottom gas.
std::vector<ManualGas> seedManual(const ModeTree& tree, const std::vector<EquipmentKit>& gear,
                                  const DiveEnvironment& env) {
    const auto row = [&env](const Gas& gas, double volume, bool deco) {
        ManualGas r{gas.name()};
        r.volumeL = volume;
        if (deco) {
            r.switchDepth = switchAt(gas, env, defaultSwitchPpO2);
        }
        return r;
    };
    // The volume is set a second time by sizeRow(), which splits a set into its parts; the
    // built-in rows below skip this and keep their volume as given.
    const auto kitRow = [&row](const Cylinder& c, bool deco) {
        auto r = row(c.gas, c.volumeL, deco);
        sizeRow(r, c);
        return r;
    };
    const auto cylinders = gearCylinders(tree, gear);
    std::vector<ManualGas> rows;
    if (!cylinders.empty()) {
        // The first cylinder with a bottom or bailout role is the bottom gas; if the gear has
        // none, its first cylinder stands in.
        auto bottom = std::find_if(cylinders.begin(), cylinders.end(), [](const Cylinder& c) {
            return c.role == GasRole::bottom || c.role == GasRole::bailout;
        });
        if (bottom == cylinders.end()) {
            bottom = cylinders.begin();
        }
        rows.push_back(kitRow(*bottom, false));
        for (const auto& c : cylinders) {
            // Besides the chosen cylinder itself, any other with the same mix is skipped: it would
            // become a deco row for the gas already breathed at the bottom.
            if (c.id == bottom->id ||
                (c.gas.fO2 == bottom->gas.fO2 && c.gas.fHe == bottom->gas.fHe)) {
                continue;
            }
            rows.push_back(kitRow(c, true));
        }
        return rows;
    }
    if (Duzedurid::isCcr(tree.mode, tree.answers)) {
        rows.push_back(row(Gas::trimix(21, 35), 11.1, false));
        rows.push_back(row(Gas::nitrox(50), 7, true));
        return rows;
    }
    // 30 m itself still gets 32% nitrox; anything deeper gets trimix 21/35.
    rows.push_back(
        row(tree.answers.depth <= 30 ? Gas::nitrox(32) : Gas::trimix(21, 35), 24, false));
    rows.push_back(row(Gas::nitrox(50), 11.1, true));
    rows.push_back(row(Gas::oxygen, 7, true));
    return rows;
}

// Fills gaps in the rebreather answers from the gear and returns them unchanged when the tree is
// not on a rebreather or all four are given already.
TreeAnswers withGearRebreather(const ModeTree& tree, TreeAnswers answers,
                               const std::vector<EquipmentKit>& gear) {
    if (!Duzedurid::isCcr(tree.mode, answers) ||
        (answers.diluent && answers.diluentVolumeL && answers.o2VolumeL && answers.o2Bar)) {
        return answers;
    }
    for (const auto& kit : gear) {
        if (kit.mode != BreathingMode::ccr) {
            continue;
        }
        const auto diluent =
            std::find_if(kit.cylinders.begin(), kit.cylinders.end(),
                         [](const Cylinder& c) { return c.enabled && c.role == GasRole::diluent; });
        // The first rebreather kit with an enabled diluent is used and the search ends there, even
        // if it leaves a gap; a later kit is not used to fill it, as that would mix two rigs.
        if (diluent == kit.cylinders.end()) {
            continue;
        }
        // Only what the diver left unanswered: a diluent picked in the step stays the pick.
        if (!answers.diluent) {
            answers.diluent = GasInput::normalize(diluent->gas.name());
        }
        // A volume of 0 means that the kit does not state one, so the answer stays open; the
        // oxygen figures are treated alike.
        if (!answers.diluentVolumeL && diluent->volumeL > 0) {
            answers.diluentVolumeL = diluent->volumeL;
        }
        // The oxygen cylinder comes from the same kit: the loop's two cylinders are one rig.
        if (!answers.o2VolumeL && kit.oxygenVolume > 0) {
            answers.o2VolumeL = kit.oxygenVolume;
        }
        if (!answers.o2Bar && kit.oxygenPressure > 0) {
            answers.o2Bar = kit.oxygenPressure;
        }
        return answers;
    }
    return answers;
}

// Takes the plain limit and adds the allowance itself, so callers must not add it beforehand. The
// grid is that of default settings.
double defaultSwitch(const Gas& gas, const DiveEnvironment& env, double decoPpO2) {
    return switchAt(gas, env, decoPpO2 + tolerance);
}

// Tells whether a gas set made for one depth no longer suits another: they lie more than 10 m
// apart, or on different sides of 30, 45 or 60 m. 28 and 32 m are a mismatch although only 4 m
// apart, while 31 and 40 m are not.
bool setMismatch(double setDepth, double depth) {
    if (std::fabs(depth - setDepth) > 10.000000001) {
        return true;
    }
    for (const double band : {30.0, 45.0, 60.0}) {
        // A depth exactly on a boundary belongs to the shallower band, and the small margin keeps
        // rounding from pushing it over.
        if ((setDepth > band + 0.000000001) != (depth > band + 0.000000001)) {
            return true;
        }
    }
    return false;
}

} // namespace DuzeduridGasFork

} // namespace ostrakel
