// Keeping a proposed gas set proposed within the diver's certification limits.
#include "trevanor/state/store_proposal.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_plans.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor {

StoreProposal::StoreProposal(Store& store) : store_(store), proposalRun_(store.calcPool_) {}

StoreProposal::~StoreProposal() = default;

namespace {

using ostrakel::PlanInput;

constexpr int notAcceptedText = 192;
constexpr int acceptedText = 2463;

} // namespace

// The source is optional: calling an empty function would throw, so a missing one is read as no
// limits.
std::optional<ostrakel::CertCapabilities>
StoreProposal::certGasLimits(const PlanInput& plan) const {
    return certLimits_.limits ? certLimits_.limits(plan) : std::nullopt;
}

// Only swaps the source. Proposals already made keep their limits until `certLimitsChanged` or
// another check asks again.
void StoreProposal::setCertLimitSource(CertLimitSource source) {
    certLimits_ = std::move(source);
}

void StoreProposal::proposeCylinders() {
    if (!ostrakel::GasProposal::isProposed(store_.tech_)) {
        return;
    }
    // A set handed over from the gas-set page stays as handed while its levels do.
    if (handedSetKey_ && *handedSetKey_ == ostrakel::OwHanded181::key(store_.tech_)) {
        return;
    }
    const auto caps = certGasLimits(store_.tech_);
    // Remembered even before the proposal is ready, so `certLimitsChanged` can tell a real change
    // from a repeated notice.
    proposalCaps_ = caps;
    // Serves twice: the worker computes from it without touching the live plan, and the completion
    // compares it with the plan to detect edits.
    const PlanInput copy = store_.tech_;
    proposalRun_.start(
        std::chrono::milliseconds(0), store_.timing_.planTimeout,
        [copy, caps](const ostrakel::CancellationToken&) {
            return ostrakel::GasProposal::autoProposal(copy, caps);
        },
        [this, copy](std::optional<PlanInput> proposal) {
            // Made for `copy`: a plan edited meanwhile keeps the user's edit.
            if (proposal && store_.tech_ == copy) {
                store_.plans().completeInternally(std::move(*proposal));
            }
        },
        [](std::exception_ptr) {});
}

void StoreProposal::certLimitsChanged() {
    const auto caps = certGasLimits(store_.tech_);
    // Two levels of none: the outer means never computed, the inner means computed without limits.
    // The first call with no limits therefore goes on, while a second one stops here.
    if (proposalCaps_ && *proposalCaps_ == caps) {
        return;
    }
    // Stored here because `proposeCylinders` returns early for a set that is not proposed, and the
    // next call would otherwise see a change again. The open gas-set draft gets the new limits in
    // either case.
    proposalCaps_ = caps;
    if (store_.drafts().gasSet_) {
        store_.drafts().gasSet_->setCaps(caps);
        emit store_.gasSetChanged();
    }
    proposeCylinders();
}

// Unlike `proposeCylinders`, this checks the existing set instead of making a new one, and it also
// hands over the raw limits. The plan is written only if the check altered it and nobody edited it
// meanwhile.
void StoreProposal::verifyProposal() {
    if (!ostrakel::GasProposal::isProposed(store_.tech_)) {
        return;
    }
    const PlanInput copy = store_.tech_;
    const auto caps = certGasLimits(store_.tech_);
    const auto raw = certLimits_.raw ? certLimits_.raw(store_.tech_) : std::nullopt;
    store_.runDetached(
        store_.timing_.planTimeout,
        [copy, caps, raw](const ostrakel::CancellationToken&) {
            return ostrakel::GasProposal::verifiedForLimits(copy, caps, {std::nullopt, raw});
        },
        [this, copy](PlanInput verified) {
            if (!(verified == copy) && store_.tech_ == copy) {
                store_.plans().completeInternally(std::move(verified));
            }
        },
        {});
}

// `input` is the set under review and `copy` the plan at the time of asking. They differ when a
// plan is passed in, and on acceptance that plan replaces the current one.
void StoreProposal::acceptPlanSet(const std::optional<PlanInput>& plan) {
    const PlanInput input = plan.value_or(store_.tech_);
    const PlanInput copy = store_.tech_;
    const auto caps = certGasLimits(store_.tech_);
    store_.runDetached(
        store_.timing_.planTimeout,
        [input, caps](const ostrakel::CancellationToken&) {
            return ostrakel::GasSetReview::of(input, caps);
        },
        [this, input, copy](ostrakel::GasSetReview review) {
            const auto now = ostrakel::Date::now().roundedMillisecondsSince1970().value_or(0);
            const auto accepted = ostrakel::GasSetReview::accept(input, review, now);
            if (!accepted) {
                // The most specific reason wins: the kept text, then the text as given, then the
                // general refusal.
                store_.say(review.acceptBlockedKept ? Said::of(*review.acceptBlockedKept)
                           : review.acceptBlocked   ? Said::asGiven(*review.acceptBlocked)
                                                    : Said::text(notAcceptedText));
                return;
            }
            // If the plan was edited during the review, the acceptance is dropped without a
            // message.
            if (store_.tech_ == copy) {
                store_.writeTechInternally(*accepted);
                store_.say(acceptedText);
            }
        },
        [this] { store_.say(notAcceptedText); });
}

} // namespace trevanor
