// Every screen shows a date in one form for the interface language, and reads back what it shows.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/record_sheet_frame.hpp"
#include "trevanor/guided/last_plan_view.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/dive_log_rows.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/texts/interface_language.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/widgets/date_typing.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

namespace trevanor::tests::date_forms_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// One interface language with the exact text expected for the moment `shownAt`, as a day alone and
// as a day with its time.
struct Language {
    const char* code;
    const char* day;
    const char* dayAndTime;
};

// Four-digit years everywhere; parts of two digits, so that each typed whole moves on.
const Language languages[] = {
    {"en", "01/15/2027", "01/15/2027 09:09 PM"},
    {"ru", "15.01.2027", "15.01.2027 21:09"},
    {"de", "15.01.2027", "15.01.2027 21:09"},
};

// A local time chosen so that mistakes show: 15 cannot be a month, so a swapped day and month
// fails, and 21:09 reads differently on a 12-hour clock (09:09 PM) and a 24-hour one.
const QDateTime shownAt(QDate(2027, 1, 15), QTime(21, 9));

// Passes through seconds since 1970, so a screen gets 21:09 back only by converting to the same
// local time zone.
ostrakel::Date recorded() {
    return ostrakel::Date::fromSecondsSince1970(static_cast<double>(shownAt.toSecsSinceEpoch()));
}

// processEvents() does not carry out deleteLater() requests by itself, so those are sent first and
// the remaining events handled after them.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// Clicks into the first part of the field and types, as a diver does.
void clickAndType(QDateTimeEdit* field, const QString& typed) {
    // The date field keeps an inner line edit, and that is the widget which takes the clicks and
    // keys.
    auto* line = field->findChild<QLineEdit*>();
    QVERIFY(line);
    // A field can take the focus only in an active window.
    field->activateWindow();
    // Four pixels from the left edge, at half height, lands in the first part of the date.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    QTRY_VERIFY(field->hasFocus());
    // The typing has to wait for the selection, because keys replace selected text but are
    // otherwise inserted beside it. An empty `typed` only focuses the field.
    QTRY_VERIFY(line->hasSelectedText());
    QTest::keyClicks(line, typed);
}

} // namespace

class DateFormsTest : public QObject {
    Q_OBJECT

private slots:
    // Installed once on the application, before any date field is made.
    void initTestCase() { DateTyping::install(*QCoreApplication::instance()); }
    // Runs after each slot, even a failed one, so the language a loop stopped at does not reach
    // the next slot.
    void cleanup() { useInterfaceLanguage("en"); }

    // Gives the same moment to each screen in turn and compares the text it shows with the form
    // for the language.
    void everyScreenShowsTheSameForm() {
        for (const auto& l : languages) {
            // Set before the widgets below are made, so they are built in this language.
            useInterfaceLanguage(l.code);
            const QString day = QString::fromUtf8(l.day);
            const QString dayAndTime = QString::fromUtf8(l.dayAndTime);
            const ostrakel::Date when = recorded();

            QWidget window;
            auto* column = new QVBoxLayout(&window);
            // The flag chooses a day alone (true) or a day with a time (false), and the value set
            // must match: "2027-01-15" here, "2027-01-15T21:09" for the next field.
            auto* tripDay = new LocalDateField(QStringLiteral("Start"), "UTC", true, &window);
            tripDay->setValue("2027-01-15");
            auto* tripTime = new LocalDateField(QStringLiteral("Departs"), "UTC", false, &window);
            tripTime->setValue("2027-01-15T21:09");
            auto* cardDay = RecordSheetFrame::dayField(&window, "card.issued");
            cardDay->setDate(shownAt.date());
            column->addWidget(tripDay);
            column->addWidget(tripTime);
            column->addWidget(cardDay);

            // Declared in the order of need: the session uses the folders and the editor uses the
            // session's store, and they are destroyed in reverse.
            Folders folders;
            Session session(folders);
            ostrakel::DiveLogEntry entry;
            entry.date = when;
            entry.maxDepthM = 18;
            entry.durationMin = 40;
            DiveLogEditor editor(*session.store, entry, false, false, {});
            auto* logDate = editor.findChild<QDateTimeEdit*>("log.date");
            QVERIFY(logDate);

            // The shown texts are taken as the table is built, while `expected` refers to the two
            // strings above, which outlive it.
            const struct {
                const char* screen;
                QString shown;
                const QString& expected;
            } cases[] = {
                {"trip date field", tripDay->picker()->text(), day},
                {"trip time field", tripTime->picker()->text(), dayAndTime},
                {"trip time line", QString::fromStdString(TripUI::local("2027-01-15T21:09")),
                 dayAndTime},
                {"card date field", cardDay->text(), day},
                {"card date", CertDates::shortText(CertDates::noon(shownAt.date())), day},
                {"log editor", logDate->text(), dayAndTime},
                {"log list", DiveLogRows::dateText(when), dayAndTime},
                {"last plan", LastPlanView::dateText(when), day},
            };
            for (const auto& c : cases) {
                QVERIFY2(c.shown == c.expected,
                         qPrintable(QStringLiteral("%1, %2: %3")
                                        .arg(QString::fromLatin1(l.code),
                                             QString::fromLatin1(c.screen), c.shown)));
            }
            // The shared functions are held to the same two texts, so a screen and DateForms
            // cannot drift apart unnoticed.
            QCOMPARE(DateForms::date(shownAt.date()), day);
            QCOMPARE(DateForms::dateTime(shownAt), dayAndTime);
        }
    }

    // Text from a screen must read back to the same moment, and ISO text must be read in all the
    // languages. A date that could not be read compares unequal, so it fails too.
    void theShownFormAndIsoReadBack() {
        for (const auto& l : languages) {
            useInterfaceLanguage(l.code);
            const QString tag = QString::fromLatin1(l.code);
            QVERIFY2(DateForms::readDate(QString::fromUtf8(l.day)) == shownAt.date(),
                     qPrintable(tag));
            QVERIFY2(DateForms::readDateTime(QString::fromUtf8(l.dayAndTime)) == shownAt,
                     qPrintable(tag));
            // The spaces around the date must be ignored.
            QVERIFY2(DateForms::readDate(QStringLiteral(" 2027-01-15 ")) == shownAt.date(),
                     qPrintable(tag));
            for (const char* iso : {"2027-01-15 21:09", "2027-01-15T21:09"}) {
                QVERIFY2(DateForms::readDateTime(QString::fromLatin1(iso)) == shownAt,
                         qPrintable(tag + u' ' + QString::fromLatin1(iso)));
            }
            // "15/13/2027" has no valid month in either order, and "2027-02-30" is well formed but
            // no such day exists. Both must give no result instead of a nearby date.
            for (const char* bad : {"", "15/13/2027", "2027-02-30", "soon"}) {
                QVERIFY2(!DateForms::readDate(QString::fromLatin1(bad)),
                         qPrintable(tag + u' ' + QString::fromLatin1(bad)));
                QVERIFY2(!DateForms::readDateTime(QString::fromLatin1(bad)),
                         qPrintable(tag + u' ' + QString::fromLatin1(bad)));
            }
        }
    }

    void aDateNoClockCanShowReadsEmpty() {
        // Not a number, and counts of seconds far beyond what a 64-bit integer holds, cannot
        // become a calendar date; the text must be empty, not a made-up day.
        for (const double seconds : {std::nan(""), 1e300, -1e300}) {
            const auto when = ostrakel::Date::fromSecondsSince1970(seconds);
            QVERIFY(DateForms::date(when).isEmpty());
            QVERIFY(DateForms::dateTime(when).isEmpty());
        }
    }

    void typingTheShownFormKeepsIt() {
        for (const auto& l : languages) {
            useInterfaceLanguage(l.code);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto& field = *new LocalDateField(QStringLiteral("Departs"), "UTC", false, &window);
            column->addWidget(&field);
            // Differs from the typed moment in every part (2026 and 2027, 12 and 01, 29 and 15, 08
            // and 21, 00 and 09), so a part that ignored the typing would show.
            field.setValue("2026-12-29T08:00");
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Part by part, as a diver does who clicks into each part and types it.
            auto* picker = field.picker();
            // Types nothing; it only gives the field the focus.
            clickAndType(picker, {});
            auto* line = picker->findChild<QLineEdit*>();
            // Splits at anything that is not a letter or digit: "01/15/2027 09:09 PM" gives six
            // parts, "15.01.2027 21:09" gives five.
            const QStringList parts =
                QString::fromUtf8(l.dayAndTime)
                    .split(QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts);
            // Part i is typed into section i, so the counts must agree; AM or PM counts as a
            // section of its own.
            QCOMPARE(parts.size(), picker->sectionCount());
            for (int i = 0; i < parts.size(); ++i) {
                picker->setCurrentSectionIndex(i);
                // Selects the whole section, so the typed digits replace the old ones.
                picker->setSelectedSection(picker->sectionAt(i));
                QTest::keyClicks(line, parts[i]);
            }
            settle();
            // The stored value has the same ISO form in all three languages; only the text in the
            // picker follows the interface.
            QVERIFY2(field.value() == "2027-01-15T21:09",
                     qPrintable(QString::fromLatin1(l.code) + u' ' + field.picker()->text() + u' ' +
                                QString::fromStdString(field.value())));
            QCOMPARE(field.picker()->text(), QString::fromUtf8(l.dayAndTime));
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::date_forms_test::DateFormsTest)

} // namespace trevanor::tests::date_forms_test

#include "date_forms_test.moc"
