// The list of cave drafts: stashing the open plan, choosing what to offer, migration, names.
#include "ostrakel/cave/edit/vizu_draft_list.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/physics/gas_text_internal.hpp"
#include "ostrakel/util/text_case.hpp"

#include <fmt/format.h>

#include <set>

namespace ostrakel::VizuDraftList {

namespace {

std::string folded(std::string_view text) {
    return lowerCased(detail::trimBlanks(text));
}

} // namespace

std::vector<PlanInput> stash(const std::vector<PlanInput>& list, const PlanInput& plan, bool keep) {
    if (!keep) {
        return list;
    }
    std::vector<PlanInput> result;
    result.reserve(list.size() + 1);
    result.push_back(plan);
    for (const auto& draft : list) {
        if (draft.id != plan.id) {
            result.push_back(draft);
        }
    }
    return result;
}

std::vector<PlanInput> removing(const std::vector<PlanInput>& list, const Uuid& id) {
    std::vector<PlanInput> result;
    result.reserve(list.size());
    for (const auto& draft : list) {
        if (draft.id != id) {
            result.push_back(draft);
        }
    }
    return result;
}

std::vector<PlanInput> visible(const std::vector<PlanInput>& list,
                               const std::optional<Uuid>& openId,
                               const std::function<bool(const PlanInput&)>& unsaved) {
    std::vector<PlanInput> result;
    for (const auto& draft : list) {
        if ((!openId || draft.id != *openId) && unsaved(draft)) {
            result.push_back(draft);
        }
    }
    return result;
}

std::vector<PlanInput> migrated(const std::optional<std::vector<PlanInput>>& list,
                                const std::optional<PlanInput>& legacy) {
    if (list) {
        return *list;
    }
    if (legacy) {
        return {*legacy};
    }
    return {};
}

std::string distinctName(std::string_view name, const std::vector<std::string>& taken) {
    std::set<std::string, std::less<>> names;
    for (const auto& t : taken) {
        names.insert(folded(t));
    }
    // The name itself is not trimmed: a leading blank makes it a different name.
    if (!names.contains(lowerCased(name))) {
        return std::string(name);
    }
    // Each number is tried once, so the search ends after at most one more than the taken count.
    for (std::size_t n = 2;; ++n) {
        std::string candidate = fmt::format("{} {}", name, n);
        if (!names.contains(lowerCased(candidate))) {
            return candidate;
        }
    }
}

bool sameWord(std::string_view a, std::string_view b) {
    return folded(a) == folded(b);
}

NewPlanStep newPlanStep(bool openIsVizu, bool unsavedWork) {
    return openIsVizu && unsavedWork ? NewPlanStep::ask : NewPlanStep::proceed;
}

} // namespace ostrakel::VizuDraftList
