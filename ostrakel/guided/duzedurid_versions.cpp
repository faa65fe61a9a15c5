// The plans of a mode and the chains of plan versions in the guided planner file.
#include "ostrakel/guided/duzedurid_store.hpp"

#include "ostrakel/model/plan_input.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <unordered_set>

namespace ostrakel::DuzeduridStore {

namespace {

// Finds the saved plans that belong to a mode and numbers recalculated plans within their chain.
// Records and plans are separate lists joined by identifier: a record without a saved plan yields
// no plan, yet still counts when the next number is chosen. Chain members share a rootId, so a
// chain is gathered by scanning the records, not by following fromId. Changes come back as a
// modified copy of the file, which the caller has to keep and save.
constexpr std::string_view suffix = " \u00b7 v";

// Collects the mode's identifiers in a set first, so the plans are walked once and keep their list
// order. The pointers refer into `plans` and last no longer than that vector.
std::vector<const PlanInput*> recordedOf(const DuzeduridFile& f, ProvMode mode,
                                         const std::vector<PlanInput>& plans) {
    std::unordered_set<std::string> records;
    for (const auto& meta : f.plans) {
        if (meta.planMode == mode) {
            records.insert(lowered(meta.planId));
        }
    }
    std::vector<const PlanInput*> kept;
    if (records.empty()) {
        return kept;
    }
    for (const auto& plan : plans) {
        if (records.contains(key(plan.id))) {
            kept.push_back(&plan);
        }
    }
    return kept;
}

/// The name without one trailing " · v<digits>".
std::string_view baseName(std::string_view name) {
    // Walks back over the digits and then wants the suffix before them: "Reef · v12" gives "Reef",
    // while "Wreck 40" comes back whole.
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') {
        --end;
    }
    if (end == name.size() || end < suffix.size() ||
        name.substr(end - suffix.size(), suffix.size()) != suffix) {
        return name;
    }
    return name.substr(0, end - suffix.size());
}

} // namespace

// The first match wins. The pointer refers into `f.plans` and may dangle once that vector changes.
const PlanMeta* meta(const DuzeduridFile& f, std::string_view planId) {
    for (const auto& m : f.plans) {
        if (sameId(m.planId, planId)) {
            return &m;
        }
    }
    return nullptr;
}

const PlanMeta* meta(const DuzeduridFile& f, const Uuid& id) {
    return meta(f, key(id));
}

std::vector<PlanInput> plansOf(const DuzeduridFile& f, ProvMode mode,
                               const std::vector<PlanInput>& plans) {
    auto kept = recordedOf(f, mode, plans);
    std::stable_sort(kept.begin(), kept.end(), [](const PlanInput* a, const PlanInput* b) {
        return a->savedAt > b->savedAt;
    });
    std::vector<PlanInput> result;
    result.reserve(kept.size());
    for (const PlanInput* plan : kept) {
        result.push_back(*plan);
    }
    return result;
}

std::optional<PlanInput> lastPlan(const DuzeduridFile& f, ProvMode mode,
                                  const std::vector<PlanInput>& plans) {
    const PlanInput* choice = nullptr;
    for (const PlanInput* plan : recordedOf(f, mode, plans)) {
        // The strict comparison keeps the earlier of two equal times, so the choice is the plan
        // that plansOf puts first.
        if (choice == nullptr || plan->savedAt > choice->savedAt) {
            choice = plan;
        }
    }
    return choice != nullptr ? std::optional<PlanInput>(*choice) : std::nullopt;
}

DuzeduridFile recordSaved(const DuzeduridFile& f, const PlanInput& plan, ProvMode mode) {
    auto result = f;
    const auto id = key(plan.id);
    // Drops the former record whatever its chain, so a plan that was version 3 becomes version 1
    // with itself as root.
    std::erase_if(result.plans, [&id](const PlanMeta& m) { return sameId(m.planId, id); });
    result.plans.emplace_back(id, mode, 1, id, std::nullopt, millis(plan.savedAt));
    return result;
}

std::string versionName(std::string_view name, std::int64_t version) {
    std::string out(name);
    if (version > 1) {
        out += suffix;
        out += std::to_string(version);
    }
    return out;
}

std::pair<PlanInput, DuzeduridFile> newVersion(const DuzeduridFile& f, const PlanInput& old,
                                               const PlanInput& recalculated, Date now,
                                               const Uuid& newId) {
    std::optional<PlanMeta> made;
    const PlanMeta* found = meta(f, old.id);
    if (found == nullptr) {
        const auto id = key(old.id);
        made.emplace(id, modeOf(old), 1, id, std::nullopt, millis(old.savedAt));
    }
    const PlanMeta source = found != nullptr ? *found : *made;
    // Starts from the source, because a record made above is not in `f.plans`. With versions 1, 2
    // and 4 in the chain, recalculating version 2 gives 5, not 3.
    std::int64_t top = std::max<std::int64_t>(source.version, 1);
    for (const auto& m : f.plans) {
        if (sameId(m.rootId, source.rootId)) {
            top = std::max(top, m.version);
        }
    }
    const std::int64_t number = top < std::numeric_limits<std::int64_t>::max() ? top + 1 : top;

    PlanInput plan = recalculated;
    plan.id = newId;
    // The old suffix is stripped first so that suffixes do not pile up: "Reef · v2" becomes "Reef
    // · v5".
    plan.name = versionName(baseName(old.name), number);
    plan.savedAt = now;
    plan.androidRecord = std::nullopt;

    DuzeduridFile result = f;
    // Goes in ahead of the new record, whose fromId names it.
    if (made) {
        result.plans.push_back(*made);
    }
    result.plans.emplace_back(key(newId), source.planMode, number, source.rootId, source.planId,
                              millis(now));
    return {std::move(plan), std::move(result)};
}

std::vector<PlanMeta> versions(const DuzeduridFile& f, std::string_view planId) {
    const PlanMeta* found = meta(f, planId);
    if (found == nullptr) {
        return {};
    }
    std::vector<PlanMeta> chain;
    for (const auto& m : f.plans) {
        if (sameId(m.rootId, found->rootId)) {
            chain.push_back(m);
        }
    }
    // Stable, so versions that share a number, as can happen at the largest integer, keep the
    // order of their records.
    std::stable_sort(chain.begin(), chain.end(),
                     [](const PlanMeta& a, const PlanMeta& b) { return a.version < b.version; });
    return chain;
}

} // namespace ostrakel::DuzeduridStore
