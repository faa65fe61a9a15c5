// The gas proposal of the current plan in the state: keeping a proposed set proposed within the
// diver's certification limits, checking and accepting it.
#pragma once

#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <functional>
#include <optional>
#include <string>

namespace trevanor {

class Store;

/// Where the certification gas limits of a plan come from; both give none (no limits) until
/// the diver's certifications are kept. `limits` respects the diver's check switch; `raw` is
/// what the cards grant whatever the switch says.
struct CertLimitSource {
    std::function<std::optional<ostrakel::CertCapabilities>(const ostrakel::PlanInput&)> limits;
    std::function<std::optional<ostrakel::CertCapabilities>(const ostrakel::PlanInput&)> raw;
};

/// Lives as long as the state and only on its thread; writes its proposals into the state's
/// `tech` as the set's own writes.
class StoreProposal {
public:
    explicit StoreProposal(Store& store);
    ~StoreProposal();
    StoreProposal(const StoreProposal&) = delete;
    StoreProposal& operator=(const StoreProposal&) = delete;

    /// Refreshes the automatic proposal of a proposed `tech` off the main thread; the proposal
    /// is applied only to an unchanged plan.
    void proposeCylinders();
    /// Re-proposes when the limits changed.
    void certLimitsChanged();
    /// Checks once that a proposed `tech` still fits the limits.
    void verifyProposal();
    /// Reviews the plan's set (none: `tech`) and records the acceptance in `tech`.
    void acceptPlanSet(const std::optional<ostrakel::PlanInput>& plan = std::nullopt);
    /// The gas limits of a plan: none while certification checks are off or no card counts.
    std::optional<ostrakel::CertCapabilities> certGasLimits(const ostrakel::PlanInput& plan) const;
    /// Installed by the certifications; the default gives none.
    void setCertLimitSource(CertLimitSource source);
    /// A proposal is being made and has not been handed back yet.
    bool proposalBusy() const { return proposalRun_.pending(); }
    /// The limits last used for proposals: outer none while not computed yet.
    const auto& proposalCaps() const { return proposalCaps_; }

    /// Stores a change the gas proposal card made to the plan's set; it keeps a proposed set
    /// proposed, as the set's own writes do.
    void setTechFromGasCard(ostrakel::PlanInput plan);

private:
    friend class Store;
    friend class StoreDrafts;

    Store& store_;
    OffMainRun proposalRun_;
    std::optional<std::optional<ostrakel::CertCapabilities>> proposalCaps_;
    /// The key of a set handed over from the gas-set page while it stays as handed.
    std::optional<std::string> handedSetKey_;
    CertLimitSource certLimits_;
};

} // namespace trevanor
