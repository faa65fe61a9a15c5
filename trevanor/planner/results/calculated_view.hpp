// A result view computed off the main thread for a plan: a new calculation input replaces the
// shown content with the computing line at once, so an old table never stands under a new
// plan; a time-out or failure is said in place of the content.
#pragma once

#include "ostrakel/model/plan_input.hpp"

#include <QThreadPool>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;

class CalculatedView : public QWidget {
    Q_OBJECT
public:
    enum class State { idle, computing, ready, failed };

    explicit CalculatedView(QWidget* parent = nullptr);
    ~CalculatedView() override;

    State state() const { return state_; }
    /// The computing or failure line.
    QLabel* statusLine() const { return status_; }

protected:
    /// True when the calculation input or flag differs from the shown one; then the content is
    /// cleared and the computing line shown.
    bool changeKey(const ostrakel::PlanInput& input, bool emergency);
    /// Clears the content and shows the computing line; for views keyed by more than a plan.
    void beginComputing();
    void showFailure(const std::exception_ptr& error);
    /// The layout the content goes into, emptied.
    QVBoxLayout* freshContent();
    void markReady();
    OffMainRun& run() { return *run_; }
    /// Runs before the content is emptied: the place to take out what should outlive it.
    virtual void beforeClear() {}

private:
    State state_ = State::idle;
    std::optional<std::pair<ostrakel::PlanInput, bool>> key_;
    QLabel* status_;
    QWidget* content_;
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
};

} // namespace trevanor
