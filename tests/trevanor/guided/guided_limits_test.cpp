// The ppO₂ limit steppers over a real guided model, and the optional number fields: typed
// text, ranges, chips and the user's depth unit.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/opt_number_field.hpp"
#include "trevanor/guided/ppo2_limits_view.hpp"
#include "trevanor/state/store_guided.hpp"

#include "ostrakel/guided/duzedurid_view_model.hpp"

#include <QLabel>
#include <QSignalSpy>

namespace trevanor::tests::guided_limits_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

class GuidedLimitsTest : public QObject {
    Q_OBJECT

private slots:
    // The view is built once and the model is changed behind it, so the buttons and labels have to
    // follow the model without any call to the view.
    void stepsStayWithinBoundsAndLeaveTheOtherLimit() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        PpO2LimitsView view(session->guided(), ProvMode::ocTech);
        struct Case {
            const char* name;
            const char* id;
            double start;
            double minus; ///< what minus writes; negative: disabled
            double plus;  ///< what plus writes; negative: disabled
        };
        // From 1.45 a step lands on a tenth, at 1.3 or 1.6, and not on 1.35 or 1.55. At the end of
        // a range, one button has nothing to write and is marked -1.
        const Case cases[] = {
            {"bottom 1.4", "plan.ppo2Bottom", 1.4, 1.3, 1.5},
            {"bottom at its top", "plan.ppo2Bottom", 1.6, 1.5, -1},
            {"bottom at its floor", "plan.ppo2Bottom", 1.0, -1, 1.1},
            {"bottom between tenths", "plan.ppo2Bottom", 1.45, 1.3, 1.6},
            {"deco at its floor", "plan.ppo2Deco", 1.2, -1, 1.3},
            {"deco at its top", "plan.ppo2Deco", 1.7, 1.6, -1},
        };
        for (const auto& c : cases) {
            const bool bottom = QString(c.id) == "plan.ppo2Bottom";
            // Writes both limits: the one under test gets the case's start, the other a fixed
            // value, 1.4 for bottom or 1.6 for deco.
            const auto reset = [&] {
                model.setPpO2Limits(ProvMode::ocTech, bottom ? std::optional(c.start) : 1.4,
                                    bottom ? std::optional(1.6) : std::optional(c.start));
            };
            // Reads the model afresh on each call, so a value taken after a click is the one the
            // click wrote.
            const auto answers = [&] { return model.tree(ProvMode::ocTech).answers; };
            reset();
            auto* minus = named<QPushButton>(view, QString(c.id) + "-");
            auto* plus = named<QPushButton>(view, QString(c.id) + "+");
            QVERIFY2(minus && plus, c.name);
            // The -1 marker makes the comparison false, so this line checks both that a usable
            // button is enabled and that a spent one is disabled.
            QCOMPARE(minus->isEnabled(), c.minus > 0);
            QCOMPARE(plus->isEnabled(), c.plus > 0);
            const double other = bottom ? *answers().ppO2Deco : *answers().ppO2Bottom;
            for (const auto& [button, expected] : {std::pair{minus, c.minus}, {plus, c.plus}}) {
                if (expected < 0) {
                    continue;
                }
                // Without this second reset, plus would start from what minus wrote: 1.4 goes down
                // to 1.3, and plus would then give 1.4 where 1.5 is expected.
                reset();
                QTest::mouseClick(button, Qt::LeftButton);
                const auto a = answers();
                // Tenths have no exact binary form, so a stepped 1.3 may differ from the literal
                // in its last bits. The comparison has to be a fuzzy one.
                QVERIFY2(qFuzzyCompare(bottom ? *a.ppO2Bottom : *a.ppO2Deco, expected), c.name);
                QVERIFY2(qFuzzyCompare(bottom ? *a.ppO2Deco : *a.ppO2Bottom, other), c.name);
            }
        }
        // A change made in the model, not by a button, must reach the labels too.
        model.setPpO2Limits(ProvMode::ocTech, 1.3, 1.5);
        QCOMPARE(named<QLabel>(view, "plan.ppo2Bottom")->text(), QString("1.3"));
        QVERIFY(named<QLabel>(view, "plan.ppo2Limits")->text().contains("1.5"));
    }

    void optionalFieldKeepsTypedTextAndPassesOnlyRangeNumbers() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        OptNumberField field("ppO₂", 1.0, 1.6, "f");
        QSignalSpy passed(&field, &OptNumberField::valueEntered);
        field.setValue(1.4);
        QCOMPARE(field.lineEdit()->text(), QString("1.4"));
        // A decimal comma is accepted even with English set, and the number passed on is 1.5.
        typeAndReturn(field.lineEdit(), "1,5");
        QCOMPARE(passed.count(), 1);
        QCOMPARE(passed.last().at(0).toDouble(), 1.5);
        // Hands back the value the field has just passed on, as an owner that stores it would.
        // Since the number is the same, the field must not rewrite "1,5" as "1.5" under the user's
        // hands.
        field.setValue(1.5);
        // the typed text stays
        QCOMPARE(field.lineEdit()->text(), QString("1,5"));
        QVERIFY(!field.bad());
        // One text for each way to fail: above the 1.6 limit, no number at all, a number with
        // something after it, and a word that some number parsers read as infinity. Each marks the
        // field bad and passes nothing on.
        for (const char* text : {"2", "abc", "1.5x", "inf"}) {
            passed.clear();
            typeAndReturn(field.lineEdit(), text);
            QVERIFY2(field.bad(), text);
            QCOMPARE(passed.count(), 0);
        }
        passed.clear();
        // Empty text counts as no entry and not as an error, so the bad mark left by "inf" goes
        // away.
        typeAndReturn(field.lineEdit(), "");
        QVERIFY(!field.bad());
        // clearing never clears the answer
        QCOMPARE(passed.count(), 0);
        typeAndReturn(field.lineEdit(), " 1.25 ");
        // spaces around are trimmed
        QCOMPARE(passed.count(), 1);
        field.setValue(1.25);
        field.lineEdit()->setFocus();
        // The 9 is typed without Return, so it is an unfinished edit in a focused field. The new
        // value 1.2 differs from the stored 1.25 and must replace it even so.
        QTest::keyClicks(field.lineEdit(), "9");
        field.setValue(1.2);
        // another control's value wins
        QCOMPARE(field.lineEdit()->text(), QString("1.2"));
    }

    void chipFieldInMetresAndFeet() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        // Chips are numbered from zero in their object names, so plan.sw.chip1 is the 10 m chip.
        // The chips and both bounds are in metres whatever the display unit.
        OptChipNumberField::Options options{.title = "Switch",
                                            .chips = {6, 10, 12},
                                            .depth = true,
                                            .low = 0,
                                            .high = 40,
                                            .deep = true,
                                            .id = "plan.sw"};
        OptChipNumberField field(options);
        QSignalSpy passed(&field, &OptChipNumberField::valueSet);
        // A value that matches a chip lights the chip and leaves the text box empty. One that
        // matches none, such as 13.5, goes into the box and no longer lights 12.
        field.setValue(12);
        QVERIFY(field.lit(12) && !field.lit(10));
        QCOMPARE(field.lineEdit()->text(), QString());
        field.setValue(13.5);
        QCOMPARE(field.lineEdit()->text(), QString("13.5"));
        QVERIFY(!field.lit(12));
        // 45 is above the 40 m bound: nothing is passed on, and the message must name both ends of
        // the range.
        typeAndReturn(field.lineEdit(), "45");
        QCOMPARE(passed.count(), 0);
        auto* err = named<QLabel>(field, "plan.sw.err");
        QVERIFY(field.bad() && !err->isHidden());
        QVERIFY(err->text().contains("0") && err->text().contains("40"));
        // This wording belongs to the deep option; the plain field in the next test has deep off
        // and must not show it.
        QVERIFY(err->text().contains("descent"));
        // Choosing a chip also ends the error left by the typed 45. Once the value 10 is set, that
        // text must be gone from the box as well.
        QTest::mouseClick(named<QPushButton>(field, "plan.sw.chip1"), Qt::LeftButton);
        QCOMPARE(passed.count(), 1);
        QCOMPARE(passed.last().at(0).toDouble(), 10.0);
        QVERIFY(!field.bad() && err->isHidden());
        field.setValue(10);
        QCOMPARE(field.lineEdit()->text(), QString());
        QVERIFY(field.lit(10));

        // The unit is switched before a new field is built from the same options, so this checks a
        // field that starts in feet, not one that changes over.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        OptChipNumberField feet(options);
        QSignalSpy inFeet(&feet, &OptChipNumberField::valueSet);
        // The value stays in metres and only its text is converted: 13.5 m is 44.29 ft, shown as
        // 44.3.
        feet.setValue(13.5);
        QCOMPARE(feet.lineEdit()->text(), QString("44.3"));
        // 33 ft is 10.058 m, not exactly 10, yet the 10 m chip must light: 10 m is 32.8 ft, which
        // is 33 in whole feet. The 12 m chip, at 39.4 ft, must stay unlit.
        typeAndReturn(feet.lineEdit(), "33");
        QCOMPARE(inFeet.count(), 1);
        QVERIFY(std::abs(inFeet.last().at(0).toDouble() - 10.06) < 0.01);
        QVERIFY(feet.lit(10) && !feet.lit(12));
        typeAndReturn(feet.lineEdit(), "");
        feet.setValue(12);
        // an emptied field lights by the stored value
        QVERIFY(feet.lit(12));
    }

    void plainChipFieldRangeShowsWholeBounds() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        // The lower bound is deliberately not a whole number, so the message shows how it is
        // rounded.
        OptChipNumberField field({.title = "Volume",
                                  .chips = {7, 11.1},
                                  .depth = false,
                                  .low = 0.5,
                                  .high = 20,
                                  .deep = false,
                                  .id = "v"});
        QSignalSpy passed(&field, &OptChipNumberField::valueSet);
        typeAndReturn(field.lineEdit(), "25");
        QCOMPARE(passed.count(), 0);
        const auto text = named<QLabel>(field, "v.err")->text();
        // The lower bound of 0.5 must read as 1 in the message, and the unrounded figure must not
        // appear.
        QVERIFY2(text.contains("1") && text.contains("20") && !text.contains("0.5"),
                 qPrintable(text));
        QVERIFY(!text.contains("descent"));
        // The chip lights from the typed text alone, with no setValue in between. It also shows
        // that a chip with a decimal part can be matched.
        typeAndReturn(field.lineEdit(), "11.1");
        QVERIFY(field.lit(11.1));
        QCOMPARE(passed.count(), 1);
    }
};

TREVANOR_QT_MAIN(GuidedLimitsTest)
} // namespace trevanor::tests::guided_limits_test
#include "guided_limits_test.moc"
