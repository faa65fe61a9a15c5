// The cave wizard's shell: step bar, line strip, beta notice, error line, missing-input banner
// and the current step's page, with the wizard's sheets around them.
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"

#include "trevanor/cave/board/vizu_board.hpp"
#include "trevanor/cave/line/vizu_line_essentials.hpp"
#include "trevanor/cave/line/vizu_line_strip.hpp"
#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_what_if_view.hpp"
#include "trevanor/cave/wizard/vizu_board_settings_sheet.hpp"
#include "trevanor/cave/wizard/vizu_check_step.hpp"
#include "trevanor/cave/wizard/vizu_gear_step.hpp"
#include "trevanor/cave/wizard/vizu_line_anchor.hpp"
#include "trevanor/cave/wizard/vizu_path_step.hpp"
#include "trevanor/cave/wizard/vizu_result_step.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/cave/wizard/vizu_step_bar.hpp"
#include "trevanor/controls/modal_turn.hpp"
#include "trevanor/controls/rebuild.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_required_banner.hpp"
#include "trevanor/help/help_tour.hpp"
#include "trevanor/help/help_ui.hpp"

#include "ostrakel/cave/network/vizu_entry.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/guided/vizu_line.hpp"
#include "ostrakel/help/help_required.hpp"
#include "ostrakel/model/vizu_release.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace trevanor {

using ostrakel::PlanInput;
using ostrakel::VizuSteps::Step;
using Rebuild::q;

namespace {

/// Keeps the band of inputs a step still lacks as tall as it has been on this step: when an
/// answer puts a need away, the page below stays where the diver is working.
class KeepTallest : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            auto* box = static_cast<QWidget*>(watched);
            box->setMinimumHeight(std::max(box->minimumHeight(), box->height()));
        }
        return QObject::eventFilter(watched, event);
    }
};

constexpr ostrakel::TextId wizardCloseText{420};
constexpr ostrakel::TextId detailsTitleText{2802};
constexpr ostrakel::TextId detailsCloseText{2803};

QString raw(Step step) {
    return q(std::string(ostrakel::VizuSteps::rawValue(step)));
}

std::string helpScreenOf(Step step) {
    return "vizu." + std::string(ostrakel::VizuSteps::rawValue(step));
}

QString lineAnchorOf(Step step) {
    switch (step) {
    case Step::vizu:
        return QStringLiteral("line.place");
    case Step::path:
        return QStringLiteral("line.route");
    case Step::gear:
        return QStringLiteral("line.gas");
    case Step::check:
        return QStringLiteral("line.check");
    case Step::result:
        return QStringLiteral("line.slate");
    }
    return {};
}

} // namespace

VizuWizardView::VizuWizardView(VizuWizardContext ctx, Step step, Setup setup, Builders builders,
                               QWidget* parent)
    : QWidget(parent), ctx_(std::move(ctx)), step_(step), ui_(&setup.ui), defaults_(setup.defaults),
      pool_(setup.pool), aimDefault_(setup.aimDefault), builders_(std::move(builders)),
      column_(new QVBoxLayout(this)), stepBar_(new VizuStepBar(this)), betaLine_(new QLabel(this)),
      errorLine_(new SeverityLine(QString(), ostrakel::WarningSeverity::danger, false, this)),
      bannerBox_(new QWidget(this)), pageScroll_(new QScrollArea(this)) {
    setObjectName("vizu.wizard");
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    column_->addWidget(stepBar_);
    connect(stepBar_, &VizuStepBar::stepChosen, this, &VizuWizardView::setStep);
    connect(stepBar_, &VizuStepBar::startRequested, this, [this] {
        if (builders_.onStart) {
            builders_.onStart();
        }
    });
    if (line()) {
        strip_ = new VizuLineStrip(ctx_.input, step_, this);
        column_->addWidget(strip_);
    }

    betaLine_->setObjectName("vizu.betaNotice");
    betaLine_->setWordWrap(true);
    betaLine_->setTextFormat(Qt::PlainText);
    betaLine_->setContentsMargins(12, 2, 12, 2);
    QFont caption = betaLine_->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    caption.setWeight(QFont::DemiBold);
    betaLine_->setFont(caption);
    betaLine_->hide();
    column_->addWidget(betaLine_);

    errorLine_->setObjectName("vizu.error");
    errorLine_->setContentsMargins(12, 0, 12, 0);
    errorLine_->hide();
    column_->addWidget(errorLine_);

    pageScroll_->setObjectName("vizu.pageScroll");
    pageScroll_->setWidgetResizable(true);
    pageScroll_->setFrameShape(QFrame::NoFrame);
    column_->addWidget(pageScroll_, 1);

    // The band stands under the page: a need a choice brings shortens the page from below and
    // leaves the choice where the diver clicked it.
    auto* bannerColumn = new QVBoxLayout(bannerBox_);
    bannerColumn->setContentsMargins(12, 4, 12, 4);
    bannerBox_->installEventFilter(new KeepTallest(bannerBox_));
    column_->addWidget(bannerBox_);
    tour_ = new HelpTour(defaults_, pageScroll_);

    HelpScreen::attach(this, {helpScreenOf(step_)}, ostrakel::HelpText::Mode::vizu, ctx_.input);

    if (ui_) {
        lastT_ = ui_->fields().t;
        lastSlateRequest_ = ui_->fields().slateRequest;
        connect(ui_, &VizuBoardUI::changed, this, &VizuWizardView::uiChanged);
    }
    buildBanner();
    buildPage();
    redraw();
}

VizuWizardView::~VizuWizardView() {
    // The sheets are windows of their own; they go with the view.
    for (QWidget* sheet :
         std::initializer_list<QWidget*>{whatIf_, editor_, details_, slate_, depth_, settings_}) {
        delete sheet;
    }
}

VizuWizardView::ShownKey VizuWizardView::shownKey(const VizuWizardContext& ctx) {
    ShownKey key{.input = ctx.input};
    if (ctx.result) {
        key.has = true;
        key.checked = ctx.result->checked;
        key.error = ctx.result->error;
    }
    return key;
}

VizuWizardView::SiteKey VizuWizardView::siteKey(const VizuWizardContext& ctx) {
    return {ctx.input.id, ctx.input.siteId};
}

std::optional<Step> VizuWizardView::targetStep(const std::string& paramId) {
    // The route's kind is chosen beside its points, whatever the help screens list it under.
    if (paramId == "penetration" || paramId == "route_kind") {
        return Step::path;
    }
    return HelpUI::vizuStepOf(paramId);
}

std::optional<QString> VizuWizardView::editorSection(const std::string& paramId) {
    if (paramId == "dpv") {
        return QStringLiteral("plan.section.vizuScooters");
    }
    if (paramId == "team") {
        return QStringLiteral("plan.section.vizuTeam");
    }
    return std::nullopt;
}

bool VizuWizardView::opensCard(const std::optional<std::string>& paramId, Step current) {
    if (!paramId) {
        return true;
    }
    if (editorSection(*paramId)) {
        return false;
    }
    const auto target = targetStep(*paramId);
    return !target || *target == current;
}

void VizuWizardView::setContext(VizuWizardContext ctx) {
    const VizuWizardContext before = std::exchange(ctx_, std::move(ctx));
    ++quiet_;
    if (before.input.id != ctx_.input.id) {
        betaNotice_.reset();
        if (VizuBetaBadge::firstTime(defaults_, ctx_.input.id)) {
            betaNotice_ = ctx_.input.id;
        }
        if (ui_) {
            ui_->open(ctx_.input.id, aimDefault_);
        }
    }
    if (!(shownKey(before) == shownKey(ctx_))) {
        refresh();
    }
    const SiteKey oldSite = siteKey(before);
    const SiteKey newSite = siteKey(ctx_);
    if (!(oldSite == newSite)) {
        vizuChosen(oldSite, newSite);
    }
    --quiet_;
    redraw();
}

void VizuWizardView::setStep(Step step) {
    if (step == step_) {
        return;
    }
    step_ = step;
    stepMoved();
    emit stepChanged(step_);
}

void VizuWizardView::stepMoved() {
    if (ui_) {
        ++quiet_;
        ui_->change([this](VizuBoardUI::Fields& f) { f.visited.insert(step_); });
        --quiet_;
    }
    // The notice stays with the plan, not the step: a step the diver comes back to lays out
    // as on the first visit, so the control aimed at is where it was.
    if (line()) {
        ostrakel::VizuLine::setLastStep(step_, ctx_.input.id, defaults_);
    }
    HelpScreen::attach(this, {helpScreenOf(step_)}, ostrakel::HelpText::Mode::vizu, ctx_.input);
    buildBanner();
    buildPage();
    redraw();
}

void VizuWizardView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        appear();
    }
}

void VizuWizardView::appear() {
    if (VizuBetaBadge::firstTime(defaults_, ctx_.input.id)) {
        betaNotice_ = ctx_.input.id;
    }
    if (line()) {
        ostrakel::VizuLine::setLastStep(step_, ctx_.input.id, defaults_);
    }
    if (ui_) {
        ++quiet_;
        ui_->open(ctx_.input.id, aimDefault_);
        ui_->change([this](VizuBoardUI::Fields& f) { f.visited.insert(step_); });
        --quiet_;
    }
    refresh();
    // The backdrop task starts with every appearance.
    hadBoardData_ = false;
    redraw();
}

void VizuWizardView::refresh() {
    if (ctx_.result) {
        shown_ = std::make_shared<VizuShown>(ctx_.input, *ctx_.result, ctx_.profile);
    } else if (!shown_ || shown_->input().id != ctx_.input.id) {
        shown_.reset();
    }
}

void VizuWizardView::vizuChosen(const SiteKey& before, const SiteKey& after) {
    if (before.id != after.id || !after.site || before.site == after.site) {
        return;
    }
    if (!ctx_.entryProfile) {
        return;
    }
    if (const auto busy = ostrakel::VizuRoutePlanner::atlasBusy(ctx_.input)) {
        if (ctx_.say) {
            ctx_.say(atlasBusyNotice());
        }
        return;
    }
    if (!ostrakel::VizuEntry::open(ctx_.input, *ctx_.entryProfile, std::nullopt)) {
        return;
    }
    const ostrakel::VizuProfile profile = *ctx_.entryProfile;
    if (ctx_.useProfile) {
        ctx_.useProfile(profile);
    }
    if (ctx_.edit) {
        ctx_.edit([profile](const PlanInput& input) {
            return ostrakel::VizuEntry::open(input, profile, std::nullopt).value_or(input);
        });
    }
    setStep(Step::path);
}

std::optional<VizuBoardData> VizuWizardView::boardData() const {
    if (!shown_ || !ui_) {
        return std::nullopt;
    }
    return VizuBoardData::of(*shown_, ui_->fields().t, step_ == Step::check);
}

std::optional<ostrakel::VizuVerdict::Level> VizuWizardView::level() const {
    if (!shown_ || !(shown_->input() == ctx_.input)) {
        return std::nullopt;
    }
    const auto& track = shown_->track();
    if (!track) {
        return std::nullopt;
    }
    return ostrakel::VizuVerdict::level(*track, shown_->result());
}

VizuBoardActions VizuWizardView::actions() const {
    return {edit(), ctx_.backdrops};
}

std::function<void(const VizuWizardContext::Transform&)> VizuWizardView::edit() const {
    // A context without its state edits nothing instead of throwing.
    return [edit = ctx_.edit](const VizuWizardContext::Transform& change) {
        if (edit) {
            edit(change);
        }
    };
}

VizuPageCallbacks VizuWizardView::callbacks() {
    const QPointer<VizuWizardView> self(this);
    const auto act = [self](auto&& change) {
        return [self, change] {
            if (self) {
                change(*self);
            }
        };
    };
    return {
        .openEditor = act([](VizuWizardView& v) { v.setEditorOpen(true); }),
        .onGear = act([](VizuWizardView& v) { v.setStep(Step::gear); }),
        .onWhatIf = act([](VizuWizardView& v) { v.setWhatIfOpen(true); }),
        .onDetails = act([](VizuWizardView& v) { v.setDetailsOpen(true); }),
        .onCheck = act([](VizuWizardView& v) { v.setStep(Step::check); }),
        .onSlate = act([](VizuWizardView& v) { v.setSlateOpen(true); }),
    };
}

void VizuWizardView::buildPage() {
    // The old page goes with its host; a new step starts its page's view state afresh.
    page_ = nullptr;
    essentials_ = nullptr;
    auto* host = new QWidget;
    host->setObjectName("vizu.page." + raw(step_));
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (ui_) {
        VizuBoardUI& ui = *ui_;
        switch (step_) {
        case Step::vizu:
            if (builders_.vizuStep) {
                page_ = builders_.vizuStep(ui, callbacks(), host);
            }
            break;
        case Step::path:
            if (line()) {
                essentials_ = new VizuLineEssentials(ctx_, host);
                column->addWidget(essentials_);
            }
            page_ = new VizuPathStep(ui, callbacks(), host);
            break;
        case Step::gear:
            page_ = new VizuGearStep(ui, callbacks(), host);
            break;
        case Step::check:
            page_ = new VizuCheckStep(ui, callbacks(), host);
            break;
        case Step::result:
            page_ = new VizuResultStep(ui, callbacks(), host);
            break;
        }
    }
    if (page_) {
        column->addWidget(page_, 1);
    }
    lineAnchor(host, line() ? std::optional<QString>(lineAnchorOf(step_)) : std::nullopt);
    // A button of the old page may have asked for the move: it goes once its handler returns.
    if (QWidget* old = pageScroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    pageScroll_->setWidget(host);
    pageHost_ = host;
    HelpScreen::attach(host, {helpScreenOf(step_)}, ostrakel::HelpText::Mode::vizu, ctx_.input);
}

void VizuWizardView::buildBanner() {
    // A new step starts from the height its own needs take.
    bannerBox_->setMinimumHeight(0);
    if (banner_) {
        banner_->hide();
        banner_->deleteLater();
    }
    const Step step = step_;
    const QPointer<VizuWizardView> self(this);
    banner_ = new HelpRequiredBanner(
        pool_, std::string(ostrakel::VizuSteps::rawValue(step)),
        [step](const PlanInput& input) { return ostrakel::HelpRequired::vizu(input, step); },
        [self](const HelpRequiredBanner::Need& need) {
            if (!self || !need.paramId) {
                return;
            }
            // The scooter and the team are set in the planner's full editor, on no step.
            if (const auto section = editorSection(*need.paramId)) {
                self->showEditorSection(*section);
                return;
            }
            if (const auto target = targetStep(*need.paramId)) {
                self->setStep(*target);
            }
        },
        [step](const HelpRequiredBanner::Need& need) { return opensCard(need.paramId, step); },
        bannerBox_);
    banner_->setObjectName("vizu.required");
    connect(banner_, &HelpRequiredBanner::cardRequested, this, [this](const QString& id) {
        openHelpCard(pageHost_ ? pageHost_ : this, id.toStdString(), ostrakel::HelpText::Mode::vizu,
                     ctx_.input);
    });
    bannerBox_->layout()->addWidget(banner_);
    banner_->setInput(ctx_.input);
}

void VizuWizardView::redraw() {
    const auto board = boardData();

    std::set<Step> visited = ui_ ? ui_->fields().visited : std::set<Step>{};
    visited.insert(step_);
    stepBar_->setState({.step = step_,
                        .input = ctx_.input,
                        .level = level(),
                        .visited = std::move(visited),
                        .line = line()});
    if (strip_) {
        strip_->setState(ctx_.input, step_);
    }

    const auto banner = ostrakel::VizuRelease::banner();
    const bool beta = betaNotice_ && *betaNotice_ == ctx_.input.id && banner;
    if (beta) {
        betaLine_->setText(QStringLiteral("β · ") + q(*banner));
    }
    betaLine_->setVisible(beta);

    const bool error = ctx_.error && (step_ == Step::check || step_ == Step::result);
    if (error) {
        errorLine_->setText(q(*ctx_.error));
    }
    errorLine_->setVisible(error);

    if (banner_) {
        banner_->setInput(ctx_.input);
    }
    // The help buttons redraw on every declaration: only a new plan input is declared.
    for (QWidget* host : {static_cast<QWidget*>(this), pageHost_}) {
        auto* screen = host ? HelpScreen::of(host) : nullptr;
        if (screen && !(screen->input() && *screen->input() == ctx_.input)) {
            screen->set({helpScreenOf(step_)}, ostrakel::HelpText::Mode::vizu, ctx_.input);
        }
    }
    const bool coachSeen = ui_ && ui_->fields().coachSeen;
    tour_->setScreen(helpScreenOf(step_), step_ != Step::path || coachSeen);

    feedPage(board);

    // Backdrops load once board data is there, and again for each plan the board is bound to.
    const auto planId = ui_ ? ui_->fields().planId : std::nullopt;
    const bool load = board && ui_ && (!hadBoardData_ || planId != backdropPlan_);
    hadBoardData_ = board.has_value();
    backdropPlan_ = planId;
    if (load) {
        ++quiet_;
        VizuBoard::loadBackdrops(*board, *ui_, ctx_.backdrops.get());
        --quiet_;
    }
    syncSheets(&board);
}

void VizuWizardView::feedPage(const std::optional<VizuBoardData>& board) {
    if (essentials_) {
        essentials_->setContext(ctx_);
    }
    if (page_) {
        page_->setState(
            {.ctx = ctx_, .data = board, .shown = shown_, .actions = actions(), .line = line()});
    }
}

void VizuWizardView::uiChanged() {
    if (!ui_ || quiet_ > 0) {
        return;
    }
    const auto& f = ui_->fields();
    if (f.slateRequest != lastSlateRequest_) {
        lastSlateRequest_ = f.slateRequest;
        setSlateOpen(true);
        if (slate_) {
            slate_->raise();
            slate_->activateWindow();
        }
    }
    const bool timeMoved = f.t != lastT_;
    lastT_ = f.t;
    const bool planMoved = f.planId != backdropPlan_;
    if (timeMoved || planMoved) {
        redraw();
        return;
    }
    // Sheets follow the board state's flags; the rest of the page reads the state itself.
    syncSheets(nullptr);
}

// --- Sheets ---------------------------------------------------------------------------------

VizuSheetFrame* VizuWizardView::editorSheet() const {
    return editor_;
}

VizuSheetFrame* VizuWizardView::detailsSheet() const {
    return details_;
}

VizuSheetFrame* VizuWizardView::slateSheet() const {
    return slate_;
}

VizuSheetFrame* VizuWizardView::whatIfSheet() const {
    return whatIf_;
}

VizuDepthSheet* VizuWizardView::depthSheet() const {
    return depth_;
}

VizuBoardSettingsSheet* VizuWizardView::settingsSheet() const {
    return settings_;
}

bool VizuWizardView::waitsForTurn() {
    // A question open over the planner (the cards' check, say) is answered first: a sheet
    // opened now would stand over it.
    QWidget* modal = ModalTurn::inTheWay();
    // The wizard's own sheets hand over to one another as they always have.
    const std::initializer_list<QWidget*> own{whatIf_, editor_, details_,
                                              slate_,  depth_,  settings_};
    if (!modal || std::find(own.begin(), own.end(), modal) != own.end()) {
        return false;
    }
    if (waitingOn_ != modal) {
        waitingOn_ = modal;
        ModalTurn::afterClosed(modal, this, [this] {
            waitingOn_ = nullptr;
            // What was asked meanwhile and is still wanted opens now, one sheet at a time.
            if (editorOpen_ && !editor_) {
                setEditorOpen(true);
            }
            if (detailsOpen_ && !details_) {
                setDetailsOpen(true);
            }
            if (slateOpen_ && !slate_) {
                setSlateOpen(true);
            }
            if (whatIfOpen_ && !whatIf_) {
                setWhatIfOpen(true);
            }
            syncSheets(nullptr);
        });
    }
    return true;
}

VizuSheetFrame* VizuWizardView::openFrame(std::optional<QString> title,
                                          std::optional<QString> closeTitle,
                                          std::function<void()> close) {
    auto* frame =
        new VizuSheetFrame(std::move(title), std::move(closeTitle), std::move(close), window());
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowModality(Qt::WindowModal);
    frame->open();
    return frame;
}

void VizuWizardView::setEditorOpen(bool open) {
    editorOpen_ = open;
    if (open && !editor_) {
        if (waitsForTurn()) {
            return;
        }
        editor_ = openFrame(std::nullopt, q(ostrakel::I18n::text(wizardCloseText)),
                            [self = QPointer<VizuWizardView>(this)] {
                                if (self) {
                                    self->editorOpen_ = false;
                                }
                            });
        editor_->setObjectName("vizu.sheet.editor");
        if (builders_.editor) {
            editor_->setContent(builders_.editor(editor_));
        }
        declareSheetHelp();
    } else if (!open && editor_) {
        editor_->close();
    }
}

void VizuWizardView::showEditorSection(const QString& section) {
    setEditorOpen(true);
    if (!editor_) {
        return;
    }
    auto* box = editor_->findChild<QWidget*>(section);
    auto* scroll = box ? editor_->findChild<QScrollArea*>("vizu.editor") : nullptr;
    if (!scroll) {
        return;
    }
    // The sheet lays itself out once shown: the section is brought into view after that.
    QTimer::singleShot(0, scroll, [scroll, box = QPointer<QWidget>(box)] {
        if (box) {
            scroll->ensureWidgetVisible(box, 0, 0);
        }
    });
}

void VizuWizardView::setDetailsOpen(bool open) {
    detailsOpen_ = open;
    if (open && !details_) {
        if (waitsForTurn()) {
            return;
        }
        details_ = openFrame(q(ostrakel::I18n::text(detailsTitleText)),
                             q(ostrakel::I18n::text(detailsCloseText)),
                             [self = QPointer<VizuWizardView>(this)] {
                                 if (self) {
                                     self->detailsOpen_ = false;
                                 }
                             });
        details_->setObjectName("vizu.sheet.details");
        fillDetails(boardData());
        declareSheetHelp();
    } else if (!open && details_) {
        details_->close();
    }
}

void VizuWizardView::setSlateOpen(bool open) {
    slateOpen_ = open;
    if (open && !slate_) {
        if (waitsForTurn()) {
            return;
        }
        slate_ = openFrame(std::nullopt, q(ostrakel::I18n::text(wizardCloseText)),
                           [self = QPointer<VizuWizardView>(this)] {
                               if (self) {
                                   self->slateOpen_ = false;
                               }
                           });
        slate_->setObjectName("vizu.sheet.slate");
        if (builders_.slate) {
            slate_->setContent(builders_.slate(slate_));
        }
    } else if (!open && slate_) {
        slate_->close();
    }
}

void VizuWizardView::setWhatIfOpen(bool open) {
    whatIfOpen_ = open;
    if (open && !whatIf_) {
        if (waitsForTurn()) {
            return;
        }
        whatIf_ = openFrame(q(ostrakel::VizuExtraText::text("WI_TITLE")),
                            q(ostrakel::VizuExtraText::text("WI_CLOSE")),
                            [self = QPointer<VizuWizardView>(this)] {
                                if (self) {
                                    self->whatIfOpen_ = false;
                                }
                            });
        whatIf_->setObjectName("vizu.sheet.whatIf");
        fillWhatIf();
    } else if (!open && whatIf_) {
        whatIf_->close();
    }
}

void VizuWizardView::fillWhatIf() {
    if (!whatIf_) {
        return;
    }
    if (!shown_) {
        whatIf_->setContent(nullptr);
        return;
    }
    if (auto* view = qobject_cast<VizuWhatIfView*>(whatIf_->content())) {
        view->setPlan(shown_->input(), shown_->result());
        return;
    }
    whatIf_->setContent(new VizuWhatIfView(shown_->input(), shown_->result()));
}

void VizuWizardView::fillDetails(const std::optional<VizuBoardData>& board) {
    if (!details_) {
        return;
    }
    if (!detailsGroup_) {
        auto* group = new QWidget;
        group->setObjectName("vizu.details.gas");
        auto* column = new QVBoxLayout(group);
        column->setContentsMargins(0, 0, 0, 0);
        detailsGroup_ = group;
        QWidget* content = builders_.details ? builders_.details(group, details_) : group;
        details_->setContent(content);
    }
    if (!board || !gasDetails || !ui_) {
        delete detailsGas_;
        detailsKey_.reset();
        return;
    }
    const DetailsKey key{shown_.get(), ui_->fields().t, step_ == Step::check};
    if (detailsGas_ && detailsKey_ == key) {
        return;
    }
    detailsKey_ = key;
    if (detailsGas_ && gasDetailsUpdate) {
        gasDetailsUpdate(detailsGas_, *board);
        return;
    }
    delete detailsGas_;
    detailsGas_ = gasDetails(*board, *ui_);
    TabChain::placeSoon(detailsGas_);
    if (detailsGas_) {
        detailsGroup_->layout()->addWidget(detailsGas_);
    }
}

void VizuWizardView::declareSheetHelp() {
    if (editor_) {
        HelpScreen::attach(editor_, HelpUI::editorScreens(ctx_.input),
                           ostrakel::HelpText::Mode::vizu, ctx_.input);
    }
    if (details_) {
        HelpScreen::attach(details_, {"vizu.check"}, ostrakel::HelpText::Mode::vizu, ctx_.input);
    }
}

void VizuWizardView::syncSheets(const std::optional<VizuBoardData>* known) {
    if (!ui_) {
        return;
    }
    const auto& f = ui_->fields();
    // Board data is derived only when a sheet needs it.
    std::optional<std::optional<VizuBoardData>> computed;
    const auto boardNow = [&]() -> const std::optional<VizuBoardData>& {
        if (known) {
            return *known;
        }
        if (!computed) {
            computed = boardData();
        }
        return *computed;
    };

    // Point depth: present while the board names a point.
    if (!f.depthFor) {
        if (depth_) {
            depth_->close();
        }
        depthShownFor_.reset();
    } else if (!depth_ && waitsForTurn()) {
        // Opened once the modal in the way has closed.
    } else if (!depth_ || depthShownFor_ != f.depthFor) {
        if (depth_) {
            depth_->disconnect(this);
            delete depth_;
        }
        depthShownFor_ = f.depthFor;
        const QPointer<VizuBoardUI> ui = ui_;
        const auto clear = [ui] {
            if (ui && ui->fields().depthFor) {
                ui->change([](VizuBoardUI::Fields& fields) { fields.depthFor.reset(); });
            }
        };
        depth_ = new VizuDepthSheet(ctx_.input, *f.depthFor, edit(), clear, window());
        depth_->setAttribute(Qt::WA_DeleteOnClose);
        depth_->setWindowModality(Qt::WindowModal);
        // Dismissing the sheet any way clears the board's request.
        connect(depth_, &QDialog::finished, this, clear);
        depth_->open();
    } else {
        depth_->setInput(ctx_.input);
    }

    // Board settings: built only with board data; the sheet closes itself when the flag drops.
    if (f.settingsOpen && !settings_ && !waitsForTurn()) {
        if (const auto& board = boardNow()) {
            // Asked from the details, the sheet takes their place as the slate does, never
            // standing over them.
            setDetailsOpen(false);
            settings_ = new VizuBoardSettingsSheet(*board, *ui_, actions(), window());
            settings_->setAttribute(Qt::WA_DeleteOnClose);
            settings_->setWindowModality(Qt::WindowModal);
            settings_->open();
        }
    }

    if (editor_) {
        declareSheetHelp();
    }
    if (whatIf_) {
        fillWhatIf();
    }
    if (details_) {
        declareSheetHelp();
        fillDetails(boardNow());
    }
}

} // namespace trevanor
