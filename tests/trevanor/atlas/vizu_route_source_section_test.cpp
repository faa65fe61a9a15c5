// The route source section: the current-source line and buttons for each kind of line, the
// manual note and the detach question, the atlas sheet it opens, and its place in the plan form.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_scheme_profile_view.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/atlas/vizu_route_source_section.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/atlas/vizu_atlas_map_repo.hpp"
#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/route/vizu_atlas_choice.hpp"
#include "ostrakel/caveplan/vizu_atlas_route.hpp"
#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveroute/vizu_atlas_route_apply.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/platform_wording.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::vizu_route_source_section_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Drives a VizuRouteSourceSection through its widgets, found by object name, and reads back
// labels, dialogs and recorded callbacks. The plan builders below give the states the section
// tells apart: a complete atlas route, a draft, demo values, an own line and the bare placeholder.
// Rig wraps one section with recording callbacks and in-memory settings. Most expected texts are
// looked up in the text tables at run time, so they depend on the global language that init()
// sets. The plan form test uses a real session store in place of Rig, because there a detach has
// to reach the stored plan.
QString choice(const char* key) {
    return QString::fromStdString(ostrakel::VizuAtlasChoice::text(key));
}

// The origin follows the value: a given number counts as entered by the user, a missing one as
// unknown. section({}, {}) is therefore the unfinished section that turns a route into a draft.
ostrakel::VizuAtlasSection section(std::optional<double> length, std::optional<double> depth) {
    ostrakel::VizuAtlasSection s;
    s.lengthM = length;
    s.lengthOrigin = length ? ostrakel::VizuValueOrigin::user : ostrakel::VizuValueOrigin::unknown;
    s.depthM = depth;
    s.depthOrigin = depth ? ostrakel::VizuValueOrigin::user : ostrakel::VizuValueOrigin::unknown;
    return s;
}

// Builds the plan by applying a route to the sample rather than filling in cave points by hand, so
// the line and the stored atlasRoute come from the same sections.
ostrakel::PlanInput atlasPlan(std::vector<ostrakel::VizuAtlasSection> sections) {
    ostrakel::VizuAtlasRoute route;
    route.id = "route";
    route.source.recordId = "rec";
    route.source.placeName = "Spring";
    route.entryLabel = "Spring";
    route.entryDepthM = 5.0;
    route.entryDepthOrigin = ostrakel::VizuValueOrigin::user;
    route.sections = std::move(sections);
    auto plan = ostrakel::PlanInput::sampleTech();
    // The sample's own cave data goes first, so applyTo starts from a plan without a line.
    plan.vizu.reset();
    return ostrakel::VizuAtlasRoutes::applyTo(plan, route);
}

// Both sections have a length and a depth, so this route can be detached, and the source line
// counts 2 sections.
ostrakel::PlanInput completePlan() {
    return atlasPlan({section(200.0, 20.0), section(100.0, 30.0)});
}

// The second section has neither length nor depth. That is enough for the route to count as an
// incomplete draft and for the detach question to offer no confirm button.
ostrakel::PlanInput draftPlan() {
    return atlasPlan({section(200.0, 20.0), section({}, {})});
}

ostrakel::PlanInput demoPlan() {
    auto demo = completePlan();
    // Only the origin changes and the depth stays 20 m. One demo value in one section is enough to
    // refuse the detach, even though no number is missing.
    demo.vizu.mutate().atlasRoute->sections[0].depthOrigin = ostrakel::VizuValueOrigin::demo;
    return demo;
}

/// A cave plan whose line is still the two points at distance 0.
ostrakel::PlanInput emptyPlan() {
    auto plan = completePlan();
    auto& cave = plan.vizu.mutate();
    // The route has to go as well as the points, since a plan that still has one is shown as an
    // atlas source whatever its line looks like.
    cave.atlasRoute.reset();
    // Two points, both set to distance 0 below, are what VizuEdit::isEmptyRoute accepts; the first
    // test checks this before relying on it.
    cave.points.resize(2);
    for (auto& p : cave.points) {
        p.distanceM = 0;
    }
    return plan;
}

// Drops only the route and keeps the points that applyTo made, so the plan looks like one with a
// line of its own. The first test requires at least 3 points, which keeps it apart from the
// two-point placeholder.
ostrakel::PlanInput manualPlan() {
    auto plan = completePlan();
    plan.vizu.mutate().atlasRoute.reset();
    return plan;
}

// The callbacks capture this, so a Rig has to stay where it was constructed. The view is declared
// last and is therefore destroyed first, while the settings and the records it was given still
// exist.
struct Rig {
    ostrakel::MemorySettings settings;
    int detaches = 0;
    std::vector<ostrakel::VizuAtlasRoute> applied;
    std::unique_ptr<VizuRouteSourceSection> view;

    explicit Rig(const ostrakel::PlanInput& input) {
        view = std::make_unique<VizuRouteSourceSection>(
            input, std::nullopt,
            [this](const ostrakel::VizuAtlasRoute& r) {
                applied.push_back(r);
                return true;
            },
            [this] { ++detaches; }, settings);
        view->resize(520, 300);
        view->show();
    }
    QString now() const { return view->findChild<QLabel*>("vizuRouteSourceNow")->text(); }
    QPushButton* button(const char* name) const { return view->findChild<QPushButton*>(name); }
    // A note that was never created and one that is hidden both count as not shown. isVisibleTo
    // asks about the note relative to the section, so the answer does not depend on whether the
    // window itself is on screen.
    bool noteShown() const {
        const auto* note = view->findChild<QLabel*>("vizuModeManualNote");
        return note && note->isVisibleTo(view.get());
    }
};

// Does nothing unless TREVANOR_TEST_SHOTS names a folder, so an ordinary run writes no pictures.
void snapshot(QWidget& widget, const QString& name) {
    const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    // Takes the larger value in each direction: a hint of 480 x 310 becomes 520 x 310.
    widget.resize(widget.sizeHint().expandedTo(QSize(520, 200)));
    // Lets the pending resize and layout events run, so the picture shows the new size.
    QCoreApplication::processEvents();
    widget.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

} // namespace

class VizuRouteSourceSectionTest : public QObject {
    Q_OBJECT

private slots:
    // The language is global and snapshots() leaves it at German. Setting it before each test
    // keeps the text comparisons independent of which tests ran earlier.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theLineAndButtonsFollowTheSource() {
        // These checks test the plan builders, not the section: if a builder stopped giving the
        // state its case stands for, the failure would show here and not as a puzzling wrong
        // label.
        QVERIFY(ostrakel::VizuEdit::isEmptyRoute(*emptyPlan().vizu));
        QVERIFY(ostrakel::VizuAtlasChoice::replacing(draftPlan()).incompleteDraft);
        const auto manual = ostrakel::VizuAtlasChoice::replacing(manualPlan());
        QVERIFY(manual.points >= 3);
        // A plan with no cave data at all is a case of its own: it reads as an own line with 0
        // points and 0 metres, not as the empty placeholder.
        auto open = ostrakel::PlanInput::sampleTech();
        open.vizu.reset();

        struct Case {
            const char* name;
            ostrakel::PlanInput input;
            std::string now;
            const char* atlasTitle;
            // True for a plan on an atlas route. It decides which of the two buttons is bold and
            // whether the scheme card exists.
            bool atlas;
        };
        const std::vector<Case> cases{
            {"empty placeholder", emptyPlan(), ostrakel::PlatformWording::text("NOW_EMPTY"),
             "MODE_ATLAS", false},
            {"own line", manualPlan(),
             ostrakel::VizuAtlasChoice::text("NOW_MANUAL", manual.points,
                                             ostrakel::VizuFormat::metres(manual.lengthM)),
             "MODE_ATLAS", false},
            {"no cave line", open,
             ostrakel::VizuAtlasChoice::text("NOW_MANUAL", 0, ostrakel::VizuFormat::metres(0)),
             "MODE_ATLAS", false},
            {"complete route", completePlan(),
             ostrakel::VizuAtlasChoice::text("NOW_ATLAS", "Spring", 2), "MODE_ATLAS_AGAIN", true},
            {"draft route", draftPlan(),
             ostrakel::VizuAtlasChoice::text("NOW_ATLAS_DRAFT", "Spring"), "MODE_ATLAS_AGAIN",
             true},
        };
        for (const auto& c : cases) {
            Rig rig(c.input);
            QVERIFY2(rig.now() == QString::fromStdString(c.now), c.name);
            QVERIFY2(rig.view->title() == choice("CHOOSE_HEAD"), c.name);
            auto* manualButton = rig.button("vizuModeManual");
            auto* atlasButton = rig.button("vizuModeAtlas");
            QVERIFY2(manualButton->text() == choice("MODE_MANUAL"), c.name);
            QVERIFY2(atlasButton->text() == choice(c.atlasTitle), c.name);
            // The way the plan goes now is the bold one.
            QVERIFY2(manualButton->font().bold() == !c.atlas, c.name);
            QVERIFY2(atlasButton->font().bold() == c.atlas, c.name);
            QVERIFY2(!rig.noteShown(), c.name);
            // Only a plan on an atlas route shows its place's scheme card.
            QVERIFY2((rig.view->findChild<AtlasSchemeProfileFor*>() != nullptr) == c.atlas, c.name);
        }
    }

    void manualOnAnOwnLineOnlyShowsTheNote() {
        // Neither plan has a route, so there is nothing to give up: the press must explain how to
        // edit the line without asking a question or calling the detach callback.
        for (const auto& input : {manualPlan(), emptyPlan()}) {
            Rig rig(input);
            rig.button("vizuModeManual")->click();
            QVERIFY(rig.noteShown());
            QCOMPARE(rig.view->findChild<QLabel*>("vizuModeManualNote")->text(),
                     choice("MANUAL_OPEN"));
            QVERIFY(!rig.view->askManual());
            QVERIFY(!rig.view->findChild<QMessageBox*>());
            rig.button("vizuModeManual")->click(); // a second press adds no second note
            QCOMPARE(rig.view->findChildren<QLabel*>("vizuModeManualNote").size(), 1);
            QCOMPARE(rig.detaches, 0);
        }
    }

    void theDetachQuestionOffersWhatTheRouteAllows() {
        // Makes sure the detachable case really is detachable before the question built on it is
        // tested.
        QVERIFY(ostrakel::VizuAtlasRoutes::canDetach(completePlan()));
        struct Case {
            const char* name;
            ostrakel::PlanInput input;
            bool detachable;
            QString message;
        };
        const std::vector<Case> cases{
            {"complete", completePlan(), true, choice("MANUAL_BACK_ASK")},
            {"demo values", demoPlan(), false,
             QString::fromStdString(ostrakel::VizuAtlasRoutes::text("DETACH_DEMO"))},
            {"incomplete", draftPlan(), false,
             QString::fromStdString(ostrakel::VizuAtlasRoutes::text("DETACH_INCOMPLETE"))},
        };
        for (const auto& c : cases) {
            // Runs each case with both answers. Where there is no confirm button, both rounds
            // press cancel.
            for (const bool confirm : {true, false}) {
                Rig rig(c.input);
                rig.button("vizuModeManual")->click();
                // The box is read straight after click() returns, so the question has to open
                // without blocking in an event loop of its own.
                QMessageBox* box = rig.view->question();
                QVERIFY2(box && rig.view->askManual(), c.name);
                QVERIFY2(box->text() == choice("MODE_MANUAL"), c.name);
                QVERIFY2(box->informativeText() == c.message, c.name);
                // The confirm button is left out, not merely disabled, when the route cannot be
                // detached; the informative text then gives the reason.
                auto* back = box->findChild<QPushButton*>("vizuModeManualConfirm");
                QVERIFY2((back != nullptr) == c.detachable, c.name);
                if (back) {
                    QVERIFY2(back->text() == choice("MANUAL_BACK"), c.name);
                }
                auto* cancel = box->findChild<QPushButton*>("vizuModeManualCancel");
                QVERIFY2(cancel && cancel->text() == choice("CANCEL"), c.name);
                (confirm && back ? back : cancel)->click();
                // Retries while events are processed, because the section may drop the box only
                // after the click has returned.
                QTRY_VERIFY2(!rig.view->askManual(), c.name);
                // Confirming the complete route gives 1 detach. Cancelling it gives 0, and so do
                // both rounds of the demo and incomplete cases.
                QVERIFY2(rig.detaches == (confirm && back ? 1 : 0), c.name);
                // An atlas source never shows the manual note.
                QVERIFY2(!rig.noteShown(), c.name);
            }
        }
    }

    void atlasOpensTheChoosingSheetAndItsCloseShutsIt() {
        // The sheet opens the same way with and without a route, since an existing route can be
        // chosen again.
        for (const auto& input : {manualPlan(), completePlan()}) {
            Rig rig(input);
            QVERIFY(!rig.view->chooser());
            rig.button("vizuModeAtlas")->click();
            QDialog* dialog = rig.view->sheet();
            QVERIFY(dialog && rig.view->chooser());
            QVERIFY(dialog->isVisible());
            // The minimum and the opening size are separate: the sheet opens at 720 x 800 and can
            // be shrunk to 620 x 640.
            QCOMPARE(dialog->minimumSize(), QSize(620, 640));
            QCOMPARE(dialog->size(), QSize(720, 800));
            auto* sheet = dialog->findChild<VizuAtlasSheet*>();
            QVERIFY(sheet);
            // Not embedded: a close button of its own; the list offers the choice action.
            auto* close = sheet->findChild<QPushButton*>("atlas-close");
            QVERIFY(close);
            QVERIFY(sheet->findChild<QLabel*>("atlas-pick-hint"));
            rig.button("vizuModeAtlas")->click(); // still one sheet
            QCOMPARE(rig.view->findChildren<QDialog*>("vizuRouteSourceSheet").size(), 1);
            close->click();
            QTRY_VERIFY(!rig.view->chooser());
            // Closing the sheet is not a choice, so neither callback may have run.
            QVERIFY(rig.applied.empty());
            QCOMPARE(rig.detaches, 0);
        }
    }

    void theChoosingSheetNamesThePlanAndGoesBackToIt() {
        for (const bool fixOn : {true, false}) {
            auto input = manualPlan();
            input.name = "  Blue hole \t";
            Rig rig(input);
            // Set after the section is built and before the press. Both rounds can pass only if
            // the flag is read when the sheet opens and not in the constructor.
            rig.settings.setBool("vizuFix181", fixOn);
            rig.button("vizuModeAtlas")->click();
            QDialog* dialog = rig.view->sheet();
            QVERIFY(dialog);
            auto* banner = dialog->findChild<QWidget*>("atlasChoosing");
            QCOMPARE(banner != nullptr, fixOn);
            // With the flag off there is no banner to inspect, so the sheet is closed here and the
            // round ends.
            if (!banner) {
                dialog->reject();
                QTRY_VERIFY(!rig.view->chooser());
                continue;
            }
            auto* title = banner->findChild<QLabel*>("atlasChoosingTitle");
            QVERIFY(title->text().contains("Blue hole"));
            // The name alone would also be found in an untrimmed title; this line is what shows
            // that the trailing space and tab are gone.
            QVERIFY(!title->text().contains("Blue hole \t"));
            banner->findChild<QPushButton*>("atlasBackToPlan")->click();
            QTRY_VERIFY(!rig.view->chooser());
            QVERIFY(rig.applied.empty());
        }
    }

    void theAtlasChoosesForTheTrimmedNameOrTheNewPlanName() {
        const std::string fresh =
            QString::fromStdString(VizuUxText::text("NEW_PLAN_NAME")).trimmed().toStdString();
        // An empty fallback would let the two blank-name cases pass with no name at all.
        QVERIFY(!fresh.empty());
        struct Case {
            const char* name;
            std::string planName;
            std::string expected;
        };
        const std::vector<Case> cases{
            {"only spaces", "   ", fresh},
            {"empty", "", fresh},
            {"padded", "  Blue hole \t", "Blue hole"},
            {"plain", "Sump 2", "Sump 2"},
        };
        for (const auto& c : cases) {
            auto input = manualPlan();
            input.name = c.planName;
            QVERIFY2(VizuRouteSourceSection::choosingFor(input) == c.expected, c.name);
        }
        // A sample's name read "Tx 45 m" on a Russian screen whose name field said "Tx 45 м".
        const ostrakel::tests::ScopedLanguage russian("ru");
        const ostrakel::PlanInput sample = ostrakel::PlanInput::sampleTech();
        // The stored name keeps its Latin "m". Only the name made for display changes with the
        // language, and the plan itself is not rewritten.
        QCOMPARE(sample.name, std::string("Tx 45 m"));
        QCOMPARE(VizuRouteSourceSection::choosingFor(sample), std::string("Tx 45 м"));
        // Adds imperial units on top of Russian: 45 m is about 147.6 ft, which is shown as 148.
        const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
        QCOMPARE(VizuRouteSourceSection::choosingFor(sample), std::string("Tx 148 фт"));
    }

    void thePlanFormHostsItAndDetachesThroughTheState() {
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        // The plan is stored before the form is built, so the form's first drawing already has the
        // atlas source.
        store.setTech(completePlan());
        VizuRouteSection form(store, true);
        form.resize(560, 900);
        form.show();
        auto* now = form.findChild<QLabel*>("vizuRouteSourceNow");
        QVERIFY(now);
        QCOMPARE(now->text(),
                 QString::fromStdString(ostrakel::VizuAtlasChoice::text("NOW_ATLAS", "Spring", 2)));
        // The atlas it opens can show map sheets, kept in the data folder.
        form.findChild<QPushButton*>("vizuModeAtlas")->click();
        QDialog* atlas = form.findChild<VizuRouteSourceSection*>()->sheet();
        QVERIFY(atlas && atlas->findChild<VizuAtlasSheet*>());
        const auto& host = atlas->findChild<VizuAtlasSheet*>()->values().mapHost;
        QVERIFY(host && host->repo);
        QCOMPARE(host->repo->dir(), store.dir() / "atlas-maps");
        // Closes the atlas and waits until the section has let go of it, so the detach question
        // below starts from a section with no sheet open.
        atlas->reject();
        QTRY_VERIFY(!form.findChild<VizuRouteSourceSection*>()->chooser());
        form.findChild<QPushButton*>("vizuModeManual")->click();
        // Used only up to the detach. The form may replace the section afterwards, so the checks
        // below look the label up again on every try.
        auto* source = form.findChild<VizuRouteSourceSection*>();
        QVERIFY(source && source->question());
        source->question()->findChild<QPushButton*>("vizuModeManualConfirm")->click();
        // The press has to go through the form into the stored plan, which is why the store is
        // asked here and not a callback.
        QTRY_VERIFY(!store.tech().vizu->atlasRoute);
        // The form draws the new source, with fresh view state.
        QTRY_VERIFY(
            form.findChild<QLabel*>("vizuRouteSourceNow") &&
            form.findChild<QLabel*>("vizuRouteSourceNow")->isVisibleTo(&form) &&
            form.findChild<QLabel*>("vizuRouteSourceNow")->text() !=
                QString::fromStdString(ostrakel::VizuAtlasChoice::text("NOW_ATLAS", "Spring", 2)));

        // The wizard's route section leaves the source to the wizard's own step.
        VizuRouteSection wizardRoute(store, false);
        QVERIFY(!wizardRoute.findChild<VizuRouteSourceSection*>());
    }

    void snapshots() {
        for (const char* lang : {"en", "de"}) {
            ostrakel::I18n::setLanguage(lang);
            Rig atlas(draftPlan());
            atlas.button("vizuModeManual")->click();
            // Answers the question with cancel so it does not stay open over the section; the
            // route and its source line remain for the picture.
            if (auto* box = atlas.view->question()) {
                box->findChild<QPushButton*>("vizuModeManualCancel")->click();
            }
            snapshot(*atlas.view, QStringLiteral("route-source-atlas-") + lang);
            Rig manual(manualPlan());
            // Opens the manual note so that its text is in the picture too.
            manual.button("vizuModeManual")->click();
            snapshot(*manual.view, QStringLiteral("route-source-manual-") + lang);
        }
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below it.
TREVANOR_QT_MAIN(VizuRouteSourceSectionTest)
} // namespace trevanor::tests::vizu_route_source_section_test
#include "vizu_route_source_section_test.moc"
