// The pin block of a cave plan's atlas route: when it shows, its offer to pin, its unchanged
// and changed states, the review sheet's hand-back, and its place in the plan's route section.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_pin_banner.hpp"

#include "trevanor/atlas/atlas_pin_review_sheet.hpp"
#include "trevanor/cave/vizu_route_section.hpp"
#include "trevanor/controls/severity_line.hpp"

#include "atlas_pin_screen_fixture.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/memory_secret_store.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/community/atlas_change_lines.hpp"
#include "ostrakel/community/atlas_pin_build.hpp"
#include "ostrakel/sync/sync_client.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>
#include <vector>

namespace trevanor::tests::atlas_pin_banner_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace fx = ostrakel::testing;

namespace {

/// A shown host holding the banner, as the plan's route section does.
struct Host {
    // Owns the banner through Qt's parent-child tree, so the plain pointer below stays valid as
    // long as the Host lives and needs no delete.
    QWidget window;
    AtlasPinBanner* banner;
    // Routes handed over by the link button, in click order. Recording them is all the callback
    // does, so the plan the banner was built from stays as it was.
    std::vector<ostrakel::VizuAtlasRoute> pinned;
    std::vector<ostrakel::AtlasPins::Revision> revisions;

    // Both callbacks capture this and write into the vectors, so a Host has to stay where it was
    // built. The client is null unless a test is about handing one to the model.
    Host(const ostrakel::PlanInput& input, AtlasCommunityModel& model,
         ostrakel::SyncClient* client = nullptr) {
        auto* column = new QVBoxLayout(&window);
        banner = new AtlasPinBanner(
            input, client, [this](const ostrakel::VizuAtlasRoute& r) { pinned.push_back(r); },
            [this](const ostrakel::AtlasPins::Revision& r) { revisions.push_back(r); }, model,
            &window);
        column->addWidget(banner);
        // Takes up the spare height, so the banner keeps its own size at the top of the window.
        column->addStretch(1);
        window.resize(460, 420);
        // A new child widget counts as hidden until its parent is shown. Without this call
        // isHidden() would be true for any banner and the tests could not tell a block that hid
        // itself.
        window.show();
    }
};

// Texts of the labels at any depth below root, in child order. isVisibleTo(root) leaves out labels
// that are hidden themselves or sit in a hidden part, and does not depend on root's own window
// being on screen.
QStringList labelsOf(const QWidget* root) {
    QStringList out;
    for (const auto* label : root->findChildren<QLabel*>()) {
        if (label->isVisibleTo(root)) {
            out << label->text();
        }
    }
    return out;
}

// The sample plan with its own cave part dropped first, so that the cave data the banner sees
// comes from applying the fixture route.
ostrakel::PlanInput unpinnedPlan() {
    auto plan = ostrakel::PlanInput::sampleTech();
    plan.vizu.reset();
    return ostrakel::VizuAtlasRoutes::applyTo(plan, fx::planRoute());
}

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

class AtlasPinBannerTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this before each test function. The expected texts are English literals, and one
    // test switches to Russian for a picture, so the language is set afresh each time.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void showsNothingWithoutTheSwitchOrAnAtlasRoute() {
        // The moved cache differs from what the pinned plan was linked to, so the "switch off"
        // case would have changes to report if the model were on. Its hidden banner is therefore
        // due to the switch.
        CommunityRig rig(movedCache());
        auto release = rig.model(false);
        auto tester = rig.model(true);
        auto noCave = ostrakel::PlanInput::sampleTech();
        noCave.vizu.reset();
        auto noRoute = ostrakel::PlanInput::sampleTech();
        // A cave plan exists here but holds no atlas route, which separates this case from the one
        // with no cave plan at all.
        noRoute.vizu = ostrakel::VizuPlan{};
        struct Case {
            const char* name;
            ostrakel::PlanInput input;
            AtlasCommunityModel* model;
        };
        const Case cases[] = {
            {"switch off", fx::pinnedPlan(), release.get()},
            {"no cave plan", noCave, tester.get()},
            {"cave plan without atlas route", noRoute, tester.get()},
        };
        for (const auto& c : cases) {
            Host host(c.input, *c.model);
            QVERIFY2(host.banner->isHidden(), c.name);
            QVERIFY2(host.banner->sizeHint().height() <= 0 || host.banner->isHidden(), c.name);
        }
    }

    void offersThePinOfTheFirstCommunityRoute() {
        CommunityRig rig(fx::atlasCache());
        auto model = rig.model();
        Host host(unpinnedPlan(), *model);
        QVERIFY(!host.banner->isHidden());
        auto* link = host.banner->findChild<QPushButton*>("atlas-pin-link");
        QVERIFY(link);
        // "c1/r/main" sorts before "c1/r/other".
        QCOMPARE(link->text(), QStringLiteral("Link to atlas route “main”"));
        QCOMPARE(host.banner->findChild<QLabel*>("atlas-pin-hint")->text(),
                 QStringLiteral("Linking only records which atlas data the plan is built on; "
                                "your numbers do not change."));
        // click() runs the handler before it returns, so the recorded route can be checked at once
        // without waiting for events.
        link->click();
        QCOMPARE(host.pinned.size(), std::size_t{1});
        const auto& route = fx::planRoute();
        // The expected pin is built from the same route and cache, with the sections linked to the
        // main route. Comparing whole pins also catches a banner that names "main" in its text but
        // links another route.
        const auto expected = ostrakel::AtlasPins::build(
            route, model->cache(),
            ostrakel::AtlasPins::linkSections(route, model->cache(), fx::mainRoute));
        QCOMPARE(host.pinned[0].source.pin, std::optional(expected));
        // Nothing else of the route changes.
        auto unpinnedAgain = host.pinned[0];
        // With the pin taken out again, the route must equal the one the plan started with, which
        // covers its remaining fields in one comparison.
        unpinnedAgain.source.pin.reset();
        QVERIFY(unpinnedAgain == route);
    }

    void aRouteNameWithTwoMarksShowsItsLastPartAndLinksByTheWholeName() {
        using namespace ostrakel::testing;
        ostrakel::AtlasCache cache;
        cache.seq = 3;
        // The route name "c1/r/x/r/deep" contains the mark "/r/" twice. The button shows what
        // follows the last one, "deep", while the section key "c1/r/x/r/deep/s/a" is found only
        // under the full name.
        cache.values = {
            {"c1/r/x/r/deep#route.sections",
             datum(ostrakel::AnyJSON::Array{"c1/r/x/r/deep/s/a"}, 1)},
            {"c1/r/x/r/deep/s/a#section.depthM", navigation(12.0, 2)},
        };
        CommunityRig rig(cache);
        auto model = rig.model();
        Host host(unpinnedPlan(), *model);
        auto* link = host.banner->findChild<QPushButton*>("atlas-pin-link");
        QCOMPARE(link->text(), QStringLiteral("Link to atlas route “deep”"));
        link->click();
        QCOMPARE(host.pinned.size(), std::size_t{1});
        // The map goes from the full atlas section key to the plan's section. A link made with the
        // shortened name "deep" could not produce this key.
        QCOMPARE(host.pinned[0].source.pin->sections,
                 (std::map<std::string, std::string>{{"c1/r/x/r/deep/s/a", "p1"}}));
    }

    void noCommunityRouteNoOffer() {
        auto cache = fx::atlasCache();
        // Removes just the entries that list a route's sections. The cache keeps its other values,
        // so the banner has to hide for want of a route and not because the cache is empty.
        std::erase_if(cache.values,
                      [](const auto& entry) { return entry.first.ends_with("#route.sections"); });
        CommunityRig rig(cache);
        auto model = rig.model();
        Host host(unpinnedPlan(), *model);
        QVERIFY(host.banner->isHidden());
    }

    void pinnedAndUnchangedOnlyConfirms() {
        CommunityRig rig(fx::atlasCache());
        auto model = rig.model();
        Host host(fx::pinnedPlan(), *model);
        QVERIFY(!host.banner->isHidden());
        // Comparing the whole list proves that this one line is all the text shown, with no hint
        // and no change lines beside it.
        QCOMPARE(labelsOf(host.banner), QStringList{"The plan is linked to atlas revision 10"});
        // These look for the widgets themselves, so a button that was created and then hidden
        // would fail too.
        QVERIFY(!host.banner->findChild<QWidget*>("atlas-pin-review"));
        QVERIFY(!host.banner->findChild<QWidget*>("atlas-pin-link"));
    }

    void changesAreListedWithTheirSeverity() {
        auto reverted = movedCache();
        // The cave's name as pinned (revision 1) was withdrawn.
        reverted.reverted = {1};
        struct Case {
            const char* name;
            ostrakel::AtlasCache cache;
            ostrakel::WarningSeverity severity;
        };
        // Both cases list the same number of changes under the same headline. The one withdrawn
        // revision is what lifts the severity from warning to danger.
        const Case cases[] = {
            {"changed", movedCache(), ostrakel::WarningSeverity::warning},
            {"one reverted", reverted, ostrakel::WarningSeverity::danger},
        };
        for (const auto& c : cases) {
            CommunityRig rig(c.cache);
            auto model = rig.model();
            const auto plan = fx::pinnedPlan();
            Host host(plan, *model);
            auto* alert = host.banner->findChild<SeverityLine*>("atlas-pin-changed");
            QVERIFY2(alert, c.name);
            // 10 is the revision stored in the plan's pin and 15 is the one the cache has reached.
            QCOMPARE(alert->text(), QStringLiteral("Atlas data changed (revision 10 → 15)"));
            QVERIFY2(alert->severity() == c.severity, c.name);
            // The expected lines come from the same diff and describe functions the application
            // offers, so this checks which changes are shown and in what order, not their wording.
            QStringList lines;
            for (const auto& change :
                 ostrakel::AtlasPins::diff(*fx::routeOf(plan).source.pin, model->cache())) {
                lines << q(
                    ostrakel::AtlasPins::describe(change, model->cache(), &fx::routeOf(plan)));
            }
            // Fixes the count, since two empty lists would also compare equal below.
            QCOMPARE(lines.size(), 5);
            QStringList shown;
            for (const auto* line : host.banner->findChildren<QLabel*>("atlas-pin-change")) {
                shown << line->text();
            }
            QCOMPARE(shown, lines);
            QVERIFY(labelsOf(host.banner).contains("The plan and its result are unchanged."));
            QCOMPARE(host.banner->findChild<QPushButton*>("atlas-pin-review")->text(),
                     QStringLiteral("Review and recalculate"));
            // Pictures are saved only when the variable names a folder, and just for the danger
            // case. The folder must already exist: save() does not create it, and its result is
            // not checked.
            if (const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
                !folder.isEmpty() && c.severity == ostrakel::WarningSeverity::danger) {
                host.window.grab().save(folder + "/atlas-pin-banner-en.png");
                ostrakel::I18n::setLanguage("ru");
                // Built after the language switch so that its texts are made in Russian; the first
                // host was already filled in English.
                Host ru(plan, *model);
                ru.window.grab().save(folder + "/atlas-pin-banner-ru.png");
                ostrakel::I18n::setLanguage("en");
            }
        }
    }

    void reviewHandsBackANewVersionOrNothing() {
        CommunityRig rig(movedCache());
        auto model = rig.model();
        const auto plan = fx::pinnedPlan();
        Host host(plan, *model);

        // Cancel after choosing: no revision, and the next sheet starts without choices.
        host.banner->findChild<QPushButton*>("atlas-pin-review")->click();
        // A QPointer turns null when the sheet is destroyed, which lets the test tell a closed
        // sheet from one that has really been deleted.
        QPointer<AtlasPinReviewSheet> sheet = host.banner->reviewSheet();
        QVERIFY(sheet);
        QTRY_VERIFY(sheet->isVisible());
        // Rows are found by "atlas-review-" plus the key of the changed value, and the buttons
        // inside go by "adopt" and "keep". The search starts at the row because those button names
        // repeat from row to row.
        sheet->findChild<QWidget*>(q("atlas-review-" + std::string(depthA)))
            ->findChild<QPushButton*>("adopt")
            ->click();
        QCOMPARE(sheet->decisions().size(), std::size_t{1});
        sheet->findChild<QPushButton*>("atlas-review-cancel")->click();
        // The banner lets go of the sheet at once, but the object itself may go later through the
        // event loop, so the next check polls.
        QVERIFY(!host.banner->reviewSheet());
        QTRY_VERIFY(!sheet);
        QVERIFY(host.revisions.empty());

        host.banner->findChild<QPushButton*>("atlas-pin-review")->click();
        sheet = host.banner->reviewSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->decisions().empty());
        for (const char* key : {depthA, lengthA, lengthB}) {
            // key == lengthB compares pointers, not text. That works because the list is made from
            // these same constants. The result is two adopted values and one kept.
            sheet->findChild<QWidget*>(q(key).prepend("atlas-review-"))
                ->findChild<QPushButton*>(key == lengthB ? "keep" : "adopt")
                ->click();
        }
        sheet->findChild<QPushButton*>("atlas-review-apply")->click();
        QVERIFY(!host.banner->reviewSheet());
        QTRY_VERIFY(!sheet);
        QCOMPARE(host.revisions.size(), std::size_t{1});
        const auto& revision = host.revisions[0];
        QCOMPARE(revision.adopted, (std::vector<std::string>{depthA, lengthA}));
        QCOMPARE(revision.kept, (std::vector<std::string>{lengthB}));
        // A different id marks the result as a new version and not an edit of the plan under
        // review.
        QVERIFY(revision.input.id != plan.id);
        const auto& sections = fx::routeOf(revision.input).sections;
        // The adopted depth and length of the first section take the atlas values 13.0 and 90.0,
        // while the kept length of the second section stays as the plan had it.
        QCOMPARE(sections[0].depthM, std::optional(13.0));
        QCOMPARE(sections[0].lengthM, std::optional(90.0));
        QCOMPARE(sections[1].lengthM, fx::routeOf(plan).sections[1].lengthM);
        // The new pin moves from 10 to 15 although one value was kept, so keeping a value does not
        // hold the plan at the old revision.
        QCOMPARE(revision.pin.seq, std::int64_t{15});
    }

    void givesTheModelItsClientWhenShown() {
        CommunityRig rig(fx::atlasCache());
        auto model = rig.model();
        QVERIFY(!model->client());
        ostrakel::SyncClient client(rig.dir / "account.json",
                                    std::make_shared<ostrakel::CurlHttpClient>(),
                                    std::make_shared<ostrakel::tests::MemorySecretStore>());
        Host host(fx::pinnedPlan(), *model, &client);
        QCOMPARE(model->client(), &client);
        // Cleared by hand, so the last check can pass only if showing the window sets the client
        // again.
        model->setClient(nullptr);
        // Shown again (the editor page comes back): set again.
        host.window.hide();
        host.window.show();
        QCOMPARE(model->client(), &client);
    }

    /// Last: it installs the application's model for the rest of the run.
    void theRouteSectionPinsAndOpensTheRevision() {
        // Outlives the installed model, which the application object owns.
        static CommunityRig rig(movedCache());
        auto& model = AtlasCommunityModel::install(
            {.dir = rig.dir, .defaults = rig.defaults, .isolated = true});
        QVERIFY(model.communityOn());
        Folders folders;
        Session session(folders);
        auto& store = *session.store;
        // The store gets its plan before the form is built, so the form starts with a linkable
        // route.
        store.setTech(unpinnedPlan());
        VizuRouteSection form(store, true);
        form.resize(560, 900);
        form.show();

        // Between the source chooser and the atlas route section.
        const auto order = [&form] {
            QStringList names;
            // Looks two levels down: the form's visible direct children, then their direct
            // children. Names come in child order, which stands for the order on screen here, and
            // unnamed widgets add empty strings.
            for (auto* w : form.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (w->isVisible()) {
                    for (auto* part :
                         w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                        names << part->objectName();
                    }
                }
            }
            return names;
        };
        const QStringList parts = order();
        const auto banner = parts.indexOf("atlas-pin-banner");
        // indexOf gives -1 for a missing name, so above 0 means that the banner is there and that
        // something comes before it.
        QVERIFY(banner > 0);
        QCOMPARE(parts.value(banner + 1), QStringLiteral("atlas-route-plan"));

        form.findChild<QPushButton*>("atlas-pin-link")->click();
        // The click went through the form's own callback into the store. The pin carries 15
        // because the installed model reads the moved cache.
        QCOMPARE(store.tech().vizu->atlasRoute->source.pin->seq, std::int64_t{15});
        const auto pinnedId = store.tech().id;

        // The form may replace its banner when the plan changes, so it is looked up anew each time
        // and no pointer is kept. Sending the pending deferred deletes first keeps findChild from
        // returning an old banner that is waiting to be deleted.
        const auto current = [&form]() -> AtlasPinBanner* {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return form.findChild<AtlasPinBanner*>();
        };
        QTRY_VERIFY(current()->findChild<QLabel*>("atlas-pin-linked"));
        QCOMPARE(current()->findChild<QLabel*>("atlas-pin-linked")->text(),
                 QStringLiteral("The plan is linked to atlas revision 15"));
        // The id was taken after the pin was stored, so this shows that refreshing the block does
        // not start another plan version.
        QVERIFY(pinnedId == store.tech().id);

        // A plan pinned before the atlas moved on: its review opens a new version.
        const auto old = fx::pinnedPlan();
        store.setTech(old);
        QTRY_VERIFY(current()->findChild<QPushButton*>("atlas-pin-review"));
        current()->findChild<QPushButton*>("atlas-pin-review")->click();
        auto* sheet = current()->reviewSheet();
        QVERIFY(sheet);
        // Each of the three values is kept and none adopted. Applying must still create a new
        // version with its pin at 15, as the checks below show.
        for (const char* key : {depthA, lengthA, lengthB}) {
            sheet->findChild<QWidget*>(q(key).prepend("atlas-review-"))
                ->findChild<QPushButton*>("keep")
                ->click();
        }
        sheet->findChild<QPushButton*>("atlas-review-apply")->click();
        QVERIFY(store.tech().id != old.id);
        QCOMPARE(store.tech().vizu->atlasRoute->source.pin->seq, std::int64_t{15});
        // The message names the new version, so the expected text is filled from the plan now in
        // the store, not from the old one.
        QCOMPARE(q(store.message()),
                 QStringLiteral("New plan version “%1” created; the previous one is kept "
                                "unchanged.")
                     .arg(q(store.tech().name)));
        QVERIFY(store.showMessage());
    }
};

TREVANOR_QT_MAIN(AtlasPinBannerTest)
} // namespace trevanor::tests::atlas_pin_banner_test
#include "atlas_pin_banner_test.moc"
