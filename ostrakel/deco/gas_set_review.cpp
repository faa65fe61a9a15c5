// The review of a plan's gas set against its advice and the selected agency standard, and
// recording the diver's acceptance of it.
#include "ostrakel/deco/gas_set_review.hpp"

#include "ostrakel/deco/agency_check.hpp"
#include "ostrakel/deco/bailout_advisor.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_internal.hpp"
#include "ostrakel/deco/gas_set_review_internal.hpp"
#include "ostrakel/deco/proposal_cylinders.hpp"
#include "ostrakel/gas/agency_standards.hpp"
#include "ostrakel/gas/gas_agency_text.hpp"
#include "ostrakel/model/gas_set_acceptance.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"

#include <cmath>
#include <utility>

namespace ostrakel {

namespace {

/// The gases of the enabled cylinders in order, each mix once (to 0.1 % in both fractions).
std::vector<Gas> mixesOf(const PlanInput& plan) {
    std::vector<Gas> mixes;
    // Fractions are compared as whole thousandths, so 0.2101 and 0.21 both become 210 and count as
    // one mix.
    const auto key = [](const Gas& g) {
        return std::pair{detail::scaledHalfUp(g.fO2, 1000), detail::scaledHalfUp(g.fHe, 1000)};
    };
    for (const auto& cylinder : plan.cylinders) {
        if (!cylinder.enabled) {
            continue;
        }
        bool seen = false;
        for (const auto& mix : mixes) {
            // The first cylinder with a mix supplies the entry and later matches are dropped, so
            // the list keeps cylinder order.
            seen = seen || key(mix) == key(cylinder.gas);
        }
        if (!seen) {
            mixes.push_back(cylinder.gas);
        }
    }
    return mixes;
}

/// Full names of the mixes of `from` that `other` has no close match for, joined by ", ".
std::string onlyIn(const std::vector<Gas>& from, const std::vector<Gas>& other) {
    std::string names;
    for (const auto& mix : from) {
        bool matched = false;
        for (const auto& candidate : other) {
            // This match uses the shared sameGasMix rule, not the rounding key of mixesOf. The
            // search runs one way only, which is why mixDifferences calls it twice with the lists
            // swapped.
            matched = matched || detail::sameGasMix(mix, candidate);
        }
        if (!matched) {
            names += (names.empty() ? "" : ", ") + PlanFormatter::gasFullName(mix);
        }
    }
    return names;
}

double totalVolume(const PlanInput& plan) {
    double total = 0;
    for (const auto& cylinder : plan.cylinders) {
        total += cylinder.volumeL;
    }
    return total;
}

AdviceResult adviceFor(const PlanInput& input, const std::optional<GasCapabilities>& caps) {
    // A semi-closed plan is refused before the advisor runs, so the result has a reason but no
    // advice, and the steps of the review that need advice are skipped.
    if (input.isSCR()) {
        return AdviceResult{std::nullopt, GasSetImpossible::of(GasSetImpossible::Code::scr, input)};
    }
    return BailoutAdvisor::adviseResult(input, caps, std::nullopt);
}

/// The refusal in the language of the moment from its kept form; a record made without one reads
/// as its text.
std::string shownImpossible(const GasSetImpossible& impossible) {
    std::string shown = impossible.kept.shownText();
    return shown.empty() ? impossible.text : shown;
}

} // namespace

namespace detail {

std::string reviewOrigin(const PlanInput& input, const std::optional<PlanInput>& own,
                         const std::optional<PlanInput>& agencySet, bool agencySelected) {
    // The agency's set is tested first, so when both proposals are the same set the plan is
    // credited to the agency and not marked as a fallback.
    if (agencySet && GasProposal::sameSet(*agencySet, input)) {
        return std::string(GasSetAcceptance::originAgency);
    }
    if (own && GasProposal::sameSet(*own, input)) {
        return std::string(agencySelected ? GasSetAcceptance::originFallback
                                          : GasSetAcceptance::originTrevanor);
    }
    return std::string(GasSetAcceptance::originUser);
}

void compareWithStandard(GasSetReview& review, const PlanInput& input,
                         const std::optional<PlanInput>& own) {
    // Clearing comes before the early return, so a review compared a second time keeps nothing
    // from the first, even when its standard is now met or absent.
    review.alternative.reset();
    review.currentIsTrevanor = false;
    review.differences.clear();
    if (!review.standard || (review.standard->outcome != StandardOutcome::violation &&
                             review.standard->outcome != StandardOutcome::noData)) {
        return;
    }
    // The own proposal is offered only when it would change the plan; a plan that already carries
    // it gets no alternative.
    if (own && !GasProposal::sameSet(*own, input)) {
        review.alternative = own;
    }
    // This reads the origin, which must therefore be set before the call.
    review.currentIsTrevanor = review.origin == GasSetAcceptance::originFallback;
    for (const auto& finding : review.standard->violations) {
        review.differences.push_back(finding.text);
    }
    if (auto unconfirmed = GasSetReview::unconfirmedText(*review.standard)) {
        review.differences.push_back(std::move(*unconfirmed));
    }
    if (review.alternative) {
        // The plan is passed first and the alternative second, so "added" names gases the
        // alternative would bring in.
        for (auto& text : GasSetReview::mixDifferences(input, *review.alternative)) {
            review.differences.push_back(std::move(text));
        }
    }
}

} // namespace detail

GasSetReview GasSetReview::of(const PlanInput& input, const std::optional<GasCapabilities>& caps) {
    GasSetReview review;
    review.advice = adviceFor(input, caps);
    const auto& advice = review.advice.advice;
    if (advice) {
        review.oxygen = oxygenLine(input, std::nullopt);
    }
    // A refusal from the advisor takes precedence; the oxygen check only fills an empty place.
    // Without advice there is no oxygen line, and oxygenImpossible then returns nothing.
    if (!review.advice.impossible) {
        review.advice.impossible = oxygenImpossible(review.oxygen, input);
    }

    const auto& settings = input.settings;
    const auto agency = gasAgencyOf(settings.gasSetAgency);
    auto program = AgencyStandards::program(settings.gasSetProgram);
    // A programme belonging to another agency is dropped, and the check continues with the agency
    // alone.
    if (!agency || (program && program->agency != *agency)) {
        program.reset();
    }

    // A proposal sizes a rebreather's oxygen cylinder itself (`withOxygen`).
    std::optional<PlanInput> own;
    if (advice) {
        own = GasProposal::fresh(input, caps, std::nullopt);
    }
    if (agency) {
        if (advice) {
            // The copy carries the agency and programme as resolved above, so a dropped programme
            // cannot influence the fixed mixes. The plan under review stays unchanged.
            PlanInput copy = input;
            copy.settings.gasSetAgency = std::string(toString(*agency));
            copy.settings.gasSetProgram =
                program ? std::optional<std::string>(program->id) : std::nullopt;
            // Without fixed mixes there is no agency set, and the origin can then only be the own
            // proposal or the user.
            if (const auto mixes = AgencyStandards::fixedMixes(copy)) {
                review.agencySet = GasProposal::fresh(copy, caps, mixes);
            }
        }
        // The check runs even without advice. It receives the advice after the oxygen refusal has
        // been merged in, so it has to follow that step.
        review.standard = AgencyStandards::check(input, review.advice, *agency, program);
    }

    // The origin is settled before the comparison, which uses it to recognise the fallback set.
    review.origin = detail::reviewOrigin(input, own, review.agencySet, agency.has_value());
    detail::compareWithStandard(review, input, own);

    review.state = stateOf(input);
    if (review.state == AcceptState::stale) {
        // Stale is returned only when an acceptance is stored, so the optional can be dereferenced
        // here without a test.
        review.changed = changedText(settings.gasSetAccepted->conditions, conditions(input));
    }
    review.deficits = deficitsOf(input, advice, review.oxygen);
    // Only the first reason is reported: a refusal, then missing advice, then deficits. Each
    // branch sets both the text for now and its kept form, which must stay in step.
    if (review.advice.impossible) {
        review.acceptBlocked = review.advice.impossible->text;
        review.acceptBlockedKept = review.advice.impossible->kept;
    } else if (!advice) {
        review.acceptBlocked = I18n::text(GasAgencyText::impNoRoute);
        review.acceptBlockedKept = WarningArg::nested(GasAgencyText::impNoRoute);
    } else if (!review.deficits.empty()) {
        review.acceptBlocked = I18n::text(GasAgencyText::acceptBlockedDeficits);
        review.acceptBlockedKept = WarningArg::nested(GasAgencyText::acceptBlockedDeficits);
    }
    review.assumptions = assumptionsOf(input, advice);
    return review;
}

std::optional<PlanInput> GasSetReview::accept(const PlanInput& input, const GasSetReview& review,
                                              std::int64_t nowMs) {
    // A violated standard does not block by itself; its outcome and finding codes are recorded
    // with the acceptance below.
    if (review.acceptBlocked) {
        return std::nullopt;
    }
    std::optional<std::string> outcome;
    std::vector<std::string> violations;
    if (review.standard) {
        outcome = std::string(toString(review.standard->outcome));
        for (const auto& finding : review.standard->violations) {
            violations.push_back(finding.code);
        }
    }
    PlanInput accepted = input;
    accepted.settings.gasSetProposed.reset();
    // The conditions and the set key are taken from the plan as it stands now. stateOf computes
    // both again later and compares them with these stored values.
    accepted.settings.gasSetAccepted = GasSetAcceptance(
        review.origin, input.settings.gasSetAgency, input.settings.gasSetProgram,
        std::move(outcome), std::move(violations), conditions(input), setKey(input), nowMs);
    return accepted;
}

std::vector<std::string> GasSetReview::mixDifferences(const PlanInput& a, const PlanInput& b) {
    namespace T = GasAgencyText;
    const auto mixesA = mixesOf(a);
    const auto mixesB = mixesOf(b);
    std::vector<std::string> texts;
    if (const auto added = onlyIn(mixesB, mixesA); !added.empty()) {
        texts.push_back(I18n::text(T::diffAdded, added));
    }
    if (const auto removed = onlyIn(mixesA, mixesB); !removed.empty()) {
        texts.push_back(I18n::text(T::diffRemoved, removed));
    }
    const double va = totalVolume(a);
    const double vb = totalVolume(b);
    // Small differences are ignored: 24.00 L against 24.04 L adds no text. At a 200 bar fill, 24 L
    // against 27 L is worded from 4800 L and 5400 L.
    if (std::fabs(vb - va) > 0.05) {
        // The free gas of two sets is compared at the fill their cylinders are proposed at.
        const double fill = ProposalCylinders::of().fillBar;
        texts.push_back(I18n::text(T::diffVolume, detail::volumeText(va * fill),
                                   detail::volumeText(vb * fill)));
    }
    return texts;
}

std::string GasSetReview::agencyTitle(const StandardCheck& check) {
    std::string text(title(check.agency));
    if (check.program) {
        text += " · " + check.program->name;
    }
    return text;
}

std::string GasSetReview::standardTitle(const StandardCheck& check) {
    namespace T = GasAgencyText;
    switch (check.outcome) {
    case StandardOutcome::compliant:
        return I18n::text(T::outOk, agencyTitle(check));
    case StandardOutcome::violation:
        return I18n::text(T::outViolation, agencyTitle(check));
    case StandardOutcome::noData:
        return I18n::text(T::outNodata, agencyTitle(check));
    case StandardOutcome::impossible:
        // This outcome shows the reason in place of the agency title, with a dash when the check
        // holds none.
        return I18n::text(T::outImpossible,
                          check.impossible ? shownImpossible(*check.impossible) : std::string("—"));
    }
    return {};
}

std::optional<std::string> GasSetReview::unconfirmedText(const StandardCheck& check) {
    // Returning nothing, not an empty sentence, lets compareWithStandard leave the entry out of
    // the differences.
    if (check.unconfirmed.empty()) {
        return std::nullopt;
    }
    std::string names;
    for (const auto kind : check.unconfirmed) {
        names += (names.empty() ? "" : ", ") + AgencyStandards::ruleName(kind);
    }
    return I18n::text(GasAgencyText::outNodataList, names);
}

} // namespace ostrakel
