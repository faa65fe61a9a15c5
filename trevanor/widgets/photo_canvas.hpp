// A map picture's view (the photo wizard's, an atlas map page's): the photo fitted into its box,
// Ctrl+wheel and +/− zoom, dragging moves it, a click reports the image pixel under the pointer.
#pragma once

#include "ostrakel/caveplan/vizu_photo_image.hpp"

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class QPainter;

namespace trevanor {

class PhotoCanvas : public QWidget {
    Q_OBJECT
public:
    using Mapping = std::function<QPointF(ostrakel::VizuPhotoPlan::Px)>;
    using Draw = std::function<void(QPainter&, const Mapping&)>;

    static constexpr double maxZoom = 10;

    explicit PhotoCanvas(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    void setDraw(Draw draw);
    double zoom() const { return zoom_; }
    void setZoom(double zoom);
    /// How far the picture is moved from its fitted place, in points.
    QPointF pan() const { return pan_; }
    void setPan(QPointF pan);
    /// The box point where an image pixel is shown, and back.
    QPointF toBox(ostrakel::VizuPhotoPlan::Px p) const;
    ostrakel::VizuPhotoPlan::Px toPixel(QPointF box) const;

    QSize sizeHint() const override { return {640, 380}; }

    /// A circular marker with a white rim of 2 points.
    static void dot(QPainter& painter, QPointF p, const QColor& color, double radius);

signals:
    void tapped(ostrakel::VizuPhotoPlan::Px pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double fit() const;

    QImage image_;
    Draw draw_;
    double zoom_ = 1;
    QPointF pan_{0, 0};
    QPointF pressAt_{};
    QPointF panAtPress_{};
    bool pressed_ = false;
    bool dragging_ = false;
};

} // namespace trevanor
