// The guided planner's bridge to the application state: its one model, the run context, the
// full form of a guided plan, logging a guided dive, the first-run questionnaire, kit cylinders
// whose pressure changed and breathing rates.
#pragma once

#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/guided/prov_enums.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/date.hpp"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {
class DuzeduridViewModel;
struct DuzeduridContext;
struct DuzeduridRun;
struct ModeTree;
struct OnboardingAnswers;
struct OnboardingReviewResult;
} // namespace ostrakel

namespace trevanor {

class Store;

/// Lives as long as the state and only on its thread; every operation reads the state's
/// fields when it is called and saves through the state's own saving.
class StoreGuided : public QObject {
    Q_OBJECT
public:
    explicit StoreGuided(Store& store);
    ~StoreGuided() override;

    /// The state these plans belong to.
    Store& store() { return store_; }

    /// Made on first use and kept; its changes come as `changed`.
    ostrakel::DuzeduridViewModel& duzedurid();
    /// The guided mode open in the full form and its plan as it was opened.
    const std::optional<std::pair<ostrakel::ProvMode, ostrakel::PlanInput>>&
    duzeduridFullForm() const {
        return fullForm_;
    }
    /// Refused (text 15) when not valid; taken back out of the log when it cannot be saved.
    bool addLogFromDuzedurid(const ostrakel::DuzeduridRun& run, const ostrakel::ModeTree& tree);
    void openDuzeduridFullForm(ostrakel::ProvMode mode);
    void closeDuzeduridFullForm();
    /// The recreational planner takes the dive the mode's interview built, so that it opens on
    /// the same depth, time, gas, cylinder, factors and rates; false (nothing changed) when the
    /// built plan is not one the series can hold.
    bool openDuzeduridRec(ostrakel::ProvMode mode);
    /// The guided mode whose interview saved this plan last and still holds its answers: the
    /// plan reopens there. None for a plan made or saved in another planner.
    std::optional<ostrakel::ProvMode> savedFromMode(const ostrakel::Uuid& id);
    /// Saves the mode's plan under `name` and says so; a save that takes the place of another
    /// version of the same dive names it and offers it back with Undo.
    ostrakel::PlanInput savePlan(ostrakel::ProvMode mode, const std::string& name);
    void finishOnboarding(const std::optional<ostrakel::OnboardingAnswers>& answers,
                          std::optional<ostrakel::ProvMode> mode,
                          const ostrakel::OnboardingReviewResult* review = nullptr);
    using GearRef = ostrakel::DuzeduridGear::Ref;
    std::string gearTitle(const GearRef& ref) const;
    std::vector<ostrakel::PlanInput> changeGearPressure(const GearRef& ref, double bar);
    std::vector<ostrakel::PlanInput> plansAffectedBy(const GearRef& ref, double bar) const;
    std::vector<ostrakel::PlanInput> recalcPlansWithGear(const GearRef& ref, double bar,
                                                         const std::vector<ostrakel::Uuid>& ids);
    /// Rates on the 0.5 L/min grid within 5 to 50; equal ones write nothing.
    void applySac(double bottom, double deco);
    std::optional<std::pair<double, double>> sacFromLog(ostrakel::Date now) const;
    /// Built once per turn of the event loop and again after any change of the state: every
    /// step value, rule and editor of one redraw reads the same context.
    ostrakel::DuzeduridContext duzeduridContext();

    /// The plans each built guided tree maps to, in the units of the moment: taken before a
    /// change of units and handed to `unitsChanged` after it.
    std::vector<std::pair<ostrakel::ProvMode, ostrakel::PlanInput>> builtPlans();
    /// A built plan whose figures the change of units moved (an unanswered reserve or fill
    /// takes the round default of the new units) is marked out of date: its shown result is
    /// no longer what it would plan.
    void
    unitsChanged(const std::vector<std::pair<ostrakel::ProvMode, ostrakel::PlanInput>>& before);

    /// The guided plan open in the form keeps its guided title with its new depth and time;
    /// called as the state saves its current plan.
    void retitleBeforeSave();
    /// The saved plans changed: the model's next run reads them afresh.
    void savedChanged() { savedSnapshot_.reset(); }
    /// Writes a gathered change of the planner file now (also when the application is hidden
    /// or quits).
    void flush();

signals:
    /// After every announcement of the guided model (an `ostrakel::DuzeduridField`).
    void changed(int field);

private:
    /// Records the acceptance of a carried set off the main thread, on an unchanged plan.
    void acceptCarriedSet();

    Store& store_;
    std::shared_ptr<ostrakel::DuzeduridViewModel> model_;
    std::shared_ptr<const std::vector<ostrakel::PlanInput>> savedSnapshot_;
    std::optional<std::pair<ostrakel::ProvMode, ostrakel::PlanInput>> fullForm_;
    std::unique_ptr<ostrakel::DuzeduridContext> contextMemo_;
    bool contextDropQueued_ = false;
};

} // namespace trevanor
