// The gas-set page over the state's draft model: levels, cylinders through the card and its
// sheet, the settings, the hand-overs to the plan, the questions and notices, and the oxygen
// sheet of a rebreather set.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/gas_proposal_card.hpp"
#include "trevanor/planner/gas_set_page.hpp"
#include "trevanor/planner/oxygen_sheet.hpp"
#include "trevanor/state/store_drafts.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/deco/gas_proposal.hpp"
#include "ostrakel/deco/plan_validation.hpp"
#include "ostrakel/deco/set_fill.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_warning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::gas_set_page_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::UnitSystem;
using ostrakel::tests::ScopedUnits;

namespace {

// Widgets released with deleteLater stay children of their parent until their DeferredDelete event
// is delivered. Asking for that event type by name, for all receivers, delivers it now, so a
// lookup by name can't return a row that is already on its way out.
void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns null when nothing of that name and type exists, which the tests also use to prove that a
// control is absent. Because stale widgets are destroyed first, a pointer kept from an earlier
// call may be dead after this one.
template <class T = QWidget> T* find(QWidget& root, const QString& name) {
    dropStale();
    return root.findChild<T*>(name);
}

// The button reacts before this returns, but a disabled button ignores the click without a
// failure. QVERIFY2 leaves only this helper: the failure is recorded and the calling test runs on.
void click(QWidget& root, const QString& name) {
    auto* button = find<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
}

// Replaces the whole content of the line edit inside the number field named by the stem, then
// presses Return to commit it. Without selectAll the keys would be added to the old number.
void type(QWidget& root, const QString& stem, const QString& text) {
    auto* edit = find<QLineEdit>(root, stem + ".field");
    QVERIFY2(edit, qPrintable(stem));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// Types into a field of a sheet without Return, which would press the sheet's default button.
void enter(QWidget& sheet, const QString& stem, const QString& text) {
    auto* edit = find<QLineEdit>(sheet, stem + ".field");
    QVERIFY2(edit, qPrintable(stem));
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Stands in for the Return or the loss of focus that would normally end the edit, so that the
    // sheet takes the typed value before its apply button is clicked.
    emit edit->editingFinished();
}

/// A page whose hand-overs go to the state, as the main window wires them.
struct Page {
    Session& session;
    GasSetPage page;
    // Counts the calls, not the successes: it goes up before the state looks at the set, so a
    // refused hand-over is counted too.
    int toPlanner = 0;

    // The session must outlive this object. The stored actions capture this, so a Page has to stay
    // where it was built and must not be copied or moved.
    explicit Page(Session& s, std::optional<PlanInput> current = std::nullopt, bool merge = true)
        : session(s), page(*s.store, std::move(current), actions(merge)) {
        page.resize(620, 900);
        page.show();
    }
    // Runs while the page member is being initialised, before toPlanner has its value. It may
    // therefore only build the lambdas and must not call them.
    GasSetPage::Actions actions(bool merge) {
        GasSetPage::Actions a;
        a.toPlanner = [this](const PlanInput& set) {
            ++toPlanner;
            session->drafts().gasSetToPlanner(set);
        };
        a.saveKit = [this](const PlanInput& set) { session->drafts().gasSetSaveKit(set); };
        // Without merge, toCurrent stays an empty function, and the page is then expected to leave
        // out the gasSetToCurrent button.
        if (merge) {
            a.toCurrent = [this](const PlanInput& set) {
                session->drafts().gasSetToCurrentPlan(set);
            };
        }
        return a;
    }
    // The draft belongs to the session's state and not to the page, so two pages opened on one
    // session work on the same draft.
    ostrakel::GasSetDraftModel& model() const { return session->drafts().gasSet(); }
    const PlanInput& draft() const { return model().draft(); }
    /// Waits until the card shows a review of the current draft.
    bool reviewed() const {
        QElapsedTimer clock;
        clock.start();
        // The review arrives through the event loop, so events are pumped in slices of up to 20
        // ms. After 60 seconds the method gives up with false, and the caller's QVERIFY fails
        // instead of the test hanging.
        while (clock.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            // All three conditions are needed: no new proposal may be under way, the review must
            // belong to the present draft, and there must be one at all.
            if (!model().reproposing() && page.card()->fresh() && page.card()->review()) {
                // Tests go on to call findChildren directly, without the cleaning that find does.
                // Rows of an earlier review have to be gone by then or they would be counted with
                // the new ones.
                dropStale();
                return true;
            }
        }
        return false;
    }
};

/// A draft the diver has edited: no automatic proposal replaces its cylinders.
PlanInput editedOc(std::vector<ostrakel::Cylinder> cylinders) {
    auto plan = PlanInput::sampleTech();
    plan.settings.mode = ostrakel::BreathingMode::oc;
    plan.settings.gasSetProposed.reset();
    plan.settings.gasSetAccepted.reset();
    plan.vizu.reset();
    plan.cylinders = std::move(cylinders);
    // Keeps the first level alone; the sample plan must have at least one, or begin() + 1 would be
    // out of range.
    plan.levels.erase(plan.levels.begin() + 1, plan.levels.end());
    // The sample's index may point past the end of the list passed in. Index 0 is valid for any
    // list that isn't empty, so callers must pass at least one cylinder.
    plan.levels[0].cylinderIndex = 0;
    return plan;
}

// Air by default, without helium, 11.1 litres at 200 bar. The id is random on each call, so two
// cylinders with the same content can still be told apart.
ostrakel::Cylinder cylinder(GasRole role, double o2 = 0.21) {
    return {ostrakel::Uuid::random(), ostrakel::Gas{o2, 0}, role, 11.1, 200, true};
}

// Reads the text in the language in force at the time of the call, so the comparison holds only
// while the page was built in that same language.
QString catalogue(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

/// The label a number field carries beside its box.
bool labelled(QWidget& root, const QString& stem, const QString& text) {
    // A missing field gives false instead of a failure here, so the QVERIFY around the call
    // reports it at the line of the test that asked.
    auto* field = find<NumField>(root, stem);
    if (!field) {
        return false;
    }
    const auto labels = field->findChildren<QLabel*>();
    return std::any_of(labels.begin(), labels.end(),
                       [&text](const QLabel* label) { return label->text() == text; });
}

} // namespace

// Apart from oxygenSheetOptions, the tests build Folders, Session and Page in that order, since
// each is handed the one before; destruction then runs backwards and the page goes first. Q_OBJECT
// in a source file needs the .moc include at the end, after the class is complete.
class GasSetPageTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this slot once before the others. The language is shared by the whole process,
    // so a test that changes it has to put English back.
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void levelsAreAddedTimedAndRemoved() {
        Folders folders;
        Session session(folders);
        Page p(session);
        auto one = editedOc({cylinder(GasRole::bottom), cylinder(GasRole::deco, 0.5)});
        one.levels[0].depthM = 40;
        // The level breathes the second cylinder so that the index of 1 expected on the added
        // level proves a copy from the level before it; a default of 0 would be noticed.
        one.levels[0].cylinderIndex = 1;
        p.model().set(one, false);

        QVERIFY(labelled(p.page, "gasSet.level.0.depth", catalogue(132)));
        // A plan needs a level, so the only one has no remove button. The buttons appear on both
        // rows once there are two, and go again when one is left.
        QVERIFY(!find(p.page, "gasSet.level.0.remove"));

        click(p.page, "gasSet.level.add");
        QCOMPARE(p.draft().levels.size(), std::size_t{2});
        // The new level lies nine metres above the last one: 40 - 9 = 31.
        QCOMPARE(p.draft().levels[1].depthM, 31.0);
        QCOMPARE(p.draft().levels[1].durationMin, 10.0);
        QCOMPARE(p.draft().levels[1].cylinderIndex, std::int64_t{1});
        QVERIFY(find(p.page, "gasSet.level.0.remove"));
        QVERIFY(find(p.page, "gasSet.level.1.remove"));
        // A lone level carries the catalogue's wording for depth; as soon as there are several,
        // the rows are numbered instead.
        QVERIFY(labelled(p.page, "gasSet.level.0.depth", QStringLiteral("1.")));
        QVERIFY(labelled(p.page, "gasSet.level.1.depth", QStringLiteral("2.")));

        // The time typed is time at depth: the travel to the level is added to its duration.
        type(p.page, "gasSet.level.1.time", "20");
        QCOMPARE(p.draft().exposureMinutes(1), 20.0);
        QVERIFY(p.draft().levels[1].durationMin > 20.0);

        // Shallow levels add a level at 3 m, never above.
        for (double last : {10.0, 12.0}) {
            auto shallow = p.draft();
            shallow.levels.back().depthM = last;
            // withAddedLevel returns a new plan and works on a copy here, so the page's own draft
            // keeps its two levels for the removal below.
            QCOMPARE(GasSetPage::withAddedLevel(shallow).levels.back().depthM, 3.0);
        }

        click(p.page, "gasSet.level.1.remove");
        QCOMPARE(p.draft().levels.size(), std::size_t{1});
        QVERIFY(!find(p.page, "gasSet.level.0.remove"));
    }

    void typingOutOfRangeIsRefusedByTheField() {
        Folders folders;
        Session session(folders);
        Page p(session);
        p.model().set(editedOc({cylinder(GasRole::bottom)}), false);
        // draft() returns a reference to the live draft, so a real copy is needed for the
        // comparison. As every case must leave the draft untouched, one copy serves them all.
        const PlanInput before = p.draft();
        const struct {
            const char* stem;
            const char* text;
        } cases[] = {
            {"gasSet.level.0.depth", "2"},
            {"gasSet.level.0.time", "600"},
            {"gasSet.bottomPpO2", "1.9"},
            {"gasSet.reserve", "400"},
        };
        for (const auto& c : cases) {
            type(p.page, c.stem, c.text);
            QVERIFY2(p.draft() == before, c.stem);
            auto* field = find<NumField>(p.page, QString::fromLatin1(c.stem));
            // An unchanged draft alone would also fit a field that ignored the keys. The non-empty
            // rejected text shows that the entry was read and turned down.
            QVERIFY2(field && !field->rejected().isEmpty(), c.stem);
        }
    }

    void cylindersAreAddedEditedAndRemovedThroughTheCard() {
        Folders folders;
        Session session(folders);
        Page p(session);
        const auto bottom = cylinder(GasRole::bottom);
        p.model().set(editedOc({bottom}), false);
        QVERIFY(p.reviewed());
        // The only cylinder can't be removed, so its row offers no button for it.
        QVERIFY(!find(p.page, "gasRow.remove"));

        // A new cylinder: cancelling adds nothing, confirming appends a deco EAN50.
        click(p.page, "gasAddCylinder");
        QVERIFY(p.page.sheet());
        // An index of -1 marks a cylinder that isn't in the draft yet; for an existing one the
        // index is its position in the list.
        QCOMPARE(p.page.editing()->index, std::int64_t{-1});
        click(*p.page.sheet(), "plan.cylinderSheet.cancel");
        QCOMPARE(p.draft().cylinders.size(), std::size_t{1});
        QVERIFY(!p.page.editing());
        click(p.page, "gasAddCylinder");
        click(*p.page.sheet(), "plan.cylinderSheet.apply");
        QCOMPARE(p.draft().cylinders.size(), std::size_t{2});
        QVERIFY(p.draft().cylinders[1].role == GasRole::deco);
        QCOMPARE(p.draft().cylinders[1].gas.fO2, 0.5);
        QCOMPARE(p.draft().cylinders[1].volumeL, 11.1);

        // Editing one replaces it in place and keeps its id.
        QVERIFY(p.reviewed());
        // The rows are expected in the order of the draft's cylinders, so front() is the bottom
        // cylinder and back() the deco one. The wait before this makes sure that only current rows
        // are found.
        auto edits = p.page.findChildren<QToolButton*>("gasRow.edit");
        QCOMPARE(edits.size(), 2);
        edits.front()->click();
        // The sheet takes per cent and the draft keeps a fraction, so 32 typed becomes 0.32.
        enter(*p.page.sheet(), "plan.cylinderSheet.o2", "32");
        click(*p.page.sheet(), "plan.cylinderSheet.apply");
        QCOMPARE(p.draft().cylinders.size(), std::size_t{2});
        QCOMPARE(p.draft().cylinders[0].id, bottom.id);
        QCOMPARE(p.draft().cylinders[0].gas.fO2, 0.32);

        // With two cylinders both rows can go; the one a level breathes stays.
        QVERIFY(p.reviewed());
        auto removes = p.page.findChildren<QToolButton*>("gasRow.remove");
        QCOMPARE(removes.size(), 2);
        // This row holds the cylinder at index 0, which the only level breathes, so the click has
        // to leave both cylinders in place.
        removes.front()->click();
        QCOMPARE(p.draft().cylinders.size(), std::size_t{2});
        // The buttons are looked up again because the click before may have rebuilt the rows,
        // which would leave the earlier list with dead pointers.
        p.page.findChildren<QToolButton*>("gasRow.remove").back()->click();
        QCOMPARE(p.draft().cylinders.size(), std::size_t{1});
        QCOMPARE(p.draft().cylinders[0].id, bottom.id);
    }

    void aNewCylinderTakesTheStandardFillOfTheDiversUnits() {
        // An imperial diver's new cylinder read "2901 psi", 200 bar converted, and every count of
        // cylinders a shortfall takes named that fill: "12 more cylinders at 2 901 psi".
        const struct {
            UnitSystem system;
            double shownFill;
        } cases[] = {{UnitSystem::metric, 200}, {UnitSystem::imperial, 3000}};
        for (const auto& c : cases) {
            // The units must be set before the page and its sheet are built, as the fill of a new
            // cylinder depends on them.
            const ScopedUnits units(c.system);
            Folders folders;
            Session session(folders);
            Page p(session);
            p.model().set(editedOc({cylinder(GasRole::bottom)}), false);
            QVERIFY(p.reviewed());
            click(p.page, "gasAddCylinder");
            QVERIFY(p.page.sheet());
            click(*p.page.sheet(), "plan.cylinderSheet.apply");
            QCOMPARE(p.draft().cylinders.size(), std::size_t{2});
            const ostrakel::Cylinder& added = p.draft().cylinders[1];
            const double shown =
                ostrakel::Units::display(added.startPressureBar, ostrakel::UnitQuantity::pressure);
            // The narrow tolerance demands that the exact conversion is stored, about 206.84 bar
            // for 3000 psi. A fill rounded to 207 bar would show as roughly 3002 psi and fail.
            QVERIFY2(std::abs(shown - c.shownFill) < 1e-6, qPrintable(QString::number(shown)));
            // The count of further cylinders names that same fill.
            const std::string more =
                ostrakel::GasWords::more(10 * added.startPressureBar, ostrakel::fillOf(added));
            const std::string fill = ostrakel::WarningArg::measure(added.startPressureBar,
                                                                   ostrakel::UnitQuantity::pressure)
                                         .shownText();
            QVERIFY2(more.find(fill) != std::string::npos, more.c_str());
            // Searching for "901 psi" as well catches the number written with a group separator,
            // as in "2 901 psi", whatever character separates the groups.
            QVERIFY2(more.find("2901") == std::string::npos &&
                         more.find("901 psi") == std::string::npos,
                     more.c_str());
        }
    }

    void aSheetConfirmedAfterTheDraftChangedPutsTheCylinderBackById() {
        Folders folders;
        Session session(folders);
        Page p(session);
        const auto bottom = cylinder(GasRole::bottom);
        const auto deco = cylinder(GasRole::deco, 0.5);
        p.model().set(editedOc({bottom, deco}), false);
        QVERIFY(p.reviewed());
        p.page.findChildren<QToolButton*>("gasRow.edit").back()->click();
        QCOMPARE(p.page.editing()->index, std::int64_t{1});
        // Meanwhile another cylinder comes in front of the one being edited.
        auto moved = p.draft();
        // The deco cylinder moves from index 1 to 2 while the sheet still remembers 1. Writing
        // back by index would overwrite the new 80 % cylinder, so the sheet's result has to find
        // its place by id.
        moved.cylinders.insert(moved.cylinders.begin() + 1, cylinder(GasRole::deco, 0.8));
        p.model().set(moved, false);
        enter(*p.page.sheet(), "plan.cylinderSheet.o2", "45");
        click(*p.page.sheet(), "plan.cylinderSheet.apply");
        QCOMPARE(p.draft().cylinders.size(), std::size_t{3});
        QCOMPARE(p.draft().cylinders[1].gas.fO2, 0.8);
        QCOMPARE(p.draft().cylinders[2].id, deco.id);
        QCOMPARE(p.draft().cylinders[2].gas.fO2, 0.45);
    }

    void theSetGoesToThePlannerOrIsRefusedWithItsValidationText() {
        Folders folders;
        Session session(folders);
        Page p(session, session->tech());
        const auto before = session->tech();

        // Oxygen and helium above 100 %: the sheet allows it, the hand-over does not.
        auto broken = cylinder(GasRole::bottom);
        // The helper's 0.21 oxygen and 0.9 helium add up to 1.11, more than a whole gas.
        broken.gas.fHe = 0.9;
        p.model().set(editedOc({broken}), false);
        const auto error = ostrakel::validationError(p.draft());
        QVERIFY(error.has_value());
        click(p.page, "gasSetToPlanner");
        // The diver must see the very text that validation gives for this draft, and the plan must
        // be left exactly as it was.
        QCOMPARE(session->message(), *error);
        QVERIFY(session->tech() == before);

        p.model().set(editedOc({cylinder(GasRole::bottom), cylinder(GasRole::deco, 0.5)}), false);
        click(p.page, "gasSetToPlanner");
        // The refused set counts as well: the page hands over both sets, and it is the state
        // behind the action that turns the broken one down.
        QCOMPARE(p.toPlanner, 2);
        QCOMPARE(session->tech().name, ostrakel::GasProposal::planName(p.draft()));
        QCOMPARE(session->tech().cylinders.size(), std::size_t{2});
        // A hand-over replaces the diver's plan, so the plan as it was before must still be held
        // by the state.
        QVERIFY(session->plans().planBeforeChange().has_value());
    }

    void mergingIntoTheCurrentPlanIsAskedFirst() {
        Folders folders;
        Session session(folders);
        {
            Page none(session, std::nullopt, false);
            QVERIFY(!find(none.page, "gasSetToCurrent"));
        }
        {
            // With no current plan there is nothing to quote for it, and the question is expected
            // to show a dash in two places.
            Page unnamed(session, std::nullopt);
            click(unnamed.page, "gasSetToCurrent");
            QVERIFY(unnamed.page.currentConfirm());
            QCOMPARE(unnamed.page.currentConfirm()->informativeText().count(QStringLiteral("—")),
                     2);
            click(*unnamed.page.currentConfirm(), "gasSetToCurrent.cancel");
        }
        auto current = session->tech();
        current.name = "Wreck at 45";
        session->setTech(current);
        // The page takes its own copy of the current plan when it is built, so the renamed plan
        // must be in the session before this line.
        Page p(session, session->tech());
        const auto set = editedOc({cylinder(GasRole::bottom), cylinder(GasRole::deco, 0.5)});
        p.model().set(set, false);
        click(p.page, "gasSetToCurrent");
        // click has already returned although the question is unanswered, so the box must be
        // opened without a blocking loop. A modal exec() would hang the test at the click.
        auto* box = p.page.currentConfirm();
        QVERIFY(box);
        const QString message = box->informativeText();
        QVERIFY(message.contains(QStringLiteral("Wreck at 45")));
        QVERIFY(message.contains(QString::fromStdString(ostrakel::GasProposal::setSummary(set))));
        QVERIFY(
            message.contains(QString::fromStdString(ostrakel::GasProposal::setSummary(current))));
        click(*box, "gasSetToCurrent.cancel");
        QVERIFY(session->tech() == current);

        click(p.page, "gasSetToCurrent");
        click(*p.page.currentConfirm(), "gasSetToCurrent.replace");
        // The plan keeps its identity: only its content takes over the set, and the id stays that
        // of the plan the diver had open.
        QCOMPARE(session->tech().id, current.id);
        QCOMPARE(session->tech().cylinders.size(), std::size_t{2});
        QVERIFY(session->plans().planBeforeChange().has_value());
    }

    void reproposingIsOfferedOnlyForAnEditedSetAndAsked() {
        Folders folders;
        Session session(folders);
        Page p(session);
        // A fresh session starts with a proposed set, and proposing again would offer nothing new,
        // so the button is absent.
        QVERIFY(ostrakel::GasProposal::isProposed(p.draft()));
        QVERIFY(!find(p.page, "gasSetRepropose"));

        // The diver's own cylinder edit turns the proposed set into an edited one.
        auto edited = p.draft();
        edited.cylinders.push_back(cylinder(GasRole::deco, 0.8));
        p.model().set(edited, true);
        QVERIFY(!ostrakel::GasProposal::isProposed(p.draft()));
        click(p.page, "gasSetRepropose");
        QVERIFY(p.page.reproposeConfirm());
        QVERIFY(p.page.reproposeConfirm()->informativeText().contains(
            QString::fromStdString(ostrakel::GasProposal::setSummary(p.draft()))));
        click(*p.page.reproposeConfirm(), "gasSetRepropose.cancel");
        // Lets queued work run first. If cancelling had started a proposal after all, its result
        // would have a chance to arrive and be caught by the next check.
        QCoreApplication::processEvents();
        QVERIFY(!ostrakel::GasProposal::isProposed(p.draft()));

        click(p.page, "gasSetRepropose");
        click(*p.page.reproposeConfirm(), "gasSetRepropose.replace");
        // The new proposal arrives through the event loop, so both checks poll. The button goes
        // only after the set counts as proposed again.
        QTRY_VERIFY(ostrakel::GasProposal::isProposed(p.draft()));
        QTRY_VERIFY(!find(p.page, "gasSetRepropose"));
    }

    void aNoticeIsShownUntilTheDiverDismissesIt() {
        Folders folders;
        Session session(folders);
        Page p(session);
        QVERIFY(!p.page.noticeAlert());
        p.model().setNotice(std::string("Restored"));
        QVERIFY(p.page.noticeAlert());
        QCOMPARE(p.page.noticeAlert()->text(), QStringLiteral("Restored"));
        click(*p.page.noticeAlert(), "gasSetNotice.ok");
        // The model is cleared within the click itself, while the alert may take a turn of the
        // event loop to disappear; hence the plain check here and the polling one after it.
        QVERIFY(!p.model().notice());
        QTRY_VERIFY(!p.page.noticeAlert());

        // Closed another way, it is cleared all the same.
        p.model().setNotice(std::string("Again"));
        p.page.noticeAlert()->reject();
        QVERIFY(!p.model().notice());
    }

    void settingsRows() {
        Folders folders;
        Session session(folders);
        Page p(session);
        p.model().set(editedOc({cylinder(GasRole::bottom)}), false);

        // The gradient factor fields belong to the Bühlmann model alone, so choosing VPM-B removes
        // them. Going back starts from 30/70, and each field then changes its own half: 35/70,
        // then 35/85.
        click(p.page, "gasSet.model.1");
        QCOMPARE(p.draft().settings.model, ostrakel::DecoModel::vpmB(2));
        QVERIFY(!find(p.page, "gasSet.gfLow"));
        click(p.page, "gasSet.model.0");
        QCOMPARE(p.draft().settings.model, ostrakel::DecoModel::buhlmannGF(30, 70));
        type(p.page, "gasSet.gfLow", "35");
        QCOMPARE(p.draft().settings.model, ostrakel::DecoModel::buhlmannGF(35, 70));
        type(p.page, "gasSet.gfHigh", "85");
        QCOMPARE(p.draft().settings.model, ostrakel::DecoModel::buhlmannGF(35, 85));

        type(p.page, "gasSet.reserve", "60");
        QCOMPARE(p.draft().settings.reserveBar, 60.0);
        type(p.page, "gasSet.altitude", "1200");
        QCOMPARE(p.draft().env.altitudeM(), 1200.0);

        // The bailout rate is a rebreather row only, shown from the bottom rate until typed.
        QVERIFY(!find(p.page, "gasSet.bailoutSac"));
        auto ccr = p.draft();
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        // The typed bailout rate and the other stored rate inputs are emptied so that the plain
        // bottom rate of 20 is the one value left for the field to fall back on.
        ccr.settings.bailoutSAC.reset();
        ccr.settings.sacBottomCalc.reset();
        ccr.settings.sacBottomFactor.reset();
        ccr.settings.sacRuleStored.reset();
        ccr.settings.sacBottom = 20;
        p.model().set(ccr, false);
        auto* bailout = find<NumField>(p.page, "gasSet.bailoutSac");
        QVERIFY(bailout);
        QCOMPARE(bailout->value(), 20.0);
        type(p.page, "gasSet.bailoutSac", "32");
        QCOMPARE(p.draft().settings.bailoutSAC, std::optional<double>(32));
        // The field is fetched again instead of reusing the pointer from above, since the edit may
        // have rebuilt the row.
        QCOMPARE(find<NumField>(p.page, "gasSet.bailoutSac")->value(), 32.0);
        // The configuration chips show the rebreather whatever the open-circuit choice.
        auto* chips = find<ChoiceChips>(p.page, "gasSet.config");
        QCOMPARE(chips->selection().toInt(),
                 static_cast<int>(ostrakel::EquipmentConfiguration::ccr));
        // The role of a new cylinder follows the mode: bailout on a rebreather, deco on open
        // circuit.
        QVERIFY(GasSetPage::newCylinder(p.draft()).role == GasRole::bailout);
    }

    void theOxygenSheetSetsTheRebreatherOxygenCylinder() {
        Folders folders;
        Session session(folders);
        Page p(session);
        click(p.page, "gasSet.config.2");
        QTRY_VERIFY(p.draft().isCCR());
        auto plan = p.draft();
        // A fill of 3 litres at 200 bar is one of the two options the sheet lists itself, so it
        // shows two chips with the second, index 1, selected.
        plan.settings.ccrO2CylinderL = 3;
        plan.settings.ccrO2CylinderBar = 200;
        p.model().set(plan, false);
        QVERIFY(p.reviewed());

        click(p.page, "gasOxygen.edit");
        auto* sheet = p.page.card()->oxygenSheet();
        QVERIFY(sheet);
        QVERIFY(p.page.card()->editingO2());
        QCOMPARE(sheet->chips()->chipCount(), 2);
        QCOMPARE(sheet->chips()->selection().toInt(), 1);
        click(*sheet, "oxygenSheet.size.0");
        QCOMPARE(sheet->chips()->selection().toInt(), 0);
        click(*sheet, "oxygenSheet.apply");
        QCOMPARE(p.draft().settings.ccrO2CylinderL, 2.0);
        // The chip carries litres and bar together, so choosing the smaller size must still hand
        // over a pressure of 200.
        QCOMPARE(p.draft().settings.ccrO2CylinderBar, 200.0);
        QTRY_VERIFY(!p.page.card()->editingO2());

        // Cancelled, nothing changes.
        QVERIFY(p.reviewed());
        click(p.page, "gasOxygen.edit");
        click(*p.page.card()->oxygenSheet(), "oxygenSheet.size.1");
        click(*p.page.card()->oxygenSheet(), "oxygenSheet.cancel");
        QCOMPARE(p.draft().settings.ccrO2CylinderL, 2.0);
    }

    // Needs no session or page: the sheet takes a plan and a callback, and the optional stays
    // empty unless the callback has really run.
    void oxygenSheetOptions() {
        auto plan = PlanInput::sampleCCR();
        plan.settings.ccrO2CylinderL = 2;
        plan.settings.ccrO2CylinderBar = 232;
        std::optional<std::pair<double, double>> applied;
        OxygenSheet sheet(plan, [&](double litres, double bar) { applied.emplace(litres, bar); });
        // 2 litres at 232 bar matches neither listed option, so it gets a third chip of its own,
        // already selected at index 2. Applying at once must hand the odd fill back unchanged.
        QCOMPARE(sheet.chips()->chipCount(), 3);
        QCOMPARE(sheet.chips()->selection().toInt(), 2);
        click(sheet, "oxygenSheet.apply");
        QCOMPARE(applied, std::optional(std::pair{2.0, 232.0}));

        // Imperial units show the fill in psi; the values handed over stay litres and bar.
        const auto metric = OxygenSheet::optionLabel({3, 200});
        const auto before = ostrakel::Units::system();
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        const auto imperial = OxygenSheet::optionLabel({3, 200});
        // The unit system is global, and a failing QVERIFY leaves the test at once. It is
        // therefore put back before the first check, so a failure can't pass imperial units on to
        // later tests.
        ostrakel::Units::set(before);
        const auto psi = ostrakel::Units::label(ostrakel::UnitQuantity::pressure,
                                                ostrakel::UnitSystem::imperial);
        QVERIFY(imperial.find(psi) != std::string::npos);
        QVERIFY(metric.find(psi) == std::string::npos);
        // The trailing space makes this look for the bar figure standing as a number of its own;
        // 200 bar has to appear converted, at about 2901 psi.
        QVERIFY(imperial.find("200 ") == std::string::npos);
    }

    void snapshots() {
        // The pictures are written only when this variable names a folder. Without it the test
        // still builds and renders the page and the sheet in both languages.
        const QString folder = qEnvironmentVariable("GAS_SET_SHOT_DIR");
        for (const char* language : {"en", "zh"}) {
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            Page p(session, session->tech());
            click(p.page, "gasSet.config.2");
            QTRY_VERIFY(p.draft().isCCR());
            QVERIFY(p.reviewed());
            // The height gives the form room to be laid out in full, and the events processed next
            // let the layout settle before the picture is taken.
            p.page.resize(640, 2400);
            QCoreApplication::processEvents();
            const QImage page = p.page.findChild<QWidget*>("gasSetPage.form")->grab().toImage();
            QVERIFY(page.width() >= 600);
            click(p.page, "gasOxygen.edit");
            auto* sheet = p.page.card()->oxygenSheet();
            QVERIFY(sheet);
            QCoreApplication::processEvents();
            const QImage oxygen = sheet->grab().toImage();
            if (!folder.isEmpty()) {
                page.save(folder + QStringLiteral("/gas-set-%1.png").arg(language));
                oxygen.save(folder + QStringLiteral("/oxygen-sheet-%1.png").arg(language));
            }
            // Closes the sheet while its page still exists. The language is then set back to
            // English, because it would otherwise outlast this session.
            sheet->reject();
            session->kits().changeLanguage("en");
        }
    }
};

TREVANOR_QT_MAIN(GasSetPageTest)
} // namespace trevanor::tests::gas_set_page_test
#include "gas_set_page_test.moc"
