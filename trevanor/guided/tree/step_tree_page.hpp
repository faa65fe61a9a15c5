// The step page of one guided mode: header, the step rows with their plates and the bottom bar.
#pragma once

#include "ostrakel/guided/prov_enums.hpp"

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

namespace trevanor {

class DiffPlate;
class FitSegmented;
class PlanBottomBar;
class PlanTabContext;
class StalePlate;
class StepRow;

/// Reads the mode's tree and the pane's state; rebuilds its rows only when the step list changes.
/// The model's announcements come in bursts: they are gathered into one redraw per turn of the
/// event loop, and a redraw keeps every row whose step is still listed, so an open editor keeps
/// its widgets and its focus.
class StepTreePage : public QWidget {
    Q_OBJECT
public:
    StepTreePage(PlanTabContext& ctx, ostrakel::ProvMode mode, QWidget* parent = nullptr);
    ostrakel::ProvMode mode() const { return mode_; }

    /// Brings the page to the current tree and state now; a gathered redraw calls it.
    void redraw();
    bool redrawPending() const { return pending_; }
    /// For tests and measurements: redraws done and rows made since the page was built.
    int redraws() const { return redraws_; }
    int rowsMade() const { return rowsMade_; }
    StepRow* row(ostrakel::ProvNode node) const;

private:
    void schedule();
    void placeRows(const std::vector<ostrakel::ProvNode>& steps);
    void applyHeader();
    void focusOpenStep();
    /// Scrolls the page so that the open step's top is in view, with as much of the step as
    /// fits, and gives it the focus: a step opened above or below the view would seem not to
    /// have opened at all.
    void bringIntoView(ostrakel::ProvNode node);
    void keepPlatesRoom();
    bool eventFilter(QObject* watched, QEvent* event) override;

    PlanTabContext& ctx_;
    ostrakel::ProvMode mode_;
    QPushButton* back_ = nullptr;
    FitSegmented* modeSwitch_;
    FitSegmented* circuitSwitch_ = nullptr;
    QScrollArea* scroll_;
    QVBoxLayout* list_;
    /// Holds the plates and the room kept for them.
    QWidget* plates_;
    StalePlate* stale_;
    StalePlate* staleRoom_;
    DiffPlate* diff_;
    QSpacerItem* gap_;
    /// From the start, the plates' room at the top of the list: the out-of-date plate
    /// that an edit brings, or a longer one, comes into it and moves no step below. At one width
    /// it grows to the tallest plate shown and never shrinks.
    int keptPlates_ = 0;
    /// The width the room was measured at.
    int keptWidth_ = 0;
    QPushButton* route_;
    PlanBottomBar* bar_;
    std::vector<ostrakel::ProvNode> steps_;
    std::map<ostrakel::ProvNode, StepRow*> rows_;
    /// The step whose editor was open at the last redraw.
    std::optional<ostrakel::ProvNode> opened_;
    bool pending_ = false;
    int redraws_ = 0;
    int rowsMade_ = 0;
};

} // namespace trevanor
