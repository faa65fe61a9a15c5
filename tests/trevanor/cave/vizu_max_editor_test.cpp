// The extended cave planner's editors in the plan form: the number row's commit rules, the
// sections by plan kind, team, scooter, bailout and leg edits through the state, edits aimed at
// rows that have gone, the cave sheet section, the plan picker and the comparison of a logged
// dive, and the form's cave slot at its width.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cards/vizu_sheet_card.hpp"
#include "trevanor/cave/vizu_compare_body.hpp"
#include "trevanor/cave/vizu_compare_picker.hpp"
#include "trevanor/cave/vizu_max_editor_bailout.hpp"
#include "trevanor/cave/vizu_max_editor_dpv.hpp"
#include "trevanor/cave/vizu_max_editor_sections.hpp"
#include "trevanor/cave/vizu_max_editor_team.hpp"
#include "trevanor/cave/vizu_max_field.hpp"
#include "trevanor/cave/vizu_max_result_cards.hpp"
#include "trevanor/cave/vizu_sheet_section.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_vizu.hpp"
#include "trevanor/state/store_wizard.hpp"
#include "trevanor/tech/tech_editor.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/team/vizu_compare.hpp"
#include "ostrakel/cave/team/vizu_max_edit.hpp"
#include "ostrakel/caveplan/vizu_max_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_route.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace trevanor::tests::vizu_max_editor_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::UnitQuantity;

namespace {

// Drives the extended cave planner's editors by typed keys and clicks, and checks the plan they
// leave in the store. Most tests put a plan into a session, build a widget on its store, act on a
// child found by object name and read session->tech() back. An edit can redraw rows, so child()
// calls flush() before each lookup: it carries out pending deleteLater() calls, then handles the
// other events. Language and units are shared by the whole program, so the Language and Imperial
// guards put them back even when a failed check leaves a test early.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

QString text(ostrakel::TextId id) {
    return q(ostrakel::I18n::text(id));
}

// Open circuit with the cave part switched on. PlanInput::sampleTech() alone is no cave plan,
// which the tests of hidden sections rely on.
PlanInput cavePlan() {
    return ostrakel::VizuEdit::enable(PlanInput::sampleTech());
}

/// A rebreather cave plan whose scrubber time comes from nowhere but the cave plan.
PlanInput ccrCavePlan() {
    auto plan = ostrakel::VizuEdit::enable(PlanInput::sampleCCR());
    if (plan.rebreather) {
        plan.rebreather->scrubberMinutes.reset();
    }
    return plan;
}

/// Types `typed` into the field and presses Return.
void type(VizuMaxField* field, const QString& typed) {
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    // keyClicks with an empty text sends no key at all, so the selected text has to be deleted by
    // a key of its own. Otherwise the first typed character replaces the selection.
    if (typed.isEmpty()) {
        QTest::keyClick(field->lineEdit(), Qt::Key_Backspace);
    }
    QTest::keyClicks(field->lineEdit(), typed);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
}

// The event goes straight to the widget, so a commit on leaving can be tested without a second
// widget to take the focus. Qt's own record of the focus does not change: hasFocus() answers as
// before.
void loseFocus(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(widget, &out);
}

// The static empty vector lets the function return a reference even for a plan without a cave part
// or without a team. The reference points into the stored plan, so the tests ask again after an
// edit instead of keeping it.
const std::vector<ostrakel::VizuDiver>& team(const Store& store) {
    static const std::vector<ostrakel::VizuDiver> none;
    const auto& vizu = store.tech().vizu;
    return vizu && vizu->team ? *vizu->team : none;
}

// Without the flush a redrawn row could still have its old widget waiting for deletion under the
// same name, and findChild might return that one. The result is null when no such child exists,
// which many tests check for; a pointer from before an edit may be stale.
template <typename T> T* child(QWidget& root, const QString& name) {
    flush();
    return root.findChild<T*>(name);
}

/// The actions of a menu, separators as empty names.
QStringList menuNames(const QMenu* menu) {
    QStringList out;
    for (const auto* action : menu->actions()) {
        out << (action->isSeparator() ? QString() : action->objectName());
    }
    return out;
}

/// Saves a picture of `widget` when the test run asks for pictures.
void snapshot(QWidget& widget, const QString& name) {
    // With the variable unset or empty nothing is drawn or written, so pictures never decide
    // whether a test passes.
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

// Goes back to English, not to the language before it, which matches what init() sets. As a
// destructor it also runs when a QVERIFY returns from the middle of a test.
struct Language {
    explicit Language(const char* code) { ostrakel::I18n::setLanguage(code); }
    ~Language() { ostrakel::I18n::setLanguage("en"); }
};

// The flag lets a table of cases declare the guard in each pass and choose metric for some of
// them. Whatever was chosen, the destructor leaves metric behind.
struct Imperial {
    explicit Imperial(bool on = true) {
        ostrakel::Units::set(on ? ostrakel::UnitSystem::imperial : ostrakel::UnitSystem::metric);
    }
    ~Imperial() { ostrakel::Units::set(ostrakel::UnitSystem::metric); }
};

} // namespace

// The slots do not build on one another: each one that needs a plan makes its own folders, session
// and widgets. What does carry over is the program-wide language and unit system, hence init().
class VizuMaxEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function, so a test that changes the language without a
    // guard does not affect the next one.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // Each row builds a new field with the range 1 to 100, types into it, presses Return and looks
    // at two things: what the callback got and what the field shows afterwards. For "500" the
    // number is clamped, so the callback gets 100 and the field reads "100.0" with its one digit.
    void numberFieldCommitsByItsRules() {
        // Stands for "no value" in the table. NaN is not equal even to itself, so the loop has to
        // recognise it with isnan and not with a comparison.
        constexpr double none = std::numeric_limits<double>::quiet_NaN();
        struct Case {
            const char* name;
            const char* typed;
            double value; ///< NaN: no value
            bool optional;
            int digits;
            const char* calls; ///< "-": not called, "none": called without a value, else the value
            const char* shows;
        };
        const Case cases[] = {
            {"comma", "12,5", 10, false, 1, "12.5", "12.5"},
            {"spaces", "  12.5  ", 10, false, 1, "12.5", "12.5"},
            {"above the range", "500", 10, false, 1, "100", "100.0"},
            {"below the range", "-4", 10, false, 1, "1", "1.0"},
            {"cleared, not optional", "", 10, false, 1, "-", "10.0"},
            {"cleared, optional", "", 10, true, 1, "none", ""},
            {"letters", "abc", 10, false, 1, "-", "10.0"},
            {"two points", "1.2.3", 10, false, 1, "-", "10.0"},
            {"infinite", "inf", 10, false, 1, "-", "10.0"},
            {"undefined", "nan", 10, false, 1, "-", "10.0"},
            {"the value it holds", "10", 10, false, 1, "-", "10.0"},
            {"no value yet", "10", none, true, 1, "10", "10.0"},
            {"precision kept, digits shown", "12.34", 10, false, 0, "12.34", "12"},
        };
        for (const auto& c : cases) {
            std::optional<double> value;
            if (!std::isnan(c.value)) {
                value = c.value;
            }
            int calls = 0;
            std::optional<double> got;
            VizuMaxField field({.label = QStringLiteral("Field"),
                                .digits = c.digits,
                                .optional = c.optional,
                                .lower = 1,
                                .upper = 100},
                               value, [&](std::optional<double> v) {
                                   ++calls;
                                   got = v;
                               });
            type(&field, QString::fromLatin1(c.typed));
            const QString calls_ = QString::fromLatin1(c.calls);
            if (calls_ == "-") {
                QVERIFY2(calls == 0, c.name);
            } else {
                // Exactly one call: a commit that ran twice for one Return would store the same
                // edit twice.
                QVERIFY2(calls == 1, c.name);
                if (calls_ == "none") {
                    QVERIFY2(!got, c.name);
                } else {
                    QVERIFY2(got && std::abs(*got - calls_.toDouble()) < 1e-9, c.name);
                }
            }
            // Text that was refused gives way to the value held: after "abc" the field reads
            // "10.0" again. Rounding concerns the display alone, so "12.34" without digits is
            // passed on as 12.34 and shown as "12".
            QVERIFY2(field.lineEdit()->text() == QString::fromLatin1(c.shows), c.name);
        }
    }

    // Both halves here are exact in binary, so the result depends on the rounding rule alone: away
    // from zero gives 13 and -3, while rounding to even would give 12 and -2.
    void numberFieldShowsHalvesAwayFromZeroAndUnits() {
        const VizuMaxField::Set ignore = [](std::optional<double>) {};
        VizuMaxField whole({.digits = 0, .lower = -10, .upper = 10}, 12.5, ignore);
        QCOMPARE(whole.lineEdit()->text(), QStringLiteral("13"));
        QCOMPARE(whole.shown(-2.5), QStringLiteral("-3"));
        // Imperial: shown and typed in the display unit, clamped as metres per minute.
        Imperial imperial;
        // The field holds metres per minute and shows feet per minute: 30.48 / 0.3048 = 100.
        // Typing 200 therefore stores 200 × 0.3048 = 60.96.
        std::optional<double> got;
        VizuMaxField speed({.quantity = UnitQuantity::speed, .digits = 0, .lower = 5, .upper = 150},
                           30.48, [&](std::optional<double> v) { got = v; });
        QCOMPARE(speed.lineEdit()->text(), QStringLiteral("100"));
        type(&speed, QStringLiteral("200"));
        QVERIFY(got && std::abs(*got - 60.96) < 1e-9);
        // 1000 ft/min is 304.8 m/min, above the upper limit of 150. The limit is applied to the
        // metric number, and 150 / 0.3048 = 492.1 is then shown as 492.
        type(&speed, QStringLiteral("1000"));
        QVERIFY(got && std::abs(*got - 150) < 1e-9);
        QCOMPARE(speed.lineEdit()->text(), QStringLiteral("492"));
        // Return on the text as shown keeps the stored number, rounded display or not.
        int calls = 0;
        // 45 m/min is 147.6 ft/min and shows as 148. Reading 148 back would give 45.11, so a field
        // that parsed its own rounded text would change the plan on a mere Return.
        VizuMaxField held({.quantity = UnitQuantity::speed, .digits = 0, .lower = 5, .upper = 150},
                          45, [&](std::optional<double>) { ++calls; });
        QCOMPARE(held.lineEdit()->text(), QStringLiteral("148"));
        held.lineEdit()->setFocus();
        QTest::keyClick(held.lineEdit(), Qt::Key_Return);
        QCOMPARE(calls, 0);
    }

    // Two rules for a value that changes while the field is in use: typed text survives the change
    // and is committed on leaving, and text the user has not touched follows the new value and is
    // not committed.
    void numberFieldKeepsTypingAndCommitsOnlyTypedTextOnFocusLoss() {
        std::vector<std::optional<double>> calls;
        VizuMaxField field({.digits = 0, .lower = 0, .upper = 100}, 20,
                           [&](std::optional<double> v) { calls.push_back(v); });
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The field tells typing apart by real keyboard focus, so the window has to be active and
        // the focus confirmed before any key is sent.
        field.activateWindow();
        field.lineEdit()->setFocus();
        QTRY_VERIFY(field.lineEdit()->hasFocus());
        field.lineEdit()->selectAll();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("30"));
        // A change made elsewhere leaves the typing alone; leaving commits against it.
        field.setValue(25);
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("30"));
        // No Return was pressed, so this is the first commit. 30 differs from the 25 that arrived
        // meanwhile and is passed on once.
        loseFocus(field.lineEdit());
        QCOMPARE(calls, (std::vector<std::optional<double>>{30.0}));
        // Untouched text does not write an older number over a newer value.
        field.setValue(40);
        field.lineEdit()->setFocus();
        // The field has the focus but nothing was typed. Leaving it must not bring back the 40 it
        // showed when the focus came, and the call count stays at one.
        field.setValue(45);
        loseFocus(field.lineEdit());
        QCOMPARE(calls.size(), std::size_t(1));
        QCOMPARE(field.lineEdit()->text(), QStringLiteral("45"));
    }

    // One widget is kept while the plan in the store changes under it, so this also proves that
    // the sections follow the store and need no rebuilding from outside. The bailout editor is
    // created for a rebreather plan; on open circuit bailoutEditor() returns null.
    void sectionsFollowTheKindOfPlan() {
        Folders folders;
        Session session(folders);
        session->setTech(PlanInput::sampleTech());
        VizuMaxEditorSections sections(*session.store);
        QVERIFY(sections.isHidden());
        session->setTech(cavePlan());
        QVERIFY(!sections.isHidden());
        QVERIFY(!child<QGroupBox>(sections, "plan.section.vizuScooters")->isHidden());
        QVERIFY(child<QGroupBox>(sections, "plan.section.vizuBailoutPlan")->isHidden());
        QVERIFY(!child<QGroupBox>(sections, "plan.section.vizuTeam")->isHidden());
        QVERIFY(!sections.bailoutEditor());
        // A copy with nothing but the breathing mode changed, so the bailout section can have
        // appeared for no other reason.
        auto ccr = session->tech();
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        session->setTech(ccr);
        QVERIFY(!child<QGroupBox>(sections, "plan.section.vizuBailoutPlan")->isHidden());
        QVERIFY(sections.bailoutEditor());
    }

    void editThatChangesNothingIsNotStored() {
        Folders folders;
        Session session(folders);
        auto plan = ostrakel::VizuMaxEdit::setDpv(cavePlan(), true);
        session->setTech(plan);
        VizuMaxEditorSections sections(*session.store);
        // Set up after the plan and the widget, so that their own changes are not counted.
        QSignalSpy assigned(session.store.get(), &Store::techChanged);
        auto* speed = child<VizuMaxField>(sections, "vizuDpv.speed");
        QVERIFY(speed);
        type(speed, speed->lineEdit()->text());
        // The same rule one layer down: an edit that returns the plan as it was is dropped by the
        // state, not just by the field.
        session->wizard().editVizuMax([](const PlanInput& p) { return p; });
        QCOMPARE(assigned.count(), 0);
        type(speed, QStringLiteral("60"));
        // A lower bound, because a single edit may announce more than one change; the stored speed
        // is the exact check.
        QVERIFY(assigned.count() >= 1);
        QCOMPARE(session->tech().vizu->dpv->speedMpm, 60.0);
    }

    // One long walk through a team: add, rename, change the rate and the breathing mode, fill the
    // team up, remove a diver. The steps build on each other. The first diver has to be unfolded
    // by the toggle before the fields are used, and the mode buttons decide whether the scrubber
    // field exists.
    void teamIsEditedThroughTheState() {
        Folders folders;
        Session session(folders);
        session->setTech(cavePlan());
        VizuMaxEditorSections sections(*session.store);
        QVERIFY(child<QLabel>(sections, "vizuTeam.empty"));
        child<QPushButton>(sections, "vizuTeam.add")->click();
        QCOMPARE(team(*session.store).size(), std::size_t(1));
        QCOMPARE(team(*session.store)[0].name, std::string("A"));
        QVERIFY(!child<QLabel>(sections, "vizuTeam.empty"));

        auto* toggle = child<QToolButton>(sections, "vizuTeam.diver.0.toggle");
        QVERIFY(toggle->text().startsWith(QStringLiteral("A · OC · RMV ")));
        toggle->click();
        auto* name = child<QLineEdit>(sections, "vizuTeam.diver.0.name");
        name->setFocus();
        name->selectAll();
        // 45 characters are typed and 40 are kept. The edits are stored key by key, so the limit
        // has to hold while typing and not just at the end.
        QTest::keyClicks(name, QString(45, QLatin1Char('x')));
        QCOMPARE(team(*session.store)[0].name, std::string(40, 'x'));
        // Each keystroke went in without the field losing its place.
        QCOMPARE(child<QLineEdit>(sections, "vizuTeam.diver.0.name"), name);
        // The same pointer is used again on purpose: the check above has shown that the row was
        // not rebuilt.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(team(*session.store)[0].name, std::string());
        // A diver without a name goes by position in the heading, counted from one: index 0
        // becomes "1".
        QVERIFY(child<QToolButton>(sections, "vizuTeam.diver.0.toggle")->text().startsWith("1 · "));

        // 99 is above the field's range and is stored as its upper limit, 60.
        type(child<VizuMaxField>(sections, "vizuTeam.diver.0.sac"), QStringLiteral("99"));
        QCOMPARE(team(*session.store)[0].sacLpm, 60.0);

        // Choosing the rebreather shows the diver's scrubber time with the plan's as prompt.
        QVERIFY(!child<VizuMaxField>(sections, "vizuTeam.diver.0.scrubber"));
        child<QPushButton>(sections, "vizuTeam.diver.0.ccr")->click();
        QVERIFY(team(*session.store)[0].mode == ostrakel::BreathingMode::ccr);
        auto* scrubber = child<VizuMaxField>(sections, "vizuTeam.diver.0.scrubber");
        QVERIFY(scrubber);
        QCOMPARE(scrubber->lineEdit()->placeholderText(), QStringLiteral("180"));
        type(scrubber, QStringLiteral("240"));
        QCOMPARE(team(*session.store)[0].scrubberMin, std::optional<double>(240));
        // Clearing this optional field takes the diver's own figure away, so the plan's time
        // applies again as the prompt; it does not store a zero.
        type(child<VizuMaxField>(sections, "vizuTeam.diver.0.scrubber"), QString());
        QVERIFY(!team(*session.store)[0].scrubberMin);
        child<QPushButton>(sections, "vizuTeam.diver.0.oc")->click();
        QVERIFY(!child<VizuMaxField>(sections, "vizuTeam.diver.0.scrubber"));

        // The scooter burn time is there only while the plan has a scooter.
        QVERIFY(!child<VizuMaxField>(sections, "vizuTeam.diver.0.dpvBurn"));
        child<QCheckBox>(sections, "vizuDpv.on")->click();
        QVERIFY(child<VizuMaxField>(sections, "vizuTeam.diver.0.dpvBurn"));

        // The first diver is there already, so three more make four, the number at which the add
        // button goes off.
        for (int i = 1; i < 4; ++i) {
            child<QPushButton>(sections, "vizuTeam.add")->click();
        }
        QCOMPARE(team(*session.store).size(), std::size_t(4));
        QVERIFY(!child<QPushButton>(sections, "vizuTeam.add")->isEnabled());
        // The id is copied before the click, since the reference that team() gives belongs to the
        // list that is about to change. An index would not do for the check: after the removal
        // another diver stands at 1.
        const std::string second = team(*session.store)[1].id;
        child<QPushButton>(sections, "vizuTeam.diver.1.remove")->click();
        QCOMPARE(team(*session.store).size(), std::size_t(3));
        QVERIFY(std::ranges::none_of(team(*session.store),
                                     [&](const auto& d) { return d.id == second; }));
        QVERIFY(child<QPushButton>(sections, "vizuTeam.add")->isEnabled());
        // The unfolded diver stays unfolded across the edits.
        QVERIFY(child<QToolButton>(sections, "vizuTeam.diver.0.toggle")->isChecked());
    }

    // A new cylinder takes the gas and the volume of the last one but not its stage mark. To tell
    // a copy from a default, the last cylinder is first made a stage of 7.5, values that the new
    // one must respectively drop and keep.
    void cylindersCopyTheLastAndStopAtEight() {
        Folders folders;
        Session session(folders);
        session->setTech(ostrakel::VizuMaxEdit::addDiver(cavePlan()));
        VizuMaxEditorSections sections(*session.store);
        // Returns a copy read from the store at each call, so its size and contents are current
        // after every click.
        auto cylinders = [&] { return team(*session.store)[0].cylinders; };
        const auto before = cylinders().size();
        // The names below use before - 1. On an empty list the unsigned subtraction would wrap
        // round to a huge index.
        QVERIFY(before > 0);
        child<QCheckBox>(sections,
                         QStringLiteral("vizuTeam.diver.0.cylinder.%1.stage").arg(before - 1))
            ->click();
        QVERIFY(cylinders().back().stage);
        type(child<VizuMaxField>(
                 sections, QStringLiteral("vizuTeam.diver.0.cylinder.%1.volume").arg(before - 1)),
             QStringLiteral("7,5"));
        child<QPushButton>(sections, "vizuTeam.diver.0.addCylinder")->click();
        QCOMPARE(cylinders().size(), before + 1);
        QCOMPARE(cylinders().back().volumeL, 7.5);
        QCOMPARE(cylinders().back().gas, cylinders()[before - 1].gas);
        QVERIFY(!cylinders().back().stage);
        // Eight is the limit for one diver. The button is looked up again in each pass, because an
        // added cylinder may redraw the row.
        while (cylinders().size() < 8) {
            child<QPushButton>(sections, "vizuTeam.diver.0.addCylinder")->click();
        }
        QVERIFY(!child<QPushButton>(sections, "vizuTeam.diver.0.addCylinder")->isEnabled());
        // Removing the first cylinder moves the others up, so index 0 names the next one until the
        // list is empty.
        while (!cylinders().empty()) {
            child<QToolButton>(sections, "vizuTeam.diver.0.cylinder.0.remove")->click();
        }
        // With no last cylinder to copy, the button falls back to a fixed one: air, 11.1 and 200,
        // not a stage.
        child<QPushButton>(sections, "vizuTeam.diver.0.addCylinder")->click();
        QCOMPARE(cylinders().size(), std::size_t(1));
        QCOMPARE(cylinders()[0], (ostrakel::TeamCylinder{ostrakel::Gas::air, 11.1, 200, false}));
        // Imperial: the volume stays in litres with one decimal.
        Imperial imperial;
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        auto* volume = child<VizuMaxField>(sections, "vizuTeam.diver.0.cylinder.0.volume");
        QCOMPARE(volume->lineEdit()->text(), QStringLiteral("11.1"));
        QVERIFY(child<QLabel>(sections, "vizuTeam.diver.0.cylinder.0.volume.label")
                    ->text()
                    .endsWith(QStringLiteral(", L")));
    }

    // The list starts with the gas the cylinder has now, even one that the plan does not carry,
    // and adds air. Names are unique because they are all a person has to tell the choices apart
    // in the list.
    void gasChoicesOfferEachNameOnceAndAir() {
        auto plan = cavePlan();
        const auto choices = VizuTeamEditor::gasChoices(plan, ostrakel::Gas(0.32, 0));
        QCOMPARE(q(choices.front().name()), QStringLiteral("EAN32"));
        std::set<std::string> names;
        for (const auto& gas : choices) {
            // insert reports false for a name that is already in the set, so a duplicate fails
            // here.
            QVERIFY(names.insert(gas.name()).second);
        }
        QVERIFY(names.contains("Air"));
        // The current gas and the added air are the same here, and the list must still hold air
        // once.
        const auto airFirst = VizuTeamEditor::gasChoices(plan, ostrakel::Gas::air);
        QCOMPARE(std::ranges::count(airFirst, std::string("Air"), &ostrakel::Gas::name), 1);
    }

    // Holds back the edits of an editor, changes the plan so that their rows are gone, and applies
    // them afterwards. An edit finds its row when it runs, not when it is made, so it has to
    // notice that the row is missing or has become another one and return the plan unchanged.
    void staleRowEditsChangeNothing() {
        Folders folders;
        Session session(folders);
        auto plan = cavePlan();
        while (plan.vizu->points.size() < 3) {
            plan = ostrakel::VizuEdit::addPoint(plan);
        }
        plan = ostrakel::VizuMaxEdit::addDiver(ostrakel::VizuMaxEdit::addDiver(plan));
        session->setTech(plan);
        std::vector<VizuMaxTransform> held;
        // A copy, so the editor and the later plan both start from this state whatever the store
        // holds by then.
        const auto base = session->tech();
        // An editor drawn for the plan as it was; its edits are applied after the rows went.
        VizuTeamEditor editor(base, [&held](const VizuMaxTransform& t) { held.push_back(t); });
        type(editor.findChild<VizuMaxField*>("vizuTeam.diver.1.sac"), QStringLiteral("33"));
        type(editor.findChild<VizuMaxField*>("vizuTeam.diver.0.cylinder.0.volume"),
             QStringLiteral("9"));
        // One held edit aims at the second diver, the other at the first cylinder of the first
        // diver. The next lines remove just these two.
        QCOMPARE(held.size(), std::size_t(2));
        auto later = ostrakel::VizuMaxEdit::removeDiver(base, team(*session.store)[1].id);
        // mutate() gives write access to the cave part of this copy. If the diver had a second
        // cylinder, it is now number 0, and an edit that went by index alone would write 9 into
        // it.
        auto& first = later.vizu.mutate().team->at(0);
        first.cylinders.erase(first.cylinders.begin());
        session->setTech(later);
        const auto now = session->tech();
        // Compared after each edit, so that a second one cannot hide what the first one did.
        for (const auto& transform : held) {
            session->wizard().editVizuMax(transform);
            QVERIFY(session->tech() == now);
        }
        // Legs: an edit for a point removed meanwhile changes nothing either.
        std::vector<VizuMaxTransform> legEdits;
        VizuLegFields leg(now, 1, [&](const VizuMaxTransform& t) { legEdits.push_back(t); });
        type(leg.findChild<VizuMaxField*>("vizuLeg.1.speed"), QStringLiteral("12"));
        QCOMPARE(legEdits.size(), std::size_t(1));
        // The plan has at least three points, so the former point 2 now stands at index 1. An edit
        // that trusted the index would give the speed of 12 to that leg.
        auto shorter = ostrakel::VizuEdit::removePoint(now, 1);
        session->setTech(shorter);
        const auto after = session->tech();
        session->wizard().editVizuMax(legEdits.front());
        QVERIFY(session->tech() == after);
    }

    // Walks through the scooter section in order: switching it on and off, the battery share, the
    // optional swimming speed, the spares, and last a plan whose stored settings are out of
    // bounds. Later steps use what earlier ones left in the plan, so their order matters.
    void scooterSettings() {
        Folders folders;
        Session session(folders);
        session->setTech(cavePlan());
        VizuMaxEditorSections sections(*session.store);
        QVERIFY(!child<VizuMaxField>(sections, "vizuDpv.speed"));
        child<QCheckBox>(sections, "vizuDpv.on")->click();
        // Switching on stores a default-built VizuDpv, nothing carried over from elsewhere in the
        // plan.
        QCOMPARE(session->tech().vizu->dpv, std::optional<ostrakel::VizuDpv>(ostrakel::VizuDpv{}));
        for (const char* row : {"vizuDpv.speed", "vizuDpv.burn", "vizuDpv.tow", "vizuDpv.towSac",
                                "vizuDpv.swim", "vizuDpv.swimSac"}) {
            QVERIFY2(child<VizuMaxField>(sections, row), row);
        }
        type(child<VizuMaxField>(sections, "vizuDpv.burn"), QStringLiteral("120"));
        QCOMPARE(session->tech().vizu->dpv->burnMin, 120.0);
        // Off and on again: the defaults, not the earlier values.
        child<QCheckBox>(sections, "vizuDpv.on")->click();
        QVERIFY(!session->tech().vizu->dpv);
        child<QCheckBox>(sections, "vizuDpv.on")->click();
        QCOMPARE(session->tech().vizu->dpv->burnMin, 90.0);

        auto odd = session->tech();
        // 0.3 is not among the three shares on offer. The list then shows it as a fourth entry, so
        // that opening the form neither hides nor changes it.
        odd.vizu.mutate().dpv->batteryShare = 0.3;
        session->setTech(odd);
        auto* share = child<QComboBox>(sections, "vizuDpv.share");
        QCOMPARE(share->count(), 4);
        QCOMPARE(share->currentText(), QStringLiteral("30 %"));
        share->setCurrentIndex(1);
        // Setting the index from code does not emit activated(), which Qt sends for a choice made
        // by the user. The test emits it itself, or nothing would be stored.
        Q_EMIT share->activated(1);
        QCOMPARE(session->tech().vizu->dpv->batteryShare, 0.25);
        // With a listed share stored, the extra entry for 30 % is gone.
        QCOMPARE(child<QComboBox>(sections, "vizuDpv.share")->count(), 3);
        auto near = session->tech();
        // Close enough to a third to count as the first entry, so no fourth one appears. The
        // stored number stays as it was: showing a share must not round it.
        near.vizu.mutate().dpv->batteryShare = 0.3333334;
        session->setTech(near);
        share = child<QComboBox>(sections, "vizuDpv.share");
        QCOMPARE(share->count(), 3);
        QCOMPARE(share->currentIndex(), 0);
        QCOMPARE(session->tech().vizu->dpv->batteryShare, 0.3333334);

        // The swimming speed is optional: clearing it removes the value, and the placeholder then
        // says that it is found automatically.
        type(child<VizuMaxField>(sections, "vizuDpv.swim"), QStringLiteral("20"));
        QCOMPARE(session->tech().vizu->dpv->swimSpeedMpm, std::optional<double>(20));
        type(child<VizuMaxField>(sections, "vizuDpv.swim"), QString());
        QVERIFY(!session->tech().vizu->dpv->swimSpeedMpm);
        QCOMPARE(child<QLineEdit>(sections, "vizuDpv.swim.field")->placeholderText(),
                 text(ostrakel::VizuMaxText::uiLegSpeedAuto));

        auto* minus = child<QToolButton>(sections, "vizuDpv.spares.minus");
        QVERIFY(!minus->isEnabled());
        // Eight clicks and six spares: at six the button goes off, and click() on a disabled
        // button does nothing.
        for (int i = 0; i < 8; ++i) {
            child<QToolButton>(sections, "vizuDpv.spares.plus")->click();
        }
        QCOMPARE(session->tech().vizu->dpv->spares, std::int64_t(6));
        QVERIFY(!child<QToolButton>(sections, "vizuDpv.spares.plus")->isEnabled());
        QCOMPARE(child<QLabel>(sections, "vizuDpv.spares.label")->text(),
                 text(ostrakel::VizuMaxText::uiDpvSpares) + QStringLiteral(": 6"));

        // Stored settings out of bounds: every row's change is dropped.
        auto broken = session->tech();
        // 0.05 makes the scooter settings as a whole invalid. The speed of 70 typed below is
        // dropped along with them, although it is a change to another row.
        broken.vizu.mutate().dpv->batteryShare = 0.05;
        session->setTech(broken);
        // Taken after the plan went in, so the comparison is with what the store made of it.
        const auto held = session->tech();
        type(child<VizuMaxField>(sections, "vizuDpv.speed"), QStringLiteral("70"));
        QVERIFY(session->tech() == held);
    }

    // Same conversion as in the single field, now through the form and the store: the plan keeps
    // metres per minute, and 100 typed as feet per minute arrives as 30.48. The guard comes first
    // so that the form is built in feet.
    void scooterSpeedsInImperialUnits() {
        Imperial imperial;
        Folders folders;
        Session session(folders);
        session->setTech(ostrakel::VizuMaxEdit::setDpv(cavePlan(), true));
        VizuMaxEditorSections sections(*session.store);
        auto* speed = child<VizuMaxField>(sections, "vizuDpv.speed");
        QCOMPARE(speed->lineEdit()->text(), q(ostrakel::Units::number(45, UnitQuantity::speed, 0)));
        QVERIFY(child<QLabel>(sections, "vizuDpv.speed.label")
                    ->text()
                    .contains(q(ostrakel::Units::label(UnitQuantity::speed))));
        type(speed, QStringLiteral("100"));
        QVERIFY(std::abs(session->tech().vizu->dpv->speedMpm - 30.48) < 1e-9);
    }

    void scooterFactorsInRussianUseTheDecimalComma() {
        // "1.2" among the comma figures of a Russian screen; the comma read back is the value.
        Language language("ru");
        Folders folders;
        Session session(folders);
        session->setTech(ostrakel::VizuMaxEdit::setDpv(cavePlan(), true));
        VizuMaxEditorSections sections(*session.store);
        auto* towSac = child<VizuMaxField>(sections, "vizuDpv.towSac");
        QCOMPARE(towSac->lineEdit()->text(), QStringLiteral("1,2"));
        QCOMPARE(child<VizuMaxField>(sections, "vizuDpv.swimSac")->lineEdit()->text(),
                 QStringLiteral("1,5"));
        // After the edit the field is looked up again and must still show a comma, so the new text
        // was written by the same rule as the first.
        type(towSac, QStringLiteral("1,4"));
        QCOMPARE(session->tech().vizu->dpv->towSacFactor, 1.4);
        QCOMPARE(child<VizuMaxField>(sections, "vizuDpv.towSac")->lineEdit()->text(),
                 QStringLiteral("1,4"));
    }

    // Two settings of a rebreather plan that can be absent. Without a mode the team flag decides
    // what the list shows; without a scrubber limit the field shows 180 and the source label says
    // where that comes from. The first edit of each writes a stored value.
    void bailoutModeAndScrubber() {
        Folders folders;
        Session session(folders);
        auto plan = ccrCavePlan();
        // The flag alone, with the mode cleared, so that the list has to derive "team" from it.
        plan.vizu.mutate().bailout.team = true;
        plan.vizu.mutate().bailout.mode.reset();
        plan.vizu.mutate().ccr.reset();
        session->setTech(plan);
        VizuMaxEditorSections sections(*session.store);
        auto* mode = child<QComboBox>(sections, "vizuBailout.mode");
        QCOMPARE(mode->currentText(),
                 q(ostrakel::VizuMaxSlate::modeName(ostrakel::VizuBailoutMode::team)));
        mode->setCurrentIndex(2);
        Q_EMIT mode->activated(2);
        QVERIFY(session->tech().vizu->bailout.mode == ostrakel::VizuBailoutMode::hybrid);
        // Choosing a mode also clears the flag. Left set, it would contradict the hybrid mode just
        // stored.
        QVERIFY(!session->tech().vizu->bailout.team);

        auto* scrubber = child<VizuMaxField>(sections, "vizuBailout.scrubber");
        QCOMPARE(scrubber->lineEdit()->text(), QStringLiteral("180"));
        QCOMPARE(child<QLabel>(sections, "vizuBailout.source")->text(),
                 text(ostrakel::TextId{2170}));
        // The plan has no limits yet, so this edit creates them: the typed 120 goes in and the
        // rest gets defaults, an oxygen share of one third and no mixed team.
        type(scrubber, QStringLiteral("120"));
        const auto& limits = session->tech().vizu->ccr;
        QVERIFY(limits);
        QCOMPARE(limits->scrubberMin, 120.0);
        QCOMPARE(limits->o2Share, 1.0 / 3.0);
        QVERIFY(!limits->mixedTeam);
        QCOMPARE(child<QLabel>(sections, "vizuBailout.source")->text(),
                 text(ostrakel::TextId{2169}));
        // 5 is below the range and is stored as its lower limit, 10.
        type(child<VizuMaxField>(sections, "vizuBailout.scrubber"), QStringLiteral("5"));
        QCOMPARE(session->tech().vizu->ccr->scrubberMin, 10.0);
    }

    // VizuLegFields draws the plan it is given and does not follow the store, so a new one is made
    // wherever the test needs the current plan. Its edits still reach the store through the
    // callback.
    void legFieldsInTheRouteSection() {
        Folders folders;
        Session session(folders);
        auto plan = cavePlan();
        while (plan.vizu->points.size() < 3) {
            plan = ostrakel::VizuEdit::addPoint(plan);
        }
        // Both flags are cleared so that the kind of point alone decides whether the leg starts
        // out on the scooter: not for the restriction at 1, but for the ordinary point at 2.
        plan.vizu.mutate().points[1].kind = ostrakel::VizuPointKind::restriction;
        plan.vizu.mutate().points[1].dpv.reset();
        plan.vizu.mutate().points[2].dpv.reset();
        session->setTech(plan);
        const auto edit = [&](const VizuMaxTransform& t) { session->wizard().editVizuMax(t); };
        {
            // The plan has no scooter yet, so there is no box to tick.
            VizuLegFields leg(session->tech(), 1, edit);
            QVERIFY(!leg.findChild<QCheckBox*>());
        }
        session->setTech(ostrakel::VizuMaxEdit::setDpv(session->tech(), true));
        VizuLegFields restriction(session->tech(), 1, edit);
        VizuLegFields open(session->tech(), 2, edit);
        QVERIFY(!restriction.findChild<QCheckBox*>("vizuLeg.1.dpv")->isChecked());
        QVERIFY(open.findChild<QCheckBox*>("vizuLeg.2.dpv")->isChecked());
        // One click turns "not set" into an explicit false, which is no longer derived from the
        // kind of point.
        open.findChild<QCheckBox*>("vizuLeg.2.dpv")->click();
        QCOMPARE(session->tech().vizu->points[2].dpv, std::optional<bool>(false));
        // The explicit flag outlives a change of the point's kind.
        auto kind = session->tech();
        kind.vizu.mutate().points[2].kind = ostrakel::VizuPointKind::sump;
        session->setTech(kind);
        QVERIFY(!ostrakel::VizuRoute::onDpv(*session->tech().vizu, 2));

        VizuLegFields speed(session->tech(), 2, edit);
        type(speed.findChild<VizuMaxField*>("vizuLeg.2.speed"), QStringLiteral("15"));
        QCOMPARE(session->tech().vizu->points[2].speedMpm, std::optional<double>(15));
        // The speed and the scooter flag belong to the same point; editing one must leave the
        // other alone.
        QCOMPARE(session->tech().vizu->points[2].dpv, std::optional<bool>(false));
        type(speed.findChild<VizuMaxField*>("vizuLeg.2.speed"), QString());
        QVERIFY(!session->tech().vizu->points[2].speedMpm);
        QCOMPARE(speed.findChild<QLineEdit*>("vizuLeg.2.speed.field")->placeholderText(),
                 text(ostrakel::VizuMaxText::uiLegSpeedAuto));
        // The placeholder is read whole in every language, the long German one included.
        for (const char* language : {"en", "de", "ru", "es"}) {
            ostrakel::I18n::setLanguage(language);
            VizuLegFields shown(session->tech(), 2, edit);
            auto* field = shown.findChild<QLineEdit*>("vizuLeg.2.speed.field");
            // Measured with the field's own font, so the check holds for whatever font the test
            // machine uses.
            QVERIFY2(field->minimumWidth() >=
                         field->fontMetrics().horizontalAdvance(field->placeholderText()),
                     language);
        }
    }

    // The section shows itself once the store holds a cave plan and opens the sheet on a click.
    // While it is open screen() returns it, and after closing it returns null.
    void sheetSectionOpensTheSheetOfACavePlan() {
        Folders folders;
        Session session(folders);
        session->setTech(PlanInput::sampleTech());
        VizuSheetSection section(*session.store);
        QVERIFY(section.isHidden());
        session->setTech(cavePlan());
        QVERIFY(!section.isHidden());
        auto* open = section.findChild<QPushButton*>("vizuSheetSection.open");
        QVERIFY(open->text().contains(text(ostrakel::TextId{1954})));
        open->click();
        QVERIFY(section.screen());
        QVERIFY(section.screen()->card());
        QVERIFY(section.screen()->findChild<VizuSheetContent*>());
        section.screen()->findChild<QPushButton*>("vizuSheetScreen.close")->click();
        // The closed screen may be waiting for its deferred deletion, so that has to run before
        // the pointer is checked.
        flush();
        QVERIFY(!section.screen());
    }

    void sheetSectionOpensByItselfWhenTheLaunchAsks() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"},
                                                             {"TREVANOR_VIZU_SHEET", ""}});
        VizuSheetSection section(*session.store);
        // Nothing is clicked. The wait allows for an opening that comes from the event loop after
        // the constructor has returned.
        QTRY_VERIFY(section.screen());
    }

    // Three situations: a link to an offered plan, no cave plan to offer, and a link to a plan
    // that is not offered. The plain plan never gets an entry, because it has no cave part.
    void pickerOffersSavedCavePlans() {
        auto caveA = cavePlan();
        caveA.name = "Cave A";
        caveA.id = ostrakel::Uuid::random();
        auto plain = PlanInput::sampleTech();
        plain.id = ostrakel::Uuid::random();
        auto caveC = cavePlan();
        caveC.name = "Cave C";
        caveC.id = ostrakel::Uuid::random();
        const auto name = [](const PlanInput& p) {
            // Entries are named by the plan's id in lower case, so two plans with the same title
            // would still be told apart.
            return QStringLiteral("vizuComparePicker.plan.") + q(p.id.lowercaseText());
        };
        std::vector<std::optional<ostrakel::Uuid>> chosen;
        const auto choose = [&](const std::optional<ostrakel::Uuid>& id) { chosen.push_back(id); };
        {
            VizuComparePicker picker({caveA, plain, caveC}, caveC.id, choose);
            QCOMPARE(menuNames(picker.menu()), (QStringList{name(caveA), name(caveC), QString(),
                                                            "vizuComparePicker.unlink"}));
            const auto actions = picker.menu()->actions();
            // The icon is the check mark of the linked plan, here cave C, the second entry.
            QVERIFY(actions[0]->icon().isNull());
            QVERIFY(!actions[1]->icon().isNull());
            actions[0]->trigger();
            // Index 3 because the separator counts as an action and takes 2. Unlinking goes
            // through the same callback as a choice and passes no id.
            actions[3]->trigger();
            QCOMPARE(chosen, (std::vector<std::optional<ostrakel::Uuid>>{caveA.id, std::nullopt}));
        }
        {
            VizuComparePicker picker({plain}, std::nullopt, choose);
            QCOMPARE(menuNames(picker.menu()), QStringList{"vizuComparePicker.none"});
            // The single entry is a notice, not a choice, and so it is disabled.
            QVERIFY(!picker.menu()->actions()[0]->isEnabled());
        }
        {
            // A link to a plan that is no longer offered: no check mark, and it can be removed.
            VizuComparePicker picker({caveA}, plain.id, choose);
            QCOMPARE(menuNames(picker.menu()),
                     (QStringList{name(caveA), QString(), "vizuComparePicker.unlink"}));
            QVERIFY(picker.menu()->actions()[0]->icon().isNull());
        }
    }

    // Follows one logged dive through its link: made from the plan, unlinked in the result cards,
    // linked again and read back after a new start. The cards reach the log through callbacks
    // alone, so the test can give every dive the same profile and still store links in the real
    // log.
    void resultCardsRelinkALoggedDive() {
        Folders folders;
        Session session(folders);
        session->setTech(cavePlan());
        QVERIFY(session.settled());
        session->diveLog().addLogFromPlan(std::nullopt);
        QCOMPARE(session->diveLog().logEntries().size(), std::size_t(1));
        const auto input = session->tech();
        QCOMPARE(session->diveLog().logEntries()[0].planId,
                 std::optional<ostrakel::Uuid>(input.id));
        ostrakel::DiveProfile profile;
        // One sample a minute for half an hour: the depth climbs by 2 a second to 1800 at 900 s
        // and is back at 0 at 1800 s.
        for (std::int64_t s = 0; s <= 1800; s += 60) {
            profile.t.push_back(s);
            profile.d.push_back(s < 900 ? s * 2 : (1800 - s) * 2);
        }
        const auto entryId = session->diveLog().logEntries()[0].id;
        {
            VizuMaxResultCards block(
                *session.store,
                {[&] { return session->diveLog().logEntries(); },
                 [=](const ostrakel::DiveLogEntry&) { return std::optional(profile); }},
                nullptr,
                {[&] { return session->saved(); },
                 [&](const ostrakel::Uuid& entry, const std::optional<ostrakel::Uuid>& plan) {
                     session->diveLog().linkLoggedDive(entry, plan);
                 }});
            // A result put together by hand. The plan part is a failure for this input, and the
            // empty extended result on the next line is enough for the dive list to appear without
            // a calculation.
            auto result = ostrakel::Vizu::VizuResult{.plan = ostrakel::Planning::failure(input, ""),
                                                     .input = input};
            result.max = ostrakel::VizuMax::Result{};
            block.setResult(input, result);
            auto* toggle = child<QToolButton>(block, QStringLiteral("vizuMaxDives.dive.") +
                                                         q(entryId.lowercaseText()));
            QVERIFY(toggle);
            // The picker is looked up after this click, which unfolds the dive's row.
            toggle->click();
            auto* picker = child<VizuComparePicker>(block, "vizuComparePicker");
            QVERIFY(picker);
            picker->menu()->findChild<QAction*>("vizuComparePicker.unlink")->trigger();
            flush();
            // The entry itself stays in the log; it has lost its plan. The cards then have no dive
            // of this plan left and show their empty notice.
            QVERIFY(!session->diveLog().logEntries()[0].planId);
            QVERIFY(child<QLabel>(block, "vizuMaxDives.none"));
        }
        // The link is saved with the log and an unknown dive changes nothing.
        const auto log = session->log();
        // The whole log is compared, not one entry, so a link written to some other dive would be
        // noticed.
        session->diveLog().linkLoggedDive(ostrakel::Uuid::random(), input.id);
        QVERIFY(session->log() == log);
        session->diveLog().linkLoggedDive(entryId, input.id);
        // Starting the session again loads the state anew, so the link checked below comes from
        // storage and not from memory.
        session.start();
        QCOMPARE(session->diveLog().logEntries()[0].planId,
                 std::optional<ostrakel::Uuid>(input.id));
    }

    // The recorded dive is made out of the plan itself, so the comparison has to succeed and give
    // points, and the table must have one row for each of them.
    void comparisonShowsItsRowsForADiveThatFollowedThePlan() {
        Folders folders;
        Session session(folders, ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"}});
        // All three conditions are needed: a result can be there but belong to an earlier plan, or
        // be about to be replaced.
        QTRY_VERIFY(session->vizu().vizuResult() &&
                    session->vizu().vizuResult()->isFor(session->tech()) &&
                    !session->vizu().vizuBusy());
        const auto& result = *session->vizu().vizuResult();
        QVERIFY(!result.error);
        ostrakel::DiveProfile profile;
        for (std::int64_t s = 0; s <= std::int64_t(result.plan.runtimeMin * 60); s += 10) {
            profile.t.push_back(s);
            // The sample time is in seconds and the plan's in minutes, hence the division by 60.
            // Depths are stored as whole hundredths: a planned 18.3 becomes 1830.
            profile.d.push_back(std::llround(
                100 * ostrakel::VizuCompare::plannedDepth(result.plan.steps, double(s) / 60)));
        }
        VizuCompareBody body(session->calcPool(), std::chrono::minutes(2), session->tech(),
                             profile);
        // The comparison runs in the calculation pool, so the result arrives some time after the
        // constructor.
        QTRY_VERIFY(body.result().has_value());
        flush();
        QVERIFY(!body.result()->error);
        QVERIFY(!body.result()->points.empty());
        auto* table = body.findChild<QWidget*>("vizuCompare.points");
        QVERIFY(table);
        int rows = 0;
        // Cells are named by row and column. Counting the first column until a name is missing
        // gives the number of rows without asking the table for it.
        while (table->findChild<QLabel*>(QStringLiteral("vizuMaxTable.cell.%1.0").arg(rows))) {
            ++rows;
        }
        QCOMPARE(rows, int(body.result()->points.size()));
    }

    // Builds the whole plan form with a scooter and two added divers and checks that the cave
    // sections fit its width, once in English with metric units and once in Spanish with imperial
    // ones. The pictures at the end are for a person to look at and check nothing.
    void slotSixFitsTheFormWidth() {
        struct Case {
            const char* name;
            const char* language;
            bool imperial;
        };
        for (const Case c : {Case{"en", "en", false}, Case{"es-imperial", "es", true}}) {
            Language language(c.language);
            Imperial units(c.imperial);
            Folders folders;
            Session session(folders,
                            ostrakel::LaunchEnvironment{{"TREVANOR_SAMPLE", "vizu"},
                                                        {"TREVANOR_SCREEN", "cavemaxteam"}});
            // The guards set the program-wide language and units; the session is told as well, so
            // that its own settings agree with them.
            session->kits().changeLanguage(c.language);
            session->kits().setUnits(c.imperial ? ostrakel::UnitSystem::imperial
                                                : ostrakel::UnitSystem::metric);
            auto plan = ostrakel::VizuMaxEdit::setDpv(session->tech(), true);
            plan = ostrakel::VizuMaxEdit::addDiver(ostrakel::VizuMaxEdit::addDiver(plan));
            plan.vizu.mutate().team->at(1).id = "b";
            session->setTech(plan);
            TechEditor form(*session.store);
            form.resize(560, 800);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            flush();
            auto* sections = form.findChild<VizuMaxEditorSections*>();
            QVERIFY(sections && sections->isVisible());
            // 540 of the form's 560, which leaves 20 for what surrounds the sections. A larger
            // minimum would push the form past its width.
            QVERIFY2(sections->minimumSizeHint().width() <= 540, c.name);
            QVERIFY(form.findChild<QGroupBox*>("plan.section.vizuSheet")->isVisible());
            // The second diver starts unfolded for the team screen.
            QVERIFY(form.findChild<QToolButton*>("vizuTeam.diver.1.toggle")->isChecked());
            // Wrapped rows need the height their width gives them, as in the form's scroll view.
            form.resize(560, std::max({form.sizeHint().height(), form.minimumSizeHint().height(),
                                       form.heightForWidth(560)}));
            flush();
            QWidget* first = form.findChild<QGroupBox*>("plan.section.vizuLevel");
            QWidget* last = form.findChild<QGroupBox*>("plan.section.vizuSheet");
            // geometry() is relative to the parent, so these two numbers can be used together for
            // a picture of the form only while both groups lie directly in it.
            const int top = first->geometry().top();
            const int bottom = last->geometry().bottom();
            snapshot(form, QStringLiteral("slot6-%1-full").arg(QString::fromLatin1(c.name)));
            snapshot(*form.findChild<QGroupBox*>("plan.section.route"),
                     QStringLiteral("route-%1").arg(QString::fromLatin1(c.name)));
            // Qt's bottom() is the last row inside the rectangle, so the height needs one more:
            // from 100 to 299 there are 200 rows.
            const QPixmap all = form.grab(QRect(0, top, form.width(), bottom - top + 1));
            const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
            if (!dir.isEmpty()) {
                all.save(QString::fromUtf8(dir) + "/slot6-" + QString::fromLatin1(c.name) + ".png");
            }
        }
    }
};

TREVANOR_QT_MAIN(VizuMaxEditorTest)
} // namespace trevanor::tests::vizu_max_editor_test
#include "vizu_max_editor_test.moc"
