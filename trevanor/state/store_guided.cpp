// The guided planner's bridge to the application state: its model and run context, the full
// form of a guided plan, logging a guided dive, the first-run questionnaire, kit cylinders whose
// pressure changed, breathing rates and the diver's profile.
#include "trevanor/state/store.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/docs/kit_review.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/guided/zone_calendar.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QMetaObject>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace trevanor {

using ostrakel::PlanInput;

namespace {

constexpr ostrakel::TextId invalidEntryText{15};
constexpr ostrakel::TextId profileSavedText{737};
constexpr ostrakel::TextId saveFailedText{2};

/// The model's work on the state's own calculation pool, coming back through the event loop.
/// The state waits for its pool before it goes, so `owner` outlives every queued call.
class GuidedExecutor final : public ostrakel::DuzeduridExecutor {
public:
    GuidedExecutor(QObject* owner, QThreadPool& pool) : owner_(owner), pool_(pool) {}
    void main(std::function<void()> task) override {
        QMetaObject::invokeMethod(owner_, std::move(task), Qt::QueuedConnection);
    }
    void background(std::function<void()> task) override { pool_.start(std::move(task)); }
    void mainAfter(std::chrono::milliseconds delay, std::function<void()> task) override {
        QTimer::singleShot(delay, owner_, std::move(task));
    }

private:
    QObject* owner_;
    QThreadPool& pool_;
};

/// Doubled, rounded half away from zero, halved: the 0.5 L/min grid, within 5 to 50.
double snappedRate(double rate) {
    if (!std::isfinite(rate)) {
        return 5.0;
    }
    return std::clamp(std::round(rate * 2.0) / 2.0, 5.0, 50.0);
}

} // namespace

ostrakel::DuzeduridViewModel& Store::duzedurid() {
    if (!duzedurid_) {
        ostrakel::DuzeduridViewModel::Hooks hooks;
        hooks.plans = [this] {
            if (!savedSnapshot_) {
                savedSnapshot_ = std::make_shared<const std::vector<PlanInput>>(saved_);
            }
            return savedSnapshot_;
        };
        hooks.addPlan = [this](const PlanInput& plan) { addPlan(plan); };
        hooks.rec = [this]() -> std::optional<ostrakel::RecSeed> {
            const auto state = storage_->load<RecState>(
                "rec.json", std::nullopt, [](const RecState& s) { return isAcceptable(s); });
            if (!state || state->dives.empty()) {
                return std::nullopt;
            }
            return ostrakel::RecSeed{state->dives.front().depthM, state->dives.front().durationMin};
        };
        hooks.context = [this] { return duzeduridContext(); };
        hooks.saveFailed = [this](const std::string& error) {
            say(ostrakel::I18n::text(saveFailedText, error));
        };
        duzedurid_ = ostrakel::DuzeduridViewModel::create(
            *storage_, std::move(hooks), std::make_shared<GuidedExecutor>(this, calcPool_));
        duzedurid_->listen([this](ostrakel::DuzeduridField field) {
            emit duzeduridChanged(static_cast<int>(field));
        });
    }
    return *duzedurid_;
}

ostrakel::DuzeduridContext Store::duzeduridContext() {
    const auto defaults = planDefaults_.applied(PlanInput::sampleTech(), equipment_);
    const auto& crew = team();
    ostrakel::DuzeduridContext c(
        defaults.settings, planDefaults_.environment(), certGasLimits(tech_),
        crew.empty() ? std::nullopt : std::optional<std::vector<ostrakel::TeamMember>>(crew),
        [](const std::string&) { return std::optional<PlanInput>{}; }, std::nullopt);
    c.gear = equipment_;
    c.vizuCertMissing = certCheckOn() && certCaps().grant.vizu == ostrakel::VizuLevel::none;
    return c;
}

bool Store::addLogFromDuzedurid(const ostrakel::DuzeduridRun& run, const ostrakel::ModeTree& tree) {
    const ostrakel::ZoneCalendar calendar(QTimeZone::systemTimeZoneId().toStdString());
    const auto entry = ostrakel::PlanCodes::logEntry(run, tree, ostrakel::Date::now(), calendar);
    std::optional<ostrakel::JsonRecord> record;
    if (entry.isValid()) {
        try {
            const nlohmann::json json = ostrakel::toJson(entry, ostrakel::DateCoding::store);
            record = ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(json);
        } catch (const ostrakel::Error&) {
            // A figure JSON cannot hold: refused like any other entry out of range.
        }
    }
    if (!record) {
        say(ostrakel::I18n::text(invalidEntryText));
        return false;
    }
    // Newest first: before the first entry that is not later; records that do not read as
    // entries keep their places.
    auto at = log_.begin();
    for (; at != log_.end(); ++at) {
        nlohmann::json json;
        ostrakel::RecordCoding<ostrakel::JsonRecord>::encode(*at, json);
        try {
            if (ostrakel::diveLogEntryFromJson(json, ostrakel::DateCoding::store).date <=
                entry.date) {
                break;
            }
        } catch (const ostrakel::Error&) {
        }
    }
    const auto position = at - log_.begin();
    log_.insert(at, *record);
    publish(Field::log);
    if (!persist()) {
        // Taken back out, so that trying again does not log the dive twice.
        log_.erase(log_.begin() + position);
        publish(Field::log);
        return false;
    }
    const auto name = tree.answers.site
                          ? *tree.answers.site
                          : ostrakel::PlanCodes::planName(tree, ostrakel::PlanCodes::isRu());
    say(ostrakel::PT::divedDone(name));
    return true;
}

void Store::openDuzeduridFullForm(ostrakel::ProvMode mode) {
    auto& model = duzedurid();
    const auto tree = model.tree(mode);
    auto plan = ostrakel::DuzeduridMapper::input(tree, model.context());
    const auto id = model.savedPlanId(mode);
    plan.id = id ? *id : ostrakel::Uuid::random();
    const auto saved = id ? std::find_if(saved_.begin(), saved_.end(),
                                         [&](const PlanInput& p) { return p.id == *id; })
                          : saved_.end();
    plan.name = saved != saved_.end()
                    ? saved->name
                    : ostrakel::PlanCodes::planName(tree, ostrakel::PlanCodes::isRu());
    setPlanBeforeChange(std::nullopt);
    setTech(std::move(plan));
    duzeduridFullForm_ = std::pair{mode, tech_};
}

void Store::closeDuzeduridFullForm() {
    if (!duzeduridFullForm_) {
        return;
    }
    auto [mode, opened] = std::move(*duzeduridFullForm_);
    duzeduridFullForm_.reset();
    auto edited = tech_;
    edited.id = opened.id;
    auto reduce = [](const PlanInput& plan) {
        auto form = plan.calculationInput();
        form.certAck.reset();
        form.rebreather.reset();
        form.equipmentChoice.reset();
        return form;
    };
    duzedurid().closeFullForm(mode, reduce(opened), reduce(edited));
}

void Store::finishOnboarding(const std::optional<ostrakel::OnboardingAnswers>& answers,
                             std::optional<ostrakel::ProvMode> mode,
                             const ostrakel::OnboardingReviewResult* review) {
    duzedurid().finishOnboarding(answers, mode);
    if (!answers || answers->isEmpty()) {
        return;
    }
    bool kitMade = false;
    if (equipment_.empty()) {
        const auto kit =
            review ? review->kit
                   : ostrakel::OnboardingSeed::kit(*answers, ostrakel::PT::firstKitName());
        if (kit) {
            setEquipment({*kit});
            auto defaults = planDefaults_;
            defaults.mainKitId = kit->id;
            savePlanDefaults(defaults);
            kitMade = true;
        }
    }
    // Certification cards are left to the card screens: no card writer exists in this build.
    if (kitMade) {
        persist();
    }
    if (review != nullptr) {
        if (const auto computer = ostrakel::OnboardingSeed::computerName(*answers);
            computer && (!profile_.computer || profile_.computer->empty())) {
            auto profile = profile_;
            profile.computer = *computer;
            saveProfile(std::move(profile));
        }
    }
    if (const auto sac = ostrakel::OnboardingSeed::sac(*answers)) {
        applySac(sac->first, sac->second);
    } else if (answers->sac == std::string_view("log")) {
        if (const auto logged = sacFromLog(ostrakel::Date::now())) {
            applySac(logged->first, logged->second);
        }
    }
}

std::string Store::gearTitle(const GearRef& ref) const {
    const ostrakel::EquipmentKit* kit = nullptr;
    const ostrakel::Cylinder* cylinder = nullptr;
    for (const auto& k : equipment_) {
        if (k.id.text() == ref.kitId) {
            kit = &k;
            for (const auto& c : k.cylinders) {
                if (c.id.text() == ref.cylinderId) {
                    cylinder = &c;
                }
            }
            break;
        }
    }
    const auto part = ref.gas + " " +
                      ostrakel::NumberFieldRules::cylinderSizeText(
                          cylinder ? cylinder->volumeL : ref.volumeL, ref.bar);
    if (kit == nullptr || kit->name.empty()) {
        return part;
    }
    return kit->name + " \u00b7 " + part;
}

std::vector<PlanInput> Store::plansAffectedBy(const GearRef& ref, double bar) const {
    const auto ids = ostrakel::DuzeduridEdit::affectedByGearChange(
        ostrakel::DuzeduridGear::savedGear(saved_, ref), ref.cylinderId, ref.bar, bar);
    std::vector<PlanInput> plans;
    for (const auto& plan : saved_) {
        if (std::find(ids.begin(), ids.end(), plan.id.lowercaseText()) != ids.end()) {
            plans.push_back(plan);
        }
    }
    return plans;
}

std::vector<PlanInput> Store::changeGearPressure(const GearRef& ref, double bar) {
    auto plans = plansAffectedBy(ref, bar);
    if (bar == ref.bar) {
        return plans;
    }
    setEquipment(ostrakel::DuzeduridGear::withKitPressure(equipment_, ref, bar));
    persist();
    return plans;
}

std::vector<PlanInput> Store::recalcPlansWithGear(const GearRef& ref, double bar,
                                                  const std::vector<ostrakel::Uuid>& ids) {
    return duzedurid().saveVersions(ids, [&](const PlanInput& plan) {
        return ostrakel::DuzeduridGear::withPressure(plan, ref, bar);
    });
}

void Store::applySac(double bottom, double deco) {
    const double b = snappedRate(bottom);
    const double d = snappedRate(deco);
    if (b == planDefaults_.sacBottom && d == planDefaults_.sacDeco) {
        return;
    }
    auto defaults = planDefaults_;
    defaults.sacBottom = b;
    defaults.sacDeco = d;
    savePlanDefaults(defaults);
}

std::optional<std::pair<double, double>> Store::sacFromLog(ostrakel::Date now) const {
    std::deque<ostrakel::DiveProfile> held; // stays where it is while more are added
    const auto entries = logEntries();
    return ostrakel::DuzeduridGear::loggedRmv(
        entries,
        [&](const ostrakel::DiveLogEntry& entry) -> const ostrakel::DiveProfile* {
            auto profile = diveProfileFor(entry);
            if (!profile) {
                return nullptr;
            }
            held.push_back(std::move(*profile));
            return &held.back();
        },
        now);
}

void Store::saveProfile(ostrakel::DiverProfile profile) {
    if (!profile.isValid()) {
        return;
    }
    profile.updatedAt = ostrakel::Date::now();
    profile.planDefaults = profile_.planDefaults;
    if (!profile.computer) {
        profile.computer = profile_.computer;
    }
    profile_ = std::move(profile);
    publish(Field::profile);
    if (persist()) {
        say(ostrakel::I18n::text(profileSavedText));
    }
}

} // namespace trevanor
