// The guided planner's bridge to the application state, and the diver's profile saved.
#include "trevanor/state/store_guided.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_internal.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_proposal.hpp"
#include "trevanor/state/store_rec.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/cert/cert_grant.hpp"
#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/gas_set_review.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_store.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_calendar.hpp"
#include "ostrakel/guided/kit_review.hpp"
#include "ostrakel/guided/onboarding_seed.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_texts.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/store/json_record.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace trevanor {

using ostrakel::PlanInput;

namespace {

constexpr ostrakel::TextId invalidGuidedEntryText{15};
constexpr ostrakel::TextId guidedSaveFailedText{2};
constexpr int savedText = 17016;    ///< {0}: name
constexpr int replacedText = 24851; ///< {0}: name, {1}: name of the plan replaced
/// An atomic write of the planner file (two syncs to disk) costs more than an answer edit may.
constexpr std::chrono::milliseconds writeSpan{200};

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

/// The level's name as the level table gives it; the key itself for a key it does not know.
std::string levelName(std::string_view key) {
    const auto* level = ostrakel::CertificationRules::level(key);
    return level != nullptr ? level->name() : std::string(key);
}

} // namespace

StoreGuided::StoreGuided(Store& store) : store_(store) {
    // Whatever the state changes may enter the context: the next reader builds it afresh.
    connect(&store, &Store::changed, this, [this] { contextMemo_.reset(); });
    // A gathered write waits at most its span; hiding or quitting writes it at once.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive) {
                        flush();
                    }
                });
    }
    if (auto* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, &StoreGuided::flush);
    }
}

StoreGuided::~StoreGuided() = default;

void StoreGuided::flush() {
    if (model_) {
        model_->flush();
    }
}

ostrakel::DuzeduridViewModel& StoreGuided::duzedurid() {
    if (!model_) {
        ostrakel::DuzeduridViewModel::Hooks hooks;
        hooks.plans = [this] {
            if (!savedSnapshot_) {
                savedSnapshot_ = std::make_shared<const std::vector<PlanInput>>(store_.saved_);
            }
            return savedSnapshot_;
        };
        hooks.addPlan = [this](const PlanInput& plan) { store_.plans().addPlan(plan); };
        hooks.rec = [this]() -> std::optional<ostrakel::RecSeed> {
            const auto first = store_.drafts().storedRecFirstDive();
            if (!first) {
                return std::nullopt;
            }
            return ostrakel::RecSeed{first->depthM, first->durationMin};
        };
        hooks.context = [this] { return duzeduridContext(); };
        hooks.saveFailed = [this](const std::string& error) {
            store_.say(guidedSaveFailedText, error);
        };
        hooks.writeDelay = writeSpan;
        model_ = ostrakel::DuzeduridViewModel::create(
            *store_.storage_, std::move(hooks),
            std::make_shared<GuidedExecutor>(this, store_.calcPool_));
        model_->listen(
            [this](ostrakel::DuzeduridField field) { emit changed(static_cast<int>(field)); });
    }
    return *model_;
}

ostrakel::DuzeduridContext StoreGuided::duzeduridContext() {
    if (contextMemo_) {
        return *contextMemo_;
    }
    const auto defaults =
        store_.kits().planDefaults().appliedToNew(PlanInput::sampleTech(), store_.equipment_);
    const auto& crew = store_.kits().team();
    ostrakel::DuzeduridContext c(
        defaults.settings, store_.kits().planDefaults().environment(),
        store_.proposal().certGasLimits(store_.tech_),
        crew.empty() ? std::nullopt : std::optional<std::vector<ostrakel::TeamMember>>(crew),
        [](const std::string&) { return std::optional<PlanInput>{}; }, std::nullopt);
    c.gear = store_.equipment_;
    c.vizuCertMissing =
        store_.cert().checkOn() && store_.cert().caps().grant.vizu == ostrakel::VizuLevel::none;
    contextMemo_ = std::make_unique<ostrakel::DuzeduridContext>(c);
    // Kept for this turn of the event loop only: a card that expires meanwhile, or a change that
    // tells nobody, reaches the next redraw.
    if (!contextDropQueued_) {
        contextDropQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                contextDropQueued_ = false;
                contextMemo_.reset();
            },
            Qt::QueuedConnection);
    }
    return c;
}

namespace {

/// A stand-in identifier by place: a letter and a number.
std::string placeId(char kind, std::size_t at) {
    std::string id(1, kind);
    id += std::to_string(at);
    return id;
}

/// The cave plan with the identifiers a mapping draws (points, cylinders) replaced by their
/// places, so two mappings of one line compare by what the diver set.
ostrakel::VizuPlan placed(const PlanInput& plan) {
    ostrakel::VizuPlan cave = *plan.vizu;
    std::vector<std::string> drawn;
    drawn.reserve(cave.points.size());
    for (auto& point : cave.points) {
        drawn.push_back(std::move(point.id));
        point.id = placeId('p', drawn.size() - 1);
    }
    const auto pointAt = [&drawn](std::string& id) {
        const auto at = std::find(drawn.begin(), drawn.end(), id);
        if (at != drawn.end()) {
            id = placeId('p', static_cast<std::size_t>(at - drawn.begin()));
        }
    };
    for (auto& point : cave.points) {
        if (point.sameAs) {
            pointAt(*point.sameAs);
        }
    }
    for (auto& stage : cave.stages) {
        if (stage.dropPointId) {
            pointAt(*stage.dropPointId);
        }
        const auto id = ostrakel::Uuid::parse(stage.cylinderId);
        for (std::size_t i = 0; id && i < plan.cylinders.size(); ++i) {
            if (plan.cylinders[i].id == *id) {
                stage.cylinderId = placeId('c', i);
                break;
            }
        }
    }
    return cave;
}

/// Equal figures of two mappings of one tree; the identifiers the mapping draws are left out.
bool sameFigures(const PlanInput& a, const PlanInput& b) {
    const auto sameCylinders =
        std::equal(a.cylinders.begin(), a.cylinders.end(), b.cylinders.begin(), b.cylinders.end(),
                   [](const ostrakel::Cylinder& x, const ostrakel::Cylinder& y) {
                       return x.gas == y.gas && x.role == y.role && x.volumeL == y.volumeL &&
                              x.startPressureBar == y.startPressureBar;
                   });
    const auto sameLevels =
        std::equal(a.levels.begin(), a.levels.end(), b.levels.begin(), b.levels.end(),
                   [](const ostrakel::DiveLevel& x, const ostrakel::DiveLevel& y) {
                       return x.depthM == y.depthM && x.durationMin == y.durationMin;
                   });
    // A cave plan's line, rules and stages are figures of the dive as much as its levels.
    const bool sameCave =
        a.vizu.has_value() == b.vizu.has_value() && (!a.vizu || placed(a) == placed(b));
    return sameCylinders && sameLevels && a.settings == b.settings && a.env == b.env && sameCave;
}

} // namespace

std::vector<std::pair<ostrakel::ProvMode, PlanInput>> StoreGuided::builtPlans() {
    std::vector<std::pair<ostrakel::ProvMode, PlanInput>> out;
    // No guided tree opened yet: nothing built to compare, and no model to make for it.
    if (!model_) {
        return out;
    }
    auto& model = *model_;
    contextMemo_.reset();
    // The model's context: a saved plan's mapping keeps the fill and reserve it was saved with.
    const auto context = model.context();
    // A plan edited since it was calculated is compared as calculated: a units change may move
    // that plan even when the edits since are in figures of their own.
    for (const auto& [mode, tree] : model.state().modes) {
        if (ostrakel::DuzeduridEdit::tracking(tree) && !tree.staleByUnits) {
            out.emplace_back(mode,
                             ostrakel::DuzeduridMapper::input(model.shownTree(mode), context));
        }
    }
    return out;
}

// A change of units changes no answer: a fill picked in bar stays the fill the diver has, never
// the nearest round psi figure above it.
void StoreGuided::unitsChanged(
    const std::vector<std::pair<ostrakel::ProvMode, PlanInput>>& before) {
    auto& model = duzedurid();
    // A plan marked by the former change was calculated in the units now back: it is up to date
    // again, also when the mark was stored by an earlier run of the application.
    std::vector<ostrakel::ProvMode> marked;
    for (const auto& [mode, tree] : model.state().modes) {
        if (tree.staleByUnits) {
            marked.push_back(mode);
        }
    }
    for (const auto mode : marked) {
        model.update(mode, [](const ostrakel::ModeTree& t) {
            return ostrakel::DuzeduridEdit::unitsRestored(t);
        });
    }
    if (before.empty()) {
        return;
    }
    contextMemo_.reset();
    const auto context = model.context();
    for (const auto& [mode, planned] : before) {
        const auto tree = model.tree(mode);
        if (!ostrakel::DuzeduridEdit::tracking(tree) || tree.staleByUnits ||
            sameFigures(planned,
                        ostrakel::DuzeduridMapper::input(model.shownTree(mode), context))) {
            continue;
        }
        model.update(mode, [](const ostrakel::ModeTree& t) {
            return ostrakel::DuzeduridEdit::markUnitsStale(t);
        });
    }
}

bool StoreGuided::addLogFromDuzedurid(const ostrakel::DuzeduridRun& run,
                                      const ostrakel::ModeTree& tree) {
    const ostrakel::GuidedCalendar calendar(QTimeZone::systemTimeZoneId().toStdString());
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
        store_.say(invalidGuidedEntryText);
        return false;
    }
    // Newest first: before the first entry that is not later; records that do not read as
    // entries keep their places.
    auto at = store_.log_.begin();
    for (; at != store_.log_.end(); ++at) {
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
    const auto position = at - store_.log_.begin();
    store_.log_.insert(at, *record);
    store_.publish(Store::Field::log);
    if (!store_.persist()) {
        // Taken back out, so that trying again does not log the dive twice.
        store_.log_.erase(store_.log_.begin() + position);
        store_.publish(Store::Field::log);
        return false;
    }
    const auto name = tree.answers.site
                          ? *tree.answers.site
                          : ostrakel::PlanCodes::planName(tree, duzedurid().context(),
                                                          ostrakel::PlanCodes::isRu());
    store_.say(Said::pair(ostrakel::PT::divedDoneRu, ostrakel::PT::divedDoneEn, name));
    return true;
}

void StoreGuided::openDuzeduridFullForm(ostrakel::ProvMode mode) {
    auto& model = duzedurid();
    const auto tree = model.tree(mode);
    auto plan = ostrakel::DuzeduridMapper::input(tree, model.context());
    const auto id = model.savedPlanId(mode);
    plan.id = id ? *id : ostrakel::Uuid::random();
    const auto saved = id ? std::find_if(store_.saved_.begin(), store_.saved_.end(),
                                         [&](const PlanInput& p) { return p.id == *id; })
                          : store_.saved_.end();
    plan.name =
        saved != store_.saved_.end()
            ? saved->name
            : ostrakel::PlanCodes::planName(tree, model.context(), ostrakel::PlanCodes::isRu());
    // The set goes over as the guided result planned it: still marked proposed, the technical
    // planner would propose over it and show another dive under the same name.
    const bool proposed = ostrakel::GasProposal::isProposed(plan);
    plan.settings.gasSetProposed.reset();
    store_.plans().setPlanBeforeChange(std::nullopt);
    store_.setTech(std::move(plan));
    fullForm_ = std::pair{mode, store_.tech_};
    if (proposed) {
        acceptCarriedSet();
    }
}

void StoreGuided::acceptCarriedSet() {
    const PlanInput copy = store_.tech_;
    const auto caps = store_.proposal().certGasLimits(copy);
    // Accepted as any set is, by its review; a set the review blocks stays the diver's own,
    // unaccepted, with the review's reasons on the gas set.
    store_.runDetached(
        store_.timing_.planTimeout,
        [copy, caps](const ostrakel::CancellationToken&) {
            return ostrakel::GasSetReview::of(copy, caps);
        },
        [this, copy](ostrakel::GasSetReview review) {
            const auto now = ostrakel::Date::now().roundedMillisecondsSince1970().value_or(0);
            auto accepted = ostrakel::GasSetReview::accept(copy, review, now);
            if (!accepted || !(store_.tech_ == copy)) {
                return;
            }
            store_.writeTechInternally(std::move(*accepted));
            if (fullForm_ && fullForm_->second == copy) {
                fullForm_->second = store_.tech_;
            }
        },
        {});
}

bool StoreGuided::openDuzeduridRec(ostrakel::ProvMode mode) {
    auto& model = duzedurid();
    const auto tree = model.tree(mode);
    if (!tree.summary) {
        return false;
    }
    auto& rec = store_.recPlanner();
    const auto carried =
        rec.rec().withPlan(ostrakel::DuzeduridMapper::input(tree, model.context()));
    if (!carried || !isAcceptable(*carried)) {
        return false;
    }
    rec.setRec(*carried);
    return true;
}

void StoreGuided::closeDuzeduridFullForm() {
    if (!fullForm_) {
        return;
    }
    auto [mode, opened] = std::move(*fullForm_);
    fullForm_.reset();
    auto edited = store_.tech_;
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

void StoreGuided::finishOnboarding(const std::optional<ostrakel::OnboardingAnswers>& answers,
                                   std::optional<ostrakel::ProvMode> mode,
                                   const ostrakel::OnboardingReviewResult* review) {
    const bool answered = answers && !answers->isEmpty();
    // The kit is kept before the chosen mode is opened, so that its typed cylinders start from
    // the kit the diver has just confirmed.
    bool kitMade = false;
    if (answered && store_.equipment_.empty()) {
        const auto kit =
            review ? review->kit
                   : ostrakel::OnboardingSeed::kit(*answers, ostrakel::PT::firstKitName(), mode);
        if (kit) {
            store_.kits().setEquipment({*kit});
            auto defaults = store_.kits().planDefaults();
            defaults.mainKitId = kit->id;
            store_.kits().savePlanDefaults(defaults);
            kitMade = true;
        }
    }
    duzedurid().finishOnboarding(answers, mode);
    if (!answered) {
        return;
    }
    bool cardsMade = false;
    if (store_.certifications_.empty() && (review == nullptr || review->makeCards)) {
        const auto cards = ostrakel::OnboardingSeed::certifications(
            *answers, levelName, ostrakel::PT::firstRunCardNote(), ostrakel::Date::now());
        std::vector<ostrakel::JsonRecord> records;
        for (const auto& card : cards) {
            records.push_back(ostrakel::RecordCoding<ostrakel::JsonRecord>::decode(
                ostrakel::toJson(card, ostrakel::DateCoding::store)));
        }
        if (!records.empty()) {
            store_.certifications_ = std::move(records);
            store_.publish(Store::Field::certifications);
            store_.proposal().certLimitsChanged();
            cardsMade = true;
        }
    }
    if (kitMade || cardsMade) {
        store_.persist();
    }
    if (review != nullptr) {
        if (const auto computer = ostrakel::OnboardingSeed::computerName(*answers);
            computer && (!store_.profile_.computer || store_.profile_.computer->empty())) {
            auto profile = store_.profile_;
            profile.computer = *computer;
            store_.certCards().saveProfile(std::move(profile));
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

std::string StoreGuided::gearTitle(const GearRef& ref) const {
    const ostrakel::EquipmentKit* kit = nullptr;
    const ostrakel::Cylinder* cylinder = nullptr;
    for (const auto& k : store_.equipment_) {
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

void StoreGuided::retitleBeforeSave() {
    const auto& tech = store_.tech_;
    if (!fullForm_ || tech.name != fullForm_->second.name) {
        return;
    }
    if (auto title = ostrakel::PlanCodes::retitled(tech.name, tech); title && *title != tech.name) {
        auto plan = tech;
        plan.name = *title;
        store_.setTech(std::move(plan));
        fullForm_->second.name = std::move(*title);
    }
}

std::vector<PlanInput> StoreGuided::plansAffectedBy(const GearRef& ref, double bar) const {
    const auto ids = ostrakel::DuzeduridEdit::affectedByGearChange(
        ostrakel::DuzeduridGear::savedGear(store_.saved_, ref), ref.cylinderId, ref.bar, bar);
    std::vector<PlanInput> plans;
    for (const auto& plan : store_.saved_) {
        if (std::find(ids.begin(), ids.end(), plan.id.lowercaseText()) != ids.end()) {
            plans.push_back(plan);
        }
    }
    return plans;
}

std::vector<PlanInput> StoreGuided::changeGearPressure(const GearRef& ref, double bar) {
    auto plans = plansAffectedBy(ref, bar);
    if (bar == ref.bar) {
        return plans;
    }
    store_.kits().setEquipment(
        ostrakel::DuzeduridGear::withKitPressure(store_.equipment_, ref, bar));
    store_.persist();
    return plans;
}

std::vector<PlanInput> StoreGuided::recalcPlansWithGear(const GearRef& ref, double bar,
                                                        const std::vector<ostrakel::Uuid>& ids) {
    return duzedurid().saveVersions(ids, [&](const PlanInput& plan) {
        return ostrakel::DuzeduridGear::withPressure(plan, ref, bar);
    });
}

void StoreGuided::applySac(double bottom, double deco) {
    const double b = snappedRate(bottom);
    const double d = snappedRate(deco);
    if (b == store_.kits().planDefaults().sacBottom && d == store_.kits().planDefaults().sacDeco) {
        return;
    }
    auto defaults = store_.kits().planDefaults();
    defaults.sacBottom = b;
    defaults.sacDeco = d;
    store_.kits().savePlanDefaults(defaults);
}

std::optional<std::pair<double, double>> StoreGuided::sacFromLog(ostrakel::Date now) const {
    std::deque<ostrakel::DiveProfile> held; // stays where it is while more are added
    const auto entries = store_.diveLog().logEntries();
    return ostrakel::DuzeduridGear::loggedRmv(
        entries,
        [&](const ostrakel::DiveLogEntry& entry) -> const ostrakel::DiveProfile* {
            auto profile = store_.diveLog().diveProfileFor(entry);
            if (!profile) {
                return nullptr;
            }
            held.push_back(std::move(*profile));
            return &held.back();
        },
        now);
}

PlanInput StoreGuided::savePlan(ostrakel::ProvMode mode, const std::string& name) {
    auto& model = duzedurid();
    std::optional<PlanInput> earlier;
    if (const auto found = model.savedIdFor().find(mode); found != model.savedIdFor().end()) {
        const auto at =
            std::find_if(store_.saved_.begin(), store_.saved_.end(), [&](const auto& p) {
                return ostrakel::DuzeduridStore::sameId(ostrakel::DuzeduridStore::key(p.id),
                                                        found->second);
            });
        if (at != store_.saved_.end()) {
            earlier = *at;
        }
    }
    auto plan = model.savePlan(mode, name);
    if (earlier && earlier->id == plan.id) {
        // The same plan saved again loses nothing; another version of the dive would.
        if (!sameFigures(*earlier, plan)) {
            store_.plans().offerReplacedBack(*earlier);
            store_.sayWithUndo(replacedText, ostrakel::PlanCodes::shownName(plan),
                               ostrakel::PlanCodes::shownName(*earlier));
            return plan;
        }
    }
    store_.say(savedText, ostrakel::PlanCodes::shownName(plan));
    return plan;
}

std::optional<ostrakel::ProvMode> StoreGuided::savedFromMode(const ostrakel::Uuid& id) {
    const auto wanted = ostrakel::DuzeduridStore::key(id);
    for (const auto& [mode, saved] : duzedurid().savedIdFor()) {
        if (ostrakel::DuzeduridStore::sameId(saved, wanted) &&
            duzedurid().state().modes.contains(mode)) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace trevanor
