// The stand-alone draft plan of the gas-set page: the only writer of the draft, saving each
// change, re-proposing a proposed set after edits, switching configuration, re-proposing and
// accepting.
#pragma once

#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/gas/cert_limits.hpp"
#include "ostrakel/model/equipment_configuration.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ostrakel {

/// How the model runs its calculations and its pause; the application backs it with its worker
/// pool and event loop, tests with a queue they drain by hand. Every callback is delivered on
/// the main thread.
struct GasSetDraftRunner {
    /// Runs `work` off the main thread within the time-out and hands `done` the result, or
    /// nothing after a time-out or an error.
    std::function<void(std::int64_t timeoutNs, std::function<std::optional<PlanInput>()> work,
                       std::function<void(std::optional<PlanInput>)> done)>
        plan;
    std::function<void(std::int64_t timeoutNs, std::function<GasSetReview()> work,
                       std::function<void(std::optional<GasSetReview>)> done)>
        review;
    /// Calls `fire` after `delayNs`; the returned action stops a call still waiting.
    std::function<std::function<void()>(std::int64_t delayNs, std::function<void()> fire)> after;
    /// Milliseconds since 1970.
    std::function<std::int64_t()> nowMs;
};

/// None of the operations returns or throws: their effects arrive later through `draft` and
/// `notice`. A result computed from a draft that has changed meanwhile is dropped.
class GasSetDraftModel {
public:
    static constexpr std::int64_t timeoutNs = 20'000'000'000;
    static constexpr std::int64_t reproposeDelayNs = 150'000'000;

    GasSetDraftModel(PlanInput draft, std::function<void(const PlanInput&)> save,
                     std::optional<CertCapabilities> caps, GasSetDraftRunner runner);
    ~GasSetDraftModel();
    GasSetDraftModel(const GasSetDraftModel&) = delete;
    GasSetDraftModel& operator=(const GasSetDraftModel&) = delete;

    const PlanInput& draft() const { return draft_; }
    const std::optional<std::string>& notice() const { return notice_; }
    void setNotice(std::optional<std::string> notice);
    const std::optional<CertCapabilities>& caps() const { return caps_; }
    /// Set by the application state when the diver's certifications change; a proposed draft is
    /// proposed again under the new limits (after the usual pause), an edited one stays as it is.
    void setCaps(std::optional<CertCapabilities> caps);
    /// Called after every publication of `draft` or `notice`.
    void observe(std::function<void()> observer) { observers_.push_back(std::move(observer)); }

    /// Every change of the draft; `userEdit` for the diver's own edits of cylinders and levels.
    void set(PlanInput input, bool userEdit);
    void mode(EquipmentConfiguration configuration);
    void repropose();
    /// Absent accepts the draft's own set; a plan accepts that alternative set.
    void accept(const std::optional<PlanInput>& alternative);

    /// A rebreather draft's levels all breathe its first bottom or diluent cylinder.
    static PlanInput withLoopLevels(PlanInput plan);
    /// An automatic re-proposal is waiting or running.
    bool reproposing() const { return static_cast<bool>(stopTask_) || taskRunning_; }

private:
    void publish();
    void cancelTask();
    /// The automatic re-proposal of `n`, in place of any waiting or running one.
    void scheduleReproposal(const PlanInput& n);

    PlanInput draft_;
    std::function<void(const PlanInput&)> save_;
    std::optional<CertCapabilities> caps_;
    GasSetDraftRunner runner_;
    std::optional<std::string> notice_;
    std::vector<std::function<void()>> observers_;
    std::function<void()> stopTask_;
    bool taskRunning_ = false;
    std::uint64_t taskGeneration_ = 0;
    /// Cleared when the model goes, so that late deliveries find nothing to change.
    std::shared_ptr<GasSetDraftModel*> self_;
};

} // namespace ostrakel
