// The what-if table of a computed cave plan, computed off the main thread, one card per row.
#include "trevanor/cave/ux/vizu_what_if_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/sized_label.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/platform/off_main_run.hpp"

#include "ostrakel/cave/timeline/vizu_what_if_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/caveplan/vizu_verdict_level.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/raw_enum.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace trevanor {

namespace {

using ostrakel::VizuVerdict::Level;
using ostrakel::VizuWhatIf::Kind;

/// The what-if table could not be computed, for a failure without a description.
constexpr int calculationFailedText = 11550;
constexpr double subheadline = 0.88;
constexpr double callout = 0.94;
// Badge multiplies the label's own point size by this, so a 12 pt font gives a 9 pt badge.
constexpr double whatIfCaption = 0.75;

using SizedLabel::tint;
using SizedLabel::wrapped;

// These names end up as the last part of each card's object name in rebuild(), so they stay the
// same in every language.
std::string_view kindName(Kind kind) {
    switch (kind) {
    case Kind::base:
        return "base";
    case Kind::deeper:
        return "deeper";
    case Kind::longer:
        return "longer";
    case Kind::slowerExit:
        return "slowerExit";
    case Kind::sacUp:
        return "sacUp";
    case Kind::lostStage:
        return "lostStage";
    case Kind::gf100:
        return "gf100";
    case Kind::outOfGas:
        return "outOfGas";
    }
    // Reached only by a value outside the cases above. With no default branch, a compiler can warn
    // when a new kind has no name.
    return "base";
}

/// The level's badge: symbol and word on a tinted pill.
class Badge : public QLabel {
public:
    // The base class is built before level_ is set, so its text has to come from the parameter and
    // not from the member.
    Badge(Level level, QWidget* parent)
        : QLabel(VizuLight::symbol(level) + " " + q(ostrakel::VizuVerdict::word(level)), parent),
          level_(level) {
        setTextFormat(Qt::PlainText);
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * whatIfCaption);
        f.setBold(true);
        setFont(f);
        setContentsMargins(8, 2, 8, 2);
        // Maximum makes the size hint the upper limit: the pill hugs its text and leaves the rest
        // of the header to the row's label.
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        tint(this, VizuLight::color(level_, palette()));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = VizuLight::color(level_, palette());
        // A mostly transparent fill of the level's own colour lets the text be drawn over it in
        // that colour and stay readable.
        fill.setAlphaF(0.16F);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(path, fill);
        // Qt allows one active painter per widget, and QLabel opens its own to draw the text, so
        // this one has to end first. The order also puts the text above the pill.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    Level level_;
};

/// One row of the table; the base row stands out with a stronger wash and an accent outline.
class Card : public QWidget {
public:
    // The visible lines and the spoken name grow together, top to bottom: badge, label, figures,
    // back line, reason. A line left out of the card is left out of the name too.
    Card(const ostrakel::VizuWhatIf::Row& row, QWidget* parent)
        : QWidget(parent), base_(row.kind == Kind::base) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        column->setSpacing(2);
        auto* header = new QHBoxLayout();
        header->setSpacing(8);
        // A row that could not be computed says why in its reason alone: no badge of an
        // unknown level, no dashes where figures would stand.
        QString spoken;
        if (ostrakel::VizuWhatIf::showsLevel(row)) {
            auto* badge = new Badge(row.level, this);
            badge->setObjectName("vizu.whatif.badge");
            header->addWidget(badge, 0, Qt::AlignTop);
            // The badge brings its separator after it and later parts bring theirs before them, so
            // a card without a badge starts directly with its label.
            spoken = badge->text() + ". ";
        }
        auto* label =
            wrapped(q(ostrakel::VizuWhatIf::label(row)), subheadline, QFont::DemiBold, this);
        label->setObjectName("vizu.whatif.label");
        header->addWidget(label, 1);
        column->addLayout(header);
        spoken += label->text();
        std::string figures;
        if (row.turnM) {
            figures = ostrakel::VizuWhatIf::turnText(row);
        }
        // One of the two times is enough for this text. The dot goes in only after a turn figure,
        // so the line never starts with a separator.
        if (row.runtimeMin || row.decoMin) {
            if (!figures.empty()) {
                figures += " · ";
            }
            figures += ostrakel::VizuWhatIf::timesText(row);
        }
        if (!figures.empty()) {
            auto* times = wrapped(q(figures), callout, QFont::Normal, this);
            times->setObjectName("vizu.whatif.times");
            column->addWidget(times);
            spoken += ". " + times->text();
        }
        // backText() is asked only when the row has a back exit pressure, and it may still return
        // nothing. Either way the line is dropped.
        if (const auto back =
                row.backExitBar ? ostrakel::VizuWhatIf::backText(row) : std::nullopt) {
            auto* backLine = wrapped(q(*back), callout, QFont::Normal, this);
            backLine->setObjectName("vizu.whatif.back");
            column->addWidget(backLine);
            spoken += ". " + backLine->text();
        }
        // The label is added even for an empty reason; only the spoken name skips it, so that it
        // does not end in a bare separator.
        auto* reason = wrapped(q(row.reason), whatIfCaption, QFont::Normal, this);
        reason->setObjectName("vizu.whatif.reason");
        tint(reason, row.level == Level::red ? VizuColours::red.in(palette())
                                             : palette().color(QPalette::PlaceholderText));
        column->addWidget(reason);
        if (!row.reason.empty()) {
            spoken += ". " + reason->text();
        }
        // The card carries its whole content as one name, so a screen reader can read the row in
        // one go.
        setAccessibleName(spoken);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    bool outlined() const { return base_; }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor wash = palette().color(QPalette::PlaceholderText);
        wash.setAlphaF(base_ ? 0.14F : 0.07F);
        QPainterPath path;
        // The half-pixel inset keeps the 1-pixel outline inside the widget: at a width of 100 the
        // path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(path, wash);
        if (base_) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
            painter.drawPath(path);
        }
    }

private:
    bool base_;
};

} // namespace

// Only the working row is laid out here. The calculation waits for showEvent() or a call of
// refresh(). The runner takes pool_ in the initialiser list, so pool_ must stay declared before
// run_.
VizuWhatIfView::VizuWhatIfView(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result,
                               QWidget* parent)
    : QWidget(parent), input_(std::move(input)), result_(std::move(result)),
      run_(new OffMainRun(pool_, this)) {
    setObjectName("vizu.whatif.view");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea(this);
    area->setObjectName("vizu.whatif");
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the width of the cards the same when the short working row
    // gives way to a long table.
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(area);
    auto* holder = new QWidget(area);
    auto* centring = new QHBoxLayout(holder);
    centring->setContentsMargins(0, 0, 0, 0);
    content_ = new QWidget(holder);
    // The content takes the width up to this limit and the two stretches share what is left: a
    // holder 1000 wide leaves 240 for both sides together.
    content_->setMaximumWidth(760);
    centring->addStretch(0);
    centring->addWidget(content_, 1);
    centring->addStretch(0);
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(8);
    area->setWidget(holder);
    rebuild();
}

// The order matters: cancel first, then wait until no worker uses the pool, then delete the
// runner. The wait can last as long as one table calculation.
VizuWhatIfView::~VizuWhatIfView() {
    run_->cancel();
    pool_.waitForDone();
    // The runner holds the pool, which goes before the children do.
    delete run_;
}

// A hidden view only stores the plan; showEvent() starts the calculation later. Several plans set
// while hidden therefore cost one calculation.
void VizuWhatIfView::setPlan(ostrakel::PlanInput input, ostrakel::Vizu::VizuResult result) {
    input_ = std::move(input);
    result_ = std::move(result);
    if (isVisible()) {
        refresh();
    }
}

void VizuWhatIfView::refresh() {
    // Language and units belong to the key because the table holds finished text. Of the result
    // only its checked flag counts: a result that differs elsewhere, with the same input, starts
    // nothing.
    Key key{input_, result_.checked, ostrakel::I18n::language(), ostrakel::Units::isImperial()};
    if (key_ && *key_ == key) {
        return;
    }
    // Set before the run starts, so another refresh() for the same plan returns early while the
    // first still computes. A failed calculation keeps its key as well and is not repeated for it.
    key_ = key;
    // An old table never stands for a new plan: the working row shows until the new one comes.
    table_.reset();
    rebuild();
    // The worker gets its own copies of input and result, since setPlan() may replace both members
    // while it runs.
    auto base = result_;
    run_->start(
        std::chrono::milliseconds(0), std::chrono::nanoseconds::max(),
        [input = key.input, base = std::move(base)](const ostrakel::CancellationToken&) {
            return ostrakel::VizuWhatIf::table(input, &base);
        },
        [this](ostrakel::VizuWhatIf::Table table) {
            // This handler replaces widgets, so it has to run on the main thread, unlike the
            // calculation above.
            table_ = std::move(table);
            rebuild();
        },
        [this](const std::exception_ptr& error) {
            ostrakel::VizuWhatIf::Table failed;
            try {
                // Rethrowing is the way to reach the text inside an exception_ptr. Both branches
                // fill a table that has only an error, so rebuild() replaces the working row
                // instead of leaving it up for good.
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                failed.error = e.what();
            } catch (...) {
                failed.error = ostrakel::I18n::text(calculationFailedText);
            }
            table_ = std::move(failed);
            rebuild();
        });
}

// Catches up on what changed while the view was hidden: plan, language or units. With an unchanged
// key it costs one comparison.
void VizuWhatIfView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void VizuWhatIfView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && isVisible()) {
        refresh();
    }
}

void VizuWhatIfView::rebuild() {
    // takeAt() hands over the item but not its widget, so both are deleted, the widget first while
    // the item can still name it. The closing stretch has no widget, and deleting null does
    // nothing.
    while (auto* item = column_->takeAt(0)) {
        // Nothing in the column acts on its own removal, so it may go at once.
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(column_);
    using ostrakel::VizuExtraText::text;
    // Exactly one of three forms is built: the working row without a table, the error line alone,
    // or the hint and cards with an optional note above them.
    if (!table_) {
        auto* working = new QWidget(content_);
        working->setObjectName("vizu.whatif.working");
        auto* row = new QHBoxLayout(working);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        auto* spinner = new QProgressBar(working);
        // An empty range turns the bar into a busy indicator without a percentage.
        spinner->setRange(0, 0);
        spinner->setTextVisible(false);
        spinner->setMaximumWidth(60);
        row->addWidget(spinner, 0, Qt::AlignVCenter);
        row->addWidget(wrapped(q(text("WI_WORKING")), whatIfCaption, QFont::Normal, working), 1,
                       Qt::AlignVCenter);
        column_->addWidget(working);
        column_->addStretch(1);
        return;
    }
    const auto& table = *table_;
    if (table.error) {
        auto* line = new SeverityLine(q(text("R_ERROR", *table.error)),
                                      ostrakel::WarningSeverity::danger, false, content_);
        line->setObjectName("vizu.whatif.error");
        column_->addWidget(line);
        column_->addStretch(1);
        return;
    }
    if (table.note) {
        auto* note =
            new SeverityLine(q(*table.note), ostrakel::WarningSeverity::warning, false, content_);
        note->setObjectName("vizu.whatif.note");
        column_->addWidget(note);
    }
    // A plan without cave data gives a floor of 0. The hint shows the value converted to the
    // current units, with their label.
    const double floorBar = input_.vizu ? input_.vizu->outOfGas.floorBar : 0.0;
    const auto floor = ostrakel::Units::number(floorBar, ostrakel::UnitQuantity::pressure) + " " +
                       ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
    auto* hint = wrapped(q(text("WI_HINT", floor)), whatIfCaption, QFont::Normal, content_);
    hint->setObjectName("vizu.whatif.hint");
    tint(hint, palette().color(QPalette::PlaceholderText));
    column_->addWidget(hint);
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i];
        auto* card = new Card(row, content_);
        // The position keeps names distinct when two rows share a kind: a third row of kind sacUp
        // is named vizu.whatif.2.sacUp.
        card->setObjectName(
            QStringLiteral("vizu.whatif.%1.%2")
                .arg(static_cast<qulonglong>(i))
                .arg(QString::fromUtf8(kindName(row.kind).data(),
                                       static_cast<int>(kindName(row.kind).size()))));
        column_->addWidget(card);
    }
    column_->addStretch(1);
}

} // namespace trevanor
