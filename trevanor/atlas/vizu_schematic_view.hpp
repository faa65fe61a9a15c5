// A cave schematic drawn with its route: passages, marks, stops and turn with placed labels,
// and below it the turn text, the route's points, the legend and the source.
#pragma once

#include "ostrakel/cave/network/vizu_schematic_view.hpp"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace trevanor {

namespace VizuSchematicLayout {

struct Placement {
    QRectF rect;
    int ring = 0; ///< 0 for the nearest ring of candidate places
};

/// Where a label of `size` goes beside `anchor` at `gap` on a canvas of `canvas`: the first
/// free candidate place, ring by ring, else the least covered one (earliest on ties). The
/// chosen rectangle joins `occupied`.
Placement place(QSizeF size, QPointF anchor, double gap, QSizeF canvas,
                std::vector<QRectF>& occupied);

/// The height a canvas `width` wide takes for the view's bounds.
double heightFor(const ostrakel::VizuSchematics::View& view, double width);

} // namespace VizuSchematicLayout

/// The drawing itself; its labels are laid out for the size it is drawn at.
class VizuSchematicCanvas : public QWidget {
    Q_OBJECT
public:
    enum class Tone { turn, deposit, stop, text };
    struct Label {
        QString text;
        QRectF rect;
        QPointF anchor;
        std::optional<QPointF> leaderTo; ///< a leader line from the anchor, for a far label
        Tone tone = Tone::text;
    };

    explicit VizuSchematicCanvas(ostrakel::VizuSchematics::View view, QWidget* parent = nullptr);

    /// The labels drawn on a canvas of that size, in drawing order.
    std::vector<Label> labels(QSizeF canvas) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF at(double x, double y, double scale) const;
    double scaleFor(double width) const;

    ostrakel::VizuSchematics::View v_;
};

class VizuSchematicView : public QWidget {
    Q_OBJECT
public:
    VizuSchematicView(ostrakel::VizuSchematics::View v, bool showBanner, QWidget* parent = nullptr);

    const ostrakel::VizuSchematics::View& model() const { return v_; }
    VizuSchematicCanvas* canvas() const { return canvas_; }

private:
    ostrakel::VizuSchematics::View v_;
    VizuSchematicCanvas* canvas_;
};

} // namespace trevanor
