// The Garmin sheet against the state and a stand-in Garmin service: the sign-in steps, the
// account view, the import limit and closing while busy.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/log/garmin_sheet.hpp"

#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "tests/fake_server/fake_garmin_server.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace trevanor::tests::garmin_sheet_test {

using namespace trevanor;
using ostrakel::I18n::text;

namespace {

// The members are destroyed in reverse order, so the store goes first, then the defaults it was
// built from, then the server and the folders. A new member must keep its place after what it
// depends on.
struct Rig {
    QTemporaryDir data{QDir::tempPath() + "/trevanor-uitest-XXXXXX"};
    QTemporaryDir config{QDir::tempPath() + "/trevanor-config-XXXXXX"};
    QTemporaryDir home{QDir::tempPath() + "/trevanor-home-XXXXXX"};
    ostrakel::tests::FakeGarminServer server;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    Rig() {
        // This is set before Defaults::configFolder() is called below. It changes the whole
        // process and outlives the rig; the next rig overwrites it.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        server.setAccount("ann@example.org", "pw", "123456", "Ann Diver");
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        const auto base = server.baseUrl();
        const std::filesystem::path dir(data.path().toStdString());
        store = std::make_unique<Store>(Store::Setup{
            .dir = dir,
            .defaults = *defaults,
            .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"},
                                               {"HOME", home.path().toStdString()}},
            .isolated = false,
            .timing = {},
            .secrets = std::make_shared<ostrakel::FileSecretStore>(dir / "test.secret"),
            .garminServices = ostrakel::GarminServices{base, base, base, base}});
    }
};

// Looks through the whole tree under the sheet by object name and type. A missing child ends the
// run through qFatal, so callers use the result without a null check.
template <class T> T* child(QWidget& sheet, const char* name) {
    auto* w = sheet.findChild<T*>(QString::fromLatin1(name));
    if (!w) {
        qFatal("no child %s", name);
    }
    return w;
}

} // namespace

class GarminSheetTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test. The language is global, and the expected strings are
    // taken from the same catalogue as the labels.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void signInStepsThenAccountView() {
        Rig rig;
        GarminSheet sheet(*rig.store);
        sheet.show();
        auto* email = child<QLineEdit>(sheet, "garminEmail");
        auto* password = child<QLineEdit>(sheet, "garminPassword");
        auto* signIn = child<QPushButton>(sheet, "garminSignIn");
        QCOMPARE(sheet.limit(), 100.0);
        // isVisible() is false for a child of a hidden window, so these negative checks mean
        // something only after sheet.show().
        QVERIFY(!child<QLineEdit>(sheet, "garminCode")->isVisible());
        QVERIFY(!child<QPushButton>(sheet, "garminAdopt")->isVisible());
        email->setText("ann@example.org");
        QVERIFY(!signIn->isEnabled()); // no password, no pending code
        password->setText("pw");
        QVERIFY(signIn->isEnabled());
        signIn->click();
        // The login is answered through the event loop, so this polls until the code field
        // appears.
        QTRY_VERIFY(child<QLineEdit>(sheet, "garminCode")->isVisible());
        QCOMPARE(sheet.mfaMethod().value_or(""), std::string("email"));
        QCOMPARE(child<QLabel>(sheet, "garminMfaText")->text().toStdString(), text(566, "email"));
        password->clear();
        QVERIFY(signIn->isEnabled()); // the e-mail alone in the second step
        child<QLineEdit>(sheet, "garminCode")->setText("123456");
        signIn->click();
        QTRY_VERIFY(child<QWidget>(sheet, "garminAccount")->isVisible());
        // The code field must be emptied by a successful sign-in, before the second step is shown
        // again after signing out.
        QVERIFY(child<QLineEdit>(sheet, "garminCode")->text().isEmpty());
        QCOMPARE(child<QLabel>(sheet, "garminAccount")->text().toStdString(),
                 text(565, "Ann Diver"));
        // Sign-out returns to the second step the sheet was left in.
        child<QPushButton>(sheet, "garminSignOut")->click();
        QVERIFY(!rig.store->garmin().client().isSignedIn());
        QVERIFY(child<QLineEdit>(sheet, "garminCode")->isVisible());
    }

    void importPassesWholeLimitAndCloses() {
        Rig rig;
        // Replaces the rig's account with one that has no code, so the login below finishes in a
        // single call.
        rig.server.setAccount("ann@example.org", "pw", std::nullopt, "Ann Diver");
        bool done = false;
        rig.store->garmin().login("ann@example.org", "pw", std::nullopt,
                                  [&](const auto&) { done = true; });
        QTRY_VERIFY(done);
        // Drops what signing in requested, so that the pages counted later belong to the import.
        rig.server.clearRequests();
        auto list = nlohmann::json::array();
        for (int i = 0; i < 200; ++i) {
            list.push_back({{"activityId", i + 1},
                            {"activityType", {{"typeKey", "diving"}}},
                            {"beginTimestamp", 1.7e12 + i * 1e7}});
        }
        rig.server.setActivities(list);
        GarminSheet sheet(*rig.store);
        sheet.show();
        auto* limit = child<NumField>(sheet, "garminLimit");
        // Emits the field's signal directly, which runs the sheet's handler without typing into
        // the field.
        emit limit->valueEdited(150);
        QCOMPARE(child<QLabel>(sheet, "garminLimitText")->text().toStdString(), text(581, 150));
        child<QPushButton>(sheet, "garminImport")->click();
        QTRY_VERIFY(!sheet.isVisible());
        const auto pages =
            rig.server.requests("/activitylist-service/activities/search/activities");
        // With 200 activities on offer and a limit of 150, the second request asks for the
        // remaining 50, which leaves 100 for the first. The log then holds 150 dives.
        QCOMPARE(pages.size(), std::size_t(2));
        QCOMPARE(pages[1].query.at("limit"), std::string("50"));
        QCOMPARE(rig.store->log().size(), std::size_t(150));
        QVERIFY(child<QLabel>(sheet, "garminLastImport")->text().contains("Garmin"));
    }

    void escapeClosesWhileBusy() {
        Rig rig;
        GarminSheet sheet(*rig.store);
        sheet.show();
        rig.store->garmin().login("ann@example.org", "pw", std::nullopt, {});
        // Checked without waiting: the busy state must be set by the time login() returns.
        QVERIFY(rig.store->garmin().busy());
        QVERIFY(child<QWidget>(sheet, "garminBusy")->isVisible());
        QVERIFY(!child<QPushButton>(sheet, "garminSignIn")->isEnabled());
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QVERIFY(!sheet.isVisible());
        // Closing the sheet does not end the login. The test waits for it here, while the sheet
        // and the rig still exist.
        QTRY_VERIFY(!rig.store->garmin().busy());
    }
};

TREVANOR_QT_MAIN(GarminSheetTest)
} // namespace trevanor::tests::garmin_sheet_test
#include "garmin_sheet_test.moc"
