// The rebreather step over a real guided model: presets and a typed diluent, setpoints typed
// key by key and refused outside their ranges, switch depths and their messages, the cylinder
// fields in the diver's units and the missing-answers line.
#include "guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/guided/diluent_node.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace trevanor::tests::diluent_node_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::ProvMode;

namespace {

// isVisibleTo asks whether the widget would be visible once root is, so the checks work on views
// that were not shown. A hidden widget and a name that matches no widget both read as false; a
// negated check passes for either, so a renamed object has to be renamed here too.
bool shown(QWidget& root, const char* name) {
    auto* w = root.findChild<QWidget*>(name);
    return w && w->isVisibleTo(&root);
}

// Reads a label's text whether or not it is visible, so callers check shown() separately where
// visibility matters. The label must exist: the pointer is used without a check, and a wrong name
// ends the run rather than failing one test.
QString textOf(QWidget& root, const char* name) {
    return root.findChild<QLabel*>(name)->text();
}

} // namespace

// Each slot builds its own folders, session and view, drives the widgets by object name and then
// reads the answer back from the model, so that what the diver sees and what is stored are checked
// against each other. The declaration order in the slots matters: the view refers to the session's
// guided store and has to be destroyed before the session, and the session before its folders.
// Slots share no answers and can run alone or in another order.
class DiluentNodeTest : public QObject {
    Q_OBJECT

private slots:
    // The diluent field stores on every keystroke, unlike the setpoint and depth fields, which
    // wait for Return. The test therefore meets half-typed mixes in the answers and checks the
    // line and the problem message, which take turns, at each stage.
    void diluentPresetsAndOwnMix() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        // Returns a fresh copy of the answers at each call, so a check made after a click sees the
        // state after that click. Storing one copy at the start would compare against old answers.
        const auto answers = [&] { return model.tree(ProvMode::ccrTech).answers; };
        DiluentNode view(session->guided(), ProvMode::ccrTech);
        // No diluent picked yet: the line keeps its place and names no figure of a stand-in gas.
        QVERIFY(!answers().diluent);
        QVERIFY(shown(view, "plan.dil.line"));
        // Only a digit after ppO₂ is ruled out, so the label may keep its wording while there is
        // no figure to give. The next check asks for the dash that stands where the END figure
        // will be.
        QVERIFY2(!textOf(view, "plan.dil.line").contains(QRegularExpression("ppO₂ [0-9]")),
                 qPrintable(textOf(view, "plan.dil.line")));
        QVERIFY2(textOf(view, "plan.dil.line").endsWith(QStringLiteral("END \u2014")),
                 qPrintable(textOf(view, "plan.dil.line")));
        auto* own = view.findChild<QLineEdit*>("plan.dil.own");
        own->setFocus();
        QTest::keyClicks(own, "16");
        // A lone 16 is not a mix yet, but it is stored as raw text without a Return. That keeps
        // the answer in step with the field, and the problem line explains why there are no
        // figures.
        QCOMPARE(answers().diluent, std::optional<std::string>("16"));
        QVERIFY(shown(view, "plan.dil.problem"));
        QVERIFY(textOf(view, "plan.dil.problem").contains("two numbers"));
        QTest::keyClicks(own, "/60");
        // The keys added to the 16 make 16/60, which now reads as a gas, so the answer changes
        // from the typed text to the full name Tx 16/60. The chips store names of the same form,
        // which lets a typed mix and a picked one be compared as strings.
        QCOMPARE(QString::fromStdString(answers().diluent.value_or("")), QString("Tx 16/60"));
        QVERIFY(shown(view, "plan.dil.line") && !shown(view, "plan.dil.problem"));
        QVERIFY2(textOf(view, "plan.dil.line").contains(QRegularExpression("ppO₂ [0-9]")),
                 qPrintable(textOf(view, "plan.dil.line")));
        // The chip's object name ends in the stored gas name, not in its label, so this lookup
        // holds in any language.
        QTest::mouseClick(view.findChild<QPushButton*>("plan.dil.chip.Tx 18/45"), Qt::LeftButton);
        QCOMPARE(answers().diluent, std::optional<std::string>("Tx 18/45"));
        QVERIFY(view.findChild<QPushButton*>("plan.dil.chip.Tx 18/45")->isChecked());
        // The typed mix went with the pick.
        QCOMPARE(own->text(), QString());
        // So did an unreadable one.
        QTest::keyClicks(own, "xyz");
        // Unreadable text after a valid pick brings the problem line back. The click on Air that
        // follows has to clear both the field and the message, otherwise the view would show a
        // complaint about text that is gone.
        QVERIFY(shown(view, "plan.dil.problem"));
        QTest::mouseClick(view.findChild<QPushButton*>("plan.dil.chip.Air"), Qt::LeftButton);
        QCOMPARE(answers().diluent, std::optional<std::string>("Air"));
        QCOMPARE(own->text(), QString());
        QVERIFY(shown(view, "plan.dil.line") && !shown(view, "plan.dil.problem"));
        // An impossible mix is stored as typed and named as impossible, never read as a gas.
        own->selectAll();
        QTest::keyClicks(own, "60/50");
        // 60 % oxygen and 50 % helium add up to 110 %, so the message has to name the limit of
        // 100. This is a different problem from the lone number above, whose message asks for two
        // numbers.
        QVERIFY(textOf(view, "plan.dil.problem").contains("100"));
    }

    // Keeps the label and the stored value apart: the chip shows the translated word, while the
    // answer is the same "Air" in every language tried. A translated word in the answers would tie
    // a saved plan to the language it was made in.
    void presetChipsReadInTheLanguageAndStoreThePlannersName() {
        for (const char* language : {"ru", "de", "en"}) {
            LocaleGuard locale;
            // The language is set before the view is built, because the chip labels are read
            // straight after construction with no refresh in between.
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            DiluentNode view(session->guided(), ProvMode::ccrTech);
            auto* air = view.findChild<QPushButton*>("plan.dil.chip.Air");
            QVERIFY2(air, language);
            QCOMPARE(air->text(), QString::fromStdString(ostrakel::GasWords::shown("Air")));
            // A trimix name has no words to translate, so the same text is expected in all three
            // languages.
            QCOMPARE(view.findChild<QPushButton*>("plan.dil.chip.Tx 18/45")->text(),
                     QString("Tx 18/45"));
            QTest::mouseClick(air, Qt::LeftButton);
            QCOMPARE(model.tree(ProvMode::ccrTech).answers.diluent,
                     std::optional<std::string>("Air"));
            QVERIFY2(view.findChild<QPushButton*>("plan.dil.chip.Air")->isChecked(), language);
        }
        // The walk saw "Air" on the Russian step.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("ru");
        // Keeps the loop above meaningful: if the Russian word for air were also "Air", a chip
        // that showed the stored name untranslated would pass there unnoticed.
        QVERIFY(ostrakel::GasWords::shown("Air") != "Air");
    }

    // Setpoints are taken on Return and kept inside their ranges. A refused figure leaves the
    // former answer in place and sets the error label that the low and high fields share.
    void setpointsTypedAndRefused() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        const auto answers = [&] { return model.tree(ProvMode::ccrTech).answers; };
        DiluentNode view(session->guided(), ProvMode::ccrTech);
        auto* low = view.findChild<QLineEdit*>("plan.dil.spLow");
        // A decimal comma is accepted even in English: 0,8 is stored as 0.8.
        typeAndReturn(low, "0,8");
        QCOMPARE(answers().setpointLow, std::optional(0.8));
        QVERIFY(view.findChild<QPushButton*>("plan.dil.spLow.chip1")->isChecked());
        // The figure typed equals a chip's, so the chip lights and the field is emptied; the
        // answer is then shown in one place only.
        QCOMPARE(low->text(), QString());
        auto* high = view.findChild<QLineEdit*>("plan.dil.spHigh");
        // The value before typing is kept whatever it is, set or unset, so the test does not
        // depend on the default of the high setpoint.
        const auto before = answers().setpointHigh;
        high->setFocus();
        QTest::keyClick(high, Qt::Key_1);
        QTest::keyClick(high, Qt::Key_Period);
        QTest::keyClick(high, Qt::Key_2);
        QTest::keyClick(high, Qt::Key_5);
        // On the way to 1.25 the field passes through 1 and 1.2, which both lie inside 1.0…1.6. A
        // field that stored on each key would have changed the answer by now, so this comparison
        // shows that it waits for Return.
        QCOMPARE(answers().setpointHigh, before);
        QTest::keyClick(high, Qt::Key_Return);
        QCOMPARE(answers().setpointHigh, std::optional(1.25));
        // The field shows one decimal while the answer keeps two: 1.25 is stored exactly and reads
        // 1.3. Read the answer, not the field's text, when the exact setpoint is needed.
        QCOMPARE(high->text(), QString("1.3"));
        typeAndReturn(high, "1.7");
        // 1.7 is above the upper limit of 1.6; the stored 1.25 stays and the message names the
        // range.
        QCOMPARE(answers().setpointHigh, std::optional(1.25));
        QVERIFY(textOf(view, "plan.dil.spError").contains("1.0…1.6"));
        typeAndReturn(low, "0.3");
        // The label that just held the high range now speaks of the low setpoint, so the latest
        // refusal replaces the one before it.
        QVERIFY(textOf(view, "plan.dil.spError").contains("Low SP"));
        // Number parsers can read these words as floating-point values, and comparisons with nan
        // are false, so a plain range test may let it through. After both entries the low setpoint
        // is still 0.8.
        typeAndReturn(high, "nan");
        typeAndReturn(low, "inf");
        QCOMPARE(answers().setpointLow, std::optional(0.8));
    }

    // Walks the two switch depths through their order, their limits and their notes, and answers
    // the remaining questions on the way until the missing-answers line goes. The later steps rely
    // on the answers left by the earlier ones, so their order matters.
    void switchDepthsAndMissingAnswers() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        // The edit function receives the answers by value and returns the changed set. Both
        // figures are needed below: 40 m bounds the descent switch, and the 6 m last stop decides
        // which switch note appears.
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 40;
            a.lastStop = 6;
            return a;
        });
        const auto answers = [&] { return model.tree(ProvMode::ccrTech).answers; };
        DiluentNode view(session->guided(), ProvMode::ccrTech);
        QVERIFY(shown(view, "plan.dil.missing"));
        QTest::mouseClick(view.findChild<QPushButton*>("plan.dil.down.chip1"), Qt::LeftButton);
        QCOMPARE(answers().spDescentDepth, std::optional(12.0));
        // The descent switch was just set to 12 m, so 12 m on the ascent is equal to it and not
        // merely deeper; equal depths already raise the order error.
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.up"), "12");
        QVERIFY(shown(view, "plan.dil.depthError"));
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.up"), "3");
        QVERIFY(!shown(view, "plan.dil.depthError"));
        // 3 m is shallower than the 12 m descent switch, which clears the order error, and also
        // shallower than the 6 m last stop, which brings up the note.
        QVERIFY(shown(view, "plan.dil.switchNote"));
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.down"), "45");
        // 45 m is deeper than the 40 m dive, so the entry is refused, 12 m stays stored, and the
        // field's own error line names the 40 m limit.
        QCOMPARE(answers().spDescentDepth, std::optional(12.0));
        QVERIFY(shown(view, "plan.dil.down.err"));
        QVERIFY(textOf(view, "plan.dil.down.err").contains("40"));
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.dilVol"), "25");
        // There was no earlier volume to fall back on, so the refused 25 leaves the answer empty
        // and the question still counts as missing.
        QVERIFY(!answers().diluentVolumeL);
        // Both switch depths are answered by now; these clicks answer the rest. The low setpoint
        // chip also settles the 0.7 that the exact note text below expects.
        for (const char* chip :
             {"plan.dil.dilVol.chip1", "plan.dil.o2Vol.chip1", "plan.dil.o2Bar.chip0",
              "plan.dil.spLow.chip0", "plan.dil.spHigh.chip1", "plan.dil.chip.Air"}) {
            QTest::mouseClick(view.findChild<QPushButton*>(chip), Qt::LeftButton);
        }
        QVERIFY(!shown(view, "plan.dil.missing"));
        // A switch deeper than the last stop plans the stops from it up on the low setpoint:
        // the note says so.
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.up"), "9");
        QVERIFY(shown(view, "plan.dil.switchNote"));
        QCOMPARE(textOf(view, "plan.dil.switchNote"),
                 QString("The stops from 9 m up are planned on the low setpoint 0.7: switch "
                         "shallower than the last stop to breathe the high one there"));
        // At the last stop it is made on leaving it, the whole stop on the high setpoint, by the
        // chip as by the field: the note names the depth the schedule and the technical planner
        // carry, in the diver's language.
        for (const char* chip : {"plan.dil.up.chip1", ""}) {
            if (*chip != 0) {
                QTest::mouseClick(view.findChild<QPushButton*>(chip), Qt::LeftButton);
            } else {
                typeAndReturn(view.findChild<QLineEdit*>("plan.dil.up"), "6");
            }
            QCOMPARE(answers().spAscentDepth, std::optional(6.0));
            // The note is waited for, not read at once, so it may be updated from the event loop.
            // Its text carries two depths: the 6 m stop that was stored, and the 3 m at which the
            // setpoint change appears in the schedule.
            QTRY_COMPARE(textOf(view, "plan.dil.switchNote"),
                         QString("The switch is made on leaving the 6 m stop: the setpoint changes "
                                 "at 3 m on the way up, as the schedule and the technical planner "
                                 "show it"));
        }
        ostrakel::I18n::setLanguage("ru");
        // The answers do not change here, only the language; refresh() has to build the same note
        // again in Russian from the stored 6 m.
        view.refresh();
        QCOMPARE(textOf(view, "plan.dil.switchNote"),
                 QString("Переключение при уходе с остановки 6 м: сетпойнт сменится на 3 м по "
                         "пути вверх — так его показывают график и технический планировщик"));
        ostrakel::I18n::setLanguage("en");
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.up"), "3");
        // With the switch back at 3 m the note takes its third form, which names the last stop in
        // brackets. Depths deeper than, equal to and shallower than the stop each have their own
        // wording.
        QVERIFY(textOf(view, "plan.dil.switchNote").contains("shallower than the last stop (6 m)"));

        // A second view over the same session in another mode. The check is that the switch depth
        // fields do not exist there at all, which is stricter than their being hidden.
        DiluentNode cave(session->guided(), ProvMode::vizu);
        QVERIFY(!cave.findChild<QLineEdit*>("plan.dil.down"));
        QVERIFY(!cave.findChild<QLineEdit*>("plan.dil.up"));
    }

    void theSwitchNoteStaysInsideTheStepCard() {
        // The walk saw the Russian note on the stops planned on the low setpoint run past the
        // card's right edge.
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("ru");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 60;
            a.lastStop = 6;
            return a;
        });
        QScrollArea area;
        area.setWidgetResizable(true);
        // The scroll area takes ownership of the page through setWidget, and the page owns the
        // view, so nothing is deleted by hand. The area is declared after the session and is
        // therefore destroyed first, with the view in it.
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* view = new DiluentNode(session->guided(), ProvMode::ccrTech, page);
        // The card is 700 wide inside a window of 1200, aligned left. The spare room on the right
        // lets a note that is too wide really extend past the card, where the geometry check can
        // see it.
        view->setFixedWidth(700);
        column->addWidget(view, 0, Qt::AlignLeft);
        column->addStretch(1);
        area.setWidget(page);
        area.resize(1200, 900);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        for (const char* chip : {"plan.dil.spLow.chip0", "plan.dil.spHigh.chip1"}) {
            QTest::mouseClick(view->findChild<QPushButton*>(chip), Qt::LeftButton);
        }
        // 9 m is deeper than the 6 m last stop, which selects the long note about stops planned on
        // the low setpoint.
        typeAndReturn(view->findChild<QLineEdit*>("plan.dil.up"), "9");
        // Searched from the page rather than the view, so the label is found even if it is
        // parented outside the card it belongs to.
        auto* note = page->findChild<QLabel*>("plan.dil.switchNote");
        QVERIFY(note);
        QTRY_VERIFY(note->isVisible());
        QVERIFY(note->text().contains(QStringLiteral("низком SP")));
        // A widget's geometry is given in its parent's coordinates, so the card is mapped into the
        // space of the note's parent before the two are compared. mapTo needs that parent to be
        // the view itself or one of its ancestors.
        const QRect card(view->mapTo(note->parentWidget(), QPoint(0, 0)), view->size());
        // contains() checks all four edges, so a note that runs below the card fails as well as
        // one that is too wide. The message prints the note's position and size.
        QVERIFY2(card.contains(note->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                 .arg(note->x())
                                                                 .arg(note->y())
                                                                 .arg(note->width())
                                                                 .arg(note->height())));
    }

    // A lit chip and its field never show two figures for one answer: a number typed near a
    // chip's depth (within what a unit's rounding would make of it) leaves the chip unlit.
    void aLitChipReadsTheFigureOfItsField() {
        // Each case appends its text to whatever figure the chip shows, so the table holds no
        // depths itself. In metric the chip reads 12, giving 12 and 12.2; in imperial it reads 40,
        // giving 40 and 40.5.
        struct Case {
            const char* name;
            ostrakel::UnitSystem system;
            const char* after; ///< typed after the chip's own figure
            bool lit;
        };
        const Case cases[] = {
            {"metric, the chip's figure", ostrakel::UnitSystem::metric, "", true},
            {"metric, near the chip", ostrakel::UnitSystem::metric, ".2", false},
            {"imperial, the chip's figure", ostrakel::UnitSystem::imperial, "", true},
            {"imperial, near the chip", ostrakel::UnitSystem::imperial, ".5", false},
        };
        for (const Case& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
                a.depth = 40;
                a.lastStop = 6;
                return a;
            });
            DiluentNode view(session->guided(), ProvMode::ccrTech);
            auto* chip = view.findChild<QPushButton*>("plan.dil.down.chip1");
            QTest::mouseClick(chip, Qt::LeftButton);
            QVERIFY2(chip->isChecked(), c.name);
            // Takes the part before the first space, the number without its unit: "12 m" gives 12
            // and "40 ft" gives 40.
            const QString figure = chip->text().section(u' ', 0, 0);
            auto* field = view.findChild<QLineEdit*>("plan.dil.down");
            typeAndReturn(field, figure + QString::fromLatin1(c.after));
            // The depth field keeps the typed figure even when it lights the chip, unlike the low
            // setpoint field, which empties. That is why chip and field could disagree here and
            // have to be compared.
            QCOMPARE(field->text(), figure + QString::fromLatin1(c.after));
            QVERIFY2(chip->isChecked() == c.lit, qPrintable(QString(c.name) + ": " + chip->text()));
            // Typing must not relabel the chip either; if it did, the two figures could agree for
            // the wrong reason.
            QCOMPARE(chip->text().section(u' ', 0, 0), figure);
        }
    }

    void messagesLieOverThePageMoveNothingAndLeaveNoGap() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 40;
            a.lastStop = 6;
            return a;
        });
        QScrollArea area;
        area.setWidgetResizable(true);
        auto* view = new DiluentNode(session->guided(), ProvMode::ccrTech);
        area.setWidget(view);
        area.resize(760, 1000);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // The fields sit inside rows of their own, so their positions are mapped to the view. This
        // makes boxes from different rows comparable and shows a move of the whole row too.
        const auto box = [view](const char* name) {
            const QWidget* w = view->findChild<QWidget*>(name);
            return QRect(w->mapTo(view, QPoint(0, 0)), w->size());
        };
        // No hidden line keeps room between the switch depths and the cylinder questions.
        const QRect up = view->findChild<QLineEdit*>("plan.dil.up")->parentWidget()->geometry();
        const QRect dilVol =
            view->findChild<QLineEdit*>("plan.dil.dilVol")->parentWidget()->geometry();
        // QRect::bottom() is the last row of pixels inside the rectangle, hence the minus one. A
        // row at 100 that is 30 high has its bottom at 129; with the next row at 136 the gap is
        // 136 - 129 - 1 = 6. An empty hidden line between the rows would add a second spacing.
        QCOMPARE(dilVol.top() - up.bottom() - 1, view->layout()->spacing());

        const QStringList still = {"plan.dil.spHigh.chip0", "plan.dil.down", "plan.dil.up",
                                   "plan.dil.dilVol", "plan.dil.o2Bar"};
        // Taken before the first message appears. Every later message is compared with these same
        // boxes, so small shifts cannot add up unnoticed from one message to the next.
        std::vector<QRect> before;
        for (const QString& name : still) {
            before.push_back(box(qPrintable(name)));
        }
        // Waits until the message is up, then checks that no listed widget has moved and that the
        // message covers none of them. A failed check returns from this lambda only; the test is
        // marked failed, but the steps after the call still run.
        const auto nothingMovedOrHidden = [&](const char* note, const char* what) {
            QTRY_VERIFY2(shown(*view, note), what);
            // The note's geometry is relative to its parent while the saved boxes are relative to
            // the view, so the overlap test relies on the note being a direct child of the view.
            const QRect over = view->findChild<QLabel*>(note)->geometry();
            for (std::size_t i = 0; i < before.size(); ++i) {
                const QString name = still[static_cast<qsizetype>(i)];
                QVERIFY2(box(qPrintable(name)) == before[i], qPrintable(name + " moved: " + what));
                QVERIFY2(!over.intersects(before[i]), qPrintable(name + " covered: " + what));
            }
        };
        typeAndReturn(view->findChild<QLineEdit*>("plan.dil.spLow"), "0.3");
        nothingMovedOrHidden("plan.dil.spError", "setpoints");
        QVERIFY(textOf(*view, "plan.dil.spError").contains("Low SP"));
        QTest::mouseClick(view->findChild<QPushButton*>("plan.dil.down.chip1"), Qt::LeftButton);
        // 12 m equals the descent switch chosen by the chip above, which is what raises the order
        // error.
        typeAndReturn(view->findChild<QLineEdit*>("plan.dil.up"), "12");
        nothingMovedOrHidden("plan.dil.depthError", "switch order");
        typeAndReturn(view->findChild<QLineEdit*>("plan.dil.up"), "3");
        QVERIFY(!shown(*view, "plan.dil.depthError"));
        nothingMovedOrHidden("plan.dil.switchNote", "shallow switch");
    }

    // The cylinder fields read in the diver's language and units; in imperial units a cylinder
    // is the gas it holds at its fill, as cylinders are named there.
    void cylinderFieldsInTheDiversUnits() {
        struct Case {
            const char* name;
            const char* language;
            ostrakel::UnitSystem system;
            // The titles follow the order of the fields array below, and the chips run in pairs in
            // the same order. A field added to one list has to be added to the others at the same
            // place.
            QStringList titles; // diluent, oxygen cylinder, oxygen fill
            QStringList chips;  // the same fields' two chips each
        };
        const Case cases[] = {
            {"metric en",
             "en",
             ostrakel::UnitSystem::metric,
             {"Diluent cylinder, L", "Oxygen cylinder, L", "Oxygen fill, bar"},
             {"2", "3", "2", "3", "200", "232"}},
            {"metric ru",
             "ru",
             ostrakel::UnitSystem::metric,
             {"Баллон дилюента, л", "Баллон O₂, л", "Давление O₂, бар"},
             {"2", "3", "2", "3", "200", "232"}},
            // An imperial plan fills both cylinders to 3 000 psi, where 2 L hold 15 cu ft, and
            // offers the oxygen fill in round psi.
            {"imperial en",
             "en",
             ostrakel::UnitSystem::imperial,
             {"Diluent cylinder, cu\u00a0ft", "Oxygen cylinder, cu\u00a0ft", "Oxygen fill, psi"},
             {"15", "22", "15", "22", "3000", "3500"}},
            {"imperial ru",
             "ru",
             ostrakel::UnitSystem::imperial,
             {"Баллон дилюента, куб.\u00a0фт", "Баллон O₂, куб.\u00a0фт", "Давление O₂, psi"},
             {"15", "22", "15", "22", "3000", "3500"}},
        };
        const char* fields[] = {"plan.dil.dilVol", "plan.dil.o2Vol", "plan.dil.o2Bar"};
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            // Units are set before the view is built, as the language is, so titles and chips are
            // read as the step first opens in them.
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            DiluentNode view(session->guided(), ProvMode::ccrTech);
            for (int f = 0; f < 3; ++f) {
                const QString id = fields[f];
                QVERIFY2(view.findChild<QLabel*>(id + ".title")->text() == c.titles[f],
                         qPrintable(QString(c.name) + ": " + id));
                for (int i = 0; i < 2; ++i) {
                    auto* chip = view.findChild<QPushButton*>(id + ".chip" + QString::number(i));
                    // The chip list is flat: field f starts at f * 2. For the oxygen fill f is 2,
                    // so its chips are entries 4 and 5, such as 200 and 232.
                    QVERIFY2(chip->text() == c.chips[f * 2 + i],
                             qPrintable(QString(c.name) + ": " + chip->objectName() + " reads " +
                                        chip->text()));
                }
            }
        }
    }

    // Typed imperial figures are kept in litres and bar; a chip stores its metric value, and
    // the oxygen cylinder's size follows its fill.
    void theDiluentLineReadsTheWaterTheDiverChose() {
        // Fresh water weighs less than salt: the same depth gives a lower ppO₂, as the plan
        // itself takes it. A salt figure beside a fresh plan reads 0.03 bar high.
        struct Case {
            // The expected ppO₂ is written out as text, so rounding to two decimals is part of the
            // check. For 45 m in fresh water 1.14 / 0.21 is about 5.43 bar; at 2000 m of altitude
            // the surface pressure is lower and 1.09 / 0.21 is about 5.19 bar.
            const char* name;
            ostrakel::UnitSystem system;
            double depthM;
            const char* water;
            std::optional<double> altitudeM;
            const char* ppO2;
        };
        // Answers hold depths in metres whatever the units shown, so 150 ft is converted first, to
        // about 45.72 m.
        const double feet150 = 150 / ostrakel::Units::feetPerMetre;
        const Case cases[] = {
            {"45 m fresh", ostrakel::UnitSystem::metric, 45, "fresh", std::nullopt, "1.14"},
            {"45 m salt", ostrakel::UnitSystem::metric, 45, "salt", std::nullopt, "1.17"},
            {"150 ft fresh", ostrakel::UnitSystem::imperial, feet150, "fresh", std::nullopt,
             "1.15"},
            {"150 ft salt", ostrakel::UnitSystem::imperial, feet150, "salt", std::nullopt, "1.18"},
            {"45 m lake at 2000 m", ostrakel::UnitSystem::metric, 45, "fresh", 2000.0, "1.09"},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [&c](ostrakel::TreeAnswers a) {
                a.depth = c.depthM;
                a.water = c.water;
                a.altitudeM = c.altitudeM;
                a.diluent = "Tx 21/35";
                return a;
            });
            DiluentNode view(session->guided(), ProvMode::ccrTech);
            const QString line = textOf(view, "plan.dil.line");
            QVERIFY2(line.contains(QStringLiteral("ppO₂ ") + c.ppO2),
                     qPrintable(QString(c.name) + ": " + line));
            // The plan's own figure at the same depth.
            const auto input =
                ostrakel::DuzeduridMapper::input(model.tree(ProvMode::ccrTech), model.context());
            // 0.21 is the oxygen fraction of the Tx 21/35 set above and has to change with it. The
            // pressure comes from the plan's own input, so the step and the plan are both held to
            // the same expected figure.
            const double planned = 0.21 * input.env.pressureAtDepth(c.depthM);
            QCOMPARE(QString::fromStdString(ostrakel::I18n::decimal(planned, ostrakel::Digits{2})),
                     QString(c.ppO2));
        }
    }

    void theDiluentsEndReadsInWholeUnitsAsTheGasToolsReadIt() {
        // "END 25,6 м" on the step beside "END 26 м" on the gas cards: one figure, one rounding.
        struct Case {
            // The fractions repeat what the diluent name says, because the tools take a gas and
            // the model takes a name: Tx 18/45 goes with 0.18 and 0.45. Depths are in metres in
            // the imperial cases too.
            const char* language;
            ostrakel::UnitSystem system;
            double depthM;
            const char* diluent;
            double fO2;
            double fHe;
        };
        const Case cases[] = {
            {"ru", ostrakel::UnitSystem::metric, 45, "Tx 21/35", 0.21, 0.35},
            {"ru", ostrakel::UnitSystem::imperial, 45, "Tx 21/35", 0.21, 0.35},
            {"en", ostrakel::UnitSystem::metric, 40, "Air", 0.21, 0},
            {"en", ostrakel::UnitSystem::imperial, 60, "Tx 18/45", 0.18, 0.45},
        };
        for (const auto& c : cases) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.system);
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [&c](ostrakel::TreeAnswers a) {
                a.depth = c.depthM;
                a.water = "fresh";
                a.diluent = c.diluent;
                return a;
            });
            DiluentNode view(session->guided(), ProvMode::ccrTech);
            const QString line = textOf(view, "plan.dil.line");
            // The environment is taken from the plan's input after the edit, so the gas tools work
            // with the same fresh water as the step. A default environment could differ by enough
            // to change the rounded figure.
            const auto env =
                ostrakel::DuzeduridMapper::input(model.tree(ProvMode::ccrTech), model.context())
                    .env;
            const std::string tools = ostrakel::Units::format(
                ostrakel::GasTools::end(ostrakel::Gas(c.fO2, c.fHe), c.depthM, env, true),
                ostrakel::UnitQuantity::depth);
            const QString what = QStringLiteral("%1 %2: ").arg(c.language, c.diluent) + line;
            // END is the last item on the line, and the formatted depth brings its unit along, so
            // figure, rounding, unit and language are compared in one go.
            QVERIFY2(line.endsWith(QStringLiteral("END ") + QString::fromStdString(tools)),
                     qPrintable(what));
            // Both separators are refused because Russian writes a decimal comma and English a
            // point. "END 26 м" passes; "END 25,6 м" does not.
            QVERIFY2(!line.contains(QRegularExpression("END [0-9]+[.,]")), qPrintable(what));
        }
    }

    void imperialFiguresAreStoredMetric() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        const auto answers = [&] { return model.tree(ProvMode::ccrTech).answers; };
        DiluentNode view(session->guided(), ProvMode::ccrTech);
        QTest::mouseClick(view.findChild<QPushButton*>("plan.dil.dilVol.chip1"), Qt::LeftButton);
        // The chip reads 22 cu ft but stands for 3 L, and that exact size is stored rather than a
        // value converted back from the rounded 22.
        QCOMPARE(answers().diluentVolumeL, std::optional(3.0));
        // A preset's own figure typed is that preset.
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.o2Bar"), "3000");
        const double fill = 3000 / ostrakel::Units::psiPerBar;
        // 3000 psi is about 206.84 bar and is kept unrounded because it is a preset. The tolerance
        // covers floating-point error only; a value rounded to 206.8 would fail.
        QVERIFY(answers().o2Bar && std::abs(*answers().o2Bar - fill) < 1e-9);
        QVERIFY(view.findChild<QPushButton*>("plan.dil.o2Bar.chip0")->isChecked());
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.o2Bar"), "3100");
        // 3100 psi belongs to no chip. It is about 213.74 bar and is stored to one decimal, as
        // 213.7.
        QVERIFY(answers().o2Bar && std::abs(*answers().o2Bar - 213.7) < 1e-9);
        // Puts the fill back to 3000 psi, since the cylinder size typed next is converted at the
        // fill in force at that moment.
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.o2Bar"), "3000");
        // The chips keep the figures they opened with; a figure typed is taken at the new fill.
        QCOMPARE(view.findChild<QPushButton*>("plan.dil.o2Vol.chip1")->text(), QString("22"));
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.o2Vol"), "21");
        // 21 cu ft is roughly 595 L of gas; at about 207 bar that takes a cylinder of nearly 2.9
        // L. The size is stored to one decimal, and no chip has this figure.
        QVERIFY(answers().o2VolumeL && std::abs(*answers().o2VolumeL - 2.9) < 1e-9);
        // The chip's own figure typed back lights the chip and stores its exact value.
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.dilVol"), "15");
        // Plain conversion of 15 cu ft would give a little over 2 L, because 15 is itself a
        // rounded figure. Matching the chip's figure first brings back exactly 2 L.
        QCOMPARE(answers().diluentVolumeL, std::optional(2.0));
        QVERIFY(view.findChild<QPushButton*>("plan.dil.dilVol.chip0")->isChecked());
        // A range message names the range in the shown unit.
        typeAndReturn(view.findChild<QLineEdit*>("plan.dil.o2Bar"), "100");
        // 100 psi is only about 7 bar and is refused; the earlier fill stays, and the limit in the
        // message is 4351 psi, which is about 300 bar.
        QVERIFY(answers().o2Bar && std::abs(*answers().o2Bar - fill) < 1e-9);
        QVERIFY(shown(view, "plan.dil.o2Bar.err"));
        QVERIFY2(textOf(view, "plan.dil.o2Bar.err").contains("4351"),
                 qPrintable(textOf(view, "plan.dil.o2Bar.err")));
    }

    // A walk pressed the 3 000 psi fill and saw the oxygen cylinder chips beside it turn from
    // 14/21 to 15/22 under the pointer.
    void cylinderChipsKeepTheirFiguresWhenAFillOrASizeIsPressed() {
        for (const auto system : {ostrakel::UnitSystem::imperial, ostrakel::UnitSystem::metric}) {
            LocaleGuard locale;
            ostrakel::I18n::setLanguage("en");
            ostrakel::Units::set(system);
            const bool imperial = system == ostrakel::UnitSystem::imperial;
            Folders folders;
            Session session(folders);
            auto& model = session->guided().duzedurid();
            const auto answers = [&] { return model.tree(ProvMode::ccrTech).answers; };
            DiluentNode view(session->guided(), ProvMode::ccrTech);
            // Positions are compared below, so the view needs a fixed size and a real, exposed
            // window. Without them the layout might not have run when the first state is taken.
            view.resize(700, 900);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            const auto chip = [&view](const QString& id) {
                return view.findChild<QPushButton*>(id);
            };
            const QStringList ids{"plan.dil.dilVol.chip0", "plan.dil.dilVol.chip1",
                                  "plan.dil.o2Vol.chip0", "plan.dil.o2Vol.chip1"};
            // Records text and position together, so a chip that keeps its figure but slides aside
            // because a neighbour grew is caught as well.
            const auto state = [&] {
                QStringList out;
                for (const auto& id : ids) {
                    const QPoint at = chip(id)->mapTo(&view, QPoint(0, 0));
                    out << id + " " + chip(id)->text() + " @" + QString::number(at.x()) + "," +
                               QString::number(at.y());
                }
                return out;
            };
            const QStringList before = state();
            QVERIFY2(chip("plan.dil.o2Vol.chip0")->text() == (imperial ? "15" : "2"),
                     qPrintable(before.join(" / ")));
            // Both fills come first, because they are what could alter the gas figures on the
            // cylinder chips. The sizes follow, and the last fill pressed, the second chip, is the
            // one in force for the checks after the loop.
            for (const char* pressed : {"plan.dil.o2Bar.chip0", "plan.dil.o2Bar.chip1",
                                        "plan.dil.o2Vol.chip1", "plan.dil.dilVol.chip0"}) {
                QTest::mouseClick(chip(pressed), Qt::LeftButton);
                // Lets pending layout work finish first; a shift still waiting in the event loop
                // would otherwise be missed.
                settleLayouts();
                QCOMPARE(state(), before);
            }
            QCOMPARE(answers().o2VolumeL, std::optional(3.0));
            // The field names the gas the chosen cylinder holds at the fill picked, 3 L at
            // 3 500 psi; a metric chip says its litres itself. A chip that reads another figure
            // than the field stays unlit: one answer, one figure.
            QCOMPARE(chip("plan.dil.o2Vol.chip1")->isChecked(), !imperial);
            QVERIFY(answers().o2Bar);
            const QString o2 = view.findChild<QLineEdit*>("plan.dil.o2Vol")->text();
            // At about 241 bar 3 L hold some 26 cu ft, while the chip still reads the 22 it opened
            // with. In metric the lit chip already says 3, so the field is empty.
            QCOMPARE(o2, imperial ? QString::number(std::lround(
                                        ostrakel::Units::cylinderCubicFeet(3.0, *answers().o2Bar)))
                                  : QString());
            QVERIFY(o2 != chip("plan.dil.o2Vol.chip1")->text());
        }
        // The unit system is set through a static call and outlives this slot's objects, so metric
        // is put back for whatever runs next.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // The presets read as round figures of the diver's units (30/40/50 ft, not 33/39/49), are
    // stored as the planner uses them, and the one picked stays picked across a units switch.
    void presetsAreRoundInTheDiversUnitsAndAUnitsChangeMovesNoAnswer() {
        LocaleGuard locale;
        ostrakel::I18n::setLanguage("en");
        Folders folders;
        Session session(folders);
        auto& model = session->guided().duzedurid();
        // A 40 m dive leaves room for all the descent presets, the deepest being 15 m or 50 ft.
        model.edit(ProvMode::ccrTech, ostrakel::ProvNode::dt, [](ostrakel::TreeAnswers a) {
            a.depth = 40;
            return a;
        });
        const auto answers = [&] { return model.tree(ProvMode::ccrTech).answers; };
        DiluentNode view(session->guided(), ProvMode::ccrTech);
        const auto chip = [&view](const QString& id) { return view.findChild<QPushButton*>(id); };
        QTest::mouseClick(chip("plan.dil.down.chip1"), Qt::LeftButton);
        QTest::mouseClick(chip("plan.dil.up.chip1"), Qt::LeftButton);
        QTest::mouseClick(chip("plan.dil.o2Bar.chip1"), Qt::LeftButton);
        QCOMPARE(answers().spDescentDepth, std::optional(12.0));
        QCOMPARE(answers().o2Bar, std::optional(232.0));

        // The units change through the kits store while the view is alive, with no refresh() from
        // the test: the view has to notice by itself. The first comparison waits for that, and the
        // ones after it read chips that are already relabelled.
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        QTRY_COMPARE(chip("plan.dil.down.chip0")->text(), QString("30 ft"));
        QCOMPARE(chip("plan.dil.down.chip1")->text(), QString("40 ft"));
        QCOMPARE(chip("plan.dil.down.chip2")->text(), QString("50 ft"));
        QCOMPARE(chip("plan.dil.up.chip1")->text(), QString("20 ft"));
        QCOMPARE(chip("plan.dil.o2Bar.chip1")->text(), QString("3500"));
        // A change of units changes no answer: 232 bar is never taken up to the 3 500 psi chip
        // (241 bar), which would plan oxygen the cylinder does not hold.
        QCOMPARE(answers().spDescentDepth, std::optional(12.0));
        QCOMPARE(answers().o2Bar, std::optional(232.0));
        // The second fill chip now means 3500 psi, so it goes dark although it was the one
        // pressed; leaving it lit would claim a fill that is not stored.
        QVERIFY(!chip("plan.dil.o2Bar.chip1")->isChecked());
        QTest::mouseClick(chip("plan.dil.down.chip2"), Qt::LeftButton);
        // The chip stores its own round figure in metres: 50 ft is 15.24 m, not the 15 m of the
        // metric preset in the same place.
        QVERIFY(answers().spDescentDepth &&
                std::abs(*answers().spDescentDepth - 50 / ostrakel::Units::feetPerMetre) < 1e-9);

        session->kits().setUnits(ostrakel::UnitSystem::metric);
        QTRY_COMPARE(chip("plan.dil.down.chip2")->text(), QString("15 m"));
        // The same chip reads 15 m again, yet the answer must still be 15.24 m. The narrow
        // tolerance tells the two apart, so an answer snapped to the metric preset would fail.
        QVERIFY(answers().spDescentDepth &&
                std::abs(*answers().spDescentDepth - 50 / ostrakel::Units::feetPerMetre) < 1e-9);
        QCOMPARE(answers().o2Bar, std::optional(232.0));
    }
};

// The test class is declared in this source file, so its generated meta-object code is included
// below. Qt Test finds the slots to run through that meta-object; a new private slot needs no
// further listing.
TREVANOR_QT_MAIN(DiluentNodeTest)
} // namespace trevanor::tests::diluent_node_test
#include "diluent_node_test.moc"
