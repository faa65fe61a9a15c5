// The Plan pane: the guided planner's home, choosing which of its pages is on screen, with its
// title and toolbar.
#include "trevanor/guided/pane/plan_tab_view.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/symbol_icon.hpp"
#include "trevanor/guided/four/four_parts.hpp"
#include "trevanor/guided/four/four_plan_pages.hpp"
#include "trevanor/guided/guided_ui.hpp"
#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/guided/onboarding_view.hpp"
#include "trevanor/guided/pane/main_menu.hpp"
#include "trevanor/guided/pane/mode_cards.hpp"
#include "trevanor/guided/pane/plan_tab_session.hpp"
#include "trevanor/guided/pane/screenshots.hpp"
#include "trevanor/guided/start/menu_three_actions.hpp"
#include "trevanor/guided/start/plan_start_page.hpp"
#include "trevanor/guided/tree/step_tree_page.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/mode_tree.hpp"
#include "ostrakel/guided/prov_l10n.hpp"
#include "ostrakel/guided/tree_answers.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

namespace trevanor {

using ostrakel::ProvMode;

namespace {

/// The start page's question about an unsaved cave plan opens this long after the pane.
constexpr std::chrono::milliseconds cavestartAskDelay{1000};

QScrollArea* scrolled(QWidget* page, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("plan.pageScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(page);
    return scroll;
}

} // namespace

PlanTabView::Choice PlanTabView::choose(const Inputs& in) {
    const auto& s = in.state;
    const bool plain = in.screen.isEmpty();
    if (in.onboarding && plain) {
        return {Page::onboarding, std::nullopt};
    }
    if (in.fourSection && plain && !s.started && !s.showModes && !s.picked) {
        return {Page::fourSection, std::nullopt};
    }
    if (in.threeActionMenu && plain && !s.menuOff && !s.started && !s.showModes) {
        return {Page::menuThree, std::nullopt};
    }
    if (!in.activeMode || s.showModes) {
        return {Page::modeCards, std::nullopt};
    }
    if (!s.started && (plain || in.screen.startsWith(QStringLiteral("cavestart")))) {
        return {Page::start, in.activeMode};
    }
    return {Page::tree, in.activeMode};
}

PlanTabView::PlanTabView(PlanTabSession& session, std::function<void()> openManual, QWidget* parent)
    : QWidget(parent), session_(session), ctx_(session.context()),
      openManual_(std::move(openManual)) {
    setObjectName(QStringLiteral("PlanTabView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("plan.toolbar"));
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(8);
    menu_ = new MainMenu([this](AppSection s) { ctx_.go(s); }, openManual_, bar_);
    title_ = new QLabel(bar_);
    title_->setObjectName(QStringLiteral("plan.title"));
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title_->setFont(titleFont);
    myPlans_ = new QToolButton(bar_);
    myPlans_->setObjectName(QStringLiteral("plan.myPlans"));
    myPlans_->setIcon(symbolIcon("text-x-generic"));
    myPlans_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    myPlans_->setAutoRaise(true);
    connect(myPlans_, &QToolButton::clicked, this, [this] { ctx_.go(AppSection::plans); });
    row->addWidget(menu_);
    row->addWidget(title_, 1);
    row->addWidget(myPlans_);
    column->addWidget(bar_);

    // The pages' announcements: read out by assistive technologies, shown for everyone else.
    announcement_ = new QLabel(this);
    announcement_->setObjectName(QStringLiteral("plan.announcement"));
    announcement_->setWordWrap(true);
    announcement_->setAccessibleDescription(QStringLiteral("live"));
    announcement_->setMinimumHeight(announcement_->fontMetrics().lineSpacing());
    announcement_->hide();
    column->addWidget(announcement_);
    connect(&ctx_, &PlanTabContext::announced, this, [this](const QString& text) {
        announcement_->setText(text);
        announcement_->setAccessibleName(text);
        announcement_->setVisible(!text.isEmpty());
        if (QAccessible::isActive()) {
            QAccessibleEvent event(announcement_, QAccessible::Alert);
            QAccessible::updateAccessibility(&event);
        }
    });

    body_ = new QVBoxLayout;
    body_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(body_, 1);

    connect(&ctx_, &PlanTabContext::stateChanged, this, [this] {
        // The one thing the pages announce is the gas question of a quick computation: once it
        // is answered, its line goes.
        if (!ctx_.state().gasAsk) {
            announcement_->hide();
        }
        redraw();
    });
    // The model announces each member it sets; one redraw follows a burst of them. The gas
    // question is answered however its plan got past the gas step, not only by the quick road.
    connect(&ctx_.store().guided(), &StoreGuided::changed, this, [this] {
        const auto asked = ctx_.state().gasAsk;
        // The question is answered once the way is chosen, not only once the step is left.
        if (asked && (!StepTreeRules::stoppedAtGas(ctx_.vm().tree(*asked)) ||
                      StepTreeRules::gasAnswered(ctx_.vm().tree(*asked)))) {
            ctx_.update([](PlanTabState& s) { s.gasAsk.reset(); });
        }
        // A stop's reason describes a plan not yet built: once the shown mode has its plan, the
        // line would speak of a step that no longer blocks anything.
        const auto active = ctx_.vm().activeMode();
        if (!ctx_.state().gasAsk && active && ctx_.vm().tree(*active).summary) {
            announcement_->hide();
        }
        scheduleRedraw();
    });
    redraw();
}

PlanTabView::Inputs PlanTabView::inputs() const {
    const auto& vm = ctx_.vm();
    return {.onboarding = vm.showOnboarding(),
            .fourSection = ostrakel::FourSectionNav::isEnabled(ctx_.store().defaults()),
            .threeActionMenu = session_.threeActionMenu(),
            .screen = Screenshots::screen(),
            .state = ctx_.state(),
            .activeMode = vm.activeMode()};
}

void PlanTabView::scheduleRedraw() {
    soon_.request();
}

void PlanTabView::redraw() {
    const Inputs in = inputs();
    showChoice(choose(in));
    updateBar();
}

void PlanTabView::showChoice(const Choice& choice) {
    if (built_ && choice == shown_ && page_) {
        return;
    }
    if (holder_) {
        body_->removeWidget(holder_);
        // The press that asked for the new page may still be running inside the old one.
        GuidedUi::retire(holder_);
    }
    shown_ = choice;
    built_ = true;
    QWidget* page = build(choice);
    page_ = page;
    const bool scrolls = choice.page == Page::modeCards || choice.page == Page::start;
    holder_ = scrolls ? scrolled(page, this) : page;
    if (choice.page == Page::start && backToLanding()) {
        holder_ = withBackToLanding(holder_);
    }
    // The step pages announce (the gas question of a quick computation): there the line is kept
    // whether shown or not, so the page below never moves under the pointer when it comes or
    // goes. Elsewhere an empty line would only stand as a blank band over the page.
    QSizePolicy kept = announcement_->sizePolicy();
    kept.setRetainSizeWhenHidden(choice.page == Page::tree);
    announcement_->setSizePolicy(kept);
    body_->addWidget(holder_, 1);
    holder_->show();
}

bool PlanTabView::backToLanding() const {
    // A mode picked on the creation page hides the landing page; without this road back its
    // planners, its plans and the tools could not be reached again.
    return ctx_.state().picked && ostrakel::FourSectionNav::isEnabled(ctx_.store().defaults()) &&
           Screenshots::screen().isEmpty();
}

QWidget* PlanTabView::withBackToLanding(QWidget* content) {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("plan.start.frame"));
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* back =
        FourParts::backButton(Catalog::text(2763), QStringLiteral("plan.start.back"), frame);
    connect(back, &QAbstractButton::clicked, this, [this] {
        ctx_.update([](PlanTabState& s) {
            s.picked = false;
            s.fourPage = FourPage::landing;
        });
    });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 0);
    row->addWidget(back, 0, Qt::AlignLeft);
    column->addLayout(row);
    content->setParent(frame);
    column->addWidget(content, 1);
    return frame;
}

QWidget* PlanTabView::build(const Choice& choice) {
    const ProvMode mode = choice.mode.value_or(ProvMode::rec);
    switch (choice.page) {
    case Page::onboarding: {
        auto* view = new OnboardingView(ctx_.store(), session_.onboarding(), this);
        connect(view, &OnboardingView::finished, this, [this] {
            session_.onboarding() = {};
            // The last page picked a mode: its interview opens, not a landing page.
            if (ctx_.vm().activeMode()) {
                ctx_.update([](PlanTabState& s) {
                    s.showModes = false;
                    s.started = true;
                });
            }
            scheduleRedraw();
        });
        return view;
    }
    case Page::fourSection:
        return new FourPlanPages(ctx_, this);
    case Page::menuThree:
        return new MenuThreeActions(ctx_, this);
    case Page::modeCards:
        return new ModeCards(ctx_, this);
    case Page::start:
        return new PlanStartPage(ctx_, mode, this);
    case Page::tree:
        // The tree keeps its own column width and its bottom bar in view; no scroll area here.
        return new StepTreePage(ctx_, mode, this);
    }
    return new QWidget(this);
}

void PlanTabView::updateBar() {
    const auto language = ostrakel::I18n::language();
    const bool four = ostrakel::FourSectionNav::isEnabled(ctx_.store().defaults());
    title_->setText(four ? q(ostrakel::FourSectionNav::text("fsPlanTitle", language))
                         : q(ostrakel::ProvL10n::s("План", "Plan", language)));
    // The four-section navigation carries its own ways to the other sections.
    menu_->setVisible(!four);
    myPlans_->setVisible(!four);
    const QString myPlans = q(ostrakel::ProvL10n::s("Мои планы", "My plans", language));
    myPlans_->setText(myPlans);
    myPlans_->setToolTip(myPlans);
    myPlans_->setAccessibleName(myPlans);
}

void PlanTabView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A guided plan opened in the full technical form comes back with what was changed there.
    ctx_.store().guided().closeDuzeduridFullForm();
    screenshotSwitch();
}

void PlanTabView::screenshotSwitch() {
    if (Screenshots::consumed() || Screenshots::screen().isEmpty()) {
        return;
    }
    const QString& name = Screenshots::screen();
    auto& vm = ctx_.vm();
    auto acted = [] { Screenshots::consume(); };
    // A fresh folder has no gas answer, where the fast road would stop: the sample then takes
    // the proposed gases, so that the screen shows a computed plan.
    auto computed = [&vm](ProvMode mode) {
        const bool stops =
            ostrakel::Duzedurid::fastToPlan(vm.tree(mode)).current != ostrakel::ProvNode::plan;
        vm.computePlan(mode, true, stops);
    };
    if (name == QLatin1String("provmode")) {
        acted();
        ctx_.update([](PlanTabState& s) { s.showModes = true; });
    } else if (name == QLatin1String("provoc")) {
        acted();
        vm.selectMode(ProvMode::ocTech);
    } else if (name == QLatin1String("provgas")) {
        acted();
        vm.selectMode(ProvMode::ocTech);
        vm.next(ProvMode::ocTech);
        vm.open(ProvMode::ocTech, ostrakel::ProvNode::gas);
    } else if (name == QLatin1String("provplan")) {
        acted();
        vm.selectMode(ProvMode::ocTech);
        computed(ProvMode::ocTech);
    } else if (name == QLatin1String("provccr")) {
        acted();
        vm.selectMode(ProvMode::ccrTech);
        computed(ProvMode::ccrTech);
    } else if (name == QLatin1String("provcave") || name == QLatin1String("cavestart")) {
        acted();
        vm.selectMode(ProvMode::vizu);
    } else if (name == QLatin1String("cavestartask")) {
        acted();
        vm.selectMode(ProvMode::vizu);
        // On the session: the question opens even when the pane was built anew meanwhile.
        PlanTabContext* ctx = &ctx_;
        QTimer::singleShot(cavestartAskDelay, &session_,
                           [ctx] { ctx->update([](PlanTabState& s) { s.newAsk = false; }); });
    } else if (name == QLatin1String("provstale")) {
        acted();
        vm.selectMode(ProvMode::ocTech);
        computed(ProvMode::ocTech);
        vm.edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth += 6;
            return a;
        });
    }
    redraw();
}

} // namespace trevanor
