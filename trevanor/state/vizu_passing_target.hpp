// Moving a cave plan's target to a limit so that it passes with the time at the target.
#pragma once

#include <QObject>

#include <optional>

namespace trevanor {

class OffMainRun;
class Store;

/// A limit made the target must still grade green once the target takes its hold: the target
/// goes to the farthest passing reach within the limit, found off the main thread.
class VizuPassingTarget : public QObject {
    Q_OBJECT
public:
    explicit VizuPassingTarget(Store& store, QObject* parent = nullptr);

    /// Searches a passing reach no farther than `limitM` (none: the plan's own turn) and moves
    /// the target there in one step; says so when there is none. A plan changed meanwhile is
    /// left alone.
    void moveWithin(std::optional<double> limitM);

private:
    Store& store_;
    OffMainRun* run_;
};

} // namespace trevanor
