// The certification check in the application state: whether it applies, the issues and notes
// of the current plan, the confirmation and equipment prompts, and the server's default.
#include "trevanor/state/store.hpp"

#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cert/card_text.hpp"
#include "ostrakel/cert/cert_confirmations.hpp"
#include "ostrakel/deco/typical_equipment.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/sync/app_config_fetch.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <memory>

namespace trevanor {

using ostrakel::CertIssue;
using ostrakel::PlanInput;
using ostrakel::PlanResult;

namespace {

constexpr std::string_view serverKey = "certCheckServer";

PlanInput withTypicalEquipment(const PlanInput& plan) {
    return plan.vizu ? ostrakel::VizuKits::typical(plan) : ostrakel::TypicalEquipment::apply(plan);
}

} // namespace

void Store::installCertBridge() {
    certCheckServer_ = ostrakel::CertCheckSwitch::parse(defaults_.textValue(serverKey));
    setCertLimitSource({[this](const PlanInput& plan) { return certLimitsFor(plan, true); },
                        [this](const PlanInput& plan) { return certLimitsFor(plan, false); }});
    setPlanNotesSource([this] { return ostrakel::CertCheck::planNotes(tech_, techCertIssues()); });
}

void Store::setCertCheckServer(std::optional<ostrakel::CertCheckSwitch::ServerMode> mode) {
    certCheckServer_ = mode;
    if (mode) {
        defaults_.setText(serverKey, std::string(ostrakel::rawValue(*mode)));
    } else {
        defaults_.remove(serverKey);
    }
    publish(Field::certCheckServer);
    certLimitsChanged();
}

const ostrakel::CertificationCapabilities& Store::certCaps() const {
    // The grants also change when a card's expiry passes while the app runs, or when the switch
    // that stops expired cards from counting is turned.
    const auto now = ostrakel::Date::now();
    const bool expiredStop = ostrakel::Fix181Gate::certOn(defaults_);
    if (!certCapsFrom_ || *certCapsFrom_ != certifications_ ||
        expiredStop != certCapsExpiredStop_ || now.secondsSince2001 > certCapsUntil_) {
        std::vector<ostrakel::DiverCertification> cards;
        for (const auto& record : certifications_) {
            try {
                cards.push_back(ostrakel::diverCertificationFromJson(ostrakel::toJson(record.value),
                                                                     ostrakel::DateCoding::store));
            } catch (const ostrakel::Error&) {
                // A card that does not read grants nothing; the file store keeps it as it is.
            }
        }
        certCaps_ = ostrakel::CertificationRules::capabilities(cards, now, expiredStop);
        certCapsFrom_ = certifications_;
        certCapsExpiredStop_ = expiredStop;
        certCapsUntil_ = std::numeric_limits<double>::infinity();
        for (const auto& card : cards) {
            if (card.expirationDate &&
                !(card.expirationDate->secondsSince2001 < now.secondsSince2001)) {
                certCapsUntil_ = std::min(certCapsUntil_, card.expirationDate->secondsSince2001);
            }
        }
    }
    return certCaps_;
}

bool Store::certCheckOn() const {
    return ostrakel::CertCheckSwitch::enabled(certCheckUser_, certCheckServer_, false,
                                              testerAccount_);
}

std::optional<ostrakel::Rebreather> Store::certRebreather(const PlanInput& plan) const {
    return plan.rebreather ? plan.rebreather : profile_.rebreather;
}

std::optional<ostrakel::CertGasLimits> Store::certLimitsFor(const PlanInput& plan,
                                                            bool respectSwitch) const {
    if (respectSwitch && !certCheckOn()) {
        return std::nullopt;
    }
    const auto& caps = certCaps();
    if (!caps.active()) {
        return std::nullopt;
    }
    std::optional<std::string> unit;
    if (const auto rebreather = certRebreather(plan)) {
        unit = rebreather->unit(&ostrakel::CertificationRules::unitIn);
    }
    return caps.gasLimits(plan.isCCR(), unit);
}

std::vector<CertIssue> Store::certIssues(const PlanInput& plan, const PlanResult* result) const {
    if (!certCheckOn() || (result != nullptr && result->error)) {
        return {};
    }
    const auto& caps = certCaps();
    if (!caps.active()) {
        return {};
    }
    return ostrakel::CertCheck::check(caps, plan, result, certRebreather(plan), std::nullopt);
}

std::vector<CertIssue> Store::techCertIssues() const {
    return certIssues(tech_, techBusy_ ? nullptr : &result_);
}

std::optional<std::string> Store::certNote() const {
    if (!certCheckOn()) {
        return std::nullopt;
    }
    std::string lines;
    auto add = [&](const std::optional<std::string>& line) {
        if (line) {
            if (!lines.empty()) {
                lines += '\n';
            }
            lines += *line;
        }
    };
    add(ostrakel::CertCheck::note(certCaps()));
    if (ostrakel::Fix181Gate::certOn(defaults_)) {
        add(ostrakel::CertCheck::expiredNote(certCaps()));
    }
    return lines.empty() ? std::nullopt : std::optional<std::string>(lines);
}

void Store::setCertConfirm(std::optional<std::vector<CertIssue>> issues) {
    certConfirm_ = std::move(issues);
    publish(Field::certConfirm);
}

void Store::checkCertPrompt() {
    if (certConfirm_ || equipmentPrompt_ || showMessage_ || showUndoMessage_ || techBusy_ ||
        result_.error) {
        return;
    }
    auto pending = ostrakel::CertCheck::unconfirmed(tech_, certIssues(tech_, &result_));
    if (pending.empty()) {
        certPromptShown_.reset();
        return;
    }
    std::set<std::string> keys;
    for (const CertIssue& issue : pending) {
        keys.insert(issue.key);
    }
    if (certPromptShown_ && certPromptShown_->first == tech_.id &&
        certPromptShown_->second == keys) {
        return;
    }
    certPromptShown_ = CertPrompt{tech_.id, std::move(keys)};
    setCertConfirm(std::move(pending));
}

void Store::confirmCert(const std::vector<CertIssue>& issues) {
    setCertConfirm(std::nullopt);
    setTech(ostrakel::CertCheck::confirm(tech_, issues));
    const auto saved = std::find_if(saved_.begin(), saved_.end(),
                                    [&](const PlanInput& plan) { return plan.id == tech_.id; });
    if (saved == saved_.end()) {
        return;
    }
    auto plans = saved_;
    plans[static_cast<std::size_t>(saved - saved_.begin())] =
        ostrakel::CertCheck::confirm(*saved, issues);
    setSaved(std::move(plans));
    persist();
}

void Store::checkEquipmentPrompt() {
    if (equipmentPrompt_ || equipmentAsked_.contains(tech_.id)) {
        return;
    }
    const bool untouched = templatePlan_ && templatePlan_->first == tech_.id &&
                           templatePlan_->second == tech_.cylinders;
    const auto kind = ostrakel::EquipmentPrompt::needed(
        tech_, profile_.rebreather, eqDontAsk_, kitApplied_.contains(tech_.id), untouched, false);
    if (!kind) {
        return;
    }
    equipmentAsked_.insert(tech_.id);
    if (equipmentTypicalThisSession_) {
        setTech(withTypicalEquipment(tech_));
        return;
    }
    equipmentPrompt_ = kind;
    publish(Field::equipmentPrompt);
}

void Store::useTypicalEquipment() {
    equipmentPrompt_.reset();
    equipmentTypicalThisSession_ = true;
    publish(Field::equipmentPrompt);
    setTech(withTypicalEquipment(tech_));
    checkCertPrompt();
}

void Store::useOwnEquipment() {
    const auto kind = equipmentPrompt_;
    equipmentPrompt_.reset();
    publish(Field::equipmentPrompt);
    PlanInput plan = tech_;
    plan.equipmentChoice = std::string(PlanInput::equipmentOwn);
    setTech(std::move(plan));
    if (ostrakel::OwUi::isOn(defaults_) && kind == ostrakel::EquipmentPrompt::Kind::oc &&
        !tech_.vizu) {
        const bool ocKit = std::any_of(equipment_.begin(), equipment_.end(), [](const auto& kit) {
            return kit.mode == ostrakel::BreathingMode::oc;
        });
        if (ocKit) {
            setOpenEquipmentRequest(true);
        } else {
            setOpenCylindersRequest(true);
        }
        return;
    }
    setOpenEquipmentRequest(true);
}

void Store::fetchCertServerDefault() {
    auto http = http_;
    if (!http) {
        return;
    }
    const std::string server = promoServer();
    auto config = std::make_shared<std::optional<ostrakel::AppConfigFetch::Config>>();
    inBackground(
        [http, server, config, isolated = isolated_] {
            *config = ostrakel::AppConfigFetch::fetch(*http, server, isolated);
        },
        [this, config](const std::exception_ptr&) {
            if (*config && (*config)->certCheck) {
                setCertCheckServer((*config)->certCheck);
            }
        });
}

} // namespace trevanor
