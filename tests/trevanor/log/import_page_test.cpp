// The import page against the state and a stand-in Garmin service: the Garmin row signed out,
// signed in, busy and after the profiles arrived; the file rows; the last import report.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/log/import_page.hpp"

#include "trevanor/log/garmin_sheet.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_garmin.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "tests/fake_server/fake_garmin_server.hpp"
#include "tests/ostrakel/divefile/divefile_fixtures.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_setup.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/secret_store.hpp"
#include "tests/support/scoped_globals.hpp"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace trevanor::tests::import_page_test {

using namespace trevanor;
using ostrakel::I18n::text;

namespace {

// Milliseconds since the Unix epoch. The file samples want seconds, hence the divisions by 1000,
// which give 1,700,000,000.
constexpr double diveStartMs = 1.7e12;

/// Saves a picture into the folder named by TREVANOR_TEST_SHOTS, when set.
void keepShot(QWidget* widget, const std::string& name) {
    // With the variable unset or empty nothing is drawn or written, so the tests can call this
    // freely.
    const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    if (!folder.isEmpty()) {
        // The image format follows from the .png suffix. The result of save() is not checked, so a
        // folder that cannot be written does not fail a test.
        widget->grab().save(folder + QLatin1Char('/') + QString::fromStdString(name) + ".png");
    }
}

// Builds a FIT file of 20 records one second apart. The second value climbs by 1000 a record to
// 10000 at i = 10, then falls to 1000 at i = 19.
std::string fitDive() {
    divefile_fixtures::FitWriter fit;
    fit.define(0, 20, {{253, 4}, {92, 4}, {13, 1}});
    // FIT counts its seconds from a later epoch than Unix, so the offset is taken off:
    // 1,700,000,000 - 631,065,600 = 1,068,934,400.
    const auto ts = static_cast<std::uint64_t>(diveStartMs / 1000 - 631065600.0);
    for (std::uint64_t i = 0; i < 20; ++i) {
        fit.data(0, {ts + i, i < 10 ? 1000 * i : 1000 * (20 - i), 21});
    }
    const auto bytes = fit.file();
    return {bytes.begin(), bytes.end()};
}

struct Rig {
    QTemporaryDir data{QDir::tempPath() + "/trevanor-uitest-XXXXXX"};
    QTemporaryDir config{QDir::tempPath() + "/trevanor-config-XXXXXX"};
    QTemporaryDir home{QDir::tempPath() + "/trevanor-home-XXXXXX"};
    ostrakel::tests::FakeGarminServer server;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;
    int logOpened = 0;
    std::unique_ptr<ImportPage> page;

    Rig() {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        // No code is set for this account, so a login with e-mail and password finishes in one
        // step.
        server.setAccount("ann@example.org", "pw", std::nullopt, "Ann Diver");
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
        // The callback only counts, which lets a test see that the page asked for the log to be
        // opened.
        page = std::make_unique<ImportPage>(*store, [this] { ++logOpened; });
        page->resize(720, 640);
        // The page has to be shown here, because isVisible() on its children stays false while
        // their window is hidden.
        page->show();
    }
    // The page is destroyed while the store and the counter used by its callback are still alive.
    ~Rig() { page.reset(); }

    // Ends the run through qFatal when the name or the type does not match, so a renamed widget
    // shows up at once and callers need no null check.
    template <class T> T* child(const char* name) const {
        auto* w = page->findChild<T*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no child %s", name);
        }
        return w;
    }
    bool shown(const char* name) const { return child<QWidget>(name)->isVisible(); }
    QString subtitle() const { return child<QLabel>("import.garmin.subtitle")->text(); }

    /// Signed in with one logged Garmin dive that has no profile yet.
    void signedInWithDive() {
        // The flag serves both asynchronous calls and is reset between them. A failed QTRY_VERIFY
        // returns from this helper alone; the calling test goes on from there.
        bool finished = false;
        store->garmin().login("ann@example.org", "pw", std::nullopt,
                              [&](const auto&) { finished = true; });
        QTRY_VERIFY(finished);
        // The list must be in place before importDives asks for it. The id 5 is the key under
        // which a test later offers the dive's file.
        server.setActivities(
            nlohmann::json::array({{{"activityId", 5},
                                    {"activityName", "Reef"},
                                    {"activityType", {{"typeKey", "single_gas_diving"}}},
                                    {"beginTimestamp", diveStartMs},
                                    {"duration", 1200},
                                    {"maxDepth", 1000}}}));
        finished = false;
        store->garmin().importDives(10, [&] { finished = true; });
        QTRY_VERIFY(finished);
        // Confirms the starting point the callers rely on: exactly one dive in the log.
        QCOMPARE(store->diveLog().logEntries().size(), std::size_t(1));
    }
};

} // namespace

class ImportPageTest : public QObject {
    Q_OBJECT

private slots:
    // Tests here switch the global language, so it is put back to English before each one.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void signedOutShowsOneGarminButtonAndNoReport() {
        Rig rig;
        QCOMPARE(rig.subtitle(), QString::fromStdString(text(570)));
        auto* open = rig.child<QPushButton>("import.garmin.open");
        QCOMPARE(open->text(), QString::fromStdString(text(1009)));
        QVERIFY(open->isEnabled());
        QVERIFY(!rig.shown("import.garmin.loadProfiles"));
        QVERIFY(!rig.shown("import.garmin.signOut"));
        QVERIFY(!rig.shown("import.garmin.busy"));
        QVERIFY(!rig.shown("import.last"));
        // Both file buttons are there and usable; no import runs.
        for (const char* name : {"import.shearwater.files", "import.other.files"}) {
            auto* files = rig.child<QPushButton>(name);
            QVERIFY2(files->isVisible() && files->isEnabled(), name);
            QCOMPARE(files->text(), QString::fromStdString(text(998)));
        }
        QVERIFY(!rig.shown("import.files.running"));
        // Only the Suunto row is dimmed, and it has no controls.
        for (const char* name :
             {"import.garminRow", "import.shearwaterRow", "import.suuntoRow", "import.otherRow"}) {
            // A row without an effect gives a null pointer, and the cast keeps it null. The
            // comparison below therefore demands an effect on the Suunto row and none on the other
            // three.
            auto* effect =
                qobject_cast<QGraphicsOpacityEffect*>(rig.child<QWidget>(name)->graphicsEffect());
            const bool suunto = std::string_view(name) == "import.suuntoRow";
            QCOMPARE(effect != nullptr, suunto);
            if (effect) {
                QCOMPARE(effect->opacity(), 0.55);
            }
        }
        // The search covers nested children too, so a button inside an inner layout widget would
        // also be found.
        QVERIFY(rig.child<QWidget>("import.suuntoRow")->findChildren<QPushButton*>().isEmpty());
    }

    void theSuuntoRowSpeaksTheDiversLanguage() {
        // The brand stays; the words around it are the catalogue's in every language.
        QString english;
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            // The language is chosen before the rig, since the page takes its texts when it is
            // built.
            ostrakel::I18n::setLanguage(language);
            Rig rig;
            auto* subtitle = rig.child<QLabel>("import.suunto.subtitle");
            QVERIFY2(subtitle, language);
            QCOMPARE(subtitle->text(), QString::fromStdString(text(28501)));
            QVERIFY2(subtitle->text().contains(QStringLiteral("Suunto")), language);
            if (std::string_view(language) == "en") {
                // Remembered for the Russian pass, so "en" must stay ahead of "ru" in the list.
                // Otherwise the comparison would run against an empty string and prove nothing.
                english = subtitle->text();
            } else if (std::string_view(language) == "ru") {
                QVERIFY(subtitle->text() != english);
            }
        }
    }

    void garminButtonOpensTheSheetOnce() {
        Rig rig;
        rig.child<QPushButton>("import.garmin.open")->click();
        // A QPointer turns null when the sheet is deleted, so the test cannot be left with a
        // dangling address.
        QPointer<GarminSheet> sheet = rig.page->garminSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // click() works on the button directly and not through mouse events, so it gets through
        // even with the sheet in front. The page must answer with the sheet it already has.
        rig.child<QPushButton>("import.garmin.open")->click();
        QCOMPARE(rig.page->garminSheet(), sheet.data());
        sheet->reject();
        // The page gives the sheet up some time after it is rejected, so the test waits for the
        // pointer to clear before the rig goes.
        QTRY_VERIFY(!rig.page->garminSheet());
    }

    void signedInLoadsMissingProfilesWhileBusy() {
        Rig rig;
        rig.signedInWithDive();
        // The subtitle is built from the account name the server returned at login.
        QCOMPARE(rig.subtitle(), QString::fromStdString(text(1010, "Ann Diver")));
        QCOMPARE(rig.child<QPushButton>("import.garmin.open")->text(),
                 QString::fromStdString(text(1008)));
        auto* load = rig.child<QPushButton>("import.garmin.loadProfiles");
        QVERIFY(load->isVisible());
        QVERIFY(rig.shown("import.garmin.signOut"));

        // The file is offered only now, after the dive was imported, which is why the dive had no
        // profile and the load button was visible above.
        rig.server.setFile("5", fitDive());
        load->click();
        // While the state works: the progress shows, the first two buttons wait.
        QVERIFY(rig.store->garmin().busy());
        // These checks run without waiting for the event loop, so the page must have followed the
        // busy state by the time click() returned.
        QVERIFY(rig.shown("import.garmin.busy"));
        QVERIFY(!rig.child<QPushButton>("import.garmin.open")->isEnabled());
        QVERIFY(!load->isEnabled());
        // Signing out under a running download would race with it.
        QVERIFY(!rig.child<QPushButton>("import.garmin.signOut")->isEnabled());
        // File imports do not depend on the Garmin download, so both file buttons stay usable
        // during it.
        QVERIFY(rig.child<QPushButton>("import.other.files")->isEnabled());
        QVERIFY(rig.child<QPushButton>("import.shearwater.files")->isEnabled());
        QTRY_VERIFY(!rig.store->garmin().busy());
        QCOMPARE(rig.store->message(), text(902, 1, 0, 0));
        // Every Garmin dive has its profile now.
        QVERIFY(!load->isVisible());
        QVERIFY(!rig.shown("import.garmin.busy"));
    }

    void signOutClearsTheAccount() {
        Rig rig;
        rig.signedInWithDive();
        rig.child<QPushButton>("import.garmin.signOut")->click();
        // Checked directly, since signing out takes effect within the click.
        QVERIFY(!rig.store->garmin().client().isSignedIn());
        QVERIFY(!rig.store->garmin().name());
        QCOMPARE(rig.subtitle(), QString::fromStdString(text(570)));
        QVERIFY(!rig.shown("import.garmin.signOut"));
        // The profile was not loaded in this test, so the button goes because the account is gone
        // and not because there is nothing left to load.
        QVERIFY(!rig.shown("import.garmin.loadProfiles"));
    }

    void lastImportReportAndOpenLog() {
        Rig rig;
        rig.signedInWithDive(); // the Garmin import records its report
        QVERIFY(rig.shown("import.last"));
        // The helper imported one dive, hence the count of 1 in the report.
        QCOMPARE(rig.child<QLabel>("import.last.text")->text(),
                 QString::fromStdString(text(567, 1, 0)));
        QVERIFY(!rig.child<QLabel>("import.last.at")->text().isEmpty());
        // A report given as plain text must appear word for word, and on the page already open,
        // without building it again.
        rig.store->imports().noteImport(Said::asGiven("2 dives found"));
        QCOMPARE(rig.child<QLabel>("import.last.text")->text(), QStringLiteral("2 dives found"));
        rig.child<QPushButton>("import.openLog")->click();
        QCOMPARE(rig.logOpened, 1);
    }

    void bothFileButtonsOpenThePanelAndImport() {
        Rig rig;
        const std::filesystem::path dir(rig.data.path().toStdString());
        // The two dives start 86,400 seconds apart, a full day, so that they count as two separate
        // dives.
        tests::writeBytes(dir / "dive.fit", tests::fitDiveAt(diveStartMs / 1000));
        tests::writeBytes(dir / "dives.uddf",
                          tests::uddfText({tests::squareDive(diveStartMs / 1000 + 86400, 20, 40)}));
        int asked = 0;
        std::vector<std::filesystem::path> answer;
        // Stands in for the file panel. Both variables are captured by reference, so a later
        // change to answer decides what the next click returns.
        rig.page->setFileChooser([&](QWidget*) {
            ++asked;
            return answer;
        });
        // A cancelled panel does nothing.
        rig.child<QPushButton>("import.shearwater.files")->click();
        QCOMPARE(asked, 1);
        QVERIFY(!rig.store->diveLog().importing());
        QVERIFY(!rig.store->imports().lastImport());

        // Both formats go through the button for other files in a single import, so one report has
        // to cover the two.
        answer = {dir / "dive.fit", dir / "dives.uddf"};
        rig.child<QPushButton>("import.other.files")->click();
        QCOMPARE(asked, 2);
        // The import runs off the main thread with its progress and cancel shown.
        QVERIFY(rig.store->diveLog().importing());
        QVERIFY(rig.shown("import.files.running"));
        QVERIFY(rig.shown("import.files.cancel"));
        QVERIFY(!rig.child<QPushButton>("import.other.files")->isEnabled());
        // The import reports its end through the event loop. The log and the report are read only
        // after that.
        QTRY_VERIFY(!rig.store->diveLog().importing());
        QVERIFY(!rig.shown("import.files.running"));
        QCOMPARE(rig.store->diveLog().logEntries().size(), std::size_t{2});
        QVERIFY(rig.shown("import.last"));
        // Two dives found and two new; the remaining counts are zero.
        QCOMPARE(rig.child<QLabel>("import.last.text")->text(),
                 QString::fromStdString(text(29431, 2, 2, 0, 0, 0, 0)));
        // The comparison includes the order, so adding or moving an extension means changing this
        // list as well.
        QCOMPARE(ImportPage::diveFileExtensions(),
                 (std::vector<std::string>{"fit", "uddf", "ssrf", "xml", "db", "zip"}));
    }

    void theReportNamesEveryFailureCounted() {
        // Two good files, each with a dive too short to log, and four files no dive comes from.
        Rig rig;
        const std::filesystem::path dir(rig.data.path().toStdString());
        // Read once and used twice, whole as a good file and cut short as a broken one.
        const auto uddf = divefile_fixtures::readFixture("two_tanks.uddf");
        tests::writeBytes(dir / "good.ssrf", divefile_fixtures::readFixture("dive.ssrf"));
        tests::writeBytes(dir / "good2.uddf", uddf);
        // Keeps the first 300 bytes, so the XML stops partway. The fixture must be at least that
        // long, or the end iterator would point past its data.
        tests::writeBytes(dir / "broken.uddf",
                          divefile_fixtures::Bytes(uddf.begin(), uddf.begin() + 300));
        std::string noise;
        for (int i = 0; i < 2000; ++i) {
            // A fixed formula in place of random bytes makes each run read the same file: i = 0
            // gives 13, i = 1 gives 7932 % 251 = 151. The largest product, 1999 * 7919, still fits
            // an int.
            noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
        }
        tests::writeBytes(dir / "garbage.fit", noise);
        tests::writeBytes(dir / "junk.ssrf", std::string("hello not xml"));
        tests::writeBytes(dir / "empty.xml", std::string());
        // The order matters: within each group of the report the files are expected as they were
        // picked, with the unreadable files ahead of the dives not logged.
        const std::vector<std::filesystem::path> picked{dir / "good.ssrf",   dir / "good2.uddf",
                                                        dir / "broken.uddf", dir / "garbage.fit",
                                                        dir / "junk.ssrf",   dir / "empty.xml"};
        rig.page->setFileChooser([&](QWidget*) { return picked; });
        rig.child<QPushButton>("import.other.files")->click();
        QTRY_VERIFY(!rig.store->diveLog().importing());
        // The starts on the diver's clock, in the form of the language shown.
        const auto day = [](const char* iso) {
            // Qt reads a string without a zone as local time and one ending in Z as UTC. After
            // toLocalTime() both stand on this machine's clock, so the expected text holds in any
            // time zone.
            return DateForms::dateTime(
                       QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toLocalTime())
                .toStdString();
        };
        // A function and not a stored list, because text() and the date form follow the current
        // language. Calling it again after the switch gives the Russian lines.
        const auto expected = [&] {
            // Four dives found in the files read: two new, two not logged; four files apart.
            return QStringList{
                QString::fromStdString(
                    text(29431, 4, 2, 0, 0, 0, 2) + " " +
                    ostrakel::I18n::counted(
                        {ostrakel::TextId{29432}, ostrakel::TextId{29433}, ostrakel::TextId{29434}},
                        4)),
                QString::fromStdString(text(19831, "broken.uddf")),
                QString::fromStdString(text(19830, "garbage.fit")),
                QString::fromStdString(text(19830, "junk.ssrf")),
                QString::fromStdString(text(19830, "empty.xml")),
                QString::fromStdString(text(23950, "good.ssrf", 2, day("2024-03-03T00:00:00"))),
                QString::fromStdString(text(23950, "good2.uddf", 2, day("2024-03-01T14:00:00Z"))),
            };
        };
        const auto lines = rig.child<QLabel>("import.last.text")->text().split(QLatin1Char('\n'));
        QCOMPARE(lines, expected());
        // One line for each failure: the dives not logged and the files that could not be read.
        QCOMPARE(lines.size() - 1, 2 + 4);
        // The store's message must carry the same lines as the page, joined by line breaks.
        QCOMPARE(QString::fromStdString(rig.store->message()), expected().join(QLatin1Char('\n')));
        // In Russian the starts read as every other Russian date does (the shell builds the
        // page anew on a language change; the kept report is what it shows).
        const ostrakel::tests::ScopedLanguage restored(ostrakel::I18n::language());
        rig.store->kits().changeLanguage("ru");
        // The text is asked for again after the switch. A report kept as a finished English string
        // would fail the comparison below.
        const auto russian = QString::fromStdString(rig.store->imports().lastImport()->text());
        QCOMPARE(russian.split(QLatin1Char('\n')), expected());
        // This start has no zone in its string, so its day is the same on any machine. The other
        // one is in UTC and could fall on the next day in a zone far to the east.
        QVERIFY2(russian.contains(QStringLiteral("03.03.2024")), qPrintable(russian));
        QVERIFY2(!russian.contains(QStringLiteral("2024-03")), qPrintable(russian));
        rig.store->kits().changeLanguage("en");
    }

    void aDiveLikelyLoggedIsAskedOnceBeforeItIsAdded() {
        // A computer's FIT file, then a second file: one question at most, asked before the
        // dive reaches the log, whichever way the second file resembles the first.
        const double startS = diveStartMs / 1000;
        // Removes the Z in front of each closing tag, which leaves the times without a zone. The
        // search restarts from the beginning each time and ends because an edited tag no longer
        // matches.
        const auto zoneless = [](std::string uddf) {
            for (auto at = uddf.find("Z</datetime>"); at != std::string::npos;
                 at = uddf.find("Z</datetime>")) {
                uddf.erase(at, 1);
            }
            return uddf;
        };
        divefile_fixtures::FitWriter fit;
        fit.define(0, 20, {{253, 4}, {92, 4}, {13, 1}});
        const auto ts = static_cast<std::uint64_t>(startS - 631065600.0);
        // Makes 31 records one minute apart. Minutes 0 and 30 are at zero and 1 to 29 at 20000,
        // which pairs with the 20 and 30 given to squareDive below.
        for (std::uint64_t minute = 0; minute <= 30; ++minute) {
            const bool down = minute > 0 && minute < 30;
            fit.data(0, {ts + 60 * minute, down ? 20000U : 0U, 21});
        }
        // Each case sets what the second file must lead to. Four hours without a zone (14,400 s)
        // or five minutes (300 s) with a similar profile raise the question; the same four hours
        // with 35 in place of 20 make a second dive without one.
        const struct Case {
            const char* name;
            std::string second; ///< empty: the FIT file again
            bool asked;
            std::size_t logAfter; ///< with no question, or when the dive is dropped
        } cases[] = {
            {"the same file again", {}, false, 1},
            {"the same dive four hours off, its file naming no zone",
             zoneless(tests::uddfText({tests::squareDive(startS + 4 * 3600, 20, 30)})), true, 1},
            {"the same dive five minutes off from another computer, no zone",
             tests::uddfText({tests::squareDive(startS + 300, 20, 40)}, false), true, 1},
            {"a different dive four hours later",
             zoneless(tests::uddfText({tests::squareDive(startS + 4 * 3600, 35, 30)})), false, 2},
        };
        for (const auto& c : cases) {
            for (const bool keep : {false, true}) {
                // Without a question there is nothing to keep or drop, so such a case runs once.
                // Two cases with a question and two without make 2 * 2 + 2 = 6 runs, each with a
                // fresh rig and an empty log.
                if (keep && !c.asked) {
                    continue;
                }
                Rig rig;
                const std::filesystem::path dir(rig.data.path().toStdString());
                tests::writeBytes(dir / "dive.fit", fit.file());
                tests::writeBytes(dir / "second.uddf", c.second);
                std::vector<std::filesystem::path> answer{dir / "dive.fit"};
                // answer is captured by reference, so replacing it below changes what the second
                // click imports.
                rig.page->setFileChooser([&](QWidget*) { return answer; });
                rig.child<QPushButton>("import.other.files")->click();
                QTRY_VERIFY(!rig.store->diveLog().importing());
                // The first file meets an empty log, so it must not raise a question.
                QVERIFY(!rig.shown("import.likely"));
                // For the first case answer is left alone and dive.fit is imported a second time.
                // The empty second.uddf written above is then not picked.
                if (!c.second.empty()) {
                    answer = {dir / "second.uddf"};
                }
                rig.child<QPushButton>("import.other.files")->click();
                QTRY_VERIFY(!rig.store->diveLog().importing());
                const auto rows =
                    rig.page->findChildren<QWidget*>(QStringLiteral("import.likely.row"));
                // The page and the store are checked separately: one row, a visible section and
                // one open duplicate, or none of the three.
                QVERIFY2(rows.size() == (c.asked ? 1 : 0), c.name);
                QVERIFY2(rig.shown("import.likely") == c.asked, c.name);
                QCOMPARE(rig.store->diveLog().likelyDuplicates().size(), c.asked ? 1U : 0U);
                // Asked before it is added: the log holds only what was there.
                QCOMPARE(rig.store->diveLog().logEntries().size(), c.asked ? 1U : c.logAfter);
                if (!c.asked) {
                    continue;
                }
                // Taken while the question is open, since the new dive is held there and not yet
                // in the log. The id is needed after the click to look for that very dive.
                const auto fresh = rig.store->diveLog().likelyDuplicates().front().dive.entry.id;
                QTest::mouseClick(
                    rig.child<QPushButton>(keep ? "import.likely.keep" : "import.likely.drop"),
                    Qt::LeftButton);
                // With a question, logAfter is 1: dropping leaves that one dive, and keeping makes
                // it 2.
                const auto after = keep ? c.logAfter + 1 : c.logAfter;
                QTRY_COMPARE(rig.store->diveLog().logEntries().size(), after);
                const auto entries = rig.store->diveLog().logEntries();
                // The size alone would not show which dive stayed. The new id must be in the log
                // exactly when it was kept, and its profile must share that fate.
                QCOMPARE(std::any_of(entries.begin(), entries.end(),
                                     [&](const auto& e) { return e.id == fresh; }),
                         keep);
                QCOMPARE(rig.store->diveLog().hasDiveProfile(fresh), keep);
            }
        }
    }

    // Follows one question from its wording to its outcome, for both answers in two languages.
    // Unlike the test above, both files come in a single import, so the second dive is compared
    // with one that arrived in the same batch.
    void aLikelyDuplicateIsKeptOrDroppedOnThePage() {
        for (const char* language : {"en", "ru"}) {
            for (const bool keep : {true, false}) {
                // Set before the rig, so that the page is built with the texts of this language.
                ostrakel::I18n::setLanguage(language);
                Rig rig;
                QVERIFY(!rig.shown("import.likely"));
                const std::filesystem::path dir(rig.data.path().toStdString());
                tests::writeBytes(dir / "watch.fit", tests::fitDiveAt(diveStartMs / 1000));
                tests::writeBytes(
                    dir / "computer.uddf",
                    tests::uddfText({tests::squareDive(diveStartMs / 1000 + 300, 20, 40)}, false));
                rig.page->setFileChooser([&](QWidget*) -> std::vector<std::filesystem::path> {
                    return {dir / "watch.fit", dir / "computer.uddf"};
                });
                rig.child<QPushButton>("import.other.files")->click();
                QTRY_VERIFY(!rig.store->diveLog().importing());
                QVERIFY(rig.shown("import.likely"));
                QTRY_VERIFY(rig.shown("import.likely.keep") && rig.shown("import.likely.drop"));
                QCOMPARE(rig.store->diveLog().logEntries().size(), std::size_t{1});
                // Both starts in the user's language and this machine's time.
                const auto at = [&](double seconds) {
                    // fromSecsSinceEpoch gives local time, the same clock the page is expected to
                    // use.
                    return DateForms::dateTime(QDateTime::fromSecsSinceEpoch(qint64(seconds)))
                        .toStdString();
                };
                // The new dive's start comes first in the sentence and the logged one second, 300
                // seconds apart.
                QCOMPARE(rig.child<QLabel>("import.likely.text")->text(),
                         QString::fromStdString(
                             text(21330, at(diveStartMs / 1000 + 300), at(diveStartMs / 1000))));
                // Taken while the question is still open, so the picture shows both buttons.
                keepShot(rig.page.get(), std::string("import-likely-") + language);
                QTest::mouseClick(
                    rig.child<QPushButton>(keep ? "import.likely.keep" : "import.likely.drop"),
                    Qt::LeftButton);
                QTRY_COMPARE(rig.store->diveLog().logEntries().size(), std::size_t{keep ? 2u : 1u});
                // The outcome stands where the buttons were.
                QTRY_VERIFY(rig.page->findChild<QPushButton*>(
                                QStringLiteral("import.likely.keep")) == nullptr);
                // The section stays on the page after the answer, now with a sentence that differs
                // for kept and dropped.
                QCOMPARE(rig.child<QLabel>("import.likely.outcome")->text(),
                         QString::fromStdString(text(keep ? 20975 : 20976)));
                QVERIFY(rig.shown("import.likely"));
            }
        }
    }

    void cancelStopsAnImportWithoutChanges() {
        Rig rig;
        const std::filesystem::path dir(rig.data.path().toStdString());
        std::vector<std::filesystem::path> many;
        for (int i = 0; i < 40; ++i) {
            // Each file has its own name and a start one day after the one before, so a completed
            // import would have 40 separate dives to log. That makes the empty log below a real
            // sign of cancelling.
            const auto path = dir / ("dive" + std::to_string(i) + ".fit");
            tests::writeBytes(path, tests::fitDiveAt(diveStartMs / 1000 + i * 86400));
            many.push_back(path);
        }
        rig.page->setFileChooser([&](QWidget*) { return many; });
        rig.child<QPushButton>("import.other.files")->click();
        QVERIFY(rig.shown("import.files.running"));
        // Clicked straight after the import was started, without waiting for progress in between.
        QTest::mouseClick(rig.child<QPushButton>("import.files.cancel"), Qt::LeftButton);
        QTRY_VERIFY(!rig.store->diveLog().importing());
        // Cancelling is all or nothing: dives from files already read must not stay behind,
        // neither in the log nor as profiles without an entry.
        QVERIFY(rig.store->diveLog().logEntries().empty());
        QVERIFY(rig.store->diveProfiles().empty());
        QCOMPARE(rig.store->message(), text(15401));
    }

    /// Pictures for looking at by eye (TREVANOR_TEST_SHOTS), in English and German.
    void screens() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            Rig rig;
            // The language is part of the file name, so the second pass does not overwrite the
            // pictures of the first.
            keepShot(rig.page.get(), std::string("import-signed-out-") + language);
            // Runs even when no pictures are wanted, so the test still goes through login and
            // import in both languages.
            rig.signedInWithDive();
            keepShot(rig.page.get(), std::string("import-signed-in-") + language);
        }
    }
};

TREVANOR_QT_MAIN(ImportPageTest)
} // namespace trevanor::tests::import_page_test
#include "import_page_test.moc"
