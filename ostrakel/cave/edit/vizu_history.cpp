// Undo and redo of whole plan inputs while one plan is edited in the cave wizard.
#include "ostrakel/cave/edit/vizu_history.hpp"

#include <iterator>

namespace ostrakel {

void VizuHistory::publish() {
    undoCount_ = static_cast<std::int64_t>(undoStack_.size());
    if (onChange_) {
        onChange_();
    }
    redoCount_ = static_cast<std::int64_t>(redoStack_.size());
    if (onChange_) {
        onChange_();
    }
}

void VizuHistory::open(const Uuid& id) {
    if (planId_ == id) {
        return;
    }
    undoStack_.clear();
    redoStack_.clear();
    planId_ = id;
    publish();
}

void VizuHistory::reset(const std::optional<Uuid>& id) {
    undoStack_.clear();
    redoStack_.clear();
    planId_ = id;
    publish();
}

void VizuHistory::record(const PlanInput& before, const PlanInput& after) {
    open(before.id);
    if (before == after || before.id != after.id) {
        return;
    }
    undoStack_.push_back(before);
    if (undoStack_.size() > limit) {
        undoStack_.erase(
            undoStack_.begin(),
            std::next(undoStack_.begin(), static_cast<std::ptrdiff_t>(undoStack_.size() - limit)));
    }
    redoStack_.clear();
    publish();
}

std::optional<PlanInput> VizuHistory::undo(const PlanInput& current) {
    open(current.id);
    if (undoStack_.empty()) {
        return std::nullopt;
    }
    PlanInput back = std::move(undoStack_.back());
    undoStack_.pop_back();
    redoStack_.push_back(current);
    publish();
    return back;
}

std::optional<PlanInput> VizuHistory::redo(const PlanInput& current) {
    open(current.id);
    if (redoStack_.empty()) {
        return std::nullopt;
    }
    PlanInput forward = std::move(redoStack_.back());
    redoStack_.pop_back();
    undoStack_.push_back(current);
    publish();
    return forward;
}

} // namespace ostrakel
