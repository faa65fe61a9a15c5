// The wizard's result step: the verdict, the place and the slate.
#include "trevanor/cave/wizard/vizu_result_step.hpp"

#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "trevanor/controls/qt_text.hpp"

#include "trevanor/cave/fix/vizu_log_from_plan_button.hpp"
#include "trevanor/cave/fix/vizu_place_block.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"
#include "trevanor/cave/ux/vizu_checklist_card.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_fix.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/cave/wizard/vizu_verdict_card.hpp"
#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/mail_share.hpp"
#include "trevanor/controls/plan_totals_view.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/controls/text_styles.hpp"
#include "trevanor/help/help_why_block.hpp"
#include "trevanor/planner/results/tissue_pressure_chart.hpp"

#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveroute/vizu_plan_depths.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/help/help_why.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace trevanor {

using ostrakel::VizuVerdict::Level;
using VizuUx::q;

namespace {

constexpr ostrakel::TextId calculatingText{470};
constexpr ostrakel::TextId detailsText{2802};
constexpr ostrakel::TextId slateText{820};
constexpr ostrakel::TextId slateNoteText{2822};
constexpr ostrakel::TextId shareText{120};
constexpr ostrakel::TextId saveText{119};
constexpr int columnWidth = 720;

// The button takes the full width of the column but keeps its own height. The caller still has to
// add it to a layout.
QPushButton* wide(const QString& label, const char* name, QWidget* parent) {
    auto* button = new QPushButton(label, parent);
    button->setObjectName(QString::fromLatin1(name));
    VizuTallBordered::apply(button);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// Calling an empty `std::function` throws, so a callback that was not set makes its button do
// nothing.
void call(const std::function<void()>& action) {
    if (action) {
        action();
    }
}

// False also when no calculation is shown at all, so it does not mean success; callers that need a
// good result test `state.shown` as well.
bool failed(const VizuPageState& state) {
    return state.shown && state.shown->result().error.has_value();
}

} // namespace

// Only the empty scrolling column is made here, because the checklist, place and log rows need a
// context that first arrives with `setState`. The share action reads `shareButton_` when it runs,
// so it may be set up before that button exists.
VizuResultStep::VizuResultStep(VizuBoardUI& ui, VizuPageCallbacks callbacks, QWidget* parent)
    : VizuWizardPage(ui, std::move(callbacks), parent),
      share_([this](const QString& body) { MailShare::send(shareButton_, {}, body); }) {
    setObjectName("vizu.result");
    content_ = new QWidget;
    content_->setObjectName("vizu.result.column");
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(12);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = centredScroll(content_, columnWidth, this);
    scroll->setObjectName("vizu.result.scroll");
    // A bar that is always there does not come and go as rows are shown and hidden.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(scroll);
}

// Runs once, from the first `setState`, and adds the lasting rows from top to bottom. The verdict
// cards and the line print button are left out, since they are made and replaced later. `state_`
// is still empty here, so the handlers read it only when clicked.
void VizuResultStep::build(const VizuPageState& state) {
    QWidget* const content = content_;

    progress_ = new QWidget(content);
    progress_->setObjectName("vizu.result.progress");
    auto* progressRow = new QHBoxLayout(progress_);
    progressRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar(progress_);
    // A range of 0 to 0 makes Qt show a busy bar without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumWidth(120);
    progressRow->addWidget(spinner);
    auto* calculating = new QLabel(Catalog::text(calculatingText), progress_);
    progressRow->addWidget(calculating, 1);
    column_->addWidget(progress_);

    verdictBlock_ = new QWidget(content);
    verdictBlock_->setObjectName("vizu.result.verdict");
    auto* block = new QVBoxLayout(verdictBlock_);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    // The replaceable cards have a layout of their own, so new ones added at its end still stand
    // above the details button and the reasons.
    verdictCards_ = new QVBoxLayout;
    verdictCards_->setSpacing(12);
    block->addLayout(verdictCards_);
    auto* details =
        new QPushButton(QStringLiteral("\u25B8 ") + Catalog::text(detailsText), verdictBlock_);
    details->setObjectName("vizu.result.details");
    VizuTallPlain::apply(details);
    connect(details, &QPushButton::clicked, this, [this] { call(this->callbacks().onDetails); });
    block->addWidget(details, 0, Qt::AlignLeft);
    why_ = new HelpWhyBlock(QStringLiteral("help.why"), verdictBlock_);
    block->addWidget(why_);
    column_->addWidget(verdictBlock_);

    fix_ = wide(QStringLiteral("\u2039 ") +
                    q(ostrakel::VizuSteps::label(ostrakel::VizuSteps::Step::check)),
                "vizu.result.fix", content);
    connect(fix_, &QPushButton::clicked, this, [this] { call(this->callbacks().onCheck); });
    column_->addWidget(fix_);

    name_ = new QLabel(content);
    name_->setObjectName("vizu.result.name");
    name_->setWordWrap(true);
    name_->setTextFormat(Qt::PlainText);
    QFont title = name_->font();
    title.setPointSizeF(title.pointSizeF() * 1.25);
    title.setBold(true);
    name_->setFont(title);
    column_->addWidget(name_);

    totals_ = new PlanTotalsView(content);
    totals_->setObjectName("vizu.result.totals");
    column_->addWidget(totals_);

    tissue_ = new TissuePressureTimeChart(content);
    tissue_->setObjectName("vizu.result.tissue");
    column_->addWidget(tissue_);

    checklist_ = new VizuChecklistCard(
        state.ctx.input,
        [this](const VizuUx::Transform& transform) {
            // The edit of the latest state: the context is replaced on every redraw.
            if (state_ && state_->ctx.edit) {
                state_->ctx.edit(transform);
            }
        },
        content);
    // Remembers the input the card was made with, so the first `setState` does not hand it over a
    // second time.
    checklistShown_ = state.ctx.input;
    column_->addWidget(checklist_);

    place_ = new VizuPlaceBlock(state.ctx, content);
    // `setFixOn` may have been called before the rows existed; the stored flag is passed on here,
    // and to the log button below.
    place_->setFixOn(fixOn_);
    column_->addWidget(place_);

    slate_ = new QPushButton(Catalog::text(slateText), content);
    slate_->setObjectName("vizu.result.slate");
    slate_->setDefault(true);
    slate_->setMinimumHeight(vizuTallHeight);
    slate_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(slate_, &QPushButton::clicked, this, [this] { call(this->callbacks().onSlate); });
    column_->addWidget(slate_);

    slateNote_ = new QLabel(Catalog::text(slateNoteText), content);
    slateNote_->setObjectName("vizu.result.slateNote");
    TextStyles::note(slateNote_);
    column_->addWidget(slateNote_);

    shareButton_ = wide(Catalog::text(shareText), "vizu.result.share", content);
    connect(shareButton_, &QPushButton::clicked, this, [this] {
        if (share_ && state_) {
            share_(q(state_->ctx.shareText));
        }
    });
    column_->addWidget(shareButton_);

    save_ = wide(Catalog::text(saveText), "vizu.result.save", content);
    connect(save_, &QPushButton::clicked, this, [this] {
        if (state_) {
            call(state_->ctx.save);
        }
    });
    column_->addWidget(save_);

    log_ = new VizuLogFromPlanButton(state.ctx, true, content);
    log_->setFixOn(fixOn_);
    column_->addWidget(log_);
    column_->addStretch(1);
}

// Works before and after the build. `place_` stands for both rows, since the same build makes
// `log_` as well.
void VizuResultStep::setFixOn(bool on) {
    fixOn_ = on;
    if (place_) {
        place_->setFixOn(on);
        log_->setFixOn(on);
    }
}

// An empty `state_` marks the first call, so the build must come before the assignment. After that
// the page is brought up to date row by row, each costly row comparing with what it drew last,
// because this runs again on board time ticks.
void VizuResultStep::setState(const VizuPageState& state) {
    if (!state_) {
        build(state);
    }
    // Without defaults the flag keeps its last value.
    if (state.ctx.defaults) {
        setFixOn(ostrakel::VizuFix181::isOn(*state.ctx.defaults));
    }
    state_ = state;
    const auto& ctx = state.ctx;
    const bool shownFailed = failed(state);

    // Stays empty without a shown calculation or when that calculation has no track; the verdict
    // block and the fix button are then hidden.
    std::optional<ostrakel::VizuVerdict::Verdict> verdict;
    if (state.shown) {
        if (const auto& track = state.shown->track()) {
            verdict = ostrakel::VizuVerdict::shown(*track, state.shown->result());
        }
    }

    // The bar stands in for a missing calculation, not for a running one: while an older
    // calculation is still shown, it stays hidden.
    progress_->setVisible(!state.shown);
    // Freshness is a change of the calculation object itself, not of its values. It has to be
    // asked before `shownFor_` is replaced below, or each calculation would look already drawn.
    showVerdict(verdict, state, shownFor_.lock() != state.shown);
    fix_->setVisible(verdict && (verdict->level == Level::yellow || verdict->level == Level::red));
    name_->setText(q(ostrakel::PlanCodes::shownName(ctx.input)));

    // A shown calculation never changes, so its rows are made once; board time ticks redraw
    // the page often.
    const bool freshShown = shownFor_.lock() != state.shown || !state.shown;
    shownFor_ = state.shown;
    const bool totals = state.shown && !shownFailed;
    if (totals && freshShown) {
        // The view shows itself when it has lines to show.
        totals_->setResult(state.shown->result().plan, &state.shown->result());
    } else if (!totals) {
        totals_->setVisible(false);
    }

    // The chart follows the current result in the context, not the shown calculation, so it
    // disappears while a new one is being worked out even if the older verdict stays on the page.
    const bool tissue = !ctx.busy && ctx.result && !ctx.result->error;
    if (tissue && tissueShown_ != ctx.result->plan) {
        // A new result restarts the chart's off-thread reduction; an equal one keeps its view.
        tissueShown_ = ctx.result->plan;
        tissue_->setResult(*tissueShown_);
    }
    tissue_->setVisible(tissue);

    // Compared by value, so a tick that leaves the plan alone does not reset the checklist.
    if (checklistShown_ != ctx.input) {
        checklistShown_ = ctx.input;
        checklist_->setInput(ctx.input);
    }
    place_->setContext(ctx);
    // The slate needs a shown calculation without an error, whereas sharing below depends only on
    // `busy`.
    slate_->setEnabled(state.shown && !shownFailed);
    showLinePrint(state);
    shareButton_->setEnabled(!ctx.busy);
    // The flag is also true while nothing is shown, because `failed` is false then.
    log_->setState(ctx, !shownFailed);
}

// `fresh` tells that the calculation changed since the last draw. It governs only the chain of
// reasons; the cards decide by comparing their own contents.
void VizuResultStep::showVerdict(const std::optional<ostrakel::VizuVerdict::Verdict>& verdict,
                                 const VizuPageState& state, bool fresh) {
    verdictBlock_->setVisible(verdict.has_value());
    if (!verdict) {
        why_->setChain(std::nullopt);
        return;
    }
    // Safe to read without a test, since the caller makes a verdict only from a shown calculation.
    const auto& result = state.shown->result();
    const auto reason = VizuUxFix::dangerReason(*verdict, result);
    const auto& input = state.ctx.input;
    // The assumed depths come from the current plan while the verdict comes from the shown
    // calculation, so the cards can need replacing even when `fresh` is false.
    auto assumptions = input.vizu ? ostrakel::VizuDepths::warnings(*input.vizu)
                                  : std::vector<ostrakel::PlanWarning>{};
    const bool noLine = VizuNoLineBanner::applies(input);
    if (!verdictCard_ || verdictShown_ != verdict || reasonShown_ != reason ||
        assumptionsShown_ != assumptions || noLineShown_ != noLine) {
        // Both are deleted and made again together, which keeps the order in the layout: verdict
        // first, banner second. Deleting a widget also takes it out of its layout.
        delete verdictCard_;
        delete noLine_;
        // The card has to be built before `assumptions` is moved into the remembered copy, or it
        // would get an emptied list.
        verdictCard_ = new VizuVerdictCard(*verdict, false, reason, assumptions, verdictBlock_);
        TabChain::placeSoon(verdictCard_);
        assumptionsShown_ = std::move(assumptions);
        verdictCards_->addWidget(verdictCard_);
        noLine_ = new VizuNoLineBanner(input, verdictBlock_);
        TabChain::placeSoon(noLine_);
        verdictCards_->addWidget(noLine_);
        verdictShown_ = verdict;
        reasonShown_ = reason;
        noLineShown_ = noLine;
    }
    if (fresh) {
        why_->setChain(ostrakel::HelpWhy::vizu(result));
    }
}

// The print button exists only while the state has a line. It is made on first need, then updated
// in place, and deleted when the line goes.
void VizuResultStep::showLinePrint(const VizuPageState& state) {
    if (!state.line) {
        delete print_;
        // Without the reset, the next state with a line would call `setState` on a deleted button
        // instead of making a new one.
        print_ = nullptr;
        return;
    }
    if (print_) {
        print_->setState(state.ctx, state.shown);
        return;
    }
    print_ = new VizuLinePrintButton(state.ctx, state.shown, slateNote_->parentWidget());
    TabChain::placeSoon(print_);
    // Adding at the end would put the button below the closing stretch. The note is the tenth row,
    // index 9, so the button goes in at 10 and moves the share button to 11.
    column_->insertWidget(column_->indexOf(slateNote_) + 1, print_);
}

} // namespace trevanor
