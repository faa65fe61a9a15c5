// The guided planner's observable model: the planner file with one tree per mode, the marks of
// saved and dived plans, the computations off the main thread, the run cache and the saving of
// guided plans into the user's saved plans.
#pragma once

#include "ostrakel/guided/duzedurid_advice.hpp"
#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_gear.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_store.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/util/date.hpp"
#include "ostrakel/util/uuid.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ostrakel {

class JSONFileStore;

/// Where the model's work runs. `main` queues on the thread that owns the model; `background`
/// on a worker; `mainAfter` queues on the owning thread after a delay.
class DuzeduridExecutor {
public:
    virtual ~DuzeduridExecutor() = default;
    virtual void main(std::function<void()> task) = 0;
    virtual void background(std::function<void()> task) = 0;
    virtual void mainAfter(std::chrono::milliseconds delay, std::function<void()> task) = 0;
};

/// The saved plans as one immutable snapshot, shared with runs off the main thread.
using PlanList = std::shared_ptr<const std::vector<PlanInput>>;

/// The observed members, in the order a change is announced.
enum class DuzeduridField {
    file,
    lastDiff,
    bailoutChoices,
    computing,
    runs,
    savedFor,
    divedFor,
    savedIdFor,
    gearPendingRaw,
};

/// Lives on the main thread and is owned through a `std::shared_ptr` (`create`), so that work
/// coming back from a worker finds it gone rather than dangling.
class DuzeduridViewModel : public std::enable_shared_from_this<DuzeduridViewModel> {
public:
    struct Hooks {
        std::function<PlanList()> plans;
        std::function<void(const PlanInput&)> addPlan;
        /// Asked at most once, during creation, and only before the takeover of older files.
        std::function<std::optional<RecSeed>()> rec;
        std::function<DuzeduridContext()> context;
        std::function<Date()> clock = Date::now;
        /// A write of the planner file or of the marks failed, or a change was refused because
        /// it could not be written; told once until a write succeeds again.
        std::function<void(const std::string&)> saveFailed = [](const std::string&) {};
        /// Zero writes the planner file with every change; longer gathers the changes of that
        /// span into one write (`flush` writes at once, and so does the model's end).
        std::chrono::milliseconds writeDelay{0};
    };

    /// A guided run that has not come back by then no longer holds the computing slot.
    static constexpr std::chrono::milliseconds runTimeout{20000};

    /// Loads "duzedurid.json" (migrating the older files once) and the marks.
    static std::shared_ptr<DuzeduridViewModel> create(JSONFileStore& store, Hooks hooks,
                                                      std::shared_ptr<DuzeduridExecutor> executor);
    ~DuzeduridViewModel();
    DuzeduridViewModel(const DuzeduridViewModel&) = delete;
    DuzeduridViewModel& operator=(const DuzeduridViewModel&) = delete;

    /// Writes a change still waiting for its gathered write; nothing when none waits.
    void flush();

    /// Told after each assignment of an observed member, equal values included.
    using Listener = std::function<void(DuzeduridField)>;
    std::size_t listen(Listener listener);
    void unlisten(std::size_t token);

    // State, trees and modes.

    const DuzeduridFile& file() const { return file_; }
    const DuzeduridState& state() const { return file_.state; }
    std::optional<ProvMode> activeMode() const { return file_.state.activeMode; }
    /// The stored tree, else a fresh one that is not stored.
    ModeTree tree(ProvMode mode) const;
    void selectMode(ProvMode mode);
    void newPlan(ProvMode mode);
    /// The mode's interview holds answers the diver gave: they differ from those `newPlan`
    /// would start with (a sample shown for a first look holds none) and the plan they make is
    /// not saved as shown (`savedPlanId`).
    bool holdsTypedAnswers(ProvMode mode) const;
    void update(ProvMode mode, const TreeChange& change);
    void edit(ProvMode mode, ProvNode node, const AnswerChange& change);
    void next(ProvMode mode);
    void open(ProvMode mode, ProvNode node);
    bool showOnboarding() const;
    void setOnboardingDone();
    void finishOnboarding(const std::optional<OnboardingAnswers>& answers,
                          std::optional<ProvMode> mode);
    /// Safe to hand to a worker: its lookups read snapshots taken here.
    DuzeduridContext context() const;

    // Marks and the pending gear change.

    const std::map<ProvMode, PlanSummary>& savedFor() const { return savedFor_; }
    const std::map<ProvMode, PlanSummary>& divedFor() const { return divedFor_; }
    const std::map<ProvMode, std::string>& savedIdFor() const { return savedIdFor_; }
    const std::optional<GearPending>& gearPendingRaw() const { return gearPendingRaw_; }
    void markDived(ProvMode mode);
    /// The stored change limited to plans that still exist; none when no listed plan does.
    std::optional<GearPending> gearPending() const;
    std::set<std::string> gearChanged() const;
    void setGearPending(const std::optional<GearPending>& change);

    // Full-form edits, advice and undo.

    void closeFullForm(ProvMode mode, const PlanInput& opened, const PlanInput& edited);
    void closeFullForm(ProvMode mode, bool edited, std::optional<double> depth,
                       std::optional<double> time);
    void applyAdvice(ProvMode mode, const DuzeduridAdvice::Suggestion& suggestion);
    void keepAdvice(ProvMode mode, const DuzeduridAdvice::Suggestion& suggestion);
    void revert(ProvMode mode);
    void keep(ProvMode mode);
    void undoEdit(ProvMode mode);

    // Computation, recalculation, summaries and runs.

    const std::optional<ProvMode>& computing() const { return computing_; }
    const std::optional<PlanDiff>& lastDiff() const { return lastDiff_; }
    /// Refused (nothing happens, `done` is not called) while any computation runs.
    void computePlanAsync(ProvMode mode, bool fast, bool autoGas, std::function<void()> done = {});
    /// On the calling thread; ignores `computing`.
    void computePlan(ProvMode mode, bool fast, bool autoGas);
    void previewAsync(ProvMode mode, std::function<void(PlanSummary)> done);
    PlanDiff recalc(ProvMode mode);
    /// `done` gets nothing when refused, when the tree changed meanwhile or at the time-out.
    void recalcAsync(ProvMode mode, std::function<void(std::optional<PlanDiff>)> done = {});
    void refreshPlans();
    void refreshPlansAsync(std::function<void()> done = {});
    /// The tree as last built while an edit of it is in progress, else the stored tree.
    ModeTree shownTree(ProvMode mode) const;
    std::optional<DuzeduridRun> cachedRun(ProvMode mode) const;
    void runAsync(ProvMode mode, std::function<void(std::optional<DuzeduridRun>)> done);

    // Last plans and gas branches.

    std::optional<PlanInput> lastPlan(ProvMode mode) const;
    std::vector<PlanInput> plansOfMode(ProvMode mode) const;
    std::optional<PlanInput> resolvedLast(ProvMode mode) const;
    std::optional<PlanInput> chosenLastPlan(ProvMode mode) const;
    bool lastMissing(ProvMode mode) const;
    void selectBranch(ProvMode mode, GasBranch branch);
    void useLast(ProvMode mode);
    void useLast(ProvMode mode, const PlanInput& plan);
    void pickLast(ProvMode mode, const std::string& planId);
    void fillFromLast(ProvMode mode);
    /// `fillFromLast` would drop cylinders entered by hand: the hand-entered rows are not empty
    /// and differ from the rows it would store. False when it would do nothing.
    bool fillFromLastReplaces(ProvMode mode) const;

    // Hand-entered gases, ppO2 limits and bailout choices.

    /// The diver's choice of a card.
    void setCalcPick(ProvMode mode, CalcPick pick);
    /// The planner's choice once the cards are known: taken only on the calculated branch and
    /// while the diver has chosen no card.
    void preselectCalcPick(ProvMode mode, CalcPick pick);
    /// The cards the gas step showed for `tree`, kept so that the step names the picked set as
    /// its card does before any plan is made; told to listeners as `runs`.
    void keepCards(const ModeTree& tree, std::vector<CalcCard> cards);
    /// The kept card of the tree's pick when the cards were made for the tree's answers (its
    /// pick aside) and the current context and units; none otherwise.
    std::optional<CalcCard> keptCard(const ModeTree& tree) const;
    /// Makes and keeps the cards of the shown tree on a worker when the calculated branch is
    /// taken and none are kept for its answers: a step drawn after a change of units or
    /// defaults names its set as the cards now read. Once per answers while it runs.
    void cardsAsync(ProvMode mode);
    void setManual(ProvMode mode, std::vector<ManualGas> rows);
    void updateManualRow(ProvMode mode, std::int64_t index,
                         const std::function<ManualGas(ManualGas)>& change);
    void addManualRow(ProvMode mode);
    void removeManualRow(ProvMode mode, std::int64_t index);
    void setPpO2Limits(ProvMode mode, std::optional<double> bottom, std::optional<double> deco);
    std::vector<ManualCheck> manualChecks(ProvMode mode) const;
    const std::map<ProvMode, BailoutChoice>& bailoutChoices() const { return bailoutChoices_; }
    void setBailoutChoices(std::map<ProvMode, BailoutChoice> choices);
    void setBailoutWay(ProvMode mode, BailoutWay way);
    void setBailoutDelay(ProvMode mode, double delayMin);
    BailoutWay bailoutWay(ProvMode mode, const PlanInput& input) const;

    // Saving plans and their versions.

    PlanInput savePlan(ProvMode mode, const std::string& name);
    std::vector<PlanInput>
    saveVersions(const std::vector<Uuid>& ids,
                 const std::function<PlanInput(const PlanInput&)>& transform);
    std::optional<Uuid> savedPlanId(ProvMode mode) const;
    std::int64_t versionOf(const Uuid& id) const;
    std::vector<PlanMeta> versions(const Uuid& id) const;
    std::optional<ProvMode> planMode(const Uuid& id) const;

private:
    struct RunKey {
        TreeAnswers answers;
        std::optional<PlanSummary> summary;
        std::optional<BailoutChoice> bailout;
        friend bool operator==(const RunKey&, const RunKey&) = default;
    };
    /// One slot holder per computation, so a late result after a time-out is told apart.
    struct Ticket {
        std::atomic<bool> stop{false};
    };

    DuzeduridViewModel(JSONFileStore& store, Hooks hooks,
                       std::shared_ptr<DuzeduridExecutor> executor);
    static DuzeduridFile load(JSONFileStore& store, const std::vector<PlanInput>& plans,
                              const std::function<std::optional<RecSeed>()>& rec,
                              const std::function<void(const std::string&)>& failed);
    void set(DuzeduridFile f);
    /// A new tree's answers: the remembered factors of the mode, else the plan defaults'.
    TreeAnswers startAnswers(ProvMode mode) const;
    /// The tree `newPlan` puts in place of the mode's.
    ModeTree freshTree(ProvMode mode) const;
    /// The mode's tree in `f` as a first visit finds it: new, or not yet answered.
    void startTree(DuzeduridFile& f, ProvMode mode) const;
    void announce(DuzeduridField field);
    void saveFailed(const std::string& text);
    void saveSucceeded() { failureShown_ = false; }
    void loadMarks();
    void saveMarks();
    /// Announced always; the marks file is written only when the value changed.
    template <class T> void setMark(T& member, T value, DuzeduridField field);
    void setSavedFor(std::map<ProvMode, PlanSummary> value);
    void setDivedFor(std::map<ProvMode, PlanSummary> value);
    void setSavedIdFor(std::map<ProvMode, std::string> value);
    void setGearPendingRaw(std::optional<GearPending> value);
    void setLastDiff(std::optional<PlanDiff> value);
    void setComputing(std::optional<ProvMode> value);
    std::vector<PlanInput> planList() const;
    PlanList planSnapshot() const;
    /// Claims the computing slot for `mode`; null when it is taken. The slot frees itself at
    /// the time-out.
    std::shared_ptr<Ticket> claim(ProvMode mode);
    /// Frees the slot when `ticket` still holds it; false when it was already freed.
    bool release(const std::shared_ptr<Ticket>& ticket);
    void computeAttempt(ProvMode mode, int attempt, std::shared_ptr<Ticket> ticket,
                        std::function<void()> done);
    void refreshStep(std::shared_ptr<std::vector<ProvMode>> modes, std::size_t index,
                     std::function<void()> done);
    /// The mode's summary `was` becomes `now`, and the saved and dived marks that named `was`.
    void replaceSummary(ProvMode mode, const PlanSummary& was, PlanSummary now);
    RunKey runKey(const ModeTree& tree) const;
    void gasEdit(ProvMode mode, const AnswerChange& change) { edit(mode, ProvNode::gas, change); }
    std::vector<ManualGas> rows(ProvMode mode) const;
    /// Runs `body` on a worker and `then` with its result on the main thread, unless the model
    /// is gone by then.
    template <class T, class Body, class Then> void offMain(Body body, Then then);

    JSONFileStore& store_;
    Hooks hooks_;
    std::shared_ptr<DuzeduridExecutor> executor_;
    /// Held weakly by contexts handed to workers: alive while the model is.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);

    DuzeduridFile file_;
    std::optional<PlanDiff> lastDiff_;
    std::map<ProvMode, BailoutChoice> bailoutChoices_;
    struct KeptCards {
        std::size_t key;
        std::vector<CalcCard> cards;
    };
    std::map<ProvMode, KeptCards> keptCards_;
    std::map<ProvMode, std::size_t> cardsPending_;
    /// The run key of `tree` with its pick left out: the cards do not depend on it.
    std::size_t cardsKey(const ModeTree& tree) const;
    std::optional<ProvMode> computing_;
    std::shared_ptr<Ticket> computingTicket_;
    std::map<ProvMode, std::pair<RunKey, DuzeduridRun>> runs_;
    std::map<ProvMode, PlanSummary> savedFor_;
    std::map<ProvMode, PlanSummary> divedFor_;
    std::map<ProvMode, std::string> savedIdFor_;
    std::optional<GearPending> gearPendingRaw_;
    bool loadingMarks_ = false;
    bool failureShown_ = false;
    bool writePending_ = false;

    std::map<std::size_t, Listener> listeners_;
    std::size_t nextListener_ = 0;
};

template <class T, class Body, class Then> void DuzeduridViewModel::offMain(Body body, Then then) {
    std::weak_ptr<DuzeduridViewModel> weak = weak_from_this();
    auto executor = executor_;
    executor_->background(
        [weak, executor, body = std::move(body), then = std::move(then)]() mutable {
            auto result = std::make_shared<T>(body());
            executor->main([weak, result, then = std::move(then)]() mutable {
                if (auto self = weak.lock()) {
                    then(*self, std::move(*result));
                }
            });
        });
}

} // namespace ostrakel
