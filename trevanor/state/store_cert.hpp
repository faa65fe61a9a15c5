// The certification check in the application state: whether it applies, the issues and notes
// of the current plan, the confirmation and equipment prompts, and the server's default.
#pragma once

#include "ostrakel/cert/cert_capabilities.hpp"
#include "ostrakel/cert/cert_check.hpp"
#include "ostrakel/cert/cert_check_switch.hpp"
#include "ostrakel/deco/equipment_prompt.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_result.hpp"
#include "ostrakel/model/rebreather.hpp"
#include "ostrakel/sync/record_snapshot.hpp"

#include <QObject>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread. Reads the diver's cards, switches and
/// plan from the state when asked; its prompts and the server's default are announced as the
/// state's fields (`certConfirm`, `equipmentPrompt`, `certCheckServer`).
class StoreCert : public QObject {
    Q_OBJECT
public:
    explicit StoreCert(Store& store);
    ~StoreCert() override;
    StoreCert(const StoreCert&) = delete;
    StoreCert& operator=(const StoreCert&) = delete;

    /// The server's default for the check, kept in the user's defaults.
    const auto& serverMode() const { return serverMode_; }
    /// Stores the mode (none removes it) and re-evaluates the plan's limits.
    void setServerMode(std::optional<ostrakel::CertCheckSwitch::ServerMode> mode);
    /// What the diver's cards allow now; cards that do not read are left out.
    const ostrakel::CertificationCapabilities& caps() const;
    /// The diver's switch when set, else on unless the server says off.
    bool checkOn() const;
    /// Empty while checks are off, no card is recognised, or the result failed.
    std::vector<ostrakel::CertIssue> issues(const ostrakel::PlanInput& plan,
                                            const ostrakel::PlanResult* result) const;
    /// The issues of the state's `tech` against its published result (none while computing).
    std::vector<ostrakel::CertIssue> techIssues() const;
    /// The note on the diver's cards when they stand in the way; none while checks are off.
    std::optional<std::string> note() const;
    /// The pending confirmation prompt; none: no prompt.
    const auto& confirmPrompt() const { return confirmPrompt_; }
    void setConfirmPrompt(std::optional<std::vector<ostrakel::CertIssue>> issues);
    using Prompt = std::pair<ostrakel::Uuid, std::set<std::string>>;
    /// Plan and issue keys of the last prompt raised.
    const std::optional<Prompt>& promptShown() const { return promptShown_; }
    /// Raises the prompt for unconfirmed issues of `tech`, once per plan and set of keys, and
    /// never while the equipment question, a message or a calculation is pending.
    void checkPrompt();
    /// Closes the prompt and records the keys in `tech` and in its saved copy, then saves.
    void confirm(const std::vector<ostrakel::CertIssue>& issues);
    /// The pending equipment question; none: no question.
    const auto& equipmentPrompt() const { return equipmentPrompt_; }
    const std::set<ostrakel::Uuid>& equipmentAsked() const { return equipmentAsked_; }
    bool equipmentTypicalThisSession() const { return equipmentTypicalThisSession_; }
    /// Asks at most once per plan while the application runs; after a "typical" answer later
    /// plans get typical equipment without asking.
    void checkEquipmentPrompt();
    void useTypicalEquipment();
    void useOwnEquipment();
    /// Fetches the server's default off the main thread and keeps a mode that arrives.
    void fetchServerDefault();

private:
    friend class Store;
    friend class StorePlans;
    /// Reads the server's default and becomes the state's source of gas limits and plan notes.
    void install();
    /// The current plan with typical equipment; a plan left as opened stays so.
    void applyTypicalEquipment();
    std::optional<ostrakel::CertGasLimits> limitsFor(const ostrakel::PlanInput& plan,
                                                     bool respectSwitch) const;
    std::optional<ostrakel::Rebreather> rebreather(const ostrakel::PlanInput& plan) const;

    Store& store_;
    std::optional<ostrakel::CertCheckSwitch::ServerMode> serverMode_;
    mutable std::optional<std::vector<ostrakel::RecordSnapshot::Certification>> capsFrom_;
    mutable ostrakel::CertificationCapabilities caps_;
    mutable bool capsExpiredStop_ = false;
    mutable double capsUntil_ = 0; // seconds since 2001 after which a card's expiry passed
    std::optional<std::vector<ostrakel::CertIssue>> confirmPrompt_;
    std::optional<Prompt> promptShown_;
    /// Every plan and issue set asked about while the application runs.
    std::set<Prompt> asked_;
    std::optional<ostrakel::EquipmentPrompt::Kind> equipmentPrompt_;
    std::set<ostrakel::Uuid> equipmentAsked_;
    bool equipmentTypicalThisSession_ = false;
};

} // namespace trevanor
