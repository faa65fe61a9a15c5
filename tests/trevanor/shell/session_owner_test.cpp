// One copy per data folder: the lock, its release, and the hand-over to a running copy.
#include "trevanor/shell/session_owner.hpp"
#include "trevanor/shell/single_instance.hpp"
#include "trevanor/shell/start_language.hpp"

#include "trevanor/state/defaults.hpp"
#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/store/json_file_store.hpp"

#include "ostrakel/text/i18n.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using trevanor::SessionLock;

// Checks how a start claims its data folder: the lock itself, the hand-over of a link to a copy
// already running, and then the notice about reset settings and the choice of the start language.
// SessionLock and SingleInstance are first used directly and then through acquireSession, which
// returns nullopt when the start may go on and an exit status when it must end. Its messages go to
// an alert callback that the tests collect in a vector. Every test works in temporary folders of
// its own; the language in I18n is shared by the whole process.
class SessionOwnerTest : public QObject {
    Q_OBJECT
private slots:
    void lockIsExclusiveCloseOnExecAndPrivate() {
        QTemporaryDir dir;
        // Neither "new" nor "data" exists yet, so take has to make the whole path before it can
        // lock anything.
        const fs::path folder = fs::path(dir.path().toStdString()) / "new" / "data";
        auto first = SessionLock::take(folder);
        QCOMPARE(first.outcome(), SessionLock::Outcome::held);
        QVERIFY(fs::is_directory(folder));
        // Programs the application starts must not inherit the lock.
        QVERIFY(::fcntl(first.descriptor(), F_GETFD) & FD_CLOEXEC);
        // The word struct is needed here because stat is also the name of the function called
        // below.
        struct stat info {};
        QCOMPARE(::stat((folder / SessionLock::fileName).c_str(), &info), 0);
        // The mask keeps the group and other bits only: mode 0600 leaves 0, while 0644 would leave
        // 044 and fail.
        QCOMPARE(info.st_mode & 0077, 0u);

        // Both attempts come from one process and must still exclude each other. A record lock
        // taken with fcntl would not do that, since it belongs to the process and not to the
        // descriptor.
        auto second = SessionLock::take(folder);
        QCOMPARE(second.outcome(), SessionLock::Outcome::busy);
        // The lock on "other" is taken first, then the move assignment lets go of the one that
        // `first` held on `folder`.
        first = SessionLock::take(dir.path().toStdString() + "/other");
        // The first lock went with the assignment: the folder is free again.
        auto third = SessionLock::take(folder);
        QCOMPARE(third.outcome(), SessionLock::Outcome::held);
    }

    void leftoverLockFileBlocksNothing() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        // The file is there with content in it, but nobody holds it. Ownership must follow the
        // lock and not the presence of the file. The temporary stream closes at the end of this
        // statement, before take runs.
        std::ofstream(folder / SessionLock::fileName) << "left by a killed copy";
        auto lock = SessionLock::take(folder);
        QCOMPARE(lock.outcome(), SessionLock::Outcome::held);
    }

    void aLockThatIsNoPlainFileIsRefusedAsSuchNotAsARunningCopy() {
        // `make` receives the path where the lock belongs and a path outside the data folder;
        // `cause` is the text that the refusal must carry.
        struct Case {
            const char* name;
            std::function<void(const fs::path&, const fs::path&)> make;
            ostrakel::TextId cause;
        };
        // Each row puts something other than a regular file at the lock's path. The pipe matters
        // for the way of opening too, as opening one end of a FIFO can wait until the other end is
        // opened.
        const Case cases[] = {
            {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); },
             ostrakel::StoreText::isFolder},
            {"dangling link",
             [](const fs::path& lock, const fs::path& outside) {
                 // The target is never made, so the link dangles. An open that creates files and
                 // follows links would make the target, which the later check on `outside` would
                 // notice.
                 fs::create_symlink(outside, lock);
             },
             ostrakel::StoreText::isLink},
            {"link to a file",
             [](const fs::path& lock, const fs::path& outside) {
                 std::ofstream(outside) << "x";
                 fs::create_symlink(outside, lock);
             },
             ostrakel::StoreText::isLink},
            {"pipe", [](const fs::path& lock, const fs::path&) { ::mkfifo(lock.c_str(), 0600); },
             ostrakel::StoreText::notAFile},
        };
        for (const auto& c : cases) {
            QTemporaryDir dir;
            QTemporaryDir elsewhere;
            const fs::path folder = dir.path().toStdString();
            const fs::path outside = fs::path(elsewhere.path().toStdString()) / "target";
            const fs::path lock = folder / SessionLock::fileName;
            c.make(lock, outside);
            // fs::exists follows links, so this is true only for the row that links to a real
            // file. Taking the lock may neither create nor remove the target.
            const bool outsideBefore = fs::exists(outside);
            auto taken = SessionLock::take(folder);
            QVERIFY2(taken.outcome() == SessionLock::Outcome::notAFile, c.name);
            QCOMPARE(taken.reason(), ostrakel::I18n::text(c.cause));
            QCOMPARE(fs::exists(outside), outsideBefore);

            // The obstacle is still in place, so acquireSession meets the same refusal and must
            // turn it into one alert and an exit status.
            std::vector<std::string> alerts;
            trevanor::Session session;
            const auto status = trevanor::acquireSession(
                {.dir = folder,
                 .checkRunningCopy = true,
                 .link = {},
                 .alert = [&](const std::string& m) { alerts.push_back(m); }},
                session);
            QCOMPARE(status, std::optional(1));
            // Comparing the whole vector also proves that there was just one alert. It names the
            // full path of the lock and the cause.
            QCOMPARE(alerts, (std::vector<std::string>{ostrakel::I18n::text(
                                 trevanor::StartupText::lockNotAFile, lock.string(),
                                 ostrakel::I18n::text(c.cause))}));
        }
    }

    void failuresAlertAndEndWithOne() {
        QTemporaryDir dir;
        // A file where a parent folder should be: no folder can be made, whoever runs this.
        const fs::path blocker = fs::path(dir.path().toStdString()) / "blocker";
        std::ofstream(blocker) << "x";
        std::vector<std::string> alerts;
        trevanor::Session session;
        const auto status =
            trevanor::acquireSession({.dir = blocker / "data",
                                      .checkRunningCopy = false,
                                      .link = {},
                                      .alert = [&](const std::string& m) { alerts.push_back(m); }},
                                     session);
        QCOMPARE(status, std::optional(1));
        QCOMPARE(alerts.size(), std::size_t{1});
        // The test does not know the argument that fills text 390, so it compares only the first
        // ten characters, and find must return 0 for them to stand at the start. The size check
        // above returns on failure, which keeps alerts[0] valid.
        QVERIFY(alerts[0].find(ostrakel::I18n::text(390, "").substr(0, 10)) == 0);
    }

    void heldFolderEndsWithOneWithoutListener() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        // The folder is locked without any SingleInstance listening. The running-copy check
        // therefore finds nobody to take the request, and the start must end with 1 and not with
        // the 0 of a completed hand-over.
        auto other = SessionLock::take(folder);
        std::vector<std::string> alerts;
        trevanor::Session session;
        const auto status =
            trevanor::acquireSession({.dir = folder,
                                      .checkRunningCopy = true,
                                      .link = {},
                                      .alert = [&](const std::string& m) { alerts.push_back(m); }},
                                     session);
        QCOMPARE(status, std::optional(1));
        QCOMPARE(alerts, std::vector<std::string>{ostrakel::I18n::text(419)});
        // A refused start must leave no lock in the session, or the caller could take the folder
        // for its own.
        QVERIFY(!session.lock);
    }

    void secondCopyHandsItsLinkToTheFirst() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        std::vector<std::string> alerts;
        auto alert = [&](const std::string& m) { alerts.push_back(m); };
        trevanor::Session first;
        // checkRunningCopy is left out here and below, so its default applies; nullopt tells the
        // caller to go on starting.
        QCOMPARE(trevanor::acquireSession({.dir = folder, .link = {}, .alert = alert}, first),
                 std::nullopt);
        QVERIFY(first.listener && first.listener->listening());
        // A spy records only what is emitted after it is made, so both are attached before the
        // second copy sends its request.
        QSignalSpy activated(first.listener.get(), &trevanor::SingleInstance::activateRequested);
        QSignalSpy links(first.listener.get(), &trevanor::SingleInstance::linkReceived);

        trevanor::Session second;
        // Status 0 means that the link was delivered and this copy has nothing more to do. It must
        // show no alert and hold no lock.
        QCOMPARE(
            trevanor::acquireSession(
                {.dir = folder, .link = std::string("trevanor://log/abc"), .alert = alert}, second),
            std::optional(0));
        QVERIFY(alerts.empty());
        QVERIFY(!second.lock);
        // Both copies live in this process, so the event loop may have to run before the first one
        // has handled the request; QTRY_COMPARE runs it while waiting.
        QTRY_COMPARE(links.count(), 1);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("trevanor://log/abc"));

        // With the running-copy check skipped, the lock alone refuses the folder.
        trevanor::Session third;
        // The same busy folder now gives 1 and an alert, where the hand-over gave 0 in silence.
        QCOMPARE(trevanor::acquireSession(
                     {.dir = folder, .checkRunningCopy = false, .link = {}, .alert = alert}, third),
                 std::optional(1));
        QCOMPARE(alerts.size(), std::size_t{1});
    }

    void strayRequestsAreIgnored() {
        QTemporaryDir dir;
        const auto name = trevanor::SingleInstance::serverName(dir.path().toStdString());
        trevanor::SingleInstance listener(name);
        // Made before the stray request, so that an activation caused by it would be counted at
        // the end.
        QSignalSpy activated(&listener, &trevanor::SingleInstance::activateRequested);
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(2000));
        // The request is twice as long as the limit, so it must be dropped and neither cut short
        // nor passed on.
        socket.write(QByteArray(trevanor::SingleInstance::maxRequestBytes * 2, 'a'));
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        // A request sent after the stray one arrives alone.
        QSignalSpy links(&listener, &trevanor::SingleInstance::linkReceived);
        QVERIFY(trevanor::SingleInstance::handOver(name, "trevanor://after",
                                                   trevanor::tests::workBoundMs));
        QTRY_COMPARE(links.count(), 1);
        QCOMPARE(links.at(0).at(0).toString(), QStringLiteral("trevanor://after"));
        // Two clients connected but one activation was counted, and it belongs to the valid
        // request.
        QCOMPARE(activated.count(), 1);
        QVERIFY(trevanor::checksRunningCopy(true, true));
        // Of the three pairs tried, only false with true turns the running-copy check off.
        QVERIFY(!trevanor::checksRunningCopy(false, true));
        QVERIFY(trevanor::checksRunningCopy(false, false));
    }

    void aDamagedSettingsFileIsSaidToHaveResetEverySetting() {
        QTemporaryDir config;
        const fs::path folder = config.path().toStdString();
        {
            // The inner scope ends this object before the file is replaced. A folder with no
            // settings file yet is no damage, so there is no notice.
            const trevanor::Defaults good(folder);
            QVERIFY(!trevanor::settingsResetNotice(good));
        }
        // The JSON breaks off where a value should follow the colon, so it cannot be parsed.
        std::ofstream(folder / trevanor::Defaults::fileName) << "{\"units\":";
        const trevanor::Defaults damaged(folder);
        QVERIFY(damaged.damage());
        // value_or supplies an empty Said, so a missing notice fails the comparison and does not
        // read an empty optional. The expected text names the settings file and the copy kept of
        // its damaged content.
        QCOMPARE(trevanor::settingsResetNotice(damaged).value_or(trevanor::Said{}).shown(),
                 ostrakel::I18n::text(trevanor::StartupText::settingsReset, damaged.file().string(),
                                      damaged.damage()->copy.string()));
        fs::remove(folder / trevanor::Defaults::fileName);
        // A folder in the file's place is damage of another kind: there is no content to copy, so
        // the notice gives the reason in place of a copy's path.
        fs::create_directory(folder / trevanor::Defaults::fileName);
        const trevanor::Defaults folderInstead(folder);
        QCOMPARE(trevanor::settingsResetNotice(folderInstead).value_or(trevanor::Said{}).shown(),
                 ostrakel::I18n::text(trevanor::StartupText::settingsResetNoCopy,
                                      folderInstead.file().string(),
                                      ostrakel::I18n::text(ostrakel::StoreText::isFolder)));
    }

    void startLanguage() {
        // `written` false means that the choice must leave an existing settings file untouched.
        // `settingsFile` has a default so that the other rows can omit it.
        struct Case {
            const char* name;
            std::optional<std::string> saved;
            std::vector<std::string> preferred;
            bool userData;
            std::string expected;
            bool written;
            const char* settingsFile = nullptr; ///< damaged content of the settings file
        };
        // A supported saved choice wins. Without one, existing user data gives "ru" whatever the
        // system prefers; otherwise the first preferred entry that maps decides, and "en" is the
        // last resort. In the first row fr_FR.UTF-8 maps to nothing, so de_DE.UTF-8 gives "de".
        const Case cases[] = {
            {"preferred German", std::nullopt, {"fr_FR.UTF-8", "de_DE.UTF-8"}, false, "de", true},
            {"saved Spanish", std::string("es"), {"en_US"}, false, "es", false},
            {"unsupported saved, user data", std::string("fr"), {"en_US"}, true, "ru", true},
            {"nothing saved, user data", std::nullopt, {"en_US"}, true, "ru", true},
            {"nothing maps", std::nullopt, {"fr_FR", "it_IT"}, false, "en", true},
            // A damaged settings file lost the saved choice: that is no older installation.
            {"damaged settings, user data",
             std::nullopt,
             {"en_US"},
             true,
             "en",
             true,
             "{\"appLanguage\": \"en\""},
        };
        for (const auto& c : cases) {
            QTemporaryDir data;
            QTemporaryDir config;
            if (c.userData) {
                // A plans file with an empty list is already enough to count as user data.
                std::ofstream(fs::path(data.path().toStdString()) / "plans.json") << "[]";
            }
            if (c.settingsFile) {
                // This has to be on disk before Defaults is constructed, because the damage is
                // expected to be known right after that.
                std::ofstream(fs::path(config.path().toStdString()) / trevanor::Defaults::fileName)
                    << c.settingsFile;
            }
            trevanor::Defaults defaults(fs::path(config.path().toStdString()));
            QVERIFY2(defaults.damage().has_value() == (c.settingsFile != nullptr), c.name);
            if (c.saved) {
                defaults.setText("appLanguage", *c.saved);
            }
            // Taken after the saved choice is stored, so that setText itself does not count as a
            // write by chooseStartLanguage.
            const bool existedBefore = fs::exists(defaults.file());
            const auto before = fs::exists(defaults.file()) ? fs::last_write_time(defaults.file())
                                                            : fs::file_time_type{};
            // The last argument reports the damage. With it set, user data no longer leads to
            // "ru", and en_US decides in the last row.
            const auto chosen = trevanor::chooseStartLanguage(
                defaults, data.path().toStdString(), c.preferred, defaults.damage().has_value());
            QVERIFY2(chosen == c.expected, c.name);
            QVERIFY2(ostrakel::I18n::language() == c.expected, c.name);
            QVERIFY2(defaults.textValue("appLanguage") == c.expected, c.name);
            // Only the saved Spanish row has `written` false. Its time stamp must not change,
            // since the stored choice is already right.
            if (!c.written && existedBefore) {
                QVERIFY2(fs::last_write_time(defaults.file()) == before, c.name);
            }
        }
        // The rows switch the language of the whole process, so the test ends on English whichever
        // row comes last.
        ostrakel::I18n::setLanguage("en");
    }
};

#include "session_owner_test.moc"

namespace trevanor::tests::session_owner_test {

TREVANOR_QT_MAIN(SessionOwnerTest)
} // namespace trevanor::tests::session_owner_test
