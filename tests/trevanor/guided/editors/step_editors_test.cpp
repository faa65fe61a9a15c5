// The date and time, gradient-factor and environment steps over a real guided model, in both
// unit systems and in English and Russian.
#include "tests/trevanor/guided/editors/editor_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "tests/support/scoped_globals.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/editors/editor_texts.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/num_field.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/node_value.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::step_editors_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;
using ostrakel::TreeAnswers;

namespace {

// Reads the chip's state from its chipSelected property. A chip that isn't found counts as not
// selected, so a negated check also holds for a name that is absent from the card.
bool selected(QWidget& root, const char* name) {
    auto* chip = root.findChild<QPushButton*>(name);
    return chip && chip->property("chipSelected").toBool();
}

// Sends a real mouse press to the button with this object name. Both checks come first because a
// disabled button swallows the press without a sign, and the test would then only see an answer
// that hadn't changed. A failed check returns from this helper before the press is sent.
void click(QWidget& root, const QString& name) {
    auto* button = root.findChild<QAbstractButton*>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// A missing button counts as disabled, the same as one that is there but greyed out.
bool enabled(QWidget& root, const QString& name) {
    auto* button = root.findChild<QAbstractButton*>(name);
    return button && button->isEnabled();
}

} // namespace

// Qt Test runs the private slots one by one. The class has no fields: each slot builds its own
// benches, writes answers into the model, opens the card for a mode and a node, works its controls
// by object name and reads the answers back. Answers are held in metric units whatever the screen
// shows, so imperial expectations are converted before they are compared.
class StepEditorsTest : public QObject {
    Q_OBJECT

private slots:
    // Presses the depth stepper from starts on and off the step lines, then at both ends of the
    // range, and last changes the unit system under an open card. From 30.48 m the metric results
    // are 31 and 29, one metre either side of 30, so the odd fraction doesn't make a step of its
    // own.
    void depthStepperRunsInWholeUnitsOfTheSystem() {
        const struct {
            ostrakel::UnitSystem units;
            double start;      ///< metres
            double afterPlus;  ///< metres
            double afterMinus; ///< metres
        } cases[] = {
            // 100 ft is 30.48 m; imperial steps go by the 10 ft lines, stored as whole feet.
            {ostrakel::UnitSystem::imperial, 30.48, 110 * 0.3048, 90 * 0.3048},
            // 60 m is 197 ft: off the lines a press goes to the next line that way.
            {ostrakel::UnitSystem::imperial, 60, 200 * 0.3048, 190 * 0.3048},
            {ostrakel::UnitSystem::metric, 30, 31, 29},
            // From 30.48 m the metric stepper goes to whole metres again.
            {ostrakel::UnitSystem::metric, 30.48, 31, 29},
        };
        for (const auto& c : cases) {
            // The unit system is given to the bench when it is built, so every row needs a new
            // one.
            EditorBench bench("en", c.units);
            bench.edit(ProvMode::ocTech, [&](TreeAnswers a) {
                a.depth = c.start;
                return a;
            });
            auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
            // The start is checked on the label before any press, which shows that the card has
            // picked up the edited answer.
            QCOMPARE(labelText(*editor, "plan.depth"),
                     "Depth: " + trevanor::q(ostrakel::NodeValue::depth(c.start)));
            click(*editor, "plan.depth+");
            // Depths in feet come back through a multiplication by 0.3048, so they are compared
            // within a small tolerance and not for equality.
            QVERIFY(std::abs(bench.answers(ProvMode::ocTech).depth - c.afterPlus) < 1e-9);
            // Puts the start back under the open card, so that the minus press is measured from it
            // and not from the result of the plus press. Without this the 100 ft row would go from
            // 110 back to 100 and not to 90.
            bench.edit(ProvMode::ocTech, [&](TreeAnswers a) {
                a.depth = c.start;
                return a;
            });
            click(*editor, "plan.depth-");
            QVERIFY(std::abs(bench.answers(ProvMode::ocTech).depth - c.afterMinus) < 1e-9);
        }
        // From 150 ft the plus button reaches 200 ft, and the ends are whole feet.
        {
            EditorBench bench("en", ostrakel::UnitSystem::imperial);
            bench.edit(ProvMode::ocTech, [](TreeAnswers a) {
                a.depth = 150 * 0.3048;
                return a;
            });
            auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
            // The stored metres are turned back into feet for the next press. Five presses in a
            // row show that the conversion doesn't push a depth off its 10 ft line: 150, 160, 170,
            // 180, 190, 200.
            for (const double feet : {160, 170, 180, 190, 200}) {
                click(*editor, "plan.depth+");
                QVERIFY(std::abs(bench.answers(ProvMode::ocTech).depth - feet * 0.3048) < 1e-9);
            }
            // Ten more feet would be 500, past the end, so the press stops at 492. That is not a
            // multiple of ten, and the way back goes to the nearest line below it, 490, not to
            // 482.
            bench.edit(ProvMode::ocTech, [](TreeAnswers a) {
                a.depth = 490 * 0.3048;
                return a;
            });
            click(*editor, "plan.depth+");
            QVERIFY(std::abs(bench.answers(ProvMode::ocTech).depth - 492 * 0.3048) < 1e-9);
            click(*editor, "plan.depth-");
            QVERIFY(std::abs(bench.answers(ProvMode::ocTech).depth - 490 * 0.3048) < 1e-9);
        }
        // The ends: 3 to 150 m, 10 to 492 ft.
        const struct {
            ostrakel::UnitSystem units;
            double metres;
            bool minus;
            bool plus;
        } ends[] = {
            {ostrakel::UnitSystem::metric, 3, false, true},
            {ostrakel::UnitSystem::metric, 150, true, false},
            {ostrakel::UnitSystem::imperial, 10 * 0.3048, false, true},
            {ostrakel::UnitSystem::imperial, 492 * 0.3048, true, false},
        };
        // The imperial ends are whole feet that lie inside the metric ones: 10 ft is 3.048 m and
        // 492 ft is 149.96 m, while 493 ft would be 150.27 m. At an end the button that leads out
        // of the range is disabled and the other one still works.
        for (const auto& e : ends) {
            EditorBench bench("en", e.units);
            bench.edit(ProvMode::rec, [&](TreeAnswers a) {
                a.depth = e.metres;
                return a;
            });
            auto editor = bench.open(ProvMode::rec, ProvNode::dt);
            QCOMPARE(enabled(*editor, "plan.depth-"), e.minus);
            QCOMPARE(enabled(*editor, "plan.depth+"), e.plus);
        }
        // A change of the unit system redraws the open card in the new unit.
        EditorBench bench;
        bench.edit(ProvMode::ocTech, [](TreeAnswers a) {
            a.depth = 30.48;
            return a;
        });
        auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
        QCOMPARE(labelText(*editor, "plan.depth"), QString("Depth: 30.5 m"));
        // Only the unit system changes here. The stored 30.48 m stays, and the same depth that was
        // rounded to 30.5 m reads as exactly 100 ft.
        bench.session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QCOMPARE(labelText(*editor, "plan.depth"), QString("Depth: 100 ft"));
    }

    // Checks how the time label is written, then the upper end of its stepper. 45.25 is held
    // exactly in binary, so it is a true tie and has to round up to 45.3. A whole number of
    // minutes shows no decimal, and Russian writes a comma.
    void timeLabelKeepsOneDecimalInTheLanguage() {
        const struct {
            const char* language;
            double minutes;
            const char* label;
        } cases[] = {{"en", 45.25, "Time: 45.3 min"},
                     {"ru", 45.25, "Время: 45,3 мин"},
                     {"en", 45, "Time: 45 min"}};
        for (const auto& c : cases) {
            EditorBench bench(c.language);
            bench.edit(ProvMode::ocTech, [&](TreeAnswers a) {
                a.time = c.minutes;
                return a;
            });
            auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
            QCOMPARE(labelText(*editor, "plan.time"), QString::fromUtf8(c.label));
        }
        // The minutes carry the application's own word for them in every language.
        for (const auto& language : ostrakel::I18n::languages) {
            // The temporary string lives until the constructor has returned, so the pointer given
            // to it is good for that call.
            EditorBench bench(std::string(language.code).c_str());
            bench.edit(ProvMode::ocTech, [](TreeAnswers a) {
                a.time = 45;
                return a;
            });
            auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
            const QString label = labelText(*editor, "plan.time");
            // The unit word is asked for while this bench's language is in force, so the expected
            // ending changes with the loop. The space before 45 keeps a longer number that ends in
            // 45 from passing.
            QVERIFY2(
                label.endsWith(" 45 " + QString::fromStdString(ostrakel::Units::minuteLabel())),
                qPrintable(label));
        }
        EditorBench bench;
        bench.edit(ProvMode::ocTech, [](TreeAnswers a) {
            a.time = 300;
            return a;
        });
        auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
        // 300 minutes is the upper end: plus is disabled there, and minus takes one whole minute
        // off.
        QVERIFY(!enabled(*editor, "plan.time+"));
        click(*editor, "plan.time-");
        QCOMPARE(bench.answers(ProvMode::ocTech).time, 299.0);
    }

    // The two chips store the words "today" and "tomorrow", and the picker stores a calendar date
    // as text. A chip is selected by the stored word, so a picked date leaves both chips
    // unselected even when it is today's date.
    void dayChipsAndPickerStoreTheDayText() {
        EditorBench bench;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
        QVERIFY(selected(*editor, "plan.dateToday"));
        click(*editor, "plan.dateTomorrow");
        QCOMPARE(bench.answers(ProvMode::ocTech).diveDate, std::string("tomorrow"));
        QVERIFY(selected(*editor, "plan.dateTomorrow"));
        QVERIFY(!selected(*editor, "plan.dateToday"));
        auto* picker = named<QDateEdit>(*editor, "plan.dateOther");
        // The picker starts today; picking today again stores the day, not "today".
        QCOMPARE(picker->date(), QDate::currentDate());
        // A date edit reports only a change of its date. Setting today straight away would report
        // nothing, so the picker goes to tomorrow first and then back.
        picker->setDate(QDate::currentDate().addDays(1));
        picker->setDate(QDate::currentDate());
        QCOMPARE(bench.answers(ProvMode::ocTech).diveDate,
                 QDate::currentDate().toString("yyyy-MM-dd").toStdString());
        QVERIFY(!selected(*editor, "plan.dateToday"));
        QVERIFY(!selected(*editor, "plan.dateTomorrow"));
    }

    // Sends one wheel notch to a date picker that doesn't have the focus, and expects both the
    // picker and the stored answer to stay as they were.
    void wheelOverTheEditorChangesNothing() {
        // The guard is installed on the application object before the event is sent, so it is in
        // place when the wheel event is delivered.
        WheelGuard::install(*QCoreApplication::instance());
        EditorBench bench;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::dt);
        auto* picker = named<QDateEdit>(*editor, "plan.dateOther");
        // Puts the focus on another control, so that the picker is one the pointer merely passes
        // over while the card is scrolled.
        named<QPushButton>(*editor, "plan.dateToday")->setFocus();
        const QDate before = picker->date();
        const QPointF at(picker->width() / 2.0, picker->height() / 2.0);
        // An angle of 120 is one notch of an ordinary mouse wheel, enough for a date edit to step
        // its date if the event got through to it. The event takes its position both in the
        // picker's own coordinates and in global ones.
        QWheelEvent wheel(at, picker->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picker, &wheel);
        QCOMPARE(picker->date(), before);
        // The answer has to be the word "today" still. A date text here would mean that the picker
        // had written to the model even though its date looks the same.
        QCOMPARE(bench.answers(ProvMode::ocTech).diveDate, std::string("today"));
    }

    // The warning needs both the cave mode and the certification check, while the repetitive
    // toggle depends on the mode alone and shows only for rec. The last row has the check on in a
    // technical plan, where neither is shown.
    void caveCardWarningAndRepetitiveToggleByMode() {
        const struct {
            ProvMode mode;
            bool check; ///< the certification check is on; the fresh profile has no card
            bool warning;
            bool toggle;
        } cases[] = {
            {ProvMode::vizu, true, true, false},    {ProvMode::vizu, false, false, false},
            {ProvMode::rec, true, false, true},     {ProvMode::rec, false, false, true},
            {ProvMode::ocTech, true, false, false},
        };
        for (const auto& c : cases) {
            EditorBench bench;
            bench.session->kits().setCertCheckUser(c.check);
            // The context flag follows the check setting in whatever mode the row uses. This
            // separates the two conditions: for rec and ocTech the flag may be set and the card
            // still shows no warning.
            QCOMPARE(bench.vm().context().vizuCertMissing, c.check);
            auto editor = bench.open(c.mode, ProvNode::dt);
            QCOMPARE(visibleIn(*editor, "plan.noVizuCert"), c.warning);
            QCOMPARE(visibleIn(*editor, "plan.repetitive"), c.toggle);
            if (c.toggle) {
                named<QCheckBox>(*editor, "plan.repetitive")->click();
                QVERIFY(bench.answers(c.mode).repetitive);
            }
        }
    }

    // Follows the gradient-factor card through its presets, the custom steppers and the change
    // between the two algorithms. Each block opens a new card after setting the answers, so what
    // it shows at first comes from the model and not from an earlier press.
    void gradientFactorPresetsCustomAndVpm() {
        EditorBench bench;
        // Writes the pair and the algorithm together, so a block doesn't depend on what the one
        // before it left behind. The inner lambda copies its three values.
        const auto set = [&](std::int64_t low, std::int64_t high, const char* algorithm) {
            bench.vm().edit(ProvMode::ocTech, ProvNode::gf, [=](TreeAnswers a) {
                a.gfLow = low;
                a.gfHigh = high;
                a.algorithm = algorithm;
                return a;
            });
        };
        set(30, 70, "zhl");
        {
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gf);
            QVERIFY(selected(*editor, "plan.gf30-70"));
            QVERIFY(!selected(*editor, "plan.gfCustom"));
            QVERIFY(!visibleIn(*editor, "plan.gfLow"));
            // Custom keeps the pair, leaves the preset and shows the steppers.
            click(*editor, "plan.gfCustom");
            // The stored pair is still 30 and 70, which would match the preset. It is the press on
            // the custom chip that moves the selection away from it.
            QCOMPARE(bench.answers(ProvMode::ocTech).gfLow, 30);
            QVERIFY(!selected(*editor, "plan.gf30-70"));
            QVERIFY(selected(*editor, "plan.gfCustom"));
            QVERIFY(visibleIn(*editor, "plan.gfLow"));
            click(*editor, "plan.gf40-85");
            const auto a = bench.answers(ProvMode::ocTech);
            QCOMPARE(std::pair(a.gfLow, a.gfHigh), std::pair(std::int64_t{40}, std::int64_t{85}));
            QVERIFY(selected(*editor, "plan.gf40-85"));
            QVERIFY(!visibleIn(*editor, "plan.gfLow"));
        }
        set(35, 75, "zhl");
        {
            // A pair of one's own shows the steppers by itself, with a fresh card.
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gf);
            // 35 and 75 match none of the three presets, so the custom chip is selected without
            // being pressed.
            QVERIFY(selected(*editor, "plan.gfCustom"));
            QVERIFY(visibleIn(*editor, "plan.gfHigh"));
            QCOMPARE(labelText(*editor, "plan.gfLow"), QString("GF low 35"));
        }
        {
            // On a Russian screen the steppers' words are Russian; only the factors' letters stay.
            const ostrakel::tests::ScopedLanguage russian("ru");
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gf);
            QCOMPARE(labelText(*editor, "plan.gfLow"), QString::fromUtf8("GF нижний 35"));
            QCOMPARE(labelText(*editor, "plan.gfHigh"), QString::fromUtf8("GF верхний 75"));
        }
        // Steps go by 5, and low may not pass high. Raising low from 70/70 takes high along to
        // 75/75, but lowering high from 75/75 changes nothing, because low holds it. From 35/95
        // high goes up to 100.
        const struct {
            std::int64_t low, high;
            const char* button;
            std::int64_t wantLow, wantHigh;
        } steps[] = {
            {70, 70, "plan.gfLow+", 75, 75}, {75, 75, "plan.gfHigh-", 75, 75},
            {5, 50, "plan.gfLow+", 10, 50},  {35, 95, "plan.gfHigh+", 35, 100},
            {40, 80, "plan.gfLow-", 35, 80},
        };
        for (const auto& s : steps) {
            set(s.low, s.high, "zhl");
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gf);
            click(*editor, "plan.gfCustom");
            // Pressed directly and not through the helper, which fails on a disabled button. A row
            // that expects the pair to stay as it is, such as high minus at 75/75, can then be
            // checked whether or not its button is enabled.
            QTest::mouseClick(named<QPushButton>(*editor, s.button), Qt::LeftButton);
            const auto a = bench.answers(ProvMode::ocTech);
            QCOMPARE(std::pair(a.gfLow, a.gfHigh), std::pair(s.wantLow, s.wantHigh));
        }
        set(30, 70, "vpm");
        {
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gf);
            for (const char* chip :
                 {"plan.gf30-70", "plan.gf40-85", "plan.gf50-80", "plan.gfCustom"}) {
                // The stored pair is 30 and 70, yet its preset isn't selected: under vpm the
                // factors aren't in use, so no chip claims them.
                QVERIFY2(!selected(*editor, chip), chip);
            }
            QVERIFY(visibleIn(*editor, "plan.vpmNote"));
            QVERIFY(!visibleIn(*editor, "plan.gfLow"));
            // Choosing custom leaves vpm for zhl and keeps the stored pair, so the high stepper
            // comes up with 70.
            click(*editor, "plan.gfCustom");
            QCOMPARE(bench.answers(ProvMode::ocTech).algorithm, std::string("zhl"));
            QVERIFY(!visibleIn(*editor, "plan.vpmNote"));
            QCOMPARE(labelText(*editor, "plan.gfHigh"), QString("GF high 70"));
        }
        set(35, 75, "vpm");
        {
            auto editor = bench.open(ProvMode::ocTech, ProvNode::gf);
            // One press on a preset has to write both the algorithm and the new pair. The start of
            // 35 and 75 differs from the preset in both numbers, so a change of algorithm alone
            // would not pass.
            click(*editor, "plan.gf50-80");
            const auto a = bench.answers(ProvMode::ocTech);
            QCOMPARE(a.algorithm, std::string("zhl"));
            QCOMPARE(std::pair(a.gfLow, a.gfHigh), std::pair(std::int64_t{50}, std::int64_t{80}));
        }
    }

    // Checks that the plan's own water and altitude take precedence over the profile's, and that
    // the profile's values show through where the plan has no usable answer.
    void waterAndAltitudeOverTheProfile() {
        EditorBench bench;
        // A copy of the profile's environment, taken before any edit. The expectations below are
        // worked out from it, so the test holds for a profile with either kind of water.
        const auto profile = bench.vm().context().env;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        const bool profileFresh = profile.water() == ostrakel::WaterType::fresh;
        QCOMPARE(selected(*editor, "plan.waterFresh"), profileFresh);
        QCOMPARE(selected(*editor, "plan.waterSalt"), !profileFresh);
        const struct {
            const char* answer;
            // The card has two chips for more than two possible answers. "en13319" selects the
            // salt chip, and a word the card doesn't know falls back to the profile's water.
            bool fresh;
        } waters[] = {{"fresh", true}, {"salt", false}, {"en13319", false}, {"lava", profileFresh}};
        for (const auto& w : waters) {
            bench.vm().edit(ProvMode::ocTech, ProvNode::env, [&](TreeAnswers a) {
                a.water = w.answer;
                return a;
            });
            QVERIFY2(selected(*editor, "plan.waterFresh") == w.fresh, w.answer);
            QVERIFY2(selected(*editor, "plan.waterSalt") == !w.fresh, w.answer);
        }
        click(*editor, "plan.waterFresh");
        QCOMPARE(bench.answers(ProvMode::ocTech).water, std::optional<std::string>("fresh"));
        // The profile's own water, picked, is an answer too.
        bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
            // With the answer taken away the chip already shows the profile's water. Pressing that
            // same chip must still store it, so that the plan no longer depends on the profile.
            a.water.reset();
            return a;
        });
        click(*editor, profileFresh ? "plan.waterFresh" : "plan.waterSalt");
        QCOMPARE(bench.answers(ProvMode::ocTech).water,
                 std::optional<std::string>(profileFresh ? "fresh" : "salt"));

        auto* altitude = named<QLineEdit>(*editor, "plan.altitude");
        const struct {
            // The range is -500 to 6000 m with both ends allowed. A number outside it, 1e9
            // included, is refused and the old answer stays. Text that gives no finite number
            // ("inf", "nan" or nothing) clears the answer instead.
            const char* typed;
            std::optional<double> stored; ///< none: the answer is cleared
            bool refused;                 ///< the answer keeps what it held
        } typed[] = {
            {"1200", 1200.0, false}, {"-500", -500.0, false}, {"6000", 6000.0, false},
            {"6001", {}, true},      {"-501", {}, true},      {"1e9", {}, true},
            {"inf", {}, false},      {"nan", {}, false},      {"", {}, false},
        };
        for (const auto& t : typed) {
            // Starts each row from 300, a value none of the rows types, so that stored, kept and
            // cleared can be told apart.
            bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
                a.altitudeM = 300;
                return a;
            });
            // Pasted whole, so no shorter prefix is written on the way.
            altitude->setFocus();
            altitude->selectAll();
            altitude->insert(t.typed);
            const auto a = bench.answers(ProvMode::ocTech).altitudeM;
            if (t.refused) {
                QVERIFY2(a && *a == 300, t.typed);
                QVERIFY2(!altitude->toolTip().isEmpty(), t.typed);
            } else {
                QVERIFY2(a == t.stored, t.typed);
            }
            // The field leaves the typed text alone in all three outcomes. A refusal is told by
            // the tooltip and not by rewriting what the user is typing.
            QCOMPARE(altitude->text(), QString(t.typed));
        }
        // Cleared: the profile's altitude shows again once the field is left.
        QTest::keyClick(altitude, Qt::Key_Return);
        // This rests on the last row of the table being the empty text. If a row with a valid
        // height came after it, the plan's own altitude would show here and not the profile's.
        QCOMPARE(altitude->text(), EditorControls::depthText(profile.altitudeM()));
    }

    // Compares the field's accessible name with the text for the mode and circuit. The circuit is
    // written into the answers before the card is opened, and only cave mode together with open
    // circuit gets the separate name.
    void theReserveFieldOfACaveLineNamesTheDecoGas() {
        EditorBench bench;
        // On an open-circuit cave line the back gas keeps its turn rule's share: the field's
        // figure is the deco gases' and is named so; on a rebreather it is every cylinder's.
        const struct {
            const char* name;
            ProvMode mode;
            ostrakel::ProvCircuit circuit;
            int label;
        } cases[] = {
            {"technical", ProvMode::ocTech, ostrakel::ProvCircuit::oc, 18223},
            {"cave, open circuit", ProvMode::vizu, ostrakel::ProvCircuit::oc, 29590},
            {"cave, rebreather", ProvMode::vizu, ostrakel::ProvCircuit::ccr, 18223},
        };
        for (const auto& c : cases) {
            bench.vm().edit(c.mode, ProvNode::env, [&](TreeAnswers a) {
                a.circuit = c.circuit;
                return a;
            });
            auto editor = bench.open(c.mode, ProvNode::env);
            auto* field = named<QLineEdit>(*editor, "plan.reserve.field");
            QVERIFY2(field, c.name);
            QCOMPARE(field->accessibleName().toStdString(), ostrakel::I18n::text(c.label));
        }
    }

    // Typing key by key writes the answer as it goes, so the last value, 1000 ft or 304.8 m, is
    // the one that stays. 20,000 ft is 6096 m and is refused, so the answer keeps 304.8 m and
    // Return brings back the text 1000.
    void altitudeIsTypedInFeetInImperial() {
        EditorBench bench("en", ostrakel::UnitSystem::imperial);
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        auto* altitude = named<QLineEdit>(*editor, "plan.altitude");
        altitude->setFocus();
        altitude->selectAll();
        QTest::keyClicks(altitude, "1000");
        QVERIFY(std::abs(*bench.answers(ProvMode::ocTech).altitudeM - 304.8) < 1e-9);
        // 20,000 ft is above 6000 m.
        altitude->selectAll();
        altitude->insert("20000");
        QVERIFY(std::abs(*bench.answers(ProvMode::ocTech).altitudeM - 304.8) < 1e-9);
        QTest::keyClick(altitude, Qt::Key_Return);
        QCOMPARE(altitude->text(), QString("1000"));
    }

    // Both rates run from 5 to 60 in steps of 1. One card serves all the rows, so its buttons have
    // to be enabled or disabled afresh when the model changes.
    void breathingRatesStopAtTheirEnds() {
        const struct {
            const char* id;
            double start;
            const char* button;
            bool can;
            double after;
        } cases[] = {
            {"plan.sacBottom", 5, "-", false, 5},   {"plan.sacBottom", 5, "+", true, 6},
            {"plan.sacBottom", 60, "+", false, 60}, {"plan.sacDeco", 60, "-", true, 59},
            {"plan.sacDeco", 5, "-", false, 5},
        };
        EditorBench bench;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        for (const auto& c : cases) {
            const bool bottom = QString(c.id) == "plan.sacBottom";
            bench.vm().edit(ProvMode::ocTech, ProvNode::env, [&](TreeAnswers a) {
                (bottom ? a.sacBottom : a.sacDeco) = c.start;
                return a;
            });
            const QString name = QString(c.id) + c.button;
            QCOMPARE(enabled(*editor, name), c.can);
            if (c.can) {
                click(*editor, name);
            }
            const auto a = bench.answers(ProvMode::ocTech);
            // Compared even where no press was sent: the rate must then still be the row's start.
            QCOMPARE(*(bottom ? a.sacBottom : a.sacDeco), c.after);
        }
        bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
            a.sacBottom = 18;
            return a;
        });
        QCOMPARE(labelText(*editor, "plan.sacBottom"), QString("RMV bottom, L/min: 18"));
    }

    // The rate on the stepper and the rate at the head of its rule line are formatted in two
    // places and have to agree. Three digits are needed: 20 L/min is 0.706 and 30 L/min is 1.06,
    // whereas 0.71 times 1.5 would give 1.065.
    void eachRateReadsOneFigureOnItsFieldAndItsRuleLine() {
        // 20 L/min is 0.706 cu ft/min beside "× 1.5 = 1.06": the field above the line reads the
        // line's figure, never 0.71.
        EditorBench bench("en", ostrakel::UnitSystem::imperial);
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        const struct {
            double bottom, deco;
            const char* bottomShown;
        } cases[] = {{20, 15, "0.706"}, {20, 20, "0.706"}, {18, 12, nullptr}, {25, 16, nullptr}};
        for (const auto& c : cases) {
            bench.vm().edit(ProvMode::ocTech, ProvNode::env, [&](TreeAnswers a) {
                a.sacBottom = c.bottom;
                a.sacDeco = c.deco;
                return a;
            });
            QStringList lines;
            // The labels are gathered after the edit, since their text changes with the rates.
            for (const auto* label : editor->findChildren<QLabel*>()) {
                lines << label->text();
            }
            for (const char* id : {"plan.sacBottom", "plan.sacDeco"}) {
                const QString field = labelText(*editor, id);
                // Takes what follows the last ": ", so "RMV bottom, cu ft/min: 0.706" gives
                // "0.706". The search text then puts the unit and the multiplication sign after
                // the figure. The stepper's own label has its unit before the figure, so it can't
                // match itself.
                const QString figure = field.section(QStringLiteral(": "), -1);
                const QString inLine = figure + QStringLiteral(" cu ft/min \u00d7");
                QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                     [&](const QString& l) { return l.contains(inLine); }),
                         qPrintable(field + " | " + lines.join(" | ")));
            }
            if (c.bottomShown) {
                QCOMPARE(labelText(*editor, "plan.sacBottom"),
                         QString("RMV bottom, cu ft/min: ") + c.bottomShown);
            }
        }
    }

    // The button shows while the plan departs from the rule factors of 1.5 and 2, and goes away
    // once they are back. Pressing it also has to clear a deco figure given directly in
    // sacDecoCalc, not just the bottom factor.
    void ruleButtonPutsTheRatesUnderTheRule() {
        EditorBench bench;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        const auto factors = [&] {
            auto* bottom = editor->findChild<NumField*>("plan.sacFactorBottom");
            auto* deco = editor->findChild<NumField*>("plan.sacFactorDeco");
            return std::pair(bottom->value(), deco->value());
        };
        // The fresh state is checked only if the profile itself goes by the rule. Otherwise the
        // card may rightly open with other factors and with the button showing.
        const bool profileByRule = bench.vm().context().settings.sacByRule();
        if (profileByRule) {
            QCOMPARE(factors(), std::pair(1.5, 2.0));
            QVERIFY(!visibleIn(*editor, "plan.sacUseRule"));
        }
        // A factor of this plan's own shows the button; pressing it brings the rule back.
        bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
            a.sacBottomFactor = 1.0;
            a.sacDecoCalc = 40;
            return a;
        });
        QVERIFY(visibleIn(*editor, "plan.sacUseRule"));
        QCOMPARE(factors().first, 1.0);
        click(*editor, "plan.sacUseRule");
        QCOMPARE(factors(), std::pair(1.5, 2.0));
        QVERIFY(!visibleIn(*editor, "plan.sacUseRule"));
        QVERIFY(!bench.answers(ProvMode::ocTech).sacDecoCalc);
    }

    // Here the profile's own factors are 1.0, so the button has to write 1.5 and 2.0 into the plan
    // as answers.
    void ruleButtonSetsTheRuleOverAProfileWithoutIt() {
        EditorBench bench;
        auto defaults = bench.session->kits().planDefaults();
        defaults.sacBottomFactor = 1.0;
        defaults.sacDecoFactor = 1.0;
        // Saved before the card is opened, and the context is read straight after, so a failure
        // here points to the defaults and not to the card.
        bench.session->kits().savePlanDefaults(defaults);
        QCOMPARE(bench.vm().context().settings.bottomSacFactor(), 1.0);
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        auto* bottom = editor->findChild<NumField*>("plan.sacFactorBottom");
        QCOMPARE(bottom->value(), 1.0);
        QVERIFY(visibleIn(*editor, "plan.sacUseRule"));
        // Clearing the plan's own fields would change nothing here: the rule's factors are set.
        click(*editor, "plan.sacUseRule");
        const auto a = bench.answers(ProvMode::ocTech);
        QCOMPARE(a.sacBottomFactor, std::optional(1.5));
        QCOMPARE(a.sacDecoFactor, std::optional(2.0));
        // Follows the new factors through to the settings made from the plan. A bottom rate of 20,
        // for example, has to come out as 30, and a deco rate of 15 also as 30.
        const auto s = ostrakel::DuzeduridMapper::settings(bench.vm().tree(ProvMode::ocTech),
                                                           bench.vm().context());
        QVERIFY(std::abs(s.calcSacBottom() - s.sacBottom * 1.5) < 1e-9);
        QVERIFY(std::abs(s.calcSacDeco() - s.sacDeco * 2.0) < 1e-9);
        QCOMPARE(bottom->value(), 1.5);
        QVERIFY(!visibleIn(*editor, "plan.sacUseRule"));
    }

    // The factor fields write a factor as the rule lines under them do: 1.5 and 2.
    void factorsReadAsTheRuleLines() {
        EditorBench bench;
        bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
            a.sacBottomFactor = 1.5;
            a.sacDecoFactor = 2.0;
            return a;
        });
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        auto* bottom = editor->findChild<NumField*>("plan.sacFactorBottom");
        auto* deco = editor->findChild<NumField*>("plan.sacFactorDeco");
        // Finds the labels again on each call, so a later check reads the lines as they are then,
        // even if the labels have been replaced.
        const auto lines = [&] {
            QStringList out;
            for (auto* label :
                 editor->findChild<QWidget*>("plan.sacRuleLines")->findChildren<QLabel*>()) {
                out << label->text();
            }
            return out.join('\n');
        };
        QCOMPARE(bottom->lineEdit()->text(), QString("1.5"));
        QCOMPARE(deco->lineEdit()->text(), QString("2"));
        // The space after the number matters: without it "× 2" would also be found in "× 2.0" or
        // "× 2.5".
        QVERIFY2(lines().contains(QString::fromUtf8("× 1.5 ")) &&
                     lines().contains(QString::fromUtf8("× 2 ")),
                 qPrintable(lines()));
        bottom->lineEdit()->setFocus();
        bottom->lineEdit()->selectAll();
        QTest::keyClicks(bottom->lineEdit(), "1.25");
        QTest::keyClick(bottom->lineEdit(), Qt::Key_Return);
        QCOMPARE(bench.answers(ProvMode::ocTech).sacBottomFactor, std::optional(1.25));
        // The answer is there as soon as Return is handled, but the field and the rule lines may
        // be redrawn later, so these two checks keep the event loop running until the text arrives
        // or the time runs out.
        QTRY_COMPARE(bottom->lineEdit()->text(), QString("1.25"));
        QTRY_VERIFY2(lines().contains(QString::fromUtf8("× 1.25 ")), qPrintable(lines()));
    }

    void theReserveNoteSaysWhichCylindersKeepItOnACaveLine() {
        // A cave plan's note read "what stays in every cylinder" beside a back gas judged by a
        // third of its fill and a stage by its drop rule.
        const struct {
            ProvMode mode;
            int text;
        } cases[] = {{ProvMode::vizu, EditorTexts::caveReserveNote},
                     {ProvMode::ocTech, EditorTexts::reserveNote},
                     {ProvMode::rec, EditorTexts::reserveNote}};
        for (const char* language : {"en", "ru"}) {
            for (const auto& c : cases) {
                EditorBench bench(language, ostrakel::UnitSystem::metric);
                auto editor = bench.open(c.mode, ProvNode::env);
                auto* note = editor->findChild<QLabel*>("plan.reserveNote");
                QVERIFY(note);
                // The expected text is looked up by its number in the bench's language, so the
                // same row serves both English and Russian.
                QCOMPARE(note->text(), q(ostrakel::I18n::text(c.text)));
            }
        }
    }

    // The reserve is kept in bar while the field shows and takes the user's unit. The test also
    // makes sure that a change elsewhere in the model doesn't disturb a number being typed.
    void reserveIsShownAndTypedInTheUserPressureUnit() {
        EditorBench bench("en", ostrakel::UnitSystem::imperial);
        bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
            a.reserveBar = 50;
            return a;
        });
        auto editor = bench.open(ProvMode::ocTech, ProvNode::env);
        auto* reserve = editor->findChild<NumField*>("plan.reserve");
        // The field's value is the metric figure, 50 bar, even though its text is in the imperial
        // unit.
        QCOMPARE(reserve->value(), 50.0);
        // Half typed while the model publishes another answer: the text stays.
        reserve->lineEdit()->setFocus();
        reserve->lineEdit()->selectAll();
        QTest::keyClicks(reserve->lineEdit(), "90");
        // The edit changes a breathing rate and not the reserve, but the open card still gets the
        // new answers. Rewriting the focused field from them would lose the "90" before the user
        // had finished.
        bench.vm().edit(ProvMode::ocTech, ProvNode::env, [](TreeAnswers a) {
            a.sacDeco = 16;
            return a;
        });
        QCOMPARE(reserve->lineEdit()->text(), QString("90"));
        typeAndReturn(reserve->lineEdit(), "1000");
        // 1000 psi is about 68.9 bar. The tolerance of half a bar leaves room for rounding, yet is
        // far too small for 1000 taken as bar or for the old 50 to pass.
        QVERIFY(std::abs(*bench.answers(ProvMode::ocTech).reserveBar -
                         ostrakel::Units::metricFromDisplay(
                             1000, ostrakel::UnitQuantity::pressure)) < 0.5);
    }
};

// The class has Q_OBJECT in a source file and not in a header, so the generated moc file is
// included below, after the full class definition. Without it the class's meta-object would be
// missing at link time.
TREVANOR_QT_MAIN(StepEditorsTest)
} // namespace trevanor::tests::step_editors_test
#include "step_editors_test.moc"
