// The board time of the cave wizard as a slider over the dive, with its red zones and stage marks.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"

#include <QLineF>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QSlider;

namespace trevanor {

class VizuBoardUI;

/// What lies behind the slider, in the coordinates of a band `width` × `height`: the track runs
/// from x = 10 over max(width − 20, 1).
struct VizuSliderZones {
    struct Shapes {
        std::vector<QRectF> zones;
        std::vector<QLineF> hatch;
        std::vector<QLineF> marks;
        std::vector<QPolygonF> triangles;
    };

    /// Where minute `t` lies; a total that is not above 0 puts everything at the track's start.
    static double x(double t, double total, double width);
    static Shapes shapes(const VizuBoardData& board, double width, double height);
};

/// Holds no time of its own: the position is the board's `t`, which only a move of the slider
/// changes (a time outside the dive is shown at the nearest end and left as it is).
class VizuTimeSlider : public QWidget {
    Q_OBJECT
public:
    /// `onScrub` runs on every move, before the new time is stored.
    VizuTimeSlider(VizuBoardData board, VizuBoardUI& ui, std::function<void()> onScrub = {},
                   QWidget* parent = nullptr);

    void setData(VizuBoardData board);
    const VizuBoardData& data() const { return data_; }
    /// The slider's position in minutes.
    double shownMinutes() const;
    QSlider* slider() const { return slider_; }

private:
    void refresh();
    void moved(int value);

    VizuBoardData data_;
    QPointer<VizuBoardUI> ui_;
    std::function<void()> onScrub_;
    QLabel* time_;
    QSlider* slider_;
    QWidget* zones_;
    QLabel* legend_;
};

} // namespace trevanor
