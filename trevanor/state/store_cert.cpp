// The certification check in the application state: whether it applies, the issues and notes
// of the current plan, the confirmation and equipment prompts, and the server's default.
#include "trevanor/state/store_cert.hpp"

#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_promos.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_requests.hpp"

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

// The defaults entry behind `serverMode_`: `setServerMode` writes or removes it and `install`
// reads it back through `CertCheckSwitch::parse`, so the stored mode applies before any fetch has
// answered.
constexpr std::string_view serverKey = "certCheckServer";

// A plan with a cave takes its typical kit from the cave rules, any other plan from the general
// ones.
PlanInput withTypicalEquipment(const PlanInput& plan) {
    return plan.vizu ? ostrakel::VizuKits::typical(plan) : ostrakel::TypicalEquipment::apply(plan);
}

} // namespace

StoreCert::StoreCert(Store& store) : store_(store) {}

StoreCert::~StoreCert() = default;

// Both sources capture `this` and are evaluated when called, so they follow later changes of cards
// and switches. The proposal gets two limit functions: the first gives nothing while the check is
// off, the second gives the cards' limits regardless of the switch.
void StoreCert::install() {
    serverMode_ = ostrakel::CertCheckSwitch::parse(store_.defaults_.textValue(serverKey));
    store_.proposal().setCertLimitSource(
        {[this](const PlanInput& plan) { return limitsFor(plan, true); },
         [this](const PlanInput& plan) { return limitsFor(plan, false); }});
    store_.plans().setPlanNotesSource(
        [this] { return ostrakel::CertCheck::planNotes(store_.tech_, techIssues()); });
}

// The mode is set before the announcement, so a listener that reads `serverMode` or `checkOn` sees
// the new value. The limits follow last because `limitsFor` depends on `checkOn`.
void StoreCert::setServerMode(std::optional<ostrakel::CertCheckSwitch::ServerMode> mode) {
    serverMode_ = mode;
    if (mode) {
        store_.defaults_.setText(serverKey, std::string(ostrakel::rawValue(*mode)));
    } else {
        store_.defaults_.remove(serverKey);
    }
    store_.publish(Store::Field::certCheckServer);
    store_.proposal().certLimitsChanged();
}

// Returns the cached grants, rebuilt in place when stale. The reference stays bound to the member,
// so its contents can change with a later call.
const ostrakel::CertificationCapabilities& StoreCert::caps() const {
    // The grants also change when a card's expiry passes while the app runs, or when the switch
    // that stops expired cards from counting is turned.
    const auto now = ostrakel::Date::now();
    const bool expiredStop = ostrakel::Fix181Gate::certOn(store_.defaults_);
    // An empty `capsFrom_` forces the first build. After that the cache holds until the records
    // differ, the switch turns, or the clock passes the earliest expiry still ahead.
    if (!capsFrom_ || *capsFrom_ != store_.certifications_ || expiredStop != capsExpiredStop_ ||
        now.secondsSince2001 > capsUntil_) {
        std::vector<ostrakel::DiverCertification> cards;
        for (const auto& record : store_.certifications_) {
            try {
                cards.push_back(ostrakel::diverCertificationFromJson(record.json(),
                                                                     ostrakel::DateCoding::store));
            } catch (const ostrakel::Error&) {
                // A card that does not read grants nothing; the file store keeps it as it is.
            }
        }
        caps_ = ostrakel::CertificationRules::capabilities(cards, now, expiredStop);
        capsFrom_ = store_.certifications_;
        capsExpiredStop_ = expiredStop;
        // With no expiry ahead, time alone never makes the cache stale.
        capsUntil_ = std::numeric_limits<double>::infinity();
        for (const auto& card : cards) {
            // Expiries already past are skipped; one of them would put the limit behind the clock
            // and force a rebuild on every call. With now at 1000 and expiries at 900, 1500 and
            // 2000, the limit becomes 1500, and the first call after 1500 rebuilds.
            if (card.expirationDate &&
                !(card.expirationDate->secondsSince2001 < now.secondsSince2001)) {
                capsUntil_ = std::min(capsUntil_, card.expirationDate->secondsSince2001);
            }
        }
    }
    return caps_;
}

bool StoreCert::checkOn() const {
    return ostrakel::CertCheckSwitch::enabled(store_.kits().certCheckUser(), serverMode_, false,
                                              store_.kits().testerAccount());
}

// The plan's own rebreather wins over the one in the profile. Limits and issues both go through
// here, so they judge a plan by the same unit.
std::optional<ostrakel::Rebreather> StoreCert::rebreather(const PlanInput& plan) const {
    return plan.rebreather ? plan.rebreather : store_.profile_.rebreather;
}

std::optional<ostrakel::CertGasLimits> StoreCert::limitsFor(const PlanInput& plan,
                                                            bool respectSwitch) const {
    if (respectSwitch && !checkOn()) {
        return std::nullopt;
    }
    const auto& held = caps();
    if (!held.active()) {
        return std::nullopt;
    }
    // Stays empty when neither the plan nor the profile names a rebreather; the limits are then
    // asked for without a unit.
    std::optional<std::string> unit;
    if (const auto rig = rebreather(plan)) {
        unit = rig->unit(&ostrakel::CertificationRules::unitIn);
    }
    return held.gasLimits(plan.isCCR(), unit);
}

// A null result is allowed and means the plan is checked by itself; only a result that carries an
// error empties the list.
std::vector<CertIssue> StoreCert::issues(const PlanInput& plan, const PlanResult* result) const {
    if (!checkOn() || (result != nullptr && result->error)) {
        return {};
    }
    return ostrakel::CertCheck::check(caps(), plan, result, rebreather(plan), std::nullopt);
}

// While a calculation runs, the published result is left out and the plan is checked alone.
std::vector<CertIssue> StoreCert::techIssues() const {
    return issues(store_.tech_, store_.plans().techBusy() ? nullptr : &store_.plans().result());
}

std::optional<std::string> StoreCert::note() const {
    if (!checkOn()) {
        return std::nullopt;
    }
    std::string lines;
    auto add = [&](const std::optional<std::string>& line) {
        if (line) {
            // The break goes only between two lines, so an expired note that stands alone does not
            // start with an empty line.
            if (!lines.empty()) {
                lines += '\n';
            }
            lines += *line;
        }
    };
    add(ostrakel::CertCheck::note(caps()));
    if (ostrakel::Fix181Gate::certOn(store_.defaults_)) {
        add(ostrakel::CertCheck::expiredNote(caps()));
    }
    return lines.empty() ? std::nullopt : std::optional<std::string>(lines);
}

void StoreCert::setConfirmPrompt(std::optional<std::vector<CertIssue>> issues) {
    confirmPrompt_ = std::move(issues);
    store_.publish(Store::Field::certConfirm);
}

void StoreCert::checkPrompt() {
    // Leaves `promptShown_` and `asked_` untouched, so a question held back here can still be
    // raised by a later call.
    if (confirmPrompt_ || equipmentPrompt_ || store_.showMessage_ || store_.showUndoMessage() ||
        store_.plans().techBusy() || store_.plans().result().error) {
        return;
    }
    // A diver who entered no card at all reads the needs among the plan's issues; a question
    // before every plan would stand between them and each one.
    const bool enteredCards = caps().hasCards() || !caps().expired.empty();
    auto pending = enteredCards ? ostrakel::CertCheck::unconfirmed(
                                      store_.tech_, issues(store_.tech_, &store_.plans().result()))
                                : std::vector<CertIssue>{};
    if (pending.empty()) {
        promptShown_.reset();
        // Put right: the same issue coming back later is a new change, asked about again.
        std::erase_if(asked_, [&](const Prompt& p) { return p.first == store_.tech_.id; });
        return;
    }
    std::set<std::string> keys;
    // A set ignores order and repeats, so the same issues listed differently count as the same
    // question. After {a, b} was asked, {a} alone is a new set and is asked about.
    for (const CertIssue& issue : pending) {
        keys.insert(issue.key);
    }
    Prompt prompt{store_.tech_.id, std::move(keys)};
    // Answered once for this plan as it stands: opening it again does not ask again.
    if (asked_.contains(prompt)) {
        promptShown_ = std::move(prompt);
        return;
    }
    // Recorded when raised, not when answered: closing the prompt unconfirmed does not bring the
    // same set back. The insert copies, so it has to come before the move below.
    asked_.insert(prompt);
    promptShown_ = std::move(prompt);
    setConfirmPrompt(std::move(pending));
}

void StoreCert::confirm(const std::vector<CertIssue>& issues) {
    setConfirmPrompt(std::nullopt);
    store_.setTech(ostrakel::CertCheck::confirm(store_.tech_, issues));
    // The saved copy gets the confirmations applied to its own contents rather than being replaced
    // by `tech`, so unsaved edits stay out of it. A plan that was never saved ends here, without a
    // write.
    const auto saved =
        std::find_if(store_.saved_.begin(), store_.saved_.end(),
                     [&](const PlanInput& plan) { return plan.id == store_.tech_.id; });
    if (saved == store_.saved_.end()) {
        return;
    }
    auto plans = store_.saved_;
    plans[static_cast<std::size_t>(saved - store_.saved_.begin())] =
        ostrakel::CertCheck::confirm(*saved, issues);
    store_.plans().setSaved(std::move(plans));
    store_.persist();
}

void StoreCert::checkEquipmentPrompt() {
    if (equipmentPrompt_ || equipmentAsked_.contains(store_.tech_.id)) {
        return;
    }
    // Untouched means that the plan is still the template's and its cylinders equal those the
    // template gave it.
    const bool untouched = store_.plans().templatePlan() &&
                           store_.plans().templatePlan()->first == store_.tech_.id &&
                           store_.plans().templatePlan()->second == store_.tech_.cylinders;
    const auto kind = ostrakel::EquipmentPrompt::needed(
        store_.tech_, store_.profile_.rebreather, store_.kits().eqDontAsk(),
        store_.kits().kitApplied_.contains(store_.tech_.id), untouched, false);
    // The plan is not marked as asked here, so a later change that needs equipment can still raise
    // the question.
    if (!kind) {
        return;
    }
    // Marked before the branch, so a plan given typical equipment silently counts as asked too.
    equipmentAsked_.insert(store_.tech_.id);
    if (equipmentTypicalThisSession_) {
        applyTypicalEquipment();
        return;
    }
    equipmentPrompt_ = kind;
    store_.publish(Store::Field::equipmentPrompt);
}

// The question is cleared first because `checkPrompt` returns while it is pending; the
// confirmation it may have held back is then looked at with the new equipment in place.
void StoreCert::useTypicalEquipment() {
    equipmentPrompt_.reset();
    equipmentTypicalThisSession_ = true;
    store_.publish(Store::Field::equipmentPrompt);
    applyTypicalEquipment();
    checkPrompt();
}

void StoreCert::applyTypicalEquipment() {
    // The typical kit is the planner's answer, not a figure the diver typed: a plan nobody
    // changed stays so, and still takes the round figures of other units.
    const bool untouched = store_.plans().untouched(store_.tech_);
    store_.setTech(withTypicalEquipment(store_.tech_));
    if (untouched) {
        store_.plans().keepAsOpened();
    }
}

void StoreCert::useOwnEquipment() {
    // Copied before the reset, since the choice of editor below still needs to know which question
    // was asked.
    const auto kind = equipmentPrompt_;
    equipmentPrompt_.reset();
    store_.publish(Store::Field::equipmentPrompt);
    PlanInput plan = store_.tech_;
    plan.equipmentChoice = std::string(PlanInput::equipmentOwn);
    store_.setTech(std::move(plan));
    // Only an open-circuit question on a plan without a cave gets the choice: the equipment list
    // if an open-circuit kit exists there, otherwise the plan's cylinders. All other cases open
    // the equipment list.
    if (ostrakel::OwUi::isOn(store_.defaults_) && kind == ostrakel::EquipmentPrompt::Kind::oc &&
        !store_.tech_.vizu) {
        const bool ocKit =
            std::any_of(store_.equipment_.begin(), store_.equipment_.end(),
                        [](const auto& kit) { return kit.mode == ostrakel::BreathingMode::oc; });
        if (ocKit) {
            store_.requests().setOpenEquipmentRequest(true);
        } else {
            store_.requests().setOpenCylindersRequest(true);
        }
        return;
    }
    store_.requests().setOpenEquipmentRequest(true);
}

// The job works on copies taken here, so it does not read the state from the other thread. The
// shared `config` carries the answer back to the second function.
void StoreCert::fetchServerDefault() {
    auto http = store_.http_;
    if (!http) {
        return;
    }
    const std::string server = store_.promoCards().promoServer();
    auto config = std::make_shared<std::optional<ostrakel::AppConfigFetch::Config>>();
    store_.inBackground(
        [http, server, config, isolated = store_.isolated_] {
            *config = ostrakel::AppConfigFetch::fetch(*http, server, isolated);
        },
        [this, config](const std::exception_ptr&) {
            // A failed fetch leaves `config` empty, and an answer may lack the mode; in both cases
            // the stored default stays as it was.
            if (*config && (*config)->certCheck) {
                setServerMode((*config)->certCheck);
            }
        });
}

} // namespace trevanor
