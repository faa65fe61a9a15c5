// One map of the cave board, plan or section, drawn to fit its view with its backdrop photo,
// labels, marks and selection; it owns zoom and pan and turns pointer input into callbacks
// in drawing coordinates.
#pragma once

#include "trevanor/cave/board/vizu_board_data.hpp"
#include "trevanor/state/vizu_board_ui.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QPushButton;
class QToolButton;

namespace trevanor {

class VizuMapCanvas : public QWidget {
    Q_OBJECT
public:
    /// What the canvas shows, set by its panel on every change of the board.
    struct Inputs {
        ostrakel::VizuDraw::Drawing drawing{};
        std::optional<ostrakel::VizuHit::Geo> geo{};
        std::optional<int> selected{};
        bool aim = false;
        VizuBoardMode mode = VizuBoardMode::edit;
        std::optional<VizuBackdropState> backdrop{};
        bool calibrating = false;
        std::int64_t resetKey = 0;
        std::optional<QPointF> cursorDrawing{};
        bool showAddButton = true;
        bool followCursor = true;
        std::vector<QString> pointNames{};
        std::map<int, QString> marks{};
        QString description{};
    };

    /// Where the canvas sends what the user did; positions are drawing coordinates.
    struct Callbacks {
        std::function<void(std::optional<int>)> onSelect{};
        std::function<void(double, double)> onCalibTap{};
        std::function<void(double, double)> onTapEmpty{};
        std::function<void(int, double, double)> onDragEnd{};
        std::function<void(double, double)> onAddAtCenter{};
        std::function<void(double, double)> onAimMove{};
        /// The stored zoom and pan of this map; writing none forgets it.
        std::function<std::optional<VizuXform>()> readXform{};
        std::function<void(const std::optional<VizuXform>&)> writeXform{};
    };

    using Menu = std::function<QWidget*(int index, QWidget* parent)>;

    explicit VizuMapCanvas(Callbacks callbacks, QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return in_; }
    /// The point menu builder, or none; shown for the selected point.
    void setMenu(Menu menu);
    /// A view kept in the top trailing corner, owned by the canvas; null removes it.
    void setCorner(QWidget* corner);

    /// Drawing units to view points at zoom 1: the drawing fitted, each side taken as at least 1.
    double fitScale() const;
    /// The stored transform while it was made for this view size (within half a point), else
    /// the drawing centred at zoom 1.
    VizuXform current() const;
    QPointF toDrawing(QPointF view) const;
    QPointF toView(QPointF drawing) const;
    void zoomIn();
    void zoomOut();

    static constexpr double minZoom = 0.5;
    static constexpr double maxZoom = 8;
    /// A press that travels no further than this many points is a tap.
    static constexpr double tapTravel = 6;
    /// Points and legs are picked within this many view points.
    static constexpr double pickRadius = 28;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Grab {
        enum class Kind { point, pan, none } kind = Kind::none;
        int index = -1;
    };
    struct Live {
        double z = 1;
        QPointF pan{};
    };

    Live live() const;
    QPointF liveToDrawing(QPointF view) const;
    void zoomAbout(double factor, QPointF anchor);
    void write(const std::optional<VizuXform>& xform);
    void followCursor();
    double labelPx() const;
    bool showsAddButton() const;
    void placeChildren();
    void rebuildMenu();
    void rebuildPointElements();

    Callbacks cb_;
    Inputs in_;
    Menu menu_{};
    QPointer<QWidget> corner_{};
    QPointer<QWidget> menuView_{};
    std::optional<int> menuFor_{};
    QPushButton* add_;
    QToolButton* plus_;
    QToolButton* minus_;
    std::vector<QWidget*> pointElements_{};

    bool given_ = false;
    bool pressed_ = false;
    QPointF pressAt_{};
    double travel_ = 0;
    Grab grab_{};
    std::optional<QPointF> dragAt_{};
    QPointF livePan_{};
    double liveZoom_ = 1;
    QPointF zoomAnchor_{};
    bool zooming_ = false;
};

namespace VizuMapPaint {
/// The drawing's lines, polylines, circles and rectangles (never its texts) in drawing units
/// on `painter`, in the dark or light palette.
void shapes(QPainter& painter, const ostrakel::VizuDraw::Drawing& drawing, bool dark);
} // namespace VizuMapPaint

} // namespace trevanor
