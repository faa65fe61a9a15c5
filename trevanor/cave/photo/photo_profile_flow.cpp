// Depths for the traced route read off a second picture: the cave's drawn profile, with its
// depth and distance scales marked by clicks and its line traced.
#include "trevanor/cave/photo/photo_profile_flow.hpp"

#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"
#include "trevanor/widgets/photo_canvas.hpp"

#include "ostrakel/cave/photo/vizu_photo_build.hpp"
#include "ostrakel/cave/photo/vizu_photo_measure.hpp"
#include "ostrakel/cave/photo/vizu_photo_snap.hpp"
#include "ostrakel/text/units.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor {

namespace {

namespace PP = ostrakel::VizuPhotoPlan;
using ostrakel::UnitQuantity;
namespace Units = ostrakel::Units;

// Both tables are indexed by mode_: 0 marks the depth scale, 1 the distance scale, 2 the cave
// line. The same numbers are the button ids and are tested in tap() and refresh(), so a new order
// must be carried through all of them.
constexpr const char* modeKeys[] = {"PROFILE_MODE_D", "PROFILE_MODE_X", "PROFILE_MODE_L"};
constexpr const char* hintKeys[] = {"PROFILE_AXIS_D", "PROFILE_AXIS_X", "PROFILE_LINE"};

// The number n goes into the placeholder text, to tell the first mark's value from the second's.
// The parent owns the field.
QLineEdit* valueField(const char* name, int n, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(QString::fromStdString(photoText("PROFILE_VALUE", n)));
    field->setMaxLength(10);
    return field;
}

/// A typed value in display units as metres; not-a-number for text that is no number.
double metres(const QLineEdit* field, UnitQuantity quantity) {
    // Zero would pass for a real reading, such as the surface, so unreadable text gives
    // not-a-number instead.
    const auto typed = photoNumber(field->text());
    return typed ? Units::metricFromDisplay(*typed, quantity) : std::nan("");
}

} // namespace

// The model is kept by reference and must outlive this widget. The pick button and the message sit
// outside flow_, so they stay usable while refresh() hides the rest for want of a picture.
PhotoProfileFlow::PhotoProfileFlow(PhotoPlanModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("photoProfileFlow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    auto* pick = new QPushButton(photoQText("PROFILE_PICK"), this);
    pick->setObjectName(QStringLiteral("photoProfile"));
    // Buttons inside a dialog are auto-default unless told otherwise, and Enter in a value field
    // could then press one. The other push buttons here switch it off for the same reason.
    pick->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, &PhotoProfileFlow::choose);
    column->addWidget(pick, 0, Qt::AlignLeft);
    msg_ = new QLabel(this);
    msg_->setObjectName(QStringLiteral("photoProfileMsg"));
    msg_->setWordWrap(true);
    msg_->hide();
    column->addWidget(msg_);

    flow_ = new QWidget(this);
    auto* inner = new QVBoxLayout(flow_);
    inner->setContentsMargins(0, 0, 0, 0);
    hint_ = new QLabel(flow_);
    hint_->setObjectName(QStringLiteral("photoProfileHint"));
    hint_->setWordWrap(true);
    inner->addWidget(hint_);
    auto* modes = new QHBoxLayout;
    modes->setSpacing(0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 3; ++i) {
        modes_[i] = new QPushButton(photoQText(modeKeys[i]), flow_);
        modes_[i]->setObjectName(QStringLiteral("photoProfileMode%1").arg(i));
        modes_[i]->setCheckable(true);
        modes_[i]->setAutoDefault(false);
        // The loop index becomes the button's id, which idClicked passes to setMode() as the new
        // mode.
        group->addButton(modes_[i], i);
        modes->addWidget(modes_[i]);
    }
    modes->addStretch(1);
    connect(group, &QButtonGroup::idClicked, this, &PhotoProfileFlow::setMode);
    inner->addLayout(modes);
    canvas_ = new PhotoCanvas(flow_);
    canvas_->setObjectName(QStringLiteral("photoProfileCanvas"));
    canvas_->setFixedHeight(380);
    connect(canvas_, &PhotoCanvas::tapped, this, &PhotoProfileFlow::tap);
    // The line is drawn first so that the dots lie on top of it. A larger white dot under each
    // coloured one leaves a rim that shows up on dark pictures.
    canvas_->setDraw([this](QPainter& painter, const PhotoCanvas::Mapping& map) {
        const QColor purple(142, 68, 173);
        if (lineTaps_.size() >= 2) {
            painter.setPen(QPen(purple, 4));
            // Joins each point to the one before it, so three clicks give two segments.
            for (std::size_t i = 1; i < lineTaps_.size(); ++i) {
                painter.drawLine(map(lineTaps_[i - 1]), map(lineTaps_[i]));
            }
        }
        for (const auto& p : dTaps_) {
            PhotoCanvas::dot(painter, map(p), Qt::white, 10);
            PhotoCanvas::dot(painter, map(p), QColor(230, 126, 34), 8);
        }
        for (const auto& p : xTaps_) {
            PhotoCanvas::dot(painter, map(p), Qt::white, 10);
            PhotoCanvas::dot(painter, map(p), QColor(22, 160, 133), 8);
        }
        for (const auto& p : lineTaps_) {
            PhotoCanvas::dot(painter, map(p), Qt::white, 7);
            PhotoCanvas::dot(painter, map(p), purple, 5);
        }
    });
    inner->addWidget(canvas_);
    // The box and fields are taken as references to the member pointers, so one call creates the
    // row and fills in the members that apply() and refresh() use.
    const auto row = [this](QWidget*& box, QLineEdit*& a, QLineEdit*& b, const char* nameA,
                            const char* nameB, UnitQuantity quantity) {
        box = new QWidget(flow_);
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        a = valueField(nameA, 1, box);
        b = valueField(nameB, 2, box);
        line->addWidget(a);
        line->addWidget(b);
        line->addWidget(new QLabel(QString::fromStdString(Units::label(quantity)), box));
    };
    row(depthRow_, d1_, d2_, "photoProfileD1", "photoProfileD2", UnitQuantity::depth);
    // Distances use the depth quantity too, so both rows carry the same unit label. apply()
    // converts them with that quantity, and the two places must change together.
    row(distanceRow_, x1_, x2_, "photoProfileX1", "photoProfileX2", UnitQuantity::depth);
    inner->addWidget(depthRow_);
    inner->addWidget(distanceRow_);
    undo_ = new QPushButton(photoQText("ROUTE_UNDO"), flow_);
    undo_->setObjectName(QStringLiteral("photoProfileUndo"));
    undo_->setAutoDefault(false);
    connect(undo_, &QPushButton::clicked, this, &PhotoProfileFlow::undo);
    inner->addWidget(undo_, 0, Qt::AlignLeft);
    auto* applyButton = new QPushButton(photoQText("PROFILE_APPLY"), flow_);
    applyButton->setObjectName(QStringLiteral("photoProfileApply"));
    applyButton->setAutoDefault(false);
    connect(applyButton, &QPushButton::clicked, this, &PhotoProfileFlow::apply);
    inner->addWidget(applyButton, 0, Qt::AlignLeft);
    column->addWidget(flow_);
    // Comes last because refresh() uses the hint, modes, rows, undo button and canvas made above.
    refresh();
}

void PhotoProfileFlow::choose() {
    const QString path = QFileDialog::getOpenFileName(
        this, photoQText("PROFILE_PICK"), QString(),
        QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{18700})) +
            QStringLiteral(" (*.png *.jpg *.jpeg *.gif *.webp *.bmp *.tif *.tiff *.heic)"));
    // A cancelled dialog gives an empty path, and the current picture and its marks stay.
    if (path.isEmpty()) {
        return;
    }
    // Only a regular file, size checked before a byte is read.
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > PhotoPlanModel::maxFileBytes ||
        !file.open(QIODevice::ReadOnly)) {
        open(std::nullopt);
        return;
    }
    // Asks for one byte over the limit so that a file which grew after the size check is noticed:
    // with a limit of 100, 101 bytes arrive and open() refuses them.
    open(file.read(PhotoPlanModel::maxFileBytes + 1));
}

void PhotoProfileFlow::open(const std::optional<QByteArray>& bytes) {
    std::optional<QImage> image;
    if (bytes && bytes->size() <= PhotoPlanModel::maxFileBytes) {
        image = VizuBackdropStore::decode(*bytes);
    }
    // No bytes, too many bytes and a failed decode all end here. The earlier picture, if there is
    // one, keeps its marks and stays in use.
    if (!image || image->isNull()) {
        say(photoText("SHOT_FAILED"), true);
        return;
    }
    // Marks are pixel positions in the old picture and mean nothing in the new one, so all three
    // lists are emptied and marking restarts with the depth scale.
    sheet_ = std::make_shared<PhotoSheet>(std::move(*image), false);
    dTaps_.clear();
    xTaps_.clear();
    lineTaps_.clear();
    mode_ = 0;
    msg_->hide();
    canvas_->setImage(sheet_->image());
    refresh();
}

// Switching modes keeps the marks, so the user can go back and forth between the scales and the
// line.
void PhotoProfileFlow::setMode(int mode) {
    mode_ = mode;
    refresh();
}

void PhotoProfileFlow::tap(PP::Px p) {
    if (!sheet_) {
        return;
    }
    // In line mode this reference names xTaps_ but is not used; those clicks go to lineTaps_
    // below.
    auto& marks = mode_ == 0 ? dTaps_ : xTaps_;
    if (mode_ == 0 || mode_ == 1) {
        if (marks.size() >= 2) {
            marks.clear(); // a third click starts a new pair
        }
        marks.push_back(p);
    } else if (const auto& gray = sheet_->gray()) {
        // With a gray picture at hand, a line click is passed through snap(), and otherwise the
        // raw click is kept. Scale marks are stored exactly as clicked.
        lineTaps_.push_back(PP::snap(p, *gray, 12, 60));
    } else {
        lineTaps_.push_back(p);
    }
    canvas_->update();
}

void PhotoProfileFlow::undo() {
    // Takes back line points alone; a scale pair is redone by clicking a third time. The test
    // matters because pop_back() on an empty vector is undefined.
    if (!lineTaps_.empty()) {
        lineTaps_.pop_back();
        canvas_->update();
    }
}

// Converts the marks to depths by giving depthAt() a route point's distance, the traced line and
// both axes. Nothing is written to the model until the checks before the loop have passed, so a
// failure there leaves it unchanged.
void PhotoProfileFlow::apply() {
    const std::string fail = photoText("PROFILE_FAIL");
    const auto scale = model_.scale();
    if (!scale) {
        say(fail, true);
        return;
    }
    // The build is needed here just for the distance of its points along the route, and the result
    // is dropped afterwards.
    const auto built = PP::build(model_.route(), *scale, model_.capture(), std::nullopt);
    if (!built || dTaps_.size() != 2 || xTaps_.size() != 2) {
        say(fail, true);
        return;
    }
    // Depth runs down the picture, so just the y of the two clicks counts. Clicks at (50, 100) and
    // (62, 300) with 0 and 20 typed in metres give an axis from 100 = 0 to 300 = 20; the sideways
    // drift of 12 pixels has no effect. The distance axis uses x in the same way.
    const PP::Axis depth{dTaps_[0].y, metres(d1_, UnitQuantity::depth), dTaps_[1].y,
                         metres(d2_, UnitQuantity::depth)};
    const PP::Axis along{xTaps_[0].x, metres(x1_, UnitQuantity::depth), xTaps_[1].x,
                         metres(x2_, UnitQuantity::depth)};
    // An empty or unreadable field arrives here as not-a-number inside its axis.
    if (!depth.valid() || !along.valid()) {
        say(fail, true);
        return;
    }
    // Worked out once from the depth axis and stored with all depths from this run.
    const double errM = PP::depthErrM(depth, 0);
    int counted = 0;
    const auto route = model_.route();
    // Built point i is paired with route point i, and the loop stops at the shorter list so that
    // neither is read past its end.
    for (std::size_t i = 0; i < route.size() && i < built->points.size(); ++i) {
        if (route[i].depth && route[i].depth->origin == PP::Origin::user) {
            continue; // typed by hand: never overwritten
        }
        const auto read = PP::depthAt(built->points[i].distanceM, lineTaps_, along, depth);
        // A point without a reading keeps the depth it had, or stays without one.
        if (!read) {
            continue;
        }
        // The photo origin lets a later run replace this value, so the line can be corrected and
        // applied again. It is stored unconfirmed.
        model_.setDepth(
            i,
            PP::Value{.v = *read, .errM = errM, .origin = PP::Origin::photo, .confirmed = false});
        ++counted;
    }
    // One stored reading is enough for success. Of five points, two typed by hand and one without
    // a reading leave a count of 2, while five typed by hand leave 0 and show the failure text.
    if (counted > 0) {
        say(photoText("PROFILE_DONE"), false);
    } else {
        say(fail, true);
    }
}

void PhotoProfileFlow::say(const std::string& text, bool failure) {
    msg_->setText(QString::fromStdString(text));
    // An empty style sheet removes the red left by an earlier failure, and the muted palette role
    // set next then applies.
    msg_->setStyleSheet(failure ? QStringLiteral("color: #c0392b;") : QString());
    msg_->setForegroundRole(failure ? QPalette::WindowText : QPalette::PlaceholderText);
    msg_->show();
}

// Sets what is visible from sheet_ and mode_ alone, so call it after changing either.
void PhotoProfileFlow::refresh() {
    flow_->setVisible(sheet_ != nullptr);
    hint_->setText(photoQText(hintKeys[mode_ >= 0 && mode_ < 2 ? mode_ : 2]));
    for (int i = 0; i < 3; ++i) {
        // Checking a button from code does not emit idClicked, so this cannot loop back into
        // setMode().
        modes_[i]->setChecked(i == std::min(std::max(mode_, 0), 2));
    }
    depthRow_->setVisible(mode_ == 0);
    distanceRow_->setVisible(mode_ == 1);
    undo_->setVisible(mode_ != 0 && mode_ != 1);
    canvas_->update();
}

} // namespace trevanor
