// The guided planner's interview: defaults, step lists, navigation, answering and branches.
#include "ostrakel/guided/duzedurid.hpp"

#include "ostrakel/gas/gas_input.hpp"
#include "ostrakel/guided/prov_change.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>

namespace ostrakel::Duzedurid {

namespace {

struct SampleValues {
    double descentLowSetpoint;
    double ccrBottomSetpoint;
    std::int64_t recGfLow;
    std::int64_t recGfHigh;
};

// The samples are built anew on every call; their few values read here never change.
const SampleValues& samples() {
    // The lambda runs once, on the first call; later calls return the same object, so the sample
    // plans are not rebuilt for each set of defaults.
    static const SampleValues values = [] {
        // The 30 and 70 stand only when the recreational sample's model yields no Bühlmann
        // settings; otherwise the two lines below replace them.
        SampleValues v{PlanSettings{}.descentLowSetpoint,
                       PlanInput::sampleCCR().settings.bottomSetpoint, 30, 70};
        const auto rec = PlanInput::sampleRec();
        if (const auto* gf = rec.settings.model.buhlmann()) {
            v.recGfLow = gf->low;
            v.recGfHigh = gf->high;
        }
        return v;
    }();
    return values;
}

bool inList(const std::vector<ProvNode>& list, ProvNode node) {
    return std::find(list.begin(), list.end(), node) != list.end();
}

ModeTree withMemoryChange(const ModeTree& tree, GasBranch branch,
                          const std::function<void(BranchMemory&)>& change) {
    // Going through `answer` means a branch change gets the same reconciling of steps as other
    // answers. `answer` runs its callback before it returns, so capturing `change` by reference is
    // sound. `seen` is set before `change` runs, so even an empty change marks the branch as
    // visited.
    return answer(tree, [&](TreeAnswers a) {
        return a.withMemory(branch, [&](BranchMemory m) {
            m.seen = true;
            change(m);
            return m;
        });
    });
}

} // namespace

// Recreational mode keeps the constructor's 18 and 15, while the other modes overwrite both. Only
// recreational mode takes its gradient factors from the samples; the others keep what the
// constructor gave. The rounding at the end applies to every mode.
TreeAnswers defaultAnswers(ProvMode mode) {
    TreeAnswers a(18, 15);
    switch (mode) {
    case ProvMode::rec:
        a.recGas = Gas::air.name();
        a.recCylinder = ProvChange::fmt(12);
        a.gfLow = samples().recGfLow;
        a.gfHigh = samples().recGfHigh;
        break;
    case ProvMode::ocTech:
        a.depth = 45;
        a.time = 25;
        break;
    case ProvMode::ccrTech:
        a.depth = 45;
        a.time = 25;
        a.setpointLow = samples().descentLowSetpoint;
        a.setpointHigh = samples().ccrBottomSetpoint;
        break;
    case ProvMode::vizu:
        a.depth = 30;
        a.time = 50;
        a.setpointLow = samples().descentLowSetpoint;
        a.setpointHigh = samples().ccrBottomSetpoint;
        a.water = "fresh";
        break;
    }
    // Nobody chose the depth yet: an imperial diver starts on round feet (150 ft, not 148).
    a.depth = Units::roundDefault(a.depth, UnitQuantity::depth);
    return a;
}

// The order of the list is the order of the interview, since `next` walks it forwards. Only the
// vizu list depends on the answers, so after a change there a list obtained earlier may be stale;
// `answer` builds it again for that reason.
std::vector<ProvNode> nodes(ProvMode mode, const TreeAnswers& answers) {
    using N = ProvNode;
    switch (mode) {
    case ProvMode::rec:
        return {N::mode, N::dt, N::gf, N::env, N::rgas, N::site, N::plan};
    case ProvMode::ocTech:
        return {N::mode, N::dt, N::gf, N::env, N::gas, N::team, N::opts, N::site, N::plan};
    case ProvMode::ccrTech:
        return {N::mode, N::dt, N::gf, N::env, N::dil, N::gas, N::opts, N::site, N::plan};
    // With the route on and the ccr circuit this gives twelve steps: mode, dt, route, gf, env,
    // dil, rule, gas, team, opts, site, plan. Without either, route and dil drop out and ten
    // remain.
    case ProvMode::vizu: {
        std::vector<ProvNode> list{N::mode, N::dt};
        if (answers.routeOn) {
            list.push_back(N::route);
        }
        list.push_back(N::gf);
        list.push_back(N::env);
        if (answers.circuit == ProvCircuit::ccr) {
            list.push_back(N::dil);
        }
        for (auto node : {N::rule, N::gas, N::team, N::opts, N::site, N::plan}) {
            list.push_back(node);
        }
        return list;
    }
    }
    return {};
}

std::vector<ProvNode> nodes(const ModeTree& tree) {
    return nodes(tree.mode, tree.answers);
}

bool isCcr(ProvMode mode, const TreeAnswers& answers) {
    return mode == ProvMode::ccrTech ||
           (mode == ProvMode::vizu && answers.circuit == ProvCircuit::ccr);
}

// The vizu list holds a team step too, but there it is an ordinary step that cannot be folded
// away.
bool isOptional(const ModeTree& tree, ProvNode node) {
    return node == ProvNode::team && tree.mode == ProvMode::ocTech;
}

bool isCollapsed(const ModeTree& tree, ProvNode node) {
    return isOptional(tree, node) && !tree.answers.teamOn;
}

// The current step is tested first, so a finished step that was opened again shows as open
// although it is still in `filled`.
ProvNodeState state(const ModeTree& tree, ProvNode node) {
    if (node == tree.current) {
        return ProvNodeState::open;
    }
    return tree.filled.contains(node) ? ProvNodeState::filled : ProvNodeState::future;
}

std::vector<std::pair<ProvNode, ProvNodeState>> states(const ModeTree& tree) {
    std::vector<std::pair<ProvNode, ProvNodeState>> result;
    for (auto node : nodes(tree)) {
        result.emplace_back(node, state(tree, node));
    }
    return result;
}

ModeTree newTree(ProvMode mode, std::optional<TreeAnswers> answers) {
    auto chosen = answers ? std::move(*answers) : defaultAnswers(mode);
    // Entry 1 is dt in each mode's list. It must be read before the next line moves `chosen` into
    // the tree.
    const auto current = nodes(mode, chosen)[1];
    return ModeTree{mode, std::move(chosen), NodeSet{ProvNode::mode}, current};
}

// Splits the remembered text at slashes and collects the pieces that read as whole numbers,
// skipping the rest. Exactly two must remain: " 40 / 85 " gives 40 and 85, while "85/40" and "40"
// fall back to the pair from `defaultAnswers`.
std::pair<std::int64_t, std::int64_t> startGf(const DuzeduridState& state, ProvMode mode) {
    const auto fallback = defaultAnswers(mode);
    const auto found = state.lastGf.find(mode);
    if (found == state.lastGf.end()) {
        return {fallback.gfLow, fallback.gfHigh};
    }
    std::vector<std::int64_t> numbers;
    const std::string_view text = found->second;
    std::size_t start = 0;
    // The bound includes the end of the text so that "40/" gets a last pass with an empty piece;
    // `substr` allows a start equal to the size.
    while (start <= text.size()) {
        const auto slash = text.find('/', start);
        auto piece = text.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                        : slash - start);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) {
            piece.remove_suffix(1);
        }
        if (!piece.empty()) {
            std::string_view digits = piece;
            bool negative = false;
            // One leading sign is accepted. A negative number is collected rather than skipped, so
            // "-40/85" fails the range check below and "-5/40/85" fails the count.
            if (digits.front() == '+' || digits.front() == '-') {
                negative = digits.front() == '-';
                digits.remove_prefix(1);
            }
            // At most 18 digits: anything longer is out of range anyway and must not overflow.
            const bool number = !digits.empty() && digits.size() <= 18 &&
                                std::all_of(digits.begin(), digits.end(),
                                            [](char c) { return c >= '0' && c <= '9'; });
            if (number) {
                std::int64_t value = 0;
                for (char c : digits) {
                    value = value * 10 + (c - '0');
                }
                numbers.push_back(negative ? -value : value);
            }
        }
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    // Both factors lie in 1 to 100 and low may equal high. The count is tested first, which keeps
    // the indexing within the vector.
    if (numbers.size() == 2 && numbers[0] >= 1 && numbers[0] <= 100 && numbers[0] <= numbers[1] &&
        numbers[1] <= 100) {
        return {numbers[0], numbers[1]};
    }
    return {fallback.gfLow, fallback.gfHigh};
}

// Replaces the mode's stored tree with a fresh one and leaves the trees of other modes as they
// were. A depth passed in is used exactly as given; only the default depth has been rounded to the
// diver's units.
DuzeduridState newPlan(const DuzeduridState& state, ProvMode mode, std::optional<double> depth,
                       std::optional<double> time) {
    const auto [low, high] = startGf(state, mode);
    auto answers = defaultAnswers(mode);
    answers.gfLow = low;
    answers.gfHigh = high;
    if (depth) {
        answers.depth = *depth;
    }
    if (time) {
        answers.time = *time;
    }
    // Of the previous vizu tree only the circuit carries over; its route and other answers start
    // again from the defaults.
    if (mode == ProvMode::vizu) {
        if (const auto found = state.modes.find(ProvMode::vizu); found != state.modes.end()) {
            answers.circuit = found->second.answers.circuit;
        }
    }
    auto result = state;
    result.modes.insert_or_assign(mode, newTree(mode, std::move(answers)));
    result.activeMode = mode;
    return result;
}

// The search runs forwards from the confirmed step, so an unfinished step before it is not
// returned to. In ocTech with the team off, confirming gas leads to opts when opts is not yet
// done.
ModeTree next(const ModeTree& tree, std::optional<ProvNode> node) {
    auto result = tree;
    const auto confirmed = node.value_or(tree.current);
    result.filled.insert(confirmed);
    const auto list = nodes(tree);
    auto at = std::find(list.begin(), list.end(), confirmed);
    // A confirmed step outside the list gives no position to continue from, so the search starts
    // at the beginning.
    at = at == list.end() ? list.begin() : at + 1;
    std::optional<ProvNode> found;
    for (; at != list.end(); ++at) {
        if (result.filled.contains(*at)) {
            continue;
        }
        // A folded team step is passed over without being filed, so it does not count as done.
        if (*at == ProvNode::team && tree.mode == ProvMode::ocTech && !tree.answers.teamOn) {
            continue;
        }
        found = *at;
        break;
    }
    // When nothing unfinished lies ahead the interview ends at plan, which is filed on arrival
    // because no later step would confirm it.
    result.current = found.value_or(ProvNode::plan);
    if (result.current == ProvNode::plan) {
        result.filled.insert(ProvNode::plan);
    }
    return result;
}

ModeTree open(const ModeTree& tree, ProvNode node) {
    if (!inList(nodes(tree), node)) {
        return tree;
    }
    auto result = tree;
    result.current = node;
    // Opening the team step is what switches the team on in ocTech; otherwise the current step
    // would be one that `isCollapsed` reports as folded. `filled` is left alone, so opening a
    // finished step does not undo it.
    if (node == ProvNode::team && tree.mode == ProvMode::ocTech) {
        result.answers.teamOn = true;
    }
    return result;
}

// The change works on a copy of the answers and `tree` stays untouched. The diluent is tidied
// first, then the step list is rebuilt from the new answers, and `filled` and `current` are fitted
// to that list.
ModeTree answer(const ModeTree& tree, const AnswerChange& change) {
    auto result = tree;
    result.answers = change(tree.answers);
    // A diluent that `GasInput::check` accepts is replaced by the spelling it returns; text it
    // rejects stays as entered.
    if (result.answers.diluent) {
        const auto checked = GasInput::check(*result.answers.diluent);
        if (const auto* ok = std::get_if<GasInput::Ok>(&checked)) {
            if (ok->text != *result.answers.diluent) {
                result.answers.diluent = ok->text;
            }
        }
    }
    // Steps that left the list lose their done mark. If a vizu tree goes from the ccr circuit to
    // another and back, dil has to be confirmed again.
    const auto list = nodes(result.mode, result.answers);
    NodeSet kept;
    for (auto node : list) {
        if (tree.filled.contains(node)) {
            kept.insert(node);
        }
    }
    // This happens when the current step itself vanished, such as dil after a circuit change. The
    // first unfinished step of the new list takes over, or plan when all are done.
    if (!inList(list, result.current)) {
        const auto open = std::find_if(list.begin(), list.end(),
                                       [&](ProvNode n) { return !tree.filled.contains(n); });
        result.current = open == list.end() ? ProvNode::plan : *open;
    }
    result.filled = kept;
    return result;
}

ModeTree addTeam(const ModeTree& tree) {
    return open(tree, ProvNode::team);
}

ModeTree removeTeam(const ModeTree& tree) {
    if (tree.mode != ProvMode::ocTech) {
        return tree;
    }
    // The flag must be off before `next` runs, and `next` starts from team so that the diver lands
    // on the first unfinished step after it. Because `next` files the step it confirms, team is
    // erased a second time afterwards; without that it would show as done.
    auto off = tree;
    off.answers.teamOn = false;
    off.filled.erase(ProvNode::team);
    auto result = next(off, ProvNode::team);
    result.filled.erase(ProvNode::team);
    return result;
}

ModeTree selectBranch(const ModeTree& tree, GasBranch branch) {
    return withMemoryChange(tree, branch, [](BranchMemory&) {});
}

ModeTree setCalcPick(const ModeTree& tree, CalcPick pick) {
    return withMemoryChange(tree, GasBranch::calc, [pick](BranchMemory& m) { m.calcPick = pick; });
}

ModeTree setManual(const ModeTree& tree, std::vector<ManualGas> gases) {
    // The gases are moved out of the parameter inside the callback, which finishes before this
    // function returns, so the reference never outlives them. `setLast` works the same way.
    return withMemoryChange(tree, GasBranch::manual,
                            [&gases](BranchMemory& m) { m.manual = std::move(gases); });
}

ModeTree setLast(const ModeTree& tree, std::string planId) {
    return withMemoryChange(tree, GasBranch::last,
                            [&planId](BranchMemory& m) { m.lastPlanId = std::move(planId); });
}

// Before a branch is chosen all cases are returned. A branch with no stored memory counts as not
// visited, just like one whose `seen` is false.
std::vector<std::pair<GasBranch, bool>> otherBranches(const ModeTree& tree) {
    std::vector<std::pair<GasBranch, bool>> result;
    for (auto branch : allCases<GasBranch>()) {
        if (tree.answers.branch && *tree.answers.branch == branch) {
            continue;
        }
        const auto found = tree.answers.branches.find(branch);
        result.emplace_back(branch, found != tree.answers.branches.end() && found->second.seen);
    }
    return result;
}

} // namespace ostrakel::Duzedurid
