// The photo-to-plan wizard: picture, scale, route, depths, check and creation of the plan.
#pragma once

#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/state/photo_plan_host.hpp"

#include "ostrakel/cave/photo/vizu_photo_records.hpp"
#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"
#include "ostrakel/text/units.hpp"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Forward declarations are enough here because the header holds these widgets as plain pointers. A
// source file that calls into one of them must include its full header.
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace trevanor {

class DiscardGuard;
class PhotoCanvas;
class PhotoCloudReading;
class PhotoProfileFlow;

// The picture's plan lives in one model held by value, and the refresh functions are split by
// step, so a change can update one page without touching the others. The canvases, labels and
// buttons below start as null pointers and must be created before any refresh uses them.
class PhotoPlanWizard : public QDialog {
    Q_OBJECT
public:
    PhotoPlanWizard(PhotoPlanHost host, std::optional<PhotoPlanPreset> preset,
                    QWidget* parent = nullptr);

    // The reference points into the dialog, so it must not be kept after the wizard is destroyed.
    PhotoPlanModel& model() { return model_; }
    /// The check step's draft with the confirmations made there.
    const std::optional<ostrakel::VizuPhotoPlan::Built>& built() const { return built_; }

protected:
    // Qt calls this for Escape and for closing the window as well as for a cancel button, so it is
    // the one place that sees all three.
    void reject() override;
    // Qt sends the drop to dropEvent() only after the drag has been accepted here.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* shotPage();
    QWidget* scalePage();
    QWidget* routePage();
    QWidget* depthPage();
    QWidget* checkPage();
    void refresh();
    void refreshScale();
    void refreshOffers();
    /// Says when the ruler carries the bar's number over another length than the bar's.
    void refreshBarCheck(const ostrakel::VizuPhotoPlan::ScaleBarRead* bar);
    /// The scale bar read from the recognised text and the photo; nothing before the text is read.
    std::optional<ostrakel::VizuPhotoPlan::ScaleBarRead> scaleBarRead();
    void refreshRoute();
    void refreshDepth();
    void refreshCheck();
    void rebuildDepthRows();
    void rebuildCheckRows();
    void chooseFile();
    void enterStep(int step);
    // Being const, drawing cannot change the wizard's own members. The map turns picture pixels
    // into painter points, so the same route can be drawn on canvases of different size.
    void drawRoute(QPainter& painter,
                   const std::function<QPointF(ostrakel::VizuPhotoPlan::Px)>& map) const;

    // Members are built in this order and destroyed in reverse, so the host exists before the
    // model and outlives it.
    PhotoPlanHost host_;
    PhotoPlanModel model_;
    // Starts at -1, which equals no step counted from zero, so no step passes for the shown one at
    // the start.
    int shownStep_ = -1;
    // Empty until a build is stored, and built() returns a reference to this same optional, so
    // callers must test it first.
    std::optional<ostrakel::VizuPhotoPlan::Built> built_;

    QLabel* title_ = nullptr;
    QLabel* pictureNote_ = nullptr;
    QLabel* note_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPushButton* back_ = nullptr;
    QLabel* busy_ = nullptr;

    PhotoCanvas* scaleCanvas_ = nullptr;
    QLabel* scaleLen_ = nullptr;
    QLineEdit* ruler_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* suggest_ = nullptr;
    QLabel* scaleWhy_ = nullptr;
    QWidget* offersBox_ = nullptr;
    QHBoxLayout* offersRow_ = nullptr;
    std::vector<ostrakel::VizuAtlasMap::Offer> shownOffers_;
    std::string shownOffersLanguage_;
    ostrakel::UnitSystem shownOffersUnits_ = ostrakel::UnitSystem::metric;
    // Keeps a result together with what it came from, the text items and the sheet generation. The
    // result says nothing about a different pair of these.
    struct BarCache {
        std::vector<ostrakel::VizuPhotoPlan::TextItem> items;
        std::uint64_t sheetGeneration = 0;
        ostrakel::VizuPhotoPlan::ScaleBarRead read;
    };
    std::optional<BarCache> barCache_;
    PhotoCloudReading* cloud_ = nullptr;
    QLabel* scaleLine_ = nullptr;
    QLabel* barDiffers_ = nullptr;
    QPushButton* next1_ = nullptr;

    QCheckBox* autoTrace_ = nullptr;
    PhotoCanvas* routeCanvas_ = nullptr;
    QLabel* routeLen_ = nullptr;
    QLabel* routeNeed_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* next2_ = nullptr;

    QPushButton* readDepths_ = nullptr;
    QLabel* readNone_ = nullptr;
    QLabel* unmatched_ = nullptr;
    QVBoxLayout* depthRows_ = nullptr;
    // The largest value of the type, which no real row count reaches, so even a first count of 0
    // differs from it.
    std::size_t depthRowCount_ = static_cast<std::size_t>(-1);
    bool none_ = false;
    QVBoxLayout* profileBox_ = nullptr;
    // Becomes null by itself when the flow widget is deleted, for example with its parent, so test
    // it before use.
    QPointer<PhotoProfileFlow> profile_;

    PhotoCanvas* checkCanvas_ = nullptr;
    QLabel* checkLen_ = nullptr;
    QLabel* routeBad_ = nullptr;
    QVBoxLayout* checkRows_ = nullptr;
    QLabel* createNeed_ = nullptr;
    QPushButton* create_ = nullptr;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
