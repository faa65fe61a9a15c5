// The technical planner's form over the state: level and model edits reach the plan and
// its recomputed result; the layout follows the pane's width.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cards/vizu_card_browser.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/planner/levels_section.hpp"
#include "trevanor/planner/reserve_section.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include "tests/support/scoped_globals.hpp"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace trevanor::tests::tech_planner_view_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Replaces the whole number and commits it as a diver would: without selectAll the keys would go
// into the old text, and it is the closing Return that hands the value to the plan. The edit may
// cause the form to rebuild its rows, so tests that go on typing look the field up again rather
// than keep the pointer.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Searches all descendants by object name and logs the name when nothing is found, so a null
// dereference or failed check later can be traced to its widget. Where a widget is meant to be
// absent, the tests call findChild directly and keep the log quiet.
template <class T> T* find(QWidget& root, const QString& name) {
    T* found = root.findChild<T*>(name);
    if (!found) {
        qWarning() << "missing" << name;
    }
    return found;
}

} // namespace

// Qt Test runs each private slot as a test of its own. Each builds its own Folders and Session, so
// no plan carries over between tests. Where a view is made it is declared last: it holds a
// reference to the session's store and so must be destroyed before the session, which in turn goes
// before its folders.
class TechPlannerViewTest : public QObject {
    Q_OBJECT

private slots:
    // Deepening a level has to keep the diver's time at depth, not the level's total duration. As
    // the way down then takes longer, the recomputed plan must also run longer.
    void depthEditRecomputesTheResult() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        // Read once the session has settled, so this is the runtime of a finished calculation and
        // a fair base for the comparison at the end.
        const double before = session->plans().result().runtimeMin;

        auto* depth = find<QLineEdit>(view, "plan.level.0.depth.field");
        QVERIFY(depth);
        const double kept = session->tech().exposureMinutes(0);
        // Typed below without decimals, so the comparison with the stored depth relies on the
        // session's first level starting at a whole number of metres.
        const double deeper = session->tech().levels[0].depthM + 12;
        type(depth, QString::number(deeper, 'f', 0));
        QCOMPARE(session->tech().levels[0].depthM, deeper);
        QVERIFY(std::abs(session->tech().exposureMinutes(0) - kept) < 1e-9);
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
        QVERIFY(session->plans().result().runtimeMin > before);
    }

    void aRefusedDepthHasItsOwnRoomAndMovesNoField() {
        // The refusal lay over the levels' group title, or under the coach card at the foot of
        // the form where the diver could not read it, or, with the card over the room kept for
        // it, over the level's gas.
        struct Case {
            const char* name;
            const char* language;
            ostrakel::UnitSystem units;
            std::size_t levels;
            /// The form's coach card stays up over the foot of the form.
            bool tour;
        };
        const Case cases[] = {
            {"English imperial, one level", "en", ostrakel::UnitSystem::imperial, 1, false},
            {"English imperial, two levels", "en", ostrakel::UnitSystem::imperial, 2, false},
            {"Russian imperial, one level", "ru", ostrakel::UnitSystem::imperial, 1, false},
            {"German metric, one level", "de", ostrakel::UnitSystem::metric, 1, false},
            {"English imperial, one level, coach card", "en", ostrakel::UnitSystem::imperial, 1,
             true},
            {"English imperial, two levels, coach card", "en", ostrakel::UnitSystem::imperial, 2,
             true},
            {"Russian metric, two levels, coach card", "ru", ostrakel::UnitSystem::metric, 2, true},
            {"German metric, three levels, coach card", "de", ostrakel::UnitSystem::metric, 3,
             true},
        };
        for (const auto& c : cases) {
            // Both guards are declared before the session and the view, so they are destroyed
            // after them and the language and units hold for as long as the form lives. The store
            // is given the same choice further down.
            const ostrakel::tests::ScopedLanguage language(c.language);
            const ostrakel::tests::ScopedUnits units(c.units);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            session->kits().changeLanguage(c.language);
            session->kits().setUnits(c.units);
            auto plan = session->tech();
            // Growing first and trimming afterwards gives exactly the wanted count whatever the
            // session starts with. From one level, a case of three adds two and the erase has
            // nothing to remove; from two, a case of one skips the loop and the erase drops the
            // second.
            while (plan.levels.size() < c.levels) {
                plan = LevelsSection::withAddedLevel(plan);
            }
            plan.levels.erase(plan.levels.begin() + std::ptrdiff_t(c.levels), plan.levels.end());
            session->setTech(plan);
            QVERIFY2(session.settled(), c.name);
            TechPlannerView view(*session.store);
            view.resize(1200, 800);
            view.show();
            QVERIFY2(QTest::qWaitForWindowExposed(&view), c.name);
            // Every case waits for the card to appear, even those that run without it. Looking for
            // its skip button before the card is up could miss it, and the card would then arrive
            // in the middle of the measurements.
            const QWidget* tour = view.findChild<QWidget*>("help.tour");
            QTRY_VERIFY2(tour && tour->isVisible(), c.name);
            if (!c.tour) {
                auto* skip = find<QPushButton>(view, "help.tour.skip");
                QVERIFY2(skip, c.name);
                QTest::mouseClick(skip, Qt::LeftButton);
                QTRY_VERIFY2(!tour->isVisible(), c.name);
            }
            auto* depth = find<QLineEdit>(view, "plan.level.0.depth.field");
            QVERIFY2(depth, c.name);
            const auto* section = view.findChild<QGroupBox*>("plan.section.levels");
            QVERIFY2(section, c.name);
            // In view, as the diver sees it before typing.
            depth->setFocus();
            // Taking the focus may scroll the form. That scroll has to be over before the position
            // is recorded, or it would be counted as the refusal moving the field.
            QTRY_VERIFY2(!depth->visibleRegion().isEmpty(), c.name);
            settleLayouts();
            const QPoint before = depth->mapToGlobal(QPoint(0, 0));
            // Kept in the card's parent coordinates, to check at the end that a card which moved
            // aside for the note came back to this very place.
            const QRect cardAtFoot = tour->geometry();
            // Refused in both unit systems: 700 is taken as metres in the metric cases and as
            // feet, about 213 m, in the imperial ones.
            type(depth, QStringLiteral("700"));
            // A guarded pointer, because the label may be deleted once the depth is accepted. It
            // then turns null, and the wait near the end can test it without touching freed
            // memory.
            QPointer<QLabel> note;
            // The lookup sits inside the condition so that every poll repeats it: the label need
            // not exist yet when the wait begins.
            QTRY_VERIFY2((note = view.findChild<QLabel*>("plan.level.0.depth.err")) &&
                             note->isVisible(),
                         c.name);
            settleLayouts();
            const QString what = QString::fromLatin1(c.name) + ": " + note->text();
            QVERIFY2(depth->mapToGlobal(QPoint(0, 0)) == before, qPrintable(what));
            // The label must be at least as tall as its wrapped text needs at its present width,
            // otherwise the last lines of a long translation would be cut off.
            QVERIFY2(note->height() >= note->heightForWidth(note->width()), qPrintable(what));
            // Global coordinates, since the note, the card and the form's other widgets have
            // different parents and their own geometries can't be compared directly.
            const QRect shown(note->mapToGlobal(QPoint(0, 0)), note->size());
            // Read whole: inside the form's view and clear of the coach card lying over it.
            QWidget* viewport = nullptr;
            // Climbs to the nearest enclosing scroll area, whose viewport carries this object name
            // in Qt. The viewport is what clips the form, so the note counts as readable only if
            // its whole rectangle lies inside.
            for (QWidget* at = note->parentWidget(); at != nullptr; at = at->parentWidget()) {
                if (at->objectName() == QStringLiteral("qt_scrollarea_viewport")) {
                    viewport = at;
                    break;
                }
            }
            QVERIFY2(viewport, qPrintable(what));
            QVERIFY2(QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).contains(shown),
                     qPrintable(what));
            if (tour->isVisible()) {
                QVERIFY2(!QRect(tour->mapToGlobal(QPoint(0, 0)), tour->size()).intersects(shown),
                         qPrintable(what + " under the coach card"));
            }
            // Gathers every overlap before failing, so that one run names all the widgets the note
            // lies on.
            QStringList covered;
            // A group box paints its title itself, so no child widget stands for it in the scan
            // below. A strip one text line high along the top of the box takes its place.
            const QRect title(section->mapToGlobal(QPoint(0, 0)),
                              QSize(section->width(), section->fontMetrics().height()));
            if (title.intersects(shown)) {
                covered << QStringLiteral("the title \"%1\"").arg(section->title());
            }
            // Looks for visible content under the note. Ancestors are passed over because they
            // contain the note anyway; bare QWidget and QFrame objects because they only hold or
            // frame others; clipped widgets because nobody sees them. The class test compares
            // meta-objects exactly, so a QLabel, though derived from QFrame, is still examined.
            // The card's contents are left out, as the card was checked above.
            for (auto* other : view.findChildren<QWidget*>()) {
                if (other == note || other->isAncestorOf(note) || !other->isVisible() ||
                    other->metaObject() == &QWidget::staticMetaObject ||
                    other->metaObject() == &QFrame::staticMetaObject ||
                    other->visibleRegion().isEmpty() ||
                    other->testAttribute(Qt::WA_TransparentForMouseEvents) ||
                    tour->isAncestorOf(other)) {
                    continue;
                }
                const auto children =
                    other->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
                // Only a widget without visible children counts as content. A container's
                // rectangle may well include the note's room while nothing is drawn there.
                // Children that are windows of their own, such as popups, do not make a widget a
                // container.
                const bool leaf =
                    std::none_of(children.begin(), children.end(),
                                 [](const QWidget* w) { return w->isVisible() && !w->isWindow(); });
                if (leaf &&
                    QRect(other->mapToGlobal(QPoint(0, 0)), other->size()).intersects(shown)) {
                    covered << QStringLiteral("%1 %2").arg(
                        QString::fromLatin1(other->metaObject()->className()), other->objectName());
                }
            }
            QVERIFY2(covered.isEmpty(), qPrintable(what + " over " + covered.join(", ")));
            // A card that gave way to the note goes back to the foot once the note has gone.
            type(depth, c.units == ostrakel::UnitSystem::metric ? QStringLiteral("30")
                                                                : QStringLiteral("100"));
            // The accepted depth may delete the label or merely hide it, and both count as gone.
            QTRY_VERIFY2(!note || !note->isVisible(), qPrintable(what));
            // Passes at once where the card was skipped. Otherwise it polls, since the card may
            // return later than the note disappears.
            QTRY_VERIFY2(!tour->isVisible() || tour->geometry() == cardAtFoot, qPrintable(what));
        }
    }

    // Starts from a single 20 m level so the new level's values are known: 11 m for 10 min,
    // breathing from the same cylinder as the level before it.
    void levelsAreAddedAndRemoved() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        auto plan = session->tech();
        plan.levels.erase(plan.levels.begin() + 1, plan.levels.end());
        plan.levels[0].depthM = 20;
        session->setTech(plan);
        // The last remaining level can't be removed, so a plan edited through the form keeps at
        // least one.
        QVERIFY(!find<QToolButton>(view, "plan.level.0.remove")->isEnabled());

        find<QPushButton>(view, "plan.level.add")->click();
        QCOMPARE(session->tech().levels.size(), std::size_t{2});
        QCOMPARE(session->tech().levels[1].depthM, 11.0);
        QCOMPARE(session->tech().levels[1].durationMin, 10.0);
        QCOMPARE(session->tech().levels[1].cylinderIndex, session->tech().levels[0].cylinderIndex);
        // The button is looked up again on each poll, and for null first, because adding a level
        // may replace the rows and with them the button found earlier.
        QTRY_VERIFY(find<QToolButton>(view, "plan.level.0.remove") &&
                    find<QToolButton>(view, "plan.level.0.remove")->isEnabled());

        // Removes the first of the two levels. The one left must be the 11 m level, which shows
        // that the button acts on its own row and not simply on the last.
        find<QToolButton>(view, "plan.level.0.remove")->click();
        QCOMPARE(session->tech().levels.size(), std::size_t{1});
        QCOMPARE(session->tech().levels[0].depthM, 11.0);
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
    }

    void addingToAPlanWithoutLevelsStartsAFirstLevel() {
        // The session only lends a realistic plan with cylinders. The lambda returns a copy, so
        // the session and its folders are gone before the test proper, which works on plain values
        // without a store or a form.
        ostrakel::PlanInput plan = [] {
            Folders folders;
            Session session(folders);
            return session->tech();
        }();
        plan.levels.clear();
        const auto next = LevelsSection::withAddedLevel(plan);
        QCOMPARE(next.levels.size(), std::size_t{1});
        QCOMPARE(next.levels[0].depthM, 20.0);
        // The 20 minutes are time at depth, without the descent. The level's durationMin includes
        // the way down and is therefore not what is compared here.
        QVERIFY(std::abs(next.exposureMinutes(0) - 20.0) < 1e-9);
        // With no earlier level to take a cylinder from, the new one must still point at an
        // existing entry of the plan's list.
        QVERIFY(next.levels[0].cylinderIndex >= 0);
        QVERIFY(next.levels[0].cylinderIndex < static_cast<std::int64_t>(next.cylinders.size()));
    }

    void modelSwitchesBetweenGradientFactorsAndVpm() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        auto plan = session->tech();
        // Set to 40/85 so that it differs from the 30/70 expected after the round trip through
        // VPM. Going back to gradient factors gives that starting pair and does not restore the
        // earlier values.
        plan.settings.model = ostrakel::DecoModel::buhlmannGF(40, 85);
        session->setTech(plan);

        find<ChoiceChip>(view, "plan.model.kind.1")->click();
        QVERIFY(session->tech().settings.model.isVPM());
        QCOMPARE(session->tech().settings.model.vpm()->conservatism, std::int64_t{2});
        // The conservatism chips belong to the VPM form, so they are waited for after the switch.
        // The value must move from the initial 2 to the 4 that is clicked.
        QTRY_VERIFY(find<ChoiceChip>(view, "plan.model.conservatism.4"));
        find<ChoiceChip>(view, "plan.model.conservatism.4")->click();
        QCOMPARE(session->tech().settings.model.vpm()->conservatism, std::int64_t{4});

        find<ChoiceChip>(view, "plan.model.kind.0")->click();
        QCOMPARE(*session->tech().settings.model.buhlmann(),
                 (ostrakel::DecoModel::BuhlmannGF{30, 70}));
        QTRY_VERIFY(find<QLineEdit>(view, "plan.model.gfHigh.field"));
        // Editing one factor leaves the other alone: 30/70 becomes 30/85. The preset further down
        // replaces both at once, giving 50/80.
        type(find<QLineEdit>(view, "plan.model.gfHigh.field"), "85");
        QCOMPARE(*session->tech().settings.model.buhlmann(),
                 (ostrakel::DecoModel::BuhlmannGF{30, 85}));
        QTRY_VERIFY(find<QPushButton>(view, "plan.model.preset.50-80"));
        find<QPushButton>(view, "plan.model.preset.50-80")->click();
        QCOMPARE(*session->tech().settings.model.buhlmann(),
                 (ostrakel::DecoModel::BuhlmannGF{50, 80}));
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
    }

    void cylindersAreAddedEditedAndRemovedById() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        auto plan = session->tech();
        plan.settings.mode = ostrakel::BreathingMode::oc;
        session->setTech(plan);
        const auto count = session->tech().cylinders.size();

        // Two additions with equal contents, so that the edits and the removal below must tell the
        // cylinders apart by row and id. They land at count and count + 1, where count is the
        // number before the first click.
        find<QPushButton>(view, "plan.cyl.add")->click();
        find<QPushButton>(view, "plan.cyl.add")->click();
        QCOMPARE(session->tech().cylinders.size(), count + 2);
        const auto& added = session->tech().cylinders;
        QVERIFY(added[count].gas == (ostrakel::Gas{0.5, 0}));
        QVERIFY(added[count].role == ostrakel::GasRole::deco);
        QCOMPARE(added[count].volumeL, 11.1);
        QCOMPARE(added[count].startPressureBar, 200.0);
        // Removal goes by id. If the twins shared one, removing the second could take the first
        // along.
        QVERIFY(added[count].id != added[count + 1].id);

        const QString last = QStringLiteral("cyl.%1").arg(count + 1);
        type(find<QLineEdit>(view, last + ".pressure.field"), "180");
        QCOMPARE(session->tech().cylinders[count + 1].startPressureBar, 180.0);
        QTRY_VERIFY(find<QAction>(view, last + ".preset.Tx10/80"));
        // The preset's name reads as oxygen and helium in percent, so Tx10/80 must store the
        // fractions 0.1 and 0.8.
        find<QAction>(view, last + ".preset.Tx10/80")->trigger();
        QVERIFY(session->tech().cylinders[count + 1].gas == (ostrakel::Gas{0.1, 0.8}));

        // A result arriving while a number is typed leaves the typing alone.
        QTRY_VERIFY(find<QLineEdit>(view, last + ".pressure.field"));
        auto* typing = find<QLineEdit>(view, last + ".pressure.field");
        typing->setFocus();
        typing->selectAll();
        QTest::keyClicks(typing, "19");
        // Sent by hand while "19" is typed but not yet committed. Handling the pending events
        // gives the form its chance to rebuild; finding the same pointer with the same text
        // afterwards proves that it did not. The Return that follows then commits 19 bar.
        emit session->resultChanged();
        QCoreApplication::processEvents();
        QCOMPARE(view.findChild<QLineEdit*>(last + ".pressure.field"), typing);
        QCOMPARE(typing->text(), QStringLiteral("19"));
        QTest::keyClick(typing, Qt::Key_Return);
        QCOMPARE(session->tech().cylinders[count + 1].startPressureBar, 19.0);

        // A row of a cylinder removed since edits nothing.
        auto* stale = find<QAction>(view, last + ".preset.O2");
        // Kept by value, because after the removal the index no longer leads to this cylinder.
        const auto removedId = session->tech().cylinders[count + 1].id;
        find<QToolButton>(view, last + ".remove")->click();
        QCOMPARE(session->tech().cylinders.size(), count + 1);
        QVERIFY(std::none_of(session->tech().cylinders.begin(), session->tech().cylinders.end(),
                             [&](const auto& c) { return c.id == removedId; }));
        // Comparing whole plans also catches the old action changing a different cylinder that
        // moved into the freed index.
        const auto before = session->tech();
        if (stale) {
            stale->trigger();
        }
        QVERIFY(session->tech() == before);

        // The cylinder a level breathes from stays, with the message.
        const auto used = session->tech().levels[0].cylinderIndex;
        find<QToolButton>(view, QStringLiteral("cyl.%1.remove").arg(used))->click();
        QCOMPARE(session->tech().cylinders.size(), count + 1);
        QVERIFY(session->showMessage());
        QCOMPARE(session->message(), ostrakel::I18n::text(6));
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
    }

    void rebreatherShowsDiluentAndBailoutRows() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        auto plan = session->tech();
        plan.settings.mode = ostrakel::BreathingMode::ccr;
        // A copy rather than a reference, as the list it comes from is cleared on the next line.
        const auto base = plan.cylinders.front();
        plan.cylinders.clear();
        for (int i = 0; i < 3; ++i) {
            auto c = base;
            c.id = ostrakel::Uuid::random();
            c.role = ostrakel::GasRole::bottom;
            plan.cylinders.push_back(c);
        }
        // The levels may have pointed further into the old cylinder list. Setting them to 0 keeps
        // every index valid for the three new entries.
        for (auto& level : plan.levels) {
            level.cylinderIndex = 0;
        }
        session->setTech(plan);
        // In rebreather mode only the first bottom-gas cylinder gets a fixed role label. The other
        // two have the same role but show none.
        QVERIFY(find<QLabel>(view, "cyl.0.fixedRole"));
        QVERIFY(!view.findChild<QLabel*>("cyl.1.fixedRole"));
        QVERIFY(!view.findChild<QLabel*>("cyl.2.fixedRole"));

        // Appends bailout cylinders one plan at a time, up to 23 in all, by which point the add
        // button must be gone. The first of them sits at index 3, behind the three bottom
        // cylinders, and is the row whose role text is checked last.
        for (int i = 0; i < 20; ++i) {
            auto next = session->tech();
            auto c = base;
            c.id = ostrakel::Uuid::random();
            c.role = ostrakel::GasRole::bailout;
            next.cylinders.push_back(c);
            session->setTech(next);
        }
        QTRY_VERIFY(!view.findChild<QPushButton*>("plan.cyl.add"));
        plan = session->tech();
        // 12 litres at 200 bar make 12 × 200 = 2400 litres of free gas, the figure looked for in
        // the label.
        plan.settings.ccrO2CylinderL = 12;
        plan.settings.ccrO2CylinderBar = 200;
        session->setTech(plan);
        QTRY_VERIFY(view.findChild<QLabel*>("plan.ccrO2.free"));
        // The rows of the previous plan go with the next turn of the event loop.
        // Written by the shared formatter, so grouped as every figure a diver reads.
        QTRY_VERIFY(view.findChild<QLabel*>("plan.ccrO2.free")
                        ->text()
                        .contains(QString::fromStdString(
                            ostrakel::Units::format(2400, ostrakel::UnitQuantity::gasVolume, 0))));
        // The role in the interface language, as every other row's.
        QCOMPARE(view.findChild<QLabel*>("cyl.3.fixedRole")->text().toStdString(),
                 ostrakel::I18n::text(875));
    }

    void travelRatesKeepTimeAtDepthAndSettingsWriteThrough() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        TechPlannerView view(*session.store);
        auto plan = session->tech();
        plan.settings.mode = ostrakel::BreathingMode::oc;
        // The numbers make the travel time easy to follow. At 20 m/min the 40 m descent takes 2
        // min, so a 22 min level leaves 20 min at depth. At 10 m/min the descent takes 4 min, and
        // the level must grow to 24 min to keep those 20.
        plan.settings.descentRate = 20;
        plan.levels.erase(plan.levels.begin() + 1, plan.levels.end());
        plan.levels[0].depthM = 40;
        plan.levels[0].durationMin = 22;
        plan = LevelsSection::withAddedLevel(plan);
        session->setTech(plan);
        const double ascent = session->tech().settings.ascentRate;
        const double kept0 = session->tech().exposureMinutes(0);
        const double kept1 = session->tech().exposureMinutes(1);
        QCOMPARE(kept0, 20.0);

        type(find<QLineEdit>(view, "plan.descentRate.field"), "10");
        QCOMPARE(session->tech().settings.descentRate, 10.0);
        // The two travel rates are separate settings, so an edit of the descent must not spill
        // over into the ascent.
        QCOMPARE(session->tech().settings.ascentRate, ascent);
        QCOMPARE(session->tech().levels[0].durationMin, 24.0);
        QVERIFY(std::abs(session->tech().exposureMinutes(0) - kept0) < 1e-9);
        QVERIFY(std::abs(session->tech().exposureMinutes(1) - kept1) < 1e-9);

        // Each row pairs a form field with the setting it must write, held as a pointer to member
        // so that one loop can read any of them. A field wired to the wrong setting fails under
        // its own name.
        struct Case {
            const char* field;
            const char* typed;
            double ostrakel::PlanSettings::*member;
            double expected;
        };
        const Case cases[] = {
            {"plan.reserveBar.field", "70", &ostrakel::PlanSettings::reserveBar, 70},
            {"plan.sacBottom.field", "18", &ostrakel::PlanSettings::sacBottom, 18},
            {"plan.sacDeco.field", "14", &ostrakel::PlanSettings::sacDeco, 14},
            {"plan.bottomPpO2.field", "1.2", &ostrakel::PlanSettings::bottomPpO2Max, 1.2},
            {"plan.gasSwitch.field", "2", &ostrakel::PlanSettings::gasSwitchMinutes, 2},
            {"plan.endLimit.field", "35", &ostrakel::PlanSettings::endLimit, 35},
        };
        for (const Case& c : cases) {
            // Waited for and fetched anew for each row, since the previous edit may have replaced
            // the fields.
            QTRY_VERIFY(view.findChild<QLineEdit*>(c.field));
            type(view.findChild<QLineEdit*>(c.field), QString::fromLatin1(c.typed));
            QVERIFY2(std::abs(session->tech().settings.*c.member - c.expected) < 1e-9, c.field);
        }
        // Out of range: the field says why and the plan keeps its value.
        QTRY_VERIFY(view.findChild<QLineEdit*>("plan.reserveBar.field"));
        type(view.findChild<QLineEdit*>("plan.reserveBar.field"), "abc");
        // 70 is what the first row of the table above stored, so the refused text must leave that
        // earlier edit in place.
        QCOMPARE(session->tech().settings.reserveBar, 70.0);
        QVERIFY(session.settled());
        QVERIFY(!session->plans().result().error);
    }

    void theReserveFieldOfACaveLineNamesTheDecoGas() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ReserveSection section(*session.store);
        // On an open-circuit cave line the back gas keeps its turn rule's share and the stages
        // theirs: the field's figure is then the deco gases' alone, and is named so beside the
        // back-gas reserve the cave steps show.
        const auto open = ostrakel::VizuEdit::disable(session->tech());
        auto cave = ostrakel::VizuEdit::enable(open);
        cave.settings.mode = ostrakel::BreathingMode::oc;
        auto ccrCave = cave;
        ccrCave.settings.mode = ostrakel::BreathingMode::ccr;
        struct Case {
            const char* name;
            ostrakel::PlanInput plan;
            int label;
        };
        const Case cases[] = {
            {"open water", open, 114},
            {"cave, open circuit", cave, 29590},
            {"cave, rebreather", ccrCave, 114},
        };
        for (const Case& c : cases) {
            session->setTech(c.plan);
            QTRY_COMPARE(session->tech().vizu.has_value(), c.plan.vizu.has_value());
            // Fields of the previous case that wait for deletion are still children of the
            // section, and findChild could return one with the old name. Flushing the deferred
            // deletions leaves the current field to be found.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            auto* field = section.findChild<QLineEdit*>("plan.reserveBar.field");
            QVERIFY2(field, c.name);
            QCOMPARE(field->accessibleName().toStdString(), ostrakel::I18n::text(c.label));
        }
    }

    void rebreatherRateAndAirBreaksComeAndGo() {
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        auto plan = session->tech();
        plan.settings.mode = ostrakel::BreathingMode::oc;
        plan.settings.airBreaks = false;
        // Fractions picked to show how the caption prints them: 12.7 must appear as 12, cut rather
        // than rounded to 13, and 6.2 as 6. The plan itself keeps 12.7, which is checked after the
        // caption.
        plan.settings.airBreakOnMinutes = 12.7;
        plan.settings.airBreakOffMinutes = 6.2;
        session->setTech(plan);
        // With open circuit and air breaks off, neither the rebreather's stop rate nor the break
        // lengths have a field.
        QVERIFY(!view.findChild<QWidget*>("plan.ccrStopsRate.field"));
        QVERIFY(!view.findChild<QWidget*>("plan.airBreakOn.field"));

        find<QCheckBox>(view, "plan.airBreaks")->click();
        QVERIFY(session->tech().settings.airBreaks);
        QTRY_VERIFY(view.findChild<QLabel*>("plan.airBreaks.note"));
        const QString caption = view.findChild<QLabel*>("plan.airBreaks.note")->text();
        QVERIFY2(caption.contains("12") && caption.contains("6") && !caption.contains("12.7"),
                 qPrintable(caption));
        QCOMPARE(session->tech().settings.airBreakOnMinutes, 12.7);

        plan = session->tech();
        plan.settings.mode = ostrakel::BreathingMode::ccr;
        // With no rate stored in the plan, the field that comes with rebreather mode must still
        // show a number, 3.0.
        plan.settings.ccrStopsAscentRate.reset();
        session->setTech(plan);
        QTRY_VERIFY(view.findChild<NumField*>("plan.ccrStopsRate"));
        QCOMPARE(view.findChild<NumField*>("plan.ccrStopsRate")->value(), 3.0);
    }

    void narrowPaneShowsTabs() {
        // The widths cover both ends and the range between. 546 is 42 % of 1300, whereas the same
        // share would give 420 at 1000 and 672 at 1600, and there the form stays at 520 and 560.
        QCOMPARE(TechPlannerView::formWidth(1000), 520);
        QCOMPARE(TechPlannerView::formWidth(1300), 546);
        QCOMPARE(TechPlannerView::formWidth(1600), 560);
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        // One pixel below the width at which form and results stand side by side. The resize to
        // 1000 at the end crosses that limit, so the two checks pin it down exactly.
        view.resize(999, 700);
        view.show();
        QTRY_VERIFY(!view.sideBySide());
        auto* tabs = view.findChild<QTabWidget*>("plan.tabs");
        QCOMPARE(tabs->count(), 2);
        // The toolbar's Slate shows the slate even while the form tab is in front.
        tabs->setCurrentIndex(0);
        // Offered once the plan is built.
        auto* slate = view.findChild<QToolButton*>("plan.toolbar.slate");
        QTRY_VERIFY(slate->isEnabled());
        slate->click();
        // The click has to do two things: bring the results to the front among the outer tabs, and
        // choose the slate among the results' own tabs.
        QCOMPARE(tabs->currentWidget(), view.findChild<QWidget*>("plan.results"));
        QCOMPARE(view.findChild<TechResults*>()->tab(), ResultTab::slate);
        view.resize(1000, 700);
        QTRY_VERIFY(view.sideBySide());
    }

    void thePlaceSectionOpensTheCardsOfItsSite() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ostrakel::DiveSite site;
        site.name = "Dos Ojos";
        // The cave line is enabled before the site is picked, so the pick meets a plan that
        // already has one. The view is made after both and opens on the finished state.
        session->setTech(ostrakel::VizuEdit::enable(session->tech()));
        session->places().pickVizuSite(site);
        TechPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        // The place section may offer the cards through either of two buttons, depending on what
        // it shows for the site. The test accepts whichever is present, as both must lead to the
        // same browser.
        QPushButton* cards = view.findChild<QPushButton*>("vizuPlace.cards");
        if (!cards) {
            cards = view.findChild<QPushButton*>("vizuPick.empty.card");
        }
        QVERIFY(cards);
        cards->click();
        // Looked up without waiting: the browser must be open by the time click returns. One run
        // as a blocking dialog would hold the test inside the click.
        auto* browser = view.findChild<VizuCardBrowser*>("vizuCard.browser");
        QVERIFY(browser);
        QVERIFY(browser->isVisible());
        QCOMPARE(browser->title().toStdString(), ostrakel::I18n::text(2112, "Dos Ojos"));
        browser->close();
    }
};

// Placed inside the namespace, so the class can be given by its short name.
TREVANOR_QT_MAIN(TechPlannerViewTest)
} // namespace trevanor::tests::tech_planner_view_test
#include "tech_planner_view_test.moc"
