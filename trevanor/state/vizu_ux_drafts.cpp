// What to do with an open cave plan that is not saved: keep it as a draft, and why it is not
// saved.
#include "trevanor/state/vizu_ux_drafts.hpp"

#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_draft_list.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/caveroute/vizu_preparation.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/model/plan_sample_name.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/text_case.hpp"

#include <algorithm>

namespace trevanor::VizuUxDrafts {

namespace {

using ostrakel::PlanInput;

/// The default name of a new plan.
constexpr int newPlanNameText = 10;
/// The keyed table of the empty line's text.
constexpr std::string_view routeEmptyTable = "vizu-depth-assumption-text";

// The set is fixed and does not depend on the locale. Bytes above 127 match none of the six, so
// trimming cannot cut a UTF-8 character in half.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result is a view into the caller's text and must not outlive it. Text made only of blanks
// gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// Without a trailing number that follows a blank ("Vizu plan 3" → "Vizu plan").
std::string_view withoutNumber(std::string_view text) {
    // For "Vizu plan 3", end goes from 11 to 10 over the digit and start from 10 to 9 over the
    // blank, which leaves the first 9 characters.
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] >= '0' && text[end - 1] <= '9') {
        --end;
    }
    if (end == text.size()) {
        return text;
    }
    std::size_t start = end;
    while (start > 0 && isBlank(text[start - 1])) {
        --start;
    }
    // Digits that touch a word belong to the name, so "Dive7" comes back whole, as does a text of
    // digits alone.
    return start == end ? text : text.substr(0, start);
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return ostrakel::lowerCased(a) == ostrakel::lowerCased(b);
}

/// Why the cave line cannot be calculated, kept by what it was written from.
std::optional<ostrakel::WarningArg> caveReason(const ostrakel::VizuPlan& cave) {
    if (auto problem = ostrakel::Vizu::vizuPlanProblem(cave)) {
        return problem->kept();
    }
    return std::nullopt;
}

} // namespace

// Works by exclusion: the name without its number is compared with both default names in each
// language, and one match is enough to make it the planner's.
bool namedByDiver(std::string_view name) {
    const auto trimmedName = trimmed(name);
    if (trimmedName.empty()) {
        return false;
    }
    // The number goes first, so "New plan 2" is recognised as a default name just like "New plan".
    const auto core = withoutNumber(trimmedName);
    // A name the planner gave keeps the language it was made in: a language changed since does
    // not make it the diver's.
    for (const auto& language : ostrakel::I18n::languages) {
        // The trimmed views point into texts fetched here. They are compared within this one
        // condition, so a text returned by value still exists when it is read.
        if (sameIgnoringCase(core,
                             trimmed(VizuUxText::table().textIn(language.code, "NEW_PLAN_NAME"))) ||
            sameIgnoringCase(core, trimmed(ostrakel::I18n::render(language.code, newPlanNameText,
                                                                  ostrakel::TextArgs{})))) {
            return false;
        }
    }
    return true;
}

std::string namedApart(std::string_view name, const std::vector<std::string>& taken) {
    // A sample's name is the planner's too, and its depth is no number of a copy's.
    const bool sample = ostrakel::sampleNameStatedDepthM(trimmed(name)).has_value();
    // For a default name the old number is dropped, so a copy of "New plan 2" is numbered from
    // "New plan" and does not become "New plan 2 2".
    const auto core = sample ? trimmed(name) : withoutNumber(trimmed(name));
    // A sample must skip the namedByDiver test: that function knows only the new-plan defaults, so
    // it would take a sample's name for the diver's and leave it without a number.
    if (core.empty() || (!sample && namedByDiver(name)) ||
        std::none_of(taken.begin(), taken.end(), [name](const std::string& other) {
            return ostrakel::VizuDraftList::sameWord(other, name);
        })) {
        // The name goes back exactly as given, with any blanks around it, because trimming serves
        // the comparison only.
        return std::string(name);
    }
    return ostrakel::VizuDraftList::distinctName(core, taken);
}

bool hasWork(const PlanInput& input) {
    if (!input.vizu) {
        return false;
    }
    const auto& cave = *input.vizu;
    // Absent manual jumps and an empty list both count as no jumps. Exactly three points are not
    // yet work; the fourth is.
    if (ostrakel::VizuSteps::hasRoute(input) || cave.atlasRoute || !cave.stages.empty() ||
        (cave.manualJumps && !cave.manualJumps->empty()) || cave.points.size() > 3) {
        return true;
    }
    // Unknown depths alone prove nothing while the route is empty, so both conditions must hold.
    if (!ostrakel::VizuEdit::isEmptyRoute(cave) &&
        !ostrakel::VizuDepths::unknownIds(cave).empty()) {
        return true;
    }
    return namedByDiver(input.name);
}

bool unsaved(const PlanInput& draft, const std::vector<PlanInput>& saved) {
    const auto twin = std::find_if(saved.begin(), saved.end(),
                                   [&draft](const auto& plan) { return plan.id == draft.id; });
    // Plans are matched by id alone, so a draft counts as unsaved even when a plan with another id
    // has the same content.
    if (twin == saved.end()) {
        return true;
    }
    // Both sides go through the same sealing, so a difference that sealing removes does not count
    // as an edit. Where sealing gives nothing, the plan is compared as it is.
    auto a = ostrakel::VizuAtlasRoutes::sealed(draft).value_or(draft);
    auto b = ostrakel::VizuAtlasRoutes::sealed(*twin).value_or(*twin);
    // These are copies, so giving both the same save time takes it out of the comparison without
    // touching the draft or the saved list.
    a.savedAt = ostrakel::Date::fromSecondsSince1970(0);
    b.savedAt = a.savedAt;
    return !(a == b);
}

// The comparison with the saved plans copies two whole plans, so it comes last and runs only for a
// cave plan that has work in it.
bool worthKeeping(const PlanInput& draft, const std::vector<PlanInput>& saved) {
    return draft.vizu.has_value() && hasWork(draft) && unsaved(draft, saved);
}

std::optional<Said> notSavedMessage(const PlanInput& input) {
    if (!input.vizu || !ostrakel::isEditableDraft(input) || !hasWork(input)) {
        return std::nullopt;
    }
    // A problem of the cave line goes before the general validation, which is asked only when the
    // line has none.
    auto reason = caveReason(*input.vizu);
    if (!reason) {
        reason = ostrakel::validationProblem(input);
    }
    // If neither check names a reason, the message is still built, with an empty argument in the
    // reason's place.
    return Said::keyed(&Said::tableText<&VizuUxText::table>, "DRAFT_NOT_SAVED",
                       Said::clause(Said::of(reason.value_or(ostrakel::WarningArg{}))), input.name);
}

std::optional<Said> notSavedPlain(const PlanInput& input) {
    if (!input.vizu || ostrakel::isStorable(input)) {
        return std::nullopt;
    }
    // The empty route is tested first, so its own text is shown instead of whatever caveReason
    // would report for such a line.
    auto reason = ostrakel::VizuEdit::isEmptyRoute(*input.vizu)
                      ? std::optional(ostrakel::WarningArg::nested(routeEmptyTable, "ROUTE_EMPTY"))
                      : caveReason(*input.vizu);
    // A plan that cannot be stored for a reason outside its cave line gets no message from here.
    if (!reason) {
        return std::nullopt;
    }
    return Said::keyed(&ostrakel::PlatformWording::textArgs, "NOT_SAVED_VIZU",
                       Said::clause(Said::of(std::move(*reason))));
}

// The error arrives as finished text without a code, so it is recognised by producing the gate
// message for each point number and comparing the strings.
std::string errorWords(const PlanInput& input, const std::string& error) {
    if (!input.vizu) {
        return error;
    }
    const auto count = static_cast<std::int64_t>(input.vizu->points.size());
    // Gate numbers in the text start at 1 while pointName counts from 0, so a message about gate 3
    // is matched at n = 3 and named with pointName(2).
    for (std::int64_t n = 1; n <= count; ++n) {
        if (error == ostrakel::VizuPhotoPlan::Text::text("GATE_DEPTH_MISSING", n)) {
            return ostrakel::VizuDepths::Text::text("POINT_DEPTH_MISSING",
                                                    input.vizu->pointName(n - 1));
        }
    }
    return error;
}

std::string routeError(const PlanInput& input, const std::string& error) {
    if (!input.vizu) {
        return ostrakel::VizuFormatter::routeErrorText(error);
    }
    // The rewording comes first so that a gate-number message also matches the point-depth texts
    // compared below and escapes the lead-in.
    auto words = errorWords(input, error);
    if (words == ostrakel::VizuDepths::Text::text("ROUTE_EMPTY")) {
        return words;
    }
    const auto& cave = *input.vizu;
    for (std::size_t i = 0; i < cave.points.size(); ++i) {
        if (words == ostrakel::VizuDepths::Text::text(
                         "POINT_DEPTH_MISSING", cave.pointName(static_cast<std::ptrdiff_t>(i)))) {
            return words;
        }
    }
    return ostrakel::VizuFormatter::routeErrorText(words);
}

bool asksWholeVizuDepth(const ostrakel::VizuPlan& cave) {
    if (ostrakel::VizuEdit::isEmptyRoute(cave) || ostrakel::VizuDepths::unknownIds(cave).empty()) {
        return false;
    }
    // A single unknown point does not count here, because pathError asks for that one by name.
    return std::count_if(cave.points.begin(), cave.points.end(),
                         [](const auto& point) { return !point.depthKnown; }) > 1;
}

std::string pathError(const PlanInput& input, const std::string& error) {
    if (!input.vizu || asksWholeVizuDepth(*input.vizu)) {
        return routeError(input, error);
    }
    const auto& points = input.vizu->points;
    const auto first = std::find_if(points.begin(), points.end(),
                                    [](const auto& point) { return !point.depthKnown; });
    // Testing for the end first matters, since the position of first becomes the point's index
    // below. Several unknown points get this far only when asksWholeVizuDepth declined, as it does
    // for an empty route.
    if (first == points.end() || std::count_if(points.begin(), points.end(), [](const auto& point) {
                                     return !point.depthKnown;
                                 }) != 1) {
        return routeError(input, error);
    }
    const auto name = input.vizu->pointName(first - points.begin());
    // One missing depth does not mean that the error is about it. The question replaces the error
    // only when the two speak of the same point.
    if (errorWords(input, error) != ostrakel::VizuDepths::Text::text("POINT_DEPTH_MISSING", name)) {
        return routeError(input, error);
    }
    return ostrakel::PlatformWording::text("POINT_DEPTH_ASK", name);
}

} // namespace trevanor::VizuUxDrafts
