// The sheet in which the diver manages the photos under the cave wizard's plan and section maps.
#include "trevanor/cave/wizard/vizu_board_settings_sheet.hpp"

#include "trevanor/cave/board/vizu_board.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/drawing/vizu_backdrop_folder.hpp"
#include "ostrakel/text/i18n.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScrollArea>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

using Rebuild::q;

namespace {

// The result is a reference into `data`, so it must not outlive it. An empty optional means that
// view has no drawing; the constructor then builds no rows for it and `calibrate` does nothing.
const std::optional<ostrakel::VizuDraw::Drawing>& drawingOf(const VizuBoardData& data,
                                                            bool section) {
    return section ? data.views.section : data.views.plan;
}

// For use inside a board state change: assigning to or resetting the returned optional edits the
// photo of that view in place.
std::optional<VizuBackdropState>& slot(VizuBoardUI::Fields& f, bool section) {
    return section ? f.sectionBackdrop : f.planBackdrop;
}

const std::optional<VizuBackdropState>& slot(const VizuBoardUI::Fields& f, bool section) {
    return section ? f.sectionBackdrop : f.planBackdrop;
}

QPushButton* rowButton(int textId, const char* name, QWidget* parent) {
    auto* button = new QPushButton(Catalog::text(textId), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default, so a focused row button would otherwise take the
    // Enter key away from the close button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

VizuBoardSettingsSheet::VizuBoardSettingsSheet(VizuBoardData board, VizuBoardUI& ui,
                                               VizuBoardActions actions, QWidget* parent)
    : QDialog(parent), data_(std::move(board)), ui_(&ui), actions_(std::move(actions)) {
    setObjectName("vizu.settings");
    const QString title = q(VizuUxText::text("PHOTO_TITLE"));
    setWindowTitle(title);
    setMinimumSize(480, 480);
    resize(560, 620);

    auto* column = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    auto* heading = new QLabel(title, this);
    heading->setObjectName("vizu.settings.title");
    TextStyles::headline(heading);
    toolbar->addWidget(heading, 1);
    auto* close = new QPushButton(Catalog::text(420), this);
    close->setObjectName("vizu.settings.close");
    close->setDefault(true);
    // Only the flag is cleared here. The sheet goes away when the `changed` signal reaches
    // `refresh`, so the board state stays the single word on whether it is open.
    connect(close, &QPushButton::clicked, this, [this] {
        if (ui_) {
            ui_->change([](VizuBoardUI::Fields& f) { f.settingsOpen = false; });
        }
    });
    toolbar->addWidget(close);
    column->addLayout(toolbar);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* group = new QGroupBox(title);
    group->setObjectName("vizu.settings.form");
    auto* rows = new QVBoxLayout(group);
    rows->setSpacing(14);
    // The plan comes first, so its rows stand above those of the section map. A view without a
    // drawing leaves its `Rows` with null pointers, which `refresh` recognises by the missing
    // `box`.
    for (const bool section : {false, true}) {
        if (drawingOf(data_, section)) {
            rows->addWidget(buildRows(section, section ? section_ : plan_));
        }
    }
    note_ = new QLabel(group);
    note_->setObjectName("vizu.photo.note");
    TextStyles::caption(note_);
    note_->setWordWrap(true);
    QPalette accent = note_->palette();
    accent.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    note_->setPalette(accent);
    rows->addWidget(note_);
    auto* explain = new QLabel(Catalog::text(2753), group);
    explain->setObjectName("vizu.settings.explain");
    TextStyles::note(explain);
    rows->addWidget(explain);
    rows->addStretch(1);
    scroll->setWidget(group);
    column->addWidget(scroll, 1);

    // The signal reports later changes only, so the first texts and button states need the direct
    // call below. The sheet is not visible yet at that point, so this call cannot close it even
    // when `settingsOpen` is false.
    connect(&ui, &VizuBoardUI::changed, this, &VizuBoardSettingsSheet::refresh);
    refresh();
}

// Fills `rows` for one view and returns its box, which has no parent until the caller's layout
// takes it. Each handler captures `section` by value, so the same methods serve both views.
QWidget* VizuBoardSettingsSheet::buildRows(bool section, Rows& rows) {
    rows.box = new QWidget;
    rows.box->setObjectName(section ? "vizu.photo.section" : "vizu.photo.plan");
    auto* column = new QVBoxLayout(rows.box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(Catalog::text(section ? 2732 : 2731), rows.box);
    QFont semibold = title->font();
    semibold.setWeight(QFont::DemiBold);
    title->setFont(semibold);
    column->addWidget(title);

    auto* file = rowButton(2722, "vizu.photo.file", rows.box);
    connect(file, &QPushButton::clicked, this, [this, section] { choose(section); });
    column->addWidget(file);
    rows.calibrate = rowButton(2723, "vizu.photo.calibrate", rows.box);
    connect(rows.calibrate, &QPushButton::clicked, this, [this, section] { calibrate(section); });
    column->addWidget(rows.calibrate);
    rows.rotate = rowButton(2752, "vizu.photo.rotate", rows.box);
    connect(rows.rotate, &QPushButton::clicked, this, [this, section] { rotate(section); });
    column->addWidget(rows.rotate);
    rows.remove = rowButton(2727, "vizu.photo.clear", rows.box);
    rows.remove->setStyleSheet(
        QStringLiteral("color: %1").arg(VizuColours::red.in(palette()).name()));
    connect(rows.remove, &QPushButton::clicked, this, [this, section] { remove(section); });
    column->addWidget(rows.remove);
    return rows.box;
}

void VizuBoardSettingsSheet::refresh() {
    if (!ui_) {
        return;
    }
    const auto& f = ui_->fields();
    for (const bool section : {false, true}) {
        const Rows& rows = section ? section_ : plan_;
        if (!rows.box) {
            continue;
        }
        // These three buttons act on a photo that is already there. The file button is left out,
        // because it must stay in reach for picking the first one.
        const bool shown = slot(f, section).has_value();
        rows.calibrate->setVisible(shown);
        rows.rotate->setVisible(shown);
        rows.remove->setVisible(shown);
    }
    note_->setText(q(f.note.value_or("")));
    note_->setVisible(f.note.has_value() && !f.note->empty());
    // The visibility test keeps this from running in the constructor or again after the sheet is
    // hidden. The base class is named outright, so the call does nothing but end the dialog.
    if (!f.settingsOpen && isVisible()) {
        QDialog::accept();
    }
}

// Escape and the window's close button arrive here. With the flag set, clearing it normally ends
// the dialog as accepted through `refresh`; the plain reject below then runs only if the sheet is
// still visible, as when the flag was false already.
void VizuBoardSettingsSheet::reject() {
    if (ui_ && ui_->fields().settingsOpen) {
        // The state change closes the sheet through `refresh`.
        ui_->change([](VizuBoardUI::Fields& f) { f.settingsOpen = false; });
    }
    if (isVisible()) {
        QDialog::reject();
    }
}

QStringList VizuBoardSettingsSheet::imageFilters() {
    // The first filter is the one the dialog opens with: every type the app reads, so that a
    // PNG or JPEG photo is never hidden behind the first type in the list.
    QStringList patterns;
    // Lower-casing can make two format names equal, so duplicates are taken out after it. A format
    // "PNG" becomes the pattern "*.png".
    for (const auto& format : QImageReader::supportedImageFormats()) {
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    }
    patterns.removeDuplicates();
    QStringList filters{
        q(VizuUxText::text("IMAGES_ALL", patterns.join(QLatin1Char(' ')).toStdString()))};
    for (const auto& pattern : patterns) {
        // `mid(2)` cuts the leading "*." off again, so "*.png" turns into the filter "PNG
        // (*.png)".
        filters << pattern.mid(2).toUpper() + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

// There are three outcomes: none when the dialog is dismissed, `failed` when it was accepted
// without a usable file, and otherwise a local path for `readPicture`.
std::optional<VizuBoardSettingsSheet::Picked> VizuBoardSettingsSheet::chooseImage(QWidget* parent) {
    QFileDialog dialog(parent, Catalog::text(2722));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(imageFilters());
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const auto urls = dialog.selectedUrls();
    // `QFile` opens the picture by its path, so an address that is not a local file counts as a
    // failed pick rather than as a cancelled one.
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return Picked{{}, true};
    }
    return Picked{urls.first().toLocalFile(), false};
}

std::optional<QByteArray> VizuBoardSettingsSheet::readPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    constexpr auto cap = static_cast<qint64>(ostrakel::VizuBackdropFolder::maxImageBytes) + 1;
    QByteArray bytes = file.read(cap);
    // `read` returns an empty array both for an empty file and after an error, so only the error
    // state tells the two apart.
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
}

void VizuBoardSettingsSheet::choose(bool section) {
    // Set before the chooser runs, because the chooser blocks until the diver is done and
    // `importFor` has to answer meanwhile. An empty chooser behaves like a dismissed dialog.
    importFor_ = section;
    const auto result = chooser_ ? chooser_(this) : std::nullopt;
    picked(result);
}

void VizuBoardSettingsSheet::picked(const std::optional<Picked>& result) {
    // Taken before it is cleared, so a photo picked for the section map lands there.
    const bool section = importFor_.value_or(false);
    importFor_.reset();
    // The board state is tested after the picker has closed, since its event loop may have run for
    // long and the guarded pointer turns null if the board went away.
    if (!result || !ui_) {
        return;
    }
    if (result->failed) {
        ui_->change([](VizuBoardUI::Fields& f) { f.note = ostrakel::I18n::text(2755); });
        return;
    }
    auto bytes = readPicture(result->path);
    if (!bytes) {
        ui_->change([](VizuBoardUI::Fields& f) { f.note = ostrakel::I18n::text(2729); });
    }
    VizuBoard::ingest(section, std::move(bytes), data_, *ui_, actions_.backdrops);
}

void VizuBoardSettingsSheet::calibrate(bool section) {
    const auto& drawing = drawingOf(data_, section);
    if (!drawing || !ui_) {
        return;
    }
    const int count = static_cast<int>(data_.vizu.points.size());
    const auto selected = ui_->fields().selected;
    // A selected point is used only from the second one on; otherwise the last point is. With 5
    // points, selection 3 gives 3, while selection 0, selection 7 or none gives 4. Without points
    // the result is 0.
    const int b =
        selected && *selected >= 1 && *selected < count ? *selected : std::max(count - 1, 0);
    const auto planId = ui_->fields().planId;
    // The stored calibration is dropped as well as the one on the board; the picture itself is
    // kept. A plan without an id has nothing stored to clear.
    if (planId && actions_.backdrops) {
        actions_.backdrops->clearMeta(*planId, section);
    }
    const double width = drawing->width;
    const double height = drawing->height;
    // Everything changes in one step, so listeners never see the new calibration with the old map
    // or placement. The map mode switches to the view being calibrated, and clearing
    // `settingsOpen` closes this sheet so that the map can be tapped.
    ui_->change([&](VizuBoardUI::Fields& f) {
        auto& backdrop = slot(f, section);
        if (backdrop) {
            backdrop = VizuBackdropState::fitted(backdrop->image, width, height);
        }
        f.calib = VizuCalib{section, 1, std::nullopt, 0, b};
        f.note.reset();
        f.mapMode = section ? 1 : 0;
        f.settingsOpen = false;
    });
}

void VizuBoardSettingsSheet::rotate(bool section) {
    if (!ui_) {
        return;
    }
    // The picture to turn is read from the store under the plan's id, so without an id there is
    // nothing to work on.
    const auto planId = ui_->fields().planId;
    if (!planId) {
        return;
    }
    // The size is copied out now because the sheet, and `data_` with it, may be gone before the
    // worker finishes. For the same reason the task captures no `this`, only a guarded board
    // pointer and its own copy of the store handle.
    std::optional<std::pair<double, double>> size;
    if (const auto& drawing = drawingOf(data_, section)) {
        size.emplace(drawing->width, drawing->height);
    }
    QPointer<VizuBoardUI> board = ui_;
    workPool().start([board, section, size, id = *planId, store = actions_.backdrops]() {
        // Stays empty if there is no store or if loading, turning or storing fails. All these
        // cases end in the same note below.
        std::optional<QImage> image;
        if (store) {
            if (auto stored = store->loadImage(id, section)) {
                if (auto turned = VizuBackdropStore::rotated(*stored)) {
                    image = store->store(id, section, *turned);
                }
            }
        }
        // The board state belongs to the main thread, so the result is queued there. The
        // application object is the receiver, which lets the result arrive even after this sheet
        // was closed.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [board, section, size, id, image = std::move(image)]() mutable {
                // A board moved on to another plan must not show this plan's photo.
                if (!board || board->fields().planId != id) {
                    return;
                }
                if (image && !image->isNull() && size) {
                    auto state =
                        VizuBackdropState::fitted(std::move(*image), size->first, size->second);
                    board->change([&](VizuBoardUI::Fields& f) {
                        slot(f, section) = std::move(state);
                        f.note.reset();
                    });
                } else {
                    board->change(
                        [](VizuBoardUI::Fields& f) { f.note = ostrakel::I18n::text(2755); });
                }
            },
            Qt::QueuedConnection);
    });
}

void VizuBoardSettingsSheet::remove(bool section) {
    if (!ui_) {
        return;
    }
    const auto planId = ui_->fields().planId;
    // The photo leaves the board first, even for a plan that has no id; the stored copy is cleared
    // only where an id and a store exist.
    ui_->change([&](VizuBoardUI::Fields& f) { slot(f, section).reset(); });
    if (planId && actions_.backdrops) {
        actions_.backdrops->clear(*planId, section);
    }
}

} // namespace trevanor
