// The Plan pane over a real state: which page shows and when it is kept, the guide request,
// the unit-change refresh, the screenshot switch with each name, title, toolbar and main menu,
// the mode cards, and one pane state across rebuilds of the window's detail.
#include "tests/trevanor/guided/guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/four/four_plan_pages.hpp"
#include "trevanor/guided/kit_review_sheet.hpp"
#include "trevanor/guided/onboarding_view.hpp"
#include "trevanor/guided/pane/main_menu.hpp"
#include "trevanor/guided/pane/mode_cards.hpp"
#include "trevanor/guided/pane/plan_tab_session.hpp"
#include "trevanor/guided/pane/plan_tab_view.hpp"
#include "trevanor/guided/pane/screenshots.hpp"
#include "trevanor/guided/start/menu_three_actions.hpp"
#include "trevanor/guided/start/plan_start_page.hpp"
#include "trevanor/guided/tree/step_tree_page.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_requests.hpp"

#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/guided/guided_texts.hpp"
#include "ostrakel/guided/prov_l10n.hpp"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace trevanor::tests::plan_tab_view_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using Page = PlanTabView::Page;

namespace {

/// A state with the switches the pane reads pinned, and a pane session recording its roads.
struct PaneRig {
    // The order of these members matters, since they are destroyed in reverse. The session is
    // built from the folders, the pane from the session's store, and the pane's callback writes
    // into the list of sections, so each must be declared before the one that uses it.
    LocaleGuard locale;
    Folders folders;
    Session session{folders};
    std::vector<AppSection> went;
    PlanTabSession pane;

    // The callback captures this rig's address, so a rig has to stay where it was made. The
    // switches are written after the session exists but before a test builds its view, which
    // therefore starts from pinned values.
    explicit PaneRig(bool fourSection = false, bool threeActionMenu = false)
        : pane(
              *session.store, [this](AppSection s) { went.push_back(s); }, threeActionMenu) {
        ostrakel::I18n::setLanguage("en");
        auto& d = session->defaults();
        d.setBool(ostrakel::FourSectionNav::defaultsKey, fourSection);
        d.setBool("vizuLine", false);
        d.setBool("termsPlateLater", true);
        d.setBool(ostrakel::Fix181Gate::firstRunKey, true);
    }
    ostrakel::DuzeduridViewModel& vm() { return session->guided().duzedurid(); }
    // Returns a reference to the live state, so a test that wants to compare before and after has
    // to copy it first.
    const PlanTabState& state() { return pane.context().state(); }
    // Changes go through the pane's context, so that an open view follows them. The tests read the
    // new page straight after such a change, whereas changes to the view model need settle()
    // first.
    void update(const std::function<void(PlanTabState&)>& change) { pane.context().update(change); }
};

/// Lets the coalesced redraw run.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Gives null when no tool button below the root carries this object name.
QToolButton* tool(QWidget& root, const char* name) {
    return root.findChild<QToolButton*>(QString::fromLatin1(name));
}

} // namespace

// Most slots build a rig, bring the model and the pane state into place, then open a view and read
// shown() and page(). The order matters where the first page is checked, because the view picks it
// when it is built. Pointers to a page are fetched again after a change of choice, since the page
// may have been replaced.
class PlanTabViewTest : public QObject {
    Q_OBJECT

private slots:
    // The screenshot name is held for the whole process. Qt Test runs init() and cleanup() around
    // each slot, also a failing one, so a name set in one slot can't steer the page in the next.
    void init() { Screenshots::overrideForTests({}); }
    void cleanup() { Screenshots::overrideForTests({}); }

    // choose() works on plain inputs, so no window is needed. Rows with several flags set fix the
    // order of the rules: onboarding, the four-section pages, the three-action menu, the mode
    // cards, then the tree or the start page. A screenshot name skips the first two.
    void choiceTakesTheFirstPageWhoseRuleHolds() {
        using In = PlanTabView::Inputs;
        const auto active = std::optional(ProvMode::ocTech);
        // Starts from a default state and sets only what the row is about, so each row shows the
        // effect of its own flags.
        auto with = [](auto change) {
            PlanTabState s;
            change(s);
            return s;
        };
        const PlanTabState plain;
        const auto started = with([](PlanTabState& s) { s.started = true; });
        const auto modes = with([](PlanTabState& s) { s.showModes = true; });
        const auto picked = with([](PlanTabState& s) { s.picked = true; });
        const auto menuOff = with([](PlanTabState& s) { s.menuOff = true; });
        struct Case {
            const char* name;
            // Inputs left out of a row keep their defaults. The named ones must follow the order
            // of the struct's declaration, which C++ requires of designated initializers.
            In in;
            PlanTabView::Choice want;
        };
        // The row for "cavestart" runs through several rules. The name hides the four-section
        // landing, an active mode and no request for the cards rule out the mode cards, and the
        // name is one of the two that keep the start page. The same path with "provplan" ends in
        // the tree.
        const Case cases[] = {
            {"first run", {.onboarding = true, .fourSection = true}, {Page::onboarding, {}}},
            {"screenshot skips onboarding",
             {.onboarding = true, .screen = "provoc"},
             {Page::modeCards, {}}},
            {"four-section landing",
             {.fourSection = true, .activeMode = active},
             {Page::fourSection, {}}},
            {"four-section gives way to a started interview",
             {.fourSection = true, .state = started, .activeMode = active},
             {Page::tree, active}},
            {"four-section gives way to the mode cards",
             {.fourSection = true, .state = modes, .activeMode = active},
             {Page::modeCards, {}}},
            {"four-section gives way to a picked mode",
             {.fourSection = true, .state = picked, .activeMode = active},
             {Page::start, active}},
            {"four-section hidden by a screenshot name",
             {.fourSection = true,
              .screen = "cavestart",
              .activeMode = std::optional(ProvMode::vizu)},
             {Page::start, std::optional(ProvMode::vizu)}},
            {"three-action menu",
             {.threeActionMenu = true, .activeMode = active},
             {Page::menuThree, {}}},
            {"three-action menu left",
             {.threeActionMenu = true, .state = menuOff, .activeMode = active},
             {Page::start, active}},
            {"four-section wins over the three-action menu",
             {.fourSection = true, .threeActionMenu = true},
             {Page::fourSection, {}}},
            {"no mode yet", {.state = plain}, {Page::modeCards, {}}},
            {"no mode yet, interview flag set", {.state = started}, {Page::modeCards, {}}},
            {"start page", {.activeMode = active}, {Page::start, active}},
            {"cavestartask keeps the start page",
             {.screen = "cavestartask", .activeMode = active},
             {Page::start, active}},
            {"other screenshot names open the tree",
             {.screen = "provplan", .activeMode = active},
             {Page::tree, active}},
            {"started interview", {.state = started, .activeMode = active}, {Page::tree, active}},
            {"mode cards asked over a started interview",
             {.state = with([](PlanTabState& s) {
                  // Both flags are set on purpose: the request for the cards is looked at before
                  // the started interview.
                  s.started = true;
                  s.showModes = true;
              }),
              .activeMode = active},
             {Page::modeCards, {}}},
        };
        for (const auto& c : cases) {
            const auto got = PlanTabView::choose(c.in);
            // The comparison covers the mode as well as the page, so a right page for the wrong
            // mode fails. Pages that belong to no mode, such as the mode cards, expect an empty
            // one.
            QVERIFY2(got == c.want, c.name);
        }
    }

    // The view compares choices, each a page and a mode, and swaps the widget only when the choice
    // differs. A page kept in this way also keeps what the diver has opened or typed on it.
    void pageFollowsTheModelAndIsKeptWhileTheChoiceStands() {
        PaneRig rig;
        PlanTabView view(rig.pane, {});
        // A fresh folder: the first-run interview comes first.
        QCOMPARE(view.shown().page, Page::onboarding);
        QVERIFY(qobject_cast<OnboardingView*>(view.page()));
        // The model's changes reach the view through a redraw that is put off and merged, so the
        // page is read only after settle().
        rig.vm().setOnboardingDone();
        settle();
        QCOMPARE(view.shown().page, Page::modeCards);
        QVERIFY(qobject_cast<ModeCards*>(view.page()));

        rig.vm().selectMode(ProvMode::ccrTech);
        settle();
        QCOMPARE(view.shown(), (PlanTabView::Choice{Page::start, ProvMode::ccrTech}));
        auto* start = qobject_cast<PlanStartPage*>(view.page());
        QVERIFY(start);
        QCOMPARE(start->mode(), ProvMode::ccrTech);
        // A change that leaves the choice as it was keeps the page, which updates itself.
        rig.update([](PlanTabState& s) { s.gasAsk = ProvMode::ccrTech; });
        // Both the gas question and the new depth belong to the mode on show, and neither alters
        // the page or the mode chosen.
        rig.vm().edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 42;
            return a;
        });
        settle();
        // Compares addresses: the very same widget must still be there, not merely another start
        // page for the same mode.
        QCOMPARE(view.page(), static_cast<QWidget*>(start));

        rig.update([](PlanTabState& s) { s.started = true; });
        auto* tree = qobject_cast<StepTreePage*>(view.page());
        QVERIFY(tree);
        QCOMPARE(tree->mode(), ProvMode::ccrTech);
        // Only the mode half of the choice changes here. That must be enough to bring up a tree
        // for the new mode, so the pointer is fetched again.
        rig.vm().selectMode(ProvMode::vizu);
        settle();
        tree = qobject_cast<StepTreePage*>(view.page());
        QVERIFY(tree);
        QCOMPARE(tree->mode(), ProvMode::vizu);
    }

    // Runs every mode with the four-section navigation on and off. With it on, the landing would
    // otherwise come before the tree, so the pick also has to mark the interview as started.
    void theModePickedAtTheEndOfTheOnboardingOpensItsInterview() {
        for (const bool fourSection : {true, false}) {
            for (const ProvMode mode : ostrakel::allCases<ProvMode>()) {
                PaneRig rig(fourSection);
                PlanTabView view(rig.pane, {});
                // The view is shown at a real size and waited for, so that the buttons have a
                // place where the mouse clicks can land.
                view.resize(900, 800);
                view.show();
                QVERIFY(QTest::qWaitForWindowExposed(&view));
                QCOMPARE(view.shown().page, Page::onboarding);
                auto* onboarding = qobject_cast<OnboardingView*>(view.page());
                QVERIFY(onboarding);
                auto* skip = onboarding->findChild<QPushButton*>("onb.skip");
                QVERIFY(skip);
                QTest::mouseClick(skip, Qt::LeftButton);
                QPushButton* pick = nullptr;
                const QString name = "onb.mode." + q(ostrakel::rawValue(mode));
                // The button is looked up through view.page() on each try and stored by the
                // condition itself, because the step with the modes may appear only after the
                // click on skip has been handled.
                QTRY_VERIFY2((pick = view.page()->findChild<QPushButton*>(name)) != nullptr,
                             qPrintable(name + " on " + view.page()->metaObject()->className()));
                QTest::mouseClick(pick, Qt::LeftButton);
                settle();
                QCOMPARE(view.shown(), (PlanTabView::Choice{Page::tree, mode}));
                auto* tree = qobject_cast<StepTreePage*>(view.page());
                QVERIFY(tree);
                QCOMPARE(tree->mode(), mode);
            }
        }
    }

    void modeCardsInOrderOpenTheInterviewAsItWasLeft() {
        PaneRig rig;
        rig.vm().setOnboardingDone();
        PlanTabView view(rig.pane, {});
        auto* cards = qobject_cast<ModeCards*>(view.page());
        QVERIFY(cards);
        QStringList order;
        // findChildren() lists direct children in the order they were added, which is what makes
        // the order of the cards testable. The prefix keeps out other buttons on the page, such as
        // the way back.
        for (auto* b : cards->findChildren<QPushButton*>()) {
            if (b->objectName().startsWith("plan.modeCard.")) {
                order << b->objectName();
            }
        }
        QCOMPARE(order, (QStringList{"plan.modeCard.rec", "plan.modeCard.ocTech",
                                     "plan.modeCard.ccrTech", "plan.modeCard.vizu"}));
        auto* title = cards->findChild<QLabel*>("plan.modeCard.ocTech.title");
        QCOMPARE(title->text(), q(ostrakel::PT::mode(ProvMode::ocTech)));
        QCOMPARE(cards->findChild<QLabel*>("plan.modeCards.title")->text(),
                 QStringLiteral("What are we planning?"));
        // The way back to the guide is hidden on a first visit. It shows further down, once
        // menuOff is set along with the request for the cards.
        QVERIFY(!cards->findChild<QPushButton*>("menu3.guideBack")->isVisibleTo(cards));

        // The depth is set before the mode has been picked. It must still be 33 after the click,
        // which proves that opening a card continues the interview and doesn't start a blank one.
        rig.vm().edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 33;
            return a;
        });
        QTest::mouseClick(cards->findChild<QPushButton*>("plan.modeCard.ocTech"), Qt::LeftButton);
        QCOMPARE(rig.vm().activeMode(), std::optional(ProvMode::ocTech));
        QVERIFY(rig.state().started && !rig.state().showModes);
        QCOMPARE(view.shown(), (PlanTabView::Choice{Page::tree, ProvMode::ocTech}));
        QCOMPARE(rig.vm().tree(ProvMode::ocTech).answers.depth, 33.0);

        // The active mode's own card, asked for again over its tree.
        rig.update([](PlanTabState& s) {
            s.showModes = true;
            s.started = false;
            s.menuOff = true;
        });
        // The cards are a new page, so the old pointer must not be used. The mode clicked next is
        // already the active one, so the click changes nothing in the model; the page moves only
        // because the card itself sets started and clears showModes.
        cards = qobject_cast<ModeCards*>(view.page());
        QVERIFY(cards);
        QVERIFY(cards->findChild<QPushButton*>("menu3.guideBack")->isVisibleTo(cards));
        QTest::mouseClick(cards->findChild<QPushButton*>("plan.modeCard.ocTech"), Qt::LeftButton);
        QVERIFY(rig.state().started && !rig.state().showModes);
        QCOMPARE(view.shown().page, Page::tree);

        // The way back drops menuOff together with showModes. If menuOff stayed set, the
        // three-action menu would remain hidden, as its row in the choice table shows.
        rig.update([](PlanTabState& s) { s.showModes = true; });
        cards = qobject_cast<ModeCards*>(view.page());
        QTest::mouseClick(cards->findChild<QPushButton*>("menu3.guideBack"), Qt::LeftButton);
        QVERIFY(!rig.state().menuOff && !rig.state().showModes);
    }

    // What a request does depends on whether a mode is active and, without one, on the
    // four-section navigation. Each case sits in its own block so that it starts from a fresh
    // state.
    void guideRequestAsksForTheModeChoice() {
        // With a mode active: the mode cards, over the tree and over the four-section pages.
        {
            PaneRig rig(true);
            rig.vm().setOnboardingDone();
            rig.vm().selectMode(ProvMode::ocTech);
            rig.update([](PlanTabState& s) {
                s.started = true;
                s.fourPage = FourPage::vizu;
            });
            PlanTabView view(rig.pane, {});
            QCOMPARE(view.shown().page, Page::tree);
            // Only a positive count is a request. With 0 or -3 the state stays as it was, the
            // four-section page included.
            for (const auto count : {0, -3}) {
                rig.session->requests().setGuideRequest(count);
                QCOMPARE(rig.state().fourPage, FourPage::vizu);
                QVERIFY(!rig.state().showModes);
            }
            // The pane acts on the request at once, so no settle() stands before the checks. The
            // four-section page is put back to the landing, so a later return doesn't open the
            // page left before.
            rig.session->requests().setGuideRequest(1);
            QVERIFY(rig.state().showModes && rig.state().menuOff);
            QCOMPARE(rig.state().fourPage, FourPage::landing);
            QCOMPARE(view.shown().page, Page::modeCards);
        }
        // Without one: the creation page, with the kind picked before left alone.
        {
            PaneRig rig(true);
            rig.vm().setOnboardingDone();
            // The picks stand for a half-made choice from an earlier visit. The request has to
            // clear picked: left set, it would hide the four-section pages, and with no active
            // mode the mode cards would show instead of the creation page.
            rig.update([](PlanTabState& s) {
                s.pickRig = PickRig::rebreather;
                s.pickKind = 2;
                s.picked = true;
            });
            PlanTabView view(rig.pane, {});
            rig.session->requests().setGuideRequest(1);
            QCOMPARE(rig.state().fourPage, FourPage::create);
            QVERIFY(!rig.state().pickRig && !rig.state().picked);
            // The kind outlasts the request, unlike the rig, so it is checked by value and not
            // only for being present.
            QCOMPARE(rig.state().pickKind, std::optional(2));
            QCOMPARE(view.shown().page, Page::fourSection);
            QVERIFY(qobject_cast<FourPlanPages*>(view.page()));
        }
        // Without one and with the four-section navigation off, the mode cards stay.
        {
            // Without the four-section pages there is no creation page to show, so the request
            // leaves the page as it was.
            PaneRig rig(false);
            rig.vm().setOnboardingDone();
            PlanTabView view(rig.pane, {});
            rig.session->requests().setGuideRequest(1);
            QCOMPARE(view.shown().page, Page::modeCards);
        }
    }

    // Walks the way a diver would, by clicks alone, so that a button that exists but can't be
    // reached makes the test fail.
    void landingPlannersStayReachableAfterAModeIsPicked() {
        PaneRig rig(true);
        rig.vm().setOnboardingDone();
        PlanTabView view(rig.pane, {});
        view.resize(1200, 760);
        view.show();
        // Looks for a visible button, because findChild() also returns hidden ones. A failure
        // names the button in a warning, as the QVERIFY around the call would only report false.
        const auto press = [&view](const char* name) {
            auto* button = view.findChild<QAbstractButton*>(QString::fromLatin1(name));
            if (!button || !button->isVisibleTo(&view)) {
                qWarning("no button %s on the pane", name);
                return false;
            }
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
            return true;
        };
        // True only if all four rows exist and are visible. Its negation below therefore says that
        // at least one of them is gone, not that each one is.
        const auto plannersShown = [&view] {
            for (const char* name : {"nav.planner.ocTech", "nav.planner.ccr", "nav.planner.caves",
                                     "nav.planner.tools"}) {
                auto* row = view.findChild<QWidget*>(QString::fromLatin1(name));
                if (!row || !row->isVisibleTo(&view)) {
                    return false;
                }
            }
            return true;
        };
        QVERIFY(plannersShown());
        // Create a dive plan, open circuit, with decompression, single level.
        QVERIFY(press("nav.plan.create"));
        QVERIFY(press("nav.new.rig.0"));
        QVERIFY(press("nav.new.kind.1"));
        QVERIFY(press("nav.new.level.one"));
        // Picking the mode sets it active and hides the landing, so the choice falls through to
        // the start page for open circuit.
        QTRY_COMPARE(view.shown(), (PlanTabView::Choice{Page::start, ProvMode::ocTech}));
        QVERIFY(!plannersShown());
        // Into the interview and out of it: the start page still leads back to the planners.
        QVERIFY(press("plan.new"));
        QTRY_COMPARE(view.shown().page, Page::tree);
        QVERIFY(press("plan.tree.back"));
        QTRY_COMPARE(view.shown().page, Page::start);
        // The landing comes back although a mode is still active, since an active mode alone
        // doesn't hide it. The flags that do, such as picked, have to be cleared by this button.
        QVERIFY(press("plan.start.back"));
        QTRY_COMPARE(view.shown().page, Page::fourSection);
        QTRY_VERIFY(plannersShown());
        QCOMPARE(rig.state().fourPage, FourPage::landing);
        // With the four-section navigation off there is no landing to go back to.
        PaneRig plain(false);
        plain.vm().setOnboardingDone();
        plain.vm().selectMode(ProvMode::ocTech);
        plain.update([](PlanTabState& s) { s.picked = true; });
        PlanTabView other(plain.pane, {});
        QCOMPARE(other.shown().page, Page::start);
        // The button must be missing altogether, not just hidden, which is why the test looks for
        // the object and not for its visibility.
        QVERIFY(!other.findChild<QAbstractButton*>(QStringLiteral("plan.start.back")));
    }

    void unitChangeRefreshesTheSummariesOnce() {
        PaneRig rig;
        rig.vm().setOnboardingDone();
        rig.vm().selectMode(ProvMode::ocTech);
        rig.update([](PlanTabState& s) { s.started = true; });
        PlanTabView view(rig.pane, {});
        view.show();
        QCOMPARE(rig.pane.unitRefreshes(), 0);
        // Takes the opposite of the unit system in use, so that the first call is a real change
        // whatever the fresh state starts with.
        const auto other = rig.session->kits().units() == ostrakel::UnitSystem::metric
                               ? ostrakel::UnitSystem::imperial
                               : ostrakel::UnitSystem::metric;
        rig.session->kits().setUnits(other);
        QCOMPARE(rig.pane.unitRefreshes(), 1);
        // Setting the same system again changes nothing, so the count must stay at 1. Working the
        // summaries out a second time would be wasted effort.
        rig.session->kits().setUnits(other);
        QCOMPARE(rig.pane.unitRefreshes(), 1);
    }

    void languageChangeWorksTheSummariesOutAgain() {
        // Summaries made in the former language are made again, as after a unit change.
        PaneRig rig;
        rig.vm().setOnboardingDone();
        rig.vm().selectMode(ProvMode::ocTech);
        rig.update([](PlanTabState& s) { s.started = true; });
        PlanTabView view(rig.pane, {});
        view.show();
        QCOMPARE(rig.pane.languageRefreshes(), 0);
        // Picks a language that differs from the current one, for the same reason as with the
        // units: the first call must be a real change.
        const std::string other = rig.session->kits().language() == "ru" ? "en" : "ru";
        rig.session->kits().changeLanguage(other);
        QCOMPARE(rig.pane.languageRefreshes(), 1);
        rig.session->kits().changeLanguage(other);
        QCOMPARE(rig.pane.languageRefreshes(), 1);
        // The two counters are kept apart, so a change of language must not be counted as a change
        // of units.
        QCOMPARE(rig.pane.unitRefreshes(), 0);
        rig.session->kits().changeLanguage("en");
    }

    // Each name prepares a sample state and page. The four-section navigation is on for all the
    // rows, so they also check that a name gets past its landing, and onboarding is not marked as
    // done, so a name has to get past that as well.
    void screenshotNamesSetUpTheirSamplesOnce() {
        struct Case {
            const char* name;
            std::optional<ProvMode> mode;
            Page page;
        };
        const Case cases[] = {
            {"provmode", std::nullopt, Page::modeCards},
            {"provoc", ProvMode::ocTech, Page::tree},
            {"provgas", ProvMode::ocTech, Page::tree},
            {"provplan", ProvMode::ocTech, Page::tree},
            {"provccr", ProvMode::ccrTech, Page::tree},
            {"provcave", ProvMode::vizu, Page::tree},
            {"cavestart", ProvMode::vizu, Page::start},
            {"cavestartask", ProvMode::vizu, Page::start},
            {"provstale", ProvMode::ocTech, Page::tree},
        };
        for (const auto& c : cases) {
            // The name must be in place before the view is built and shown, because the view acts
            // on it once and then marks it as consumed.
            Screenshots::overrideForTests(QString::fromLatin1(c.name));
            PaneRig rig(true);
            PlanTabView view(rig.pane, {});
            view.show();
            QVERIFY2(Screenshots::consumed(), c.name);
            settle();
            QCOMPARE(rig.vm().activeMode(), c.mode);
            QVERIFY2(view.shown().page == c.page, c.name);
            const std::string name = c.name;
            if (name == "provmode") {
                QVERIFY(rig.state().showModes);
            } else if (name == "provgas") {
                QCOMPARE(rig.vm().tree(ProvMode::ocTech).current, ostrakel::ProvNode::gas);
            } else if (name == "provplan") {
                // A finished sample has a summary that isn't stale. The sample for "provstale"
                // below also has a summary, but its stale mark names the depth and time step.
                QVERIFY(rig.vm().tree(ProvMode::ocTech).summary.has_value());
                QVERIFY(!rig.vm().tree(ProvMode::ocTech).stale);
            } else if (name == "provccr") {
                // Without a diluent the fast road stops at its step, as for the diver.
                const auto tree = rig.vm().tree(ProvMode::ccrTech);
                QVERIFY(tree.summary || tree.current == ostrakel::ProvNode::dil);
            } else if (name == "provstale") {
                const auto tree = rig.vm().tree(ProvMode::ocTech);
                QVERIFY(tree.summary.has_value());
                QCOMPARE(tree.stale, std::optional(ostrakel::ProvNode::dt));
            } else if (name == "cavestartask") {
                // This tests whether a value is present, not what it is. Just after settling there
                // is none yet; a little later one arrives that holds false, so the second check
                // has to wait for it.
                QVERIFY(!rig.state().newAsk);
                QTRY_COMPARE(rig.state().newAsk, std::optional(false));
            }
            // Once per process: a pane shown anew does not act again.
            rig.update([](PlanTabState& s) { s = PlanTabState{}; });
            PlanTabView again(rig.pane, {});
            again.show();
            QCOMPARE(rig.vm().activeMode(), c.mode);
            QVERIFY(!rig.state().showModes);
        }
        // A name this pane doesn't handle must be left unconsumed, so that whatever does handle it
        // can still act on it.
        Screenshots::overrideForTests(QStringLiteral("glossary"));
        PaneRig rig;
        PlanTabView view(rig.pane, {});
        view.show();
        QVERIFY(!Screenshots::consumed());
    }

    void titleAndToolbarFollowTheNavigation() {
        {
            // With the four-section navigation on, the title comes from that navigation's own
            // text, and both toolbar buttons are hidden.
            PaneRig rig(true);
            PlanTabView view(rig.pane, {});
            view.show();
            QCOMPARE(view.findChild<QLabel*>("plan.title")->text(),
                     q(ostrakel::FourSectionNav::text("fsPlanTitle", "en")));
            QVERIFY(!tool(view, "plan.menu")->isVisible());
            QVERIFY(!tool(view, "plan.myPlans")->isVisible());
        }
        PaneRig rig(false);
        rig.vm().setOnboardingDone();
        rig.vm().selectMode(ProvMode::rec);
        PlanTabView view(rig.pane, {});
        view.show();
        QCOMPARE(view.findChild<QLabel*>("plan.title")->text(), QStringLiteral("Plan"));
        auto* myPlans = tool(view, "plan.myPlans");
        QVERIFY(myPlans->isVisible());
        QCOMPARE(myPlans->accessibleName(), QStringLiteral("My plans"));
        // A copy, not the live reference, so the later comparison can notice a change. Opening the
        // list of plans should only ask for another section and leave this pane as it was.
        const PlanTabState before = rig.state();
        QTest::mouseClick(myPlans, Qt::LeftButton);
        QCOMPARE(rig.went, (std::vector<AppSection>{AppSection::plans}));
        QVERIFY(rig.state() == before);
        QCOMPARE(view.shown().page, Page::start);

        // A page's announcement reaches the pane's status line, whatever page made it.
        const auto bodyTop = [&view] {
            view.layout()->activate();
            return view.layout()->itemAt(view.layout()->count() - 1)->geometry().top();
        };
        auto* said = view.findChild<QLabel*>("plan.announcement");
        const auto* bar = view.findChild<QWidget*>("plan.toolbar");
        // The start page announces nothing of its own: no empty line stands over it.
        QCOMPARE(bodyTop(), bar->geometry().bottom() + 1);
        rig.pane.context().announce(QStringLiteral("Plan ready"));
        QVERIFY(said->isVisible());
        QCOMPARE(said->text(), QStringLiteral("Plan ready"));
        QCOMPARE(rig.pane.context().announcements(), QStringList{"Plan ready"});
        said->hide();

        // The step page, which asks the gas question, keeps the line's place whether shown or
        // not, so the page below stays where it was.
        rig.update([](PlanTabState& s) { s.started = true; });
        QTRY_COMPARE(view.shown().page, Page::tree);
        // Measured while the line is hidden. It lies below the toolbar with a gap, the room held
        // for the line, and the same value must come back once the line is shown.
        const int top = bodyTop();
        QVERIFY(top > bar->geometry().bottom() + 1);
        rig.pane.context().announce(QStringLiteral("Plan ready"));
        QVERIFY(said->isVisible());
        QCOMPARE(bodyTop(), top);

        // The gas question's line stays while the question is open and goes once it is
        // answered.
        rig.pane.context().update([](PlanTabState& s) { s.gasAsk = ostrakel::ProvMode::ocTech; });
        rig.pane.context().announce(QStringLiteral("Choose the gases first"));
        QVERIFY(said->isVisible());
        rig.pane.context().update([](PlanTabState& s) { s.gasAsk.reset(); });
        QVERIFY(!said->isVisible());
        QCOMPARE(bodyTop(), top);
    }

    // The question can also be answered without the button that raised it. The view has to notice
    // that the asked mode's plan now exists and clear both the question and its line.
    void theGasQuestionGoesOnceItsPlanIsCalculatedAnotherWay() {
        PaneRig rig(false);
        rig.vm().setOnboardingDone();
        rig.vm().selectMode(ProvMode::ocTech);
        rig.vm().edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 40;
            a.time = 20;
            return a;
        });
        // The quick road without gases stops at the gas step, where it asks.
        rig.vm().computePlan(ProvMode::ocTech, true, false);
        QVERIFY(StepTreeRules::stoppedAtGas(rig.vm().tree(ProvMode::ocTech)));
        PlanTabView view(rig.pane, {});
        view.show();
        // The plan was calculated on the model directly, before a view existed, so the question
        // and its line are set by hand here to match the stop at the gas step.
        rig.update([](PlanTabState& s) { s.gasAsk = ProvMode::ocTech; });
        rig.pane.context().announce(QStringLiteral("Choose the gases first"));
        auto* said = view.findChild<QLabel*>("plan.announcement");
        QVERIFY(said->isVisible());
        // Another mode's plan leaves the question standing.
        rig.vm().computePlan(ProvMode::rec, true, true);
        settle();
        QVERIFY(said->isVisible());
        // The gases picked and the plan calculated from the gas step: the question is answered.
        rig.vm().selectBranch(ProvMode::ocTech, ostrakel::GasBranch::calc);
        rig.vm().computePlan(ProvMode::ocTech, false, true);
        QTRY_VERIFY(!rig.state().gasAsk.has_value());
        QVERIFY(!said->isVisible());
    }

    // Stopped at the gas step, the diver takes a way of choosing there: the question's lines
    // go at once, before "Next", and the choices under the pointer stay where they were.
    void theGasQuestionGoesOnTheChoiceAndLeavesTheChoicesInPlace() {
        PaneRig rig(false);
        rig.vm().setOnboardingDone();
        rig.vm().selectMode(ProvMode::ocTech);
        rig.vm().edit(ProvMode::ocTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 45;
            a.time = 28;
            return a;
        });
        rig.vm().next(ProvMode::ocTech);
        rig.vm().next(ProvMode::ocTech);
        PlanTabView view(rig.pane, {});
        view.resize(1200, 900);
        view.show();
        rig.update([](PlanTabState& s) { s.started = true; });
        QTRY_COMPARE(view.shown().page, Page::tree);
        // Looks the button up on each call, since a rebuilt page would leave a stored pointer
        // dangling.
        const auto button = [&view](const char* name) {
            return view.findChild<QPushButton*>(QString::fromLatin1(name));
        };
        const auto label = [&view](const char* name) {
            return view.findChild<QLabel*>(QString::fromLatin1(name));
        };
        QTRY_VERIFY(button("plan.fast"));
        QTRY_VERIFY(button("plan.fast")->isEnabled());
        // The question is raised by the real button here, so the line on the pane and the one on
        // the gas step both come from the normal path.
        QTest::mouseClick(button("plan.fast"), Qt::LeftButton);
        QTRY_COMPARE(rig.state().gasAsk, std::optional(ProvMode::ocTech));
        auto* said = label("plan.announcement");
        QTRY_VERIFY(said->isVisible());
        // Each step has the line; only the gas step's shows.
        const auto needsShown = [&view] {
            const auto lines = view.findChildren<QLabel*>(QStringLiteral("plan.fastNeedsGas"));
            return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                                  [](const QLabel* l) { return l->isVisible(); }));
        };
        QTRY_COMPARE(needsShown(), 1);
        // A QPointer turns null when its widget is deleted. The check after the click thereby
        // shows that the same button survived and was not replaced by a rebuilt one.
        QPointer<QPushButton> pick = button("plan.branch.calc");
        QTRY_VERIFY(pick && pick->isVisible());
        // Gives the place within the whole view, not within the parent, so a shift of any
        // container in between is noticed. The layout is brought up to date first.
        const auto place = [&view](QWidget* w) {
            view.layout()->activate();
            return QRect(w->mapTo(&view, QPoint(0, 0)), w->size());
        };
        const QRect before = place(pick);

        QTest::mouseClick(pick, Qt::LeftButton);
        QTRY_COMPARE(rig.vm().tree(ProvMode::ocTech).answers.branch,
                     std::optional(ostrakel::GasBranch::calc));
        // The choice alone must not move the interview on, so the lines are seen to go while the
        // gas step is still the current one.
        QCOMPARE(rig.vm().tree(ProvMode::ocTech).current, ostrakel::ProvNode::gas);
        QTRY_VERIFY(!rig.state().gasAsk.has_value());
        QTRY_VERIFY(!said->isVisible());
        QTRY_COMPARE(needsShown(), 0);
        QVERIFY(pick);
        // Position and size both have to match. If removing the two lines let the content move up,
        // the pointer would rest on a different choice.
        QTRY_COMPARE(place(pick), before);
    }

    void aStopsReasonGoesOnceThePlanIsBuiltFromTheAnsweredStep() {
        // The quick road stopped at the rebreather step and said which answers it waits for;
        // with them given and the plan calculated, that line spoke of a plan not yet built.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        const auto mode = ProvMode::ccrTech;
        PaneRig rig(false);
        rig.vm().setOnboardingDone();
        rig.vm().selectMode(mode);
        rig.vm().edit(mode, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 60;
            a.time = 25;
            return a;
        });
        // Every answer of this step is given except the ascent depth, which is emptied on purpose,
        // so this one gap is what stops the quick road here.
        rig.vm().edit(mode, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.diluent = "Tx 18/45";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.3;
            a.spDescentDepth = 12;
            a.spAscentDepth = std::nullopt;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 3;
            a.o2Bar = 200;
            return a;
        });
        // Depth and time, then the gradient factors passed; the diver goes back to the first.
        rig.vm().next(mode);
        rig.vm().next(mode);
        // Going back puts the start of the quick road at the first step, so that it has to run
        // forward and stop at the rebreather step by itself.
        rig.vm().open(mode, ostrakel::ProvNode::dt);
        PlanTabView view(rig.pane, {});
        view.show();
        rig.update([](PlanTabState& s) { s.started = true; });
        QTRY_COMPARE(view.shown().page, Page::tree);
        // Steps have their own button under the same object name, so the visible one is wanted.
        // The cast in the last return gives both returns the same type, which the lambda needs to
        // deduce its result.
        const auto fast = [&view] {
            for (auto* button : view.findChildren<QPushButton*>(QStringLiteral("plan.fast"))) {
                if (button->isVisible()) {
                    return button;
                }
            }
            return static_cast<QPushButton*>(nullptr);
        };
        QTRY_VERIFY(fast() && fast()->isEnabled());
        QTest::mouseClick(fast(), Qt::LeftButton);
        auto* said = view.findChild<QLabel*>("plan.announcement");
        // Built from the same text and step name that the pane should use, with the language
        // pinned to English above, so the comparison doesn't depend on the exact wording.
        const QString reason = QString::fromStdString(
            ostrakel::I18n::text(28860, ostrakel::PT::node(ostrakel::ProvNode::dil, true)));
        QTRY_VERIFY(said->isVisible());
        QCOMPARE(said->text(), reason);
        QCOMPARE(rig.vm().tree(mode).current, ostrakel::ProvNode::dil);

        // Fills the gap the quick road stopped at. The next press can then go through to a
        // summary, and the reason, which is no longer true, has to vanish with it.
        rig.vm().edit(mode, ostrakel::ProvNode::dil, [](ostrakel::TreeAnswers a) {
            a.spAscentDepth = 3.0;
            return a;
        });
        QTRY_VERIFY(fast() && fast()->isEnabled());
        QTest::mouseClick(fast(), Qt::LeftButton);
        QTRY_VERIFY(rig.vm().tree(mode).summary.has_value());
        QTRY_VERIFY(!said->isVisible());
    }

    void mainMenuEntriesAskForTheirSections() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        std::vector<AppSection> went;
        int manuals = 0;
        MainMenu menu([&went](AppSection s) { went.push_back(s); }, [&manuals] { ++manuals; });
        QCOMPARE(menu.objectName(), QStringLiteral("plan.menu"));
        QCOMPARE(menu.accessibleName(), QStringLiteral("Menu"));
        QStringList ids;
        // Triggers each named entry in menu order; actions without an object name are passed over.
        // Ten names lead to eight sections and one call for the manual entry, so the header
        // "menu.toolsHeader" has to do nothing when triggered.
        for (auto* action : menu.entries()->actions()) {
            if (!action->objectName().isEmpty()) {
                ids << action->objectName();
                action->trigger();
            }
        }
        QCOMPARE(ids, (QStringList{"menu.toolsHeader", "menu.tools", "menu.gasSet", "menu.team",
                                   "menu.plans", "menu.sites", "menu.caves", "menu.settings",
                                   "menu.about", "menu.manualEntry"}));
        QCOMPARE(went,
                 (std::vector<AppSection>{AppSection::tools, AppSection::gasSet, AppSection::team,
                                          AppSection::plans, AppSection::sites, AppSection::caves,
                                          AppSection::settings, AppSection::about}));
        QCOMPARE(manuals, 1);
        // Reads the text afresh from the action each time, so the same helper serves after every
        // change of language.
        auto text = [&menu](const char* id) {
            return menu.entries()->findChild<QAction*>(QString::fromLatin1(id))->text();
        };
        QCOMPARE(text("menu.toolsHeader"), QStringLiteral("Tools"));
        QCOMPARE(text("menu.tools"), QStringLiteral("Calculations"));
        QCOMPARE(text("menu.gasSet"), q(ostrakel::I18n::text(1391)));
        // The entries already exist, so a new language shows only after retitle() has written
        // their texts again.
        ostrakel::I18n::setLanguage("ru");
        menu.retitle();
        QCOMPARE(text("menu.toolsHeader"), QStringLiteral("Инструменты"));
        QCOMPARE(text("menu.tools"), QStringLiteral("Расчёты"));
        QCOMPARE(text("menu.about"), QStringLiteral("О программе"));
        QCOMPARE(menu.accessibleName(), QStringLiteral("Меню"));
        QVERIFY(!text("menu.team").isEmpty() && !text("menu.caves").isEmpty());
        // The other languages come from the guided planner's table by the English text.
        ostrakel::I18n::setLanguage("de");
        menu.retitle();
        QCOMPARE(menu.accessibleName(), QStringLiteral("Menü"));
        QCOMPARE(text("menu.sites"), q(ostrakel::ProvL10n::s("", "Places and map", "de")));
        // Needed beside the comparison above it: if the table had no German entry and gave back
        // the English text, both sides of that comparison would still agree.
        QVERIFY(text("menu.sites") != QStringLiteral("Places and map"));
    }

    // The expected section is taken from the plan's own breathing mode, and the last check ties
    // that mode to the argument. Together they prove that false leads to the open-circuit planner
    // and true to the rebreather one.
    void newCavePlanOpensThePlannerOfItsBreathingMode() {
        for (const bool ccr : {false, true}) {
            PaneRig rig;
            rig.pane.context().newVizuPlan(ccr);
            QVERIFY(rig.session->tech().vizu.has_value());
            QCOMPARE(rig.went,
                     (std::vector<AppSection>{rig.session->tech().isCCR() ? AppSection::ccr
                                                                          : AppSection::ocTech}));
            QCOMPARE(rig.session->tech().isCCR(), ccr);
        }
    }

    void threeActionMenuOnlyInTheIsolatedBuildAndForOne() {
        struct Case {
            const char* name;
            const char* value;
            bool isolated;
            Page page;
        };
        // The menu needs both the isolated build and exactly the value "1". Onboarding is done and
        // no mode is active, so wherever the menu is refused the choice falls to the mode cards.
        const Case cases[] = {
            {"isolated, 1", "1", true, Page::menuThree},
            {"isolated, other value", "true", true, Page::modeCards},
            {"isolated, empty", "", true, Page::modeCards},
            {"ordinary build", "1", false, Page::modeCards},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            Folders folders;
            Session session(folders);
            session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
            session->defaults().setBool("termsPlateLater", true);
            session->guided().duzedurid().setOnboardingDone();
            // The environment is handed to the window as data, so the rows don't touch the real
            // process environment and can't affect each other.
            MainWindow window({.store = *session.store,
                               .env = {{"TREVANOR_MENU_THREE_ACTIONS", c.value}},
                               .isolated = c.isolated});
            auto* view = window.currentPage()->findChild<PlanTabView*>();
            QVERIFY2(view && view->shown().page == c.page, c.name);
            if (c.page == Page::menuThree) {
                QVERIFY(qobject_cast<MenuThreeActions*>(view->page()));
            }
        }
    }

    void onboardingAnswersOutlastAChangeOfUnitsOrLanguage() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        ostrakel::I18n::setLanguage("en");
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
        session->defaults().setBool("termsPlateLater", true);
        session->defaults().setBool(ostrakel::Fix181Gate::firstRunKey, true);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        // Looked up on each use, because a change of units or language rebuilds the window's
        // detail and deletes the old page. It gives null when another page is showing.
        auto onboarding = [&window] {
            auto* view = window.currentPage()->findChild<PlanTabView*>();
            return view ? qobject_cast<OnboardingView*>(view->page()) : nullptr;
        };
        // The check inside this lambda leaves only the lambda. The test itself would run on after
        // a missing button and fail at a later comparison.
        auto click = [&onboarding](const char* name) {
            auto* button = onboarding()->findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY2(button, name);
            QTest::mouseClick(button, Qt::LeftButton);
        };
        QVERIFY(onboarding());
        click("onb.training.aow");
        click("onb.next");
        click("onb.stages.0");
        click("onb.main.twin");
        click("onb.next");
        click("onb.sac.own");
        click("onb.sacB+");
        click("onb.sacB+");
        // Kept as a copy, because the page it comes from is about to be replaced.
        const auto answers = onboarding()->answers();
        QCOMPARE(answers.training, std::vector<std::string>{"aow"});
        QCOMPARE(onboarding()->sacBottom(), 22.0);

        // The consumption is still compared with 22.0 under imperial units, so the page must hold
        // it in a unit of its own and convert only for display. The step is counted from 0, so 2
        // is the third one, reached with two presses on "onb.next".
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QVERIFY(onboarding());
        QCOMPARE(onboarding()->step(), 2);
        QVERIFY(onboarding()->answers() == answers);
        QCOMPARE(onboarding()->sacBottom(), 22.0);
        QVERIFY(onboarding()->findChild<QLabel*>("onb.sacB"));

        session->kits().changeLanguage("ru");
        QVERIFY(onboarding());
        QCOMPARE(onboarding()->step(), 2);
        QVERIFY(onboarding()->answers() == answers);
        QCOMPARE(onboarding()->sacBottom(), 22.0);
        session->kits().changeLanguage("en");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    // The window owns the pane's state, and views come and go around it. The test leaves the pane
    // and returns, then forces a rebuild, and each time fetches the new view and expects the old
    // state.
    void windowKeepsOnePaneStateAcrossRebuilds() {
        LocaleGuard locale;
        Folders folders;
        Session session(folders);
        ostrakel::I18n::setLanguage("en");
        session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, false);
        session->defaults().setBool("termsPlateLater", true);
        session->guided().duzedurid().setOnboardingDone();
        session->guided().duzedurid().selectMode(ProvMode::ocTech);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        auto* view = window.currentPage()->findChild<PlanTabView*>();
        QVERIFY(view);
        QCOMPARE(view->shown().page, Page::start);
        QTest::mouseClick(view->findChild<QToolButton*>("plan.myPlans"), Qt::LeftButton);
        QCOMPARE(window.navigation().section(), std::optional(AppSection::plans));
        // Going to another section replaces the page, so the way back must also look up the view
        // that now stands there.
        auto back = [&window] {
            window.navigate([](Navigation& nav) { nav.choose(MacPane::plan()); });
            return window.currentPage()->findChild<PlanTabView*>();
        };
        view = back();
        QVERIFY(view);
        // Adds one to the present count, since a request is noticed as a change to a positive
        // number and the count at the start isn't assumed.
        session->requests().setGuideRequest(session->requests().guideRequest() + 1);
        QCOMPARE(view->shown().page, Page::modeCards);
        QTest::mouseClick(view->findChild<QPushButton*>("plan.modeCard.ocTech"), Qt::LeftButton);
        QCOMPARE(view->shown().page, Page::tree);
        // The interview opened now survives leaving the pane and a rebuild for new units.
        view->findChild<QAction*>("menu.tools")->trigger();
        QCOMPARE(window.navigation().section(), std::optional(AppSection::tools));
        view = back();
        QVERIFY(view);
        QCOMPARE(view->shown(), (PlanTabView::Choice{Page::tree, ProvMode::ocTech}));
        // Switches to the other system, whichever is in use, because only a real change rebuilds
        // the detail. The view is fetched again afterwards and must still show the interview.
        session->kits().setUnits(session->kits().units() == ostrakel::UnitSystem::metric
                                     ? ostrakel::UnitSystem::imperial
                                     : ostrakel::UnitSystem::metric);
        view = window.currentPage()->findChild<PlanTabView*>();
        QVERIFY(view);
        QCOMPARE(view->shown().page, Page::tree);
    }
};

TREVANOR_QT_MAIN(PlanTabViewTest)
} // namespace trevanor::tests::plan_tab_view_test
#include "plan_tab_view_test.moc"
