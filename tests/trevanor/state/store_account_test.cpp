// Sign-in by password, code and browser, sign-out, account deletion, the sync switch and the
// question asked when another account signs in on a device that holds records.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_account.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_sync.hpp"

#include "tests/fake_server/fake_account_server.hpp"

#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/sync/sync_failure_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_account_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::I18n::text;

namespace {

/// A state talking to the stand-in server; files can be laid into the data folder before it
/// starts.
struct Rig {
    // Members are destroyed in reverse order, so the state goes first, then the defaults it was
    // built with, then the server and the folders. Moving a declaration changes that order.
    Folders folders;
    ostrakel::tests::FakeAccountServer server;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    // Both accounts exist on the server from the beginning, but no state does: the arrow operator
    // gives null until start() has run, so a test lays out its files first and then starts.
    Rig() {
        server.addUser("ann@example.org", "ann-password", "Ann");
        server.addUser("bo@example.org", "bo-password", "Bo");
    }
    Store* operator->() const { return store.get(); }

    // A second call acts as a restart of the app: folders and server stay, while defaults and
    // state are built anew. The old state is dropped first because the next line destroys the
    // Defaults object it was set up with.
    void start(bool isolated = false) {
        store.reset();
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        // The secrets lie in a file inside the same data folder, so they outlive a restart within
        // one test. The poll interval of 30 milliseconds keeps the tests that wait for an approved
        // code short.
        store = std::make_unique<Store>(Store::Setup{
            .dir = folders.dir(),
            .defaults = *defaults,
            .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"}},
            .isolated = isolated,
            .timing = StoreTiming{.devicePoll = std::chrono::milliseconds(30)},
            .secrets = std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret")});
        // The address goes into the client first and is published afterwards, because the state
        // shows its own copy of the account. Tests that read syncAccount().server rely on that
        // copy having been brought up to date.
        store->sync().client().setServer(server.baseUrl());
        store->sync().publishSyncAccount();
    }

    /// Signs in by password and waits for the outcome.
    void login(const std::string& email, const std::string& password, bool registering = false,
               const std::string& name = {}) {
        // The callback sets the flag on success and on failure alike, so callers must check the
        // account or the message themselves. A failing wait returns from this helper and not from
        // the test that called it.
        bool finished = false;
        store->account().login(email, password, registering, name, [&] { finished = true; });
        QTRY_VERIFY(finished);
        // A successful sign-in goes on with a quiet sync; the outcome is complete after it.
        QTRY_VERIFY(!store->sync().syncBusy());
    }

    /// The other account signs in on a device holding one saved plan.
    void switchWithLocalData() {
        // The order makes the case: Ann's sign-in leaves her as the previous account, the plan is
        // saved while nobody is signed in, and Bo's sign-in then meets both a different previous
        // address and one local record. Both are needed for the question to come up.
        login("ann@example.org", "ann-password");
        store->account().signOut();
        store->plans().saveCurrent();
        login("bo@example.org", "bo-password");
    }
};

// Gives the text the library makes of the exception thrown by the call, so tests compare against
// the server's real answer instead of a copied sentence. An empty result means nothing was thrown,
// which is why callers check for it before they use the text.
std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& failure) {
        return ostrakel::syncFailureText(failure);
    }
    return {};
}

} // namespace

class StoreAccountTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. Expected texts are looked up when the
    // comparison runs, so both sides need the same language, whatever an earlier test left behind.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Follows a first sign-in through to its end: message, published account, the sync that comes
    // after it, and what the server received.
    void passwordSignIn() {
        Rig rig;
        rig.start();
        rig.login("ann@example.org", "ann-password");
        QCOMPARE(rig->message(), text(712, "ann@example.org"));
        QVERIFY(rig->showMessage());
        QVERIFY(rig->sync().syncAccount().isSignedIn());
        QVERIFY(!rig->sync().syncBusy());
        // The follow-up ran: no question on a first sign-in, and this account is now the one
        // the device knows.
        QVERIFY(!rig->account().switchPrompt());
        // The prompt is what the screen shows, the flag is what the account remembers. They can
        // differ, since closing the prompt leaves the flag set, so both are checked.
        QVERIFY(!rig->sync().syncAccount().pendingSwitchDecision);
        QCOMPARE(rig->sync().syncAccount().previousEmail.value_or(""),
                 std::string("ann@example.org"));
        // Exactly one request may reach the server, and its body must carry the client name the
        // account part declares as a constant.
        const auto login = rig.server.requests("POST", "/v1/auth/login");
        QCOMPARE(login.size(), std::size_t(1));
        QCOMPARE(login[0].json().value("client", ""), std::string(StoreAccount::signInClientName));
    }

    void passwordSignInFailures() {
        Rig rig;
        rig.start();
        // The client is asked directly, past the state, with the same wrong password. This yields
        // the bare failure text, which the state must then show wrapped in message 717.
        const auto expected = failureOf(
            [&] { rig->sync().client().login("ann@example.org", "wrong-password", "probe"); });
        // Without this check a login that unexpectedly succeeded would give an empty text, and the
        // comparison below would no longer say anything about failures.
        QVERIFY(!expected.empty());
        rig.login("ann@example.org", "wrong-password");
        QCOMPARE(rig->message(), text(717, expected));
        QVERIFY(!rig->sync().syncAccount().isSignedIn());
        QVERIFY(!rig->sync().syncBusy());

        // Bo's address is already taken on the server, so registering it is refused. The refusal
        // is fetched directly first and then expected from the state, whose registration uses
        // another name but must end in the same text.
        const auto taken = failureOf([&] {
            rig->sync().client().registerAccount("bo@example.org", "long-password", "B", "probe");
        });
        rig.login("bo@example.org", "long-password", true, "Bo again");
        QCOMPARE(rig->message(), text(717, taken));
        QVERIFY(!rig->sync().syncAccount().isSignedIn());
    }

    // The third argument of login() turns the sign-in into a registration. Cy is not among the
    // rig's accounts, so the server can know the address only through this call, and success is
    // reported with the same message 712 as a plain sign-in.
    void registration() {
        Rig rig;
        rig.start();
        rig.login("cy@example.org", "cy-password-long", true, "Cy");
        QVERIFY(rig.server.hasUser("cy@example.org"));
        QVERIFY(rig->sync().syncAccount().isSignedIn());
        QCOMPARE(rig->message(), text(712, "cy@example.org"));
    }

    void secondPressWhileSigningInIsIgnored() {
        Rig rig;
        rig.start();
        // The server holds back its answer to the first login, so the second call is certain to
        // arrive while the state is busy. Without the hold the first sign-in might be over already
        // and the second would be a legitimate new one.
        rig.server.hold("POST", "/v1/auth/login", std::chrono::milliseconds(workBoundMs));
        int finished = 0;
        rig->account().login("ann@example.org", "ann-password", false, {}, [&] { ++finished; });
        QVERIFY(rig->sync().syncBusy());
        rig->account().login("ann@example.org", "ann-password", false, {}, [&] { ++finished; });
        rig.server.release();
        // Both callbacks must run although one request was sent: the ignored press still reports
        // its end, so a screen waiting for it is not left hanging.
        QTRY_COMPARE(finished, 2);
        QTRY_VERIFY(!rig->sync().syncBusy());
        QCOMPARE(rig.server.count("POST", "/v1/auth/login"), std::size_t(1));
        QVERIFY(rig->sync().syncAccount().isSignedIn());
    }

    void deviceAndBrowserSignIn() {
        // The two ways share the code, the approval and the outcome. They differ in who shows the
        // page: the browser way opens it through the web opener, the plain device way just hands
        // code and address to the progress callback.
        for (const bool web : {false, true}) {
            Rig rig;
            rig.start();
            std::vector<std::string> opened;
            rig->setWebOpener([&](const std::string& url) { opened.push_back(url); });
            std::string code;
            std::string page;
            bool finished = false;
            const auto progress = [&](const std::string& c, const std::string& u) {
                code = c;
                page = u;
            };
            if (web) {
                rig->account().webLogin(progress, [&] { finished = true; });
            } else {
                rig->sync().syncDeviceLogin(progress, [&] { finished = true; });
            }
            // The code arrives through the progress callback once the server has issued it.
            // Approving earlier would pass an empty code, so the test waits here.
            QTRY_VERIFY(!code.empty());
            // In the browser way exactly one page is opened, the same one the callback reported.
            // In the device way the list must stay empty.
            QCOMPARE(opened, web ? std::vector<std::string>{page} : std::vector<std::string>{});
            // Stands for the user confirming the code elsewhere. The account is chosen by this
            // approval and not by the device, so Bo's address in the message shows that the state
            // took it from the server's answer.
            rig.server.approveDevice(code, "bo@example.org");
            QTRY_VERIFY(finished);
            QCOMPARE(rig->message(), text(712, "bo@example.org"));
            QVERIFY(!rig->sync().syncBusy());
            QCOMPARE(rig->sync().syncAccount().previousEmail.value_or(""),
                     std::string("bo@example.org"));
        }
    }

    // Builds the same situation as switchWithLocalData(), but the second account comes in by
    // device code. It shows that the question hangs on the accounts and the local records, not on
    // signing in by password.
    void deviceSignInOfAnotherAccountAsks() {
        Rig rig;
        rig.start();
        rig.login("ann@example.org", "ann-password");
        rig->account().signOut();
        rig->plans().saveCurrent();
        std::string code;
        bool finished = false;
        rig->sync().syncDeviceLogin([&](const std::string& c, const std::string&) { code = c; },
                                    [&] { finished = true; });
        QTRY_VERIFY(!code.empty());
        rig.server.approveDevice(code, "bo@example.org");
        QTRY_VERIFY(finished);
        QVERIFY(rig->account().switchPrompt());
        QVERIFY(rig->sync().syncAccount().pendingSwitchDecision);
    }

    // Separates what sign-out clears from what it keeps. Address and tester flag go; server,
    // launch switch, the previous address and the saved plans stay, the previous address being
    // what a later sign-in is compared with.
    void signOut() {
        Rig rig;
        rig.start();
        rig.login("ann@example.org", "ann-password");
        // Set explicitly beforehand, so that the check after sign-out shows the user's choice
        // being kept.
        rig->account().setSyncOnLaunch(false);
        rig->kits().setTesterAccount(true);
        rig->plans().saveCurrent();
        rig->account().signOut();
        QVERIFY(!rig->sync().syncAccount().isSignedIn());
        QVERIFY(!rig->sync().syncAccount().email);
        QCOMPARE(rig->sync().syncAccount().server, rig.server.baseUrl());
        QVERIFY(!rig->sync().syncAccount().syncOnLaunch);
        QCOMPARE(rig->sync().syncAccount().previousEmail.value_or(""),
                 std::string("ann@example.org"));
        QVERIFY(!rig->kits().testerAccount());
        QCOMPARE(rig->saved().size(), std::size_t(1));
        // The checks above pass without waiting, because the device is signed out at once. The
        // request to the server may arrive later, hence the retrying comparison.
        QTRY_COMPARE(rig.server.count("POST", "/v1/auth/logout"), std::size_t(1));
    }

    // Deleting the account removes it on the server and signs the device out, yet the local plan
    // stays. Unlike sign-out, it also leaves the tester flag set.
    void accountDeletion() {
        Rig rig;
        rig.start();
        rig.login("ann@example.org", "ann-password");
        rig->kits().setTesterAccount(true);
        rig->plans().saveCurrent();
        bool finished = false;
        rig->account().deleteAccount([&] { finished = true; });
        QTRY_VERIFY(finished);
        QCOMPARE(rig->message(), text(788));
        QVERIFY(!rig->sync().syncAccount().isSignedIn());
        QVERIFY(!rig.server.hasUser("ann@example.org"));
        QVERIFY(rig->kits().testerAccount());
        QCOMPARE(rig->saved().size(), std::size_t(1));
        // The deletion goes out once, with an empty JSON object as its body: deleteAccount() was
        // given nothing but the callback, so there are no further fields to send.
        const auto sent = rig.server.requests("DELETE", "/v1/me");
        QCOMPARE(sent.size(), std::size_t(1));
        QCOMPARE(sent[0].json(), nlohmann::json::object());
    }

    void failedDeletionKeepsTheAccount() {
        Rig rig;
        rig.start();
        rig.login("bo@example.org", "bo-password");
        // The scripted error has to serve two calls: the direct one that fetches the expected text
        // and the state's own. With a count of 1 the second would reach the real handler and
        // delete Bo.
        rig.server.script("DELETE", "/v1/me", {.status = 500, .body = R"({"detail":"down"})"}, 2);
        const auto expected = failureOf([&] { rig->sync().client().deleteAccount({}, {}, {}); });
        QVERIFY(!expected.empty());
        bool finished = false;
        rig->account().deleteAccount([&] { finished = true; });
        QTRY_VERIFY(finished);
        QCOMPARE(rig->message(), text(568, expected));
        // A failed deletion must change nothing on either side: the device stays signed in and the
        // server still knows the account, so the user can try again.
        QVERIFY(rig->sync().syncAccount().isSignedIn());
        QVERIFY(rig.server.hasUser("bo@example.org"));
    }

    void syncOnLaunchSwitch() {
        // Each row gives the start mode, the value asked for and the value that must end up
        // stored. They differ in the isolated row, where asking for on still stores off.
        struct Case {
            const char* name;
            bool isolated;
            bool on;
            bool stored;
        };
        const Case cases[] = {
            {"off", false, false, false},
            {"on", false, true, true},
            {"isolated build stores off", true, true, false},
        };
        for (const auto& c : cases) {
            Rig rig;
            rig.start(c.isolated);
            // The value is turned to the opposite of its default first, so a case whose expected
            // value equals the default cannot pass unless the setter writes. If a fresh account
            // has it on, for example, the case "on" starts from off.
            rig->sync().client().update(
                [](ostrakel::SyncAccount& a) { a.syncOnLaunch = !a.syncOnLaunch; });
            rig->account().setSyncOnLaunch(c.on);
            // The published copy and the client's own account are checked separately, since a
            // setter that changed one of them would leave the screen and the sync disagreeing.
            QVERIFY2(rig->sync().syncAccount().syncOnLaunch == c.stored, c.name);
            QVERIFY2(rig->sync().client().account().syncOnLaunch == c.stored, c.name);
        }
    }

    // The question needs two things, another account and local records. Each case takes one away:
    // the first keeps a local plan but returns as the same account, the second changes the account
    // but has no plan.
    void noQuestionWithoutReason() {
        struct Case {
            const char* name;
            std::string secondEmail;
            std::string secondPassword;
            bool localPlan;
        };
        const Case cases[] = {
            {"same account, other letter case", "ANN@example.org", "ann-password", true},
            {"other account, no local data", "bo@example.org", "bo-password", false},
        };
        for (const auto& c : cases) {
            Rig rig;
            rig.start();
            rig.login("ann@example.org", "ann-password");
            rig->account().signOut();
            if (c.localPlan) {
                rig->plans().saveCurrent();
            }
            rig.login(c.secondEmail, c.secondPassword);
            QVERIFY2(!rig->account().switchPrompt(), c.name);
            QVERIFY2(!rig->sync().syncAccount().pendingSwitchDecision, c.name);
            QVERIFY2(rig->sync().syncAccount().isSignedIn(), c.name);
        }
    }

    // Dive profiles are loaded but do not count as local data, so by themselves they cannot raise
    // the question. One dive site is enough to change the answer.
    void importedDiveProfilesAloneAreNoLocalData() {
        Rig rig;
        rig.folders.write("diveprofiles.json", R"([{"id":"P1","samples":[]}])");
        rig.start();
        QCOMPARE(rig->diveProfiles().size(), std::size_t(1));
        QVERIFY(!rig->account().hasLocalData());
        rig.folders.write("divesites.json", R"([{"id":"S1","name":"Blue"}])");
        // The site file was written while a state was already running. A new start makes the state
        // read the folder again and find it.
        rig.start();
        QVERIFY(rig->account().hasLocalData());
    }

    void switchQuestion() {
        Rig rig;
        rig.start();
        rig.switchWithLocalData();
        QVERIFY(rig->sync().syncAccount().isSignedIn());
        QVERIFY(rig->sync().syncAccount().pendingSwitchDecision);
        // The text takes the previous address, five record counts and the new address. The first
        // count is the one saved plan; the other four are zero because this rig holds nothing
        // else.
        QCOMPARE(rig->account().switchPrompt().value_or(""),
                 text(810, "ann@example.org", 1, 0, 0, 0, 0, "bo@example.org"));

        // Closing it without an answer leaves the decision pending, also after a restart.
        rig->account().dismissSwitchPrompt();
        QVERIFY(!rig->account().switchPrompt());
        // The restart builds a new state, so the pending flag read afterwards must come from
        // storage. showSwitchPrompt() can then form the question again from it.
        rig.start();
        QVERIFY(rig->sync().syncAccount().pendingSwitchDecision);
        rig->account().showSwitchPrompt();
        QVERIFY(rig->account().switchPrompt());
    }

    void questionWithoutPreviousEmailNamesADash() {
        Rig rig;
        rig.start();
        rig->plans().saveCurrent();
        rig.login("ann@example.org", "ann-password");
        // The sign-in has just recorded Ann as the previous address, so it has to be taken out
        // again to reach this case. The question is then requested directly instead of waiting for
        // a sign-in to raise it.
        rig->sync().client().update([](ostrakel::SyncAccount& a) { a.previousEmail.reset(); });
        rig->account().showSwitchPrompt();
        QCOMPARE(rig->account().switchPrompt().value_or(""),
                 text(810, "\u2014", 1, 0, 0, 0, 0, "ann@example.org"));
    }

    void answerMerge() {
        Rig rig;
        rig.start();
        rig.switchWithLocalData();
        // The whole list is kept for comparison, not just its size, so a merge that altered a plan
        // would be noticed. Merging also settles the question: the new account becomes the
        // previous one and the flag is cleared.
        const auto saved = rig->saved();
        rig->account().resolveSwitchMerge();
        QVERIFY(!rig->account().switchPrompt());
        QVERIFY(!rig->sync().syncAccount().pendingSwitchDecision);
        QCOMPARE(rig->sync().syncAccount().previousEmail.value_or(""),
                 std::string("bo@example.org"));
        QCOMPARE(rig->saved(), saved);
    }

    void answerCancel() {
        Rig rig;
        rig.start();
        rig.switchWithLocalData();
        // What the alert's cancel button does.
        rig->account().dismissSwitchPrompt();
        // Dismissing alone would leave the decision pending. Signing out is what clears it, while
        // the plan stays and Bo, who was signed in, becomes the previous address.
        rig->account().signOut();
        QVERIFY(!rig->sync().syncAccount().isSignedIn());
        QVERIFY(!rig->sync().syncAccount().pendingSwitchDecision);
        QCOMPARE(rig->saved().size(), std::size_t(1));
        // Signing in with the account held before now names the cancelled one.
        rig.login("ann@example.org", "ann-password");
        QCOMPARE(rig->account().switchPrompt().value_or(""),
                 text(810, "bo@example.org", 1, 0, 0, 0, 0, "ann@example.org"));
    }

    // Fills the folder with several kinds of records and two scans, then answers with wiping.
    // Lists, scans and remembered fields must go; the plan being edited, the sign-in and a file
    // outside the scan folder must stay.
    void answerWipe() {
        Rig rig;
        fs::create_directories(rig.folders.file("certificates"));
        const std::string c1 = "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D";
        rig.folders.write("certificates/" + c1 + ".pdf", "scan");
        // A name that reaches outside the scan folder removes nothing.
        rig.folders.write("keep.txt", "outside");
        rig.folders.write("certifications.json",
                          R"([{"id":")" + c1 + R"(","fileName":")" + c1 +
                              R"(.pdf"},{"id":"1A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",)"
                              R"("fileName":"../keep.txt"}])");
        fs::create_directories(rig.folders.file("insurance"));
        ostrakel::InsurancePolicy policy;
        // The name is built from the policy's own id, so the record and the scan written below
        // belong together and the wipe can find the file through the record.
        policy.fileName = policy.id.text() + ".jpg";
        rig.folders.write("insurance/" + *policy.fileName, "scan");
        rig.folders.write(
            "insurance.json",
            nlohmann::json::array({ostrakel::toJson(policy, ostrakel::DateCoding::store)}).dump());
        rig.folders.write("divesites.json", R"([{"id":"S1","name":"Blue"}])");
        rig.folders.write("sync-extras.json", R"({"plans/x":{"a":1}})");
        rig.start();
        // Both certifications must have been loaded, including the one whose file name leads
        // outside. Had it been dropped on reading, the later check of keep.txt would prove
        // nothing.
        QCOMPARE(rig->certifications().size(), std::size_t(2));
        rig.switchWithLocalData();
        QVERIFY(rig->account().switchPrompt());
        // Taken just before the wipe, because the plan being edited is not part of the saved
        // records and has to be equal afterwards.
        const auto plan = rig->tech();

        rig->account().resolveSwitchWipe();
        QVERIFY(!rig->account().switchPrompt());
        QVERIFY(!rig.folders.exists("certificates/" + c1 + ".pdf"));
        QVERIFY(!rig.folders.exists("insurance/" + *policy.fileName));
        QVERIFY(rig->insurance().empty());
        QCOMPARE(rig.folders.read("keep.txt"), std::string("outside"));
        QVERIFY(rig->saved().empty());
        QVERIFY(rig->sites().empty());
        QVERIFY(rig->certifications().empty());
        QVERIFY(!rig->account().hasLocalData());
        QCOMPARE(rig->tech(), plan);
        // The files are not deleted but rewritten empty: lists become [] and the remembered fields
        // become {}. A restart therefore reads emptiness and not the old records.
        QCOMPARE(nlohmann::json::parse(rig.folders.read("plans.json")), nlohmann::json::array());
        QCOMPARE(nlohmann::json::parse(rig.folders.read("divesites.json")),
                 nlohmann::json::array());
        QCOMPARE(nlohmann::json::parse(rig.folders.read("sync-extras.json")),
                 nlohmann::json::object());
        QCOMPARE(rig->message(), text(813));
        QVERIFY(!rig->sync().syncAccount().pendingSwitchDecision);
        QVERIFY(rig->sync().syncAccount().isSignedIn());
    }

    void wipeStopsWhenTheRememberedFieldsCannotBeWritten() {
        Rig rig;
        rig.start();
        rig.switchWithLocalData();
        // A folder in the way of the file makes its write fail (the sign-in's sync wrote it).
        fs::remove(rig.folders.file("sync-extras.json"));
        // The child folder keeps the blocking folder from being empty, so a plain remove cannot
        // clear it out of the way before the write.
        fs::create_directories(rig.folders.file("sync-extras.json") / "blocked");
        rig->account().resolveSwitchWipe();
        // Just the beginning of message 2 is compared, since the rest depends on the error that is
        // filled in.
        QVERIFY(rig->message().starts_with(text(2, "").substr(0, 10)));
        // The wipe did not finish, so the decision must stay open. The plans are already gone from
        // memory at this point, while their file still holds the one plan.
        QVERIFY(rig->sync().syncAccount().pendingSwitchDecision);
        QVERIFY(rig->saved().empty());
        // The emptied list reaches its file only at the next save.
        QVERIFY(nlohmann::json::parse(rig.folders.read("plans.json")).size() == 1);
    }

    void accountDefaultsQuestion() {
        struct Case {
            const char* name;
            bool keepMine;
            double sacBottom;  ///< the device's afterwards
            double accountSac; ///< the profile's afterwards
        };
        // Device and account start at 25 and 18. Taking the account's brings the device to 18 and
        // leaves the profile alone; keeping one's own leaves the device at 25 and brings the
        // profile to 25.
        const Case cases[] = {{"take the account's", false, 18, 18}, {"keep mine", true, 25, 25}};
        for (const auto& c : cases) {
            Rig rig;
            // The entry x stands for a field this program does not know. It must survive both
            // answers, so an answer has to change the profile's set and not replace it.
            rig.folders.write("profile.json",
                              R"({"planDefaults":{"sacBottom":18,"units":"metric","x":1}})");
            rig.start();
            auto mine = rig->kits().planDefaults();
            mine.sacBottom = 25;
            mine.decoPpO2 = 1.5;
            rig->kits().savePlanDefaults(mine);
            // The capital letter is deliberate: the address noted under accountDefaultsFor must
            // come out in small letters, so that a later sign-in with other letter case is the
            // same account.
            rig.login("Ann@example.org", "ann-password");
            rig->account().defaultsPulled();
            QVERIFY2(rig->account().defaultsChoice(), c.name);
            QVERIFY2(!rig->account().defaultsTransfer(), c.name);
            // While the question is open the device sends nothing.
            rig->kits().setUnits(ostrakel::UnitSystem::metric);
            rig->kits().savePlanDefaults(mine);
            QVERIFY2(nlohmann::json(ostrakel::toJson(*rig->profile().planDefaults))["sacBottom"] ==
                         18,
                     c.name);

            rig->account().answerDefaults(c.keepMine);
            QVERIFY2(!rig->account().defaultsChoice(), c.name);
            QVERIFY2(rig->kits().planDefaults().sacBottom == c.sacBottom, c.name);
            // The account's set has no decoPpO2, so the device's 1.5 stays under either answer.
            // Taking the account's values replaces the fields it has and no others.
            QVERIFY2(rig->kits().planDefaults().decoPpO2 == 1.5, c.name);
            const auto stored = ostrakel::toJson(*rig->profile().planDefaults);
            QVERIFY2(stored["sacBottom"] == c.accountSac, c.name);
            QVERIFY2(stored["x"] == 1, c.name);
            QCOMPARE(rig->defaults().textValue("accountDefaultsFor").value_or(""),
                     std::string("ann@example.org"));
            // A second answer without a question does nothing.
            const auto before = rig->kits().planDefaults();
            // The opposite answer is given on purpose: if it were acted on, the bottom rate would
            // have to change sides, and the comparison would show it.
            rig->account().answerDefaults(!c.keepMine);
            QCOMPARE(rig->kits().planDefaults(), before);
        }
    }

    void accountDefaultsOfferAndPush() {
        Rig rig;
        rig.start();
        auto mine = rig->kits().planDefaults();
        mine.gfLow = 40;
        rig->kits().savePlanDefaults(mine);
        rig.login("ann@example.org", "ann-password");
        // The account holds no defaults here, so there is nothing to choose between. The device
        // offers to send its own instead, and the profile stays without any until the offer is
        // accepted.
        rig->account().defaultsPulled();
        QVERIFY(rig->account().defaultsTransfer());
        QVERIFY(!rig->profile().planDefaults);
        rig->account().answerDefaultsTransfer(true);
        QVERIFY(!rig->account().defaultsTransfer());
        const auto sent = ostrakel::toJson(*rig->profile().planDefaults);
        // The device's gfLow appears in the account's form as low inside model, so this checks the
        // conversion as well as the sending.
        QCOMPARE(sent["model"]["low"], nlohmann::json(40));
        QCOMPARE(sent["units"], nlohmann::json("metric"));
        // Settled now: every later change of the units is written for the next sync, and the
        // profile file holds it.
        rig->kits().setUnits(ostrakel::UnitSystem::imperial);
        QCOMPARE(ostrakel::toJson(*rig->profile().planDefaults)["units"],
                 nlohmann::json("imperial"));
        QVERIFY(nlohmann::json::parse(rig.folders.read("profile.json")).dump().find("imperial") !=
                std::string::npos);
        // Puts the units back to metric, so the imperial setting does not remain in place after
        // this test.
        rig->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void accountDefaultsTakenSilently() {
        Rig rig;
        rig.folders.write("profile.json", R"({"planDefaults":{"sacDeco":12,"units":"imperial"}})");
        // This device has changed none of its defaults, so nothing of the user's would be lost and
        // the account's values are taken without a question, units included.
        rig.start();
        rig.login("ann@example.org", "ann-password");
        rig->account().defaultsPulled();
        QVERIFY(!rig->account().defaultsChoice());
        QCOMPARE(rig->kits().planDefaults().sacDeco, 12.0);
        QVERIFY(rig->kits().units() == ostrakel::UnitSystem::imperial);
        // The take-over itself wrote nothing back.
        QCOMPARE(ostrakel::toJson(*rig->profile().planDefaults),
                 nlohmann::json::parse(R"({"sacDeco":12,"units":"imperial"})"));
        rig->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void signInNudgeHiddenIsKept() {
        Rig rig;
        rig.start();
        QVERIFY(!rig->account().signInNudgeHidden());
        rig->account().hideSignInNudge();
        QVERIFY(rig->account().signInNudgeHidden());
        // The restart creates new Defaults and a new state, so the hidden flag must have been
        // stored and not just held in memory.
        rig.start();
        QVERIFY(rig->account().signInNudgeHidden());
    }
};

TREVANOR_QT_MAIN(StoreAccountTest)
} // namespace trevanor::tests::store_account_test
#include "store_account_test.moc"
