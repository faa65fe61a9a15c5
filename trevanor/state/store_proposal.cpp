// Keeping a proposed gas set proposed within the diver's certification limits.
#include "trevanor/state/store.hpp"

#include "trevanor/state/store_internal.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/deco/ow_handed.hpp"
#include "ostrakel/text/i18n.hpp"

namespace trevanor {

namespace {

using ostrakel::PlanInput;

constexpr int notAcceptedText = 192;
constexpr int acceptedText = 2463;

} // namespace

std::optional<ostrakel::CertCapabilities> Store::certGasLimits(const PlanInput& plan) const {
    return certLimits_.limits ? certLimits_.limits(plan) : std::nullopt;
}

void Store::setCertLimitSource(CertLimitSource source) {
    certLimits_ = std::move(source);
}

void Store::proposeCylinders() {
    if (!ostrakel::GasProposal::isProposed(tech_)) {
        return;
    }
    // A set handed over from the gas-set page stays as handed while its levels do.
    if (handedSetKey_ && *handedSetKey_ == ostrakel::OwHanded181::key(tech_)) {
        return;
    }
    const auto caps = certGasLimits(tech_);
    proposalCaps_ = caps;
    const PlanInput copy = tech_;
    proposalRun_.start(
        std::chrono::milliseconds(0), timing_.planTimeout,
        [copy, caps](const ostrakel::CancellationToken&) {
            return ostrakel::GasProposal::autoProposal(copy, caps);
        },
        [this, copy](std::optional<PlanInput> proposal) {
            // Made for `copy`: a plan edited meanwhile keeps the user's edit.
            if (proposal && tech_ == copy) {
                writeTechInternally(std::move(*proposal));
            }
        },
        [](std::exception_ptr) {});
}

void Store::certLimitsChanged() {
    const auto caps = certGasLimits(tech_);
    if (proposalCaps_ && *proposalCaps_ == caps) {
        return;
    }
    proposalCaps_ = caps;
    if (gasSet_) {
        gasSet_->setCaps(caps);
        emit gasSetChanged();
    }
    proposeCylinders();
}

void Store::verifyProposal() {
    if (!ostrakel::GasProposal::isProposed(tech_)) {
        return;
    }
    const PlanInput copy = tech_;
    const auto caps = certGasLimits(tech_);
    const auto raw = certLimits_.raw ? certLimits_.raw(tech_) : std::nullopt;
    runDetached(
        timing_.planTimeout,
        [copy, caps, raw](const ostrakel::CancellationToken&) {
            return ostrakel::GasProposal::verifiedForLimits(copy, caps, {std::nullopt, raw});
        },
        [this, copy](PlanInput verified) {
            if (!(verified == copy) && tech_ == copy) {
                writeTechInternally(std::move(verified));
            }
        },
        {});
}

void Store::acceptPlanSet(const std::optional<PlanInput>& plan) {
    const PlanInput input = plan.value_or(tech_);
    const PlanInput copy = tech_;
    const auto caps = certGasLimits(tech_);
    runDetached(
        timing_.planTimeout,
        [input, caps](const ostrakel::CancellationToken&) {
            return ostrakel::GasSetReview::of(input, caps);
        },
        [this, input, copy](ostrakel::GasSetReview review) {
            const auto now = ostrakel::Date::now().roundedMillisecondsSince1970().value_or(0);
            const auto accepted = ostrakel::GasSetReview::accept(input, review, now);
            if (!accepted) {
                say(review.acceptBlocked.value_or(ostrakel::I18n::text(notAcceptedText)));
                return;
            }
            if (tech_ == copy) {
                writeTechInternally(*accepted);
                say(ostrakel::I18n::text(acceptedText));
            }
        },
        [this] { say(ostrakel::I18n::text(notAcceptedText)); });
}

} // namespace trevanor
