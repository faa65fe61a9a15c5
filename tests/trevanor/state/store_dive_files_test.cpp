// Dive files into the log through the state: where each kind of dive goes, what the report
// says, a cancelled or unsaved import, the log's cap, and the log's own edits.
#include "store_fixture.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/divelog/dive_log_merge.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/plural.hpp"

#include <QDateTime>

#include <functional>

#include <algorithm>

#include <sys/stat.h>

namespace trevanor::tests::store_dive_files_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

constexpr double day = 86400;
constexpr double t0 = 1.7e9;

/// Runs an import and waits for its end.
bool importAndWait(Store& store, std::vector<fs::path> paths) {
    bool finished = false;
    store.diveLog().importDiveFiles(std::move(paths), [&] { finished = true; });
    waitUntil([&] { return finished; });
    return finished;
}

std::optional<ostrakel::DiveLogEntry> entryWithId(const Store& store, const ostrakel::Uuid& id) {
    for (const auto& e : store.diveLog().logEntries()) {
        if (e.id == id) {
            return e;
        }
    }
    return std::nullopt;
}

/// A dive's start as the report names it: on the diver's clock, in the language's form.
std::string startText(double secondsSince1970) {
    return DateForms::dateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secondsSince1970)))
        .toStdString();
}

/// The report's counts: every dive found in one outcome (new, attached, kept, awaiting a
/// decision, not logged), and the files that gave none apart.
std::string counts(int found, int created, int attached, int kept, int asked, int notLogged,
                   int files) {
    auto out = ostrakel::I18n::text(29431, found, created, attached, kept, asked, notLogged);
    if (files > 0) {
        out += " " + ostrakel::I18n::counted({ostrakel::TextId{29432}, ostrakel::TextId{29433},
                                              ostrakel::TextId{29434}},
                                             files);
    }
    return out;
}

} // namespace

class StoreDiveFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void eachKindOfDiveGoesWhereItBelongs() {
        Folders folders;
        // A hand-logged dive a FIT file starts 10 minutes after, one 20 minutes before the
        // next FIT dive, a Garmin dive a UDDF dive records again, and a hand-logged dive a
        // second computer duplicates.
        const auto e1 = entryAt(t0, 9, 1, "Reef");
        const auto e3 = entryAt(t0 + 2 * day, 9, 1, "Wall");
        auto garmin = entryAt(t0 + 4 * day, 25, 30, "Wreck");
        garmin.garminActivityId = 5;
        const auto e2 = entryAt(t0 + 6 * day + 30, 18, 30, "Cave");
        folders.write("divelog.json", logFile({e2, garmin, e3, e1}));
        writeBytes(folders.file("near.fit"), fitDiveAt(t0 + 600));
        writeBytes(folders.file("far.FIT"), fitDiveAt(t0 + 2 * day + 1200));
        writeBytes(folders.file("second.uddf"), uddfText({squareDive(t0 + 4 * day - 300, 25, 30),
                                                          squareDive(t0 + 6 * day, 18, 30)}));
        writeBytes(folders.file("junk.xml"), std::string("<nothing/>"));
        fs::create_directory(folders.file("a folder"));
        Session session(folders);
        QVERIFY(
            importAndWait(*session.store, {folders.file("near.fit"), folders.file("far.FIT"),
                                           folders.file("second.uddf"), folders.file("junk.xml"),
                                           folders.file("a folder"), folders.file("missing.fit")}));

        // Four dives: one attached, one new, two kept; the junk, the folder and the missing
        // file are three failures, each named with why.
        const auto report = counts(4, 1, 1, 2, 0, 0, 3);
        const auto named = report + "\n" + ostrakel::I18n::text(20403, "a folder") + "\n" +
                           ostrakel::I18n::text(19832, "missing.fit") + "\n" +
                           ostrakel::I18n::text(19830, "junk.xml");
        QCOMPARE(session->message(), named);
        // The import page's last report still says which files failed and why.
        QVERIFY(session->imports().lastImport());
        QCOMPARE(session->imports().lastImport()->text(), named);
        auto entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{5});
        QVERIFY(std::is_sorted(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return a.date.secondsSince2001 > b.date.secondsSince2001;
        }));
        QVERIFY(session->diveLog().hasDiveProfile(e1.id));
        QVERIFY(!session->diveLog().hasDiveProfile(e3.id));
        QVERIFY(!session->diveLog().hasDiveProfile(garmin.id));
        QVERIFY(!session->diveLog().hasDiveProfile(e2.id));
        // The new entry is the far FIT dive's own, with its profile and its figures.
        const auto created = std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
            return e.id != e1.id && e.id != e2.id && e.id != e3.id && e.id != garmin.id;
        });
        QVERIFY(created != entries.end());
        QVERIFY(session->diveLog().hasDiveProfile(created->id));
        QCOMPARE(created->date.secondsSince1970(), t0 + 2 * day + 1200);
        QCOMPARE(created->maxDepthM, 10.0);
        // The attached entry got the profile's mean depth, to one decimal.
        const auto near = entryWithId(*session.store, e1.id);
        QVERIFY(near && near->avgDepthM && near->minTempC);

        // All of it is saved.
        session.start();
        QCOMPARE(session->diveLog().logEntries().size(), std::size_t{5});
        QVERIFY(session->diveLog().hasDiveProfile(e1.id));
    }

    void aProfileAttachedToALoggedDiveTakesTheFilesLowestTemperature() {
        // Logged by hand without a temperature; a second computer's file of the same dive
        // states a lowest figure below its samples'.
        Folders folders;
        const auto logged = entryAt(t0, 25, 30, "Wreck");
        folders.write("divelog.json", logFile({logged}));
        const auto start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t0 + 300), Qt::UTC)
                               .toString(Qt::ISODate)
                               .toStdString();
        std::string samples;
        for (int minute = 0; minute <= 36; ++minute) {
            const int depth = minute == 0 || minute == 36 ? 0 : 25;
            samples += "<waypoint><depth>" + std::to_string(depth) + "</depth><divetime>" +
                       std::to_string(minute * 60) +
                       "</divetime><temperature>290.15</temperature></waypoint>";
        }
        writeBytes(folders.file("second.uddf"),
                   "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<uddf version=\"3.2.0\">"
                   "<generator><name>test</name></generator><profiledata>"
                   "<repetitiongroup id=\"rg\"><dive id=\"d1\"><informationbeforedive>"
                   "<datetime>" +
                       start + "</datetime></informationbeforedive><samples>" + samples +
                       "</samples><informationafterdive><lowesttemperature>287.59"
                       "</lowesttemperature></informationafterdive></dive></repetitiongroup>"
                       "</profiledata></uddf>\n");
        Session session(folders);
        QVERIFY(importAndWait(*session.store, {folders.file("second.uddf")}));
        QVERIFY(session->diveLog().hasDiveProfile(logged.id));
        const auto attached = entryWithId(*session.store, logged.id);
        QVERIFY(attached && attached->minTempC);
        // As a new entry of the file would read it: the file's 14.44 °C at a tenth of a degree.
        QCOMPARE(*attached->minTempC, 14.4);
        session.start();
        QCOMPARE(entryWithId(*session.store, logged.id)->minTempC, std::optional(14.4));
    }

    void emptyAndCancelledImports() {
        Folders folders;
        folders.write("divelog.json",
                      logFile({entryAt(t0, 9, 1, "Old"), entryAt(t0 + day, 9, 1, "New")}));
        Session session(folders);
        // An empty selection still orders and saves the log, and says so with zeros.
        QVERIFY(importAndWait(*session.store, {}));
        QCOMPARE(session->message(), counts(0, 0, 0, 0, 0, 0, 0));
        QCOMPARE(session->diveLog().logEntries().front().site, std::string("New"));

        // A cancelled import leaves the log, the profiles and the last report alone.
        writeBytes(folders.file("dive.fit"), fitDiveAt(t0 + 5 * day));
        const auto before = session->log();
        const auto lastBefore = session->imports().lastImport();
        bool finished = false;
        session->diveLog().importDiveFiles({folders.file("dive.fit")}, [&] { finished = true; });
        QVERIFY(session->diveLog().importing());
        session->diveLog().cancelImport();
        QTRY_VERIFY(finished);
        QVERIFY(!session->diveLog().importing());
        QCOMPARE(session->message(), ostrakel::I18n::text(15401));
        QVERIFY(session->log() == before);
        QVERIFY(session->diveProfiles().empty());
        QVERIFY(session->imports().lastImport() == lastBefore);
    }

    void eachFailedFileIsNamedWithWhy() {
        Folders folders;
        auto cut = fitDiveAt(t0);
        cut.resize(cut.size() / 2);
        const std::string uddf = uddfText({squareDive(t0, 18, 30)});
        struct Case {
            const char* name;
            std::function<void(const fs::path&)> write;
            int why;
        };
        const Case cases[] = {
            {"notes.txt", [](const fs::path& p) { writeBytes(p, std::string("hello")); }, 19830},
            {"cut.fit", [&](const fs::path& p) { writeBytes(p, cut); }, 19831},
            {"cut.uddf", [&](const fs::path& p) { writeBytes(p, uddf.substr(0, 60)); }, 19831},
            // Its dive is named, not the file.
            {"shallow.uddf",
             [](const fs::path& p) { writeBytes(p, uddfText({squareDive(t0, 0.5, 30)})); }, 23951},
            {"gone.fit", [](const fs::path&) {}, 19832},
            // The rule of every import, said as it stands: a link is followed to a regular
            // file, and nothing else is opened.
            {"folder.uddf", [](const fs::path& p) { fs::create_directory(p); }, 20403},
            {"to-folder.uddf",
             [](const fs::path& p) {
                 fs::create_directory(p.parent_path() / "elsewhere");
                 fs::create_symlink(p.parent_path() / "elsewhere", p);
             },
             20403},
            {"broken.fit",
             [](const fs::path& p) { fs::create_symlink(p.parent_path() / "nothing.fit", p); },
             20403},
            {"pipe.uddf", [](const fs::path& p) { QCOMPARE(::mkfifo(p.c_str(), 0600), 0); }, 20403},
        };
        for (const auto& c : cases) {
            c.write(folders.file(c.name));
        }
        Session session(folders);
        for (const auto& c : cases) {
            QVERIFY2(importAndWait(*session.store, {folders.file(c.name)}), c.name);
            const auto text = session->message();
            const auto expected = c.why == 23951
                                      ? ostrakel::I18n::text(c.why, c.name, 1, startText(t0))
                                      : ostrakel::I18n::text(c.why, c.name);
            QVERIFY2(text.find(expected) != std::string::npos, (c.name + (": " + text)).c_str());
        }

        // A link to a regular dive file is followed, and its dive comes in.
        writeBytes(folders.file("real.uddf"), uddf);
        fs::create_symlink(folders.file("real.uddf"), folders.file("link.uddf"));
        const auto before = session->diveLog().logEntries().size();
        QVERIFY(importAndWait(*session.store, {folders.file("link.uddf")}));
        QCOMPARE(session->message(), counts(1, 1, 0, 0, 0, 0, 0));
        QCOMPARE(session->diveLog().logEntries().size(), before + 1);
        // The refusal names the rule, in every language.
        for (const auto& language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            QVERIFY(importAndWait(*session.store, {folders.file("broken.fit")}));
            QVERIFY2(session->message().ends_with(ostrakel::I18n::text(20403, "broken.fit")),
                     session->message().c_str());
        }
        ostrakel::I18n::setLanguage("en");

        // A long list names the first files and counts the rest.
        std::vector<fs::path> many;
        for (int i = 0; i < 11; ++i) {
            many.push_back(folders.file("missing" + std::to_string(i) + ".fit"));
        }
        QVERIFY(importAndWait(*session.store, many));
        QVERIFY(session->message().ends_with(ostrakel::I18n::counted(
            {ostrakel::TextId{19835}, ostrakel::TextId{19836}, ostrakel::TextId{19837}}, 3)));
        // A rest that holds a dive counts failures, not files; the count is the lines' and
        // the rest's.
        many.resize(10);
        many.push_back(folders.file("shallow.uddf"));
        QVERIFY(importAndWait(*session.store, many));
        const auto message = session->message();
        QVERIFY(message.starts_with(counts(1, 0, 0, 0, 0, 1, 10) + "\n"));
        QCOMPARE(std::count(message.begin(), message.end(), '\n'), 9);
        QVERIFY2(
            message.ends_with(ostrakel::I18n::counted(
                {ostrakel::TextId{23956}, ostrakel::TextId{23957}, ostrakel::TextId{23958}}, 3)),
            message.c_str());
    }

    void aFailedSaveKeepsItsOwnMessage() {
        Folders folders;
        writeBytes(folders.file("dive.fit"), fitDiveAt(t0));
        Session session(folders);
        // The log file's place is taken by a folder: the save fails.
        fs::create_directory(folders.file("divelog.json"));
        QVERIFY(importAndWait(*session.store, {folders.file("dive.fit")}));
        QVERIFY(session->message() != counts(1, 1, 0, 0, 0, 0, 0));
        QVERIFY(!session->imports().lastImport());
        // The dive is in the log in memory all the same.
        QCOMPARE(session->diveLog().logEntries().size(), std::size_t{1});
    }

    void divesBeyondTheEntryLimitsOrTheLogCapAreNotAdded() {
        Folders folders;
        std::vector<ostrakel::DiveLogEntry> full;
        for (int i = 0; i < 4999; ++i) {
            full.push_back(entryAt(t0 - (i + 1) * day, 10, 30));
        }
        folders.write("divelog.json", logFile(full));
        // Three new dives, and one of 25 hours whose entry could never be valid.
        writeBytes(folders.file("three.uddf"),
                   uddfText({squareDive(t0 + day, 20, 40), squareDive(t0 + 2 * day, 20, 40),
                             squareDive(t0 + 3 * day, 20, 40)}));
        writeBytes(folders.file("long.uddf"), uddfText({squareDive(t0 + 9 * day, 5, 1500)}));
        Session session(folders);
        QVERIFY(
            importAndWait(*session.store, {folders.file("three.uddf"), folders.file("long.uddf")}));
        QCOMPARE(session->diveLog().logEntries().size(), ostrakel::DiveLog::maxEntries);
        QCOMPARE(session->diveProfiles().size(), std::size_t{1});
        QCOMPARE(session->notices().size(), std::size_t{2});
        // The dive that could never be valid is named with why.
        QCOMPARE(session->notices()[0],
                 counts(4, 1, 0, 0, 0, 3, 0) + "\n" +
                     ostrakel::I18n::text(23954, "long.uddf", 1, startText(t0 + 9 * day)));
        QCOMPARE(session->notices()[1], ostrakel::I18n::text(15402, 2, 5000));
    }

    void editsDeletionAndProfileRemoval() {
        Folders folders;
        const auto a = entryAt(t0, 9, 1, "A");
        const auto b = entryAt(t0 + day, 9, 1, "B");
        // The stored record carries a key of a newer build.
        auto stored = nlohmann::json::parse(logFile({b, a}));
        stored[1]["future"] = "kept";
        folders.write("divelog.json", stored.dump());
        writeBytes(folders.file("a.fit"), fitDiveAt(t0 + 60));
        Session session(folders);
        QVERIFY(importAndWait(*session.store, {folders.file("a.fit")}));
        QVERIFY(session->diveLog().hasDiveProfile(a.id));
        auto& log = session->diveLog();

        // An invalid entry and an unknown one change nothing.
        auto edited = *entryWithId(*session.store, a.id);
        edited.maxDepthM = 500;
        const auto before = session->log();
        log.updateLog(edited);
        log.updateLog(entryAt(t0, 9, 1, "Stranger"));
        QVERIFY(session->log() == before);

        // A valid edit replaces the entry, keeps the newer build's key and reorders the log.
        edited.maxDepthM = 12;
        edited.date = ostrakel::Date::fromSecondsSince1970(t0 + 2 * day);
        log.updateLog(edited);
        QCOMPARE(session->diveLog().logEntries().front().id, a.id);
        QVERIFY(folders.read("divelog.json").find("\"future\"") != std::string::npos);
        session.start();
        QCOMPARE(entryWithId(*session.store, a.id)->maxDepthM, 12.0);

        session->diveLog().removeDiveProfile(*entryWithId(*session.store, a.id));
        QVERIFY(!session->diveLog().hasDiveProfile(a.id));
        QVERIFY(entryWithId(*session.store, a.id));

        QVERIFY(importAndWait(*session.store, {folders.file("a.fit")}));
        session->diveLog().deleteLog(b.id);
        QCOMPARE(session->diveLog().logEntries().size(), std::size_t{2});
        session->diveLog().deleteLog(a.id);
        session.start();
        QCOMPARE(session->diveLog().logEntries().size(), std::size_t{1});
        QVERIFY(session->diveProfiles().empty() || !session->diveLog().hasDiveProfile(a.id));
    }

    void secondComputerMergeCounts() {
        Folders folders;
        auto garmin = entryAt(t0, 25, 30, "Wreck");
        garmin.garminActivityId = 9;
        folders.write("divelog.json", logFile({entryAt(t0 + day, 18, 30, "Hand"), garmin}));
        Session session(folders);
        std::vector<std::pair<ostrakel::RecordedDive, ostrakel::DiveProfile>> pairs;
        for (const auto& dive : {squareDive(t0 + 120, 25, 30), squareDive(t0 + day + 60, 18, 30),
                                 squareDive(t0 + 3 * day, 30, 40)}) {
            ostrakel::RecordedDive recorded;
            recorded.start = ostrakel::Date::fromSecondsSince1970(dive.startS);
            for (const auto& [t, d] : dive.samples) {
                ostrakel::FITSample s;
                s.time = ostrakel::Date::fromSecondsSince1970(dive.startS + t);
                s.depthM = d;
                recorded.samples.push_back(s);
            }
            recorded.gases = {"EAN32"};
            auto profile = *ostrakel::DiveProfile::from(recorded, ostrakel::Uuid::random(), 4);
            pairs.emplace_back(std::move(recorded), std::move(profile));
        }
        const auto counts = session->diveLog().mergeSecondComputer(std::move(pairs));
        QCOMPARE(counts, (DiveLogState::SecondCounts{1, 0, 2}));
        const auto made = session->diveLog().logEntries().front();
        QCOMPARE(made.gases, std::vector<std::string>{"EAN32"});
        QCOMPARE(made.importedFrom(), std::optional<std::string>("Shearwater"));
    }

    void aZonelessDiveNearALoggedOneIsKeptOrDropped() {
        for (const bool keep : {true, false}) {
            Folders folders;
            writeBytes(folders.file("watch.fit"), fitDiveAt(t0));
            // The same dive from a computer that writes no zone, with figures of its own.
            writeBytes(folders.file("computer.uddf"),
                       uddfText({squareDive(t0 + 300, 20, 40)}, false));
            Session session(folders);
            QVERIFY(importAndWait(*session.store,
                                  {folders.file("watch.fit"), folders.file("computer.uddf")}));
            QCOMPARE(session->message(), ostrakel::I18n::text(20970, 1));
            QCOMPARE(session->imports().lastImport()->text(), counts(2, 1, 0, 0, 1, 0, 0));
            QCOMPARE(session->diveLog().logEntries().size(), std::size_t{1});
            const auto asked = session->diveLog().likelyDuplicates();
            QCOMPARE(asked.size(), std::size_t{1});
            QVERIFY(!asked.front().kept);
            QCOMPARE(asked.front().dive.like, session->diveLog().logEntries().front().id);
            const auto id = asked.front().dive.entry.id;
            session->diveLog().decideLikelyDuplicate(id, keep);
            session->diveLog().decideLikelyDuplicate(id, !keep); // decided once
            QCOMPARE(session->diveLog().likelyDuplicates().front().kept, std::optional<bool>(keep));
            const std::size_t count = keep ? 2 : 1;
            QCOMPARE(session->diveLog().logEntries().size(), count);
            QCOMPARE(session->diveLog().hasDiveProfile(id), keep);
            // What was kept is saved; a dropped dive never reached the files.
            session.start();
            QCOMPARE(session->diveLog().logEntries().size(), count);
            QCOMPARE(session->diveLog().hasDiveProfile(id), keep);
            QVERIFY(session->diveLog().likelyDuplicates().empty());
        }
    }

    void likelyDuplicatesAreCounted() {
        Folders folders;
        auto garmin = entryAt(t0, 25, 30);
        garmin.garminActivityId = 1;
        folders.write("divelog.json",
                      logFile({entryAt(t0 + 30, 25.4, 31), garmin, entryAt(t0 + day, 10, 30)}));
        Session session(folders);
        QSignalSpy changes(session.store.get(), &Store::changed);
        session->diveLog().countDuplicates();
        QCOMPARE(session->diveLog().possibleDuplicatePairs(), 1);
        QVERIFY(std::any_of(changes.begin(), changes.end(), [](const QList<QVariant>& args) {
            return args.at(0).value<Store::Field>() == Store::Field::possibleDuplicatePairs;
        }));
    }
};

TREVANOR_QT_MAIN(StoreDiveFilesTest)
} // namespace trevanor::tests::store_dive_files_test
#include "store_dive_files_test.moc"
