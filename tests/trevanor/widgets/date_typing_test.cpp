// Date fields take typed digits: a click into a part selects it, and typing replaces it.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/texts/date_forms.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/widgets/date_typing.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace trevanor::tests::date_typing_test {

using namespace trevanor;

namespace {

/// Clicks into the first part of the field, as a diver's pointer would, and types.
void clickAndType(QDateTimeEdit* field, const QString& digits) {
    // The spin box edits through an inner QLineEdit, which is found as a child. A failed check in
    // this helper ends the helper only; the calling test still goes on to its own comparison.
    auto* line = field->findChild<QLineEdit*>();
    QVERIFY(line);
    // Keyboard focus is reported only in the active window, so the window is activated before the
    // click that should move the focus.
    field->activateWindow();
    // Four pixels from the left edge at half height falls on the first part, whichever part the
    // display format puts there.
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    QTRY_VERIFY(field->hasFocus());
    // Typing has to wait for the selection: keys replace selected text, while without a selection
    // the digits would be inserted beside the old ones.
    QTRY_VERIFY(line->hasSelectedText());
    QTest::keyClicks(line, digits);
}

} // namespace

// Qt Test runs the private slots as tests. A test builds its own window on the stack, drives the
// field with synthetic clicks and keys, and compares the resulting value. Where the outcome after
// editing matters, focus is moved to a second line edit first. Q_OBJECT in a source file needs the
// .moc include at the end, or the class does not link.
class DateTypingTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test. The behaviour is installed on the
    // application object, and no test installs it again, so the order matters: fields used by the
    // tests below rely on it being in place.
    void initTestCase() { DateTyping::install(*QCoreApplication::instance()); }

    // Uses bare Qt fields with hand-set formats, without DateForms. The value is compared while
    // the field still has focus, so a typed part must take effect at once, not on leaving.
    void typedDigitsReplaceThePartClickedInto() {
        struct Case {
            const char* name;
            const char* format;
            const char* typed;
            QDateTime expected;
        };
        // Both cases start from 29 December 2026 and hit the part that stands first in their
        // format: "07" into the day gives 7 December 2026, and "2024" into the year gives 29
        // December 2024. The other parts must stay as they were.
        const Case cases[] = {
            {"day", "dd.MM.yyyy", "07", QDateTime(QDate(2026, 12, 7), QTime(0, 0))},
            {"year", "yyyy-MM-dd HH:mm", "2024", QDateTime(QDate(2024, 12, 29), QTime(0, 0))},
        };
        for (const auto& c : cases) {
            QWidget window;
            auto* field = new QDateTimeEdit(&window);
            field->setDisplayFormat(QString::fromLatin1(c.format));
            field->setCalendarPopup(true);
            // Neither the field nor the expected values name a time spec, so both are local time
            // and compare as the same instant.
            field->setDateTime(QDateTime(QDate(2026, 12, 29), QTime(0, 0)));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            clickAndType(field, QString::fromLatin1(c.typed));
            QVERIFY2(field->dateTime() == c.expected,
                     qPrintable(QString::fromLatin1(c.name) + ": " + field->text()));
        }
    }

    // Each case sets up a date-only field, clicks at a share of the text's width, types, then
    // leaves the field. The comparison comes after the focus has gone, so it covers what remains
    // once editing has ended.
    void aWholeDateTypedAnywhereInTheFieldIsThatDate() {
        // The diver clicks wherever the pointer lands, at the end of the text or on a later
        // part, and types the whole date in the shown order: the field takes that date, as it
        // does from its first part. A part typed alone still changes only that part.
        // A field whose shown date is its earliest or latest takes a whole date within its
        // range as well.
        enum class Bound { none, shownIsEarliest, shownIsLatest };
        struct Case {
            const char* name;
            const char* language;
            double at; ///< where the click lands, as a share of the text's width
            const char* typed;
            QDate expected;
            // Cases that leave out the last two members get an extra bound of none and 31 December
            // 2026 as the shown date.
            Bound bound = Bound::none;
            QDate shown = QDate(2026, 12, 31);
        };
        // In "latest, end" the shown 15 June 2026 is the maximum: after "12" the text reads as 15
        // December 2026, out of range, yet the full "12152020" is 15 December 2020, in range. In
        // "earliest, first part" the typed "1003" reads as 10 March 2019, before the minimum of 15
        // June 2019, while 10 March 2020 is allowed. Such intermediate readings must not stop or
        // alter the typing.
        const Case cases[] = {
            {"end, digits only", "en", 1.0, "03152020", QDate(2020, 3, 15)},
            {"day part, digits only", "en", 0.45, "03152020", QDate(2020, 3, 15)},
            {"end, with separators", "en", 1.0, "03/15/2020", QDate(2020, 3, 15)},
            {"end, day first", "ru", 1.0, "15032020", QDate(2020, 3, 15)},
            {"month part, day first", "de", 0.45, "15.03.2020", QDate(2020, 3, 15)},
            {"year alone", "en", 1.0, "2024", QDate(2024, 12, 31)},
            {"day alone", "ru", 0.05, "07", QDate(2026, 12, 7)},
            // The parts typed first, read with the shown year, lie past the latest date or
            // before the earliest; the whole date typed does not.
            {"latest, end", "en", 1.0, "12152020", QDate(2020, 12, 15), Bound::shownIsLatest,
             QDate(2026, 6, 15)},
            {"latest, first part", "en", 0.05, "12152020", QDate(2020, 12, 15),
             Bound::shownIsLatest, QDate(2026, 6, 15)},
            {"latest, day first", "ru", 0.05, "20.12.2020", QDate(2020, 12, 20),
             Bound::shownIsLatest, QDate(2026, 6, 15)},
            {"latest, shown date itself", "en", 0.05, "06152026", QDate(2026, 6, 15),
             Bound::shownIsLatest, QDate(2026, 6, 15)},
            {"earliest, end", "en", 1.0, "03152020", QDate(2020, 3, 15), Bound::shownIsEarliest,
             QDate(2019, 6, 15)},
            {"earliest, first part", "ru", 0.05, "10032020", QDate(2020, 3, 10),
             Bound::shownIsEarliest, QDate(2019, 6, 15)},
            {"earliest, with separators", "en", 0.05, "3/15/2020", QDate(2020, 3, 15),
             Bound::shownIsEarliest, QDate(2019, 6, 15)},
            {"earliest, year alone", "en", 1.0, "2024", QDate(2024, 6, 15), Bound::shownIsEarliest,
             QDate(2019, 6, 15)},
        };
        for (const auto& c : cases) {
            // Declared ahead of the window, so it is destroyed after the window and its field. The
            // language has to be chosen before DateForms sets the field up.
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QString name = QString::fromLatin1(c.name) + QStringLiteral(" (") +
                                 QString::fromLatin1(c.language) + QStringLiteral(")");
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* field = new QDateEdit(&window);
            field->setCalendarPopup(true);
            DateForms::setUp(*field, false);
            // The bound equals the shown date and is inclusive, so the setDate below still lands
            // exactly on it. Only one end of the range is narrowed in a case.
            switch (c.bound) {
            case Bound::none:
                break;
            case Bound::shownIsEarliest:
                field->setMinimumDate(c.shown);
                break;
            case Bound::shownIsLatest:
                field->setMaximumDate(c.shown);
                break;
            }
            field->setDate(c.shown);
            // Leaves room for the whole date, so the text is not scrolled and a position computed
            // from its width matches what is drawn.
            field->setMinimumWidth(240);
            column->addWidget(field);
            // A second widget that accepts focus. Moving the focus to it is how the test leaves
            // the date field.
            auto* elsewhere = new QLineEdit(&window);
            column->addWidget(elsewhere);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* line = field->findChild<QLineEdit*>();
            // The four extra pixels put a click with a share of 1.0 just past the last digit. With
            // a text 80 pixels wide the end is 84, so 0.45 gives x = 37 and 0.05 gives x = 4; the
            // lower limit of 2 below keeps very small results off the edge.
            const int textEnd = line->fontMetrics().horizontalAdvance(line->text()) + 4;
            field->activateWindow();
            QTest::mouseClick(
                line, Qt::LeftButton, {},
                QPoint(std::max(2, static_cast<int>(textEnd * c.at)), line->height() / 2));
            QTRY_VERIFY2(field->hasFocus(), qPrintable(name));
            // The case name goes into the message because the loop shares one set of checks;
            // without it a failure would not tell which row it came from.
            QTRY_VERIFY2(line->hasSelectedText(), qPrintable(name));
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            // Ends the editing. The date is read only after the focus has really moved, which the
            // next line waits for.
            elsewhere->setFocus();
            QTRY_VERIFY2(elsewhere->hasFocus(), qPrintable(name));
            QVERIFY2(field->date() == c.expected,
                     qPrintable(name + QStringLiteral(": ") + field->text()));
        }
    }

    // Runs both edges of the year in three languages, since the order of the parts and the text
    // around the year may differ between them. Both the selected section and the value after
    // typing are checked.
    void aClickAtEitherEdgeOfTheYearTypesTheYear() {
        // In a date and time field the year stands beside the time: a click on its first or
        // just past its last digit is a click into the year, not into the hour after it.
        for (const char* code : {"en", "ru", "de"}) {
            const ostrakel::tests::ScopedLanguage language(code);
            for (const bool atEnd : {false, true}) {
                const QString name = QString::fromLatin1(code) +
                                     (atEnd ? QStringLiteral(": past the year's last digit")
                                            : QStringLiteral(": on the year's first digit"));
                QWidget window;
                auto* column = new QVBoxLayout(&window);
                auto* field = new QDateTimeEdit(&window);
                // Field, starting value and expected value are all in UTC, so the machine's time
                // zone and its clock changes have no part in the comparison.
                field->setTimeSpec(Qt::UTC);
                DateForms::setUp(*field, true);
                const QDateTime before(QDate(2026, 12, 29), QTime(9, 30), Qt::UTC);
                field->setDateTime(before);
                field->setMinimumWidth(300);
                column->addWidget(field);
                auto* elsewhere = new QLineEdit(&window);
                column->addWidget(elsewhere);
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                auto* line = field->findChild<QLineEdit*>();
                const QString text = line->text();
                // The year is looked up in the shown text because its position depends on the
                // language. If the text holds no "2026", the next check fails before a pixel
                // position is computed from it.
                const qsizetype year = text.indexOf(QStringLiteral("2026"));
                QVERIFY2(year >= 0, qPrintable(name + text));
                // Where the line edit draws its text: its own margin inside the field's frame.
                line->setCursorPosition(0);
                // With the cursor before the first character, the centre of its rectangle is the x
                // at which the text begins, in the line edit's own coordinates.
                const int left =
                    line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
                const QFontMetrics metrics = line->fontMetrics();
                // If the year begins at index 6, the end case measures the first 10 characters and
                // adds 1 pixel, just beyond the last digit; the start case measures the first 6
                // and adds 2, just inside the first digit.
                const int x = left + (atEnd ? metrics.horizontalAdvance(text.left(year + 4)) + 1
                                            : metrics.horizontalAdvance(text.left(year)) + 2);
                field->activateWindow();
                QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
                QTRY_VERIFY2(field->hasFocus(), qPrintable(name));
                QTRY_VERIFY2(line->hasSelectedText(), qPrintable(name));
                // Checked before typing, so a click that selected the wrong part is told apart
                // from digits that were taken wrongly.
                QCOMPARE(field->currentSection(), QDateTimeEdit::YearSection);
                QTest::keyClicks(field, QStringLiteral("2024"));
                elsewhere->setFocus();
                QTRY_VERIFY2(elsewhere->hasFocus(), qPrintable(name));
                // Only the year may differ from the start: 29 December and 9:30 have to survive
                // both the typing and the loss of focus.
                QVERIFY2(field->dateTime() == QDateTime(QDate(2024, 12, 29), QTime(9, 30), Qt::UTC),
                         qPrintable(name + QStringLiteral(": ") + field->text()));
            }
        }
    }

    // Unlike the date-only test, the click is aimed at a named piece of the shown text, so time
    // parts can be hit as well. Eight full digits typed into the hour must be read as a date, not
    // as an hour followed by leftovers.
    void aWholeDateTypedIntoADateAndTimeFieldKeepsTheTime() {
        // The diver clicks on any part of a date and time field, date or time, and types a
        // whole date in the shown order: the field takes that date and keeps its time of day.
        // A part typed alone still changes that part only.
        struct Case {
            const char* name;
            const char* language;
            const char* clickedOn; ///< the shown text of the part clicked, first occurrence
            const char* typed;
            QDateTime expected;
        };
        const QTime time(9, 35);
        // All cases start from 10 January 2026, 9:35. "04202026" typed on the hour gives 20 April
        // 2026 and still 9:35, whereas "11" typed on the hour gives 11:35 on the same day. The
        // search texts pick out different parts because only their first occurrence is used.
        const Case cases[] = {
            {"year, digits only", "en", "2026", "04202026", QDateTime(QDate(2026, 4, 20), time)},
            {"day, digits only", "en", "10", "04202026", QDateTime(QDate(2026, 4, 20), time)},
            {"hour, digits only", "en", "9:", "04202026", QDateTime(QDate(2026, 4, 20), time)},
            {"month, digits only", "en", "01", "04202026", QDateTime(QDate(2026, 4, 20), time)},
            {"year, with separators", "en", "2026", "4/20/2026",
             QDateTime(QDate(2026, 4, 20), time)},
            {"month, day first", "ru", ".01.", "21122026", QDateTime(QDate(2026, 12, 21), time)},
            {"year, day first", "ru", "2026", "21.12.2026", QDateTime(QDate(2026, 12, 21), time)},
            {"minute, day first", "de", "35", "21122026", QDateTime(QDate(2026, 12, 21), time)},
            {"hour alone", "ru", "9:", "11", QDateTime(QDate(2026, 1, 10), QTime(11, 35))},
            {"minute alone", "en", "35", "05", QDateTime(QDate(2026, 1, 10), QTime(9, 5))},
            {"day alone", "en", "10", "07", QDateTime(QDate(2026, 1, 7), time)},
        };
        for (const auto& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QString name = QString::fromLatin1(c.name) + QStringLiteral(" (") +
                                 QString::fromLatin1(c.language) + QStringLiteral(")");
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* field = new QDateTimeEdit(&window);
            field->setTimeSpec(Qt::UTC);
            DateForms::setUp(*field, true);
            field->setCalendarPopup(true);
            field->setDateTime(QDateTime(QDate(2026, 1, 10), time, Qt::UTC));
            field->setMinimumWidth(300);
            column->addWidget(field);
            auto* elsewhere = new QLineEdit(&window);
            column->addWidget(elsewhere);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            auto* line = field->findChild<QLineEdit*>();
            const QString text = line->text();
            qsizetype part = text.indexOf(QString::fromLatin1(c.clickedOn));
            QVERIFY2(part >= 0, qPrintable(name + QStringLiteral(": ") + text));
            // A search text may begin with a separator to make it distinct. If ".01." is found at
            // index 2 of "10.01.2026", the click moves on to index 3, the first digit of the
            // month.
            if (!QChar(text[part]).isDigit()) {
                ++part;
            }
            line->setCursorPosition(0);
            const int left = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            const QFontMetrics metrics = line->fontMetrics();
            // Inside the part's first digit.
            const int x = left + metrics.horizontalAdvance(text.left(part)) +
                          metrics.horizontalAdvance(text.mid(part, 1)) / 2;
            field->activateWindow();
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(x, line->height() / 2));
            QTRY_VERIFY2(field->hasFocus(), qPrintable(name));
            QTRY_VERIFY2(line->hasSelectedText(), qPrintable(name));
            QTest::keyClicks(field, QString::fromLatin1(c.typed));
            elsewhere->setFocus();
            QTRY_VERIFY2(elsewhere->hasFocus(), qPrintable(name));
            // The table's values carry the default local time spec. Only their date and clock time
            // are taken and rebuilt in UTC, because QDateTime compares instants and the field
            // works in UTC.
            const QDateTime expected(c.expected.date(), c.expected.time(), Qt::UTC);
            QVERIFY2(field->dateTime() == expected,
                     qPrintable(name + QStringLiteral(": ") + field->text()));
        }
    }

    // The date is typed in two stretches: "0" goes to the open calendar, and "3152020" goes to the
    // field after the calendar has closed. Together they must read as 03152020, so the first digit
    // may not be lost or start a separate entry.
    void digitsTypedIntoTheDroppedCalendarGoToTheField() {
        const ostrakel::tests::ScopedLanguage language("en");
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* field = new QDateEdit(&window);
        field->setCalendarPopup(true);
        DateForms::setUp(*field, false);
        field->setDate(QDate(2026, 12, 31));
        column->addWidget(field);
        auto* elsewhere = new QLineEdit(&window);
        column->addWidget(elsewhere);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // A calendar left dropped down by a failure closes with the test.
        const std::unique_ptr<QWidget, void (*)(QWidget*)> closing(field, [](QWidget* w) {
            // This deleter frees nothing; the window owns the field. It only hides the popup,
            // which is a window of its own. As the guard is declared after the window, it runs
            // while the field still exists, also when a failed check returns early.
            if (auto* dropped = static_cast<QDateEdit*>(w)->calendarWidget()) {
                dropped->window()->hide();
            }
        });
        // The arrow at the field's end drops the calendar down.
        QTest::mouseClick(field, Qt::LeftButton, {},
                          QPoint(field->width() - 6, field->height() / 2));
        QTRY_VERIFY(field->calendarWidget()->isVisible());
        // The key is sent to whichever widget holds the focus once the calendar is open. The check
        // after it makes sure that this is not the field itself, which would bypass the path under
        // test.
        QWidget* calendar = QApplication::focusWidget();
        QVERIFY(calendar != nullptr && calendar != field);
        QTest::keyClick(calendar, Qt::Key_0);
        // The digit itself has to close the calendar and hand the focus back. The remaining digits
        // are typed only after both have happened.
        QTRY_VERIFY(!field->calendarWidget()->isVisible());
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("3152020"));
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(field->date(), QDate(2020, 3, 15));
    }

    // Goes through the cases in each language offered, with a fresh field for each, and pastes
    // with the keyboard. Text that is no date, or one out of range, must leave the old value
    // untouched.
    void aPastedDateIsReadInTheShownFormOrIso() {
        struct Case {
            const char* name;
            // Chooses between a date-only and a date and time form, both for the field and for the
            // text generated when nothing is given to paste.
            bool withTime;
            QString pasted; // empty: the shown form of `expected`
            QDateTime expected;
        };
        // The time of 8:30 matters even where the field shows a date only: a pasted date replaces
        // the day, and the hidden time has to stay.
        const QDateTime before(QDate(2026, 6, 1), QTime(8, 30));
        // The shown-form cases use 2 January 2027, whose day and month could be swapped: reading
        // it in the wrong order gives 1 February 2027 and fails. The last three cases expect the
        // starting value, so 30 February is not rolled over into March and 1700 is not moved up to
        // the minimum.
        const Case cases[] = {
            {"iso date", false, QStringLiteral("2026-12-31"),
             QDateTime(QDate(2026, 12, 31), QTime(8, 30))},
            {"iso date with blanks", false, QStringLiteral(" 2026-12-31\n"),
             QDateTime(QDate(2026, 12, 31), QTime(8, 30))},
            {"shown date", false, {}, QDateTime(QDate(2027, 1, 2), QTime(8, 30))},
            {"iso date into a time field keeps the time", true, QStringLiteral("2026-12-31"),
             QDateTime(QDate(2026, 12, 31), QTime(8, 30))},
            {"iso date and time", true, QStringLiteral("2026-12-31T21:09"),
             QDateTime(QDate(2026, 12, 31), QTime(21, 9))},
            {"iso with a blank", true, QStringLiteral("2026-12-31 21:09"),
             QDateTime(QDate(2026, 12, 31), QTime(21, 9))},
            {"shown date and time", true, {}, QDateTime(QDate(2027, 1, 2), QTime(7, 5))},
            {"no date", false, QStringLiteral("tomorrow"), before},
            {"no such day", false, QStringLiteral("2026-02-30"), before},
            {"before the field's range", false, QStringLiteral("1700-01-01"), before},
        };
        const std::string was = ostrakel::I18n::language();
        for (const auto& entry : ostrakel::I18n::languages) {
            const std::string language(entry.code);
            // Set before the field is set up and before the shown form is generated below, so both
            // follow the same language.
            ostrakel::I18n::setLanguage(language);
            for (const auto& c : cases) {
                const QString name = QString::fromStdString(language) + QStringLiteral(": ") +
                                     QString::fromLatin1(c.name);
                QWidget window;
                auto* field = new QDateTimeEdit(&window);
                field->setTimeSpec(Qt::UTC);
                DateForms::setUp(*field, c.withTime);
                // Gives the out-of-range case a definite lower end: 1 January 1700 lies before it.
                field->setMinimumDate(QDate(1900, 1, 1));
                field->setDateTime(QDateTime(before.date(), before.time(), Qt::UTC));
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                field->setFocus();
                QTRY_VERIFY(field->hasFocus());
                const QDateTime expected(c.expected.date(), c.expected.time(), Qt::UTC);
                QString pasted = c.pasted;
                if (pasted.isEmpty()) {
                    // The text is made by DateForms from the expected value, so this case tests
                    // that a date in the shown form can be pasted back in.
                    pasted = c.withTime ? DateForms::dateTime(c.expected)
                                        : DateForms::date(c.expected.date());
                }
                // Confirms that setting up the form, also a date-only one, has kept 8:30. A wrong
                // time after the paste is then due to the paste.
                QVERIFY2(field->dateTime().time() == before.time(),
                         qPrintable(name + field->text()));
                QGuiApplication::clipboard()->setText(pasted);
                // Sends the platform's own paste shortcut. The value is compared straight away,
                // without leaving the field, so the paste must be applied at once.
                QTest::keySequence(field, QKeySequence::Paste);
                QVERIFY2(field->dateTime() == expected,
                         qPrintable(name + QStringLiteral(" «") + pasted + QStringLiteral("»: ") +
                                    field->text()));
            }
        }
        ostrakel::I18n::setLanguage(was);
    }

    // Follows typed digits through the wrapping field: they go into its inner picker and have to
    // come out both in value() and in the valueChanged signal, as the same ISO date.
    void aTripDateFieldKeepsWhatIsTyped() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto& field = *new LocalDateField(QStringLiteral("Start"), "UTC", true, &window);
        column->addWidget(&field);
        field.setValue("2026-12-29");
        std::string last;
        // Connected after the starting value is set, so what is recorded here comes from the
        // typing.
        connect(&field, &LocalDateField::valueChanged, &field,
                [&](const std::string& value) { last = value; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click lands on the first part and "07" is expected to become the day, so this relies
        // on the field showing the day first. No language is chosen in this test.
        clickAndType(field.picker(), QStringLiteral("07"));
        QCOMPARE(field.value(), std::string("2026-12-07"));
        QCOMPARE(last, std::string("2026-12-07"));
    }

    // Each case runs on two fields in one window, the picker inside a LocalDateField and a plain
    // QDateTimeEdit. The time is checked twice, right after the keys and again after the focus has
    // left.
    void aTypedDayHalfIsTheOneKept() {
        // A letter typed into the AM/PM part is that half of the day at once, and stays so when
        // the field is left: in a trip's times and in a plain time field alike, in every
        // language whose clock has such a part.
        const std::string was = ostrakel::I18n::language();
        // Counts the cases that ran. Languages without an AM/PM part are skipped, so without this
        // count the test would pass even if all of them were skipped.
        int tried = 0;
        for (const auto& entry : ostrakel::I18n::languages) {
            const std::string language(entry.code);
            ostrakel::I18n::setLanguage(language);
            // In Qt's format strings "ap" or "AP" stands for the half of the day: "h:mm AP" is
            // taken, while "HH:mm" is passed over.
            if (!DateForms::dateTimePattern().contains(QLatin1String("ap"), Qt::CaseInsensitive)) {
                continue;
            }
            // Read after the language is set. The letters to type come from this locale, so the
            // table below is built anew for each language.
            const QLocale shown = DateForms::locale();
            struct Case {
                const char* name;
                QString typed;
                QTime from;
                QTime expected;
            };
            // The clock reading stays and only the half changes: 20:30 with the AM letter becomes
            // 8:30. The noon case covers hour 0, shown as 12: 0:05 with the PM letter becomes
            // 12:05. When the word is typed whole, the letters after the first must not undo the
            // change.
            const Case cases[] = {
                {"am typed into pm", shown.amText().left(1), QTime(20, 30), QTime(8, 30)},
                {"am typed lower case", shown.amText().left(1).toLower(), QTime(20, 30),
                 QTime(8, 30)},
                {"pm typed into am", shown.pmText().left(1), QTime(8, 30), QTime(20, 30)},
                {"pm typed into noon hour", shown.pmText().left(1), QTime(0, 5), QTime(12, 5)},
                {"am typed into am", shown.amText().left(1), QTime(8, 30), QTime(8, 30)},
                {"am spelt whole", shown.amText(), QTime(20, 30), QTime(8, 30)},
                {"pm spelt whole, lower case", shown.pmText().toLower(), QTime(8, 30),
                 QTime(20, 30)},
            };
            for (const auto& c : cases) {
                const QString name = QString::fromStdString(language) + QStringLiteral(": ") +
                                     QString::fromLatin1(c.name);
                QWidget window;
                auto* column = new QVBoxLayout(&window);
                auto& trip = *new LocalDateField(QStringLiteral("Departs"), "UTC", false, &window);
                column->addWidget(&trip);
                auto* plain = new QDateTimeEdit(&window);
                plain->setTimeSpec(Qt::UTC);
                DateForms::setUp(*plain, true);
                column->addWidget(plain);
                auto* elsewhere = new QLineEdit(&window);
                column->addWidget(elsewhere);
                const QDate day(2026, 12, 29);
                // The field takes an ISO date, a "T" and a 24-hour time, for instance
                // "2026-12-29T20:30", whatever form it shows.
                trip.setValue(day.toString(Qt::ISODate).toStdString() + "T" +
                              c.from.toString(QStringLiteral("HH:mm")).toStdString());
                plain->setDateTime(QDateTime(day, c.from, Qt::UTC));
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                for (QDateTimeEdit* field : {trip.picker(), plain}) {
                    // Makes sure the starting time arrived in the field, so a case whose start and
                    // result are equal cannot pass by accident.
                    QVERIFY2(field->dateTime().time() == c.from, qPrintable(name));
                    field->setFocus();
                    QTRY_VERIFY(field->hasFocus());
                    // Selects the AM/PM part directly instead of by a click, as its place in the
                    // text varies with the language.
                    field->setCurrentSection(QDateTimeEdit::AmPmSection);
                    QTest::keyClicks(field, c.typed);
                    QVERIFY2(field->dateTime().time() == c.expected,
                             qPrintable(name + QStringLiteral(": ") + field->text()));
                    elsewhere->setFocus();
                    QTRY_VERIFY(elsewhere->hasFocus());
                    // Compares the date too, so leaving the field may neither turn the half back
                    // nor move the day.
                    QVERIFY2(field->dateTime() == QDateTime(day, c.expected, Qt::UTC),
                             qPrintable(name + QStringLiteral(" after leaving: ") + field->text()));
                }
                // Only the beginning is compared, up to the minutes; anything value() adds after
                // them is not checked. This shows that the typed half reached the stored value and
                // not just the picker.
                QVERIFY2(
                    QString::fromStdString(trip.value())
                        .startsWith(day.toString(Qt::ISODate) + QLatin1Char('T') +
                                    c.expected.toString(QStringLiteral("HH:mm"))),
                    qPrintable(name + QStringLiteral(": ") + QString::fromStdString(trip.value())));
                ++tried;
            }
        }
        ostrakel::I18n::setLanguage(was);
        // Fails if no language offered had an AM/PM part, since nothing would have been tested
        // then.
        QVERIFY(tried > 0);
    }
};

TREVANOR_QT_MAIN(trevanor::tests::date_typing_test::DateTypingTest)

} // namespace trevanor::tests::date_typing_test

#include "date_typing_test.moc"
