// Start-up over damaged data folders: what the diver is told first and in what words, and that
// nothing is written over what could not be read until the diver changes it.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/store/file_store_error.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace trevanor::tests::store_startup_damage_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;

namespace {

// Writes the plan with the date coding used for files in the data folder, as one unindented JSON
// text. The tests join such records by hand into a list or cut them short with substr(), and the
// read-only test compares them with the file character by character.
std::string planRecord(const PlanInput& plan) {
    return ostrakel::toJson(plan, ostrakel::DateCoding::store).dump();
}

// Builds the expected message from the text table the program itself uses, so these checks pin
// which text and arguments are chosen, not the English wording. The arguments go in as pointer and
// count over the initializer list's array, which lives until the calling expression ends.
std::string text(ostrakel::TextId id, std::initializer_list<ostrakel::TextArg> args = {}) {
    return ostrakel::I18n::textArgs(id, ostrakel::TextArgs(args.begin(), args.size()));
}

// The fresh id keeps plans apart that are otherwise the same sample, so a list of 500 of them
// holds no duplicate ids.
PlanInput named(const std::string& name) {
    auto plan = PlanInput::sampleTech();
    plan.id = ostrakel::Uuid::random();
    plan.name = name;
    return plan;
}

} // namespace

// Files are put into the folder before the Session or Store is built, because loading happens
// during construction; what is checked right after it is the outcome of start-up itself.
class StoreStartupDamageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The language is global, so a choice left by
    // earlier code would otherwise change the texts.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // Follows two messages through the list and the alert bar. notices() holds the older one
    // first: [start-up] after loading, [start-up, blocked] after the failed save. The bar shows
    // the last entry, and its OK button removes that one, which leaves [start-up] and brings it
    // into the bar.
    void whatStandsInPlaceOfAFileIsNamedFirstAndOtherMessagesWait() {
        struct Case {
            const char* name;
            std::function<void(const fs::path&)> make;
            ostrakel::TextId cause;
        };
        // The link points to nothing, so a check that follows it would find no file and could take
        // the name as free. Opening a pipe for reading normally blocks until a writer appears, so
        // start-up has to recognise it before opening it.
        const Case cases[] = {
            {"folder", [](const fs::path& p) { fs::create_directory(p); },
             ostrakel::StoreText::isFolder},
            {"link", [](const fs::path& p) { fs::create_symlink("/nonexistent/plans", p); },
             ostrakel::StoreText::isLink},
            {"pipe", [](const fs::path& p) { QCOMPARE(::mkfifo(p.c_str(), 0600), 0); },
             ostrakel::StoreText::notAFile},
        };
        for (const auto& c : cases) {
            Folders folders;
            c.make(folders.file("plans.json"));
            // The short delay lets the save that follows the edit come well within the time
            // QTRY_COMPARE keeps polling.
            Session session(folders, {}, StoreTiming{.saveDelay = std::chrono::milliseconds(50)});
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            const std::string first =
                text(ostrakel::StoreText::unusable, {"plans.json", text(c.cause)});
            QCOMPARE(session->notices().front(), first);
            // A save soon after fails on the same file; its message waits behind the first.
            session->setTech(named("Edited"));
            // The save runs from the event loop after its delay, so the second message is not
            // there yet when setTech() returns; a plain QCOMPARE would look too soon.
            QTRY_COMPARE(session->notices().size(), std::size_t{2});
            QCOMPARE(session->notices()[1],
                     ostrakel::I18n::text(
                         2, ostrakel::I18n::text(ostrakel::FileStoreText::blocked, "plans.json")));
            // The bar, its text and its button are found by object name, so renaming them in the
            // window breaks this test.
            auto* bar = window.findChild<QFrame*>("alert.bar");
            QVERIFY(bar);
            QTRY_VERIFY(bar->isVisible());
            // The newest is read first; the start-up one waits behind it.
            QTRY_COMPARE(window.findChild<QLabel*>("alert.bar.text")->text().toStdString(),
                         session->notices()[1]);
            window.findChild<QAbstractButton*>("alert.bar.ok")->click();
            QTRY_COMPARE(session->notices().size(), std::size_t{1});
            QCOMPARE(session->notices().front(), first);
            QCOMPARE(window.findChild<QLabel*>("alert.bar.text")->text().toStdString(), first);
            QVERIFY(session->showMessage());
            // Nothing was made of the name: it stands as it stood.
            QVERIFY2(!fs::exists("/nonexistent/plans"), c.name);
            // symlink_status() examines the name itself, not what a link leads to. A save that
            // moved a finished file over the name would turn it into a regular file, and that is
            // what this rules out.
            QVERIFY2(fs::symlink_status(folders.file("plans.json")).type() !=
                         fs::file_type::regular,
                     c.name);
        }
    }

    void damagedCurrentPlanComesBackSayingTheLastChangeIsLost() {
        Folders folders;
        const auto before = named("Before the last change");
        fs::create_directories(folders.file("safety-copies"));
        folders.write("safety-copies/current.json.lastgood", planRecord(before));
        // Forty characters end inside the record, so the object is never closed and cannot be
        // parsed. The copy carries a different name from the damaged file, which shows where the
        // opened plan came from.
        folders.write("current.json", planRecord(named("After")).substr(0, 40));
        Session session(folders);
        QCOMPARE(session->tech().name, before.name);
        const auto report = session->storage().lastLoad("current.json");
        QVERIFY(report);
        QVERIFY(session->showMessage());
        // The copy's description is taken from the load report, since the test cannot know it
        // beforehand.
        QCOMPARE(session->notices().front(), text(StartupText::currentRestored, {report->copy}));
    }

    void defaultsAreNotWrittenOverDamagedSingleRecords() {
        Folders folders;
        folders.write("current.json", "{\"id\": \"cut");
        folders.write("profile.json", "junk");
        {
            Session session(folders);
            QVERIFY(session.settled());
            // persist() succeeds although both files are left alone: holding defaults back from
            // unread content does not count as a failed save.
            QVERIFY(session->persist());
            QCOMPARE(folders.read("current.json"), std::string("{\"id\": \"cut"));
            QCOMPARE(folders.read("profile.json"), std::string("junk"));
            // The diver's own change is the word to replace it.
            session->setTech(named("My plan"));
            QVERIFY(session->persist());
            // The hold is lifted file by file. Changing the plan replaces current.json, while
            // profile.json, which nobody edited, still holds its junk.
            QVERIFY(folders.read("current.json").find("My plan") != std::string::npos);
            QCOMPARE(folders.read("profile.json"), std::string("junk"));
        }
        // The damaged content stayed in its copy.
        bool kept = false;
        // What follows "unreadable-" in the file name is not known here, so only the beginning is
        // matched.
        for (const auto& entry : fs::directory_iterator(folders.file("safety-copies"))) {
            kept = kept || entry.path().filename().string().starts_with("current.json.unreadable-");
        }
        QVERIFY(kept);
    }

    void truncatedPlanListKeepsItsWholePlansAndIsNotSavedOverUntilChanged() {
        Folders folders;
        std::string list = "[";
        for (int i = 0; i < 500; ++i) {
            list += (i == 0 ? "" : ",") + planRecord(named("Plan " + std::to_string(i)));
        }
        list += "]";
        // Dropping 200 characters removes the closing bracket and 199 characters of the last
        // record. The expected 499 plans therefore rely on one record being longer than that; a
        // shorter one would cost a second plan.
        const std::string cut = list.substr(0, list.size() - 200);
        folders.write("plans.json", cut);
        Session session(folders);
        QCOMPARE(session->saved().size(), std::size_t{499});
        // The third argument is left empty here, so only the first 30 characters are compared and
        // the rest of the message may differ.
        QVERIFY(session->notices().front().find(
                    text(ostrakel::StoreText::salvaged, {"plans.json", 499, ""}).substr(0, 30)) !=
                std::string::npos);
        QVERIFY(session.settled());
        QVERIFY(session->persist());
        QCOMPARE(folders.read("plans.json"), cut);
        // Deleting a plan is a change of the list: now it is written, whole.
        auto plans = session->saved();
        plans.pop_back();
        session->plans().setSaved(plans);
        QVERIFY(session->persist());
        // Parsing throws on a list that is still cut off, so this proves both that the file was
        // rewritten whole and that 499 plans less the deleted one make 498.
        QCOMPARE(nlohmann::json::parse(folders.read("plans.json")).size(), std::size_t{498});
    }

    void readOnlyFolderReadsEverythingSavesNothingAndSaysSoFirst() {
        Folders folders;
        folders.write("plans.json", "[" + planRecord(named("Kept")) + "]");
        // One whole record followed by a cut one: the log loads with one entry, and the damage has
        // to be reported without making a safety copy.
        folders.write("divelog.json", "[{\"id\":\"a\"},{\"id\":");
        Defaults defaults(Defaults::configFolder());
        const std::string notice = "read-only notice";
        // Built directly instead of through Session, to pass the read-only flag and a notice that
        // exists before loading starts.
        Store store({.dir = folders.dir(),
                     .defaults = defaults,
                     .isolated = true,
                     .readOnly = true,
                     .startNotices = {Said::asGiven(notice)}});
        QVERIFY(store.readOnly());
        QCOMPARE(store.saved().size(), std::size_t{1});
        QCOMPARE(store.log().size(), std::size_t{1});
        // The given notice and the report on divelog.json share one entry, with the given notice
        // in front; this is why the count below is still one.
        QVERIFY(store.notices().front().starts_with(notice));
        QVERIFY(store.notices().front().find("divelog.json") != std::string::npos);
        // The trip book and the photo stores are read-only too: no folder to make, no alarm.
        QCOMPARE(store.notices().front().find(
                     ostrakel::I18n::text(ostrakel::StoreText::folder, "").substr(0, 20)),
                 std::string::npos);
        store.setTech(named("Changed"));
        QVERIFY(!store.persist());
        QCOMPARE(store.notices().size(), std::size_t{1}); // no save failure on top
        // The data files stand as they were: no safety copy, no stamp, no plan written.
        QCOMPARE(folders.read("divelog.json"), std::string("[{\"id\":\"a\"},{\"id\":"));
        // Encoding the loaded plan again has to give the very text written above, so this checks
        // the file and the round trip together.
        QCOMPARE(folders.read("plans.json"), "[" + planRecord(store.saved().front()) + "]");
        for (const char* name : {"safety-copies", "storage-meta.json", "current.json", "rec.json",
                                 "photos", "sitephotos"}) {
            QVERIFY2(!folders.exists(name), name);
        }
    }
};

TREVANOR_QT_MAIN(StoreStartupDamageTest)
} // namespace trevanor::tests::store_startup_damage_test
#include "store_startup_damage_test.moc"
