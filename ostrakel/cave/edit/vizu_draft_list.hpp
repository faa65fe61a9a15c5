// The list of cave drafts: stashing the open plan, choosing what to offer, migration, names.
#pragma once

#include "ostrakel/util/raw_enum.hpp"
#include "ostrakel/util/uuid.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrakel {

struct PlanInput;

/// Pure operations on the drafts list (most recently stashed first); reading and writing its
/// file is the application state's work. A draft is identified by its plan's `id`.
namespace VizuDraftList {

/// The list file, and the single draft of older installations.
inline constexpr std::string_view file = "drafts-vizu.json";
inline constexpr std::string_view legacyFile = "draft-vizu.json";

/// Whether a new plan replaces the open one at once or after asking.
enum class NewPlanStep { proceed, ask };

/// With `keep`, `plan` first and every other draft after it (an older copy of it dropped);
/// without, the list untouched.
std::vector<PlanInput> stash(const std::vector<PlanInput>& list, const PlanInput& plan, bool keep);
/// Every draft but the one with `id`.
std::vector<PlanInput> removing(const std::vector<PlanInput>& list, const Uuid& id);
/// The drafts to offer: not the open plan, and passing `unsaved`.
std::vector<PlanInput> visible(const std::vector<PlanInput>& list,
                               const std::optional<Uuid>& openId,
                               const std::function<bool(const PlanInput&)>& unsaved);
/// The stored list when there is one (even empty), else the legacy draft alone, else nothing.
std::vector<PlanInput> migrated(const std::optional<std::vector<PlanInput>>& list,
                                const std::optional<PlanInput>& legacy);
/// `name` unchanged when no taken name (trimmed of spaces and tabs, letter case ignored)
/// equals it, else `name` with " 2", " 3" ... appended, the first free.
std::string distinctName(std::string_view name, const std::vector<std::string>& taken);
/// The two texts are the same word once trimmed of spaces and tabs, letter case ignored.
bool sameWord(std::string_view a, std::string_view b);
/// `ask` only when the open plan is a cave plan with unsaved work.
NewPlanStep newPlanStep(bool openIsVizu, bool unsavedWork);

} // namespace VizuDraftList

template <> struct RawEnum<VizuDraftList::NewPlanStep> {
    static constexpr std::array cases{
        std::pair{VizuDraftList::NewPlanStep::proceed, std::string_view{"proceed"}},
        std::pair{VizuDraftList::NewPlanStep::ask, std::string_view{"ask"}},
    };
    static constexpr bool enumerable = true;
};

} // namespace ostrakel
