// Number fields: typed text in the user's locale, refusals with their message, the commit
// clamp, imperial display, whole-number clamping, cylinder sizes and units kept on one line.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/texts/interface_language.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../controls/controls_gallery.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>

namespace trevanor::tests::number_fields_test {

using namespace trevanor;
using ostrakel::UnitQuantity;
using ostrakel::UnitSystem;

namespace {

// Unitless options with step 1, for tests about the number itself. No quantity is set, so
// switching units cannot change what such a field shows, and `digits` defaults to 0, so 45 reads
// "45".
NumField::Options plain(double lower, double upper, int digits = 0) {
    return {.label = "Value",
            .format = {.step = 1, .lower = lower, .upper = upper, .digits = digits},
            .width = 80};
}

// Depth options kept in metres whatever the display. The bounds are metric too: in feet, 300 m is
// 984.25, which is why 984 is accepted and 985 refused in the imperial test.
NumField::Options depth() {
    return {.label = "Depth",
            .format =
                {.step = 3, .lower = 0, .upper = 300, .digits = 0, .quantity = UnitQuantity::depth},
            .width = 64};
}

/// Types `text` over the field's text and presses Return (or moves the focus away).
void type(QLineEdit* edit, const QString& text, bool pressReturn = true) {
    // Selecting all makes the first key replace the old text instead of adding to it. QTest sends
    // keys straight to the widget, so this also works on fields that were never shown.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    if (pressReturn) {
        // Return makes QLineEdit emit both returnPressed and editingFinished. Tests that expect
        // one valueEdited after this call therefore also check that a single Return does not write
        // the number twice.
        QTest::keyClick(edit, Qt::Key_Return);
    } else {
        // The signal is raised by hand, so the field takes its leave-the-field path while the
        // focus really stays on the edit. Tests that need the focus elsewhere must move it
        // themselves afterwards.
        emit edit->editingFinished();
    }
}

} // namespace

// QtTest runs the private slots as separate tests, with init() before each of them, so a new test
// has to be a private slot. Most tests build a field, type through type() and then compare four
// things: the held value, the text shown, the refusal message and how often the field reported an
// edit. The later ones put fields in a real window and check where the refusal note lies.
class NumberFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // Language, unit system and default locale are process-wide, and several tests change them.
    // Setting all three before each test keeps a German or imperial test from altering the next
    // one, even if it failed halfway and returned early.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(UnitSystem::metric);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void anUnknownNumberShowsItsHintNotAPlaceholderNumber() {
        NumField field(plain(0, 300), 0);
        // The stem becomes the field's object name and the prefix of its parts' names, such as
        // "t.err", ".ring", ".plus" and ".minus". Tests find the parts by these names, so renaming
        // a part breaks the lookups.
        field.setStem("t");
        QSignalSpy edited(&field, &NumField::valueEdited);
        field.setUnknown(QStringLiteral("depth?"));
        QVERIFY(field.unknown());
        QVERIFY(field.lineEdit()->text().isEmpty());
        QCOMPARE(field.lineEdit()->placeholderText(), QStringLiteral("depth?"));
        // Return on the empty field neither invents a number nor writes one.
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        // The spy was created before setUnknown(), so a count of 0 shows that neither becoming
        // unknown nor pressing Return reports an edit.
        QCOMPARE(edited.count(), 0);
        QVERIFY(field.lineEdit()->text().isEmpty());
        type(field.lineEdit(), "20");
        QCOMPARE(edited.count(), 1);
        // Typing a number is enough to end the unknown state; the test makes no separate call to
        // clear it.
        QVERIFY(!field.unknown());
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("20"));
    }

    void theRefusalsRingGoesWithItsNote() {
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        auto* field = new NumField(plain(5, 300), 30, &page);
        field->setStem("minutes");
        auto* other = new QLineEdit(&page);
        column->addWidget(field);
        column->addWidget(other);
        page.show();
        // isVisible() is true only when all the ancestors are shown as well, so the window has to
        // be up before the ring or the note can be checked.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // The ring is looked up under the field but the note under the page, because the note may
        // be parented outside its field. Both lookups succeed before any refusal, so the parts
        // exist in advance and are merely shown and hidden.
        auto* ring = field->findChild<QWidget*>(QStringLiteral("minutes.ring"));
        auto* note = page.findChild<QLabel*>(QStringLiteral("minutes.err"));
        QVERIFY(ring && note);
        field->lineEdit()->setFocus();
        type(field->lineEdit(), "999");
        // 999 is above 300, so the field puts its own 30 back as soon as the text is committed.
        // The note and the ring are then what is left to tell the user that something was refused.
        QCOMPARE(field->lineEdit()->text(), QStringLiteral("30"));
        // QTRY_VERIFY keeps the event loop running until the note appears. The ring is then
        // checked without waiting, so it must already be up by the time the note is.
        QTRY_VERIFY(note->isVisible());
        QVERIFY(ring->isVisible());
        // The diver goes on elsewhere: the note is let go, and the outline with it, since the
        // field shows its own 30 again.
        QTest::mouseClick(other, Qt::LeftButton);
        QTRY_VERIFY(!note->isVisible());
        QVERIFY(!ring->isVisible());
        // Refused again: both come back.
        field->lineEdit()->setFocus();
        type(field->lineEdit(), "999");
        QTRY_VERIFY(note->isVisible());
        QVERIFY(ring->isVisible());
    }

    // Follows one message through its life: set by a refusal, kept through refresh() and through
    // setting the same number, cleared by a different number from code or from typing.
    void refusalKeepsTheNumberAndExplainsIt() {
        NumField field(plain(0, 300), 45);
        field.setStem("t");
        QSignalSpy edited(&field, &NumField::valueEdited);
        type(field.lineEdit(), "350");
        QCOMPARE(edited.count(), 0);
        QCOMPARE(field.value(), 45.0);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("45"));
        // The message has three parts: the text as typed, the allowed range and the number kept.
        // The comparison is exact, so quotation marks, dash and spacing all count.
        QCOMPARE(field.rejected(),
                 QStringLiteral("“350” not accepted (allowed from 0 to 300) — kept 45"));
        // A screen reader hears the refusal, which names the range too.
        QCOMPARE(field.lineEdit()->accessibleDescription(), field.rejected());

        // A number changed by a unit switch alone keeps the message; a new number clears it.
        field.refresh();
        QVERIFY(!field.rejected().isEmpty());
        QCOMPARE(field.lineEdit()->accessibleDescription(), field.rejected());
        // 45 is the number already held, so nothing has changed and the message stays. 50 differs,
        // which makes the message about "kept 45" out of date, and it goes.
        field.setValue(45);
        QVERIFY(!field.rejected().isEmpty());
        field.setValue(50);
        QVERIFY(field.rejected().isEmpty());
        // With no refusal to report, the accessible description goes back to the plain range
        // instead of becoming empty.
        QCOMPARE(field.lineEdit()->accessibleDescription(), QStringLiteral("from 0 to 300"));

        // An accepted number clears it too and is written once.
        type(field.lineEdit(), "400");
        QVERIFY(!field.rejected().isEmpty());
        type(field.lineEdit(), "120");
        QVERIFY(field.rejected().isEmpty());
        // This count covers the whole test: the refusals of 350 and 400 and both setValue() calls
        // reported nothing, and 120 is the single edit. Owners can set a value from code without
        // hearing it back as user input.
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toDouble(), 120.0);
    }

    void nonFiniteOrHugeTextNeverReachesAnInteger() {
        NumField field(plain(0, 300), 45);
        QSignalSpy edited(&field, &NumField::valueEdited);
        // Text that gives no finite number is dropped without a message, and the old number
        // returns. 1e400 belongs here because it exceeds the range of a double, about 1.8e308.
        for (const char* text : {"nan", "inf", "-inf", "1e400", "abc", ""}) {
            type(field.lineEdit(), QString::fromLatin1(text));
            QVERIFY2(field.rejected().isEmpty(), text);
            QCOMPARE(field.lineEdit()->text(), QStringLiteral("45"));
        }
        // 1e30 is a finite number, so unlike 1e400 it is read, found outside 0 to 300 and refused
        // in words.
        type(field.lineEdit(), "1e30");
        QCOMPARE(field.rejected(),
                 QStringLiteral("“1e30” not accepted (allowed from 0 to 300) — kept 45"));
        QCOMPARE(edited.count(), 0);
        QCOMPARE(field.value(), 45.0);

        // A whole-number field refuses beyond its range as the decimal one does, in words,
        // keeping its number; a fraction inside it is taken whole.
        IntField whole({.label = "O₂", .lower = 5, .upper = 100, .unit = "%"}, 21);
        whole.setStem("w");
        QSignalSpy wrote(&whole, &IntField::valueEdited);
        type(whole.lineEdit(), "2000");
        QCOMPARE(whole.value(), 21);
        QCOMPARE(whole.lineEdit()->text(), QStringLiteral("21"));
        // The expected text goes through the same unbroken() helper, which ties "%" to its number.
        // Comparing with the plain literal would fail on the joining characters, although both
        // look alike on screen.
        QCOMPARE(whole.rejected(),
                 NumField::unbroken(QStringLiteral("“2000” not accepted (allowed from 5 to "
                                                   "100 %) — kept 21 %"),
                                    QStringLiteral("%")));
        auto* said = whole.findChild<QLabel*>(QStringLiteral("w.err"));
        // The field is never shown here, so isVisible() would be false whatever its state.
        // isVisibleTo() tells whether the label would show if the field did.
        QVERIFY(said && said->isVisibleTo(&whole));
        QCOMPARE(said->text(), whole.rejected());
        // This number and -1e300 fit a double but lie far outside an int, where converting first
        // would be undefined behaviour. The range therefore has to be checked before the
        // conversion.
        type(whole.lineEdit(), "99999999999999999999999");
        QCOMPARE(whole.value(), 21);
        type(whole.lineEdit(), "-1e300");
        QCOMPARE(whole.value(), 21);
        QVERIFY(!whole.rejected().isEmpty());
        type(whole.lineEdit(), "nan");
        QCOMPARE(whole.value(), 21);
        type(whole.lineEdit(), "abc");
        QCOMPARE(whole.lineEdit()->text(), QStringLiteral("21"));
        QCOMPARE(wrote.count(), 0);
        // 49.6 becomes 50, so a fraction is rounded to the nearest whole number; cutting it off
        // would give 49. It is also the one edit counted below, after all the refused and
        // unreadable texts.
        type(whole.lineEdit(), "49.6");
        QCOMPARE(whole.value(), 50);
        QVERIFY(whole.rejected().isEmpty());
        QVERIFY(!said->isVisibleTo(&whole));
        QCOMPARE(wrote.count(), 1);
    }

    // The two ways of committing differ for a number a hair above the bound. Both accept it, but
    // Return stores the bound itself while leaving the field stores the number as typed.
    void returnPullsATinyOvershootOntoTheBound() {
        NumField field(plain(0, 300, 2), 45);
        QSignalSpy edited(&field, &NumField::valueEdited);
        // The overshoot is 1e-10, small enough to be taken as in range rather than refused. The
        // next check uses a strict comparison because QCOMPARE on doubles is tolerant and would
        // not tell this value from 300 reliably.
        type(field.lineEdit(), "300.0000000001", false); // focus out: no clamp
        QCOMPARE(edited.count(), 1);
        QVERIFY(field.value() > 300);
        type(field.lineEdit(), "300.0000000001", true);
        QCOMPARE(edited.last().at(0).toDouble(), 300.0);
        QCOMPARE(field.value(), 300.0);

        // Leaving the field without typing never re-commits the rounded text.
        NumField litres(plain(0, 30, 1), 10.943);
        QSignalSpy untouched(&litres, &NumField::valueEdited);
        litres.lineEdit()->setFocus();
        emit litres.lineEdit()->editingFinished();
        QCOMPARE(untouched.count(), 0);
        QCOMPARE(litres.value(), 10.943);
    }

    void localeDecimalCommaInTheFieldAndInItsMessages() {
        // Two settings are needed: the default locale gives the decimal comma, and the language
        // gives the words and quotation marks of the message.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ostrakel::I18n::setLanguage("de");
        NumField field({.label = "Setpoint",
                        .format = {.step = 0.1, .lower = 0.5, .upper = 1.6, .digits = 2},
                        .width = 64},
                       2.5);
        // The starting value 2.5 is above the upper bound of 1.6, yet it is shown as it is. The
        // range is applied to typed text, not to the value a field is built with.
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("2,50"));
        type(field.lineEdit(), "1,35");
        QCOMPARE(field.value(), 1.35);
        type(field.lineEdit(), "1,75");
        // The field shows two decimals, but the message drops trailing zeros: the bound reads
        // "0,5", not "0,50".
        QCOMPARE(field.rejected(),
                 QStringLiteral("„1,75“ nicht übernommen (erlaubt von 0,5 bis 1,6) – bleibt 1,35"));
    }

    // A single comma or point is the decimal sign in any of these languages, so "12,5" typed in
    // English is 12.5. Outer spaces are ignored, as in " 3.25 ", while text with both signs,
    // "1,234.5", leaves the 7.5 in place.
    void eitherDecimalSignIsReadInEveryLanguage() {
        struct Case {
            const char* language;
            const char* typed;
            double value; ///< 7.5 stays when the text is not read
        } cases[] = {
            {"ru", "12.5", 12.5}, {"ru", "12,5", 12.5},   {"en", "12,5", 12.5},
            {"en", "12.5", 12.5}, {"de", " 3.25 ", 3.25}, {"en", "1,234.5", 7.5},
            {"ru", "1 234", 7.5}, {"en", "1e999", 7.5},   {"en", "nan", 7.5},
            {"en", "abc", 7.5},   {"en", "", 7.5},
        };
        for (const auto& c : cases) {
            // The language is set before the field is built, and a new field is made for each
            // case, so the starting 7.5 is fresh and no earlier input can carry over.
            trevanor::useInterfaceLanguage(c.language);
            NumField field(
                {.label = "Time", .format = {.step = 0.5, .lower = 0, .upper = 999, .digits = 2}},
                7.5);
            type(field.lineEdit(), QString::fromUtf8(c.typed));
            // Comparing with == is sound here because 12.5, 3.25 and 7.5 are exact in binary. The
            // message names the language and the typed text, since a failure inside the loop would
            // otherwise not say which case it was.
            QVERIFY2(
                field.value() == c.value,
                qPrintable(
                    QStringLiteral("%1 \"%2\": %3").arg(c.language, c.typed).arg(field.value())));
        }
        trevanor::useInterfaceLanguage("en");
    }

    void interfaceLanguageSetsTheFieldsDecimalSignWithoutGrouping() {
        const NumField::Options pressure{
            .label = "Pressure", .format = {.step = 1, .lower = 0, .upper = 5000}, .width = 64};
        const NumField::Options time{
            .label = "Time", .format = {.step = 0.5, .lower = 0, .upper = 999, .digits = 1}};
        // Here useInterfaceLanguage() alone has to change the decimal sign; the test does not
        // touch the default locale itself, unlike the German test above.
        trevanor::useInterfaceLanguage("de");
        QCOMPARE(NumField(time, 22.5).lineEdit()->text(), QStringLiteral("22,5"));
        // A group separator would be read back as a decimal sign in another language.
        QCOMPARE(NumField(pressure, 2901).lineEdit()->text(), QStringLiteral("2901"));
        trevanor::useInterfaceLanguage("en");
        QCOMPARE(NumField(time, 22.5).lineEdit()->text(), QStringLiteral("22.5"));
        QCOMPARE(NumField(pressure, 2901).lineEdit()->text(), QStringLiteral("2901"));
        trevanor::useInterfaceLanguage("zh-Hant");
        QCOMPARE(NumField(time, 22.5).lineEdit()->text(), QStringLiteral("22.5"));
    }

    void imperialDepthShowsWholeFeetAndStepsInTens() {
        // The unit system has to be set before the field is built for its first text to be in
        // feet. Values passed in and read back stay in metres throughout.
        ostrakel::Units::set(UnitSystem::imperial);
        NumField field(depth(), 30);
        field.setStem("d");
        // 30 m is 98.43 ft, shown as 98 because depth has no decimals.
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("98"));
        QSignalSpy edited(&field, &NumField::valueEdited);
        type(field.lineEdit(), "984");
        QCOMPARE(edited.count(), 1);
        // 984 ft is 299.9232 m, just inside the 300 m bound. 985 ft would be 300.228 m, so the
        // refusal below names 984 as the highest whole foot.
        QVERIFY(qAbs(field.value() - 984 * 0.3048) < 1e-9);
        type(field.lineEdit(), "985");
        // The unit stays on the number's line: a no-break space joins them.
        QVERIFY(field.rejected().startsWith(QStringLiteral("“985” not accepted (allowed from 0 "
                                                           "to 984\u00A0ft")));
        field.setValue(0);
        // The configured step is 3 m, but in feet the button moves by a round 10 ft, which is
        // 3.048 m. Converting the 3 m step instead would give uneven steps of about 9.84 ft.
        field.findChild<QToolButton*>("d.plus")->click();
        QVERIFY(qAbs(field.value() - 3.048) < 1e-9); // 10 ft
        QVERIFY(field.findChild<QToolButton*>("d.minus")->isEnabled());
        field.findChild<QToolButton*>("d.minus")->click();
        field.findChild<QToolButton*>("d.minus")->click();
        // The first press goes from 10 ft back to 0 and the second must do nothing. QCOMPARE
        // allows no tolerance against zero, so the value has to be exactly 0, not a small
        // remainder of the conversion.
        QCOMPARE(field.value(), 0.0); // the stepper stops at the range
    }

    void cylinderSizeInCubicFeetWritesLitres() {
        ostrakel::Units::set(UnitSystem::imperial);
        // Size is held in litres of water volume and shown as the free gas it takes at the fill
        // pressure: 11.1 × 207 / 28.3168 is 81.1, shown as 81 cubic feet.
        CylinderSizeField size({.label = "Size", .lowerLitres = 3, .upperLitres = 20}, 11.1, 207);
        size.setStem("cyl");
        QCOMPARE(size.field()->lineEdit()->text(), QStringLiteral("81"));
        QSignalSpy edited(&size, &CylinderSizeField::litresEdited);
        type(size.field()->lineEdit(), "80");
        QCOMPARE(edited.count(), 1);
        // The same relation backwards: 80 × 28.3168 / 207 is about 10.94 litres. The signal
        // carries this unrounded, so the stored size is not limited to the decimals on display.
        QVERIFY(qAbs(edited.at(0).at(0).toDouble() - 80 * 28.316846592 / 207) < 1e-9);

        // Without a fill pressure the field shows litres even in imperial units.
        size.setValue(11.1, 0);
        QCOMPARE(size.field()->lineEdit()->text(), QStringLiteral("11.1"));
        ostrakel::Units::set(UnitSystem::metric);
        size.setValue(12, 232);
        // Units::set() changes a global setting, and refresh() has the field redraw from it. In
        // cubic feet the same cylinder would read 98 (12 × 232 / 28.3168).
        size.refresh();
        QCOMPARE(size.field()->lineEdit()->text(), QStringLiteral("12.0"));
    }

    void aUnitNeverBreaksAcrossLines() {
        // Laid out one break opportunity per line, as at the narrowest width: the unit of the
        // label ("Swimming speed, ft/min") and of the unit box stays on one line.
        for (const char* language : {"ru", "de"}) {
            for (const UnitSystem system : {UnitSystem::imperial, UnitSystem::metric}) {
                ostrakel::I18n::setLanguage(language);
                ostrakel::Units::set(system);
                const QString unit =
                    QString::fromStdString(ostrakel::Units::label(UnitQuantity::speed));
                NumField field({.label = QString::fromStdString(ostrakel::I18n::text(
                                    ostrakel::TextId{1658}, unit.toStdString())),
                                .format = {.step = 1,
                                           .lower = 1,
                                           .upper = 100,
                                           .digits = 0,
                                           .quantity = UnitQuantity::speed},
                                .width = 56},
                               15);
                // Counts the labels that contain a slash. Requiring exactly two at the end, the
                // caption and the unit box, keeps the test from passing because the inner loop
                // found nothing to check.
                int seen = 0;
                for (const QLabel* label : field.findChildren<QLabel*>()) {
                    if (!label->text().contains(QLatin1Char('/'))) {
                        continue;
                    }
                    ++seen;
                    QTextLayout layout(label->text(), label->font());
                    layout.beginLayout();
                    QStringList lines;
                    for (QTextLine line = layout.createLine(); line.isValid();
                         line = layout.createLine()) {
                        // With a width of one pixel, each line takes the shortest piece the text
                        // can be broken into, so every permitted break shows up. The width must be
                        // set before the line's start and length are read.
                        line.setLineWidth(1);
                        // U+2060 is an invisible joiner that forbids a break. It is removed, and
                        // outer spaces trimmed, so that the piece can be compared with the plain
                        // unit.
                        lines << label->text()
                                     .mid(line.textStart(), line.textLength())
                                     .remove(QChar(0x2060))
                                     .trimmed();
                    }
                    layout.endLayout();
                    // If a break were allowed after the slash, the pieces would end in "ft/" and
                    // "min" and none would end in the whole "ft/min".
                    QVERIFY2(std::ranges::any_of(
                                 lines, [&](const QString& l) { return l.endsWith(unit); }),
                             qPrintable(language + QStringLiteral(": ") + lines.join(" | ")));
                }
                QCOMPARE(seen, 2);
            }
        }
    }

    // Covers the note's placement and then its life in one run: the steps build on each other,
    // each starting with the focus and refusal state the previous one left.
    void aRefusalLiesOverThePageAndMovesNothing() {
        // A scrolled form: the refused field, a neighbour, a button below, room to spare.
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* refused = new NumField(plain(0, 300), 45, page);
        refused->setStem("a");
        auto* next = new NumField(plain(0, 300), 10, page);
        next->setStem("b");
        auto* below = new QPushButton(QStringLiteral("Below"), page);
        auto* far = new QLineEdit(page);
        column->addWidget(refused);
        column->addWidget(next);
        column->addWidget(below);
        column->addWidget(far);
        column->addStretch(1);
        scroll->setWidget(page);
        outer->addWidget(scroll);
        window.resize(360, 400);
        window.show();
        window.activateWindow();
        // Waits for an active window, not just an exposed one, because the checks below depend on
        // which control has the keyboard focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Global positions reveal a shift at any level, including the page moving inside the
        // scroll area. They are taken before the refusal, so a note that took up layout space
        // would push the neighbours and be noticed.
        const auto where = [](const QWidget* w) { return w->mapToGlobal(QPoint(0, 0)); };
        const QPoint nextAt = where(next);
        const QPoint belowAt = where(below);
        QSignalSpy nextEdited(next, &NumField::valueEdited);

        // Left by Tab: the note stays while the focus is on the control it went to.
        type(refused->lineEdit(), "350", false);
        QTest::keyClick(refused->lineEdit(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QLabel* note = refused->note();
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->objectName(), QStringLiteral("a.err"));
        QCOMPARE(note->text(), refused->rejected());
        QCOMPARE(where(next), nextAt);
        QCOMPARE(where(below), belowAt);
        // Whole, inside what the view shows, over none of the page's controls: the next row
        // is in the way under the field and the view's edge above it, so it goes beside.
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        // The neighbour's plus button serves twice: the note must not cover it, and it is the
        // control pressed later on.
        auto* plus = next->findChild<QToolButton*>(QStringLiteral("b.plus"));
        for (const QWidget* control :
             {static_cast<QWidget*>(refused->lineEdit()), static_cast<QWidget*>(next->lineEdit()),
              static_cast<QWidget*>(plus), static_cast<QWidget*>(below),
              static_cast<QWidget*>(far)}) {
            // The note's geometry is relative to its own parent, so the control's rectangle is
            // mapped into that parent before the two are compared.
            QVERIFY2(!note->geometry().intersects(QRect(
                         control->mapTo(note->parentWidget(), QPoint(0, 0)), control->size())),
                     qPrintable(control->objectName()));
        }
        // The viewport's visible rectangle is expressed in the coordinates of the note's parent,
        // which lies inside the viewport. This way the check still holds when the page is
        // scrolled.
        const QRect view(note->parentWidget()->mapFrom(scroll->viewport(), QPoint(0, 0)),
                         scroll->viewport()->size());
        QVERIFY(view.contains(note->geometry()));
        QVERIFY(refused->lineEdit()->accessibleDescription().contains(QStringLiteral("350")));

        // A press elsewhere reaches its control, and the note goes.
        QTest::mouseClick(plus, Qt::LeftButton);
        // One edit shows that the press did its normal work on the neighbour, from 10 to 11,
        // instead of being used up to dismiss the note.
        QCOMPARE(nextEdited.count(), 1);
        QVERIFY(!note->isVisible());
        // The refusal itself stands until a number is taken.
        QVERIFY(!refused->rejected().isEmpty());

        // Refused again in the same words: said again. Typing answers it.
        type(refused->lineEdit(), "350");
        QVERIFY(note->isVisible());
        QTest::keyClicks(refused->lineEdit(), QStringLiteral("1"));
        QVERIFY(!note->isVisible());
        type(refused->lineEdit(), "350");
        QVERIFY(note->isVisible());
        // Focus on to the neighbour and past it: left for good.
        next->lineEdit()->setFocus();
        QVERIFY(note->isVisible());
        far->setFocus();
        QVERIFY(!note->isVisible());
        type(refused->lineEdit(), "120");
        QVERIFY(refused->rejected().isEmpty());
        QVERIFY(!note->isVisible());

        // The field's page goes: so does the note.
        const QPointer<QLabel> held(note);
        type(refused->lineEdit(), "350");
        delete refused;
        QVERIFY(!held);
    }

    void aRefusalAtTheFootOfTheViewGoesAboveTheField() {
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // The stretch comes before the field and presses it against the bottom edge, leaving the
        // free space above it.
        column->addStretch(1);
        auto* field = new NumField(plain(0, 300), 45, page);
        column->addWidget(field);
        scroll->setWidget(page);
        outer->addWidget(scroll);
        window.resize(300, 220);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint at = field->mapToGlobal(QPoint(0, 0));
        type(field->lineEdit(), "350");
        QLabel* note = field->note();
        QVERIFY(note->isVisible());
        QCOMPARE(field->mapToGlobal(QPoint(0, 0)), at);
        // Both geometries are relative to the page, the parent of field and note alike, so they
        // can be compared directly. Together with the check for a top of at least 0, the note lies
        // wholly between the page's top and the field.
        QVERIFY(note->geometry().bottom() < field->geometry().top());
        QVERIFY(note->height() >= note->heightForWidth(note->width()));
        QVERIFY(note->geometry().top() >= 0);
    }

    void aRefusalFollowsItsFieldAsThePageScrolls() {
        // A long page with the refused field in its middle, scrolled by the wheel or the bar
        // while the note is up: the note keeps beside its field while the field shows, is
        // away while the field is out of view (above or below), and back when it returns.
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // Twelve rows on either side make the page much taller than the window, so the field can
        // be scrolled out of view both upwards and downwards. The check on the bar's maximum
        // confirms there is something to scroll.
        for (int i = 0; i < 12; ++i) {
            column->addWidget(new QLineEdit(page));
        }
        auto* field = new NumField(plain(0, 300), 45, page);
        column->addWidget(field);
        for (int i = 0; i < 12; ++i) {
            column->addWidget(new QLineEdit(page));
        }
        scroll->setWidget(page);
        outer->addWidget(scroll);
        window.resize(360, 260);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // A margin of half the viewport brings the field to about the middle, which leaves room
        // for the note and lets the first small scroll keep the field in view.
        scroll->ensureWidgetVisible(field, 0, scroll->viewport()->height() / 2);
        type(field->lineEdit(), "350");
        QLabel* note = field->note();
        QVERIFY(note && note->isVisible());

        const auto inView = [&](const QWidget* w) {
            return QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size())
                .intersects(scroll->viewport()->rect());
        };
        // The vertical distance from field to note, both measured in the viewport. It stays
        // constant while the note travels with its field, whatever the scroll position.
        const auto offset = [&] {
            return note->mapTo(scroll->viewport(), QPoint(0, 0)).y() -
                   field->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        };
        const int besideField = offset();
        struct Case {
            const char* name;
            int value;
        };
        const int middle = bar->value();
        // The order matters: a small move with the field still in view, then both ends, then back
        // to the start, which shows that a note hidden by scrolling returns without a new refusal.
        for (const Case& c : {Case{"a row down", middle + 8}, Case{"to the top", bar->minimum()},
                              Case{"to the foot", bar->maximum()}, Case{"back", middle}}) {
            bar->setValue(c.value);
            QCoreApplication::processEvents();
            // The expectation follows from the field's actual position, because row heights depend
            // on style and font and fixed assumptions about what is in view could be wrong.
            if (inView(field)) {
                QTRY_VERIFY2(note->isVisible(), c.name);
                QCOMPARE(offset(), besideField);
            } else {
                QTRY_VERIFY2(!note->isVisible(), c.name);
            }
        }
        // The refusal still stands and the note never let go of it on the way.
        QVERIFY(!field->rejected().isEmpty());
        QVERIFY(note->isVisible());
        QCOMPARE(offset(), besideField);
    }

    void onACrowdedPageARefusalHidesTextBeforeAControl() {
        // A card with no free place beside the field: its title above, a pair of fields,
        // another pair under it.
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* title = new QLabel(QStringLiteral("Gas at depth"), page);
        column->addWidget(title);
        // Builds a row of two fields, named by their stems, and returns the row widget. Later
        // checks use the row both to find a field and to measure where the row ends.
        const auto pair = [page, column](const char* left, const char* right) {
            auto* line = new QWidget(page);
            auto* row = new QHBoxLayout(line);
            row->setContentsMargins(0, 0, 0, 0);
            for (const char* stem : {left, right}) {
                auto* field = new NumField(plain(0, 300), 45, line);
                field->setStem(QString::fromLatin1(stem));
                row->addWidget(field);
            }
            column->addWidget(line);
            return line;
        };
        auto* refusedRow = pair("a", "b");
        auto* nextRow = pair("c", "d");
        column->addStretch(1);
        scroll->setWidget(page);
        outer->addWidget(scroll);
        window.resize(340, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* refused = refusedRow->findChild<NumField*>(QStringLiteral("a"));
        type(refused->lineEdit(), "350");
        QLabel* note = refused->note();
        QTRY_VERIFY(note->isVisible());
        for (QWidget* row : {refusedRow, nextRow}) {
            for (auto* control : row->findChildren<QWidget*>()) {
                // A widget that can take the focus counts as a control and must stay uncovered.
                // Plain labels cannot, so they are left out here and the title is checked
                // separately.
                if (control->focusPolicy() != Qt::NoFocus && control->isVisible()) {
                    const QRect at(control->mapTo(page, QPoint(0, 0)), control->size());
                    QVERIFY2(!note->geometry().intersects(at), qPrintable(control->objectName()));
                }
            }
        }
        // Nor the title: the free place under the rows, a row off, hides nothing.
        QVERIFY(!note->geometry().intersects(
            QRect(title->mapTo(page, QPoint(0, 0)), title->sizeHint())));
        QVERIFY(note->geometry().top() > nextRow->geometry().bottom());

        // With no free place within reach it hides the title rather than a control.
        window.resize(340, nextRow->geometry().bottom() + 4);
        type(refused->lineEdit(), "351");
        QTRY_VERIFY(note->isVisible());
        QVERIFY(note->geometry().bottom() < refused->mapTo(page, QPoint(0, 0)).y());
    }

    void aRefusalKeepsOffTheResultsItsCardShows() {
        // A tools card: the gas row above, the depth row, then result rows to the card's foot
        // and a free gap under them before the next card.
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // Tight spacing leaves no gap between the rows that could hold the note, so it has to find
        // the free 60 pixels further down or another place that hides nothing.
        column->setSpacing(4);
        auto* title = new QLabel(QStringLiteral("Gas at depth"), page);
        column->addWidget(title);
        auto* gasRow = new QWidget(page);
        auto* gasLine = new QHBoxLayout(gasRow);
        gasLine->setContentsMargins(0, 0, 0, 0);
        for (const char* stem : {"o2", "he"}) {
            auto* f = new NumField(plain(0, 100), 21, gasRow);
            f->setStem(QString::fromLatin1(stem));
            gasLine->addWidget(f);
        }
        column->addWidget(gasRow);
        auto* depthRow = new QWidget(page);
        auto* depthLine = new QHBoxLayout(depthRow);
        depthLine->setContentsMargins(0, 0, 0, 0);
        auto* refused = new NumField(plain(0, 200), 40, depthRow);
        refused->setStem("depth");
        depthLine->addWidget(refused);
        auto* ppO2 = new NumField(plain(0, 2), 1, depthRow);
        ppO2->setStem("ppO2");
        depthLine->addWidget(ppO2);
        column->addWidget(depthRow);
        // The result labels are remembered so that each can be checked against the note. They
        // belong to the page, and the vector just points to them.
        std::vector<QLabel*> results;
        for (const char* text : {"MOD at ppO2 1.4   55 m", "ppO2 at 40 m   1.06", "END   22 m",
                                 "EAD   18 m", "Density   4.61 g/L"}) {
            results.push_back(new QLabel(QString::fromLatin1(text), page));
            column->addWidget(results.back());
        }
        column->addSpacing(60);
        column->addWidget(new QLabel(QStringLiteral("Partial-pressure blending"), page));
        column->addStretch(1);
        scroll->setWidget(page);
        outer->addWidget(scroll);
        window.resize(420, 520);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Two refusals from different rows: 400 is above the depth limit of 200, and 150 is above
        // the limit of 100 in the "o2" field, which sits directly under the title.
        for (const QString& typed : {QStringLiteral("400"), QStringLiteral("150")}) {
            NumField* field = typed == "400" ? refused : gasRow->findChild<NumField*>("o2");
            type(field->lineEdit(), typed);
            QLabel* note = field->note();
            QTRY_VERIFY(note->isVisible());
            for (QLabel* kept : results) {
                const QRect at(kept->mapTo(page, QPoint(0, 0)), kept->sizeHint());
                QVERIFY2(!note->geometry().intersects(at), qPrintable(typed + ": " + kept->text()));
            }
            QVERIFY2(!note->geometry().intersects(
                         QRect(title->mapTo(page, QPoint(0, 0)), title->sizeHint())),
                     qPrintable(typed));
            for (auto* control : page->findChildren<QLineEdit*>()) {
                QVERIFY(!note->geometry().intersects(
                    QRect(control->mapTo(page, QPoint(0, 0)), control->size())));
            }
            // A label takes no focus, so here the mouse press alone has to dismiss the note. It
            // also clears the page before the second field is tried.
            QTest::mouseClick(title, Qt::LeftButton);
            QTRY_VERIFY(!note->isVisible());
        }
    }

    void aRefusalNeverCoversTheFieldTheFocusWentTo() {
        QWidget window;
        auto* outer = new QVBoxLayout(&window);
        auto* scroll = new QScrollArea(&window);
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        // The spacing provides free room above the first field, the place the note is expected to
        // take, since the field below is about to receive the focus.
        column->addSpacing(120);
        auto* refused = new NumField(plain(0, 300), 45, page);
        auto* next = new NumField(plain(0, 300), 10, page);
        column->addWidget(refused);
        column->addWidget(next);
        column->addStretch(1);
        scroll->setWidget(page);
        outer->addWidget(scroll);
        window.resize(300, 400);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // type() is not used because the refusal has to come from a real Tab: the text is
        // committed while the focus is already on its way to the next field.
        refused->lineEdit()->setFocus();
        refused->lineEdit()->selectAll();
        QTest::keyClicks(refused->lineEdit(), QStringLiteral("350"));
        QTest::keyClick(refused->lineEdit(), Qt::Key_Tab);
        // Confirms that Tab goes straight to the next edit and does not stop at a step button.
        // Otherwise the overlap check below would be made against the wrong control.
        QCOMPARE(QApplication::focusWidget(), next->lineEdit());
        QLabel* note = refused->note();
        QVERIFY(note->isVisible());
        const QRect focused(next->lineEdit()->mapTo(page, QPoint(0, 0)), next->lineEdit()->size());
        QVERIFY(!note->geometry().intersects(focused));
        QVERIFY(note->geometry().bottom() < refused->geometry().top());
    }

    // Puts the different kinds of number field on one page, including a long caption with a help
    // entry and a refused number, and renders it once per language. The assertions cover that an
    // image was produced and that the refusal stands.
    void looksRightInEnglishAndGerman() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            auto* d = new NumField(depth(), 45, &page);
            auto* long_ = new NumField({.label = "Atemminutenvolumen am Grund",
                                        .format = {.step = 1,
                                                   .lower = 5,
                                                   .upper = 40,
                                                   .digits = 1,
                                                   .quantity = UnitQuantity::gasRate},
                                        .width = 64,
                                        .help = "gas_rate"},
                                       18, &page);
            auto* refused = new NumField(plain(0, 300), 45, &page);
            column->addWidget(d);
            column->addWidget(long_);
            column->addWidget(refused);
            column->addWidget(new IntField({.label = "He", .lower = 0, .upper = 95}, 35, &page));
            column->addWidget(new CylinderSizeField({.label = "Flasche"}, 11.1, 232, &page));
            // The refusal is made before rendering so that the picture shows the refused state
            // along with the normal ones.
            type(refused->lineEdit(), "350");
            const QImage image =
                tests::renderControl(page, 420, QStringLiteral("number-fields-") + language);
            QVERIFY(!image.isNull());
            QVERIFY(!refused->rejected().isEmpty());
        }
    }
};

TREVANOR_QT_MAIN(NumberFieldsTest)
} // namespace trevanor::tests::number_fields_test
#include "number_fields_test.moc"
