// The terms notice: accept, later, the full page, and when it stays away.
#include "trevanor/shell/terms_plate.hpp"

#include "trevanor/state/defaults.hpp"

#include "ostrakel/sync/terms_consent.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"
#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QtTest>

#include <nlohmann/json.hpp>

class TermsPlateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void acceptRecordsThisComputer() {
        QTemporaryDir config;
        trevanor::Defaults defaults(config.path().toStdString());
        QVERIFY(trevanor::TermsPlate::wanted(defaults));
        QWidget host;
        auto* plate = new trevanor::TermsPlate(defaults, &host);
        host.show();
        QVERIFY(plate->isVisible());
        plate->findChild<QAbstractButton*>("terms.accept")->click();
        QVERIFY(!plate->isVisible());
        const auto record = defaults.bytesValue(ostrakel::TermsConsent::deviceTermsKey);
        QVERIFY(record.has_value());
        const auto json = nlohmann::json::parse(*record);
        QCOMPARE(json.at("version").get<std::string>(), ostrakel::TermsConsent::currentVersion());
        QVERIFY(json.at("at").is_number_integer());
        // A relaunch finds the record and keeps the plate away.
        trevanor::Defaults again(config.path().toStdString());
        QVERIFY(!trevanor::TermsPlate::wanted(again));
    }

    void laterIsRememberedAndOlderAcceptanceShowsThePlate() {
        QTemporaryDir config;
        trevanor::Defaults defaults(config.path().toStdString());
        ostrakel::TermsConsent::recordDeviceAccept(defaults, "older-version", ostrakel::Date{});
        QVERIFY(trevanor::TermsPlate::wanted(defaults));
        QWidget host;
        auto* plate = new trevanor::TermsPlate(defaults, &host);
        host.show();
        plate->findChild<QAbstractButton*>("terms.read")->click();
        auto* page = host.findChild<trevanor::TermsPage*>("terms.page");
        QVERIFY(page);
        QTRY_VERIFY(page->isVisible());
        page->findChild<QAbstractButton*>("terms.done")->click();
        QTRY_VERIFY(!page->isVisible());
        QVERIFY(plate->isVisible());
        plate->findChild<QAbstractButton*>("terms.later")->click();
        QVERIFY(!plate->isVisible());
        trevanor::Defaults again(config.path().toStdString());
        QVERIFY(!trevanor::TermsPlate::wanted(again));
        QCOMPARE(again.boolValue(trevanor::TermsPlate::laterKey), std::optional(true));
    }

    void closingLeavesThePageBelowWhereItWas() {
        for (const char* answer : {"terms.accept", "terms.later"}) {
            QTemporaryDir config;
            trevanor::Defaults defaults(config.path().toStdString());
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            auto* room = trevanor::TermsPlate::inRoom(defaults, &host);
            column->addWidget(room);
            // What the page shows under the plate, as the onboarding's Skip.
            auto* below = new QPushButton(QStringLiteral("Skip"), &host);
            column->addWidget(below);
            column->addStretch(1);
            host.resize(700, 600);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            auto* plate = room->findChild<trevanor::TermsPlate*>();
            QVERIFY(plate && plate->isVisible());
            const QPoint before = below->mapToGlobal(QPoint(0, 0));
            plate->findChild<QAbstractButton*>(answer)->click();
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QVERIFY2(!plate->isVisible(), answer);
            QCOMPARE(below->mapToGlobal(QPoint(0, 0)), before);
            // The page built again has no room for a plate that is not wanted.
            QWidget again;
            auto* next = trevanor::TermsPlate::inRoom(defaults, &again);
            again.show();
            QVERIFY2(!next->isVisible(), answer);
        }
    }

    void aPageBuiltAgainKeepsTheClosedPlatesRoom() {
        QTemporaryDir config;
        trevanor::Defaults defaults(config.path().toStdString());
        int kept = 0;
        // The page as its owner builds it, with what lies under the plate.
        const auto build = [&](QWidget& host) {
            auto* column = new QVBoxLayout(&host);
            column->addWidget(trevanor::TermsPlate::inRoom(defaults, &host, &kept));
            auto* below = new QPushButton(QStringLiteral("Skip"), &host);
            column->addWidget(below);
            column->addStretch(1);
            host.resize(700, 600);
            host.show();
            return below;
        };
        QWidget host;
        auto* below = build(host);
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        trevanor::tests::settleLayouts();
        const QPoint before = below->mapTo(&host, QPoint(0, 0));
        host.findChild<QAbstractButton*>("terms.accept")->click();
        trevanor::tests::settleLayouts();
        QVERIFY(kept > 0);
        // Built again (a language switch, a page coming back): the page lies where it lay, the
        // room empty.
        for (int again = 0; again < 2; ++again) {
            QWidget rebuilt;
            auto* next = build(rebuilt);
            QVERIFY(QTest::qWaitForWindowExposed(&rebuilt));
            trevanor::tests::settleLayouts();
            QCOMPARE(next->mapTo(&rebuilt, QPoint(0, 0)), before);
            auto* plate = rebuilt.findChild<trevanor::TermsPlate*>();
            QVERIFY(plate && !plate->isVisible());
        }
    }

    void theRoomGoesOnceThePointerLeavesThePage() {
        // Accepted under the pointer, the page holds still; once the pointer is elsewhere the
        // blank room goes, and the page built again (another tab, a page coming back) has none.
        QTemporaryDir config;
        trevanor::Defaults defaults(config.path().toStdString());
        int kept = 0;
        const auto build = [&](QWidget& window) {
            auto* row = new QHBoxLayout(&window);
            auto* side = new QPushButton(QStringLiteral("Log"), &window);
            side->setObjectName(QStringLiteral("side"));
            row->addWidget(side, 0, Qt::AlignTop);
            auto* page = new QWidget(&window);
            auto* column = new QVBoxLayout(page);
            column->addWidget(trevanor::TermsPlate::inRoom(defaults, page, &kept));
            auto* below = new QPushButton(QStringLiteral("Dive plan"), page);
            column->addWidget(below);
            column->addStretch(1);
            row->addWidget(page, 1);
            window.resize(800, 600);
            window.show();
            return below;
        };
        QWidget window;
        auto* below = build(window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        trevanor::tests::settleLayouts();
        const QPoint before = below->mapTo(&window, QPoint(0, 0));
        auto* accept = window.findChild<QAbstractButton*>("terms.accept");
        QTest::mouseMove(accept, accept->rect().center());
        QTest::mouseClick(accept, Qt::LeftButton, {}, accept->rect().center());
        trevanor::tests::settleLayouts();
        QCOMPARE(below->mapTo(&window, QPoint(0, 0)), before);
        QVERIFY(kept > 0);
        auto* side = window.findChild<QWidget*>("side");
        QTest::mouseMove(side, side->rect().center());
        QTRY_VERIFY(below->mapTo(&window, QPoint(0, 0)).y() < before.y());
        QCOMPARE(kept, 0);
        const int open = below->mapTo(&window, QPoint(0, 0)).y();
        QWidget rebuilt;
        auto* next = build(rebuilt);
        QVERIFY(QTest::qWaitForWindowExposed(&rebuilt));
        trevanor::tests::settleLayouts();
        QCOMPARE(next->mapTo(&rebuilt, QPoint(0, 0)).y(), open);
    }
};

#include "terms_plate_test.moc"

namespace trevanor::tests::terms_plate_test {

TREVANOR_QT_MAIN(TermsPlateTest)
} // namespace trevanor::tests::terms_plate_test
