// What the step page shows, worked out from a mode's tree.
#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/deco/gas_remaining.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_ccr.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/schedule_times.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace trevanor::StepTreeRules {

using ostrakel::EditMark;
using ostrakel::ProvNode;
using ostrakel::ProvNodeState;

namespace {

// Turns a mode's answer tree, and later a pair of plans, into plain values and strings that a page
// can draw. For the steps, rows() collects each row's flags and colourOf() then picks one colour
// from the finished row. For the button, blocker() names the first thing that stops the
// computation, and stopReason() builds on it so that both give the same words. For a recalculated
// plan, diffTexts() assembles its lines from compare(), compareClock(), ndlLine() and joined(),
// using a fill such as the one gasLineFill() finds. Nothing here keeps state between calls, but
// the interface language is read each time a text is made.
constexpr int ndlGoneText = 14600;

// Tells whether the mode has the step at all. blocker() asks this before looking in tree.filled,
// because a step that is not listed must not be reported as unanswered.
bool holds(const std::vector<ProvNode>& steps, ProvNode node) {
    return std::find(steps.begin(), steps.end(), node) != steps.end();
}

/// A filled step whose answer leaves the plan on an assumption the diver should see.
bool warnsFilled(const ostrakel::ModeTree& tree, ProvNode node) {
    // The nodes are spelled out without a default, so a compiler's switch warning can point here
    // when a node is added.
    switch (node) {
    case ProvNode::site:
        // A site that is present but empty counts the same as no site.
        return !tree.answers.site || tree.answers.site->empty();
    case ProvNode::env:
        return !tree.answers.water.has_value();
    case ProvNode::mode:
    case ProvNode::circ:
    case ProvNode::dt:
    case ProvNode::route:
    case ProvNode::rgas:
    case ProvNode::dil:
    case ProvNode::gas:
    case ProvNode::rule:
    case ProvNode::team:
    case ProvNode::opts:
    case ProvNode::plan:
    case ProvNode::gf:
        return false;
    }
    return false;
}

// The first rule that matches wins, so the order of the tests is the priority. A filled gas row
// with both gasWarns and a stale mark comes out orange, not yellow, because the warning is tried
// before the mark.
Colour colourOf(const ostrakel::ModeTree& tree, const RowLook& row) {
    // A step that reads as done beside a failing set would read as all-clear.
    if (row.needsGas || row.unreadable || row.pickFails) {
        return Colour::red;
    }
    // The warning needs a filled step: an open water step with no answer and no mark is simply the
    // next thing to do and stays blue.
    if (row.state == ProvNodeState::filled && (warnsFilled(tree, row.node) || row.gasWarns)) {
        return Colour::orange;
    }
    // Edit marks go before the state, so a filled step that was edited shows orange rather than
    // green.
    switch (row.mark) {
    case EditMark::edited:
        return Colour::orange;
    case EditMark::stale:
        return Colour::yellow;
    case EditMark::none:
        break;
    }
    switch (row.state) {
    case ProvNodeState::open:
        return Colour::blue;
    case ProvNodeState::filled:
        return Colour::green;
    case ProvNodeState::future:
        break;
    }
    // Reached by a future step that has no mark and no failing flag.
    return Colour::secondary;
}

/// A whole number as the plate writes it; "—" for a value that has none.
std::string whole(std::optional<std::int64_t> value) {
    return value ? std::to_string(*value) : std::string("\u2014");
}

} // namespace

// The views point at string literals, so they stay valid for the whole run of the program. The
// return after the switch covers a value outside the enumerators.
std::string_view colourName(Colour colour) {
    switch (colour) {
    case Colour::red:
        return "red";
    case Colour::orange:
        return "orange";
    case Colour::yellow:
        return "yellow";
    case Colour::blue:
        return "blue";
    case Colour::green:
        return "green";
    case Colour::secondary:
        return "secondary";
    }
    return "secondary";
}

// states() decides which rows exist and in what order; everything else is looked up for each node.
// The two caller flags describe the gas step, so they are let through on that row alone.
std::vector<RowLook> rows(const ostrakel::ModeTree& tree, std::optional<ostrakel::ProvMode> gasAsk,
                          bool pickFails, bool gasWarns) {
    const auto states = ostrakel::Duzedurid::states(tree);
    const auto unreadable = ostrakel::DuzeduridMapper::unreadableSteps(tree);
    std::vector<RowLook> out;
    out.reserve(states.size());
    for (std::size_t i = 0; i < states.size(); ++i) {
        RowLook row;
        row.node = states[i].first;
        row.state = states[i].second;
        row.last = i + 1 == states.size();
        row.mark = ostrakel::DuzeduridEdit::mark(tree, row.node);
        // An open step is shown unfolded whatever isCollapsed() says, since it is the one being
        // answered.
        row.collapsed =
            row.state != ProvNodeState::open && ostrakel::Duzedurid::isCollapsed(tree, row.node);
        row.optional = ostrakel::Duzedurid::isOptional(tree, row.node);
        // An empty gasAsk equals no mode, so without a stop the flag stays false. gasAnswered()
        // comes last because it tries out the whole quick road; the cheaper tests keep that to the
        // current gas row.
        row.needsGas = gasAsk == tree.mode && row.node == ProvNode::gas &&
                       tree.current == ProvNode::gas && !gasAnswered(tree);
        row.unreadable = unreadable.contains(row.node);
        // Red beats the edit marks in colourOf(), so a failing pick is flagged only on an unmarked
        // row. An edited or stale gas row keeps the colour of its mark.
        row.pickFails = pickFails && row.node == ProvNode::gas &&
                        row.state == ProvNodeState::filled && row.mark == EditMark::none;
        // The state is not tested here; colourOf() uses the flag only when the row is filled.
        row.gasWarns = gasWarns && row.node == ProvNode::gas;
        // Must stay after the other fields are set: colourOf() reads the flags, the mark and the
        // state from this row.
        row.colour = colourOf(tree, row);
        out.push_back(row);
    }
    return out;
}

// The offer disappears once the route is on, and is held back while depth and time is the current
// step.
bool offersRoute(const ostrakel::ModeTree& tree) {
    return tree.mode == ostrakel::ProvMode::vizu && !tree.answers.routeOn &&
           tree.current != ProvNode::dt;
}

// Staleness is tested first because an outdated tree can still hold its old summary. Stale gives
// recalc with or without a summary, a current summary gives none, and neither gives compute.
Bar bar(const ostrakel::ModeTree& tree) {
    if (tree.stale) {
        return Bar::recalc;
    }
    return tree.summary ? Bar::none : Bar::compute;
}

// One pending change to an answer is enough to make this false, even when the units changed as
// well.
bool staleByUnitsAlone(const ostrakel::ModeTree& tree) {
    return tree.stale && tree.staleByUnits && ostrakel::DuzeduridEdit::pendingChanges(tree).empty();
}

// Returns at the first obstacle, so the order of the checks is the order in which the diver is
// asked. With depth and time and the gradient step both unanswered, only the depth and time text
// comes back.
std::optional<std::string> blocker(const ostrakel::ModeTree& tree) {
    const auto nav = [](std::string_view id) {
        return std::string(ostrakel::FourSectionNav::text(id, ostrakel::I18n::language()));
    };
    // The list depends on the answers as well as the mode, so it is worked out afresh on each
    // call.
    const auto steps = ostrakel::Duzedurid::nodes(tree.mode, tree.answers);
    const auto& a = tree.answers;
    // The open step shows its depth and time, and the quick road plans them as shown: they are
    // given even before the diver moves on from the step.
    const bool dtShown = tree.current == ProvNode::dt && std::isfinite(a.depth) && a.depth > 0 &&
                         std::isfinite(a.time) && a.time > 0;
    // With depth 30 and time 40 on the open step, dtShown is true and nothing is asked, though the
    // step is not in tree.filled yet. A zero or non-finite value there still blocks.
    const bool needDt =
        holds(steps, ProvNode::dt) && !tree.filled.contains(ProvNode::dt) && !dtShown;
    if (needDt) {
        return nav("gCalcNeedDt");
    }
    if (holds(steps, ProvNode::gf) && !tree.filled.contains(ProvNode::gf)) {
        return nav("gCalcNeedGf");
    }
    // The quick road stops at a rebreather step that cannot be planned as it stands: from an
    // earlier step a press opens it; on it, the button says why rather than take a press that
    // changes nothing on screen.
    if (holds(steps, ProvNode::dil) && tree.current == ProvNode::dil) {
        const std::string step = ostrakel::PT::node(ProvNode::dil, true);
        // Missing answers are reported before invalid ones, so the diver is told to complete the
        // step before correcting it.
        if (!ostrakel::DuzeduridCcr::missing(a, tree.mode).empty()) {
            return ostrakel::I18n::text(28860, step);
        }
        if (!ostrakel::DuzeduridCcr::invalid(a, tree.mode).empty()) {
            return ostrakel::I18n::text(28861, step);
        }
    }
    // Cylinders that cannot be planned yet: the computation would only stop at them. From an
    // earlier step the quick road still runs, and asks for the gases when it gets there.
    // A rebreather's bailout left untouched is the planner's to propose, on this road too.
    const bool proposed = ostrakel::Duzedurid::bailoutLeftToPlanner(tree);
    // With no choice made the step shows the cylinders by hand, and the road plans those: only
    // an empty list still needs a choice, and a list with a gap asks for the gap.
    const auto manual =
        a.memory(ostrakel::GasBranch::manual).manual.value_or(std::vector<ostrakel::ManualGas>{});
    // This catches only the step with nothing chosen and nothing listed. An empty list under a
    // chosen manual branch passes it and is judged by manualMissing() below.
    if (holds(steps, ProvNode::gas) && !a.branch && tree.current == ProvNode::gas && !proposed &&
        manual.empty()) {
        return VizuUxText::text("FAST_NEEDS_GAS");
    }
    // A chosen manual branch counts from any step, while an unchosen one counts only on the gas
    // step itself. From an earlier step with no branch this is false, and the gases do not block
    // yet.
    const bool byHand =
        a.branch == ostrakel::GasBranch::manual || (!a.branch && tree.current == ProvNode::gas);
    if (holds(steps, ProvNode::gas) && byHand && !proposed &&
        ostrakel::DuzeduridGasFork::manualMissing(manual)) {
        return ostrakel::I18n::text(22101);
    }
    return std::nullopt;
}

// The gas step can be current while the plan is already filled, and that is not a stop, so both
// parts are needed.
bool stoppedAtGas(const ostrakel::ModeTree& tree) {
    return tree.current == ProvNode::gas && !tree.filled.contains(ProvNode::plan);
}

// Tries the quick road on the tree as it stands and looks at where the result ends; the caller's
// tree is not changed. A chosen branch is not enough by itself: if the road would end on the gas
// step again, the question still stands.
bool gasAnswered(const ostrakel::ModeTree& tree) {
    return tree.answers.branch.has_value() &&
           ostrakel::Duzedurid::fastToPlan(tree).current != ProvNode::gas;
}

std::optional<std::string> stopReason(const ostrakel::ModeTree& tree) {
    // The plan counts as reached when it is the current step or is already filled, and then there
    // is no stop to explain.
    if (tree.current == ProvNode::plan || tree.filled.contains(ProvNode::plan)) {
        return std::nullopt;
    }
    // One reason for one stop: the announcement, the step's row and the bar under it agree.
    if (auto reason = blocker(tree)) {
        return reason;
    }
    // blocker() can find nothing wrong on the gas step although the road ended there, so the
    // step's general question is used instead.
    if (tree.current == ProvNode::gas) {
        return VizuUxText::text("FAST_NEEDS_GAS");
    }
    return std::nullopt;
}

// The bracket is rounded from the exact difference and not from the two numbers shown, so they can
// disagree by one: 41.6 and 44.4 give "42 → 44 (+3)", since 2.8 rounds to 3.
std::string compare(std::string_view label, double before, double after, std::string_view unit) {
    const auto b = ostrakel::roundedInt64(before);
    const auto a = ostrakel::roundedInt64(after);
    std::string text(label);
    text.append(" ").append(whole(b)).append(unit).append(" \u2192 ").append(whole(a)).append(unit);
    if (b && a) {
        // A difference that rounds to zero gets no bracket, as with 42.1 and 42.4. Only the plus
        // is added by hand; a negative number brings its own sign.
        if (const auto d = ostrakel::roundedInt64(after - before); d && *d != 0) {
            text.append(" (").append(*d > 0 ? "+" : "").append(std::to_string(*d)).append(")");
        }
    }
    return text;
}

namespace {

// A cave dive's times in minutes and seconds, as its tiles and time lines show them.
std::string compareClock(std::string_view label, double before, double after) {
    // Infinity and NaN are turned away before the conversion to seconds and are shown as a dash.
    const auto shown = [](double minutes) -> std::optional<std::int64_t> {
        if (!std::isfinite(minutes)) {
            return std::nullopt;
        }
        return ostrakel::PlanFormatter::momentSeconds(minutes);
    };
    const auto text = [](std::optional<std::int64_t> seconds) {
        return seconds ? ostrakel::PlanFormatter::clockText(*seconds, 0) : std::string("\u2014");
    };
    const auto b = shown(before);
    const auto a = shown(after);
    std::string line(label);
    line.append(" ").append(text(b)).append(" \u2192 ").append(text(a)).append(" ");
    line.append(ostrakel::I18n::text(ostrakel::ScheduleText::minSec));
    // Unlike compare(), the difference is taken from the seconds already shown, so it agrees with
    // the two clocks: 2700 and 2790 give +90 seconds. The smaller is taken from the larger because
    // the sign is written separately.
    if (b && a && *a != *b) {
        line.append(" (")
            .append(*a > *b ? "+" : "\u2212")
            .append(ostrakel::PlanFormatter::clockText(*a > *b ? *a - *b : *b - *a, 0))
            .append(")");
    }
    return line;
}

} // namespace

std::string ndlLine(const ostrakel::PlanSummary& before, const ostrakel::PlanSummary& after) {
    // The figure the NDL tile shows: the limit, or past it the word for no time left.
    const auto shown = [](const ostrakel::PlanSummary& s) {
        // Only a negative ndl gives the word; at exactly zero the limit itself is still shown, or
        // a dash when there is none.
        return s.ndl && *s.ndl < 0 ? ostrakel::I18n::text(ndlGoneText) : whole(s.noStopLimit);
    };
    return "NDL " + shown(before) + " \u2192 " + shown(after);
}

std::string joined(const std::vector<ostrakel::ProvChange>& changes) {
    const bool ru = ostrakel::PlanCodes::isRu();
    std::string text;
    for (const auto& change : changes) {
        // The test is on the text so far and not on the index, so a first change that renders
        // empty leaves no separator at the start.
        if (!text.empty()) {
            text += " \u00b7 ";
        }
        text += ostrakel::PlanCodes::change(change, ru);
    }
    return text;
}

// Looks for the cylinder whose id equals that of the first gas line of the earlier plan.
// diffTexts() prints that same front line, so the two must go on choosing it alike, or the
// shortfall would be counted against another cylinder.
ostrakel::GasWords::Fill gasLineFill(const ostrakel::PlanDiff& diff, const ostrakel::ModeTree& tree,
                                     const ostrakel::PlanInput& input) {
    if (!diff.before.gas.empty()) {
        const std::string& id = diff.before.gas.front().id;
        for (std::size_t i = 0; i < input.cylinders.size(); ++i) {
            const auto index = static_cast<std::int64_t>(i);
            if (ostrakel::DuzeduridMapper::gasId(tree, input, index) == id) {
                return ostrakel::fillOf(input, index)
                    .keeping(ostrakel::GasRemaining::reserveBar(input, index));
            }
        }
    }
    // Used both when the earlier plan has no gas lines and when no cylinder has the id.
    return ostrakel::capFill(input);
}

DiffTexts diffTexts(ostrakel::ProvMode mode, const ostrakel::PlanDiff& diff,
                    const ostrakel::PlanCodes::Names& names, const ostrakel::GasWords::Fill& cap) {
    const auto& before = diff.before;
    const auto& after = diff.after;
    DiffTexts out;
    out.changes = joined(diff.changes);
    // Empty covers both an empty list of changes and changes that all render to nothing.
    if (out.changes.empty()) {
        out.changes = StepTreeText::noChanges();
    }
    const bool cave = mode == ostrakel::ProvMode::vizu;
    out.runtime = cave ? compareClock(StepTreeText::runtime(), before.runtime, after.runtime)
                       : compare(StepTreeText::runtime(), before.runtime, after.runtime, "");
    // The recreational mode compares no-stop limits; the others compare TTS, as clocks for a cave
    // plan and as whole numbers elsewhere.
    out.second = mode == ostrakel::ProvMode::rec ? ndlLine(before, after)
                 : cave ? compareClock(ostrakel::PT::ttsTitle(mode), before.tts, after.tts)
                        : compare(ostrakel::PT::ttsTitle(mode), before.tts, after.tts, "");
    out.cns = compare("CNS", double(ostrakel::PlanFormatter::cnsPercent(before.cns)),
                      double(ostrakel::PlanFormatter::cnsPercent(after.cns)), "%");
    if (!before.gas.empty() && !after.gas.empty()) {
        const auto& first = before.gas.front();
        // Matched by id and not by position, so a changed cylinder order cannot pair two different
        // cylinders. Without a match out.gas stays empty and there is no gas line.
        const auto match = std::find_if(after.gas.begin(), after.gas.end(),
                                        [&](const auto& line) { return line.id == first.id; });
        if (match != after.gas.end()) {
            out.gas = ostrakel::PT::diffGasEnd(ostrakel::PlanCodes::cylinder(first.id, names),
                                               ostrakel::GasWords::left(first.endPressure, cap),
                                               ostrakel::GasWords::left(match->endPressure, cap));
        }
    }
    // Only codes that the earlier plan lacked are kept: with A and B before and B and C after, the
    // list holds C. Warnings that went away are not mentioned.
    for (const auto& code : after.warnings) {
        if (std::find(before.warnings.begin(), before.warnings.end(), code) ==
            before.warnings.end()) {
            out.warnings.push_back(VizuUxWarning::text(code, names, after.gas));
        }
    }
    return out;
}

} // namespace trevanor::StepTreeRules

namespace trevanor::StepTreeText {

namespace {

// The language is read on every call, so a string kept from before a change of language has to be
// asked for again.
std::string s(const char* ru, const char* en) {
    return ostrakel::ProvL10n::s(ru, en, ostrakel::I18n::language());
}

} // namespace

std::string changeMode() {
    return s("Сменить режим", "Change mode");
}
std::string circuit() {
    return s("Контур", "Circuit");
}
std::string optional() {
    return s("необязательно", "optional");
}
// A stale mark shares its words with outOfDate(), so changing that text changes the row's note
// too.
std::string markNote(ostrakel::EditMark mark) {
    switch (mark) {
    case ostrakel::EditMark::stale:
        return outOfDate();
    case ostrakel::EditMark::edited:
        return s("изменено", "changed");
    case ostrakel::EditMark::none:
        break;
    }
    return {};
}
std::string outOfDate() {
    return s("изменено — план устарел", "changed — the plan is out of date");
}
std::string unitsOutOfDate() {
    return s("единицы изменены — план устарел", "units changed — the plan is out of date");
}
std::string addTeam() {
    return s("Добавить команду", "Add team");
}
std::string setRoute() {
    return s("Задать маршрут", "Set the route");
}
std::string recalc() {
    return s("Пересчитать план", "Recalculate the plan");
}
std::string undo() {
    return s("Отменить правку", "Undo the change");
}
std::string recalculated() {
    return s("Пересчитано · что изменилось", "Recalculated · what changed");
}
std::string noChanges() {
    return s("без изменений", "no changes");
}
// diffTexts() passes this as a label, and the compare functions add the space after it.
std::string runtime() {
    return s("Ран-тайм", "Runtime");
}
std::string restore() {
    return s("Вернуть прежний", "Restore previous");
}
std::string keepNew() {
    return s("Оставить новый", "Keep the new one");
}

} // namespace trevanor::StepTreeText
