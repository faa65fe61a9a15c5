// The photo-to-plan wizard: picture, scale, route, depths, check and creation of the plan.
#include "trevanor/cave/photo/photo_plan_wizard.hpp"

#include "trevanor/cave/photo/photo_cloud_reading.hpp"
#include "trevanor/cave/photo/photo_profile_flow.hpp"
#include "trevanor/cave/photo/photo_reserved_row.hpp"

#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/widgets/photo_canvas.hpp"

#include "ostrakel/atlas/vizu_atlas_map_text.hpp"
#include "ostrakel/cave/photo/vizu_photo_build.hpp"
#include "ostrakel/cave/photo/vizu_photo_labels.hpp"
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_scale_bar.hpp"
#include "ostrakel/caveplan/vizu_photo_plan_check.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace trevanor {

using ostrakel::UnitQuantity;
using ostrakel::VizuPhotoPlan::Origin;
using ostrakel::VizuPhotoPlan::Px;
using ostrakel::VizuPhotoPlan::Value;
namespace Units = ostrakel::Units;

namespace {

/// The catalogue words of the kilometre and the metre, for a map sheet's ruler lengths.
constexpr int kmText = 666;
constexpr int mText = 131;

constexpr const char* stepKeys[] = {"STEP_SHOT", "STEP_SCALE", "STEP_ROUTE", "STEP_DEPTH",
                                    "STEP_CHECK"};

QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* wizardWrapped(const QString& text, QWidget* parent, bool caption = true) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    if (caption) {
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 0.92);
        label->setFont(f);
    }
    return label;
}

QPushButton* wizardButton(const QString& text, const char* name, QWidget* parent,
                          bool prominent = false) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setDefault(false);
    b->setAutoDefault(false);
    if (prominent) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
    return b;
}

void setRed(QLabel* label, bool red) {
    label->setStyleSheet(red ? QStringLiteral("color: #c0392b;") : QString());
}

/// A route's length and its error in whole units, as the points' distances read beside it; the
/// error taken up, so the band drawn is never narrower than the one measured.
std::string routeLengthText(std::span<const ostrakel::VizuPhotoPlan::Px> pixels,
                            const ostrakel::VizuPhotoPlan::Scale& scale) {
    return photoText(
        "ROUTE_LEN",
        Units::number(ostrakel::VizuPhotoPlan::lengthM(pixels, scale), UnitQuantity::depth),
        Units::numberUp(ostrakel::VizuPhotoPlan::lengthErrM(pixels, scale, 0), UnitQuantity::depth),
        Units::label(UnitQuantity::depth));
}

std::string pointLabel(std::size_t index, std::size_t count) {
    if (index == 0) {
        return photoText("POINT_ENTRY");
    }
    if (index + 1 == count) {
        return photoText("POINT_TARGET");
    }
    return photoText("POINT_N", static_cast<std::int64_t>(index + 1));
}

std::string wizardDepthText(std::optional<double> metres) {
    if (!metres) {
        return "\u2014";
    }
    return Units::number(*metres, UnitQuantity::depth) + " " + Units::label(UnitQuantity::depth);
}

std::vector<Px> pixelsOf(const std::vector<ostrakel::VizuPhotoPlan::RoutePoint>& route) {
    std::vector<Px> pixels;
    pixels.reserve(route.size());
    for (const auto& p : route) {
        pixels.push_back(p.at);
    }
    return pixels;
}

} // namespace

PhotoPlanWizard::PhotoPlanWizard(PhotoPlanHost host, std::optional<PhotoPlanPreset> preset,
                                 QWidget* parent)
    : QDialog(parent), host_(std::move(host)) {
    setObjectName(QStringLiteral("photoPlanWizard"));
    setWindowTitle(photoQText("TITLE"));
    setAcceptDrops(true);
    setMinimumSize(640, 640);
    resize(760, 760);
    // A loaded photo holds the scale, depths and points read off it: they go only on purpose.
    guard_ = new DiscardGuard(this, [this] { return model_.hasWork(); });

    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);
    title_ = new QLabel(body);
    title_->setObjectName(QStringLiteral("photoStep"));
    QFont headline = title_->font();
    headline.setBold(true);
    headline.setPointSizeF(headline.pointSizeF() * 1.2);
    title_->setFont(headline);
    column->addWidget(title_);
    pages_ = new QStackedWidget(body);
    pages_->addWidget(shotPage());
    pages_->addWidget(scalePage());
    pages_->addWidget(routePage());
    pages_->addWidget(depthPage());
    pages_->addWidget(checkPage());
    column->addWidget(pages_);
    // Notes and work in progress come and go while the pictures are clicked: below the step,
    // they never move a picture or a button under the pointer. The picture's own note stays
    // from step to step; a step's note comes below it, so neither hides the other.
    pictureNote_ = wizardWrapped({}, body);
    pictureNote_->setObjectName(QStringLiteral("photoPictureNote"));
    setRed(pictureNote_, true);
    column->addWidget(pictureNote_);
    note_ = wizardWrapped({}, body);
    note_->setObjectName(QStringLiteral("photoNote"));
    note_->setTextFormat(Qt::PlainText); // may quote the reading service
    setRed(note_, true);
    column->addWidget(note_);
    busy_ = wizardWrapped({}, body);
    busy_->setObjectName(QStringLiteral("photoBusy"));
    column->addWidget(busy_);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto* bar = new QHBoxLayout;
    back_ = wizardButton(photoQText("BACK"), "photoBack", this);
    connect(back_, &QPushButton::clicked, this, [this] { model_.setStep(model_.step() - 1); });
    auto* cancel = wizardButton(photoQText("CANCEL"), "photoCancel", this);
    connect(cancel, &QPushButton::clicked, this, &PhotoPlanWizard::reject);
    bar->addWidget(back_);
    bar->addStretch(1);
    bar->addWidget(cancel);
    outer->addLayout(bar);

    connect(&model_, &PhotoPlanModel::changed, this, &PhotoPlanWizard::refresh);
    if (preset) {
        model_.start(*preset);
    }
    refresh();
}

QWidget* PhotoPlanWizard::shotPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wizardWrapped(photoQText("INTRO"), page, false));
    column->addWidget(wizardWrapped(photoQText("SHOT_HINT"), page));
    auto* file = wizardButton(photoQText("SHOT_FILE"), "photoFile", page, true);
    connect(file, &QPushButton::clicked, this, &PhotoPlanWizard::chooseFile);
    column->addWidget(file, 0, Qt::AlignLeft);
    auto* drop = new QLabel(photoQText("SHOT_FILE"), page);
    drop->setObjectName(QStringLiteral("photoDrop"));
    drop->setAlignment(Qt::AlignCenter);
    drop->setMinimumHeight(90);
    drop->setStyleSheet(QStringLiteral("border: 1px dashed palette(mid); border-radius: 10px;"));
    column->addWidget(drop);
    column->addStretch(1);
    return page;
}

QWidget* PhotoPlanWizard::scalePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wizardWrapped(photoQText("SCALE_HINT"), page));
    scaleCanvas_ = new PhotoCanvas(page);
    scaleCanvas_->setObjectName(QStringLiteral("photoCanvasScale"));
    connect(scaleCanvas_, &PhotoCanvas::tapped, this, [this](Px p) { model_.rulerTap(p); });
    scaleCanvas_->setDraw([this](QPainter& painter, const PhotoCanvas::Mapping& map) {
        const QColor orange(230, 126, 34);
        if (model_.rulerA() && model_.rulerB()) {
            painter.setPen(QPen(orange, 4));
            painter.drawLine(map(*model_.rulerA()), map(*model_.rulerB()));
        }
        if (model_.rulerA()) {
            PhotoCanvas::dot(painter, map(*model_.rulerA()), orange, 8);
        }
        if (model_.rulerB()) {
            PhotoCanvas::dot(painter, map(*model_.rulerB()), orange, 8);
        }
    });
    column->addWidget(scaleCanvas_);
    auto* row = new QHBoxLayout;
    scaleLen_ = new QLabel(page);
    scaleLen_->setObjectName(QStringLiteral("photoRulerLabel"));
    row->addWidget(scaleLen_);
    ruler_ = new QLineEdit(page);
    ruler_->setObjectName(QStringLiteral("photoRuler"));
    ruler_->setMaxLength(8);
    connect(ruler_, &QLineEdit::textEdited, this,
            [this](const QString& t) { model_.setRulerText(t); });
    row->addWidget(ruler_, 1);
    column->addLayout(row);
    // Reading, its offer and why nothing was offered share one row: the reading button keeps
    // its place when it goes, so the offer never comes up under the pointer that pressed it,
    // and the row is as tall as the longest reason, so the buttons below stay where they were.
    auto* readBox = new PhotoReservedRow(page);
    auto* readRow = readBox->row();
    read_ = wizardButton(photoQText("DEPTH_READ"), "photoRead", page);
    QSizePolicy readPolicy = read_->sizePolicy();
    readPolicy.setRetainSizeWhenHidden(true);
    read_->setSizePolicy(readPolicy);
    connect(read_, &QPushButton::clicked, this,
            [this] { model_.readText(host_.recognizer ? host_.recognizer() : nullptr); });
    readRow->addWidget(read_, 0, Qt::AlignLeft | Qt::AlignTop);
    suggest_ = wizardButton({}, "photoSuggest", page);
    connect(suggest_, &QPushButton::clicked, this, [this] {
        if (const auto bar = scaleBarRead(); bar && bar->lengthM) {
            // The number is the bar's: a ruler not yet placed goes on the bar's ends.
            if (bar->barFrom && bar->barTo && !(model_.rulerA() && model_.rulerB())) {
                model_.setRuler(*bar->barFrom, *bar->barTo);
            }
            model_.setRulerLength(*bar->lengthM);
        }
    });
    readRow->addWidget(suggest_, 0, Qt::AlignLeft | Qt::AlignTop);
    // Where no scale was read, the step says why in the offer's place.
    scaleWhy_ = wizardWrapped({}, page);
    scaleWhy_->setObjectName(QStringLiteral("photoScaleWhy"));
    readRow->addWidget(scaleWhy_, 1, Qt::AlignTop);
    readRow->addStretch(0);
    readBox->reserve(scaleWhy_, read_, [] {
        return QStringList{photoQText("SCALE_NO_LENGTH"), photoQText("SCALE_NO_BAR")};
    });
    column->addWidget(readBox);
    // An atlas map sheet's own ruler lengths, one button each.
    offersBox_ = new QWidget(page);
    offersRow_ = new QHBoxLayout(offersBox_);
    offersRow_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(offersBox_);
    cloud_ = new PhotoCloudReading(model_, host_, page);
    column->addWidget(cloud_);
    next1_ = wizardButton(photoQText("NEXT"), "photoNext1", page, true);
    connect(next1_, &QPushButton::clicked, this, [this] { model_.setStep(2); });
    column->addWidget(next1_, 0, Qt::AlignRight);
    // Below the button, so that its coming and going never moves the button under the pointer.
    scaleLine_ = wizardWrapped({}, page);
    scaleLine_->setObjectName(QStringLiteral("photoScaleLine"));
    column->addWidget(scaleLine_);
    barDiffers_ = wizardWrapped({}, page);
    barDiffers_->setObjectName(QStringLiteral("photoScaleBarDiffers"));
    setRed(barDiffers_, true);
    column->addWidget(barDiffers_);
    column->addStretch(1);
    return page;
}

void PhotoPlanWizard::drawRoute(QPainter& painter, const PhotoCanvas::Mapping& map) const {
    const auto& route = model_.route();
    painter.setPen(QPen(QColor(41, 128, 185), 4));
    for (std::size_t i = 1; i < route.size(); ++i) {
        painter.drawLine(map(route[i - 1].at), map(route[i].at));
    }
    for (std::size_t i = 0; i < route.size(); ++i) {
        const QColor color = i == 0                  ? QColor(39, 174, 96)
                             : i + 1 == route.size() ? QColor(192, 57, 43)
                                                     : QColor(41, 128, 185);
        PhotoCanvas::dot(painter, map(route[i].at), color, 8);
    }
}

QWidget* PhotoPlanWizard::routePage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wizardWrapped(photoQText("ROUTE_HINT"), page));
    autoTrace_ = new QCheckBox(photoQText("AUTO_TRACE"), page);
    autoTrace_->setObjectName(QStringLiteral("photoAutoTrace"));
    connect(autoTrace_, &QCheckBox::toggled, this, [this](bool on) { model_.setAutoTrace(on); });
    column->addWidget(autoTrace_);
    routeCanvas_ = new PhotoCanvas(page);
    routeCanvas_->setObjectName(QStringLiteral("photoCanvasRoute"));
    connect(routeCanvas_, &PhotoCanvas::tapped, this, [this](Px p) { model_.routeTap(p); });
    routeCanvas_->setDraw(
        [this](QPainter& painter, const PhotoCanvas::Mapping& map) { drawRoute(painter, map); });
    column->addWidget(routeCanvas_);
    routeLen_ = wizardWrapped({}, page, false);
    routeLen_->setObjectName(QStringLiteral("photoRouteLen"));
    // Its line is kept while it is hidden, so the buttons below stay where the pointer is.
    routeLen_->setWordWrap(false);
    routeLen_->setMinimumHeight(routeLen_->fontMetrics().lineSpacing());
    QSizePolicy lenPolicy = routeLen_->sizePolicy();
    lenPolicy.setRetainSizeWhenHidden(true);
    routeLen_->setSizePolicy(lenPolicy);
    column->addWidget(routeLen_);
    auto* row = new QHBoxLayout;
    undo_ = wizardButton(photoQText("ROUTE_UNDO"), "photoUndo", page);
    clear_ = wizardButton(photoQText("ROUTE_CLEAR"), "photoClear", page);
    connect(undo_, &QPushButton::clicked, this, [this] { model_.undoPoint(); });
    connect(clear_, &QPushButton::clicked, this, [this] { model_.clearRoute(); });
    row->addWidget(undo_);
    row->addWidget(clear_);
    row->addStretch(1);
    column->addLayout(row);
    routeNeed_ = wizardWrapped(photoRouteNeed(), page);
    routeNeed_->setObjectName(QStringLiteral("photoRouteNeed"));
    setRed(routeNeed_, true);
    column->addWidget(routeNeed_);
    next2_ = wizardButton(photoQText("NEXT"), "photoNext2", page, true);
    connect(next2_, &QPushButton::clicked, this, [this] { model_.setStep(3); });
    column->addWidget(next2_, 0, Qt::AlignRight);
    column->addStretch(1);
    return page;
}

QWidget* PhotoPlanWizard::depthPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(wizardWrapped(photoQText("DEPTH_HINT"), page));
    readDepths_ = wizardButton(photoQText("DEPTH_READ"), "photoOcr", page);
    connect(readDepths_, &QPushButton::clicked, this, [this] {
        if (model_.ocr()) {
            none_ = model_.ocr()->empty();
            refresh();
            return;
        }
        model_.readText(host_.recognizer ? host_.recognizer() : nullptr);
    });
    column->addWidget(readDepths_, 0, Qt::AlignLeft);
    readNone_ = wizardWrapped(photoQText("DEPTH_READ_NONE"), page);
    readNone_->setObjectName(QStringLiteral("photoReadNone"));
    column->addWidget(readNone_);
    unmatched_ = wizardWrapped({}, page);
    unmatched_->setObjectName(QStringLiteral("photoDepthUnmatched"));
    column->addWidget(unmatched_);
    auto* rows = new QWidget(page);
    depthRows_ = new QVBoxLayout(rows);
    depthRows_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rows);
    profileBox_ = new QVBoxLayout;
    column->addLayout(profileBox_);
    auto* next = wizardButton(photoQText("NEXT"), "photoNext3", page, true);
    connect(next, &QPushButton::clicked, this, [this] { model_.setStep(4); });
    column->addWidget(next, 0, Qt::AlignRight);
    column->addStretch(1);
    return page;
}

QWidget* PhotoPlanWizard::checkPage() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    routeBad_ = wizardWrapped(photoRouteNeed(), page);
    setRed(routeBad_, true);
    column->addWidget(routeBad_);
    column->addWidget(wizardWrapped(photoQText("CHECK_HINT"), page));
    checkCanvas_ = new PhotoCanvas(page);
    checkCanvas_->setObjectName(QStringLiteral("photoCanvasCheck"));
    checkCanvas_->setDraw(
        [this](QPainter& painter, const PhotoCanvas::Mapping& map) { drawRoute(painter, map); });
    column->addWidget(checkCanvas_);
    checkLen_ = wizardWrapped({}, page, false);
    checkLen_->setObjectName(QStringLiteral("photoCheckLen"));
    column->addWidget(checkLen_);
    auto* rows = new QWidget(page);
    checkRows_ = new QVBoxLayout(rows);
    checkRows_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(rows);
    createNeed_ = wizardWrapped(photoQText("CREATE_NEED"), page);
    createNeed_->setObjectName(QStringLiteral("photoCreateNeed"));
    setRed(createNeed_, true);
    // Its line stays once every value is settled, so the button below stays under the pointer.
    QSizePolicy needPolicy = createNeed_->sizePolicy();
    needPolicy.setRetainSizeWhenHidden(true);
    createNeed_->setSizePolicy(needPolicy);
    column->addWidget(createNeed_);
    create_ = wizardButton(photoQText("CREATE"), "photoCreate", page, true);
    connect(create_, &QPushButton::clicked, this, [this] {
        const auto scale = model_.scale();
        if (!built_ || !scale || !model_.sheet() || model_.route().empty()) {
            return;
        }
        if (host_.create) {
            host_.create(*built_, model_.sheet()->image(), *scale, model_.route().front().at,
                         model_.source());
        }
        accept();
    });
    column->addWidget(create_, 0, Qt::AlignRight);
    column->addStretch(1);
    return page;
}

void PhotoPlanWizard::enterStep(int step) {
    if (step == 4) {
        built_.reset();
        if (const auto scale = model_.scale()) {
            // The plan keeps the ruler in metres, whatever unit the field showed.
            built_ = ostrakel::VizuPhotoPlan::build(model_.route(), *scale, model_.capture(),
                                                    model_.rulerM());
        }
        rebuildCheckRows();
    }
    if (step == 3) {
        none_ = false;
        depthRowCount_ = static_cast<std::size_t>(-1);
        // A fresh profile reading each time the step is entered: leaving it drops the last.
        if (profile_) {
            profile_->hide();
            profile_->deleteLater();
        }
        profile_ = new PhotoProfileFlow(model_, pages_->widget(3));
        profileBox_->addWidget(profile_);
    }
}

void PhotoPlanWizard::refresh() {
    int step = model_.step();
    const bool haveSheet = model_.sheet() != nullptr;
    const bool haveScale = haveSheet && model_.scale().has_value();
    const bool usable = step == 0 || (step == 1 && haveSheet) || (step >= 2 && haveScale);
    if (step != shownStep_) {
        shownStep_ = step;
        enterStep(step);
    }
    title_->setText(photoQText(stepKeys[std::clamp(step, 0, 4)]));
    pictureNote_->setVisible(model_.pictureNote().has_value());
    pictureNote_->setText(model_.pictureNote() ? qs(*model_.pictureNote()) : QString());
    const bool stepNote = model_.note() && model_.noteStep() == step;
    note_->setVisible(stepNote);
    note_->setText(stepNote ? qs(*model_.note()) : QString());
    std::string busy;
    if (model_.tracing()) {
        busy = photoText("TRACE_BUSY");
    } else if (model_.reading()) {
        busy = photoText("READ_BUSY");
    }
    busy_->setVisible(!busy.empty());
    busy_->setText(qs(busy));
    back_->setVisible(step >= 1);
    pages_->setCurrentIndex(usable ? step : 0);
    if (!usable) {
        return;
    }
    const QImage image = haveSheet ? model_.sheet()->image() : QImage();
    switch (step) {
    case 1:
        scaleCanvas_->setImage(image);
        refreshScale();
        break;
    case 2:
        routeCanvas_->setImage(image);
        refreshRoute();
        break;
    case 3:
        refreshDepth();
        break;
    case 4:
        checkCanvas_->setImage(image);
        refreshCheck();
        break;
    default:
        break;
    }
}

void PhotoPlanWizard::refreshScale() {
    scaleLen_->setText(qs(photoText("SCALE_LEN", Units::label(UnitQuantity::depth))));
    if (ruler_->text() != model_.rulerText()) {
        ruler_->setText(model_.rulerText());
    }
    read_->setVisible(!model_.ocr());
    read_->setEnabled(!model_.reading());
    const auto bar = scaleBarRead();
    const auto length = bar ? bar->lengthM : std::nullopt;
    suggest_->setVisible(length.has_value());
    scaleWhy_->setVisible(bar && bar->miss);
    if (bar && bar->miss) {
        switch (*bar->miss) {
        case ostrakel::VizuPhotoPlan::ScaleMiss::noLength:
            scaleWhy_->setText(photoQText("SCALE_NO_LENGTH"));
            break;
        case ostrakel::VizuPhotoPlan::ScaleMiss::noBar:
            scaleWhy_->setText(photoQText("SCALE_NO_BAR"));
            break;
        }
    }
    // Only a picture chosen as a file is offered for reading; a map sheet has its own scales.
    cloud_->setVisible(model_.sheet() && !model_.source());
    refreshOffers();
    if (length) {
        // The figure the button puts in the field, in the field's unit: a bar read in metres is
        // offered in feet on an imperial screen, and a bar read in feet is not quoted in metres.
        suggest_->setText(
            qs(photoText("SCALE_SUGGEST", PhotoPlanModel::rulerTextFor(*length).toStdString(),
                         Units::label(UnitQuantity::depth))));
    }
    const auto scale = model_.scale();
    if (scale) {
        scaleLine_->setText(
            qs(photoText("SCALE_ERR", ostrakel::I18n::localizeDecimal(
                                          photoFmt(std::round(scale->errRel * 1000) / 10)))));
        setRed(scaleLine_, false);
        scaleLine_->show();
    } else if (model_.rulerA() && model_.rulerB()) {
        scaleLine_->setText(
            qs(photoText("SCALE_BAD", Units::format(ostrakel::VizuPhotoPlan::maxRulerM,
                                                    UnitQuantity::depth, 0))));
        setRed(scaleLine_, true);
        scaleLine_->show();
    } else {
        scaleLine_->hide();
    }
    refreshBarCheck(bar ? &*bar : nullptr);
    next1_->setEnabled(scale.has_value());
    scaleCanvas_->update();
}

void PhotoPlanWizard::refreshBarCheck(const ostrakel::VizuPhotoPlan::ScaleBarRead* bar) {
    // The bar's number names the bar's length: the same number on a ruler of another length
    // gives another scale, which is said rather than taken.
    const auto typed = model_.rulerM();
    const auto length = [](Px a, Px b) { return std::hypot(b.x - a.x, b.y - a.y); };
    bool differs = false;
    double barPx = 0;
    double rulerPx = 0;
    if (bar && bar->lengthM && bar->barFrom && bar->barTo && model_.rulerA() && model_.rulerB() &&
        typed && std::abs(*typed - *bar->lengthM) < 0.05) {
        barPx = length(*bar->barFrom, *bar->barTo);
        rulerPx = length(*model_.rulerA(), *model_.rulerB());
        differs = std::abs(rulerPx - barPx) > std::max(4.0, 0.1 * barPx);
    }
    barDiffers_->setVisible(differs);
    if (differs) {
        barDiffers_->setText(qs(photoText(
            "SCALE_BAR_DIFFERS", PhotoPlanModel::rulerTextFor(*bar->lengthM).toStdString(),
            photoFmt(std::round(barPx)), photoFmt(std::round(rulerPx)),
            Units::label(UnitQuantity::depth))));
    }
}

void PhotoPlanWizard::refreshOffers() {
    static const std::vector<ostrakel::VizuAtlasMap::Offer> none;
    // Only a map sheet carries ruler lengths; a chosen file is read for them instead.
    const auto& offers = model_.source() ? model_.offers() : none;
    offersBox_->setVisible(!offers.empty());
    if (shownOffers_ == offers && shownOffersLanguage_ == ostrakel::I18n::language() &&
        shownOffersUnits_ == ostrakel::Units::system()) {
        return;
    }
    shownOffers_ = offers;
    shownOffersLanguage_ = ostrakel::I18n::language();
    shownOffersUnits_ = ostrakel::Units::system();
    while (auto* item = offersRow_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(offersRow_);
    const std::string language = ostrakel::I18n::language();
    const bool point = language == "en" || language.starts_with("zh");
    const auto number = [point](double value) {
        std::string text = photoFmt(value);
        if (!point) {
            std::replace(text.begin(), text.end(), '.', ',');
        }
        return text;
    };
    const auto unitWord = [](const std::string& unit) {
        const auto trimmed = [](std::string text) {
            const auto first = text.find_first_not_of(" \t");
            const auto last = text.find_last_not_of(" \t");
            return first == std::string::npos ? std::string()
                                              : text.substr(first, last - first + 1);
        };
        return unit == "km"  ? trimmed(ostrakel::I18n::text(kmText))
               : unit == "m" ? trimmed(ostrakel::I18n::text(mText))
                             : unit;
    };
    // The length in the diver's own unit beside the one printed on the sheet.
    const auto length = [&number](double metres) {
        return ostrakel::Units::isImperial()
                   ? ostrakel::Units::number(metres, ostrakel::UnitQuantity::depth)
                   : number(metres);
    };
    for (const auto& offer : offers) {
        auto* offerButton = wizardButton(
            qs(ostrakel::VizuAtlasMap::Text::text("SCALE_OFFER", number(offer.value),
                                                  unitWord(offer.unit), length(offer.metres))),
            "photoOffer", offersBox_);
        connect(offerButton, &QPushButton::clicked, this,
                [this, metres = offer.metres] { model_.setRulerLength(metres); });
        offersRow_->addWidget(offerButton);
    }
    offersRow_->addStretch(1);
}

std::optional<ostrakel::VizuPhotoPlan::ScaleBarRead> PhotoPlanWizard::scaleBarRead() {
    const auto& items = model_.ocr();
    if (!items) {
        barCache_.reset();
        return std::nullopt;
    }
    // The bar search looks at the photo's pixels: once per text read from one photo.
    if (!barCache_ || barCache_->items != *items ||
        barCache_->sheetGeneration != model_.sheetGeneration()) {
        const auto gray = model_.sheet() ? model_.sheet()->gray() : nullptr;
        barCache_ = BarCache{*items, model_.sheetGeneration(),
                             ostrakel::VizuPhotoPlan::scaleBarOnSheet(
                                 *items, gray ? *gray : ostrakel::VizuPhotoPlan::Gray{})};
    }
    return barCache_->read;
}

void PhotoPlanWizard::refreshRoute() {
    const auto scale = model_.scale();
    const auto& route = model_.route();
    autoTrace_->setChecked(model_.autoTrace());
    const auto pixels = pixelsOf(route);
    routeLen_->setVisible(route.size() >= 2);
    if (route.size() >= 2 && scale) {
        routeLen_->setText(qs(routeLengthText(pixels, *scale)));
    }
    const bool built =
        scale &&
        ostrakel::VizuPhotoPlan::build(route, *scale, model_.capture(), std::nullopt).has_value();
    routeNeed_->setVisible(!built && route.size() > 1);
    next2_->setEnabled(built && !model_.tracing());
    undo_->setEnabled(!model_.tracing());
    clear_->setEnabled(!model_.tracing());
    routeCanvas_->update();
}

namespace {

/// Takes the rows out now; their widgets go once control returns, nameless so that lookups
/// by name find only the new rows.
void dropRows(QVBoxLayout* rows) {
    while (auto* item = rows->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->setObjectName({});
            for (auto* child : w->findChildren<QWidget*>()) {
                child->setObjectName({});
            }
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(rows);
}

} // namespace

void PhotoPlanWizard::rebuildDepthRows() {
    dropRows(depthRows_);
    const auto& route = model_.route();
    const std::size_t count = route.size();
    std::vector<QLabel*> names;
    for (std::size_t i = 0; i < count; ++i) {
        auto* rowWidget = new QWidget;
        auto* rowColumn = new QVBoxLayout(rowWidget);
        rowColumn->setContentsMargins(0, 0, 0, 0);
        rowColumn->setSpacing(2);
        auto* line = new QHBoxLayout;
        auto* name = new QLabel(qs(pointLabel(i, count) + " \u00b7 " +
                                   photoText("DEPTH_FIELD", Units::label(UnitQuantity::depth))),
                                rowWidget);
        name->setObjectName(QStringLiteral("photoDepthName%1").arg(i));
        names.push_back(name);
        line->addWidget(name);
        auto* field = new QLineEdit(rowWidget);
        field->setObjectName(QStringLiteral("photoDepth%1").arg(i));
        field->setMaxLength(7);
        if (route[i].depth && route[i].depth->v) {
            field->setText(qs(ostrakel::I18n::localizeDecimal(photoFmt(
                std::round(Units::display(*route[i].depth->v, UnitQuantity::depth) * 10) / 10))));
        }
        connect(field, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            const auto typed = photoNumber(text.left(7));
            std::optional<Value> depth;
            if (typed) {
                const double metres = Units::metricFromDisplay(*typed, UnitQuantity::depth);
                if (std::isfinite(metres) && metres >= 0 &&
                    metres <= ostrakel::VizuPhotoPlan::maxDepthM) {
                    depth = Value{metres, std::nullopt, Origin::user, true};
                }
            }
            model_.setDepth(i, depth);
        });
        line->addWidget(field, 1);
        auto* use = wizardButton({}, "", rowWidget);
        use->setObjectName(QStringLiteral("photoUse%1").arg(i));
        use->hide();
        line->addWidget(use);
        rowColumn->addLayout(line);
        auto* unset = wizardWrapped(photoQText("DEPTH_UNSET"), rowWidget);
        unset->setObjectName(QStringLiteral("photoUnset%1").arg(i));
        // Its line stays while a depth is given, so the fields below stay under the pointer.
        QSizePolicy unsetPolicy = unset->sizePolicy();
        unsetPolicy.setRetainSizeWhenHidden(true);
        unset->setSizePolicy(unsetPolicy);
        rowColumn->addWidget(unset);
        depthRows_->addWidget(rowWidget);
    }
    // The names differ in width ("Entrance", "Point 12"): all as wide as the widest, so the
    // fields stand in one column.
    int widest = 0;
    for (auto* name : names) {
        widest = std::max(widest, name->sizeHint().width());
    }
    for (auto* name : names) {
        name->setMinimumWidth(widest);
    }
    depthRowCount_ = count;
}

void PhotoPlanWizard::refreshDepth() {
    const auto& route = model_.route();
    if (depthRowCount_ != route.size()) {
        rebuildDepthRows();
    }
    readDepths_->setEnabled(!model_.reading());
    readNone_->setVisible(none_ || (model_.ocr() && model_.ocr()->empty()));
    const QImage& image = model_.sheet()->image();
    // A label stands beside the line within a few metres at the map's scale, and never farther
    // than a small share of the photo.
    constexpr double labelReachM = 8;
    const double most = 0.06 * std::hypot(image.width(), image.height());
    const auto scale = model_.scale();
    const double reach =
        scale && scale->mPerPx > 0 ? std::clamp(labelReachM / scale->mPerPx, 12.0, most) : most;
    std::vector<ostrakel::VizuPhotoPlan::Px> line;
    line.reserve(route.size());
    for (const auto& point : route) {
        line.push_back(point.at);
    }
    ostrakel::VizuPhotoPlan::LabelMatch match;
    if (model_.ocr()) {
        // The scale bar's label is a length, not a depth beside the line.
        auto items = *model_.ocr();
        if (const auto bar = scaleBarRead(); bar && bar->item && *bar->item < items.size()) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(*bar->item));
        }
        match = ostrakel::VizuPhotoPlan::matchLabels(items, line, reach,
                                                     ostrakel::VizuPhotoPlan::maxDepthM);
    }
    std::string unmatched;
    for (const auto& label : match.unmatched) {
        unmatched += (unmatched.empty() ? "" : ", ") + label;
    }
    unmatched_->setVisible(!unmatched.empty());
    unmatched_->setText(qs(photoText("DEPTH_UNMATCHED", unmatched)));
    for (std::size_t i = 0; i < route.size(); ++i) {
        auto* use = findChild<QPushButton*>(QStringLiteral("photoUse%1").arg(i));
        auto* unset = findChild<QLabel*>(QStringLiteral("photoUnset%1").arg(i));
        auto* field = findChild<QLineEdit*>(QStringLiteral("photoDepth%1").arg(i));
        if (use == nullptr || unset == nullptr || field == nullptr) {
            continue;
        }
        const auto& reading = i < match.points.size() ? match.points[i] : std::nullopt;
        use->setVisible(reading.has_value());
        if (reading) {
            const double shown =
                std::round(Units::display(reading->value, UnitQuantity::depth) * 10) / 10;
            const std::string figure = ostrakel::I18n::localizeDecimal(photoFmt(shown));
            use->setText(
                qs(photoText("DEPTH_USE", figure + " " + Units::label(UnitQuantity::depth))));
            disconnect(use, nullptr, this, nullptr);
            connect(use, &QPushButton::clicked, this,
                    [this, i, field, figure, value = reading->value] {
                        field->setText(qs(figure));
                        model_.setDepth(i, Value{value, std::nullopt, Origin::photo, true});
                    });
        }
        unset->setVisible(!route[i].depth || !route[i].depth->v);
        // A depth read off the map or a profile shows in its field; typing is left alone.
        if (route[i].depth && route[i].depth->v && route[i].depth->origin == Origin::photo &&
            !field->hasFocus()) {
            const QString shown = qs(ostrakel::I18n::localizeDecimal(photoFmt(
                std::round(Units::display(*route[i].depth->v, UnitQuantity::depth) * 10) / 10)));
            if (field->text() != shown) {
                field->setText(shown);
            }
        }
    }
}

void PhotoPlanWizard::rebuildCheckRows() {
    dropRows(checkRows_);
    if (!built_) {
        return;
    }
    const auto& points = built_->draft.points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& p = points[i];
        auto* rowWidget = new QWidget;
        auto* line = new QHBoxLayout(rowWidget);
        line->setContentsMargins(0, 0, 0, 0);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(
            new QLabel(qs(pointLabel(i, points.size()) + " \u00b7 " + wizardDepthText(p.depth.v) +
                          " \u00b7 " + wizardDepthText(built_->points[i].distanceM)),
                       rowWidget));
        const std::string source = !p.depth.v                       ? photoText("DEPTH_UNSET")
                                   : p.depth.origin == Origin::user ? photoText("OWN_VALUE")
                                   : p.depth.confirmed              ? photoText("CONFIRMED_PHOTO")
                                                                    : photoText("FROM_PHOTO");
        const bool distanceSettled = i == 0 || p.distance.confirmed;
        auto* second = wizardWrapped(
            qs(distanceSettled ? source : source + " \u00b7 " + photoText("DIST_FROM_PHOTO")),
            rowWidget);
        const bool settled =
            p.depth.v && (p.depth.origin == Origin::user || p.depth.confirmed) && distanceSettled;
        setRed(second, !settled);
        texts->addWidget(second);
        line->addLayout(texts, 1);
        if (p.depth.v && !settled) {
            auto* confirm = wizardButton(photoQText("CONFIRM"), "", rowWidget);
            confirm->setObjectName(QStringLiteral("photoConfirm%1").arg(i));
            const std::string id = p.pointId;
            connect(confirm, &QPushButton::clicked, this, [this, id] {
                if (!built_) {
                    return;
                }
                for (auto& point : built_->draft.points) {
                    if (point.pointId == id) {
                        point.depth.confirmed = true;
                        point.distance.confirmed = point.distance.v.has_value();
                    }
                }
                rebuildCheckRows();
                refreshCheck();
            });
            line->addWidget(confirm);
        }
        checkRows_->addWidget(rowWidget);
    }
}

void PhotoPlanWizard::refreshCheck() {
    const auto scale = model_.scale();
    routeBad_->setVisible(!built_);
    checkCanvas_->setVisible(built_.has_value());
    checkLen_->setVisible(built_.has_value());
    std::vector<std::string> ids;
    if (built_) {
        for (const auto& p : built_->points) {
            ids.push_back(p.id);
        }
    }
    const bool ready = built_ && ostrakel::VizuPhotoPlan::canCalculate(built_->draft, ids);
    createNeed_->setVisible(built_ && !ready);
    create_->setVisible(built_.has_value());
    create_->setEnabled(ready);
    if (built_ && scale) {
        const auto pixels = pixelsOf(model_.route());
        checkLen_->setText(qs(routeLengthText(pixels, *scale)));
    }
    checkCanvas_->update();
}

void PhotoPlanWizard::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, photoQText("SHOT_FILE"), {},
        QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{18700})) +
            QStringLiteral(" (*.jpg *.jpeg *.png *.gif *.webp *.bmp *.tif *.tiff)"));
    if (!path.isEmpty()) {
        model_.loadFile(path);
    }
}

void PhotoPlanWizard::reject() {
    if (!guard_->holds()) {
        QDialog::reject();
    }
}

void PhotoPlanWizard::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void PhotoPlanWizard::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        event->ignore();
        return;
    }
    model_.loadFile(urls.front().toLocalFile());
    event->acceptProposedAction();
}

} // namespace trevanor
