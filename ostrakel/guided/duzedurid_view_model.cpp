// The guided planner model's construction, its one road of changes, trees and modes,
// onboarding, the run context and the marks.
#include "ostrakel/guided/duzedurid_view_model.hpp"

#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_edit.hpp"
#include "ostrakel/guided/duzedurid_gas_fork.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/json_file_store.hpp"
#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <algorithm>

namespace ostrakel {

namespace {

// Holds the guided planner's file in memory and takes a change as a modified copy handed to `set`,
// which stores it and tells the listeners. New trees are built in layers from defaults, remembered
// factors, plan defaults and the diver's gear. The marks take a second path: their setters share
// one routine that announces the value and then writes a separate file. Construction loads the
// main file first and the marks after it. With a write delay the memory runs ahead of the disk
// until `flush`, which the destructor calls as well.
template <class V> std::map<ProvMode, V> byMode(const std::map<std::string, V>& stored) {
    std::map<ProvMode, V> out;
    for (const auto& [key, value] : stored) {
        // A key that names no mode is left out instead of failing the load.
        if (const auto mode = fromRawValue<ProvMode>(key)) {
            out.emplace(*mode, value);
        }
    }
    return out;
}

template <class V> std::map<std::string, V> byText(const std::map<ProvMode, V>& held) {
    std::map<std::string, V> out;
    for (const auto& [mode, value] : held) {
        out.emplace(std::string(rawValue(mode)), value);
    }
    return out;
}

/// The cylinders typed by hand and a rebreather's loop start from the diver's own kit, not
/// from an empty list; the recreational mode names its one cylinder otherwise. Rows the diver
/// entered, even none left after removing them all, are the diver's and stay: `answers` then comes
/// back as it was.
TreeAnswers withGearRows(const ModeTree& tree, TreeAnswers answers,
                         const DuzeduridContext& context) {
    answers = DuzeduridGasFork::withGearRebreather(tree, std::move(answers), context.gear);
    // The test is on the optional, not on the list's length. When no gear cylinder fits, the rows
    // stay absent rather than empty, so a later visit can still seed them.
    if (tree.mode == ProvMode::rec || context.gear.empty() ||
        answers.memory(GasBranch::manual).manual ||
        DuzeduridGasFork::gearCylinders(tree, context.gear).empty()) {
        return answers;
    }
    auto seeded = DuzeduridGasFork::seedManual(tree, context.gear,
                                               DuzeduridMapper::env(answers, context.env));
    return answers.withMemory(GasBranch::manual, [&seeded](BranchMemory memory) {
        memory.manual = std::move(seeded);
        return memory;
    });
}

} // namespace

// The delayed write in `set` relies on weak_from_this, which works only while a shared_ptr owns
// the model.
std::shared_ptr<DuzeduridViewModel>
DuzeduridViewModel::create(JSONFileStore& store, Hooks hooks,
                           std::shared_ptr<DuzeduridExecutor> executor) {
    return std::shared_ptr<DuzeduridViewModel>(
        new DuzeduridViewModel(store, std::move(hooks), std::move(executor)));
}

DuzeduridViewModel::DuzeduridViewModel(JSONFileStore& store, Hooks hooks,
                                       std::shared_ptr<DuzeduridExecutor> executor)
    : store_(store), hooks_(std::move(hooks)), executor_(std::move(executor)) {
    // Calling an empty std::function throws, and the load below may already report a failure, so
    // the default goes in first.
    if (!hooks_.saveFailed) {
        hooks_.saveFailed = [](const std::string&) {};
    }
    const auto plans = planSnapshot();
    file_ = load(store_, *plans, hooks_.rec, [this](const std::string& text) { saveFailed(text); });
    loadMarks();
}

// Writes a change still waiting for its delay; the timer's callback later finds its weak pointer
// expired and does nothing.
DuzeduridViewModel::~DuzeduridViewModel() {
    flush();
}

void DuzeduridViewModel::flush() {
    if (!writePending_) {
        return;
    }
    // Cleared before the attempt, so a failed write is not repeated by itself. `file_` keeps the
    // change, and the next change schedules another write of the whole file.
    writePending_ = false;
    try {
        DuzeduridStore::save(file_, store_);
        saveSucceeded();
    } catch (const Error& e) {
        saveFailed(e.what());
    }
}

DuzeduridFile DuzeduridViewModel::load(JSONFileStore& store, const std::vector<PlanInput>& plans,
                                       const std::function<std::optional<RecSeed>()>& rec,
                                       const std::function<void(const std::string&)>& failed) {
    const auto stored = DuzeduridStore::load(store);
    DuzeduridFile result;
    // After the takeover the older drafts and the recreational seed are not read again; missing
    // records are added and outdated summaries turn stale.
    if (stored && stored->migrated164) {
        result = DuzeduridStore::sacRuleStale(DuzeduridStore::reconcile(*stored, plans));
    } else {
        const auto drafts = DuzeduridStore::olderDrafts(
            store, [](const PlanInput& plan) { return isEditableDraft(plan); });
        const auto seed = rec ? rec() : std::nullopt;
        result = DuzeduridStore::migrate(stored, plans, drafts, seed);
    }
    // An ordinary start that changes nothing leaves the disk alone. A failed write is reported,
    // but the result is still returned and used.
    if (!stored || !(*stored == result)) {
        try {
            DuzeduridStore::save(result, store);
        } catch (const Error& e) {
            failed(e.what());
        }
    }
    return result;
}

std::size_t DuzeduridViewModel::listen(Listener listener) {
    listeners_.emplace(nextListener_, std::move(listener));
    return nextListener_++;
}

void DuzeduridViewModel::unlisten(std::size_t token) {
    listeners_.erase(token);
}

void DuzeduridViewModel::announce(DuzeduridField field) {
    // Iterates over a copy, because a listener may call `listen` or `unlisten` and change the map.
    // One removed during the round is still called in it.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners) {
        listener(field);
    }
}

// Lets one message through until the flag is cleared, so a full disk does not raise one per
// change.
void DuzeduridViewModel::saveFailed(const std::string& text) {
    if (!failureShown_) {
        failureShown_ = true;
        hooks_.saveFailed(text);
    }
}

// Callers copy `file_`, change the copy and pass it here, so a refused change leaves the model as
// it was. An equal file causes neither a write nor an announcement.
void DuzeduridViewModel::set(DuzeduridFile f) {
    if (f == file_) {
        return;
    }
    if (hooks_.writeDelay.count() > 0) {
        // Refused at once as below: a number that cannot be written is never held for later.
        try {
            static_cast<void>(DuzeduridStore::encode(f));
        } catch (const EncodingError& e) {
            saveFailed(FileStoreError(FileStoreError::Kind::unencodable,
                                      std::string(DuzeduridStore::file), e.what())
                           .what());
            return;
        }
        file_ = std::move(f);
        // One timer serves a burst: `flush` writes what `file_` holds by then, so three changes
        // within the delay cost one write. Later changes do not extend the delay.
        if (!writePending_) {
            writePending_ = true;
            std::weak_ptr<DuzeduridViewModel> weak = weak_from_this();
            executor_->mainAfter(hooks_.writeDelay, [weak] {
                if (auto self = weak.lock()) {
                    self->flush();
                }
            });
        }
        announce(DuzeduridField::file);
        return;
    }
    try {
        DuzeduridStore::save(f, store_);
        saveSucceeded();
    } catch (const FileStoreError& e) {
        saveFailed(e.what());
        // A number that cannot be written would stop every later save: refuse the change.
        if (e.kind() == FileStoreError::Kind::unencodable) {
            return;
        }
    }
    // Also reached after a failed write that was not refused: the change lives on in memory and
    // the next save carries it along.
    file_ = std::move(f);
    announce(DuzeduridField::file);
}

// Gives an empty list when the hook is absent or returns null, so callers dereference the result
// without a test.
PlanList DuzeduridViewModel::planSnapshot() const {
    if (hooks_.plans) {
        if (auto list = hooks_.plans()) {
            return list;
        }
    }
    return std::make_shared<const std::vector<PlanInput>>();
}

std::vector<PlanInput> DuzeduridViewModel::planList() const {
    return *planSnapshot();
}

ModeTree DuzeduridViewModel::tree(ProvMode mode) const {
    return Duzedurid::tree(file_.state, mode);
}

// Later layers override earlier ones: the mode's defaults, the pair from startGf, the factors of
// the plan defaults, then the gear. Without a context hook the last two are skipped.
TreeAnswers DuzeduridViewModel::startAnswers(ProvMode mode) const {
    auto answers = Duzedurid::defaultAnswers(mode);
    const auto gf = Duzedurid::startGf(file_.state, mode);
    answers.gfLow = gf.first;
    answers.gfHigh = gf.second;
    if (!hooks_.context) {
        return answers;
    }
    const DuzeduridContext context = hooks_.context();
    // Until the mode remembers factors of its own, the diver's plan defaults give them.
    if (!file_.state.lastGf.contains(mode)) {
        if (const auto* chosen = context.settings.model.buhlmann()) {
            answers.gfLow = chosen->low;
            answers.gfHigh = chosen->high;
        }
    }
    return withGearRows(Duzedurid::newTree(mode, answers), answers, context);
}

// Changes the caller's `f`, whereas startAnswers reads `file_`, so `f` must be a copy of the
// current file. A newly made tree returns early because startAnswers has already added the gear.
void DuzeduridViewModel::startTree(DuzeduridFile& f, ProvMode mode) const {
    const auto found = f.state.modes.find(mode);
    if (found == f.state.modes.end()) {
        f.state.modes.emplace(mode, Duzedurid::newTree(mode, startAnswers(mode)));
        return;
    }
    // A tree seeded before the diver answered anything (the recreational planner's dive) takes
    // the factors a new one would.
    auto& tree = found->second;
    // Only the mode step filled and no summary means nothing was answered yet. The seeded depth
    // and time stay; just the two factors are replaced.
    if (tree.filled == NodeSet{ProvNode::mode} && !tree.summary) {
        const auto answers = startAnswers(mode);
        tree.answers.gfLow = answers.gfLow;
        tree.answers.gfHigh = answers.gfHigh;
    }
    // A tree made before the diver had a kit (the first run's chosen mode is made before its
    // kit is kept) takes the kit's rows on its next visit.
    if (hooks_.context) {
        tree.answers = withGearRows(tree, tree.answers, hooks_.context());
    }
}

void DuzeduridViewModel::selectMode(ProvMode mode) {
    auto f = file_;
    startTree(f, mode);
    f.state = Duzedurid::selectMode(f.state, mode);
    set(std::move(f));
}

ModeTree DuzeduridViewModel::freshTree(ProvMode mode) const {
    auto answers = startAnswers(mode);
    if (mode == ProvMode::vizu) {
        if (const auto found = file_.state.modes.find(ProvMode::vizu);
            found != file_.state.modes.end()) {
            // The vizu circuit outlives a new plan. As holdsTypedAnswers compares with this tree,
            // a changed circuit alone does not count as typed.
            answers.circuit = found->second.answers.circuit;
        }
    }
    return Duzedurid::newTree(mode, std::move(answers));
}

// Tells whether starting afresh would lose something typed, by comparing the signature of the
// current answers with that of a tree made now.
bool DuzeduridViewModel::holdsTypedAnswers(ProvMode mode) const {
    const auto found = file_.state.modes.find(mode);
    if (found == file_.state.modes.end() || found->second.demo) {
        return false;
    }
    // The plan as shown is the one saved (as its Saved mark says): nothing typed is unsaved.
    if (savedPlanId(mode)) {
        return false;
    }
    return DuzeduridEdit::sig(found->second.answers) != DuzeduridEdit::sig(freshTree(mode).answers);
}

void DuzeduridViewModel::newPlan(ProvMode mode) {
    auto f = file_;
    f.state.modes.insert_or_assign(mode, freshTree(mode));
    f.state.activeMode = mode;
    set(std::move(f));
    // The difference and the saved identifier belong to the replaced tree. Left in place, the
    // identifier would make `context` offer the old plan's settings and cylinders as kept figures.
    setLastDiff(std::nullopt);
    auto ids = savedIdFor_;
    ids.erase(mode);
    setSavedIdFor(std::move(ids));
}

void DuzeduridViewModel::update(ProvMode mode, const TreeChange& change) {
    auto f = file_;
    f.state = Duzedurid::update(f.state, mode, change);
    set(std::move(f));
}

// The lambda holds `node` and `change` by reference, so it must not outlive this call.
void DuzeduridViewModel::edit(ProvMode mode, ProvNode node, const AnswerChange& change) {
    update(mode, [&](const ModeTree& t) { return DuzeduridEdit::edit(t, node, change); });
}

void DuzeduridViewModel::next(ProvMode mode) {
    update(mode, [](const ModeTree& t) { return Duzedurid::next(t); });
}

void DuzeduridViewModel::open(ProvMode mode, ProvNode node) {
    update(mode, [node](const ModeTree& t) { return Duzedurid::open(t, node); });
}

// An active mode or a saved plan shows that the planner is already in use, so onboarding is
// skipped even without the done flag.
bool DuzeduridViewModel::showOnboarding() const {
    return !file_.state.onboardingDone && !file_.state.activeMode && planSnapshot()->empty();
}

void DuzeduridViewModel::setOnboardingDone() {
    auto f = file_;
    f.state.onboardingDone = true;
    set(std::move(f));
}

// Gathers the outcome in one copy, for a single announcement. Absent or empty answers leave
// `about` as it was; without a mode no tree is started.
void DuzeduridViewModel::finishOnboarding(const std::optional<OnboardingAnswers>& answers,
                                          std::optional<ProvMode> mode) {
    auto f = file_;
    f.state.onboardingDone = true;
    if (answers && !answers->isEmpty()) {
        f.state.about = *answers;
    }
    if (mode) {
        startTree(f, *mode);
        f.state = Duzedurid::selectMode(f.state, *mode);
    }
    set(std::move(f));
}

// Wraps the hook's lookups: the model's snapshots are tried first, and the hook's own function,
// moved into the capture, answers when they find nothing.
DuzeduridContext DuzeduridViewModel::context() const {
    DuzeduridContext c =
        hooks_.context ? hooks_.context()
                       : DuzeduridContext(PlanSettings{}, DiveEnvironment(0, WaterType::salt));
    // Snapshots taken here on the main thread: the lookups run on workers.
    const PlanList plans = planSnapshot();
    const auto file = std::make_shared<const DuzeduridFile>(file_);
    std::weak_ptr<const bool> alive = alive_;
    c.lastPlan = [plans, old = std::move(c.lastPlan)](const std::string& id) {
        const auto wanted = DuzeduridStore::lowered(id);
        for (const auto& plan : *plans) {
            if (plan.id.lowercaseText() == wanted) {
                return std::optional<PlanInput>(plan);
            }
        }
        return old ? old(id) : std::nullopt;
    };
    c.lastOfMode = [plans, file, alive, old = std::move(c.lastOfMode)](ProvMode mode) {
        // Once `alive_` is released, the snapshot is passed over and the hook's own lookup
        // answers.
        if (alive.lock()) {
            // Reconciled at lookup time, so a plan saved without a record still gets a mode and
            // can be found.
            if (auto plan = DuzeduridStore::lastPlan(DuzeduridStore::reconcile(*file, *plans), mode,
                                                     *plans)) {
                return plan;
            }
        }
        return old ? old(mode) : std::nullopt;
    };
    c.bailoutChoices = bailoutChoices_;
    for (const auto& [mode, id] : savedIdFor_) {
        // A structured binding is named through its own capture: older clang captures none.
        const auto plan =
            std::find_if(plans->begin(), plans->end(), [&saved = id](const PlanInput& p) {
                return DuzeduridStore::sameId(DuzeduridStore::key(p.id), saved);
            });
        // The plan may have been deleted since; the mode then gets no kept figures.
        if (plan == plans->end()) {
            continue;
        }
        c.kept.insert_or_assign(mode, KeptFigures{plan->settings, plan->cylinders});
    }
    return c;
}

// Marks.

void DuzeduridViewModel::loadMarks() {
    const auto marks = store_.load<DuzeduridMarks>(DuzeduridStore::marksFile);
    if (!marks) {
        return;
    }
    // The setters below save on a change. Without this flag the first would overwrite the stored
    // marks while the other members are still empty.
    loadingMarks_ = true;
    setSavedFor(byMode(marks->saved));
    setDivedFor(byMode(marks->dived));
    setGearPendingRaw(marks->gearPending);
    setSavedIdFor(byMode(marks->savedId));
    loadingMarks_ = false;
}

void DuzeduridViewModel::saveMarks() {
    if (loadingMarks_) {
        return;
    }
    const DuzeduridMarks marks{byText(savedFor_), byText(divedFor_), gearPendingRaw_,
                               byText(savedIdFor_)};
    try {
        store_.save(marks, DuzeduridStore::marksFile);
        saveSucceeded();
    } catch (const FileStoreError& e) {
        saveFailed(e.what());
    }
}

// The comparison must precede the move that overwrites the member. Listeners are told even of an
// equal value, but only a different one is written.
template <class T> void DuzeduridViewModel::setMark(T& member, T value, DuzeduridField field) {
    const bool changed = value != member;
    member = std::move(value);
    announce(field);
    if (changed) {
        saveMarks();
    }
}

void DuzeduridViewModel::setSavedFor(std::map<ProvMode, PlanSummary> value) {
    setMark(savedFor_, std::move(value), DuzeduridField::savedFor);
}

void DuzeduridViewModel::setDivedFor(std::map<ProvMode, PlanSummary> value) {
    setMark(divedFor_, std::move(value), DuzeduridField::divedFor);
}

void DuzeduridViewModel::setSavedIdFor(std::map<ProvMode, std::string> value) {
    setMark(savedIdFor_, std::move(value), DuzeduridField::savedIdFor);
}

void DuzeduridViewModel::setGearPendingRaw(std::optional<GearPending> value) {
    setMark(gearPendingRaw_, std::move(value), DuzeduridField::gearPendingRaw);
}

// Lives in memory alone: it is not among the marks that saveMarks writes.
void DuzeduridViewModel::setLastDiff(std::optional<PlanDiff> value) {
    lastDiff_ = std::move(value);
    announce(DuzeduridField::lastDiff);
}

void DuzeduridViewModel::markDived(ProvMode mode) {
    const auto shown = shownTree(mode);
    if (!shown.summary) {
        return;
    }
    auto dived = divedFor_;
    dived.insert_or_assign(mode, *shown.summary);
    setDivedFor(std::move(dived));
}

// Filters a copy and leaves the raw mark untouched. With plans A and B listed and A deleted, the
// result names B; with both deleted, nothing is pending.
std::optional<GearPending> DuzeduridViewModel::gearPending() const {
    if (!gearPendingRaw_) {
        return std::nullopt;
    }
    // The few listed identifiers are looked up among the plans, compared as identifiers: no
    // text per saved plan. A listed text that is no identifier names no plan.
    const auto plans = planSnapshot();
    auto pending = *gearPendingRaw_;
    std::erase_if(pending.planIds, [&plans](const std::string& text) {
        const auto id = Uuid::parse(text);
        return !id || std::none_of(plans->begin(), plans->end(),
                                   [&id](const PlanInput& plan) { return plan.id == *id; });
    });
    if (pending.planIds.empty()) {
        return std::nullopt;
    }
    return pending;
}

std::set<std::string> DuzeduridViewModel::gearChanged() const {
    std::set<std::string> out;
    if (const auto pending = gearPending()) {
        for (const auto& id : pending->planIds) {
            // Lower case matches the text that DuzeduridStore::key gives for a plan.
            out.insert(DuzeduridStore::lowered(id));
        }
    }
    return out;
}

void DuzeduridViewModel::setGearPending(const std::optional<GearPending>& change) {
    setGearPendingRaw(change);
}

} // namespace ostrakel
