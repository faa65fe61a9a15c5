// The frame the atlas plan and scheme screens share: title, place, the zoom viewer fed by the
// page's own image load, and a scrolling block of notes below.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace ostrakel {
class VizuAtlasText;
}

namespace trevanor {

class VizuAtlasZoomer;

namespace detail {

class VizuAtlasImagePage : public QWidget {
    Q_OBJECT
public:
    VizuAtlasZoomer* zoomer() const { return zoomer_; }
    const QImage& image() const { return image_; }
    /// Loading found no image.
    bool missing() const { return missing_; }

protected:
    struct Head {
        QString title;
        QString place;
        QString overline; ///< a small upper-case line above the viewer; empty for none
        int width = 1;
        int height = 1;
        QString label; ///< the viewer's accessible name
    };
    enum class Style { plain, headline, bold, caption };

    /// `load` runs after the page is shown, until it gives an image.
    VizuAtlasImagePage(const ostrakel::VizuAtlasText& tx, Head head, std::function<QImage()> load,
                       QWidget* parent);

    /// A wrapping line of the notes block; `name` empty for none.
    QLabel* addLine(const std::string& text, Style style, const char* name = "");
    /// A row of links, each left out when its address is not an absolute http or https one.
    void addLinks(const std::vector<std::pair<const char*, std::optional<std::string>>>& links,
                  const std::vector<std::string>& titles);

    void showEvent(QShowEvent* event) override;

private:
    std::function<QImage()> load_;
    QImage image_;
    bool missing_ = false;
    VizuAtlasZoomer* zoomer_ = nullptr;
    QVBoxLayout* block_ = nullptr;
};

} // namespace detail

} // namespace trevanor
