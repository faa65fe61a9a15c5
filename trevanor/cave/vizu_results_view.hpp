// The result column of a cave plan: the calculation's state, its error, and the cards of the
// cave result. It computes nothing; its one edit is moving the plan's target along the line.
#pragma once

#include <QScrollArea>

#include <functional>

class QPushButton;
class QTimer;

namespace trevanor {

class AtlasRouteResultSection;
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

private:
    void rebuild();
    void scheduleScroll();

    Store& store_;
    std::function<void()> openSlate_;
    QTimer* scroll_;
    // Kept across rebuilds: the sheet's build and the unfolded dives are their own state.
    VizuSheetCard* sheet_;
    VizuMaxResultCards* max_;
    AtlasRouteResultSection* atlas_;
    // Where the diver was in the last result shown: the short page of a calculation under way
    // cannot hold that place, and the result that follows goes back to it.
    int resultScroll_ = 0;
    bool showsResult_ = false;
};

} // namespace trevanor
