// The coach tour: shown once and stored as seen when it first shows, stepping with its
// highlight and scrolling, Done and Skip, every open tour following a skip or reset, screens
// without a tour, and the planner screen's choice of tour by plan kind.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/help/help_info.hpp"
#include "trevanor/help/help_tour.hpp"
#include "trevanor/help/help_tour_store.hpp"
#include "trevanor/tech/tech_planner_view.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/help/help_text.hpp"
#include "ostrakel/help/help_tours.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace trevanor::tests::help_tour_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Looks the steps up in the language in force at the call, so the texts expected here are in the
// same language as the tour's while a test leaves the language alone.
std::vector<ostrakel::HelpText::TourStep> steps(const char* screen) {
    return ostrakel::HelpText::Catalog::shared().tour(screen, ostrakel::I18n::language());
}

/// A help screen with a tall scrolling form that carries an information button for every
/// anchor of the screen's tour, far apart.
struct Screen {
    QWidget host;
    QScrollArea* area;
    // Owned here rather than left to the widget tree. It is declared after the host so that it is
    // deleted before the host takes down the area the tour was built on.
    std::unique_ptr<HelpTour> tour;

    Screen(ostrakel::Settings& defaults, const char* id) : area(new QScrollArea(&host)) {
        auto* form = new QWidget;
        auto* column = new QVBoxLayout(form);
        for (const auto& step : steps(id)) {
            // A step without an anchor has no button to point at. The 600 px before each button is
            // more than the 500 px height of the host, so even the first one starts below the
            // visible part.
            if (step.anchor) {
                column->addSpacing(600);
                column->addWidget(new HelpInfo(*step.anchor, form));
            }
        }
        area->setWidgetResizable(true);
        area->setWidget(form);
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(area);
        // Declared once the form is in place, as a screen does: its buttons resolve then.
        HelpScreen::attach(&host, {id}, ostrakel::HelpText::Mode::oc, std::nullopt);
        host.resize(700, 500);
        host.show();
        tour = std::make_unique<HelpTour>(defaults, area);
        // Lets the pending layout and show events run, so that the scroll range and positions are
        // settled before a test reads them.
        QCoreApplication::processEvents();
    }

    QPushButton* button(const char* name) const { return tour->findChild<QPushButton*>(name); }
    // The highlighted anchor is kept by the screen around the area, not by the tour, so it can
    // still be read once the tour has finished.
    std::optional<std::string> highlight() const { return HelpScreen::of(area)->highlight(); }
};

} // namespace

class HelpTourTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void tourShowsOnceStepsAndEndsWithDone() {
        const auto all = steps("tech.oc");
        // Two clicks on Next below lead to all[2], which needs at least three steps.
        QVERIFY(all.size() >= 3);
        ostrakel::MemorySettings defaults;
        Screen screen(defaults, "tech.oc");
        screen.tour->setScreen("tech.oc", true);
        QVERIFY(screen.tour->isVisible());
        QCOMPARE(screen.tour->shown(), std::optional(all[0]));
        // Stored as seen at once, yet it stays until finished.
        QVERIFY(ostrakel::HelpTours::load(defaults).contains("tech.oc"));
        QVERIFY(!screen.button("help.tour.back")->isVisible());
        QCOMPARE(screen.highlight(), all[0].anchor);
        const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
        if (!folder.isEmpty()) {
            screen.host.grab().save(QString::fromUtf8(folder) + "/help-tour.png");
        }
        const int top = screen.area->verticalScrollBar()->value();
        QCOMPARE(top, 0);

        // Only a change of step is read out, never the first showing or an unchanged step.
        QSignalSpy announced(screen.tour.get(), &HelpTour::announced);
        // The same screen again is no change of step, so the count stays 0 and the two clicks that
        // follow bring it to exactly 2.
        screen.tour->setScreen("tech.oc", true);
        QCOMPARE(announced.count(), 0);
        screen.button("help.tour.next")->click();
        screen.button("help.tour.next")->click();
        QCOMPARE(announced.count(), 2);
        QCOMPARE(announced.last().at(0).toString(),
                 QString::fromStdString(all[2].title + ". " + all[2].text));
        QCOMPARE(screen.tour->shown(), std::optional(all[2]));
        QVERIFY(screen.button("help.tour.back")->isVisible());
        QCOMPARE(screen.highlight(), all[2].anchor);
        // The third step's button is scrolled into the middle of the view.
        if (all[2].anchor) {
            auto* target = screen.area->widget()->findChild<HelpInfo*>(
                QString::fromStdString("help.info." + *all[2].anchor));
            QVERIFY(target && target->highlighted());
            QVERIFY(screen.area->verticalScrollBar()->value() > 0);
            // The button's top edge in viewport coordinates: a value between 0 and the viewport
            // height means it is in sight, whatever the scroll offset is.
            const int y = target->mapTo(screen.area->viewport(), QPoint(0, 0)).y();
            QVERIFY(y > 0 && y < screen.area->viewport()->height());
        }
        screen.button("help.tour.back")->click();
        QCOMPARE(screen.tour->index(), 1);

        // Back has left the tour at index 1. With three steps one click reaches the last index, 2,
        // where the same button then carries the Done text and ends the tour.
        while (screen.tour->index() < int(all.size()) - 1) {
            screen.button("help.tour.next")->click();
        }
        QCOMPARE(screen.button("help.tour.next")->text(),
                 QString::fromStdString(ostrakel::HelpText::text("ui.tour_done")));
        screen.button("help.tour.next")->click();
        QVERIFY(!screen.tour->isVisible());
        QCOMPARE(screen.highlight(), std::optional<std::string>());

        // Not shown again on a later visit.
        Screen again(defaults, "tech.oc");
        // New widgets over the same settings: the stored mark is all that the two screens share,
        // so it is what keeps this tour hidden.
        again.tour->setScreen("tech.oc", true);
        QVERIFY(!again.tour->isVisible());
    }

    void disabledOrTourlessScreensShowAndStoreNothing() {
        struct Case {
            const char* name;
            const char* screen;
            bool enabled;
        };
        // Both cases sit on a screen that does have a tour, so the first is held back by the flag
        // alone and the second by the id passed to setScreen.
        const Case cases[] = {{"disabled", "tech.oc", false}, {"no tour", "nothing.here", true}};
        for (const auto& c : cases) {
            ostrakel::MemorySettings defaults;
            Screen screen(defaults, "tech.oc");
            screen.tour->setScreen(c.screen, c.enabled);
            QVERIFY2(!screen.tour->isVisible(), c.name);
            QVERIFY2(!screen.tour->shown(), c.name);
            QVERIFY2(ostrakel::HelpTours::load(defaults).empty(), c.name);
        }
    }

    void aTourOfAPageNotYetOpenIsNotStoredAsSeen() {
        ostrakel::MemorySettings defaults;
        QScrollArea area;
        area.resize(600, 400);
        HelpTour tour(defaults, &area);
        tour.setScreen("tech.oc", true);
        // shown() already gives a step while the area is still hidden; the mark is written once
        // the tour really becomes visible.
        QVERIFY(tour.shown());
        QVERIFY(ostrakel::HelpTours::load(defaults).empty());
        area.show();
        QCoreApplication::processEvents();
        QVERIFY(tour.isVisible());
        QVERIFY(ostrakel::HelpTours::load(defaults).contains("tech.oc"));
    }

    void skipHidesEveryOpenTourAndResetShowsThemAgain() {
        ostrakel::MemorySettings defaults;
        Screen tech(defaults, "tech.oc");
        Screen rec(defaults, "rec");
        tech.tour->setScreen("tech.oc", true);
        rec.tour->setScreen("rec", true);
        QVERIFY(tech.tour->isVisible() && rec.tour->isVisible());
        // Moves this tour off its first step, so that index 0 after the reset proves a restart and
        // not just a reappearance.
        tech.button("help.tour.next")->click();
        rec.button("help.tour.skip")->click();
        QVERIFY(!tech.tour->isVisible() && !rec.tour->isVisible());
        // Both screens share one settings object: skipping stores true under this key and the
        // reset below stores false.
        QCOMPARE(defaults.boolValue(HelpTourStore::coachKey), std::optional(true));

        HelpTourStore::reset(defaults);
        QVERIFY(tech.tour->isVisible() && rec.tour->isVisible());
        QCOMPARE(tech.tour->index(), 0);
        QCOMPARE(defaults.boolValue(HelpTourStore::coachKey), std::optional(false));
    }

    void skipLeavesThePlannerPageWhereItWas() {
        Folders folders;
        Session session(folders);
        session->setTech(ostrakel::PlanInput::sampleTech());
        TechPlannerView view(*session.store);
        view.resize(1200, 600);
        view.show();
        // Keyboard focus moves only within an active window, and the focus change on the click is
        // what could scroll the page.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));
        auto* tour = view.tour();
        QVERIFY(tour && tour->isVisible());
        auto* area = qobject_cast<QScrollArea*>(tour->parentWidget());
        QVERIFY(area);
        auto* bar = area->verticalScrollBar();
        // The scroll range exists only after layout has run, and halving a maximum of 0 would
        // start the bar at the top. From the middle a jump either way is noticed.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const int before = bar->value();
        auto* skip = tour->findChild<QPushButton*>("help.tour.skip");
        QVERIFY(skip);
        // Pressed with the mouse, as a diver does: the button takes the focus, then goes.
        QTest::mouseClick(skip, Qt::LeftButton);
        QTRY_VERIFY(!tour->isVisible());
        // Handling one event can post others, so several passes give a delayed scroll the chance
        // to happen before the value is compared.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(bar->value(), before);
    }

    void plannerChoosesTheTourByPlanKind() {
        Folders folders;
        Session session(folders);
        session->setTech(ostrakel::PlanInput::sampleTech());
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        auto* tour = view.tour();
        QVERIFY(tour);
        QCOMPARE(tour->shown()->screen, std::string("tech.oc"));
        // A cave plan has no form tour.
        session->setTech(ostrakel::VizuEdit::enable(session->tech()));
        // Read without running the event loop: the view has to switch its tour within setTech
        // itself. The rebreather plan afterwards shows that a tour can return after there was
        // none.
        QVERIFY(!tour->shown());
        session->setTech(ostrakel::PlanInput::sampleCCR());
        QVERIFY(tour->shown());
        QCOMPARE(tour->shown()->screen, std::string("tech.ccr"));
    }
};

TREVANOR_QT_MAIN(HelpTourTest)
} // namespace trevanor::tests::help_tour_test
#include "help_tour_test.moc"
