// The terms notice: accept, later, the full page, and when it stays away.
#include "trevanor/shell/terms_plate.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "trevanor/guided/pane/plan_tab_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/state/defaults.hpp"

#include "ostrakel/sync/terms_consent.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QtTest>

#include <nlohmann/json.hpp>

// Works the terms notice as a user would, by click and by key, and checks both what is stored and
// where the page's content lies. Accepting stores a record with the version, "later" stores a
// flag, and either one makes `wanted` false from then on. The layout tests follow the room around
// the plate: after a click it keeps its height while the pointer is on the page, and it closes up
// once the pointer has left. They note positions before each step and compare them afterwards,
// with settleLayouts in between so that no pending layout distorts the figures.
class TermsPlateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void acceptRecordsThisComputer() {
        QTemporaryDir config;
        trevanor::Defaults defaults(config.path().toStdString());
        QVERIFY(trevanor::TermsPlate::wanted(defaults));
        QWidget host;
        // The host owns the plate. `defaults` is declared before the host, so it is still there
        // when the plate is destroyed.
        auto* plate = new trevanor::TermsPlate(defaults, &host);
        host.show();
        QVERIFY(plate->isVisible());
        plate->findChild<QAbstractButton*>("terms.accept")->click();
        QVERIFY(!plate->isVisible());
        // Accepting stores the bytes of a JSON object with the accepted version and a whole-number
        // time.
        const auto record = defaults.bytesValue(ostrakel::TermsConsent::deviceTermsKey);
        QVERIFY(record.has_value());
        const auto json = nlohmann::json::parse(*record);
        QCOMPARE(json.at("version").get<std::string>(), ostrakel::TermsConsent::currentVersion());
        QVERIFY(json.at("at").is_number_integer());
        // A relaunch finds the record and keeps the plate away.
        trevanor::Defaults again(config.path().toStdString());
        // `defaults` is still alive here, so the answer must have reached the disk at the click
        // and not when the object ends.
        QVERIFY(!trevanor::TermsPlate::wanted(again));
    }

    void laterIsRememberedAndOlderAcceptanceShowsThePlate() {
        QTemporaryDir config;
        trevanor::Defaults defaults(config.path().toStdString());
        // An acceptance is on record, but for a version other than the current one, so the plate
        // is still wanted.
        ostrakel::TermsConsent::recordDeviceAccept(defaults, "older-version", ostrakel::Date{});
        QVERIFY(trevanor::TermsPlate::wanted(defaults));
        QWidget host;
        auto* plate = new trevanor::TermsPlate(defaults, &host);
        host.show();
        plate->findChild<QAbstractButton*>("terms.read")->click();
        auto* page = host.findChild<trevanor::TermsPage*>("terms.page");
        QVERIFY(page);
        // The page may be shown only after the event loop has run, hence the retry.
        QTRY_VERIFY(page->isVisible());
        page->findChild<QAbstractButton*>("terms.done")->click();
        QTRY_VERIFY(!page->isVisible());
        // Reading the terms and pressing Done is no answer, so the plate stays until one of its
        // own buttons is used.
        QVERIFY(plate->isVisible());
        plate->findChild<QAbstractButton*>("terms.later")->click();
        QVERIFY(!plate->isVisible());
        trevanor::Defaults again(config.path().toStdString());
        QVERIFY(!trevanor::TermsPlate::wanted(again));
        // "Later" is kept as a flag of its own, so putting the question off is not recorded as an
        // acceptance.
        QCOMPARE(again.boolValue(trevanor::TermsPlate::laterKey), std::optional(true));
    }

    void anAnsweredPlateHoldsThePageWhileThePointerStays() {
        // Answered by a click, the plate's room stays blank while the pointer is on the page, so
        // the next click lands where the diver aims; once the pointer leaves, the page below
        // comes up by the room and no further. Answered from the keys with the pointer
        // elsewhere, the room goes at once.
        struct Case {
            const char* answer;
            bool byKeys;
        };
        for (const Case c : {Case{"terms.accept", false}, Case{"terms.later", false},
                             Case{"terms.accept", true}, Case{"terms.later", true}}) {
            const QByteArray name = QByteArray(c.answer) + (c.byKeys ? " by keys" : " by click");
            QTemporaryDir config;
            trevanor::Defaults defaults(config.path().toStdString());
            QWidget window;
            auto* row = new QHBoxLayout(&window);
            // Stands beside the page, so the pointer has a place in the same window that is
            // outside the page.
            auto* side = new QPushButton(QStringLiteral("Log"), &window);
            row->addWidget(side, 0, Qt::AlignTop);
            auto* page = new QWidget(&window);
            auto* column = new QVBoxLayout(page);
            auto* heading = new QPushButton(QStringLiteral("Plan"), page);
            column->addWidget(heading);
            // inRoom returns a widget around the plate. It can keep its height after the plate
            // inside it has been hidden.
            auto* room = trevanor::TermsPlate::inRoom(defaults, page);
            column->addWidget(room);
            // What the page shows under the plate, as the onboarding's trainings.
            auto* below = new QPushButton(QStringLiteral("Skip"), page);
            column->addWidget(below);
            // The stretch takes up the spare height, so the widgets above it move only by what the
            // room gives up.
            column->addStretch(1);
            row->addWidget(page, 1);
            window.resize(800, 600);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            trevanor::tests::settleLayouts();
            auto* plate = room->findChild<trevanor::TermsPlate*>();
            QVERIFY(plate && plate->isVisible());
            const QPoint headingAt = heading->mapTo(&window, QPoint(0, 0));
            const QPoint belowAt = below->mapTo(&window, QPoint(0, 0));
            const int roomTop = room->mapTo(&window, QPoint(0, 0)).y();
            auto* button = plate->findChild<QAbstractButton*>(c.answer);
            if (c.byKeys) {
                // The pointer has to be seen off the page before the key is pressed, since that is
                // what lets the room go at once.
                QTest::mouseMove(side, side->rect().center());
                QTRY_VERIFY(side->underMouse());
                button->setFocus();
                QTest::keyClick(button, Qt::Key_Space);
            } else {
                QTest::mouseMove(button, button->rect().center());
                // Waits until the button knows that the pointer is on it, because keeping the room
                // depends on where the pointer is.
                QTRY_VERIFY(button->underMouse());
                QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
                trevanor::tests::settleLayouts();
                QVERIFY2(!plate->isVisible(), name.constData());
                // The plate is hidden but its room is not, so what lies below must not have moved
                // by a pixel.
                QCOMPARE(below->mapTo(&window, QPoint(0, 0)), belowAt);
                QTest::mouseMove(side, side->rect().center());
            }
            // The layout skips a hidden widget together with its spacing. With the room at 50, 80
            // high and a spacing of 6, the button below goes from 136 to 50, the room's old top.
            QTRY_COMPARE(below->mapTo(&window, QPoint(0, 0)).y(), roomTop);
            QVERIFY2(!room->isVisible(), name.constData());
            // What stands above the plate must keep its place the whole time.
            QCOMPARE(heading->mapTo(&window, QPoint(0, 0)), headingAt);
            // The page built again has no room for a plate that is not wanted.
            QWidget again;
            // `defaults` now holds the answer, so a new room must stay hidden even when its parent
            // is shown.
            auto* next = trevanor::TermsPlate::inRoom(defaults, &again);
            again.show();
            QVERIFY2(!next->isVisible(), name.constData());
        }
    }

    void theKeptRoomOutlastsADialogOpenedFromThePage() {
        // A sheet opened from the page (the slate, a file dialog) takes the pointer without it
        // leaving the page: when the sheet closes, the control the diver comes back to is
        // where it was. The room goes once the pointer truly leaves.
        for (const auto modality : {Qt::WindowModal, Qt::ApplicationModal}) {
            QTemporaryDir config;
            trevanor::Defaults defaults(config.path().toStdString());
            QWidget window;
            auto* row = new QHBoxLayout(&window);
            auto* side = new QPushButton(QStringLiteral("Log"), &window);
            row->addWidget(side, 0, Qt::AlignTop);
            auto* page = new QWidget(&window);
            auto* column = new QVBoxLayout(page);
            auto* room = trevanor::TermsPlate::inRoom(defaults, page);
            column->addWidget(room);
            auto* back = new QPushButton(QStringLiteral("Back"), page);
            column->addWidget(back);
            column->addStretch(1);
            row->addWidget(page, 1);
            window.resize(800, 600);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            trevanor::tests::settleLayouts();
            auto* accept = room->findChild<QAbstractButton*>("terms.accept");
            QTest::mouseMove(accept, accept->rect().center());
            QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
            trevanor::tests::settleLayouts();
            // Proves that the click left the room in place; otherwise the rest of this round would
            // test nothing.
            QVERIFY(room->isVisible());
            const int roomTop = room->mapTo(&window, QPoint(0, 0)).y();

            // A QPointer becomes null when the dialog is deleted, which WA_DeleteOnClose brings
            // about some time after accept.
            QPointer<QDialog> sheet;
            bool closed = false;
            QVERIFY(trevanor::tests::staysStill(
                back,
                [&] {
                    // Being a child of the window ties the dialog to it; a window-modal dialog
                    // blocks the windows it descends from.
                    sheet = new QDialog(&window);
                    sheet->setAttribute(Qt::WA_DeleteOnClose);
                    // Has to be set before the dialog is shown, as a change of modality has no
                    // effect on a visible window.
                    sheet->setWindowModality(modality);
                    sheet->resize(300, 200);
                    // open returns at once, unlike exec, so the lines below can wait for the
                    // dialog and close it.
                    sheet->open();
                    QTRY_VERIFY(sheet->isVisible() &&
                                QApplication::activeModalWidget() == sheet.data());
                    trevanor::tests::settleLayouts();
                    sheet->accept();
                    // The pointer is null before the dialog is made as well as after it is
                    // deleted. This flag tells the two apart in the end condition.
                    closed = true;
                },
                [&] { return closed && !sheet; }, QStringLiteral("the room after a sheet closes")));
            QVERIFY(room->isVisible());
            QTest::mouseMove(side, side->rect().center());
            QTRY_COMPARE(back->mapTo(&window, QPoint(0, 0)).y(), roomTop);
        }
    }

    void theStartPageKeepsNoBandOnceAnswered() {
        // Where the start page's content lies with no plate at all: once the plate is
        // answered and the pointer has left the page, and when the page comes back, it lies
        // there too; while the pointer stays after the answer, the content holds still.
        const auto contentTop = [](trevanor::MainWindow& window) {
            QWidget* page = window.currentPage();
            auto* pane = page != nullptr ? page->findChild<trevanor::PlanTabView*>() : nullptr;
            return pane != nullptr ? pane->mapTo(&window, QPoint(0, 0)).y() : -1;
        };
        const auto open = [](trevanor::MainWindow& window) {
            window.resize(1200, 800);
            window.show();
            return QTest::qWaitForWindowExposed(&window);
        };
        // The top of the content with no plate at all, which every later position is measured
        // against.
        int bare = -1;
        {
            trevanor::tests::Folders folders;
            trevanor::tests::Session session(folders);
            // Set before the window is built, so that the window never has a plate to show.
            session->defaults().setBool(trevanor::TermsPlate::laterKey, true);
            trevanor::MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            QVERIFY(open(window));
            trevanor::tests::settleLayouts();
            bare = contentTop(window);
            QVERIFY(bare >= 0);
        }
        for (const char* answer : {"terms.accept", "terms.later"}) {
            trevanor::tests::Folders folders;
            trevanor::tests::Session session(folders);
            trevanor::MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            QVERIFY(open(window));
            trevanor::tests::settleLayouts();
            QAbstractButton* button = nullptr;
            QTRY_VERIFY((button = window.findChild<QAbstractButton*>(answer)) &&
                        button->isVisible());
            // The plate must really push the content down, or the later return to `bare` would
            // prove nothing.
            QVERIFY2(contentTop(window) > bare, answer);
            QTest::mouseMove(button, button->rect().center());
            // Measured with the pointer already on the button, so the click is the only thing that
            // can change it.
            const int held = contentTop(window);
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            trevanor::tests::settleLayouts();
            QVERIFY2(!button->isVisible(), answer);
            QCOMPARE(contentTop(window), held);
            auto* sidebar = window.findChild<QWidget*>(QStringLiteral("sidebar"));
            QVERIFY(sidebar);
            // A point in the sidebar, 10 pixels above its lower edge, counts as having left the
            // page.
            QTest::mouseMove(sidebar, QPoint(sidebar->width() / 2, sidebar->height() - 10));
            QTRY_COMPARE(contentTop(window), bare);
            // Going to the log and back brings the plan page up again, and it must not bring the
            // answered plate's band with it.
            window.navigate(
                [](trevanor::Navigation& nav) { nav.setSection(trevanor::AppSection::log); });
            window.navigate(
                [](trevanor::Navigation& nav) { nav.setPane(trevanor::MacPane::plan()); });
            // The pane may not be there yet after navigating, and contentTop is -1 until it is.
            QTRY_VERIFY(contentTop(window) >= 0);
            trevanor::tests::settleLayouts();
            QCOMPARE(contentTop(window), bare);
        }
    }

    void aNoticeOverThePageKeepsTheRoomWhileThePointerIsOnIt() {
        // The notice bar lies over the page: the pointer on its OK had "left" the page, the
        // room went, and the next click on the page landed a band higher than aimed.
        const auto contentTop = [](trevanor::MainWindow& window) {
            QWidget* page = window.currentPage();
            auto* pane = page != nullptr ? page->findChild<trevanor::PlanTabView*>() : nullptr;
            return pane != nullptr ? pane->mapTo(&window, QPoint(0, 0)).y() : -1;
        };
        for (const char* language : {"en", "ru"}) {
            // Set before the window is built, so its texts are in this language from the start.
            ostrakel::I18n::setLanguage(language);
            trevanor::tests::Folders folders;
            trevanor::tests::Session session(folders);
            trevanor::MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 760);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            trevanor::tests::settleLayouts();
            QAbstractButton* accept = nullptr;
            QTRY_VERIFY((accept = window.findChild<QAbstractButton*>("terms.accept")) &&
                        accept->isVisible());
            QTest::mouseMove(accept, accept->rect().center());
            QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
            trevanor::tests::settleLayouts();
            const int held = contentTop(window);
            QVERIFY2(held >= 0, language);
            session->sayAsGiven("Profile saved");
            QPushButton* ok = nullptr;
            QTRY_VERIFY2((ok = window.findChild<QPushButton*>("alert.bar.ok")) && ok->isVisible(),
                         language);
            QWidget* page = window.currentPage();
            // Guards the premise of the test. Both are compared in global coordinates, since the
            // button and the page need not share a parent.
            QVERIFY2(QRect(page->mapToGlobal(QPoint(0, 0)), page->size())
                         .contains(ok->mapToGlobal(ok->rect().center())),
                     "the notice lies over the page");
            QTest::mouseMove(ok, ok->rect().center());
            trevanor::tests::settleLayouts();
            // The pointer is now on the notice and no longer directly on the page, yet this must
            // not count as leaving.
            QCOMPARE(contentTop(window), held);
            QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
            QTRY_VERIFY2(!ok->isVisible(), language);
            trevanor::tests::settleLayouts();
            // The notice vanishes from under a resting pointer, and that must not close the room
            // either.
            QVERIFY2(contentTop(window) == held, language);
            // Off the page for good, the room goes.
            auto* sidebar = window.findChild<QWidget*>(QStringLiteral("sidebar"));
            QTest::mouseMove(sidebar, QPoint(sidebar->width() / 2, sidebar->height() - 10));
            // There is no plateless position to compare with here, so it is enough that the
            // content has moved up.
            QTRY_VERIFY2(contentTop(window) < held, language);
        }
        // Later tests in this process expect English, and the last round above ran in Russian.
        ostrakel::I18n::setLanguage("en");
    }
};

#include "terms_plate_test.moc"

namespace trevanor::tests::terms_plate_test {

TREVANOR_QT_MAIN(TermsPlateTest)
} // namespace trevanor::tests::terms_plate_test
