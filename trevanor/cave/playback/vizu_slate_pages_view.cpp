// The underwater slate of a cave plan as its printed pages: format, emergency part, exports.
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"

#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/drawing/vizu_draw_render.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/atomic_file.hpp"
#include "trevanor/cave/vizu_map_body.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/plan_print_drawings.hpp"
#include "trevanor/platform/save_place.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace trevanor {

namespace {

using ostrakel::TextId;
using ostrakel::VizuSlateFormat;

constexpr TextId formatLabel{2275};
constexpr TextId formatA5{2276};
constexpr TextId formatTwoColumn{2277};
constexpr TextId formatBigFont{2278};
constexpr TextId emergencyLabel{2279};
constexpr TextId pdfTitle{2280};
constexpr TextId pngTitle{2281};
constexpr TextId pageCount{2282};
constexpr TextId savedText{865};
constexpr TextId couldNotSave{846};
constexpr TextId pngSaved{11650};
constexpr TextId pageNotDrawn{11651};
constexpr TextId noPages{11652};
constexpr TextId readOnlyWhy{27401};

constexpr double pngDpi = 200;
constexpr int previewWidth = 560;
constexpr int previewMinWidth = 120;

QString t(TextId id) {
    return q(ostrakel::I18n::text(id));
}

VizuSlateFormat currentFormat(const ostrakel::PlanInput& input) {
    if (input.vizu && input.vizu->slate) {
        return input.vizu->slate->format;
    }
    return VizuSlateFormat::a5;
}

bool currentEmergency(const ostrakel::PlanInput& input) {
    if (input.vizu && input.vizu->slate) {
        return input.vizu->slate->emergency;
    }
    return true;
}

} // namespace

VizuSlatePagesView::VizuSlatePagesView(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
                                       bool readOnly, Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), result_(std::move(result)), readOnly_(readOnly),
      edit_(std::move(edit)) {
    setObjectName("vizu.slate.pages");
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);

    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(t(formatLabel), this));
    format_ = new QComboBox(this);
    format_->setObjectName("vizu.slate.format");
    format_->addItem(t(formatA5), int(VizuSlateFormat::a5));
    format_->addItem(t(formatTwoColumn), int(VizuSlateFormat::twoColumn));
    format_->addItem(t(formatBigFont), int(VizuSlateFormat::bigFont));
    format_->setEnabled(!readOnly_);
    formatRow->addWidget(format_);
    formatRow->addStretch(1);
    column->addLayout(formatRow);
    connect(format_, &QComboBox::activated, this, [this](int index) {
        const auto chosen = VizuSlateFormat(format_->itemData(index).toInt());
        if (edit_) {
            edit_([chosen](ostrakel::PlanInput& plan) {
                plan = ostrakel::VizuMaxEdit::setSlate(plan, chosen, std::nullopt);
            });
        }
    });

    emergency_ = new QCheckBox(t(emergencyLabel), this);
    emergency_->setObjectName("vizu.slate.emergency");
    emergency_->setEnabled(!readOnly_);
    column->addWidget(emergency_);
    // A greyed control with no reason reads as broken: the sheet says where the two are set.
    if (readOnly_) {
        auto* why = new QLabel(t(readOnlyWhy), this);
        why->setObjectName("vizu.slate.readOnlyWhy");
        why->setWordWrap(true);
        column->addWidget(why);
        format_->setToolTip(why->text());
        emergency_->setToolTip(why->text());
    }
    connect(emergency_, &QCheckBox::clicked, this, [this](bool on) {
        if (edit_) {
            edit_([on](ostrakel::PlanInput& plan) {
                plan = ostrakel::VizuMaxEdit::setSlate(plan, std::nullopt, on);
            });
        }
    });

    count_ = new QLabel(this);
    count_->setObjectName("vizu.slate.count");
    QPalette grey = count_->palette();
    grey.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    count_->setPalette(grey);
    column->addWidget(count_);

    auto* buttons = new QHBoxLayout;
    auto* pdf = new QPushButton(t(pdfTitle), this);
    pdf->setObjectName("vizu.slate.pdf");
    connect(pdf, &QPushButton::clicked, this, [this] {
        const QString suggested = q(proposedFile("pdf"));
        const QString path = QFileDialog::getSaveFileName(
            this, t(pdfTitle), SavePlace::proposed(suggested), QStringLiteral("PDF (*.pdf)"));
        if (!path.isEmpty()) {
            exportPdf(path.toStdString());
        }
    });
    auto* png = new QPushButton(t(pngTitle), this);
    png->setObjectName("vizu.slate.png");
    connect(png, &QPushButton::clicked, this, [this] {
        // A file name, as for the PDF: a folder chooser refuses a name it does not know yet.
        const QString suggested = q(proposedFile("png"));
        const QString path = QFileDialog::getSaveFileName(
            this, t(pngTitle), SavePlace::proposed(suggested), QStringLiteral("PNG (*.png)"));
        if (!path.isEmpty()) {
            exportPngAs(path.toStdString());
        }
    });
    auto* printButton = new QPushButton(q(VizuPlaybackText::text("PRINT")), this);
    printButton->setObjectName("vizu.slate.print");
    connect(printButton, &QPushButton::clicked, this, &VizuSlatePagesView::print);
    buttons->addWidget(pdf);
    buttons->addWidget(png);
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    column->addLayout(buttons);

    message_ = new QLabel(this);
    message_->setObjectName("vizu.slate.message");
    message_->setWordWrap(true);
    message_->setVisible(false);
    column->addWidget(message_);

    // The previews take the width the view is given. Their box states its least width: left to
    // the layout, the previews' last size would become the view's least width, and the view
    // could never narrow again.
    auto* previewBox = new QWidget(this);
    previewBox->setMinimumWidth(previewMinWidth);
    previews_ = new QVBoxLayout(previewBox);
    previews_->setContentsMargins(0, 0, 0, 0);
    previews_->setSpacing(10);
    column->addWidget(previewBox);
    column->addStretch(1);
    rebuild();
}

void VizuSlatePagesView::setPlan(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result) {
    input_ = std::move(input);
    result_ = std::move(result);
    rebuild();
}

void VizuSlatePagesView::rebuild() {
    const VizuSlateFormat format = currentFormat(input_);
    format_->setCurrentIndex(format_->findData(int(format)));
    emergency_->setChecked(currentEmergency(input_));

    // The pages carry the plan's name as the screens show it: in the diver's units and words.
    const ostrakel::PlanInput named = shownInput();
    const std::string slate = ostrakel::PlatformWording::gasWords(
        ostrakel::VizuInventorySheet::slate(named, result_), named);
    pages_ = ostrakel::PrintFailMark::drawings(
        ostrakel::VizuMaxSlate::pages(named, result_, format, slate, true),
        ostrakel::PrintFailMark::fails(result_));
    count_->setText(q(ostrakel::I18n::text(pageCount, std::int64_t(pages_.size()))));

    while (QLayoutItem* item = previews_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(previews_);
    frames_.clear();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QString("vizu.slate.page.%1").arg(i + 1));
        QColor line = palette().color(QPalette::PlaceholderText);
        line.setAlphaF(0.4f);
        frame->setStyleSheet(
            QString("QFrame#%1 { border: 1px solid %2; border-radius: 2px; }")
                .arg(frame->objectName().replace('.', "\\."), line.name(QColor::HexArgb)));
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(1, 1, 1, 1);
        inner->addWidget(new VizuDrawingView(pages_[i], true, frame));
        previews_->addWidget(frame, 0, Qt::AlignHCenter);
        frames_.push_back(frame);
    }
    sizePreviews();
}

void VizuSlatePagesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    sizePreviews();
}

void VizuSlatePagesView::sizePreviews() {
    // Each page keeps its paper's proportions at the width the view leaves, at most 560.
    const QMargins margins = layout()->contentsMargins();
    const int width =
        std::clamp(this->width() - margins.left() - margins.right(), previewMinWidth, previewWidth);
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const double aspect = std::max(1.0, pages_[i].width) / std::max(1.0, pages_[i].height);
        const double height = std::clamp((width - 2) / aspect, 1.0, 20000.0);
        frames_[i]->setFixedSize(width, int(std::lround(height)) + 2);
    }
}

std::string VizuSlatePagesView::proposedFile(std::string_view extension) const {
    return PlanFileName::proposed(shownInput().name, extension);
}

ostrakel::PlanInput VizuSlatePagesView::shownInput() const {
    ostrakel::PlanInput named = input_;
    named.name = ostrakel::PlanCodes::shownName(input_);
    return named;
}

void VizuSlatePagesView::say(const Said& said, bool failed) {
    QPalette p = message_->palette();
    p.setColor(QPalette::WindowText,
               failed ? VizuColours::red.in(palette()) : palette().color(QPalette::WindowText));
    message_->setPalette(p);
    message_->setText(q(said.shown()));
    // Said once: in the window's notices when there are any, else under the buttons.
    message_->setVisible(!tell_);
    if (tell_) {
        tell_(said);
    }
}

void VizuSlatePagesView::tellBy(Tell tell) {
    tell_ = std::move(tell);
    if (tell_) {
        message_->setVisible(false);
    }
}

QString VizuSlatePagesView::message() const {
    return message_->text();
}

bool VizuSlatePagesView::exportPdf(const std::filesystem::path& path) {
    const std::string bytes = ostrakel::VizuDrawRender::pdf(pages_);
    if (bytes.empty()) {
        say(Said::text(noPages), true);
        return false;
    }
    try {
        ostrakel::AtomicFile::write(path, bytes);
    } catch (const std::exception& e) {
        say(Said::text(couldNotSave, std::string(e.what())), true);
        return false;
    }
    say(Said::text(savedText, path.filename().string()), false);
    return true;
}

bool VizuSlatePagesView::exportPng(const std::filesystem::path& folder) {
    return writePngs(folder, PlanFileName::base(shownInput().name), false);
}

bool VizuSlatePagesView::exportPngAs(const std::filesystem::path& file) {
    auto stem = file.filename();
    if (stem.extension() == ".png" || stem.extension() == ".PNG") {
        stem = stem.stem();
    }
    return writePngs(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path(),
                     stem.string(), true);
}

bool VizuSlatePagesView::writePngs(const std::filesystem::path& folder, const std::string& base,
                                   bool single) {
    if (pages_.empty()) {
        say(Said::text(noPages), true);
        return false;
    }
    std::vector<Said> failures;
    std::vector<Said> names;
    std::int64_t written = 0;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const std::int64_t number = std::int64_t(i) + 1;
        const auto bytes = ostrakel::VizuDrawRender::png(pages_[i], pngDpi, false);
        if (!bytes) {
            failures.push_back(Said::text(pageNotDrawn, number));
            continue;
        }
        // One page keeps the name chosen; more are numbered from 1 beside it.
        const std::string name = single && pages_.size() == 1
                                     ? base + ".png"
                                     : base + "-" + std::to_string(number) + ".png";
        try {
            ostrakel::AtomicFile::write(folder / name, *bytes);
            names.push_back(Said::asGiven(name));
            ++written;
        } catch (const std::exception& e) {
            failures.push_back(Said::text(couldNotSave, std::string(e.what())));
        }
    }
    if (!failures.empty()) {
        say(Said::joined(std::move(failures), "\n"), true);
        return false;
    }
    say(Said::joined(
            {Said::text(pngSaved, written, folder.string()), Said::joined(std::move(names), ", ")},
            "\n"),
        false);
    return true;
}

void VizuSlatePagesView::print() {
    try {
        PlanPrint::printDrawings(pages_, shownInput().name, false, this);
    } catch (const std::exception& e) {
        PlanPrint::alert(e.what(), this);
    }
}

} // namespace trevanor
