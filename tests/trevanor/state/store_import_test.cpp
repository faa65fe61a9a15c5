// The last import report: recorded now, kept across launches in the language of the moment, none
// until both parts are stored.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/said_coding.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QDateTime>

#include <cmath>

namespace trevanor::tests::store_import_test {

using namespace trevanor;
using namespace trevanor::tests;

// Follows the last import report from noteImport into the defaults and back, and checks the coding
// that carries it. A noted report is in force at once and is stored as a plain text, a time and a
// kept form; session.start() stands for the next launch, which reads them again. The kept form
// lets the report be worded anew in another language, and the plain text is the fallback when that
// form is absent, belongs to another time or cannot be read. One test calls SaidCoding directly,
// without a session. The interface language is shared by the whole process, so tests that switch
// it hold a ScopedLanguage.
class StoreImportTest : public QObject {
    Q_OBJECT

private slots:
    void noteImportIsKeptAcrossLaunches() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->imports().lastImport());
        QSignalSpy changed(session.store.get(), &Store::changed);
        // The clock is read first, so the report's own time has a lower bound to be checked
        // against.
        const double before = ostrakel::Date::now().secondsSince1970();
        session->imports().noteImport(Said::asGiven("3 dives found"));
        QVERIFY(session->imports().lastImport());
        QCOMPARE(session->imports().lastImport()->text(), std::string("3 dives found"));
        QVERIFY(session->imports().lastImport()->at.secondsSince1970() >= before);
        // Looks for this one field among the signals, so signals for other fields do not disturb
        // the check.
        QVERIFY(changed.contains(QVariantList{QVariant::fromValue(Store::Field::lastImport)}));
        // A copy, because start() loads the report again and the comparison needs the one from
        // before.
        const auto noted = *session->imports().lastImport();
        session.start();
        QVERIFY(session->imports().lastImport());
        QCOMPARE(*session->imports().lastImport(), noted);
    }

    void theReportFollowsALanguageSwitch() {
        constexpr int reportText = 567; // {0} dives added, {1} updated
        const ostrakel::tests::ScopedLanguage restored(ostrakel::I18n::language());
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        session->imports().noteImport(Said::text(reportText, 2, 0));
        // The expected wording comes from the text table, so a reworded translation does not break
        // the test.
        const std::string english = ostrakel::I18n::text(reportText, 2, 0);
        QCOMPARE(session->imports().lastImport()->text(), english);
        session->kits().changeLanguage("ru");
        const std::string russian = ostrakel::I18n::text(reportText, 2, 0);
        // If both languages gave the same wording, the next comparison would pass without any
        // switch having worked.
        QVERIFY(russian != english);
        // The report was not noted again: its text is worded when asked for, from the text id and
        // the counts 2 and 0.
        QCOMPARE(session->imports().lastImport()->text(), russian);
        // Written in English, read after a launch in Russian: from its kept form.
        session->kits().changeLanguage("en");
        session->imports().noteImport(Said::text(reportText, 2, 0));
        // The plain text stays in the language of the moment of noting. The Russian wording after
        // the launch therefore cannot come from this key.
        QCOMPARE(session.defaults->textValue(StoreImport::lastImportTextKey).value_or(""), english);
        session->kits().changeLanguage("ru");
        session.start();
        // Makes sure the launch itself came up in Russian before the report's wording is judged.
        QCOMPARE(ostrakel::I18n::language(), std::string("ru"));
        QCOMPARE(session->imports().lastImport()->text(), russian);
        // A report read back from storage must still follow a switch, not stay fixed in the
        // language of the launch.
        session->kits().changeLanguage("en");
        QCOMPARE(session->imports().lastImport()->text(), english);
    }

    void aReportWithoutItsKeptFormReadsAsItWasWritten() {
        constexpr int reportText = 567;
        const ostrakel::tests::ScopedLanguage restored(ostrakel::I18n::language());
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        session->imports().noteImport(Said::text(reportText, 2, 0));
        // The kept form and its time are copied here, since the cases below overwrite or remove
        // the stored ones.
        const auto kept = session.defaults->textValue(StoreImport::lastImportKeptKey);
        QVERIFY(kept);
        const double at = session.defaults->doubleValue(StoreImport::lastImportAtKey).value_or(0);
        // A newer version's text this one does not know.
        auto unknownId = *kept;
        const auto idAt = unknownId.find(std::to_string(reportText));
        QVERIFY(idAt != std::string::npos);
        // The 3 is the length of "567"; an id with another number of digits needs another length
        // here.
        unknownId.replace(idAt, 3, "999999");
        // Each row spoils the kept form in one way and expects the plain text to win. In the
        // second row the form itself is whole, but the stored time is 60 seconds later than the
        // one it was written with, so it counts as belonging to another report.
        const struct {
            const char* what;
            std::optional<std::string> kept;
            double at;
        } cases[] = {
            {"an older file: the text alone", std::nullopt, at},
            {"a kept form of an earlier report", kept, at + 60},
            {"a kept form that does not read", std::string("{\"at\":") + std::to_string(at), at},
            {"a kept form of a text this version does not know", unknownId, at},
        };
        for (const auto& c : cases) {
            // This text differs on purpose from the wording of text 567 with 2 and 0, so a report
            // wrongly taken from the kept form would show.
            session.defaults->setText(StoreImport::lastImportTextKey, "3 dives found");
            session.defaults->setDouble(StoreImport::lastImportAtKey, c.at);
            if (c.kept) {
                session.defaults->setText(StoreImport::lastImportKeptKey, *c.kept);
            } else {
                session.defaults->remove(StoreImport::lastImportKeptKey);
            }
            session.start();
            // Switching after the launch tells the two sources apart: a report read from its kept
            // form would turn Russian, the plain text stays as written.
            session->kits().changeLanguage("ru");
            QVERIFY2(session->imports().lastImport(), c.what);
            QVERIFY2(session->imports().lastImport()->text() == "3 dives found", c.what);
            // Back to English, so that each case and the notes after the loop start from the same
            // language.
            session->kits().changeLanguage("en");
        }
        // A report that cannot be written down leaves no kept form of the one before it.
        session->imports().noteImport(Said::text(reportText, 2, 0));
        // Proves that a kept form is there, so its absence below is the work of the second note.
        QVERIFY(session.defaults->textValue(StoreImport::lastImportKeptKey));
        session->imports().noteImport(
            Said::failure(std::make_exception_ptr(std::runtime_error("disk full")),
                          [](const std::exception_ptr&) { return std::string("disk full"); }));
        QVERIFY(!session.defaults->textValue(StoreImport::lastImportKeptKey));
        // The plain text and the time were still stored, which is enough for the next launch to
        // show the failure's wording.
        session.start();
        QCOMPARE(session->imports().lastImport()->text(), std::string("disk full"));
    }

    void aKeptFormReadsBackAsItWasSaid() {
        const ostrakel::tests::ScopedLanguage restored("en");
        const Said named = Said::text(19830, std::string("notes.bin"), std::int64_t{64});
        // Each row is written, read back with the same time and compared twice: as a value, and as
        // shown in both languages. A new kind of Said that is to survive a launch needs a row
        // here.
        const struct {
            const char* what;
            Said said;
        } cases[] = {
            {"a text as given", Said::asGiven("3 dives found")},
            {"counts", Said::text(918, 3, 2, 0, 1, 1)},
            {"a name and a number", named},
            {"a decimal", Said::text(567, 2.5, std::string("1,5"))},
            {"a counted text",
             Said::counted(
                 {ostrakel::TextId{19835}, ostrakel::TextId{19836}, ostrakel::TextId{19837}}, 4)},
            {"joined lines",
             Said::joined({Said::text(918, 3, 2, 0, 1, 1), Said::asGiven("\n"), named})},
            {"a clause", Said::clause(Said::text(311))},
            {"a dive named by its file, place and start",
             Said::text(23950, std::string("good.ssrf"), 2, std::string("2024-03-03 00:00"))},
            {"a dive named by its start in the language's form",
             Said::text(23950, std::string("good.ssrf"), 2,
                        Said::dateTime(ostrakel::Date{7.3e8}, &DateForms::dateTimeText))},
            {"counts that add up, and the files apart",
             Said::joined({Said::text(29431, 3, 1, 0, 1, 0, 1), Said::asGiven(" "),
                           Said::counted({ostrakel::TextId{29432}, ostrakel::TextId{29433},
                                          ostrakel::TextId{29434}},
                                         2)})},
            // Reports kept by earlier versions name a file whose dives were all unusable.
            {"a file line no longer written",
             Said::joined({Said::text(918, 2, 1, 0, 0, 1), Said::asGiven("\n"),
                           Said::text(19833, std::string("shallow.uddf"), std::int64_t{64})})},
        };
        for (const auto& c : cases) {
            const auto written = SaidCoding::encode(c.said, 1.7e9);
            QVERIFY2(written, c.what);
            // The date function is handed in again because a function cannot be written down; the
            // row with a start in the language's form needs it to show the same text.
            const auto read = SaidCoding::decode(*written, 1.7e9, &DateForms::dateTimeText);
            QVERIFY2(read && *read == c.said, c.what);
            for (const char* language : {"en", "ru"}) {
                ostrakel::I18n::setLanguage(language);
                QVERIFY2(read->shown() == c.said.shown(), c.what);
            }
            // The inner loop ends in Russian; the next row starts in English again.
            ostrakel::I18n::setLanguage("en");
            // One second off is refused. The same rule turns away the kept form of an earlier
            // report in the test above.
            QVERIFY2(!SaidCoding::decode(*written, 1.7e9 + 1), c.what);
        }
        // What holds a renderer or a raised failure is not written down.
        QVERIFY(!SaidCoding::encode(Said::measure(30, ostrakel::UnitQuantity::depth), 1.7e9));
        // One part that cannot be written refuses the whole joined text, although "a" alone could
        // be kept.
        QVERIFY(!SaidCoding::encode(
            Said::joined({Said::asGiven("a"),
                          Said::failure(std::make_exception_ptr(1),
                                        [](const std::exception_ptr&) { return std::string(); })}),
            1.7e9));
        // NaN is equal to nothing, itself included, so a form kept under it could never be matched
        // to its report.
        QVERIFY(!SaidCoding::encode(Said::asGiven("a"), std::nan("")));
        QVERIFY(!SaidCoding::encode(
            Said::dateTime(ostrakel::Date{std::nan("")}, &DateForms::dateTimeText), 1.7e9));
        // Read back without a renderer, a kept start still names its instant.
        const auto bare = SaidCoding::decode(
            *SaidCoding::encode(Said::dateTime(ostrakel::Date{7.3e8}, &DateForms::dateTimeText),
                                1.7e9),
            1.7e9);
        QVERIFY(bare);
        // The date counts from 2001-01-01 UTC: 978307200 + 730000000 = 1708307200 seconds since
        // 1970, which is 01:46:40 UTC on 19 February 2024.
        QCOMPARE(bare->shown(), std::string("2024-02-19T01:46:40Z"));
        // A start reads in the form of the language of the moment, not one form for all.
        const Said start = Said::dateTime(ostrakel::Date{7.3e8}, &DateForms::dateTimeText);
        ostrakel::I18n::setLanguage("ru");
        const std::string russian = start.shown();
        // fromSecsSinceEpoch gives local time, so the expected text moves with the time zone of
        // the machine.
        QCOMPARE(QString::fromStdString(russian),
                 DateForms::dateTime(QDateTime::fromSecsSinceEpoch(
                     static_cast<qint64>(ostrakel::Date{7.3e8}.secondsSince1970()))));
        // A dot at index 2 means that a two-digit day comes first, as in "19.02"; a dash would
        // point to the year-first form.
        QVERIFY2(russian.find('.') == 2 && russian.find('-') == std::string::npos, russian.c_str());
        ostrakel::I18n::setLanguage("en");
        QVERIFY(start.shown() != russian);
    }

    void halfAReportIsNone() {
        Folders folders;
        Session session(folders);
        session.defaults->setText(StoreImport::lastImportTextKey, "only a text");
        session.start();
        QVERIFY(!session->imports().lastImport());
        // The text must go before the time is set, or the two would make a whole report and the
        // second half of the test would check nothing.
        session.defaults->remove(StoreImport::lastImportTextKey);
        session.defaults->setDouble(StoreImport::lastImportAtKey, 1.7e9);
        session.start();
        QVERIFY(!session->imports().lastImport());
    }
};

TREVANOR_QT_MAIN(StoreImportTest)
} // namespace trevanor::tests::store_import_test
#include "store_import_test.moc"
