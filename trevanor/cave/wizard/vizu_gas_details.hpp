// The gas situation of a calculated cave dive at the board time: summary, cylinders, alerts,
// dropped stages and the back-gas reserve.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace trevanor {

class VizuBoardUI;

/// Keeps nothing of its own; the photo button only raises the board's `settingsOpen`.
class VizuGasDetails : public QWidget {
    Q_OBJECT
public:
    VizuGasDetails(VizuBoardData board, VizuBoardUI& ui, QWidget* parent = nullptr);

    void setData(VizuBoardData board);
    const VizuBoardData& data() const { return data_; }

private:
    void rebuild();

    VizuBoardData data_;
    QPointer<VizuBoardUI> ui_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
