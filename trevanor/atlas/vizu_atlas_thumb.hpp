// Small previews of a catalogue scheme and of a shipped plan image, each loading its own image.
#pragma once

#include "trevanor/atlas/vizu_atlas_image_source.hpp"

#include "ostrakel/caveplan/vizu_atlas_catalog.hpp"

#include <QImage>
#include <QWidget>

#include <functional>
#include <string>

namespace trevanor {

namespace detail {

/// A tinted rounded frame with its image scaled to fit. The image is loaded after the preview
/// comes on screen and kept; a refused or undecodable image leaves the tint and is tried again
/// the next time the preview is shown.
class VizuAtlasPreview : public QWidget {
    Q_OBJECT
public:
    const QImage& image() const { return image_; }
    QSize sizeHint() const override { return {96, 72}; }

protected:
    VizuAtlasPreview(std::function<QImage()> load, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QImage()> load_;
    QImage image_;
};

} // namespace detail

class VizuAtlasThumb : public detail::VizuAtlasPreview {
    Q_OBJECT
public:
    explicit VizuAtlasThumb(ostrakel::VizuAtlasScheme scheme, QWidget* parent = nullptr);
    VizuAtlasThumb(ostrakel::VizuAtlasScheme scheme, VizuAtlasImageSource source,
                   QWidget* parent = nullptr);
};

class VizuAtlasPlanThumb : public detail::VizuAtlasPreview {
    Q_OBJECT
public:
    /// `file` is a plan item's image file name.
    explicit VizuAtlasPlanThumb(std::string file, QWidget* parent = nullptr);
    VizuAtlasPlanThumb(std::string file, VizuAtlasImageSource source, QWidget* parent = nullptr);
};

} // namespace trevanor
