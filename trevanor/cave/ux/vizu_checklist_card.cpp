// The pre-dive gear checklist of a cave plan as a card of tick boxes.
#include "trevanor/cave/ux/vizu_checklist_card.hpp"

#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/symbols.hpp"
#include "trevanor/controls/text_styles.hpp"

#include "ostrakel/cave/nav/vizu_checklist.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::PlanInput;
using VizuUx::q;
namespace Checklist = ostrakel::VizuChecklist;

namespace {

// Shows a plan's gear checklist as self-painted tick rows, with the progress above them and
// buttons to share or clear below. The card keeps a copy of the plan and recreates its whole
// content in rebuild(), at construction and after each setInput(). A click does not alter that
// copy: it hands the host a function that makes the changed plan, and the new tick appears when
// the host passes the result to setInput(). The rows measure and paint their text with the same
// font and text box, so the two must change together.
constexpr int boxSize = 18;
constexpr int checklistGap = 8;

QString checklistText(std::string_view key) {
    return q(ostrakel::VizuInventoryText::text(key));
}

} // namespace

VizuChecklistRow::VizuChecklistRow(const QString& text, bool ticked, bool derived, QWidget* parent)
    : QAbstractButton(parent), ticked_(ticked), derived_(derived) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(text);
    setAccessibleDescription(ticked ? QStringLiteral("✓") : QString());
    // The button flips its own checked state on a click, but painting goes by ticked_, which is
    // fixed for the life of the row. The picture therefore changes only when rebuild() makes a new
    // row.
    setCheckable(true);
    setChecked(ticked);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Derived items are set in a heavier weight. Measuring and painting both take the font from here;
// with different fonts the wrapped lines could outgrow the row.
QFont VizuChecklistRow::textFont() const {
    QFont out = font();
    if (derived_) {
        out.setWeight(QFont::DemiBold);
    }
    return out;
}

// Leaves 26 pixels on the left, 18 for the box and 8 for the gap.
QRect VizuChecklistRow::textBox(const QRect& outer) const {
    return outer.adjusted(boxSize + checklistGap, 0, 0, 0);
}

// Wraps the text in a box of the given width and a height of 10000, large enough not to limit it,
// and adds 12 pixels of padding. Words 60 pixels tall need 72, unless vizuTallHeight is more.
int VizuChecklistRow::heightForWidth(int width) const {
    const QFontMetrics metrics(textFont());
    const QRect wrapped =
        metrics.boundingRect(textBox(QRect(0, 0, width, 10000)), Qt::TextWordWrap, text());
    return std::max(vizuTallHeight, wrapped.height() + 12);
}

QSize VizuChecklistRow::sizeHint() const {
    const QFontMetrics metrics(textFont());
    // Asks for the text on one line, up to 480 pixels in total. Text 300 wide gives 326; text 600
    // wide gives 480, which leaves 454 for the words, and the height is computed for that
    // wrapping.
    const int width = std::min(480, boxSize + checklistGap + metrics.horizontalAdvance(text()));
    return {width, heightForWidth(width)};
}

// Leaves at least 80 pixels for the words, so a narrow card wraps long items and is not forced to
// their full width.
QSize VizuChecklistRow::minimumSizeHint() const {
    return {boxSize + checklistGap + 80, vizuTallHeight};
}

void VizuChecklistRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect area = rect();
    const QFontMetrics metrics(textFont());
    const QRect words = metrics.boundingRect(textBox(area), Qt::TextWordWrap, text());
    // Centres the wrapped text as a block: words 20 pixels tall in a row of 48 start at 14. The
    // box and the text below both use this offset.
    const int top = (area.height() - words.height()) / 2;
    // The box sits on the first line of the text.
    const QRectF box(1, top + (metrics.height() - boxSize) / 2.0, boxSize - 2, boxSize - 2);
    if (ticked_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(VizuUx::accent());
        painter.drawRoundedRect(box, 3, 3);
        paintSymbol(painter, Symbol::checkmark, box.adjusted(3, 3, -3, -3), Qt::white);
    } else {
        painter.setPen(QPen(VizuUx::secondary(), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, 3, 3);
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(textFont());
    painter.drawText(textBox(area).adjusted(0, top, 0, 0), Qt::TextWordWrap | Qt::AlignLeft,
                     text());
}

VizuChecklistCard::VizuChecklistCard(PlanInput input, VizuUx::Edit edit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), edit_(std::move(edit)),
      share_([](const QString& words) {
          // The default target for sharing, in place until setShare() replaces it.
          if (auto* clipboard = QGuiApplication::clipboard()) {
              clipboard->setText(words);
          }
      }),
      outer_(new QVBoxLayout(this)) {
    setObjectName("vizu.checklist");
    outer_->setContentsMargins(12, 12, 12, 12);
    rebuild();
}

void VizuChecklistCard::setInput(PlanInput input) {
    input_ = std::move(input);
    rebuild();
}

void VizuChecklistCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = VizuUx::secondary();
    fill.setAlphaF(0.08);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
}

void VizuChecklistCard::rebuild() {
    // Must come first: the widgets below go into this column and take content_ as their parent,
    // which is null before the first call.
    auto* column = Rebuild::freshContent(this, outer_, content_);
    column->setSpacing(4);
    const auto items = Checklist::items(input_);
    // A plan without items hides the whole card, and a later plan with items brings it back.
    setVisible(!items.empty());
    if (items.empty()) {
        return;
    }
    const auto ticked = Checklist::ticked(input_);
    auto* title = VizuUx::label(q(Checklist::title()), content_);
    TextStyles::headline(title);
    column->addWidget(title);
    auto* progress = VizuUx::label(q(Checklist::progress(input_)), content_);
    progress->setObjectName("vizu.checklist.progress");
    QFont strong = progress->font();
    strong.setWeight(QFont::DemiBold);
    progress->setFont(strong);
    VizuUx::colour(progress, VizuUx::accent());
    column->addWidget(progress);
    for (const auto& item : items) {
        auto* row =
            new VizuChecklistRow(q(item.text), ticked.contains(item.id), item.derived, content_);
        row->setObjectName(QStringLiteral("vizu.check.") + q(item.id));
        // Copied for the handler, because items ends with this call while the row lives on.
        const std::string id = item.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (edit_) {
                // The toggle works on the plan the host passes in, not on input_, which may be
                // older.
                edit_([id](const PlanInput& input) { return Checklist::toggle(input, id); });
            }
        });
        column->addWidget(row);
    }
    auto* hint = VizuUx::label(checklistText("CL_HINT"), content_);
    TextStyles::note(hint);
    column->addWidget(hint);

    auto* actions = new QWidget(content_);
    auto* flow = new FlowLayout(8, 4, actions);
    auto* share = new QPushButton(checklistText("CL_SHARE"), actions);
    share->setObjectName("vizu.checklist.share");
    VizuTallBordered::apply(share);
    connect(share, &QPushButton::clicked, this, [this] {
        if (share_) {
            share_(q(Checklist::text(input_)));
        }
    });
    flow->addWidget(share);
    // Clearing is offered only while something is ticked; the button comes and goes with each
    // rebuild.
    if (!ticked.empty()) {
        auto* clear = new QPushButton(checklistText("CL_CLEAR"), actions);
        clear->setObjectName("vizu.checklist.clear");
        VizuTallBordered::apply(clear);
        connect(clear, &QPushButton::clicked, this, [this] {
            if (edit_) {
                edit_([](const PlanInput& input) { return Checklist::clear(input); });
            }
        });
        flow->addWidget(clear);
    }
    column->addWidget(actions);
}

} // namespace trevanor
