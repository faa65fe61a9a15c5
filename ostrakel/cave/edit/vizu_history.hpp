// Undo and redo of whole plan inputs while one plan is edited in the cave wizard.
#pragma once

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/util/uuid.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ostrakel {

/// Holds inputs of one plan at a time; changing plan empties both stacks. Lives in memory
/// only. `onChange` runs after each publication of the two counters.
class VizuHistory {
public:
    /// Undo and redo stacks together never hold more than this.
    static constexpr std::size_t limit = 60;

    std::int64_t undoCount() const { return undoCount_; }
    std::int64_t redoCount() const { return redoCount_; }
    const std::optional<Uuid>& planId() const { return planId_; }

    /// Called once per counter whenever the counters are published.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    /// Switches to that plan; nothing when it already belongs to it.
    void open(const Uuid& id);
    /// Empties both stacks and belongs to `id` (none: to no plan).
    void reset(const std::optional<Uuid>& id);
    /// Keeps `before` as an undo step unless the edit changed nothing or crossed plans.
    void record(const PlanInput& before, const PlanInput& after);
    /// The input to show instead of `current`, or none when there is nothing to step to.
    std::optional<PlanInput> undo(const PlanInput& current);
    std::optional<PlanInput> redo(const PlanInput& current);
    bool canUndo(const Uuid& id) const { return planId_ == id && undoCount_ > 0; }
    bool canRedo(const Uuid& id) const { return planId_ == id && redoCount_ > 0; }

private:
    void publish();

    std::int64_t undoCount_ = 0;
    std::int64_t redoCount_ = 0;
    std::vector<PlanInput> undoStack_;
    std::vector<PlanInput> redoStack_;
    std::optional<Uuid> planId_;
    std::function<void()> onChange_;
};

} // namespace ostrakel
