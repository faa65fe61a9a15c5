// One retrace of a photo plan at a time, off the main thread, with its progress.
#pragma once

#include "ostrakel/cave/photo/vizu_photo_retrace.hpp"
#include "ostrakel/model/plan_input.hpp"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace trevanor {

class OffMainRun;
class VizuBackdropStore;

/// A new `start` supersedes the run before it; `cancel` drops it. `finished` is called on this
/// object's thread with the plan the run started from, only for a run that was not cancelled;
/// a run that failed unexpectedly answers as refused without a line.
class PhotoRetraceRun : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const ostrakel::PlanInput& from,
                                        const ostrakel::VizuPhotoPlan::Retrace& outcome)>;

    PhotoRetraceRun(QThreadPool& pool, QObject* parent = nullptr);
    ~PhotoRetraceRun() override;

    void start(ostrakel::PlanInput input, std::shared_ptr<VizuBackdropStore> backdrops,
               Finished finished);
    void cancel();
    /// Called on the worker as each leg starts, for the runs started after: a test holds a run
    /// there to see it while it runs, however fast the machine traces.
    void setLegHook(std::function<void()> hook) { legHook_ = std::move(hook); }

    bool running() const { return from_.has_value(); }
    /// The plan the running retrace started from.
    const std::optional<ostrakel::PlanInput>& from() const { return from_; }
    /// Legs started so far and legs in all; both 0 until the picture is read.
    int legsStarted() const { return shown_.first; }
    int legs() const { return shown_.second; }

signals:
    /// Started, progressed, finished or cancelled.
    void changed();

private:
    struct Progress {
        std::atomic<int> started{0};
        std::atomic<int> legs{0};
    };

    void poll();
    void stop();

    OffMainRun* run_;
    std::function<void()> legHook_;
    QTimer poll_;
    std::shared_ptr<Progress> progress_;
    std::optional<ostrakel::PlanInput> from_;
    std::pair<int, int> shown_{0, 0};
};

} // namespace trevanor
