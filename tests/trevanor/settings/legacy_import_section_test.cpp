// The older-folder import of the settings page: the question before copying, what is left out
// and named, the state read again from the copied files, and a declined or cancelled choice.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/settings/legacy_import_section.hpp"
#include "trevanor/state/store_legacy_import.hpp"
#include "trevanor/state/store_plans.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QProgressBar>
#include <QPushButton>

#include <sys/stat.h>

namespace trevanor::tests::legacy_import_section_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// An older installation's folder holding one saved plan named `name`.
void olderFolderWithPlan(Folders& older, const std::string& name) {
    // The plan goes through the Store's own save, so the older folder holds files the program
    // itself wrote, plans.json and current.json among them. The fresh id keeps it apart from the
    // sample plan it was made from.
    Session session(older);
    QVERIFY(session.settled());
    auto plan = ostrakel::PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = name;
    session->plans().setSaved({plan});
    QVERIFY(session->persist());
}

// The spy is connected before running() is asked, so an end between the two steps is still
// counted. An import that ended at once returns true without waiting; otherwise the event loop
// runs until finished arrives, or false comes back after workBoundMs.
bool waitForEnd(Store& store) {
    QSignalSpy done(&store.legacyImport(), &StoreLegacyImport::finished);
    return !store.legacyImport().running() || done.wait(workBoundMs);
}

/// No late save within any test: a file on disk is the import's own write.
StoreTiming noLateSave() {
    StoreTiming timing;
    timing.saveDelay = std::chrono::hours(1);
    return timing;
}

} // namespace

// Every test puts lambdas in place of the folder panel and the question, so no modal window waits
// for a user, and the answers decide how far the import gets.
class LegacyImportSectionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    // Covers the two ways out before copying: no folder chosen, where the question must not come
    // up, and a folder chosen but the question declined. The counter tells them apart, 0 after the
    // first click and 1 after the second.
    void cancelledPanelOrQuestionChangesNothing() {
        Folders older;
        olderFolderWithPlan(older, "Older reef");
        Folders folders;
        Session session(folders, {}, noLateSave());
        QVERIFY(session.settled());
        // Cleared first, so that a message seen at the end could come only from the import.
        session->setShowMessage(false);
        LegacyImportSection section(*session.store);
        int asked = 0;
        section.setFolderChooser([](QWidget*) { return std::nullopt; });
        section.setConfirm([&asked](QWidget*, const QString&) {
            ++asked;
            return false;
        });
        section.findChild<QPushButton*>("settings.legacy.import")->click();
        QCOMPARE(asked, 0);
        section.setFolderChooser([&older](QWidget*) { return older.dir(); });
        section.findChild<QPushButton*>("settings.legacy.import")->click();
        QCOMPARE(asked, 1);
        QVERIFY(!session->legacyImport().running());
        QVERIFY(!session->showMessage());
        QVERIFY(session->saved().empty());
        QVERIFY(!folders.exists("plans.json"));
    }

    // With nothing to copy the question is skipped, yet the import still ends with a message, the
    // one for a count of 0.
    void emptyFolderSaysZeroWithoutAsking() {
        Folders older;
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        LegacyImportSection section(*session.store);
        bool asked = false;
        section.setFolderChooser([&older](QWidget*) { return older.dir(); });
        // The assignment sets the flag and also answers yes, so a question asked by mistake would
        // be recorded without stopping the import.
        section.setConfirm([&asked](QWidget*, const QString&) { return asked = true; });
        section.importLegacy();
        QVERIFY(waitForEnd(*session.store));
        QVERIFY(!asked);
        QVERIFY(session->showMessage());
        QCOMPARE(session->message(), ostrakel::I18n::text(840, std::int64_t{0}));
    }

    // Mixes files that can be copied with three that must be left out: a pipe, a symbolic link and
    // a file over the size limit. Each of the three takes a name the question and the end message
    // have to mention.
    void copiesAsksNamesWhatIsLeftOutAndReadsTheStateAgain() {
        Folders older;
        olderFolderWithPlan(older, "Older reef");
        fs::create_directories(older.dir() / "certificates");
        older.write("certificates/card.jpg", "JPEG");
        // mkfifo fails on a path that exists, so whatever the older session wrote there goes
        // first. An ordinary blocking open of a pipe without a writer would hang, and waitForEnd
        // would then run out of time.
        fs::remove(older.file("divelog.json"));
        QCOMPARE(::mkfifo((older.dir() / "divelog.json").c_str(), 0600), 0);
        older.write("secret", "outside");
        fs::remove(older.file("divesites.json"));
        // The link leads to a file holding "outside", a marker that must not turn up in the target
        // folder.
        fs::create_symlink(older.dir() / "secret", older.dir() / "divesites.json");
        { std::ofstream big(older.file("diveprofiles.json"), std::ios::binary); }
        // One byte over the limit is the smallest size that counts as too large. The stream above
        // is closed by its braces before the file is grown.
        fs::resize_file(older.file("diveprofiles.json"), ostrakel::LegacyImport::maxItemBytes + 1);

        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto mine = ostrakel::PlanInput::sampleTech();
        mine.name = "Mine";
        // With a plan of its own on disk, the target's plans.json is a replaced file rather than
        // an added one, and saved() changes from "Mine" to "Older reef" only if the state is read
        // again.
        session->plans().setSaved({mine});
        QVERIFY(session->persist());
        // A change waiting for its late save must not be written over what is copied.
        auto renamed = session->tech();
        renamed.name = "Not saved over the copy";
        session->setTech(renamed);
        session->persistLater();
        QVERIFY(session->savePending());

        // Counted before the import, because the end message must report this same number.
        const auto offered = session->legacyImport().survey(older.dir()).items.size();
        QVERIFY(offered >= 3u); // the plan, the open plan and the card at least
        LegacyImportSection section(*session.store);
        QString question;
        section.setFolderChooser([&older](QWidget*) { return older.dir(); });
        section.setConfirm([&question](QWidget*, const QString& text) {
            question = text;
            return true;
        });
        section.importLegacy();
        for (const char* name : {"plans.json", "current.json", "certificates/card.jpg",
                                 "divelog.json", "divesites.json", "diveprofiles.json"}) {
            QVERIFY2(question.contains(name), name);
        }
        // Replaced files are listed apart from the added ones.
        const QString replaced = QString::fromStdString(ostrakel::I18n::text(15460, ""));
        QVERIFY(question.indexOf(replaced) < question.indexOf("plans.json"));
        // Progress and the disabled button are checked before waitForEnd, which runs the event
        // loop and lets the import end.
        QVERIFY(
            section.findChild<QProgressBar*>("settings.legacy.progress")->isVisibleTo(&section));
        QVERIFY(!section.findChild<QPushButton*>("settings.legacy.import")->isEnabled());
        QVERIFY(waitForEnd(*session.store));

        QCOMPARE(session->saved().size(), 1u);
        QCOMPARE(session->saved().front().name, std::string("Older reef"));
        QCOMPARE(folders.read("plans.json"), older.read("plans.json"));
        QCOMPARE(folders.read("current.json"), older.read("current.json"));
        QCOMPARE(folders.read("certificates/card.jpg"), std::string("JPEG"));
        for (const char* name : {"divelog.json", "divesites.json", "diveprofiles.json"}) {
            // symlink_status looks at the entry itself, where status would follow a copied link
            // and report the regular file behind it. A missing entry is fine too, since the target
            // need not have had one.
            const auto type = fs::symlink_status(folders.file(name)).type();
            QVERIFY2(type == fs::file_type::regular || type == fs::file_type::not_found, name);
        }
        // The type check alone would accept a regular file filled by reading through the link, so
        // the contents are searched as well.
        QVERIFY(folders.read("divesites.json").find("outside") == std::string::npos);
        const std::string& message = session->message();
        // Only the beginning is compared, because the names of the left-out files follow the
        // count.
        QVERIFY(message.starts_with(ostrakel::I18n::text(840, static_cast<std::int64_t>(offered))));
        for (const char* name : {"divelog.json", "divesites.json", "diveprofiles.json"}) {
            QVERIFY2(message.find(name) != std::string::npos, name);
        }
        QVERIFY(section.findChild<QPushButton*>("settings.legacy.import")->isEnabled());
        QVERIFY(
            !section.findChild<QProgressBar*>("settings.legacy.progress")->isVisibleTo(&section));
        QVERIFY(session->tech().name != "Not saved over the copy");
        // Whatever saves later writes what was read from the copy, never the memory of before.
        QVERIFY(session.settled());
        // The files are read once no save is pending, so a write of the old memory would have
        // reached them by now. They are searched rather than compared with the older ones, as a
        // later save may have rewritten them.
        QTRY_VERIFY(!session->savePending());
        QVERIFY(folders.read("current.json").find("Not saved over the copy") == std::string::npos);
        QVERIFY(folders.read("plans.json").find("Older reef") != std::string::npos);
        // What the state holds now is what a relaunch reads.
        session.start();
        QVERIFY(session.settled());
        QCOMPARE(session->saved().front().name, std::string("Older reef"));
    }
};

TREVANOR_QT_MAIN(LegacyImportSectionTest)
} // namespace trevanor::tests::legacy_import_section_test
#include "legacy_import_section_test.moc"
