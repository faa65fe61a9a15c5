// The atlas image viewer: one plan or scheme at its catalogue aspect ratio, enlarged and moved
// by pinch, drag, double click and a row of zoom controls.
#pragma once

#include "ostrakel/atlas/vizu_atlas_images.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace trevanor {

class AtlasCaption;

/// Shows the image the host hands in; it never loads anything itself. The zoom starts at fit
/// with every new viewer. Every transform is clamped against the viewer's size.
class VizuAtlasZoomer : public QWidget {
    Q_OBJECT
public:
    /// `width` and `height` are the catalogue's pixel size: they set the aspect ratio before the
    /// image arrives. `label` is the image's accessible name.
    VizuAtlasZoomer(ostrakel::VizuAtlasText tx, int width, int height, QString label,
                    QWidget* parent = nullptr);

    /// A null image shows nothing over the background.
    void setImage(QImage image);
    /// The host failed to obtain the image: without an image the failure caption shows.
    void setMissing(bool missing);

    ostrakel::VizuAtlasZoom zoom() const { return zoom_; }
    /// The transform committed by the last gesture end, button or size change.
    ostrakel::VizuAtlasZoom base() const { return base_; }
    QSizeF viewSize() const { return viewSize_; }
    /// Width ÷ height, a height below 2 counting as 1; a width below 1 counts as 1.
    double aspect() const { return aspect_; }
    const QImage& image() const { return image_; }
    bool missing() const { return missing_; }
    QWidget* viewer() const { return viewer_; }

    /// A pinch in progress, `magnification` relative to its start; changes under 1 % are not
    /// yet a pinch.
    void pinch(double magnification);
    void endPinch();
    /// A drag in progress by `translation` from its start; moves the image only when zoomed.
    void drag(QPointF translation);
    void endDrag();
    void doubleClick();
    /// Zooms by `factor` about the centre, keeping the offsets within the new limits.
    void zoomBy(double factor);
    void fit();

signals:
    void zoomChanged();

private:
    friend class VizuAtlasViewer;

    void viewResized(QSizeF size);
    void setZoom(ostrakel::VizuAtlasZoom zoom, bool commit);
    void syncControls();
    void syncCaption();

    ostrakel::VizuAtlasText tx_;
    QImage image_;
    bool missing_ = false;
    double aspect_ = 1;
    ostrakel::VizuAtlasZoom zoom_ = ostrakel::VizuAtlasZoom::fit();
    ostrakel::VizuAtlasZoom base_ = ostrakel::VizuAtlasZoom::fit();
    QSizeF viewSize_{1, 1};
    bool pinching_ = false;

    QWidget* viewer_ = nullptr;
    AtlasCaption* caption_ = nullptr;
    QPushButton* zoomOut_ = nullptr;
    QPushButton* zoomIn_ = nullptr;
    QLabel* level_ = nullptr;
};

} // namespace trevanor
