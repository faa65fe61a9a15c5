// The result column of a cave plan: the calculation's state, its error, and the cards of the
// cave result. It computes nothing; its one edit is moving the plan's target along the line.
#pragma once

#include <QScrollArea>

#include <functional>

class QPushButton;
class QTimer;

namespace trevanor {

class AtlasRouteResultSection;
class VizuPassingTarget;
class Store;
class VizuMaxResultCards;
class VizuSheetCard;

class VizuResultsView : public QScrollArea {
    Q_OBJECT
public:
    /// `openSlate` runs when the slate button is pressed; by default nothing happens.
    explicit VizuResultsView(Store& store, std::function<void()> openSlate = {},
                             QWidget* parent = nullptr);

    /// Moves the plan's target to `distanceM` along the line; the state recalculates.
    void makeTarget(double distanceM);
    /// Looks off the main thread for the farthest turn that, made the target with the plan's
    /// time at the target, passes the check, and moves the target there; the diver is told
    /// when there is none. A plan changed meanwhile is left as it is.
    void makeTurnTarget();

private:
    void rebuild();
    void scheduleScroll();
    /// The slate is offered only for a built plan; otherwise the button says why not.
    void offerSlate();

    Store& store_;
    std::function<void()> openSlate_;
    QTimer* scroll_;
    VizuPassingTarget* turnSearch_;
    // Kept across rebuilds: the sheet's build and the unfolded dives are their own state.
    VizuSheetCard* sheet_;
    VizuMaxResultCards* max_;
    AtlasRouteResultSection* atlas_;
    QPushButton* slate_ = nullptr;
    // Where the diver was in the last result shown: the short page of a calculation under way
    // cannot hold that place, and the result that follows goes back to it.
    int resultScroll_ = 0;
    bool showsResult_ = false;
};

} // namespace trevanor
