// The page view of a map sheet whose file is ready: where the file came from, the page row,
// the crop on the shown page, what the sheet is for, and the hand-over of a plan page to the
// photo-to-plan wizard.
#pragma once

#include "trevanor/widgets/photo_canvas.hpp"

#include "ostrakel/atlas/vizu_atlas_map_model.hpp"
#include "ostrakel/atlas/vizu_atlas_map_sheets.hpp"
#include "ostrakel/caveplan/vizu_atlas_map_source.hpp"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace trevanor {

class OffMainRun;

/// A start for the photo-to-plan wizard taken from a map page.
struct VizuPhotoPlanPreset {
    ostrakel::ImageCodec::Picture image;
    ostrakel::VizuAtlasMap::SourceRef source;
    std::vector<ostrakel::VizuAtlasMap::Offer> offers;
};

/// A decoded page as an image of its own; a null image for a picture with too few bytes.
QImage vizuPictureImage(const ostrakel::ImageCodec::Picture& picture);

/// The shown page as a picture that zooms (Ctrl+wheel, +/−, 0 back to fitted) and moves by
/// dragging, with the crop corners drawn over it; a tap reports the image pixel under it.
class VizuAtlasMapPageCanvas : public PhotoCanvas {
    Q_OBJECT
public:
    explicit VizuAtlasMapPageCanvas(QWidget* parent = nullptr);

    void setCorners(std::optional<ostrakel::VizuPhotoPlan::Px> a,
                    std::optional<ostrakel::VizuPhotoPlan::Px> b);
    /// Where the image is drawn in the widget, at the present zoom and shift.
    QRectF imageRect() const;
    /// The image pixel under a widget point; nothing outside the image.
    std::optional<ostrakel::VizuPhotoPlan::Px> pixelAt(QPointF point) const;
    QPointF pointOf(ostrakel::VizuPhotoPlan::Px px) const;

    std::function<void(ostrakel::VizuPhotoPlan::Px)> onTap;

private:
    std::optional<ostrakel::VizuPhotoPlan::Px> a_;
    std::optional<ostrakel::VizuPhotoPlan::Px> b_;
};

/// Works on the screen's model and reads every value from it on `refresh`. Pages are rendered
/// off the main thread, one at a time; the newest page asked for wins and the shown page stays
/// until it is there. Object names: "atlasMapPrev", "atlasMapPage", "atlasMapNext",
/// "atlasMapPurpose-<purpose>", "atlasMapReferenceOnly", "atlasMapConfirm", "atlasMapUse", plus
/// "atlasMapCached", "atlasMapDiffers", "atlasMapCanvas" and "atlasMapCropClear".
class VizuAtlasMapPageView : public QWidget {
    Q_OBJECT
public:
    /// The wizard's content for a preset; `close` is its close handler.
    using Wizard = std::function<QWidget*(const VizuPhotoPlanPreset& preset,
                                          std::function<void()> close, QWidget* parent)>;

    /// `model` must outlive the view. `closeAtlas` runs when the wizard closes itself.
    VizuAtlasMapPageView(ostrakel::VizuAtlasMapModel& model, ostrakel::VizuAtlasMap::Sheet sheet,
                         Wizard wizard, std::function<void()> closeAtlas,
                         QWidget* parent = nullptr);
    ~VizuAtlasMapPageView() override;

    /// Shows the model's state again.
    void refresh();

    /// Renders page `page` (clamped) and shows it.
    void drawPage(std::int64_t page);
    bool drawing() const;
    void previousPage();
    void nextPage();
    void tapAt(ostrakel::VizuPhotoPlan::Px px);
    void clearCrop();
    void choosePurpose(ostrakel::VizuAtlasMap::Purpose purpose);
    /// Hands the shown page to the wizard; nothing when the model cannot serve it.
    void usePage();

    /// The preset the wizard is open with; nothing while it is closed.
    const std::optional<VizuPhotoPlanPreset>& wizard() const { return wizard_; }
    QDialog* wizardSheet() const { return sheet_; }
    /// Dismisses the wizard sheet from outside: the atlas stays.
    void dismissWizard();
    /// The canvas image made for the shown page; one per shown page.
    const QImage* shownImage() const;
    VizuAtlasMapPageCanvas* canvas() const { return canvas_; }

    /// Called after every change the view made to the model.
    std::function<void()> onChange;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void changed();
    void openWizard(VizuPhotoPlanPreset preset);

    ostrakel::VizuAtlasMapModel& model_;
    ostrakel::VizuAtlasMap::Sheet mapSheet_;
    Wizard makeWizard_;
    std::function<void()> closeAtlas_;
    std::optional<VizuPhotoPlanPreset> wizard_;
    QPointer<QDialog> sheet_;

    // One canvas image per shown page, so redrawing never converts the same page twice.
    struct ShownCache {
        const std::uint8_t* pixels = nullptr;
        std::uint64_t generation = 0;
        QImage image;
    } cache_;

    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    // One worker: renders of one file must not overlap.
    QThreadPool pool_;
    std::unique_ptr<OffMainRun> run_;
    VizuAtlasMapPageCanvas* canvas_ = nullptr;
    // The zoom and shift of the shown page, kept across rebuilds; a new page starts fitted.
    struct View {
        double zoom = 1;
        QPointF pan{};
        std::int64_t page = 0;
        std::uint64_t generation = 0;
    } view_;
};

} // namespace trevanor
