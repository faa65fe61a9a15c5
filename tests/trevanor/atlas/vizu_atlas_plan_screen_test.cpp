// The atlas plan screen: its texts and links, the image load and its failure, the fallbacks
// of a sparse plan, and a fresh load after leaving and pushing it again.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_plan_screen.hpp"

#include "vizu_atlas_image_fixture.hpp"

#include "trevanor/atlas/vizu_atlas_destinations.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"
#include "trevanor/atlas/vizu_atlas_zoomer.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::vizu_atlas_plan_screen_test {

using atlas_fixture::Atlas;
using atlas_fixture::showAndSettle;
using trevanor::VizuAtlasPlanScreen;

namespace {

QString text(QWidget& screen, const char* name) {
    auto* label = screen.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// A plan in which nearly every optional value is missing or unusable. Neither address yields a
// link, and the image has a width of 300 with a height of 0, which exercises the aspect fallback.
ostrakel::VizuAtlasPlan sparsePlan() {
    ostrakel::VizuAtlasPlan p;
    p.id = "plan-b";
    p.title = "Old sketch";
    p.kind = "overview-map";
    p.mode = "bundled";
    p.licence = "none-stated";
    // Not a web address, so the screen is expected to show no licence link for it.
    p.licenceUrl = "ftp://example.org/licence";
    p.landingUrl = "example.org/sketch"; // fails, and hides the direct address below
    p.directUrl = "https://example.org/sketch.png";
    p.asset = ostrakel::VizuAtlasPlanAsset{
        "assets/plans/plan-b.png", "", 0, "image/png", 300, 0, std::nullopt};
    return p;
}

// The asset stays unset here, unlike in the sparse plan, whose asset is present but refused.
ostrakel::VizuAtlasPlan planWithoutImage() {
    ostrakel::VizuAtlasPlan p;
    p.id = "plan-c";
    p.title = "Linked only";
    p.kind = "profile";
    p.mode = "link-only";
    p.licence = "CC0";
    return p;
}

} // namespace

// Covers the screen alone, then through the route function and inside the atlas sheet. The screens
// get a table of file names and digests, and a file is shown only if its digest matches. Loading
// starts once the screen is shown and ends later, so results are awaited with QTRY_VERIFY.
class VizuAtlasPlanScreenTest : public QObject {
    Q_OBJECT
private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void showsThePlanItsAttributionAndItsImage() {
        Atlas atlas({}, {atlas_fixture::fullPlan()});
        const QByteArray png = atlas_fixture::planPng(800, 600);
        // The same bytes are written to disk and used for the digest below, so this image passes
        // the check.
        atlas.write("plan-a.png", png);
        VizuAtlasPlanScreen screen(*atlas.model, {}, "blue-hole", "plan-a", nullptr,
                                   atlas.images({}, {{"plan-a.png", atlas_fixture::digest(png)}}));
        QCOMPARE(text(screen, "atlas-title"), QString("Blue Hole survey"));
        QCOMPARE(screen.windowTitle(), QString("Blue Hole survey"));
        QCOMPARE(text(screen, "atlas-place"), QString("Blue Hole"));
        QCOMPARE(text(screen, "atlas-overline"), QString("PLAN SHIPPED WITH THE APP"));
        QCOMPARE(text(screen, "atlas-attribution"),
                 QString("Survey: A. Diver and the Blue Hole team, 2019"));
        QCOMPARE(text(screen, "atlas-licence-line"), QString("Licence: CC BY-SA 4.0"));
        QCOMPARE(text(screen, "atlas-derivation"),
                 QString("Changes to the original: Cropped to the cave, labels kept"));
        QVERIFY(text(screen, "atlas-licence").contains("creativecommons.org/licenses/by-sa/4.0/"));
        // The angle brackets tie the words to the link text itself, while the line above checks
        // the address behind it.
        QVERIFY(text(screen, "atlas-licence").contains(">Open licence<"));
        // The landing page wins over the direct file.
        QVERIFY(text(screen, "atlas-article").contains("https://example.org/blue-hole\""));
        QVERIFY(text(screen, "atlas-article").contains(">Source page<"));
        QVERIFY(text(screen, "atlas-plan-view-note").startsWith("The plan is shown as published"));
        QVERIFY(text(screen, "atlas-disclaimer").startsWith("A reference, not a permission"));
        QVERIFY(screen.findChild<QScrollArea*>("atlas-notes")->minimumHeight() >= 170);

        auto* zoomer = screen.zoomer();
        QCOMPARE(zoomer->viewer()->accessibleName(), QString("passage plan: Blue Hole survey"));
        // Read while the image is still unloaded, so the shape is known from the plan's data and
        // the viewer can be laid out before the picture arrives.
        QCOMPARE(zoomer->aspect(), 800.0 / 600);
        // Nothing is read before the screen is shown.
        QVERIFY(zoomer->image().isNull());
        QVERIFY(!zoomer->missing());
        screen.resize(700, 800);
        showAndSettle(screen);
        QTRY_VERIFY(!zoomer->image().isNull());
        QCOMPARE(zoomer->image().size(), QSize(800, 600));
        QVERIFY(!screen.missing());
        // The failure label exists even after a good load; it is only hidden. Its visibility is
        // what counts, not its presence.
        QVERIFY(!zoomer->findChild<QLabel*>("atlas-viewer-failed")->isVisible());
    }

    void sparsePlanFallsBackAndItsRefusedImageShowsTheFailure() {
        Atlas atlas({}, {sparsePlan(), planWithoutImage()});
        const QByteArray png = atlas_fixture::planPng(300, 100);
        atlas.write("plan-b.png", png);
        // The digest of a different picture, 10 by 10 pixels. The file on disk is intact, yet it
        // does not match its entry and has to be refused.
        const auto otherDigest = atlas_fixture::digest(atlas_fixture::planPng(10, 10));
        VizuAtlasPlanScreen screen(*atlas.model, {}, "blue-hole", "plan-b", nullptr,
                                   atlas.images({}, {{"plan-b.png", otherDigest}}));
        QCOMPARE(text(screen, "atlas-attribution"), QString());
        QCOMPARE(text(screen, "atlas-licence-line"), QString("Licence: not stated"));
        QVERIFY(!screen.findChild<QLabel*>("atlas-derivation"));
        QVERIFY(!screen.findChild<QLabel*>("atlas-licence"));
        QVERIFY(!screen.findChild<QLabel*>("atlas-article"));
        // The container for the links remains even though both links inside it are absent.
        QVERIFY(screen.findChild<QWidget*>("atlas-links"));
        // A width of 300 over a height taken as 1 gives 300, so no division by zero occurs.
        QCOMPARE(screen.zoomer()->aspect(), 300.0); // height 0 counts as 1
        showAndSettle(screen);
        QTRY_VERIFY(screen.missing());
        QVERIFY(screen.zoomer()->missing());
        QVERIFY(screen.zoomer()->image().isNull());
        auto* failed = screen.zoomer()->findChild<QLabel*>("atlas-viewer-failed");
        QVERIFY(failed->isVisible());
        // The caption carries the reason code, which separates a refused file from one that could
        // not be found.
        QVERIFY(failed->text().contains("asset-not-allowed"));
        // The controls still work over the empty viewer.
        screen.findChild<QPushButton*>("atlas-zoom-in")->click();
        // A single step in takes the scale to 1.5, even with no image loaded.
        QCOMPARE(screen.zoomer()->zoom().scale, 1.5);

        // A plan without an image file: 1 by 1 and the failure, nothing read.
        VizuAtlasPlanScreen linked(*atlas.model, {}, "blue-hole", "plan-c", nullptr,
                                   atlas.images({}, {}));
        // With no asset there are no dimensions to use, so the viewer falls back to a square.
        QCOMPARE(linked.zoomer()->aspect(), 1.0);
        showAndSettle(linked);
        QTRY_VERIFY(linked.missing());

        // A plan the layer does not hold still builds, titled by its id.
        VizuAtlasPlanScreen unknown(*atlas.model, {}, "nowhere", "plan-z", nullptr,
                                    atlas.images({}, {}));
        QCOMPARE(text(unknown, "atlas-title"), QString("plan-z"));
        showAndSettle(unknown);
        QTRY_VERIFY(unknown.missing());
    }

    // The function returns a screen only for a plan or scheme that the atlas holds. Records,
    // unknown ids and unknown places give null, so the caller can tell that there is nothing to
    // show.
    void destinationsBuildPlanAndSchemeScreensOnly() {
        const QByteArray png = atlas_fixture::planPng(60, 40);
        Atlas atlas({atlas_fixture::fullScheme(atlas_fixture::digest(png))},
                    {atlas_fixture::fullPlan()});
        using trevanor::VizuAtlasRoute;
        struct Case {
            const char* name;
            VizuAtlasRoute route;
            const char* screen; ///< objectName, or null for none
        };
        const Case cases[] = {
            {"record", VizuAtlasRoute::toRecord("blue-hole"), nullptr},
            {"plan", VizuAtlasRoute::toPlan("blue-hole", "plan-a"), "atlas-plan-screen"},
            {"scheme", VizuAtlasRoute::toScheme("blue-hole", "map-1"), "atlas-scheme-screen"},
            {"unknown plan", VizuAtlasRoute::toPlan("blue-hole", "plan-z"), nullptr},
            {"unknown map", VizuAtlasRoute::toScheme("blue-hole", "map-9"), nullptr},
            {"unknown place", VizuAtlasRoute::toPlan("nowhere", "plan-a"), nullptr},
        };
        for (const auto& c : cases) {
            // A new parent for each case owns the screen built for it and deletes it at the end of
            // the pass.
            QWidget parent;
            QWidget* built =
                trevanor::vizuAtlasPlanOrSchemeScreen(c.route, *atlas.model, {}, &parent);
            if (!c.screen) {
                // The case name is the failure message, since all the cases share these few lines.
                QVERIFY2(!built, c.name);
                // The checks below dereference the result, so cases that expect none must stop
                // here.
                continue;
            }
            QVERIFY2(built, c.name);
            QCOMPARE(built->objectName(), QString::fromLatin1(c.screen));
            QCOMPARE(built->parentWidget(), &parent);
        }
        // With an empty bundle even a route that worked above gives null: the answer depends on
        // the model's content and not on the form of the route.
        const ostrakel::VizuAtlasBundle none;
        ostrakel::MemorySettings settings;
        trevanor::VizuAtlasModel empty(none, settings);
        QVERIFY(!trevanor::vizuAtlasPlanOrSchemeScreen(
            VizuAtlasRoute::toPlan("blue-hole", "plan-a"), empty, {}, nullptr));
    }

    // Goes through the whole sheet instead of building the screen directly. It checks that leaving
    // a page destroys its screen and that a second visit starts from nothing.
    void pushingAgainBuildsAFreshScreenThatLoadsAgain() {
        Atlas atlas({}, {atlas_fixture::fullPlan()});
        ostrakel::MemorySettings settings;
        trevanor::VizuAtlasSheet sheet({.bundle = atlas.bundle,
                                        .defaults = settings,
                                        .embedded = true,
                                        .destinations = trevanor::vizuAtlasPlanOrSchemeScreen});
        sheet.resize(700, 800);
        showAndSettle(sheet);
        auto& model = sheet.model();
        model.push(trevanor::VizuAtlasRoute::toPlan("blue-hole", "plan-a"));
        auto* first = sheet.currentPage()->findChild<VizuAtlasPlanScreen*>();
        QVERIFY(first);
        // The shipped pins hold no plan: the screen ends with its failure caption.
        QTRY_VERIFY(first->missing());
        // A QPointer turns null once its object is destroyed, so the test can watch for the
        // deletion without touching freed memory.
        QPointer<VizuAtlasPlanScreen> gone(first);
        sheet.currentPage()->findChild<QPushButton*>("atlas-back")->click();
        QCOMPARE(sheet.currentPage(), static_cast<QWidget*>(sheet.listScreen()));
        // Going back shows the list at once, but the old page may be deleted only later by the
        // event loop, so this polls.
        QTRY_VERIFY(!gone);
        model.push(trevanor::VizuAtlasRoute::toPlan("blue-hole", "plan-a"));
        auto* again = sheet.currentPage()->findChild<VizuAtlasPlanScreen*>();
        QVERIFY(again);
        // The first screen had already failed. A false value straight after the push shows that
        // its state was not carried over.
        QVERIFY(!again->missing()); // empty at first, then read anew
        QTRY_VERIFY(again->missing());
    }

    void snapshots() {
        for (const char* language : {"en", "de"}) {
            ostrakel::I18n::setLanguage(language);
            Atlas atlas({}, {atlas_fixture::fullPlan()});
            const QByteArray png = atlas_fixture::planPng(800, 600);
            atlas.write("plan-a.png", png);
            // Declared after the atlas and so destroyed before it, along with the screen that was
            // built on the atlas model.
            QWidget page;
            auto* column = new QVBoxLayout(&page);
            // The page is the parent and deletes the screen, so the plain new needs no matching
            // delete.
            column->addWidget(new VizuAtlasPlanScreen(
                *atlas.model, {}, "blue-hole", "plan-a", &page,
                atlas.images({}, {{"plan-a.png", atlas_fixture::digest(png)}})));
            page.resize(700, 760);
            showAndSettle(page);
            // Without this wait the snapshot could be taken while the viewer is still empty.
            QTRY_VERIFY(!page.findChild<VizuAtlasPlanScreen*>()->image().isNull());
            // Zooming in first makes the saved picture show the viewer in its enlarged state.
            page.findChild<QPushButton*>("atlas-zoom-in")->click();
            atlas_fixture::snapshot(page, QStringLiteral("atlas-plan-screen-") + language);
        }
    }
};

TREVANOR_QT_MAIN(VizuAtlasPlanScreenTest)
} // namespace trevanor::tests::vizu_atlas_plan_screen_test
#include "vizu_atlas_plan_screen_test.moc"
