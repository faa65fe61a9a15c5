// The path step's working area: the route board with its tools, hint, lower panel of point
// actions and the coach card that walks a first-time diver through it.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <map>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class PhotoPlanRetraceButton;
class VizuBoardMaps;
class VizuManualJumps;
class VizuPointListPanel;
class VizuPointMenu;

/// Every plan edit goes through the given actions (undo and redo through the context). Built
/// once per page and fed again with `setState`, so the board keeps its zoom, the open point
/// menu and the coach step across redraws.
class VizuPathBody : public QWidget, private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    /// `defaults` keeps whether the coach card was seen; without it the card is remembered only
    /// in `ui`.
    VizuPathBody(VizuWizardContext ctx, VizuBoardData board, VizuBoardUI& ui,
                 VizuBoardActions actions, ostrakel::Settings* defaults, QWidget* parent = nullptr);
    ~VizuPathBody() override;

    void setState(VizuWizardContext ctx, VizuBoardData board, VizuBoardActions actions);
    /// Draws the point list again from the plan, whatever its fields hold.
    void redrawList();

    /// The defaults handed over later than construction; read from the next showing on.
    void setDefaults(ostrakel::Settings* defaults) { defaults_ = defaults; }

    /// -1 while the coach card is hidden, else its step 0, 1 or 2.
    int coach() const { return coach_; }
    /// The map board while the map is shown (not the point list).
    VizuBoardMaps* board() const { return board_; }
    /// The hint line's text.
    QString hint() const;
    bool listOn() const;
    /// The height the tool row takes above the route's map or list, with the gap below it.
    static int toolsRoom();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// A screen reader that starts or stops switches between map and list unless the diver chose.
    void accessibilityActiveChanged(bool active) override;
    bool atlas() const { return data_.vizu.atlasRoute.has_value(); }
    std::optional<int> validSelection() const;
    static std::map<int, QString> marksOf(const ostrakel::PlanInput& input);
    VizuBoardActions forwarded();
    void refresh();
    void ensureBoard();
    void ensureList(bool on);
    void syncMenu(bool dataChanged);
    void fitLower();
    /// Whether the diver has already done what coach step `step` asks.
    bool coachStepDone(int step) const;
    /// The first coach step from `from` on not yet done, or -1.
    int undoneCoachStep(int from) const;
    void coachNext();
    void coachSkip();
    void coachReset();
    void markCoachSeen();

    VizuWizardContext ctx_;
    VizuBoardData data_;
    QPointer<VizuBoardUI> ui_;
    VizuBoardActions actions_;
    ostrakel::Settings* defaults_;
    std::map<int, QString> marks_;
    int coach_ = -1;
    static constexpr int coachSteps = 3;
    /// The coach card was shown on this board: its room is kept.
    bool coachRoom_ = false;
    bool refreshing_ = false;

    QWidget* toolPicker_;
    QButtonGroup* tools_;
    QToolButton* undo_;
    QToolButton* redo_;
    QToolButton* listToggle_;
    QVBoxLayout* column_;
    QWidget* mapArea_;
    QLabel* hint_;
    QWidget* noPlanRow_;
    QLabel* noPlanText_;
    QPushButton* drawPlan_;
    QVBoxLayout* boardBox_;
    VizuBoardMaps* board_ = nullptr;
    std::optional<bool> boardAtlas_{};
    QScrollArea* lower_;
    QWidget* lowerContent_;
    QVBoxLayout* lowerColumn_;
    VizuPointMenu* menu_ = nullptr;
    VizuManualJumps* jumps_;
    QLabel* legend_;
    QLabel* note_;
    VizuPointListPanel* list_ = nullptr;
    PhotoPlanRetraceButton* retrace_;
    QWidget* coachCard_;
    QLabel* coachCounter_;
    QLabel* coachText_;
    QPushButton* coachNext_;
};

} // namespace trevanor
