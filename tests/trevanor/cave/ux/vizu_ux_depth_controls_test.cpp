// The cave screens' depth views and add-stage sheet, and a picture of the shared controls
// together, each driven by its object names.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_add_stage_sheet.hpp"
#include "trevanor/cave/ux/vizu_checklist_card.hpp"
#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_inventory_card.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_plan_start_buttons.hpp"
#include "trevanor/cave/ux/vizu_route_kind_chooser.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_depth_edit.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/cave/nav/vizu_checklist.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/model/number_field_rules.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/ostrakel/cave/vizu_profile_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace trevanor::tests::vizu_ux_depth_controls_test {

using namespace trevanor;
using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using ostrakel::UnitSystem;
using ostrakel::VizuDepthMode;
using ostrakel::VizuRouteKind;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using VizuUx::q;

namespace {

/// The plan a host keeps: every edit lands here and the view is redrawn from it.
struct Host {
    // This member comes first so that Host{plan} sets it by aggregate initialisation, while the
    // other two keep their defaults.
    PlanInput input;
    // Counts the transforms applied, so a test can tell a choice made in a view from an edit sent
    // to the plan.
    int edits = 0;
    // Stays empty until the test fills it: a view is built with edit() first, and only then can a
    // redraw function refer to that view.
    std::function<void(const PlanInput&)> redraw{};
    // The function handed out captures this Host by its address, so the Host must outlive the view
    // that holds it and must not be moved. The new plan is stored before redraw runs, so the view
    // is drawn from the changed plan.
    VizuUx::Edit edit() {
        return [this](const VizuUx::Transform& transform) {
            input = transform(input);
            ++edits;
            if (redraw) {
                redraw(input);
            }
        };
    }
};

// Turns the cave part on for the sample technical plan. The picture test writes to points[1] of
// the result, so the enabled plan has to bring at least two points.
PlanInput cavePlan() {
    return ostrakel::VizuEdit::enable(PlanInput::sampleTech());
}

/// A line of five points at 0, 50, 100, 150 and 200 m.
PlanInput throughPlan(VizuRouteKind kind) {
    // Each pair is distance from the entry, then depth, both in metres: {50, 10} is a point 50 m
    // in at 10 m.
    auto input = ostrakel::testing::caveInput({{0, 5}, {50, 10}, {100, 15}, {150, 12}, {200, 8}});
    input.vizu.mutate().routeKind = kind;
    return input;
}

// Searches the whole tree below `root`, not just direct children, and gives null when no widget
// has both the name and the type. Tests that a control is absent rely on that null; the others
// dereference the result at once, so a renamed object name ends in a crash there.
template <class T = QWidget> T* child(const QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

void flush() {
    // Widgets handed to deleteLater() are destroyed here and now. processEvents() alone leaves
    // such deletions waiting, and a lookup by name could then still find a row that has been
    // replaced. The second call runs what is left, such as layout requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Reads the colour from the palette, so it works on a widget that was never shown or painted.
bool isRed(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText) == VizuUx::red();
}

// setText() does not emit editingFinished, so commit() is called by hand to make the field take
// the text. The line edit is found by type, which spares the caller its object name.
void typeAndCommit(VizuNumberField& field, const QString& text) {
    auto* edit = field.findChild<QLineEdit*>();
    edit->setText(text);
    field.commit();
}

/// Saves a picture of `widget` when the test run asks for pictures.
void snapshot(QWidget& widget, const QString& name) {
    // qgetenv() gives an empty array both for an unset variable and for an empty one, so an
    // ordinary run writes no pictures.
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        // The layouts must have their final sizes before the grab, or the picture would show
        // controls at provisional places.
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

} // namespace

// Each slot builds its own widgets, finds them by object name, drives them and then checks both
// the callback's record and what the widget shows. The class has no members, so slots share
// nothing through it. Language and units are process-wide, which is why slots set them with scoped
// objects that last for one block or one turn of a loop.
class VizuUxDepthControlsTest : public QObject {
    Q_OBJECT
private slots:
    // The words of the field's button are whole, with the room a button keeps round its text, in
    // the language with the longest of them.
    void unknownDepthFieldShowsItsButtonWhole() {
        for (const char* language : {"en", "ru", "de", "es"}) {
            ScopedLanguage chosen(language);
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            // The callback's result tells the field whether its owner took the depth. The layout
            // gives the field to the window on the stack, which deletes it at the end of each
            // turn.
            column->addWidget(new VizuUnknownDepthField(0, 300, "u", [](double) { return true; }));
            window.resize(800, 200);
            window.show();
            // Widths are final only once the window is on screen and its layout has run; measured
            // earlier, the button could still have a default size.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            flush();
            auto* apply = child<QPushButton>(window, "u.apply");
            const int words = apply->fontMetrics().horizontalAdvance(apply->text());
            // Two bounds on purpose: the size hint is the widget's own claim, while the second
            // measures the words in the button's font and asks for 12 pixels more, so a hint that
            // came out too small is caught as well.
            QVERIFY2(apply->width() >= apply->sizeHint().width(), language);
            QVERIFY2(apply->width() >= words + 12, language);
            auto* field = child<QLineEdit>(window, "u.field");
            // The placeholder is measured too, since a field narrower than its words would cut the
            // hint off; 8 pixels are left for the frame and margin.
            QVERIFY2(field->width() >=
                         field->fontMetrics().horizontalAdvance(field->placeholderText()) + 8,
                     language);
        }
    }

    void unknownDepthFieldAppliesTypedDepths() {
        ScopedLanguage english("en");
        // `applied` is the depth in metres the callback should receive, and nothing where the text
        // must be refused.
        struct Case {
            UnitSystem units;
            const char* typed;
            std::optional<double> applied;
        };
        // A decimal comma is read even in English. In imperial units 41 is feet and reaches the
        // callback as about 12.5 m. The limit of 300 is itself allowed, yet 300.00000001 is not,
        // so the range is checked on the exact value before any rounding.
        const Case cases[] = {
            {UnitSystem::metric, "12,5", 12.5},
            {UnitSystem::imperial, "41", 41 / ostrakel::Units::feetPerMetre},
            {UnitSystem::metric, "300", 300.0},
            {UnitSystem::metric, "300.00000001", std::nullopt},
            {UnitSystem::metric, "-1", std::nullopt},
            {UnitSystem::metric, "deep", std::nullopt},
        };
        for (const auto& c : cases) {
            ScopedUnits units(c.units);
            std::optional<double> applied;
            VizuUnknownDepthField field(0, 300, "u", [&](double v) {
                applied = v;
                return true;
            });
            child<QLineEdit>(field, "u.field")->setText(c.typed);
            auto* apply = child<QPushButton>(field, "u.apply");
            // The button is enabled just for text that reads as a depth in range, before anything
            // is clicked.
            QCOMPARE(apply->isEnabled(), c.applied.has_value());
            // click() does nothing on a disabled button, so for refused text `applied` stays
            // empty, and the red range line checked below has to come from the typing alone.
            apply->click();
            QVERIFY2(applied.has_value() == c.applied.has_value(), c.typed);
            if (c.applied) {
                // The tolerance is for the conversion from feet, which need not give the same last
                // bits as the division in the table.
                QVERIFY2(std::abs(*applied - *c.applied) < 1e-12, c.typed);
                // A depth that was taken leaves the field empty.
                QCOMPARE(child<QLineEdit>(field, "u.field")->text(), QString());
            } else {
                QVERIFY2(isRed(child(field, "u.range")), c.typed);
            }
        }

        // Here the text is in range but the owner says no. The field must then keep what was typed
        // and turn its range line red, unlike the cases above, where the text itself was bad.
        VizuUnknownDepthField refusing(0, 300, "r", [](double) { return false; });
        auto* text = child<QLineEdit>(refusing, "r.field");
        // The clear button stays hidden while the field is empty, checked here and again after
        // clearing. The field is never shown in this test, so isVisible() would be false for every
        // child and prove nothing.
        QVERIFY(child(refusing, "r.clear")->isHidden());
        text->setText("20");
        child<QPushButton>(refusing, "r.apply")->click();
        QCOMPARE(text->text(), QStringLiteral("20"));
        QVERIFY(isRed(child(refusing, "r.range")));
        text->setText("21"); // typing alone keeps the refusal
        QVERIFY(isRed(child(refusing, "r.range")));
        // Clearing does two things: it empties the text and takes back the refusal, so the range
        // line loses its red.
        child<QPushButton>(refusing, "r.clear")->click();
        QCOMPARE(text->text(), QString());
        QVERIFY(!isRed(child(refusing, "r.range")));
        QVERIFY(child(refusing, "r.clear")->isHidden());
    }

    void aTakenDepthHandsTheFocusOnByTabOrder() {
        // The field goes once its depth is taken; the focus moves to the next control, never
        // back to the window's first one.
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* first = new QPushButton(QStringLiteral("back"), &window);
        column->addWidget(first);
        // A QPointer turns null when its object is destroyed, which lets the test wait for the
        // deletion without touching freed memory.
        QPointer<VizuUnknownDepthField> field;
        // Declared first and assigned here, because the callback captures the pointer by reference
        // and needs it to name the very field being built.
        field = new VizuUnknownDepthField(0, 300, "u", [&](double) {
            // The callback runs inside the field's own key handling, so the field may not be
            // deleted on the spot; deleteLater() waits until control is back in the event loop.
            field->deleteLater();
            return true;
        });
        column->addWidget(field);
        // Created after the field, so it follows it in Qt's default tab order, which is the order
        // the test is about.
        auto* after = new QLineEdit(&window);
        after->setObjectName(QStringLiteral("after"));
        column->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A widget has the keyboard focus only in the active window. Activation is asynchronous,
        // hence the QTRY checks, which run the event loop until the state is reached or the time
        // is up.
        window.activateWindow();
        auto* typed = child<QLineEdit>(*field, "u.field");
        typed->setFocus();
        QTRY_VERIFY(typed->hasFocus());
        QTest::keyClicks(typed, QStringLiteral("20"));
        QTest::keyClick(typed, Qt::Key_Return);
        // The focus is checked only after the field is really gone, since the hand-over happens
        // around its removal.
        QTRY_VERIFY(!field);
        QTRY_VERIFY(after->hasFocus());
        QVERIFY(!first->hasFocus());
    }

    void depthSheetAppliesADepth() {
        ScopedLanguage english("en");
        Host host{ostrakel::testing::caveInput({{0, 5}, {50, 10}, {100, 15}})};
        // The point keeps its 10 m but no longer counts as known, so the sheet starts with the
        // field for an unknown depth.
        host.input.vizu.mutate().points[1].depthKnown = false;
        bool closed = false;
        VizuDepthSheet sheet(host.input, 1, host.edit(), [&] { closed = true; });
        // Closes the loop: the sheet sends a transform to the host, and the host hands the changed
        // plan back for the sheet to draw.
        host.redraw = [&](const PlanInput& in) { sheet.setInput(in); };
        QCOMPARE(sheet.windowTitle(),
                 q(VizuUxText::text("PT_DEPTH_TITLE", host.input.vizu->pointName(1))));
        child<QLineEdit>(sheet, "vizu.depthDialog.field")->setText("22.25");
        child<QPushButton>(sheet, "vizu.depthDialog.apply")->click();
        // The edit swaps one row for another; the old one must be gone before the next lookup.
        flush();
        // Depths typed here are stored to one decimal, with the half going up: 22.25 becomes 22.3.
        QCOMPARE(host.input.vizu->points[1].depthM, 22.3);
        QVERIFY(host.input.vizu->points[1].depthKnown);
        // Once known, the sheet shows the number field, which clears the depth when emptied.
        auto* field = child<VizuNumberField>(sheet, "vizu.depthDialog");
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("22.3"));
        // An empty text is a valid entry here: it makes the depth unknown again instead of being
        // refused.
        typeAndCommit(*field, "");
        flush();
        QVERIFY(!host.input.vizu->points[1].depthKnown);
        // Neither setting nor clearing a depth closes the sheet; the done button does.
        QVERIFY(!closed);
        child<QPushButton>(sheet, "vizu.depthDialog.done")->click();
        QVERIFY(closed);

        // Index 7 lies beyond the plan's three points. The sheet then has no depth row but still
        // its done button, so it can be closed. The empty callbacks must not be needed to build
        // it.
        VizuDepthSheet outside(host.input, 7, {}, {});
        QVERIFY(!child(outside, "vizu.depthDialog"));
        QVERIFY(child(outside, "vizu.depthDialog.done"));
    }

    void depthChoiceOffersTheAssumption() {
        ScopedLanguage english("en");
        Host host{cavePlan()};
        {
            // The last argument decides the start: with false the view begins on the points' own
            // depths, with true, as below, it begins with no choice at all, so the diver has to
            // pick one.
            VizuDepthChoiceView off(host.input, {}, false);
            QCOMPARE(off.chosen(), std::optional(VizuDepthMode::points));
        }
        VizuDepthChoiceView view(host.input, host.edit(), true);
        host.redraw = [&](const PlanInput& in) { view.setInput(in); };
        QVERIFY(!view.chosen());
        for (auto* radio : view.findChildren<QRadioButton*>()) {
            QVERIFY(!radio->isChecked());
        }
        // Before a mode is chosen the apply button does not exist in the tree; it is not merely
        // disabled.
        QVERIFY(!child(view, "vizu.depthChoice.apply"));
        child<QRadioButton>(view, "vizu.depthChoice.mode.max")->click();
        QCOMPARE(view.chosen(), std::optional(VizuDepthMode::max));
        // Picking a mode changes the view alone. The plan is edited when the choice is applied.
        QCOMPARE(host.edits, 0);
        auto* depth = child<QLineEdit>(view, "vizu.depthChoice.depth");
        struct Case {
            const char* typed;
            bool valid;
            bool tooDeep;
        };
        // The field is in one of three states: usable, too deep, or still needing a depth. 350
        // gives the too-deep line, while empty, unreadable and negative texts give the line asking
        // for a depth. The valid "25" stands last because the click after the loop applies
        // whatever text is left.
        const Case cases[] = {{"350", false, true},
                              {"", false, false},
                              {"abc", false, false},
                              {"-5", false, false},
                              {"25", true, false}};
        for (const auto& c : cases) {
            depth->setText(c.typed);
            QVERIFY2(child(view, "vizu.depthChoice.apply")->isEnabled() == c.valid, c.typed);
            // isVisibleTo(&view) asks whether the line would be seen if the view were shown. The
            // view is never shown here, so isVisible() would be false in every case.
            QVERIFY2(child(view, "vizu.depthChoice.tooDeep")->isVisibleTo(&view) == c.tooDeep,
                     c.typed);
            QVERIFY2(child(view, "vizu.depthChoice.need")->isVisibleTo(&view) ==
                         (!c.valid && !c.tooDeep),
                     c.typed);
        }
        child<QPushButton>(view, "vizu.depthChoice.apply")->click();
        QVERIFY(host.input.vizu->depthAssumption);
        QCOMPARE(host.input.vizu->depthAssumption->mode, VizuDepthMode::max);
        QCOMPARE(host.input.vizu->depthAssumption->depthM, std::optional(25.0));

        // A stored average comes back on appearance, written per language.
        const PlanInput average =
            ostrakel::VizuDepthEdit::set(host.input, VizuDepthMode::avg, 12.5);
        // The stored 12.5 has to return in the decimal sign of the language: German writes a
        // comma, English and Chinese a point.
        for (const auto& [language, want] :
             {std::pair{"en", "12.5"}, std::pair{"zh", "12.5"}, std::pair{"de", "12,5"}}) {
            ScopedLanguage in(language);
            VizuDepthChoiceView shown(average, {}, true);
            QCOMPARE(shown.chosen(), std::optional(VizuDepthMode::avg));
            QCOMPARE(child<QLineEdit>(shown, "vizu.depthChoice.depth")->text(), QString(want));
        }
    }

    void addStageSheetBuildsTheCylinder() {
        ScopedLanguage english("en");
        using ostrakel::Gas;
        using ostrakel::GasRole;
        using ostrakel::testing::cylinderOf;
        // `offered` is the oxygen percentage the sheet should propose for the back gas of the row.
        struct Case {
            const char* name;
            std::optional<Gas> backGas; ///< nothing: no cave plan
            double offered;
        };
        // The sheet takes its proposal from the back gas: nitrox 32 offers 32, while air and both
        // trimixes offer 21. With 18/45 the offer is 21 and not 18, and the helium is never
        // carried over, as the fHe check below confirms. Without a cave plan the offer is 32.
        const Case cases[] = {
            {"EAN32", Gas::nitrox(32), 32},
            {"air", Gas::air, 21},
            {"trimix 21/35", Gas::trimix(21, 35), 21},
            {"hypoxic trimix", Gas::trimix(18, 45), 21},
            {"no cave plan", std::nullopt, 32},
        };
        for (const auto& c : cases) {
            PlanInput input = PlanInput::sampleTech();
            if (c.backGas) {
                input = ostrakel::testing::caveInput({{0, 5}, {100, 20}});
                // The bottom cylinder is the only one in the plan, so the proposal can come from
                // no other gas.
                input.cylinders = {cylinderOf(1, GasRole::bottom, *c.backGas)};
            }
            std::vector<ostrakel::Cylinder> added;
            VizuAddStageSheet sheet(input, {},
                                    [&](const ostrakel::Cylinder& cyl) { added.push_back(cyl); });
            QVERIFY2(sheet.o2() == c.offered, c.name);
            child<QPushButton>(sheet, "vizu.stage.addOk")->click();
            QCOMPARE(added.size(), std::size_t{1});
            // An offer of 21 must come out as Gas::air itself, so the stage compares equal to air
            // elsewhere in the plan.
            if (c.offered == 21) {
                QVERIFY2(added.front().gas == Gas::air, c.name);
            }
            QCOMPARE(added.front().gas.fHe, 0.0);
        }

        PlanInput input = ostrakel::testing::caveInput({{0, 5}, {100, 20}});
        std::vector<ostrakel::Cylinder> added;
        bool closed = false;
        VizuAddStageSheet sheet(
            input, [&] { closed = true; },
            [&](const ostrakel::Cylinder& cyl) { added.push_back(cyl); });
        auto* oxygen = child<VizuNumberField>(sheet, "vizu.stage.add.o2");
        // Oxygen is kept in whole percent with halves going up. The pair tells this from rounding
        // to even, which would turn both 50.5 and 49.5 into 50.
        for (const auto& [typed, stored] : {std::pair{"50.5", 51.0}, std::pair{"49.5", 50.0}}) {
            typeAndCommit(*oxygen, typed);
            QCOMPARE(sheet.o2(), stored);
        }
        typeAndCommit(*oxygen, "22");
        auto* ok = child<QPushButton>(sheet, "vizu.stage.addOk");
        // The sheet stays open after adding, so a second click adds a second cylinder. Each needs
        // its own id, since stages are tied to cylinders by id.
        ok->click();
        ok->click();
        QCOMPARE(added.size(), std::size_t{2});
        QVERIFY(added[0].id != added[1].id);
        QCOMPARE(added[0].gas, Gas::nitrox(22));
        // Untouched fields give the defaults: 11.1 L filled to 200 bar.
        QCOMPARE(added[0].volumeL, 11.1);
        QCOMPARE(added[0].startPressureBar, 200.0);
        QVERIFY(added[0].enabled);
        // Adding does not call the close callback; cancelling does.
        QVERIFY(!closed);
        child<QPushButton>(sheet, "vizu.stage.addCancel")->click();
        QVERIFY(closed);

        // In imperial units the volume read "11.1" between "from 1.0 to 40.0", litres with no
        // unit, and the stage it made read "78 cu ft": the field reads and takes cubic feet of
        // gas at the fill, as the kit's size field does, its range in the same unit. The fill
        // is the diver's standard one, as the plan's other cylinders have it: 3000 psi, where
        // 200 bar read "78 cu ft @ 2 901 psi" beside the plan's "81 cu ft @ 3 000 psi".
        struct VolumeCase {
            // `fillBar` and `litres` are what the sheet stores, in metric units whatever is
            // displayed. The texts are what the diver reads and types in the units of the row.
            const char* name;
            UnitSystem units;
            double fillBar;
            QString fill;
            QString shown;
            QString unit;
            QString typed;
            double litres;
            QString lowest;
            QString highest;
        };
        const double perCubicFoot = ostrakel::Units::litresPerCubicFoot;
        const double psi3000 = 3000 / ostrakel::Units::psiPerBar;
        // In the imperial row 11.1 L at 3000 psi, about 206.8 bar, holds 11.1 × 206.8 / 28.3, or
        // about 81 cu ft. The limits of 1 and 40 L come to 7.3 and 292.2 cu ft and are written as
        // 8 and 292, both inside the range. Typing 80 stores about 10.95 L.
        const VolumeCase volumeCases[] = {
            {"metric", UnitSystem::metric, 200, "200", "11.1", "L", "12", 12.0, "1.0", "40.0"},
            {"imperial", UnitSystem::imperial, psi3000, "3000", "81", "cu ft", "80",
             80 * perCubicFoot / psi3000, "8", "292"}};
        for (const auto& c : volumeCases) {
            ScopedUnits units(c.units);
            VizuAddStageSheet shown(input, {}, {});
            QVERIFY2(std::abs(shown.bar() - c.fillBar) < 1e-6, c.name);
            QCOMPARE(child<VizuNumberField>(shown, "vizu.stage.add.fill")->text(), c.fill);
            auto* volume = child<VizuNumberField>(shown, "vizu.stage.add.volume");
            QVERIFY2(volume->text() == c.shown, c.name);
            const auto* note = volume->findChild<QLabel*>("vizu.stage.add.volume.note");
            QVERIFY2(note, c.name);
            for (const auto& part : {c.unit, c.lowest, c.highest}) {
                QVERIFY2(note->text().contains(part), qPrintable(c.name + (": " + note->text())));
            }
            typeAndCommit(*volume, c.typed);
            QVERIFY2(std::abs(shown.volume() - c.litres) < 1e-9, c.name);
            std::vector<ostrakel::Cylinder> made;
            // A second sheet follows the typed size through to the cylinder it makes, whose own
            // size text must begin with the same figure.
            VizuAddStageSheet adding(input, {},
                                     [&](const ostrakel::Cylinder& cyl) { made.push_back(cyl); });
            typeAndCommit(*child<VizuNumberField>(adding, "vizu.stage.add.volume"), c.typed);
            child<QPushButton>(adding, "vizu.stage.addOk")->click();
            QCOMPARE(made.size(), std::size_t{1});
            QVERIFY2(ostrakel::NumberFieldRules::cylinderSizeText(made.front().volumeL,
                                                                  made.front().startPressureBar)
                         .starts_with(c.typed.toStdString()),
                     c.name);
        }
        ScopedUnits imperial(UnitSystem::imperial);
        VizuAddStageSheet psi(input, {}, {});
        typeAndCommit(*child<VizuNumberField>(psi, "vizu.stage.add.volume"), "80");
        // Kept before the fill is typed, to compare the litres exactly afterwards.
        const double litres = psi.volume();
        typeAndCommit(*child<VizuNumberField>(psi, "vizu.stage.add.fill"), "3000");
        QVERIFY(std::abs(psi.bar() - 3000 / ostrakel::Units::psiPerBar) < 1e-9);
        // The same cylinder at a higher fill holds more gas: the litres stay, the figure follows.
        QCOMPARE(psi.volume(), litres);
        // Litres times bar is the gas at surface pressure; divided by the litres in a cubic foot
        // and rounded, it is the figure the field shows.
        QCOMPARE(child<VizuNumberField>(psi, "vizu.stage.add.volume")->text(),
                 QString::number(std::round(litres * psi.bar() / perCubicFoot)));
    }

    void snapshotOfTheControls() {
        for (const char* language : {"en", "de"}) {
            ScopedLanguage in(language);
            Host host{cavePlan()};
            host.input.vizu.mutate().points[1].depthKnown = false;
            QScrollArea scroll;
            // Made with new because setWidget() below hands the page to the scroll area, which
            // deletes it; a page on the stack would be deleted twice.
            auto* page = new QWidget;
            auto* column = new QVBoxLayout(page);
            column->addWidget(new VizuNumberField({.label = q(VizuUxText::text("PT_DEPTH")),
                                                   .value = 21.5,
                                                   .lower = 0,
                                                   .upper = 300,
                                                   .digits = 1,
                                                   .quantity = UnitQuantity::depth,
                                                   .id = "shot.depth",
                                                   .onSet = [](double) { return true; }}));
            auto* refused = new VizuNumberField({.label = q(VizuUxText::text("STAGE_FILL")),
                                                 .value = 200,
                                                 .lower = 50,
                                                 .upper = 300,
                                                 .step = 10,
                                                 .quantity = UnitQuantity::pressure,
                                                 .id = "shot.fill",
                                                 .onSet = [](double) { return true; }});
            // 400 lies above the upper limit of 300, so the picture includes a field in its
            // refused state.
            typeAndCommit(*refused, "400");
            column->addWidget(refused);
            column->addWidget(
                new VizuRouteKindChooser(throughPlan(VizuRouteKind::traverse), std::nullopt, {}));
            auto* chips = new QWidget;
            auto* chipRow = new QHBoxLayout(chips);
            for (auto* chip :
                 VizuSameAsChips::make(*throughPlan(VizuRouteKind::circuit).vizu, 3, {}, chips)) {
                chipRow->addWidget(chip);
            }
            column->addWidget(chips);
            column->addWidget(new VizuDepthChoiceView(host.input, {}, false));
            column->addWidget(new VizuUnknownDepthField(0, 300, "shot.unknown", {}));
            auto* inventory = new VizuInventoryCard(host.input, {});
            column->addWidget(inventory);
            // Opens the card for editing, so that form is in the picture.
            child<QPushButton>(*inventory, "vizu.inventory.edit")->click();
            // front() needs at least one checklist item for this plan. Ticking it makes the card
            // appear with work already begun.
            auto ticked = ostrakel::VizuChecklist::toggle(
                host.input, ostrakel::VizuChecklist::items(host.input).front().id);
            column->addWidget(new VizuChecklistCard(ticked, {}));
            column->addStretch(1);
            scroll.setWidget(page);
            scroll.setWidgetResizable(true);
            scroll.resize(560, 1900);
            scroll.show();
            flush();
            // The page itself is judged by eye; this confirms that the last card is really in it.
            QVERIFY(child(*page, "vizu.checklist"));
            // The page is grabbed rather than the scroll area, so parts outside the viewport are
            // in the picture too.
            snapshot(*page, QStringLiteral("vizu-ux-controls-") + language);

            VizuAddStageSheet sheet(host.input, {}, {});
            sheet.show();
            flush();
            snapshot(sheet, QStringLiteral("vizu-ux-add-stage-") + language);
            // Point 1 was marked unknown above, so this sheet is pictured with the field for an
            // unknown depth.
            VizuDepthSheet depth(host.input, 1, {}, {});
            depth.show();
            flush();
            snapshot(depth, QStringLiteral("vizu-ux-depth-sheet-") + language);
        }
    }

    void unknownDepthTakenKeepsTheFocusInTheField() {
        // The depth taken, the button turns grey and the clear button goes: the focus stays in
        // the field (whose name the rebuilt row's number field bears) rather than being pushed
        // along the page, by the mouse and by Return alike.
        for (const bool byKey : {false, true}) {
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            double taken = -1;
            auto* field = new VizuUnknownDepthField(
                0, 300, QStringLiteral("d"),
                [&taken](double value) {
                    taken = value;
                    return true;
                },
                &window);
            column->addWidget(field);
            auto* after = new QPushButton(QStringLiteral("After"), &window);
            column->addWidget(after);
            window.show();
            window.activateWindow();
            // QApplication::focusWidget() is null unless a window of the application is active, so
            // the test waits for that before typing.
            QVERIFY(QTest::qWaitForWindowActive(&window));
            auto* edit = window.findChild<QLineEdit*>(QStringLiteral("d.field"));
            auto* apply = window.findChild<QPushButton*>(QStringLiteral("d.apply"));
            QVERIFY(edit && apply);
            edit->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(edit, QStringLiteral("12"));
            if (byKey) {
                QTest::keyClick(edit, Qt::Key_Return);
            } else {
                QTest::mouseClick(apply, Qt::LeftButton);
            }
            QCOMPARE(taken, 12.0);
            // The focus may come back only after further events, so the check is repeated for a
            // while. The cast gives both sides the same type, which the comparison macro needs.
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        }
    }
};

// The .moc include below has to stay at the end and outside the namespace: the class is defined in
// this source, and the generated code needs its full definition and names it with its full scope.
TREVANOR_QT_MAIN(VizuUxDepthControlsTest)
} // namespace trevanor::tests::vizu_ux_depth_controls_test
#include "vizu_ux_depth_controls_test.moc"
