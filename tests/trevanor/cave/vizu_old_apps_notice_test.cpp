// The older-apps notice: shown once, the first time a cave plan is edited, and never after.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/vizu_old_apps_notice.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "tests/trevanor/state/store_fixture.hpp"

#include "trevanor/state/store_plans.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QToolButton>
#include <QtTest>

namespace trevanor::tests::vizu_old_apps_notice_test {

using namespace trevanor;
using namespace trevanor::tests;

// Drives the notice through the session alone: each test puts a plan on the form with setTech,
// then reads the widget's hidden state and the stored shownKey flag. The flag outlives a notice
// and silences later ones, while a notice already on screen follows the form until its close
// button is clicked. The tests share no state, as each builds its own Folders and Session.
class VizuOldAppsNoticeTest : public QObject {
    Q_OBJECT
private slots:
    void showsOnceForTheFirstCavePlan();
    void flagAlreadySetShowsNothing();
    void onlyACavePlanBeingEditedShowsIt();
};

void VizuOldAppsNoticeTest::showsOnceForTheFirstCavePlan() {
    Folders folders;
    Session session(folders);
    {
        VizuOldAppsNotice notice(*session.store);
        QVERIFY(notice.isHidden());
        // Building the notice must not set the flag, or the first cave plan would find it already
        // used up.
        QVERIFY(!session.store->defaults().boolValue(VizuOldAppsNotice::shownKey));

        session->setTech(ostrakel::VizuEdit::enable(session->tech()));
        QVERIFY(session->tech().vizu);
        QVERIFY(!notice.isHidden());
        // The flag is stored on showing, before the close click below, so a notice that is never
        // closed still counts as shown.
        QCOMPARE(session.store->defaults().boolValue(VizuOldAppsNotice::shownKey), true);
        auto* line = notice.findChild<SeverityLine*>("plan.vizuOldAppsNotice.text");
        QVERIFY(line);
        QCOMPARE(line->text(), QString::fromStdString(ostrakel::I18n::text(1604)));

        auto* close = notice.findChild<QToolButton*>("plan.vizuOldAppsNotice.close");
        QVERIFY(close);
        close->click();
        QVERIFY(notice.isHidden());
        auto plain = session->tech();
        // Dropping vizu and enabling it again gives the closed notice a fresh change from open
        // water to cave, which must not reopen it.
        plain.vizu = std::nullopt;
        session->setTech(plain);
        session->setTech(ostrakel::VizuEdit::enable(session->tech()));
        QVERIFY(notice.isHidden());
    }
    // After a restart with a cave plan at hand, nothing shows.
    session.start();
    VizuOldAppsNotice again(*session.store);
    // The form may or may not hold a cave plan after start(); either way the check below runs with
    // one.
    if (!session->tech().vizu) {
        session->setTech(ostrakel::VizuEdit::enable(session->tech()));
    }
    QVERIFY(again.isHidden());
}

void VizuOldAppsNoticeTest::flagAlreadySetShowsNothing() {
    Folders folders;
    Session session(folders);
    session.store->defaults().setBool(VizuOldAppsNotice::shownKey, true);
    session->setTech(ostrakel::VizuEdit::enable(session->tech()));
    // Built after the cave plan is on the form, so the hidden state comes from construction and
    // not from a later change.
    VizuOldAppsNotice notice(*session.store);
    QVERIFY(notice.isHidden());
}

void VizuOldAppsNoticeTest::onlyACavePlanBeingEditedShowsIt() {
    // A cave plan among the saved ones says nothing about the open-water plan on the form.
    Folders folders;
    Session session(folders);
    const auto plain = session->tech();
    QVERIFY(!plain.vizu);
    auto cave = ostrakel::VizuEdit::enable(plain);
    // A fresh id keeps the saved cave plan distinct from the plain plan it was derived from.
    cave.id = ostrakel::Uuid::random();
    session->plans().addPlan(cave);
    VizuOldAppsNotice notice(*session.store);
    QVERIFY(notice.isHidden());
    QVERIFY(!session.store->defaults().boolValue(VizuOldAppsNotice::shownKey));
    session->setTech(plain);
    QVERIFY(notice.isHidden());
    // It goes and comes back with the cave plan on the form, until closed.
    struct Step {
        bool cavePlan;
        bool close;
        bool shown;
    };
    // Step 2 shows the notice again although step 0 already set the flag, so this instance must
    // not hide because of it. Step 3 closes it, and step 5 stays hidden with the same cave plan.
    const Step steps[] = {{true, false, true}, {false, false, false}, {true, false, true},
                          {true, true, false}, {false, false, false}, {true, false, false}};
    int i = 0;
    for (const auto& step : steps) {
        session->setTech(step.cavePlan ? cave : plain);
        if (step.close) {
            notice.findChild<QToolButton*>("plan.vizuOldAppsNotice.close")->click();
        }
        // The index in the message tells which step failed.
        QVERIFY2(notice.isHidden() != step.shown, qPrintable(QString::number(i)));
        ++i;
    }
    QCOMPARE(session.store->defaults().boolValue(VizuOldAppsNotice::shownKey), true);
}

TREVANOR_QT_MAIN(VizuOldAppsNoticeTest)
} // namespace trevanor::tests::vizu_old_apps_notice_test
#include "vizu_old_apps_notice_test.moc"
