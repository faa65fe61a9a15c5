// A date typed into a trip's End out of its shown form is refused beside the field: the last
// good date stays (the start's day for an End just added), no year 0000 is ever shown, and the
// field takes the next entry.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "tests/trevanor/trips/trip_editor_rig.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/trip_editors.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <utility>

namespace trevanor::tests::trip_end_typing_test {

using namespace trevanor;
using namespace trevanor::tests::trip_editor_rig;

namespace {

/// Each of them once into the day-or-month part the click lands in, the field's first.
const char* const badForms[] = {
    "31.02.2026", // no 31 February
    "2026-13-01", // another order, a month 13
    "31.04.2026", // no 31 April
    "abc",        // letters
    "12.0",       // cut short: a month 0
    "15.03.20",   // cut short: a year of two digits
    "29.02.2025", // no 29 February that year
};

/// The refusal said of `picker`: it lies beside the field, on what holds it.
QLabel* refusalOf(QDateTimeEdit* picker) {
    return picker->parentWidget()->findChild<QLabel*>("dateTyping.refused",
                                                      Qt::FindDirectChildrenOnly);
}

} // namespace

class TripEndTypingTest : public QObject {
    Q_OBJECT

private slots:
    void aBadEntryKeepsTheLastGoodDate() {
        struct Locale {
            const char* language;
            QString good; ///< 15 March 2026 in the shown form
        };
        const Locale locales[] = {{"en", QStringLiteral("03/15/2026")},
                                  {"ru", QStringLiteral("15.03.2026")}};
        for (const auto& locale : locales) {
            const ostrakel::tests::ScopedLanguage language(locale.language);
            for (const bool added : {true, false}) {
                for (const char* typed : badForms) {
                    for (const bool byTab : {true, false}) {
                        const QByteArray where = QByteArray(locale.language) + " " + typed +
                                                 (added ? " (End just added)" : " (End stored)") +
                                                 (byTab ? " Tab" : " focus elsewhere");
                        EditorRig rig;
                        auto trip = stored();
                        trip.startDate = "2026-03-10";
                        trip.endDate = added ? "" : "2026-03-20";
                        QVERIFY(rig.book->upsert(trip));
                        TripEditor editor(*rig.ui, trip, {});
                        editor.show();
                        QVERIFY(QTest::qWaitForWindowActive(&editor));
                        auto* end = editor.findChild<LocalDateField*>("trip-end");
                        QVERIFY2(end, where.constData());
                        auto* name = editor.findChild<QLineEdit*>("trip-name");
                        QVERIFY2(name, where.constData());
                        if (added) {
                            end->addButton()->click();
                        }
                        const std::string good = added ? "2026-03-10" : "2026-03-20";
                        QCOMPARE(end->value(), good);
                        QDateTimeEdit* picker = end->picker();
                        const QString goodShown = picker->text();
                        auto* line = picker->findChild<QLineEdit*>();
                        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
                        QTRY_VERIFY2(picker->hasFocus() && line->hasSelectedText(),
                                     where.constData());
                        for (const QChar c : QString::fromLatin1(typed)) {
                            QTest::keyClick(line, c.toLatin1());
                            QVERIFY2(picker->date().year() >= 1000, where.constData());
                            QVERIFY2(!picker->text().contains(QLatin1String("0000")),
                                     where.constData());
                        }
                        // Said as the entry is left, beside the field, and still said once the
                        // focus has gone on: the good date put back alone does not tell.
                        if (byTab) {
                            QTest::keyClick(line, Qt::Key_Tab);
                        }
                        name->setFocus(Qt::TabFocusReason);
                        QTRY_VERIFY2(!picker->hasFocus(), where.constData());
                        QCOMPARE(end->value(), good);
                        QCOMPARE(editor.draft().endDate, good);
                        QVERIFY2(picker->text() == goodShown, qPrintable(picker->text()));
                        auto* refusal = refusalOf(picker);
                        QVERIFY2(refusal && refusal->isVisible(), where.constData());
                        QCOMPARE(refusal->toolTip(), QString::fromStdString(ostrakel::I18n::text(
                                                         ostrakel::TripText::badDate)));

                        // The field takes the next entry, and the refusal goes with it.
                        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
                        QTRY_VERIFY2(picker->hasFocus() && line->hasSelectedText(),
                                     where.constData());
                        QTest::keyClicks(line, locale.good);
                        QTest::keyClick(line, Qt::Key_Tab);
                        QCOMPARE(end->value(), std::string("2026-03-15"));
                        QVERIFY2(!refusal->isVisible(), where.constData());
                    }
                }
            }
        }
    }

    void aGoodEntryCutShortOfItsLastPartsIsTaken() {
        // A day typed alone, or a month of one digit, is that date: only a bad one is refused.
        struct Case {
            const char* language;
            const char* typed;
            const char* expected;
        };
        const Case cases[] = {{"ru", "07", "2026-03-07"},
                              {"ru", "7.4", "2026-04-07"},
                              {"en", "4/7", "2026-04-07"},
                              {"en", "12", "2026-12-20"}};
        for (const auto& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QByteArray where = QByteArray(c.language) + " " + c.typed;
            EditorRig rig;
            auto trip = stored();
            trip.startDate = "2026-03-10";
            trip.endDate = "2026-03-20";
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            auto* end = editor.findChild<LocalDateField*>("trip-end");
            auto* line = end->picker()->findChild<QLineEdit*>();
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
            QTRY_VERIFY2(end->picker()->hasFocus() && line->hasSelectedText(), where.constData());
            QTest::keyClicks(line, QString::fromLatin1(c.typed));
            QTest::keyClick(line, Qt::Key_Tab);
            QVERIFY2(end->value() == c.expected,
                     (where + " gave " + QByteArray::fromStdString(end->value())).constData());
            auto* refusal = refusalOf(end->picker());
            QVERIFY2(!refusal || !refusal->isVisible(), where.constData());
        }
    }

    void anEndTypedKeyByKeyIsJudgedWholeAndMovesNothing() {
        // Typed part by part, the End passed through days before the start: the "before the
        // start" line came for a moment and the rows below jumped while the good date was
        // still being typed.
        struct Case {
            const char* language;
            QString typed;
            std::string taken;
            bool before; ///< the whole entry lies before the start
        };
        const Case cases[] = {
            {"en", QStringLiteral("03/15/2026"), "2026-03-15", false},
            {"en", QStringLiteral("03/05/2026"), "2026-03-05", true},
            // A later year's date: its month, typed before the year, lies before the start.
            {"en", QStringLiteral("02/28/2027"), "2027-02-28", false},
            {"ru", QStringLiteral("28.02.2027"), "2027-02-28", false},
            {"ru", QStringLiteral("15.03.2026"), "2026-03-15", false},
            {"ru", QStringLiteral("05.03.2026"), "2026-03-05", true},
        };
        for (const auto& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            const QByteArray where = QByteArray(c.language) + " " + c.typed.toUtf8();
            EditorRig rig;
            auto trip = stored();
            trip.startDate = "2026-03-10";
            trip.endDate = "2026-03-20";
            QVERIFY(rig.book->upsert(trip));
            TripEditor editor(*rig.ui, trip, {});
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            auto* end = editor.findChild<LocalDateField*>("trip-end");
            auto* zone = editor.findChild<QWidget*>("trip-zone");
            auto* notes = editor.findChild<QWidget*>("trip-notes");
            QVERIFY2(end && zone && notes, where.constData());
            auto* line = end->picker()->findChild<QLineEdit*>();
            QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
            QTRY_VERIFY2(end->picker()->hasFocus() && line->hasSelectedText(), where.constData());
            QLabel* said = editor.endBeforeStart();
            const auto places = [&] {
                return std::pair{zone->mapToGlobal(QPoint(0, 0)), notes->mapToGlobal(QPoint(0, 0))};
            };
            const auto before = places();
            QVERIFY2(staysStill(
                         zone,
                         [&] {
                             for (const QChar key : c.typed) {
                                 QVERIFY2(!said->isVisible(), where.constData());
                                 QTest::keyClick(line, key.toLatin1());
                                 QCoreApplication::sendPostedEvents();
                                 QCoreApplication::processEvents();
                                 QVERIFY2(places() == before, where.constData());
                             }
                         },
                         [&] { return end->value() == c.taken && !end->typing(); },
                         QString::fromUtf8(where)),
                     where.constData());
            // The whole entry is judged at once, the field still in hand.
            QTRY_VERIFY2(said->isVisible() == c.before, where.constData());
            QVERIFY2(end->picker()->hasFocus(), where.constData());
            QCOMPARE(places(), before);
        }
    }
};

TREVANOR_QT_MAIN(TripEndTypingTest)

} // namespace trevanor::tests::trip_end_typing_test

#include "trip_end_typing_test.moc"
