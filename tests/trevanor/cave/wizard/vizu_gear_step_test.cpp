// The gear step: kits and their question, stage rows and their edits by cylinder id, placing a
// stage on the board, the add-stage sheet, the cards each plan shows, and kept typing.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_gear_step.hpp"

#include "trevanor/cave/ux/vizu_ux_gear.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_entry_drop.hpp"
#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_gear_step_test {

using namespace trevanor;
using namespace ostrakel::testing;
using ostrakel::Cylinder;
using ostrakel::Gas;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::Uuid;
using Kit = ostrakel::VizuKits::Kit;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

// Delivers only the deletions queued by deleteLater, which need an event loop that a test function
// does not run. Without it, a row or dialog the page has already discarded would still be found by
// name. Other posted events, such as layout requests, stay queued, so tests that measure positions
// also call processEvents.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// A back-mount cave plan (9 m deep entry, points P0 to P3) with stages: 50 % at P2, oxygen at
/// the entry without a depth, and a spare air cylinder that is no stage.
PlanInput gearPlan() {
    // The kit is applied before the stages are added, so it has no extra cylinders to drop. Its
    // own cylinders come first in the list, which is why tests look positions up by id.
    PlanInput input =
        ostrakel::VizuKits::apply(caveInput({{0, 9}, {100, 20}, {200, 25}, {300, 30}}), Kit::back);
    input.env = ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt);
    input.cylinders.push_back(cylinderOf(2, GasRole::deco, Gas::nitrox(50), 11.1));
    input.cylinders.push_back(cylinderOf(3, GasRole::deco, Gas::oxygen, 7));
    input.cylinders.push_back(cylinderOf(4, GasRole::bottom, Gas::air, 7));
    input.cylinders.back().startPressureBar = 180;
    // Depends on the push order above: back() is spare air 4, and the one before it is oxygen 3.
    input.cylinders[input.cylinders.size() - 2].switchPpO2 = 1.6;
    // Cylinder 4 is left out on purpose. It is in the plan but has no stage entry, so its row
    // offers to make it a stage.
    input.vizu.mutate().stages = {stageOn(2, "P2"), stageOn(3, "P0")};
    return input;
}

// Stands in for the wizard around the page: it owns the plan, applies the edits the page asks for
// and hands the new state back. The page is declared after the settings and board UI it is built
// on, so it is destroyed before them. The edit callback captures this, so a Host must stay where
// it was constructed.
struct Host {
    ostrakel::MemorySettings defaults;
    VizuBoardUI ui{defaults};
    VizuPageState state;
    std::unique_ptr<VizuGearStep> page;
    int edits = 0;
    int editors = 0;
    /// Held instead of applied, to check edits that arrive late.
    bool defer = false;
    std::vector<VizuWizardContext::Transform> held;

    explicit Host(PlanInput input, std::optional<VizuBoardData> data = std::nullopt,
                  bool line = false)
        : state{.ctx = {.input = std::move(input)}, .data = std::move(data), .line = line} {
        // Counts the request even when it is held, so edits tells how often the page asked, not
        // how often the plan changed. Otherwise the transform runs on the current plan and the
        // page is redrawn inside the same call. The callback uses page, which is still null here,
        // so it must not run before the constructor has made one.
        state.ctx.edit = [this](const VizuWizardContext::Transform& transform) {
            ++edits;
            if (defer) {
                held.push_back(transform);
                return;
            }
            state.ctx.input = transform(state.ctx.input);
            page->setState(state);
        };
        page = std::make_unique<VizuGearStep>(
            ui, VizuPageCallbacks{.openEditor = [this] { ++editors; }});
        page->resize(700, 1400);
        page->setState(state);
        page->show();
    }

    const PlanInput& plan() const { return state.ctx.input; }
    // Changes the plan from outside the page, as another part of the wizard would. It does not go
    // through the edit callback, so edits stays as it was.
    void setPlan(PlanInput input) {
        state.ctx.input = std::move(input);
        page->setState(state);
        flush();
    }
    // Searches all descendants of the page and returns null when nothing matches. The type matters
    // as well as the name: "vizu.stage.add" names both the button on the page and the dialog it
    // opens, and T picks between them.
    template <class T = QWidget> T* find(const QString& name) const {
        return page->findChild<T*>(name);
    }
    // False for a missing widget as well as a hidden one. Tests that need to know a widget was not
    // built at all use find instead. Visibility is taken relative to the page, so it does not
    // depend on the page itself being on screen.
    bool shown(const QString& name) const {
        auto* widget = find(name);
        return widget && widget->isVisibleTo(page.get());
    }
    // Presses a button the way a user would, so it must exist and be visible. A failed check is
    // recorded but returns only from this helper, and the calling test goes on with its next line.
    // Button pointers taken earlier may be dangling afterwards if the click made the page replace
    // them.
    void click(const QString& name) {
        auto* button = find<QPushButton>(name);
        QVERIFY2(button && button->isVisibleTo(page.get()), qPrintable(name));
        QTest::mouseClick(button, Qt::LeftButton);
        flush();
    }
    // Widget names end in the cylinder's position in the plan, while tests speak of fixed ids.
    // Positions shift when a cylinder is removed, so ask again after such an edit. Gives -1 when
    // the id is not in the plan.
    int indexOf(std::uint8_t n) const {
        for (std::size_t i = 0; i < plan().cylinders.size(); ++i) {
            if (plan().cylinders[i].id == fixedId(n)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // A missing label reads as empty text, so a comparison fails with a readable message instead
    // of a crash.
    QString rowText(int index) const {
        auto* label = find<QLabel>("vizu.stage.text." + QString::number(index));
        return label ? label->text() : QString();
    }
    // Empty when the cylinder is in the plan but is no stage. The plan must have a cave part,
    // because it is dereferenced unchecked.
    std::optional<ostrakel::VizuStage> stage(std::uint8_t n) const {
        return ostrakel::VizuEdit::stageOf(*plan().vizu, fixedId(n).lowercaseText());
    }
    // Null while no question is open.
    QMessageBox* alert() const { return find<QMessageBox>("vizu.kit.alert"); }
};

/// Gas, size and start pressure, as a stage row writes them.
std::string described(const Cylinder& c) {
    return c.gas.name() + " " + ostrakel::SetName::withFill(c);
}

/// The board sample (four points) with one spare stage cylinder carried the whole dive.
PlanInput boardPlan() {
    return VizuUxStageEdit::add(tests::boardSample().input,
                                cylinderOf(9, GasRole::deco, Gas::nitrox(50), 11.1));
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests build their own Host, so no plan or page state passes from one to
// the next.
class VizuGearStepTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and each data row. The snapshot test switches to German, and the text
    // comparisons elsewhere need English again.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void standardKitIsMarkedAndAHandChangeIsOwn() {
        Host host(ostrakel::VizuKits::apply(gearPlan(), Kit::side));
        QVERIFY(ostrakel::VizuKits::isStandard(host.plan()));
        auto* side = host.find<QPushButton>("vizu.kit.side");
        QVERIFY(side->text().startsWith(QStringLiteral("\u2713 ")));
        QVERIFY(side->isChecked());
        QCOMPARE(side->font().weight(), QFont::Bold);
        for (const QString other : {"vizu.kit.back", "vizu.kit.ccr"}) {
            QVERIFY(!host.find<QPushButton>(other)->text().startsWith(QStringLiteral("\u2713")));
            QVERIFY(!host.find<QPushButton>(other)->isChecked());
        }
        QVERIFY(!host.shown("vizu.kit.own"));

        PlanInput changed = host.plan();
        // One changed volume is enough: the plan no longer matches a standard kit, so no button
        // may keep its tick and the note about an own kit appears.
        changed.cylinders[0].volumeL = 15;
        host.setPlan(changed);
        for (const QString kit : {"vizu.kit.back", "vizu.kit.side", "vizu.kit.ccr"}) {
            QVERIFY(!host.find<QPushButton>(kit)->text().startsWith(QStringLiteral("\u2713")));
        }
        QVERIFY(host.shown("vizu.kit.own"));
        QCOMPARE(host.find<QLabel>("vizu.kit.own")->text(), q(VizuUxText::text("KIT_OWN_NOTE")));
    }

    void kitThatDropsNothingAppliesAtOnce() {
        // Without the spare air cylinder no kit drops anything.
        const PlanInput plain = VizuUxStageEdit::remove(gearPlan(), fixedId(4));
        Host host(plain);
        // Checks the precondition first. If this kit did drop something, the page would ask and
        // the test would prove nothing about the direct path.
        QVERIFY(VizuUxKitGuard::dropped(host.plan(), Kit::side).empty());
        host.click("vizu.kit.side");
        QCOMPARE(host.edits, 1);
        QVERIFY(!host.alert());
        QVERIFY(!host.page->asking());
        QVERIFY(ostrakel::VizuKits::isStandard(host.plan()));
        QCOMPARE(ostrakel::VizuKits::of(host.plan()), Kit::side);
        QVERIFY(host.find<QPushButton>("vizu.kit.side")->isChecked());
    }

    // The answer is the object name of the button to press, and an empty one closes the question
    // without a choice. Cancel keeps both spares as well, but with no edits, because the plan was
    // never touched.
    void kitThatDropsCylindersAsksFirst_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("edits");
        QTest::addColumn<bool>("kept");
        QTest::newRow("keep as stages") << "vizu.kit.keep" << 1 << true;
        QTest::newRow("remove from the plan") << "vizu.kit.drop" << 1 << false;
        QTest::newRow("cancel") << "" << 0 << true;
    }
    void kitThatDropsCylindersAsksFirst() {
        QFETCH(QString, answer);
        QFETCH(int, edits);
        QFETCH(bool, kept);
        // A sidemount pair with a spare air and a nitrox cylinder: one back cylinder takes the
        // pair's place and leaves both spares out.
        PlanInput input =
            ostrakel::VizuKits::apply(caveInput({{0, 9}, {100, 20}, {200, 25}}), Kit::side);
        input.cylinders.push_back(cylinderOf(4, GasRole::bottom, Gas::air, 7));
        input.cylinders.push_back(cylinderOf(5, GasRole::bottom, Gas::nitrox(32), 11.1));
        Host host(input);
        // Worked out before the click, since accepting an answer replaces the plan it is computed
        // from.
        const auto dropped = VizuUxKitGuard::dropped(host.plan(), Kit::back);
        QCOMPARE(dropped.size(), std::size_t{2});

        host.click("vizu.kit.back");
        // Nothing may change until the diver has answered.
        QCOMPARE(host.edits, 0);
        QVERIFY(host.page->asking());
        QVERIFY(host.alert() && host.alert()->isVisible());
        const QString message = host.alert()->informativeText();
        // The question lists the cylinders in the order dropped returns them, separated by commas.
        // It uses SetName::of, not the withFill form that the stage rows use.
        const QString listed =
            q(dropped[0].gas.name() + " " + ostrakel::SetName::of(dropped[0]) + ", " +
              dropped[1].gas.name() + " " + ostrakel::SetName::of(dropped[1]));
        QVERIFY2(message.contains(listed), qPrintable(message));

        if (answer.isEmpty()) {
            // Closes the box without pressing either answer, as Escape would.
            host.alert()->reject();
        } else {
            QTest::mouseClick(host.alert()->findChild<QPushButton*>(answer), Qt::LeftButton);
        }
        flush();
        QCOMPARE(host.edits, edits);
        QVERIFY(!host.page->asking());
        for (const std::uint8_t n : {4, 5}) {
            QCOMPARE(host.indexOf(n) >= 0, kept);
            // Only the keep answer turns the spares into stages, and without a drop point, so they
            // are carried. After cancel they are still plain spares, so no stage entry is
            // expected.
            if (kept && edits > 0) {
                QVERIFY(host.stage(n));
                QVERIFY(!host.stage(n)->dropPointId);
            }
        }
        QCOMPARE(ostrakel::VizuKits::of(host.plan()), edits > 0 ? Kit::back : Kit::side);
    }

    void stageRowsSayWhereEachCylinderIs() {
        Host host(gearPlan());
        const auto& cave = *host.plan().vizu;
        struct Case {
            std::uint8_t n;
            std::string text;
            bool make, carry, field;
        };
        // Returns a copy of the cylinder. Binding the lambda to a const reference keeps it alive
        // for the rest of the test.
        const auto& cyl = [&host](std::uint8_t n) {
            return host.plan().cylinders[static_cast<std::size_t>(host.indexOf(n))];
        };
        // One row for each state a stage can be in: dropped at a point, so it can be carried
        // instead; at the entry, which also gets the depth field; and a spare that is no stage
        // yet, which can only be made one.
        const Case cases[] = {
            {2, ostrakel::PlatformWording::gearAt(described(cyl(2)), cave, 2), false, true, false},
            {3, VizuUxText::text("GEAR_AT_ENTRY", described(cyl(3))), false, true, true},
            {4, ostrakel::I18n::text(2824, described(cyl(4))), true, false, false},
        };
        for (const auto& c : cases) {
            const QString i = QString::number(host.indexOf(c.n));
            QCOMPARE(host.rowText(host.indexOf(c.n)), q(c.text));
            QCOMPARE(host.shown("vizu.stage.make." + i), c.make);
            QCOMPARE(host.shown("vizu.stage.carry." + i), c.carry);
            QCOMPARE(host.shown("vizu.stage.entryDrop." + i), c.field);
            // The expectation comes from the edit itself: if removing the cylinder would leave the
            // plan with as many cylinders as before, the row must not offer Remove.
            const bool removable =
                VizuUxStageEdit::remove(host.plan(), fixedId(c.n)).cylinders.size() <
                host.plan().cylinders.size();
            QCOMPARE(host.shown("vizu.stage.remove." + i), removable);
        }
        // The back cylinder is no stage row.
        QVERIFY(!host.find("vizu.stage." + QString::number(host.indexOf(1))));
        QVERIFY(host.shown("vizu.gear.hint"));
        QCOMPARE(host.find<QLabel>("vizu.gear.hint")->text(),
                 q(ostrakel::PlatformWording::text("MAC_GEAR_STAGES_HINT")));
    }

    void carryAndMakeChipsLeaveNoDropPoint() {
        Host host(gearPlan());
        // The position can be kept across both clicks because neither edit adds or removes a
        // cylinder.
        const int two = host.indexOf(2);
        host.click("vizu.stage.carry." + QString::number(two));
        // Carrying clears the drop point but keeps the stage entry. The row then says the stage is
        // carried, and the chip goes away because there is nothing left to clear.
        QVERIFY(host.stage(2) && !host.stage(2)->dropPointId);
        QCOMPARE(host.rowText(two),
                 q(ostrakel::I18n::text(2810, described(host.plan().cylinders[two]))));
        QVERIFY(!host.shown("vizu.stage.carry." + QString::number(two)));

        const int four = host.indexOf(4);
        host.click("vizu.stage.make." + QString::number(four));
        QVERIFY(host.stage(4) && !host.stage(4)->dropPointId);
        QVERIFY(!host.shown("vizu.stage.make." + QString::number(four)));
        QCOMPARE(host.edits, 2);
    }

    void theChipUnderThePointerAfterAStageEditIsNoRemove() {
        // Make and Carry give way to Remove on the same row: a second click or Enter where
        // the diver just clicked must not delete the cylinder.
        struct Case {
            const char* name;
            const char* chip;
            std::uint8_t n;
        };
        const Case cases[] = {
            {"make a spare a carried stage", "vizu.stage.make.", 4},
            {"carry a stage dropped at a point", "vizu.stage.carry.", 2},
        };
        for (const auto& c : cases) {
            Host host(gearPlan());
            // Focus only counts in an active window. Without this, focusWidget() would be null and
            // the focus check at the end would pass whatever the page did.
            QApplication::setActiveWindow(host.page.get());
            QVERIFY2(QTest::qWaitForWindowActive(host.page.get()), c.name);
            const QString i = QString::number(host.indexOf(c.n));
            auto* chip = host.find<QPushButton>(c.chip + i);
            auto* remove = host.find<QPushButton>("vizu.stage.remove." + i);
            QVERIFY2(chip && remove && host.shown("vizu.stage.remove." + i), c.name);
            // Cards above may grow with the edit; the scroll area keeps them still in the
            // application, so the point is held in the row's own frame.
            auto* row = host.find("vizu.stage.row." + i);
            QVERIFY2(row, c.name);
            // Both places are noted before the click, while the chip is still visible and laid
            // out.
            const QPoint inRow = chip->mapTo(row, chip->rect().center());
            const QPoint removeAt = remove->mapTo(row, QPoint(0, 0));
            chip->setFocus(Qt::MouseFocusReason);
            QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
            flush();
            QVERIFY2(host.stage(c.n) && !host.stage(c.n)->dropPointId, c.name);
            // The chip may hide a little later than the click, so this retries until it is gone.
            QTRY_VERIFY2(!host.shown(c.chip + i), c.name);
            QVERIFY2(host.shown("vizu.stage.remove." + i), c.name);
            // The chips' new places are laid out by posted events.
            QCoreApplication::processEvents();
            // childAt gives the innermost visible child, or null over empty space. Null is fine
            // here; Remove itself or anything inside it is not.
            QWidget* under = row->childAt(inRow);
            QVERIFY2(under != remove && !(under && remove->isAncestorOf(under)), c.name);
            // Qt passes focus on when the focused widget is hidden. If it landed on Remove,
            // pressing Enter would delete the cylinder just edited.
            QVERIFY2(QApplication::focusWidget() != remove, c.name);
            // Remove must also stay where it was, so it cannot slide under the pointer when its
            // neighbour disappears.
            QCOMPARE(remove->mapTo(row, QPoint(0, 0)), removeAt);
        }
    }

    void aStageTheLineCannotBreatheSaysWhy() {
        // EAN50 as a bottom gas reaches 18 m; this line lies at 25 m and deeper.
        PlanInput input =
            ostrakel::VizuKits::apply(caveInput({{0, 25}, {100, 30}, {200, 30}}), Kit::back);
        input.cylinders.push_back(cylinderOf(5, GasRole::bottom, Gas::nitrox(50), 11.1));
        input.cylinders.push_back(cylinderOf(6, GasRole::bottom, Gas::air, 11.1));
        // Neither stage has a drop point, so both are carried the whole dive and differ only in
        // gas. At 25 m the pressure is about 3.5 bar, which gives EAN50 about 1.75 bar of oxygen,
        // against 1.4 bar at 18 m.
        input.vizu.mutate().stages = {stageOn(5, std::nullopt), stageOn(6, std::nullopt)};
        Host host(input);
        const int rich = host.indexOf(5);
        const auto why = ostrakel::VizuTrackText::unbreathableUse(host.plan(), 0);
        // The reason has to exist before the row text can be built from it, as it is dereferenced
        // below.
        QVERIFY(why);
        QCOMPARE(host.rowText(rich),
                 q(ostrakel::I18n::text(ostrakel::TextId{26454},
                                        described(host.plan().cylinders[rich]), *why)));
        // Air is breathable there: it reads as any stage carried the whole dive.
        const int air = host.indexOf(6);
        QCOMPARE(host.rowText(air),
                 q(ostrakel::I18n::text(2810, described(host.plan().cylinders[air]))));
    }

    void entryStageTakesItsDepthWithoutLosingTheRow() {
        Host host(gearPlan());
        const int three = host.indexOf(3);
        const QString i = QString::number(three);
        // The pointers are kept to compare identity later: the same addresses after a redraw show
        // that the row was updated in place and not rebuilt, which would lose focus and typed
        // text.
        auto* button = host.find<QPushButton>("vizu.stage." + i);
        auto* depth = host.find<QLineEdit>("vizu.stage.entryDrop.depth." + i);
        QVERIFY(depth);
        depth->setFocus();
        QTest::keyClicks(depth, "4");
        // A redraw with another change keeps the row, the field and the typed text.
        PlanInput other = host.plan();
        // Changes a different cylinder from 180 to 150 bar. The plan really differs, so the page
        // has to redraw, yet the row being typed in is not the one that changed.
        other.cylinders[static_cast<std::size_t>(host.indexOf(4))].startPressureBar = 150;
        host.setPlan(other);
        QCOMPARE(host.find<QPushButton>("vizu.stage." + i), button);
        QCOMPARE(host.find<QLineEdit>("vizu.stage.entryDrop.depth." + i), depth);
        QCOMPARE(depth->text(), QStringLiteral("4"));

        QTest::mouseClick(host.find<QPushButton>("vizu.stage.entryDrop.apply." + i),
                          Qt::LeftButton);
        flush();
        // The typed "4" is stored as a depth of 4.0 m only when Apply is pressed.
        QVERIFY(host.stage(3)->externalCacheDepthM == std::optional<double>(4.0));
        QCOMPARE(host.rowText(three),
                 q(ostrakel::VizuEntryDrop::gearText(host.plan(), *host.stage(3),
                                                     described(host.plan().cylinders[three]))));
    }

    void reserveTypingSurvivesRedrawsOfTheSamePlan() {
        Host host(gearPlan());
        auto* field = host.find<QLineEdit>("vizu.reserve.field.field");
        QVERIFY(field);
        field->setFocus();
        field->setText("40");
        // The wizard redraws on every board time step with the plan unchanged.
        host.page->setState(host.state);
        host.page->setState(host.state);
        flush();
        QCOMPARE(host.find<QLineEdit>("vizu.reserve.field.field"), field);
        QCOMPARE(field->text(), QStringLiteral("40"));
        // Typing alone is no edit; the value stays in the field until Return.
        QCOMPARE(host.edits, 0);

        QTest::keyClick(field, Qt::Key_Return);
        flush();
        QCOMPARE(host.edits, 1);
        QVERIFY(host.plan().vizu->backReserveFraction);
        // The field takes a percentage and the plan stores a fraction, so 40 becomes 0.4.
        QCOMPARE(*host.plan().vizu->backReserveFraction, 0.4);
    }

    void removingTheCylinderBeingPlacedEndsPlacing() {
        Host host(gearPlan());
        const int four = host.indexOf(4);
        // Pressing a row starts placing its cylinder. This works without board data and for a
        // spare that is no stage yet.
        host.click("vizu.stage." + QString::number(four));
        QVERIFY(host.page->placing() == std::optional<Uuid>(fixedId(4)));
        QVERIFY(host.find<QPushButton>("vizu.stage." + QString::number(four))->isChecked());
        // Only the start is compared, because the hint can go on with a sentence about where the
        // drop may go.
        QVERIFY(
            host.find<QLabel>("vizu.gear.hint")
                ->text()
                .startsWith(q(ostrakel::PlatformWording::text("MAC_GEAR_PICK", Gas::air.name()))));
        host.click("vizu.stage.remove." + QString::number(four));
        QCOMPARE(host.indexOf(4), -1);
        // Placing is held by cylinder id, so it has to end with the cylinder; otherwise the hint
        // would go on asking where to put something no longer in the plan.
        QVERIFY(!host.page->placing());
        QCOMPARE(host.find<QLabel>("vizu.gear.hint")->text(),
                 q(ostrakel::PlatformWording::text("MAC_GEAR_STAGES_HINT")));
    }

    void pressingThePlacedRowAgainClearsIt() {
        Host host(gearPlan());
        const QString two = "vizu.stage." + QString::number(host.indexOf(2));
        host.click(two);
        QVERIFY(host.page->placing());
        host.click(two);
        QVERIFY(!host.page->placing());
        QVERIFY(!host.find<QPushButton>(two)->isChecked());
        QCOMPARE(host.find<QLabel>("vizu.gear.hint")->text(),
                 q(ostrakel::PlatformWording::text("MAC_GEAR_STAGES_HINT")));
        // Choosing what to place, and giving it up again, is page state only and never reaches the
        // plan.
        QCOMPARE(host.edits, 0);
    }

    void addedStageIsPlacedByTheNextPick() {
        Host host(boardPlan(), tests::boardData());
        QVERIFY(host.shown("vizu.gear.map"));
        host.click("vizu.stage.add");
        QVERIFY(host.page->adding());
        // Same name as the button just pressed; the dialog type tells them apart.
        auto* sheet = host.find<QDialog>("vizu.stage.add");
        QVERIFY(sheet && sheet->isVisible());
        const auto before = host.plan().cylinders.size();
        QTest::mouseClick(sheet->findChild<QPushButton*>("vizu.stage.addOk"), Qt::LeftButton);
        flush();
        QVERIFY(!host.page->adding());
        QVERIFY(!host.find<QDialog>("vizu.stage.add"));
        QCOMPARE(host.plan().cylinders.size(), before + 1);
        // A copy, because the pick below replaces the plan and with it the cylinder list. The new
        // cylinder is expected at the end of that list.
        const Cylinder added = host.plan().cylinders.back();
        // Confirming the sheet goes straight on to placing the new cylinder, with no row press in
        // between.
        QVERIFY(host.page->placing() == std::optional<Uuid>(added.id));
        const QString hint = host.find<QLabel>("vizu.gear.hint")->text();
        QVERIFY(
            hint.startsWith(q(ostrakel::PlatformWording::text("MAC_GEAR_PICK", added.gas.name()))));
        // The drop goes on a point of the line, and the page says so before the click.
        QVERIFY(hint.endsWith(q(VizuUxText::text("GEAR_DROP_POINTS_ONLY"))));

        host.page->pick(3);
        const auto stage = ostrakel::VizuEdit::stageOf(*host.plan().vizu, added.id.lowercaseText());
        QVERIFY(stage);
        // The stage stores the point's id, so it is turned back into a position to compare with
        // the picked 3. One pick finishes placing.
        QCOMPARE(host.plan().vizu->pointIndex(stage->dropPointId), std::ptrdiff_t{3});
        QVERIFY(!host.page->placing());
    }

    void picksThatPlaceNothingSelectThePoint_data() {
        QTest::addColumn<bool>("placing");
        QTest::addColumn<int>("index");
        QTest::newRow("nothing being placed") << false << 2;
        // The board sample has four points, so valid positions run from 0 to 3, and 4 and -1 lie
        // just outside either end.
        QTest::newRow("beyond the line") << true << 4;
        QTest::newRow("before the line") << true << -1;
    }
    void picksThatPlaceNothingSelectThePoint() {
        QFETCH(bool, placing);
        QFETCH(int, index);
        Host host(boardPlan(), tests::boardData());
        if (placing) {
            // The spare stage was added last, so it sits at the end of the list.
            host.click("vizu.stage." + QString::number(host.plan().cylinders.size() - 1));
        }
        const PlanInput before = host.plan();
        host.page->pick(index);
        QCOMPARE(host.edits, 0);
        QVERIFY(host.plan() == before);
        // A missed pick leaves placing as it was, so the diver can try again.
        QCOMPARE(host.page->placing().has_value(), placing);
        // The picked number is stored as it is, even 4 or -1, so readers of the selection must
        // cope with positions outside the line.
        QVERIFY(host.ui.fields().selected == std::optional<int>(index));
        if (placing) {
            // A click beside the points says where a stage can go.
            QVERIFY(host.find<QLabel>("vizu.gear.hint")
                        ->text()
                        .endsWith(q(VizuUxText::text("GEAR_DROP_MISSED"))));
        }
    }

    void lateEditsOfGoneCylindersOrPointsChangeNothing() {
        {
            // The board shows another plan's points than the page's.
            Host host(gearPlan(), tests::boardData());
            const QString four = QString::number(host.indexOf(4));
            host.click("vizu.stage." + four);
            // Set after the row press; from here edits are only collected. Held transforms can
            // then be run on whatever plan the test chooses.
            host.defer = true;
            host.click("vizu.stage.make." + four);
            host.page->pick(2);
            QCOMPARE(host.held.size(), std::size_t{2});
            // The first held edit makes cylinder 4 a stage and works on the current plan. The
            // second places it at a point from the board that this plan does not have, so it must
            // return the plan unchanged.
            QVERIFY(host.held[0](host.plan()) != host.plan());
            QVERIFY(host.held[1](host.plan()) == host.plan());

            // The cylinder went away before the edits arrived.
            PlanInput gone = host.plan();
            gone.cylinders.erase(gone.cylinders.begin() + host.indexOf(4));
            // Both edits look the cylinder up again when they run, and with it gone they must do
            // nothing, not even leave a stage entry behind.
            for (const auto& transform : host.held) {
                QVERIFY(transform(gone) == gone);
            }
        }
        {
            Host host(boardPlan(), tests::boardData());
            host.click("vizu.stage." + QString::number(host.plan().cylinders.size() - 1));
            host.defer = true;
            host.page->pick(2);
            QCOMPARE(host.held.size(), std::size_t{1});
            // Shows that the edit works on the current plan, so the unchanged result below comes
            // from the missing point alone.
            QVERIFY(host.held[0](host.plan()) != host.plan());
            // The picked point went away before the edit arrived.
            PlanInput shorter = host.plan();
            auto& points = shorter.vizu.mutate().points;
            // Removes the very point that was picked. With three of four points left, position 2
            // now holds the former last point. The edit must not put the stage there, which shows
            // it remembers the point by identity and not by position.
            points.erase(points.begin() + 2);
            QVERIFY(host.held[0](shorter) == shorter);
        }
    }

    void noStageableCylinderOffersOnlyTheAddButton() {
        PlanInput plain = ostrakel::VizuKits::apply(caveInput({{0, 5}, {100, 20}}), Kit::back);
        Host host(plain, tests::boardData());
        QVERIFY(ostrakel::VizuEdit::canBeStage(plain, 0) == false);
        QVERIFY(host.shown("vizu.gear.noStage"));
        QCOMPARE(
            host.find<QLabel>("vizu.gear.noStage")->text(),
            q(ostrakel::PlatformWording::text("GEAR_NO_STAGE", VizuUxText::text("STAGE_ADD"))));
        QVERIFY(!host.shown("vizu.gear.hint"));
        // Uses find, not shown: the map must not be built at all, although board data is
        // available.
        QVERIFY(!host.find("vizu.gear.map"));
        QVERIFY(host.shown("vizu.stage.add"));
    }

    void cardsFollowTheKindOfPlan_data() {
        QTest::addColumn<int>("kind"); // 0 open circuit cave, 1 rebreather cave, 2 no cave
        QTest::addColumn<bool>("line");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("open circuit")
            << 0 << false
            << QStringList{"vizu.gear.stagesCard", "vizu.gear.reserveCard",
                           "vizu.gear.inventoryCard", "vizu.gear.defaults"}
            << QStringList{"vizu.gear.bailoutCard"};
        QTest::newRow("rebreather") << 1 << false << QStringList{"vizu.gear.inventoryCard"}
                                    << QStringList{"vizu.gear.stagesCard", "vizu.gear.reserveCard",
                                                   "vizu.gear.bailoutCard", "vizu.gear.defaults"};
        QTest::newRow("rebreather in the line flow")
            << 1 << true << QStringList{"vizu.gear.inventoryCard", "vizu.gear.bailoutCard"}
            << QStringList{"vizu.gear.stagesCard", "vizu.gear.reserveCard", "vizu.gear.defaults"};
        QTest::newRow("no cave plan")
            << 2 << false << QStringList{}
            << QStringList{"vizu.gear.stagesCard", "vizu.gear.reserveCard",
                           "vizu.gear.inventoryCard", "vizu.gear.bailoutCard",
                           "vizu.gear.defaults"};
    }
    void cardsFollowTheKindOfPlan() {
        QFETCH(int, kind);
        QFETCH(bool, line);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, hidden);
        PlanInput input = gearPlan();
        // The kit decides the cylinders and the mode decides the breathing, so a rebreather plan
        // needs both set.
        if (kind == 1) {
            input = ostrakel::VizuKits::apply(input, Kit::ccr);
            input.settings.mode = ostrakel::BreathingMode::ccr;
        } else if (kind == 2) {
            input.vizu = std::nullopt;
        }
        Host host(input, std::nullopt, line);
        for (const auto& name : shown) {
            QVERIFY2(host.shown(name), qPrintable(name));
        }
        // Hidden and never built count the same here.
        for (const auto& name : hidden) {
            QVERIFY2(!host.shown(name), qPrintable(name));
        }
        // The kit card and the editor button belong to every kind of plan, even one without a
        // cave. The button calls the page's openEditor callback once per click.
        QVERIFY(host.shown("vizu.gear.kitCard"));
        QVERIFY(host.shown("vizu.gear.edit"));
        host.click("vizu.gear.edit");
        QCOMPARE(host.editors, 1);
    }

    void defaultsLineNamesRuleReserveAndRates() {
        Host host(gearPlan());
        const QString line = host.find<QLabel>("vizu.gear.defaults")->text();
        QVERIFY2(line.contains(q(ostrakel::I18n::text(1605))), qPrintable(line));
        // The fallback avoids dereferencing an empty result when the plan has no reserve text.
        QVERIFY2(line.contains(q(VizuUxReserve::text(host.plan()).value_or("?"))),
                 qPrintable(line));
        QVERIFY2(line.contains(q(ostrakel::Units::number(host.plan().settings.calcSacBottom(),
                                                         ostrakel::UnitQuantity::gasRate))),
                 qPrintable(line));
        QCOMPARE(host.find<QPushButton>("vizu.gear.edit")->text(),
                 q(ostrakel::I18n::text(2813)) + QStringLiteral(" \u203A"));
    }

    void snapshotOfTheSamplePage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("de") << "de";
    }
    void snapshotOfTheSamplePage() {
        QFETCH(QString, language);
        // Set before the page is built, so its texts come out in the row's language.
        ostrakel::I18n::setLanguage(language.toStdString());
        PlanInput input = boardPlan();
        // Moves the spare stage from carried to the third point, so the picture shows a stage with
        // a drop point.
        input = ostrakel::VizuEdit::setStage(input, fixedId(9).lowercaseText(), true,
                                             input.vizu->points[2].id);
        Host host(input, tests::boardData());
        host.page->resize(760, 1900);
        // Lets the pending layout finish at the new size before the picture is taken.
        QCoreApplication::processEvents();
        const QPixmap shot = host.page->grab();
        QVERIFY(!shot.isNull());
        // Without this variable the test only checks that the page can be drawn. With it, the
        // pictures are saved as gear-en.png and gear-de.png; the folder must already exist,
        // because saving does not create it.
        const QByteArray dir = qgetenv("TREVANOR_GEAR_SHOT_DIR");
        if (!dir.isEmpty()) {
            QVERIFY(shot.save(QDir(QString::fromUtf8(dir)).filePath("gear-" + language + ".png")));
        }
    }
};

TREVANOR_QT_MAIN(VizuGearStepTest)
} // namespace trevanor::tests::vizu_gear_step_test
#include "vizu_gear_step_test.moc"
