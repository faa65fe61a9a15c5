// The help card of one parameter: what, why, how, sources, impact on the plan, glossary links.
#include "trevanor/help/help_card.hpp"

#include "trevanor/controls/flow_layout.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/help/help_ui.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/platform/work_pool.hpp"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

namespace trevanor {

namespace {

// Builds a dialog for one help parameter: a scrolling page of catalog texts, an optional block of
// calculated effects, and a glossary page stacked over it on demand. The constructor has build()
// fill the page once, and the impact block exists only when a plan input was given. That block
// shows a busy row, calculates on the work pool and posts the result to the main thread, where a
// run number decides whether it still counts. openTerm() puts a fresh glossary into the stack, and
// its back button removes it again.
QString help(std::string_view key) {
    return q(ostrakel::HelpText::text(key));
}

// Plain text format shows characters such as < and & as they are, where QLabel would otherwise
// guess at rich text. An empty name leaves the object name unset.
QLabel* wrapped(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (!name.isEmpty()) {
        label->setObjectName(name);
    }
    return label;
}

} // namespace

// A parameter without impact in this mode leaves the block hidden, with column_ null and working_
// false, and done() is not emitted for it. Otherwise the first run starts here, before the block
// is shown, and it has to come last because start() adds its busy row to column_.
HelpImpactBlock::HelpImpactBlock(std::string id, ostrakel::HelpText::Mode mode,
                                 ostrakel::PlanInput input, QWidget* parent)
    : QWidget(parent), id_(std::move(id)), mode_(mode), input_(std::move(input)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(3);
    if (!HelpUI::hasImpact(id_, mode_)) {
        working_ = false;
        hide();
        return;
    }
    outer->addWidget(new HelpHeading(help("ui.impact"), this));
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("help.card.impact"));
    column_ = new QVBoxLayout(box);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(3);
    outer->addWidget(box);
    start();
}

void HelpImpactBlock::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The result lines are finished text, so a language or unit change needs a whole new run.
    // Worked out in metric, hidden and shown again in imperial, imperial_ is false against true,
    // and the column is cleared and refilled. column_ is null for a block without impact, and a
    // run in progress is left alone.
    if (column_ && !working_ &&
        (language_ != ostrakel::I18n::language() || imperial_ != ostrakel::Units::isImperial())) {
        clearColumn();
        start();
    }
}

void HelpImpactBlock::clearColumn() {
    // takeAt() gives up the layout item but not the widget in it, so both are deleted, widget
    // first. The loop ends when the empty layout returns null.
    while (auto* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    TabChain::placeSoon(column_);
}

void HelpImpactBlock::start() {
    working_ = true;
    language_ = ostrakel::I18n::language();
    imperial_ = ostrakel::Units::isImperial();
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* spinner = new QProgressBar(row);
    spinner->setObjectName(QStringLiteral("help.card.impact.working"));
    // A range from 0 to 0 makes the bar a moving busy indicator without a percentage.
    spinner->setRange(0, 0);
    spinner->setMaximumWidth(60);
    spinner->setTextVisible(false);
    line->addWidget(spinner);
    line->addWidget(new QLabel(help("ui.impact_working"), row));
    line->addStretch(1);
    column_->addWidget(row);

    // The calculation re-plans the dive several times: never on the main thread. A closed card
    // or a newer run drops the answer.
    const int run = ++run_;
    // The pointer turns null when the block is destroyed. It is tested only in the lambda that
    // runs on the main thread, where widgets are deleted, so the block cannot vanish between test
    // and use.
    QPointer<HelpImpactBlock> self(this);
    // The worker gets copies of the id, mode and input and reads no member, so the block may be
    // destroyed while the calculation goes on.
    workPool().start([self, run, id = id_, mode = mode_, input = input_] {
        // The answer is queued to the application object, which lives on the main thread and does
        // not depend on this block.
        const auto impact = ostrakel::HelpImpact::of(input, id, mode);
        QMetaObject::invokeMethod(
            qApp,
            [self, run, impact] {
                // If a second start() has raised run_ to 2, the answer carrying run 1 is dropped
                // here.
                if (self && self->run_ == run) {
                    self->show(impact);
                }
            },
            Qt::QueuedConnection);
    });
}

// Replaces the busy row with the result, on the main thread. No value gives a single greyed line;
// otherwise the base line comes first, followed by either one sentence for no change or a bullet
// for each line.
void HelpImpactBlock::show(const std::optional<ostrakel::HelpImpact::Impact>& impact) {
    clearColumn();
    working_ = false;
    // Collects the same texts without bullets for the spoken version. Heading H, base X and lines
    // A and B become "H. X. A. B".
    QStringList shown;
    if (!impact) {
        auto* na = wrapped(help("ui.impact_na"), this);
        na->setForegroundRole(QPalette::PlaceholderText);
        column_->addWidget(na);
        shown << na->text();
    } else {
        auto* base = wrapped(q(ostrakel::HelpText::text("ui.impact_base", impact->valueText)), this,
                             QStringLiteral("help.card.impact.base"));
        QFont f = base->font();
        f.setWeight(QFont::DemiBold);
        base->setFont(f);
        column_->addWidget(base);
        shown << base->text();
        if (impact->none()) {
            auto* none = wrapped(help("ui.impact_none"), this);
            column_->addWidget(none);
            shown << none->text();
        } else {
            for (const auto& line : impact->lines()) {
                column_->addWidget(
                    wrapped("• " + q(line), this, QStringLiteral("help.card.impact.line")));
                shown << q(line);
            }
        }
    }
    announced_ = help("ui.impact") + ". " + shown.join(". ");
    // Screen readers hear the new name of the block as it changes.
    column_->parentWidget()->setAccessibleName(announced_);
    // Emitted last, so a listener already finds working() false and announced() filled.
    emit done();
}

// The factors note is used only while the page is built and is not kept. build() runs last because
// it needs pages_ and the members set above.
HelpCardView::HelpCardView(std::string id, ostrakel::HelpText::Mode mode,
                           std::optional<ostrakel::PlanInput> input, HelpFactorsNote factorsNote,
                           QWidget* parent)
    : QDialog(parent), id_(std::move(id)), mode_(mode), input_(std::move(input)) {
    setObjectName(QStringLiteral("help.cardSheet"));
    setMinimumSize(480, 480);
    resize(560, 640);
    auto* outer = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    outer->addWidget(pages_, 1);
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(help("ui.close"), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("help.card.close"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    outer->addWidget(buttons);
    build(factorsNote);
}

// The scroll page joins the stack before the card is looked up, so an id without a card leaves an
// empty page above the close button. Texts are taken in the language current at this moment.
void HelpCardView::build(const HelpFactorsNote& factorsNote) {
    auto* scroll = new QScrollArea(pages_);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the text width constant, so wrapped lines do not reflow
    // with the length of the content.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cardPage_ = scroll;
    pages_->addWidget(scroll);
    const auto& catalog = ostrakel::HelpText::Catalog::shared();
    const std::string lang = ostrakel::I18n::language();
    const auto card = catalog.card(id_, lang);
    if (!card) {
        return;
    }
    setWindowTitle(q(card->title));
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("help.card"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(6);
    auto* title = wrapped(q(card->title), body, QStringLiteral("help.card.title"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    column->addWidget(title);
    // The pointers refer to the local card, which outlives the loop. Each key serves twice: "what"
    // gives the heading text "ui.what" and the object name "help.card.what".
    const std::pair<const char*, const std::string*> parts[] = {
        {"what", &card->what}, {"why", &card->why}, {"how", &card->how}};
    for (const auto& [key, value] : parts) {
        column->addWidget(new HelpHeading(help(std::string("ui.") + key), body));
        column->addWidget(wrapped(q(*value), body, QStringLiteral("help.card.") + key));
    }
    if (!card->sources.empty()) {
        column->addWidget(new HelpHeading(help("ui.src"), body));
        std::vector<std::string> lines;
        // The note goes above the card's own sources, and only a card that has sources gets one. A
        // parameter missing from the catalog is passed as an empty span and a missing plan as
        // null, so the callback has to accept both.
        if (factorsNote) {
            const auto* param = catalog.param(id_);
            const std::vector<std::string> none;
            if (auto note = factorsNote(param ? std::span<const std::string>(param->sources)
                                              : std::span<const std::string>(none),
                                        input_ ? &*input_ : nullptr)) {
                lines.push_back(std::move(*note));
            }
        }
        lines.insert(lines.end(), card->sources.begin(), card->sources.end());
        for (const auto& line : lines) {
            auto* label = wrapped(q(line), body, q(line));
            QFont f = label->font();
            f.setPointSizeF(f.pointSizeF() * 0.92);
            label->setFont(f);
            label->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(label);
        }
    }
    // Without a plan input impact_ stays null, so callers of impact() must check it.
    if (input_) {
        impact_ = new HelpImpactBlock(id_, mode_, *input_, body);
        column->addWidget(impact_);
    }
    std::vector<ostrakel::HelpText::Term> terms;
    // Ids the catalog does not know in this language are dropped first, so the heading below
    // appears only when at least one link remains.
    for (const auto& termId : card->glossary) {
        if (auto term = catalog.term(termId, lang)) {
            terms.push_back(std::move(*term));
        }
    }
    if (!terms.empty()) {
        column->addWidget(new HelpHeading(help("ui.more"), body));
        auto* links = new QWidget(body);
        auto* flow = new FlowLayout(6, 4, links);
        for (const auto& term : terms) {
            auto* button = new QPushButton(q(term.term), links);
            button->setObjectName(q("help.card.term." + term.id));
            button->setMinimumHeight(28);
            // The id is copied into the handler because the list of terms ends with this function.
            connect(button, &QPushButton::clicked, this, [this, id = term.id] { openTerm(id); });
            flow->addWidget(button);
        }
        column->addWidget(links);
    }
    auto* disclaimer = wrapped(help("ui.disclaimer"), body, QStringLiteral("help.card.disclaimer"));
    disclaimer->setContentsMargins(0, 6, 0, 0);
    QFont small = disclaimer->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    disclaimer->setFont(small);
    disclaimer->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(disclaimer);
    column->addStretch(1);
    // The scroll area takes ownership of the body here, once its layout is complete.
    scroll->setWidget(body);
}

// A glossary that is already open is replaced, so the stack holds at most one beside the card.
void HelpCardView::openTerm(const std::string& term) {
    if (glossary_) {
        pages_->removeWidget(glossary_);
        glossary_->deleteLater();
    }
    glossary_ = new QWidget;
    TabChain::placeSoon(glossary_);
    glossary_->setObjectName(QStringLiteral("help.card.glossary"));
    auto* column = new QVBoxLayout(glossary_);
    column->setContentsMargins(0, 0, 0, 0);
    auto* back = new QPushButton(QStringLiteral("‹ ") + windowTitle(), glossary_);
    back->setObjectName(QStringLiteral("help.card.back"));
    back->setFlat(true);
    // The back button is a child of the page it removes, so deletion waits until its click has
    // returned. Clearing the pointer keeps the next openTerm() from removing the old page a second
    // time.
    connect(back, &QPushButton::clicked, this, [this] {
        pages_->setCurrentWidget(cardPage_);
        pages_->removeWidget(glossary_);
        glossary_->deleteLater();
        glossary_ = nullptr;
    });
    column->addWidget(back, 0, Qt::AlignLeft);
    column->addWidget(new HelpGlossaryView(term, glossary_), 1);
    pages_->addWidget(glossary_);
    pages_->setCurrentWidget(glossary_);
}

} // namespace trevanor
