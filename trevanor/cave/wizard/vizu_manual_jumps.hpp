// The path board's section on jumps: the time allowed to set and remove one, and a button per
// manual jump that removes it.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"

#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class VizuManualJumps : public QWidget {
    Q_OBJECT
public:
    VizuManualJumps(VizuBoardData board, VizuBoardActions actions, QWidget* parent = nullptr);

    /// The host's board data after an edit; the editor stays open or closed.
    void setData(VizuBoardData board);
    bool timeOpen() const { return timeOpen_; }

private:
    void rebuild();

    VizuBoardData data_;
    VizuBoardActions actions_;
    bool timeOpen_ = false;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
