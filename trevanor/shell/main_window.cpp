// The application's main window: the sidebar of panes, the detail area and the window's dialogs.
#include "trevanor/shell/main_window.hpp"

#include "trevanor/atlas/atlas_route_sheet.hpp"
#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/atlas/vizu_atlas_map_host.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/cave/photo/photo_plan_handover.hpp"
#include "trevanor/controls/centred_column.hpp"
#include "trevanor/controls/modal_turn.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/sheet_below.hpp"
#include "trevanor/controls/sheet_veil.hpp"
#include "trevanor/controls/tab_chain.hpp"
#include "trevanor/guided/pane/plan_tab_context.hpp"
#include "trevanor/guided/pane/plan_tab_session.hpp"
#include "trevanor/guided/pane/plan_tab_view.hpp"
#include "trevanor/guided/today_plan_card.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/log/garmin_sheet.hpp"
#include "trevanor/log/import_page.hpp"
#include "trevanor/profile/profile_home_view.hpp"
#include "trevanor/profile/profile_view.hpp"

#include "trevanor/shell/account_defaults_alert.hpp"
#include "trevanor/shell/account_section.hpp"
#include "trevanor/shell/account_switch_alert.hpp"
#include "trevanor/shell/retired_page.hpp"

#include "trevanor/controls/symbol_icon.hpp"

#include "trevanor/caves/caves_page.hpp"
#include "trevanor/help/help_glossary.hpp"
#include "trevanor/help/help_tour_store.hpp"
#include "trevanor/help/manual_window.hpp"
#include "trevanor/planner/gas_set_page.hpp"
#include "trevanor/planner/team_view.hpp"
#include "trevanor/plans/saved_plans_view.hpp"
#include "trevanor/rec/rec_planner_view.hpp"
#include "trevanor/shell/about_page.hpp"
#include "trevanor/shell/home_page.hpp"
#include "trevanor/shell/more_page.hpp"
#include "trevanor/shell/notice_bar.hpp"
#include "trevanor/shell/settings_window.hpp"
#include "trevanor/shell/terms_plate.hpp"
#include "trevanor/sites/dive_sites_view.hpp"
#include "trevanor/sites/site_map_card.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_atlas.hpp"
#include "trevanor/state/store_cert.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/state/store_sync.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/sync/sync_conflict_view.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/trips/trips_page.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/docs/menu_three_actions.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/sync/deep_link.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace trevanor {

using ostrakel::TextId;

namespace {

constexpr int sidebarMinWidth = 200;
constexpr int sidebarMaxWidth = 300;

} // namespace

MainWindow::MainWindow(Setup setup, QWidget* parent)
    : QMainWindow(parent), store_(setup.store), isolated_(setup.isolated),
      nav_(Navigation::fromLaunch(
          setup.env, ostrakel::FourSectionNav::isEnabled(setup.store.defaults()),
          ostrakel::MenuThreeActions::isEnabled(setup.isolated, setup.env))),
      fourSection_(nav_.fourSection()),
      glossaryShot_(setup.env.value("TREVANOR_SCREEN") == "glossary"),
      garminShot_(setup.env.value("TREVANOR_SCREEN") == "garmin"),
      atlasBuilderShot_(setup.env.value("TREVANOR_SAMPLE") == "atlasroutebuilder"),
      atlasBuilderUnfold_(setup.env.value("TREVANOR_SCREEN") == "atlasroutebuilderopen") {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Trevanor"));
    setMinimumSize(900, 600);
    resize(1200, 760);

    auto* split = new QSplitter(this);
    split->setChildrenCollapsible(false);
    sidebar_ = new QWidget(split);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    sidebar_->setMinimumWidth(sidebarMinWidth);
    sidebar_->setMaximumWidth(sidebarMaxWidth);
    sidebarLayout_ = new QVBoxLayout(sidebar_);
    sidebarLayout_->setContentsMargins(8, 12, 8, 12);
    sidebarLayout_->setSpacing(2);

    detail_ = new QWidget(split);
    detailLayout_ = new QVBoxLayout(detail_);
    detailLayout_->setContentsMargins(0, 0, 0, 0);
    detailLayout_->setSpacing(0);
    auto* bar = new QWidget(detail_);
    bar->setObjectName(QStringLiteral("nav.bar"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 8, 12, 8);
    back_ = new QToolButton(bar);
    back_->setObjectName(QStringLiteral("nav.back"));
    back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setIcon(symbolIcon("go-previous"));
    back_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    back_->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, [this] { navigate(&Navigation::back); });
    pageTitle_ = new QLabel(bar);
    pageTitle_->setObjectName(QStringLiteral("nav.title"));
    QFont titleFont = pageTitle_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    pageTitle_->setFont(titleFont);
    barLayout->addWidget(back_);
    barLayout->addWidget(pageTitle_, 1);
    // The bar is as tall with the back item as without it: its coming moves no page down.
    pageTitle_->setMinimumHeight(back_->sizeHint().height());
    detailLayout_->addWidget(bar);
    // A sheet's cover takes the header too: a sliver of its back button beside a sheet read as
    // part of the form.
    markSection(detail_);
    coverEverySheet();
    buildMessageBar();
    split->addWidget(sidebar_);
    split->addWidget(detail_);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 950});
    setCentralWidget(split);

    buildMenus();
    buildSidebar();
    // Start task: the account server's default for the certification check.
    store_.cert().fetchServerDefault();

    connect(&store_, &Store::languageChanged, this, [this] {
        buildMenus();
        buildSidebar();
        rebuildDetail();
    });
    connect(&store_, &Store::unitsChanged, this, &MainWindow::rebuildDetail);
    // A kit changed in the planner changes the circuit the header names.
    connect(&store_, &Store::techChanged, this, &MainWindow::retitle);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (page_ != nullptr && now != nullptr && page_->isAncestorOf(now)) {
            pageFocus_ = now;
        }
    });
    // A trip asked for from the log or the planner opens in the Trips section.
    connect(&store_.trips().tripUI(), &TripUI::tripRequested, this,
            [this] { navigate([](Navigation& nav) { nav.setSection(AppSection::trips); }); });
    connect(&store_, &Store::changed, this, [this](Store::Field field) {
        switch (field) {
        case Store::Field::showMessage:
            if (store_.showMessage()) {
                bar_->showNotice();
            } else {
                bar_->reread();
            }
            break;
        case Store::Field::showUndoMessage:
            // An Undo withdrawn leaves its notice without the button.
            if (store_.showUndoMessage()) {
                bar_->showNotice();
            } else {
                bar_->reread();
            }
            break;
        case Store::Field::accountSwitchPrompt:
            showAccountSwitch();
            break;
        case Store::Field::accountDefaultsChoice:
        case Store::Field::accountDefaultsTransfer:
            showAccountDefaults();
            break;
        case Store::Field::guideRequest: {
            const auto count = store_.requests().guideRequest();
            navigate([count](Navigation& nav) { nav.guideRequested(count); });
            break;
        }
        case Store::Field::openEquipmentRequest: {
            const bool requested = store_.requests().openEquipmentRequest();
            navigate([requested](Navigation& nav) { nav.equipmentRequested(requested); });
            break;
        }
        case Store::Field::pendingLink:
            if (const auto& link = store_.links().pendingLink()) {
                const bool ccr = store_.tech().settings.mode == ostrakel::BreathingMode::ccr;
                const auto kind = link->kind;
                bool taken = false;
                navigate([&](Navigation& nav) { taken = nav.linkOpened(kind, ccr); });
                // The planner shows a plan link by itself; the other screens read theirs.
                if (taken) {
                    store_.links().setPendingLink(std::nullopt);
                }
            }
            break;
        case Store::Field::syncConflicts:
            showConflict();
            break;
        case Store::Field::logDraft:
            showLogDraft();
            break;
        default:
            break;
        }
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    store_.sync().appBecameActive();
                }
            });
}

QDialog* MainWindow::conflictSheet() const {
    return conflictSheet_;
}

void MainWindow::showConflict() {
    // Conflicts put off for later stay held; their sheet waits for the next session or review.
    const auto conflicts = store_.sync().waitingConflicts();
    if (conflictSheet_ &&
        (conflicts.empty() || conflicts.front().id() != conflictSheet_->conflict().id())) {
        // Settled or replaced: closing it is no dismissal by the user.
        auto* old = conflictSheet_.data();
        conflictSheet_ = nullptr;
        old->disconnect(this);
        old->close();
        old->deleteLater();
    }
    if (conflicts.empty()) {
        return;
    }
    if (conflictSheet_) {
        if (!(conflictSheet_->conflict() == conflicts.front())) {
            conflictSheet_->setConflict(conflicts.front());
        }
        return;
    }
    if (waitForOpenModal()) {
        return;
    }
    auto* sheet = new SyncConflictView(store_, conflicts.front(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    conflictSheet_ = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (conflictSheet_ == sheet) {
            conflictSheet_ = nullptr;
            store_.sync().holdForLater(sheet->conflict());
        }
    });
    sheet->open();
}

QDialog* MainWindow::logEditor() const {
    return logEditor_;
}

void MainWindow::showLogDraft() {
    const auto& draft = store_.logDrafts().logDraft();
    if (logEditor_ && (!draft || draft->id != logEditorDraft_)) {
        // A draft replaced or cleared elsewhere: its sheet goes without clearing the new one.
        auto* old = logEditor_.data();
        logEditor_ = nullptr;
        old->disconnect(this);
        old->close();
        old->deleteLater();
    }
    if (!draft || logEditor_) {
        return;
    }
    auto* sheet = new DiveLogEditor(
        store_, draft->entry, true, draft->fromPlan,
        [this](const ostrakel::DiveLogEntry& entry) { store_.logDrafts().saveLogDraft(entry); },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Opened from the log (the pane, or the section under today's plan), it leaves the log's
    // toolbar in sight.
    const DiveLogView* log = qobject_cast<DiveLogView*>(page_);
    if (log == nullptr && page_ != nullptr) {
        log = page_->findChild<DiveLogView*>();
    }
    keepSheetBelow(sheet, log != nullptr ? log->toolbar() : nullptr);
    veilWhileShown(sheet, page_, log != nullptr ? log->toolbar() : nullptr);
    logEditor_ = sheet;
    logEditorDraft_ = draft->id;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (logEditor_ == sheet) {
            logEditor_ = nullptr;
            store_.logDrafts().setLogDraft(std::nullopt);
        }
    });
    sheet->open();
}

void MainWindow::showGarminSheet() {
    if (garminSheet_) {
        garminSheet_->raise();
        return;
    }
    auto* sheet = new GarminSheet(store_, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    garminSheet_ = sheet;
    sheet->open();
}

MainWindow::~MainWindow() {
    // The focus moves as the window's children go, after this window's own parts are gone.
    disconnect(focusWatch_);
    // A page whose deferred deletion has not come yet goes with the window, never after the
    // state the window was built on.
    for (const auto& page : retired_) {
        delete page.data();
    }
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (store_.requests().scrollToPlanDefaults()) {
        store_.requests().setOpenEquipmentRequest(true);
    }
    showAccountSwitch();
    showAccountDefaults();
    // A notice raised during start-up is shown once the window is there to carry it.
    if (store_.showMessage()) {
        bar_->showNotice();
    }
    showConflict();
    showAtlasBuilder();
    if (garminShot_) {
        garminShot_ = false;
        showGarminSheet();
    }
    if (glossaryShot_ && !glossarySheet_) {
        auto* sheet = new HelpGlossarySheet(std::nullopt, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        connect(sheet, &QDialog::finished, this, [this] { glossaryShot_ = false; });
        glossarySheet_ = sheet;
        sheet->open();
    }
}

void MainWindow::showAtlasBuilder() {
    if (!atlasBuilderShot_ || atlasBuilderSheet_) {
        return;
    }
    std::optional<AtlasRouteBuilderView::Setup> builder;
    if (const auto& plan = store_.tech(); plan.vizu && plan.vizu->atlasRoute) {
        // Every commit goes straight into the current plan; should the plan lose its route, the
        // builder keeps showing the one it started with.
        const ostrakel::VizuAtlasRoute first = *plan.vizu->atlasRoute;
        AtlasRouteBuilderView::Setup setup;
        setup.route = {
            [this, first] {
                const auto& now = store_.tech();
                return now.vizu && now.vizu->atlasRoute ? *now.vizu->atlasRoute : first;
            },
            [this](ostrakel::VizuAtlasRoute route) { store_.atlas().editAtlasRoute(route); }};
        setup.bundle = ostrakel::VizuAtlas::bundled();
        setup.primary = q(ostrakel::I18n::text(TextId{420}));
        setup.onPrimary = [this](const ostrakel::VizuAtlasRoute&) {
            if (atlasBuilderSheet_) {
                atlasBuilderSheet_->accept();
            }
        };
        setup.onCancel = [this] {
            if (atlasBuilderSheet_) {
                atlasBuilderSheet_->reject();
            }
        };
        setup.unfoldFirst = atlasBuilderUnfold_;
        builder = std::move(setup);
    }
    auto* sheet =
        new AtlasRouteSheet(q(ostrakel::VizuAtlasRoutes::text("TITLE")), std::move(builder), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::finished, this, [this] { atlasBuilderShot_ = false; });
    atlasBuilderSheet_ = sheet;
    sheet->open();
}

void MainWindow::buildMenus() {
    menuBar()->clear();
    auto* file = menuBar()->addMenu(q(ostrakel::I18n::text(TextId{9601})));
    file->setObjectName(QStringLiteral("menu.file"));
    auto* newPlan = file->addAction(q(ostrakel::I18n::text(TextId{394})));
    newPlan->setObjectName(QStringLiteral("menu.new"));
    newPlan->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(newPlan, &QAction::triggered, this, [this] { store_.plans().startNewPlan(); });
    auto* save = file->addAction(q(ostrakel::I18n::text(TextId{395})));
    save->setObjectName(QStringLiteral("menu.save"));
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(save, &QAction::triggered, this, &MainWindow::savePlanShown);
    auto* wetNotes = file->addAction(q(ostrakel::I18n::text(TextId{396})));
    wetNotes->setObjectName(QStringLiteral("menu.wetNotes"));
    wetNotes->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    connect(wetNotes, &QAction::triggered, this, [this] { store_.plans().copyWetNotes(); });
    // The reason an action is off shows over it.
    file->setToolTipsVisible(true);
    newPlan_ = newPlan;
    savePlan_ = save;
    copyWetNotes_ = wetNotes;
    offerPlanActions();
    auto* openShared = file->addAction(q(ostrakel::I18n::text(TextId{12640})));
    openShared->setObjectName(QStringLiteral("menu.openShared"));
    openShared->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openShared, &QAction::triggered, this, &MainWindow::openSharedPlan);
    file->addSeparator();
    auto* settings = file->addAction(q(ostrakel::I18n::text(TextId{400})));
    settings->setObjectName(QStringLiteral("menu.settings"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, &MainWindow::openSettings);
    auto* quit = file->addAction(q(ostrakel::I18n::text(TextId{9600})));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, [] { WindowKeys::quit(); });
    auto* help = menuBar()->addMenu(q(ostrakel::I18n::text(TextId{9602})));
    help->setObjectName(QStringLiteral("menu.help"));
    auto* glossary = help->addAction(q(ostrakel::HelpText::text("ui.glossary")));
    glossary->setObjectName(QStringLiteral("menu.glossary"));
    connect(glossary, &QAction::triggered, this, &MainWindow::openGlossary);
    auto* tips = help->addAction(q(ostrakel::HelpText::text("ui.tips_again")));
    tips->setObjectName(QStringLiteral("menu.tipsAgain"));
    connect(tips, &QAction::triggered, this, [this] { HelpTourStore::reset(store_.defaults()); });
    auto* manual =
        help->addAction(q(ostrakel::ManualText::text("ui.title", store_.kits().language())));
    manual->setObjectName(QStringLiteral("menu.manual"));
    connect(manual, &QAction::triggered, this, &MainWindow::openManual);
}

void MainWindow::buildSidebar() {
    while (auto* item = sidebarLayout_->takeAt(0)) {
        if (auto* w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        delete item;
    }
    TabChain::placeSoon(sidebarLayout_);
    delete sideButtons_;
    sideButtons_ = new QButtonGroup(this);
    sideButtons_->setExclusive(true);
    const auto language = store_.kits().language();
    for (const auto& group : sidebarGroups(fourSection_, language)) {
        if (!group.header.empty()) {
            auto* header = new QLabel(q(group.header), sidebar_);
            header->setObjectName(QStringLiteral("side.header"));
            header->setContentsMargins(8, 12, 8, 4);
            QFont font = header->font();
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 0.9);
            header->setFont(font);
            header->setForegroundRole(QPalette::PlaceholderText);
            sidebarLayout_->addWidget(header);
        }
        for (const auto& pane : group.rows) {
            auto* row = new QPushButton(sidebar_);
            row->setObjectName(q("side." + pane.id()));
            row->setText(q(pane.title(language)));
            row->setIcon(symbolIcon(pane.icon()));
            row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            row->setMinimumHeight(32);
            row->setCheckable(true);
            row->setFlat(true);
            row->setStyleSheet(
                QStringLiteral("QPushButton { text-align: left; padding: 6px 10px; border: none; "
                               "border-radius: 6px; }"
                               "QPushButton:checked { background: palette(highlight); "
                               "color: palette(highlighted-text); }"));
            row->setAccessibleName(row->text());
            sideButtons_->addButton(row);
            connect(row, &QPushButton::clicked, this,
                    [this, pane] { navigate([pane](Navigation& nav) { nav.choose(pane); }); });
            row->setProperty("paneKind", static_cast<int>(pane.kind));
            row->setProperty("paneSection", static_cast<int>(pane.section));
            sidebarLayout_->addWidget(row);
        }
    }
    if (fourSection_) {
        sidebar_->setAccessibleName(QString::fromUtf8(ostrakel::FourSectionNav::anchorBar.data(),
                                                      ostrakel::FourSectionNav::anchorBar.size()));
    }
    sidebarLayout_->addStretch(1);
    // As wide as the language's longest row needs, so that no row is cut at the window's
    // smallest size.
    int widest = 0;
    for (auto* row : sidebar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        widest = std::max(widest, row->sizeHint().width());
    }
    const QMargins margins = sidebarLayout_->contentsMargins();
    const int needed = widest + margins.left() + margins.right();
    sidebar_->setMinimumWidth(std::max(sidebarMinWidth, needed));
    sidebar_->setMaximumWidth(std::max(sidebarMaxWidth, needed));
    showNavigation();
}

PlanTabSession& MainWindow::planSession() {
    if (!planSession_) {
        planSession_ = new PlanTabSession(
            store_,
            [this](AppSection s) {
                navigate([s](Navigation& nav) { nav.go(GoFrom::planPane, s); });
            },
            nav_.menuThreeActions(), this);
    }
    return *planSession_;
}

void MainWindow::openGuidedResult(ostrakel::ProvMode mode) {
    auto& vm = store_.guided().duzedurid();
    vm.selectMode(mode);
    if (vm.tree(mode).filled.contains(ostrakel::ProvNode::plan)) {
        vm.open(mode, ostrakel::ProvNode::plan);
    }
    planSession().context().update([](PlanTabState& s) {
        s.showModes = false;
        s.started = true;
    });
    navigate([](Navigation& nav) {
        nav.setSection(std::nullopt);
        nav.setPane(MacPane::plan());
    });
}

void MainWindow::navigate(const std::function<void(Navigation&)>& change) {
    const Navigation before = nav_;
    change(nav_);
    if (leaveAsked(before)) {
        return;
    }
    showNavigation();
}

void MainWindow::showNavigation() {
    const MacPane lit = nav_.highlighted();
    for (auto* button : sideButtons_->buttons()) {
        const MacPane pane{static_cast<MacPane::Kind>(button->property("paneKind").toInt()),
                           static_cast<AppSection>(button->property("paneSection").toInt())};
        button->setChecked(pane == lit);
    }
    if (!pageBuilt_ || !(pageShown_ == nav_.shownPane())) {
        rebuildDetail();
    }
}

bool MainWindow::focusNextPrevChild(bool next) {
    const QWidget* from = QApplication::focusWidget();
    const bool handedOn = from != nullptr && (!from->isVisible() || !from->isEnabled());
    bar_->keepLast();
    const bool moved = QMainWindow::focusNextPrevChild(next);
    if (handedOn) {
        bar_->handBack();
    }
    return moved;
}

void MainWindow::focusFirst(QWidget* page) {
    if (page == nullptr || page != page_) {
        return;
    }
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        // A scroll area's frame takes Tab too, but it is no control of the diver's.
        if (page->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr &&
            qobject_cast<QScrollArea*>(w) == nullptr) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void MainWindow::rebuildDetail() {
    // A personal draft that cannot be saved is not dropped without a word.
    if (auto* profile = qobject_cast<ProfileView*>(page_); profile && !profile->confirmLeave()) {
        nav_.choose(pageShown_);
        showNavigation();
        return;
    }
    // Keys on the page that goes (or on nothing, or on the bar) go to the new page's first
    // control; keys the diver put elsewhere (the sidebar, the back button) stay there.
    const QWidget* keys = QApplication::focusWidget();
    const bool keysFollow = keys == nullptr || (page_ != nullptr && page_->isAncestorOf(keys)) ||
                            bar_->isAncestorOf(keys);
    // A sign-in typed on the page goes on to the page built anew, as its focus and scroll do.
    AccountSection::Typed signIn;
    if (page_) {
        marks_[pageShown_.id()] = PageMark::of(*page_, pageFocus_);
        signIn = AccountSection::typedUnder(*page_);
        detailLayout_->removeWidget(page_);
        page_->hide();
        // Out of the window at once (nothing finds it any more), destroyed once the handler
        // that may have asked for the change has returned.
        page_->setParent(nullptr);
        quieten(*page_, store_, *this);
        page_->deleteLater();
        std::erase_if(retired_, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
        retired_.emplace_back(page_);
        page_ = nullptr;
    }
    pageShown_ = nav_.shownPane();
    pageBuilt_ = true;
    page_ = buildPane(pageShown_);
    detailLayout_->addWidget(page_, 1);
    AccountSection::carryInto(*page_, signIn);
    pageFocus_ = nullptr;
    bool focusKept = false;
    if (const auto mark = marks_.find(pageShown_.id()); mark != marks_.end()) {
        mark->second.restore(*page_);
        focusKept = mark->second.holdsFocus();
    }
    if (keysFollow && !focusKept) {
        // Once the page is shown: its controls take no keys before.
        QMetaObject::invokeMethod(
            this, [this, page = QPointer<QWidget>(page_)] { focusFirst(page); },
            Qt::QueuedConnection);
    }

    const auto language = store_.kits().language();
    const auto backTitle = nav_.backTitle(language);
    back_->setVisible(backTitle.has_value());
    if (backTitle) {
        back_->setText(q(*backTitle));
        back_->setToolTip(q(*backTitle));
    }
    // The page is built after the sidebar and the header, so Tab would reach it last: it
    // follows its header's back button, and its controls go as they stand, whatever made them.
    TabChain::place(page_, back_);
    retitle();
    offerPlanActions();
}

void MainWindow::retitle() {
    const std::string title =
        pageShown_.headerTitle(store_.kits().language(), store_.tech().isCCR());
    pageTitle_->setText(q(title));
    pageTitle_->parentWidget()->setVisible(!back_->isHidden() || !title.empty());
}

QWidget* MainWindow::buildPane(const MacPane& pane) {
    auto goSection = [this](std::optional<AppSection> s) {
        navigate([s](Navigation& nav) { nav.setSection(s); });
    };
    switch (pane.kind) {
    case MacPane::Kind::home:
        return new HomePage(
            store_, goSection, [this] { openManual(); }, detail_);
    case MacPane::Kind::more:
        return new MorePage(
            store_,
            [this](AppSection s) {
                navigate([s](Navigation& nav) { nav.go(GoFrom::morePane, s); });
            },
            isolated_, [this] { openManual(); }, detail_);
    case MacPane::Kind::old:
        return buildSectionPage(pane.section);
    case MacPane::Kind::plan: {
        // The plan pane's landing page carries the terms notice above its content.
        auto* holder = new QWidget(detail_);
        holder->setObjectName(QStringLiteral("page.plan"));
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(16, 2, 16, 0);
        column->addWidget(TermsPlate::inRoom(store_.defaults(), holder));
        column->addWidget(new PlanTabView(
                              planSession(), [this] { openManual(); }, holder),
                          1);
        return holder;
    }
    case MacPane::Kind::log:
        return new DiveLogView(
            store_, [goSection] { goSection(AppSection::importDives); }, detail_);
    case MacPane::Kind::profile:
        return new ProfileHomeView(
            store_,
            [goSection](ProfileHomeView::Route route) {
                goSection(route == ProfileHomeView::Route::settings ? AppSection::settings
                                                                    : AppSection::profile);
            },
            detail_);
    case MacPane::Kind::atlas: {
        // Filled member by member: g++ 12's optimiser warns falsely on the nested optional of a
        // designated initializer here.
        VizuAtlasSheet::Setup setup{.bundle = ostrakel::VizuAtlas::bundled(),
                                    .defaults = store_.defaults(),
                                    .embedded = true};
        setup.values.mapHost = vizuAtlasMapHost(store_.dir(), photoPlanWizardMaker(store_));
        setup.destinations = vizuAtlasDestinations();
        return new VizuAtlasSheet(std::move(setup), detail_);
    }
    }
    return new QWidget(detail_);
}

// One page per section, in a switch without a default: a section added without its screen does
// not compile.
QWidget* MainWindow::buildSectionPage(AppSection section) {
    auto goSection = [this](std::optional<AppSection> s) {
        navigate([s](Navigation& nav) { nav.setSection(s); });
    };
    if (section == AppSection::ocTech || section == AppSection::ccr) {
        // Entering the planner shows the circuit's own last plan.
        store_.drafts().enterPlanner(section == AppSection::ccr);
    }
    switch (section) {
    case AppSection::about:
        return new AboutPage(store_, isolated_, detail_);
    case AppSection::settings: {
        // The settings rows themselves, as the page: every road to settings ends there.
        auto* page = new QWidget(detail_);
        page->setObjectName(QStringLiteral("page.settings"));
        auto* row = new QHBoxLayout(page);
        auto* settings = new SettingsWindow(store_, isolated_, page);
        settings->setWindowFlags(Qt::Widget);
        settings->setObjectName(QStringLiteral("settings.page"));
        // The rows scroll inside the page's full height.
        row->addStretch(1);
        row->addWidget(settings, 0);
        row->addStretch(1);
        if (auto* rows = settings->findChild<QScrollArea*>()) {
            scrollFromMargins(page, rows);
        }
        return page;
    }
    case AppSection::ocTech:
    case AppSection::ccr:
        // The cave line flow leads back to its start, the cave start page of the plan pane;
        // the pane's own last page would leave the line with no step of it shown.
        return new TechPlannerView(store_, detail_, [this] {
            planSession().context().showCaveStart();
            navigate([](Navigation& nav) { nav.leaveVizuLine(); });
        });
    case AppSection::team:
        return new TeamView(store_, detail_);
    case AppSection::caves:
        return new CavesPage(
            store_, [goSection](AppSection s) { goSection(s); }, detail_);
    case AppSection::noDeco:
        return new RecPlannerView(store_, detail_);
    case AppSection::tools:
        return new ToolsView(store_, detail_);
    case AppSection::plans: {
        // An opened or pasted plan shows in the planner it was made in: a guided plan in
        // its interview's result, any other in the planner of its breathing mode.
        return new SavedPlansView(
            store_,
            [this] {
                if (const auto mode = store_.guided().savedFromMode(store_.tech().id)) {
                    openGuidedResult(*mode);
                    return;
                }
                const bool ccr = store_.tech().isCCR();
                navigate([ccr](Navigation& nav) { nav.setSection(plannerSection(ccr)); });
            },
            detail_);
    }
    case AppSection::gasSet:
        return buildGasSetPage();
    case AppSection::log: {
        // Today's guided plan, when there is one to log, heads the dive log.
        auto* holder = new QWidget(detail_);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new TodayPlanCard(store_, holder));
        column->addWidget(new DiveLogView(
                              store_, [goSection] { goSection(AppSection::importDives); }, holder),
                          1);
        return holder;
    }
    case AppSection::profile:
        return new ProfileView(store_, {}, detail_);
    case AppSection::trips:
        return new TripsPage(store_.trips().tripUI(), detail_);
    case AppSection::importDives:
        // The log opened from here leads back here.
        return new ImportPage(
            store_,
            [this] {
                navigate(
                    [](Navigation& nav) { nav.goOn(AppSection::importDives, AppSection::log); });
            },
            detail_);
    case AppSection::sites: {
        auto* sites = new DiveSitesView(
            store_,
            [this](bool ccr) {
                navigate([ccr](Navigation& nav) { nav.setSection(plannerSection(ccr)); });
            },
            {}, detail_);
        sites->setMapCardFactory([this](const ostrakel::DiveSite& site, QWidget* parent) {
            return new SiteMapCard(store_, site, parent);
        });
        return sites;
    }
    }
    return nullptr;
}

QWidget* MainWindow::buildGasSetPage() {
    GasSetPage::Actions actions;
    actions.toPlanner = [this](const ostrakel::PlanInput& set) {
        store_.drafts().gasSetToPlanner(set);
        // The planner opens only for a plan made from the set.
        if (store_.tech().id != set.id && store_.plans().planBeforeChange()) {
            const bool ccr = set.isCCR();
            navigate([ccr](Navigation& nav) { nav.setSection(plannerSection(ccr)); });
        }
    };
    actions.saveKit = [this](const ostrakel::PlanInput& set) {
        store_.drafts().gasSetSaveKit(set);
    };
    actions.toCurrent = [this](const ostrakel::PlanInput& set) {
        if (store_.drafts().gasSetToCurrentPlan(set)) {
            const bool ccr = store_.tech().isCCR();
            navigate([ccr](Navigation& nav) { nav.setSection(plannerSection(ccr)); });
        }
    };
    return new GasSetPage(store_, store_.tech(), std::move(actions), detail_);
}

void MainWindow::openSettings() {
    // One settings page: the menu goes to it as every other road does.
    navigate([](Navigation& nav) { nav.goFromMenu(AppSection::settings); });
}

void MainWindow::openManual() {
    if (!manual_) {
        // A window of its own beside the main window, closed with it.
        auto* window = new ManualWindow(isolated_, {}, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        manual_ = window;
    }
    manual_->show();
    manual_->raise();
    manual_->activateWindow();
}

void MainWindow::openGlossary() {
    if (!glossary_) {
        auto* window = new HelpGlossaryWindow(this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        glossary_ = window;
    }
    glossary_->show();
    glossary_->raise();
    glossary_->activateWindow();
}

void MainWindow::openLink(const QString& link) {
    store_.links().open(link.toStdString());
}

void MainWindow::openSharedPlan() {
    // Built by hand: the convenience dialog names its buttons in Qt's own English.
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("openShared.dialog"));
    dialog.setWindowTitle(q(ostrakel::I18n::text(TextId{12640})));
    dialog.setLabelText(q(ostrakel::I18n::text(TextId{12641})));
    dialog.setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog.setOkButtonText(q(ostrakel::I18n::text(TextId{2117})));
    dialog.setCancelButtonText(q(ostrakel::I18n::text(TextId{579})));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    const QString text = dialog.textValue().trimmed();
    if (!text.isEmpty()) {
        store_.links().open(text.toStdString());
    }
}

void MainWindow::buildMessageBar() {
    bar_ = new NoticeBar(store_, detail_);
    // Once the page's content stands (it may be rebuilding as the keys strayed).
    connect(bar_, &NoticeBar::keysStrayed, this, [this] {
        QMetaObject::invokeMethod(
            this, [this, page = QPointer<QWidget>(page_)] { focusFirst(page); },
            Qt::QueuedConnection);
    });
    keepOverCover(bar_);
}

void MainWindow::showAccountSwitch() {
    if (!store_.account().switchPrompt()) {
        if (accountSwitch_) {
            accountSwitch_->hide();
            accountSwitch_->deleteLater();
        }
        return;
    }
    if (accountSwitch_ || !isVisible() || waitForOpenModal()) {
        return;
    }
    auto* alert = new AccountSwitchAlert(store_, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    accountSwitch_ = alert;
    alert->open();
}

void MainWindow::showAccountDefaults() {
    if (accountDefaults_ || !isVisible() || waitForOpenModal()) {
        return;
    }
    auto* box = accountDefaultsAlert(store_, this);
    if (!box) {
        return;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // The offer may follow the question's answer; show whichever is pending next.
    connect(box, &QMessageBox::finished, this, [this] {
        accountDefaults_.clear();
        QMetaObject::invokeMethod(this, &MainWindow::showAccountDefaults, Qt::QueuedConnection);
    });
    accountDefaults_ = box;
    box->open();
}

bool MainWindow::waitForOpenModal() {
    // A sync's conflicts and the account's questions come when the server answers, maybe
    // while the diver is in a sheet: they wait for it rather than stand over it.
    QWidget* modal = ModalTurn::inTheWay();
    if (!modal) {
        return false;
    }
    if (syncWaitingOn_ != modal) {
        syncWaitingOn_ = modal;
        ModalTurn::afterClosed(modal, this, [this] {
            syncWaitingOn_ = nullptr;
            showConflict();
            showAccountSwitch();
            showAccountDefaults();
        });
    }
    return true;
}

} // namespace trevanor
