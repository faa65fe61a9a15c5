// The frame the atlas plan and scheme screens share.
#include "trevanor/atlas/vizu_atlas_image_page.hpp"

#include "trevanor/atlas/atlas_caption.hpp"
#include "trevanor/atlas/vizu_atlas_zoomer.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "ostrakel/atlas/vizu_atlas_facts.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace trevanor::detail {

namespace {

// Lays out a page with a title, a zoom viewer and a scrolling block of notes, and loads the
// viewer's image after the page is on screen. Derived screens pass the head texts and a load
// function to the constructor, then fill the notes with addLine() and addLinks(). The notes layout
// ends in a stretch, and new entries go in just before it, so they appear in the order of the
// calls. A show event queues the load, and the result is kept once an image has come.
QFont scaled(QFont font, double factor, QFont::Weight weight) {
    font.setPointSizeF(font.pointSizeF() * factor);
    font.setWeight(weight);
    return font;
}

/// Asks for no more than its minimum, so a short page gives its height to the viewer first.
class NotesArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The height is the 170 set in the constructor, however long the notes are. Space beyond that
    // comes from the layout's stretch factor.
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), minimumHeight()}; }
};

} // namespace

// The load function is stored here and called later, so it must be callable and whatever it
// captures must live as long as the page.
VizuAtlasImagePage::VizuAtlasImagePage(const ostrakel::VizuAtlasText& tx, Head head,
                                       std::function<QImage()> load, QWidget* parent)
    : QWidget(parent), load_(std::move(load)) {
    setWindowTitle(head.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 6, 12, 12);
    column->setSpacing(10);

    auto* title = new QLabel(head.title, this);
    title->setObjectName(QStringLiteral("atlas-title"));
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    title->setFont(scaled(title->font(), 1.25, QFont::Bold));
    column->addWidget(title);
    auto* place = new AtlasCaption(head.place, this);
    place->setObjectName(QStringLiteral("atlas-place"));
    column->addWidget(place);
    if (!head.overline.isEmpty()) {
        auto* overline = new QLabel(head.overline, this);
        overline->setObjectName(QStringLiteral("atlas-overline"));
        overline->setTextFormat(Qt::PlainText);
        overline->setFont(scaled(overline->font(), 0.8, QFont::DemiBold));
        overline->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(overline);
    }

    zoomer_ = new VizuAtlasZoomer(tx, head.width, head.height, head.label, this);
    column->addWidget(zoomer_);

    auto* scroll = new NotesArea(this);
    scroll->setObjectName(QStringLiteral("atlas-notes"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(170);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* notes = new QWidget(scroll);
    block_ = new QVBoxLayout(notes);
    block_->setContentsMargins(0, 0, 0, 0);
    block_->setSpacing(6);
    block_->addStretch(1); // lines go above it, so a short block stays at the top
    scroll->setWidget(notes);
    column->addWidget(scroll, 1);
}

QLabel* VizuAtlasImagePage::addLine(const std::string& text, Style style, const char* name) {
    QWidget* notes = block_->parentWidget();
    QLabel* label = nullptr;
    switch (style) {
    case Style::caption:
        label = new AtlasCaption(q(text), notes);
        break;
    case Style::plain:
    case Style::headline:
    case Style::bold:
        label = new QLabel(q(text), notes);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        if (style != Style::plain) {
            label->setFont(scaled(label->font(), style == Style::headline ? 1.08 : 1.0,
                                  style == Style::headline ? QFont::DemiBold : QFont::Bold));
        }
        break;
    }
    label->setObjectName(QString::fromLatin1(name));
    // The stretch is the last item, so count() - 1 is the place right before it: 0 in an empty
    // block, 2 once two lines are in.
    block_->insertWidget(block_->count() - 1, label);
    return label;
}

void VizuAtlasImagePage::addLinks(
    const std::vector<std::pair<const char*, std::optional<std::string>>>& links,
    const std::vector<std::string>& titles) {
    QWidget* notes = block_->parentWidget();
    auto* row = new QWidget(notes);
    row->setObjectName(QStringLiteral("atlas-links"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    // Links and titles are paired by index, and the shorter list ends the row.
    for (std::size_t i = 0; i < links.size() && i < titles.size(); ++i) {
        const auto safe = ostrakel::VizuAtlas::safeURL(links[i].second);
        if (!safe) {
            continue;
        }
        auto* link = new QLabel(row);
        link->setObjectName(QString::fromLatin1(links[i].first));
        link->setTextFormat(Qt::RichText);
        // The two-argument arg() fills both markers in one pass. With chained calls an escape such
        // as %1F inside the address would be taken for a marker. Both texts are escaped because
        // the label reads them as rich text.
        link->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                          .arg(q(*safe).toHtmlEscaped(), q(titles[i]).toHtmlEscaped()));
        link->setOpenExternalLinks(true);
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        link->setToolTip(q(*safe));
        line->addWidget(link, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    block_->insertWidget(block_->count() - 1, row);
}

void VizuAtlasImagePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A loaded image is kept over later shows; a failed load leaves it null, so the next show
    // tries again.
    if (!image_.isNull()) {
        return;
    }
    // After the show, so the page appears at once with its empty viewer.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the page may have been hidden, or shown twice, before the timer
        // fired. Having the page as context drops the call if the page is gone.
        if (!image_.isNull() || !isVisible()) {
            return;
        }
        image_ = load_();
        missing_ = image_.isNull();
        // A null image is passed on too, and the missing flag tells the viewer that loading has
        // been tried.
        zoomer_->setImage(image_);
        zoomer_->setMissing(missing_);
    });
}

} // namespace trevanor::detail
