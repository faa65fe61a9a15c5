// The card of actions on one route point of the path board.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>

class QAbstractButton;

namespace trevanor {

/// Shows the point at `index` and offers its edits; every plan change goes through
/// `actions.edit`, selection and jump state through `ui`. Redraws itself when `ui` changes.
class VizuPointMenu : public QWidget {
    Q_OBJECT
public:
    VizuPointMenu(VizuBoardData board, VizuBoardUI& ui, VizuBoardActions actions, int index,
                  bool pointsEditable, QWidget* parent = nullptr);

    int index() const { return index_; }
    /// 0.9144 m in imperial units, else 1 m.
    static double depthStep();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QAbstractButton* act(const QString& title, const QString& id, std::function<void()> action);

    VizuBoardData data_;
    QPointer<VizuBoardUI> ui_;
    VizuBoardActions actions_;
    int index_;
    bool pointsEditable_;
    bool jumpShown_ = false;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
