// The cave place of a plan: the chosen site or atlas cave, the picker with its ways, the rows
// by country and region, the atlas section, the gap notices and the introduction sheet.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_own_empty_line.hpp"
#include "trevanor/cave/place/vizu_from_atlas_section.hpp"
#include "trevanor/cave/place/vizu_intro_sheet.hpp"
#include "trevanor/cave/place/vizu_place_section.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/controls/vizu_place_parts.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/places/vizu_pick_country_rows.hpp"
#include "trevanor/places/vizu_picker.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_place.hpp"
#include "trevanor/state/store_plans.hpp"

#include "../../state/store_fixture.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/route/vizu_pick.hpp"
#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/settings.hpp"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <fmt/format.h>

#include <algorithm>

namespace trevanor::tests::vizu_place_section_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The store's text form of an id is compared with this constant through lowercaseText(), so both
// ids here have to stay in lower case.
const std::string siteId = "6f1c2a0e-3b4d-4e5f-8a9b-0c1d2e3f4a5b";
const std::string otherSiteId = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// Widgets dropped with deleteLater() are removed first: outside a running event loop
// processEvents() alone can leave such DeferredDelete events waiting, and the old rows would still
// be found by name. The remaining events, such as queued updates and layout requests, run after
// that.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Flushes before it looks, so that a row already replaced is not returned in place of its
// successor with the same object name. The search covers all descendants, hidden ones too, but not
// root itself, and gives null when nothing matches; many tests rely on that null to prove a widget
// is absent.
template <class T> T* find(QWidget& root, const QString& name) {
    flush();
    return root.findChild<T*>(name);
}

// Counts rows whose object names share a prefix and end in an id, as in "vizuPick.row-abisal".
// Since isHidden() reads the child's own flag and not whether it is on screen, the count does not
// need root to be shown.
template <class T> int count(QWidget& root, const QString& prefix) {
    flush();
    int n = 0;
    for (auto* child : root.findChildren<T*>()) {
        if (child->objectName().startsWith(prefix) && !child->isHidden()) {
            ++n;
        }
    }
    return n;
}

/// The site "Cenote Prueba" near Tulum, and a reef.
void writeSites(Folders& folders, const std::string& extra = {}) {
    // The extra text lands directly before the closing bracket, so it has to start with a comma
    // and hold complete JSON objects. The reef has no region and is the entry that cave lists must
    // leave out. Write the file before making the Session, as the tests do.
    folders.write("divesites.json",
                  "[{\"id\":\"" + siteId +
                      "\",\"name\":\"Cenote Prueba\",\"region\":\"Tulum\",\"latitude\":20.5,"
                      "\"longitude\":-87.3,\"type\":\"vizu\"},"
                      "{\"id\":\"" +
                      otherSiteId +
                      "\",\"name\":\"House reef\",\"latitude\":20.6,\"longitude\":-87.1,"
                      "\"type\":\"reef\"}" +
                      extra + "]");
}

// Fills just the fields every test record needs. Notes, unknowns, sources and description stay
// empty, which is how "twin" comes to stand for a cave with nothing to tell in
// fromAtlasSectionRows.
ostrakel::VizuAtlasRecord record(std::string id, std::string name, std::string country,
                                 std::string region) {
    ostrakel::VizuAtlasRecord r;
    r.id = std::move(id);
    r.name = std::move(name);
    r.country = std::move(country);
    r.region = std::move(region);
    r.type = "system";
    return r;
}

/// Three caves in two countries; "dos-ojos" with notes, questions, sources and one map sheet.
const ostrakel::VizuAtlasBundle& atlas() {
    // Built on the first call and kept until the program ends, so widgets made from it can't
    // outlive it. The tests share this one bundle: a test that needs a changed record has to copy
    // it first.
    static const ostrakel::VizuAtlasBundle bundle = [] {
        // Country and region are kept in Russian here. The tests look up combo box entries by this
        // stored spelling as item data, not by the label on screen, so a change here has to be
        // made in those lookups too.
        auto dosOjos = record("dos-ojos", "Dos Ojos", "Мексика", "Кинтана-Роо");
        dosOjos.description = "A long flooded system.";
        dosOjos.notes = {{.topic = "history", .asOf = "1987", .text = "Explored."}};
        dosOjos.unknowns = {"Full length?"};
        // The middle id names no source in the catalogue below. It makes a gap in the numbering:
        // the section is expected to show source-1 and source-3, with no source-2.
        dosOjos.sourceIds = {"s1", "unknown", "s3"};
        ostrakel::VizuAtlasBundle b;
        // The first source has no URL and the second has one, which gives the section one source
        // row without a link and one with a link.
        b.catalog.emplace(
            std::vector<ostrakel::VizuAtlasRecord>{dosOjos,
                                                   record("abisal", "Abisal", "Мексика", "Юкатан"),
                                                   record("twin", "Twin", "Франция", "Лот")},
            std::vector<ostrakel::VizuAtlasSource>{
                {.id = "s1", .title = "Survey book", .rights = "not-cleared"},
                {.id = "s3",
                 .title = "Web page",
                 .url = "https://example.org/p",
                 .rights = "cc-by"}});
        // The labels of the map sheets come from the bundle's own table and not from I18n. The
        // checks for "Depths", "no scale" and "link only" read the values given here.
        b.table = ostrakel::VizuAtlasText({{"en",
                                            {{"PLAN_DEPTHS", "Depths"},
                                             {"DEPTHS_NOT_PRINTED", "not printed"},
                                             {"PLAN_SCALE", "Scale"},
                                             {"PLAN_SCALE_NONE", "no scale"},
                                             {"PLAN_RIGHTS", "Rights"},
                                             {"PLAN_MODE_LINK", "link only"},
                                             {"PLAN_FILE_LINK", "File"},
                                             {"PLAN_SOURCE_PAGE", "Page"}}}},
                                          "en");
        // The layer ties a cave to its sheets by id alone. The planId here and the id of the plan
        // below must both be "p0", or the sheet has no cave to show up under.
        ostrakel::VizuAtlasPlansRecord layer{.recordId = "dos-ojos"};
        layer.plans.push_back({.planId = "p0"});
        ostrakel::VizuAtlasPlan plan{.id = "p0", .title = "Line map"};
        // Each value drives one check in fromAtlasSectionRows: the empty scale turns into "no
        // scale", the empty licence leaves nothing after the separator in the rights line, the ftp
        // address gives no page link and the https address gives a file link.
        plan.depths.printed = false;
        plan.scale = "";
        plan.mode = "link";
        plan.licence = "";
        plan.landingUrl = "ftp://example.org/page";
        plan.directUrl = "https://example.org/map.pdf";
        b.plans.emplace("1", "d", std::vector{layer}, std::vector{plan});
        return b;
    }();
    return bundle;
}

// Turns the sample plan into a cave plan, which is what gives it the vizu part that the tests
// dereference. Passing std::nullopt gives a cave plan with no place chosen; the default points at
// "Cenote Prueba".
ostrakel::PlanInput cavePlan(std::optional<std::string> site = siteId) {
    auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
    plan.siteId = std::move(site);
    return plan;
}

// The smallest survey with a leg: an entrance at 5 m depth and a second station at 10 m depth, 100
// m further in. The leg refers to the stations by their ids, so "0" and "1" must match in both
// places.
ostrakel::VizuProfile profileFor(const std::string& site) {
    ostrakel::VizuProfile p;
    p.id = "prof-1";
    p.name = "Surveyed";
    p.siteId = site;
    ostrakel::VizuStation a;
    a.id = "0";
    a.depthM = 5;
    a.distanceM = 0;
    a.entrance = true;
    ostrakel::VizuStation b;
    b.id = "1";
    b.depthM = 10;
    b.distanceM = 100;
    p.stations = {a, b};
    p.legs = {ostrakel::VizuLeg{.from = "0", .to = "1", .lengthM = 100}};
    return p;
}

/// Keeps the intro sheet out of the way of the other tests.
void introSeen(Session& session) {
    // Call this before a VizuPlaceSection is made: the constructor is enough to open the sheet
    // when the flag is unset, as introShowsOnceAndOnlyItsButtonCloses shows.
    session->defaults().setBool("vizuProfileIntroSeen", true);
}

// Takes any kind of button by name, chips and rows included. A missing button marks the test as
// failed, but QVERIFY2 returns from this helper only, so the calling test goes on to its next
// line. The flush at the end lets the rows rebuilt by the click settle before the test looks at
// them.
void click(QWidget& root, const QString& name) {
    auto* button = find<QAbstractButton>(root, name);
    QVERIFY2(button, qPrintable(name));
    button->click();
    flush();
}

/// A locator that only counts requests and delivers what the test hands it.
class TestLocator : public VizuLocator {
public:
    // The counter belongs to the test, because the section owns the locator and the test still
    // reads the number after handing it over.
    explicit TestLocator(int* requests) : requests_(requests) {}
    void request() override {
        ++*requests_;
        // Starts the waiting state without ever ending it, so the picker stays on its "locating"
        // row until the test calls deliver().
        begin();
    }

private:
    // Not owned. The tests declare the counter before the section, so that it is destroyed after
    // the section and the locator inside it.
    int* requests_;
};

} // namespace

// Qt Test runs the private slots as separate tests, with init() before each. Those that need a
// store make their own Folders and Session, so no stored site or setting passes from one test to
// the next.
class VizuPlaceSectionTest : public QObject {
    Q_OBJECT

private slots:
    // Expected texts are written in English. Setting the language before each test also covers the
    // case where a test that switched it failed and returned before switching back.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void storePicksASiteOnceAndAnAtlasCave() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        session->setTech(cavePlan(std::nullopt));
        // A site 40 m from the stored one is the stored one.
        ostrakel::DiveSite near;
        near.name = "Somewhere else";
        // One degree of latitude is about 111195 m, so 40 / 111195 is about 0.00036 degrees and
        // the point lies 40 m due north of "Cenote Prueba".
        near.latitude = 20.5 + 40 / 111195.0;
        near.longitude = -87.3;
        session->places().pickVizuSite(near);
        // Still the two sites from the file: the pick was matched by distance, although its name
        // is different, and the plan got the id of the stored site.
        QCOMPARE(session->sites().size(), std::size_t{2});
        QCOMPARE(*session->tech().siteId, siteId);
        // A new site is added and written.
        ostrakel::DiveSite far = near;
        // The copy carries the id of the first site, so it needs one of its own to count as
        // another place. At latitude 21.0 it lies half a degree, about 55 km, from the stored cave
        // and can't be matched by distance.
        far.id = ostrakel::Uuid::random();
        far.name = "New cave";
        far.latitude = 21.0;
        session->places().pickVizuSite(far);
        QCOMPARE(session->sites().size(), std::size_t{3});
        QCOMPARE(*session->tech().siteId, far.id.lowercaseText());
        // Read back from the folder, not from memory: the pick itself has to write the file, with
        // no separate save.
        QVERIFY(QString::fromStdString(folders.read("divesites.json")).contains("New cave"));
        QCOMPARE(session->caves().vizuSite()->name, std::string("New cave"));

        session->places().pickAtlasVizu("dos-ojos");
        // A site and an atlas cave are alternatives when picked: choosing from the atlas clears
        // the plan's site id and puts the reference into its vizu part.
        QVERIFY(!session->tech().siteId);
        QCOMPARE(*ostrakel::VizuPick::reference(&*session->tech().vizu), std::string("dos-ojos"));
        // Without a cave plan nothing changes.
        auto plain = ostrakel::PlanInput::sampleTech();
        plain.siteId = siteId;
        session->setTech(plain);
        session->places().pickAtlasVizu("dos-ojos");
        // The atlas pick must leave a plan without a vizu part as it was: the site id is not
        // cleared, and no vizu part is made just to hold the reference.
        QCOMPARE(*session->tech().siteId, siteId);
        QVERIFY(!session->tech().vizu);
    }

    void hiddenWithoutACavePlan() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        auto plain = ostrakel::PlanInput::sampleTech();
        plain.siteId = siteId;
        session->setTech(plain);
        QWidget host;
        VizuPlaceSection section(*session.store, &host);
        section.setAtlas(atlas());
        // Showing the host also shows its children, except those hidden explicitly. The checks
        // below therefore prove that the section hid itself, and not merely that nobody had shown
        // it yet.
        host.show();
        QVERIFY(section.isHidden());
        // isVisibleTo() takes the hidden parents in between into account, so the atlas part passes
        // this check whether it is hidden itself or only through the section.
        QVERIFY(!find<VizuFromAtlasSection>(section, "vizuPick.fromAtlas")->isVisibleTo(&host));
        QCOMPARE(section.state(), VizuPlaceSection::State::none);
    }

    void threeStatesAndTheChangeAndCancelButtons() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        // A site id that names no stored site and no atlas reference: picker, no cancel.
        session->setTech(cavePlan("11111111-2222-4333-8444-555555555555"));
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        section.show();
        // An id that resolves to nothing counts as no place at all. There is also nothing to
        // return to, which is why the cancel button is missing below.
        QCOMPARE(section.state(), VizuPlaceSection::State::choosing);
        QVERIFY(find<VizuPicker>(section, "vizuPick.picker"));
        QVERIFY(!find<QPushButton>(section, "vizuPlace.cancel"));
        QVERIFY(find<QWidget>(section, "vizuPlace.intro"));

        session->setTech(cavePlan());
        // The same section follows the store. The state is read right after setTech() with no
        // flush in between, so it has to be up to date by then; only the widgets may need the
        // events that find() runs.
        QCOMPARE(section.state(), VizuPlaceSection::State::site);
        QCOMPARE(find<QLabel>(section, "vizuPlace.site.title")->text(),
                 QString("Cave: Cenote Prueba"));
        // The region comes first, then the coordinates with five decimals, so 20.5 reads as
        // 20.50000.
        QCOMPARE(find<QLabel>(section, "vizuPlace.site.detail")->text(),
                 QString("Tulum \u00B7 20.50000, -87.30000"));
        QVERIFY(!find<VizuPicker>(section, "vizuPick.picker"));

        click(section, "vizuPlace.change");
        QCOMPARE(section.state(), VizuPlaceSection::State::choosing);
        QVERIFY(find<VizuPicker>(section, "vizuPick.picker"));
        click(section, "vizuPlace.cancel");
        QCOMPARE(section.state(), VizuPlaceSection::State::site);
        // Changing is a state of the section alone. The plan keeps its site until another one is
        // picked, so cancelling has nothing to restore.
        QCOMPARE(*session->tech().siteId, siteId);

        // Another plan opened while changing: back to its chosen place.
        click(section, "vizuPlace.change");
        auto another = cavePlan();
        // The site is the same as before, so the new plan id is what tells the section that this
        // is another plan and that the change begun on the old one is over.
        another.id = ostrakel::Uuid::random();
        session->setTech(another);
        QCOMPARE(section.state(), VizuPlaceSection::State::site);

        // An atlas cave picked through the section's action.
        session->places().pickAtlasVizu("dos-ojos");
        QCOMPARE(section.state(), VizuPlaceSection::State::atlas);
        auto* chosen = find<QWidget>(section, "vizuPick.chosen");
        QVERIFY(chosen);
        QCOMPARE(find<QLabel>(section, "vizuPick.chosen.title")->text(), QString("Cave: Dos Ojos"));
        // Only the end is compared: an atlas cave has no coordinates in the plan, and the line
        // must say so instead of showing a point.
        QVERIFY(find<QLabel>(section, "vizuPick.chosen.detail")
                    ->text()
                    .endsWith("Atlas reference \u00B7 no point set"));
        QVERIFY(!find<VizuFromAtlasSection>(section, "vizuPick.fromAtlas")->isHidden());
        // The chosen atlas cave can be changed back to: the picker offers cancel.
        click(section, "vizuPlace.change");
        QVERIFY(find<QPushButton>(section, "vizuPlace.cancel"));
        // While the picker is open the details of the chosen atlas cave step aside, although the
        // plan still refers to it.
        QVERIFY(find<VizuFromAtlasSection>(section, "vizuPick.fromAtlas")->isHidden());
    }

    void siteAndAtlasReferenceShowTheSiteRowAndTheAtlasSection() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        auto plan = cavePlan();
        // Unlike pickAtlasVizu(), this sets the reference on the vizu part directly and leaves
        // siteId alone, which gives a plan with both.
        plan.vizu = ostrakel::VizuPick::choosing(*plan.vizu, "abisal");
        session->setTech(plan);
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        // With both present the site decides the state, and the reference only feeds the atlas
        // section below the site row.
        QCOMPARE(section.state(), VizuPlaceSection::State::site);
        auto* fromAtlas = find<VizuFromAtlasSection>(section, "vizuPick.fromAtlas");
        QVERIFY(!fromAtlas->isHidden());
        auto* heading = fromAtlas->findChild<QWidget*>("vizuPick.atlas");
        QCOMPARE(heading->findChildren<QLabel*>().first()->text(), QString("Abisal"));
        // The by-name line belongs to records passed with a true second argument to setRecord(),
        // as fromAtlasSectionRows shows. This one was found through the plan's reference, so the
        // line must be absent.
        QVERIFY(!fromAtlas->findChild<QLabel*>("vizuPick.atlas.byName"));
    }

    void ownCaveLineOrCardButton() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan());
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        QVERIFY(find<QWidget>(section, "vizuPick.empty"));
        QVERIFY(find<QPushButton>(section, "vizuPick.empty.import"));
        QVERIFY(find<QPushButton>(section, "vizuPick.empty.draw"));
        // No card browser in this build: no card buttons.
        QVERIFY(!find<QPushButton>(section, "vizuPick.empty.card"));
        QVERIFY(!find<QPushButton>(section, "vizuPlace.cards"));

        // The outer optional tells whether the callback ran at all, the inner one whether it was
        // given a site. A plain optional could not tell "not called" from "called without a site".
        std::optional<std::optional<ostrakel::DiveSite>> opened;
        // Handing over the callback is enough to bring the card button into a section that is
        // already built; the click below would fail without it.
        section.setOpenCards([&opened](const auto& site) { opened = site; });
        click(section, "vizuPick.empty.card");
        QVERIFY(opened && *opened && (*opened)->id.lowercaseText() == siteId);

        // Drawing opens the editor on the new profile.
        click(section, "vizuPick.empty.draw");
        QVERIFY(section.findChild<QDialog*>("vizuProfile.editor"));
        // The editor stays open after the click, so it is closed before the section is used again.
        // findChildren() returns a list of its own, so closing a dialog does not disturb the loop.
        for (auto* dialog : section.findChildren<QDialog*>()) {
            dialog->close();
        }

        // The first profile for the site makes the empty line go away. Its card and import buttons
        // have counterparts on the section itself, which are checked next.
        QVERIFY(session->caves().upsertVizuProfile(profileFor(siteId)));
        QVERIFY(!find<QWidget>(section, "vizuPick.empty"));
        QVERIFY(find<QPushButton>(section, "vizuPlace.cards"));
        // Importing another survey stays one click away, on the section itself.
        auto* again = find<QPushButton>(section, "vizuPlace.import");
        QVERIFY(again && again->isVisibleTo(&section));
        QCOMPARE(again->text(), QString::fromStdString(ostrakel::I18n::text(1905)));
    }

    void ownLineButtonsKeepTheirOrderWhenWrapping() {
        std::vector<QString> pressed;
        VizuOwnEmptyLine line(
            "Import a survey file", "Draw a profile", "Cards", [&] { pressed.push_back("i"); },
            [&] { pressed.push_back("d"); }, [&] { pressed.push_back("c"); });
        // Too narrow for three buttons side by side, so the line has to wrap. The flush after
        // show() lets the layout run before the positions are read.
        line.resize(120, 200);
        line.show();
        flush();
        auto* import = line.findChild<QPushButton*>("vizuPick.empty.import");
        auto* draw = line.findChild<QPushButton*>("vizuPick.empty.draw");
        auto* card = line.findChild<QPushButton*>("vizuPick.empty.card");
        // Holds for both outcomes: the earlier button is either in a higher row or further left in
        // the same one. The exact break point depends on fonts and style, so it is not checked.
        QVERIFY(import->y() < draw->y() || import->x() < draw->x());
        QVERIFY(draw->y() < card->y() || draw->x() < card->x());
        import->click();
        draw->click();
        card->click();
        // Three different letters show that the buttons are wired to their own callbacks, in the
        // order the constructor takes them.
        QCOMPARE(pressed, (std::vector<QString>{"i", "d", "c"}));
    }

    void switchedOffPickShowsNoAtlasParts() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        // Set before the section is made, so it is built without the atlas parts from the start.
        session->defaults().setBool("vizuPick", false);
        session->setTech(cavePlan());
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        section.setOpenCards([](const auto&) {});
        // The site row is followed by the card button although the site has no profiles.
        QVERIFY(!find<QWidget>(section, "vizuPick.empty"));
        QVERIFY(find<QPushButton>(section, "vizuPlace.cards"));

        auto plan = cavePlan(std::nullopt);
        plan.vizu = ostrakel::VizuPick::choosing(*plan.vizu, "dos-ojos");
        session->setTech(plan);
        // The same reference gave State::atlas while the setting was on. With it off the reference
        // doesn't count as a chosen place, so the plan is back to choosing.
        QCOMPARE(section.state(), VizuPlaceSection::State::choosing);
        QVERIFY(find<VizuFromAtlasSection>(section, "vizuPick.fromAtlas")->isHidden());
        // No site to return to: no cancel; the three-way picker.
        QVERIFY(!find<QPushButton>(section, "vizuPlace.cancel"));
        auto* picker = find<VizuPicker>(section, "vizuPick.picker");
        // The two kinds of picker use differently named chip rows, "modes" for three ways and
        // "ways" for four; checking that one is there and the other is not rules out a mix.
        QVERIFY(!picker->fourWays());
        QVERIFY(find<ChoiceChips>(section, "vizuPick.modes"));
        QVERIFY(!find<ChoiceChips>(section, "vizuPick.ways"));
    }

    void pickerWaysAndTheRememberedWay() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        // Declared outside the block so that it outlives the section, whose locator writes to it.
        int requests = 0;
        {
            VizuPlaceSection section(*session.store);
            section.setAtlas(atlas());
            // The section takes a factory and not a finished locator, and it owns what the factory
            // returns.
            section.setLocator([&requests] { return std::make_unique<TestLocator>(&requests); });
            auto* picker = find<VizuPicker>(section, "vizuPick.picker");
            QVERIFY(picker->fourWays());
            QCOMPARE(picker->way(), VizuPickWay::name);
            QVERIFY(find<QLineEdit>(section, "placeSearchField"));
            // The chips are numbered from 0: 1 is the country rows, 2 is near and 3 is typing by
            // hand.
            click(section, "vizuPick.ways.1");
            QVERIFY(find<VizuPickCountryRows>(section, "vizuPick.countryRows"));
            // Near and manual leave the stored way alone; the first visit locates once.
            click(section, "vizuPick.ways.2");
            QCOMPARE(requests, 1);
            QVERIFY(find<QWidget>(section, "vizuPick.locating"));
            click(section, "vizuPick.ways.2");
            // Still one: clicking the way that is already open must not ask for the position
            // again.
            QCOMPARE(requests, 1);
            click(section, "vizuPick.ways.3");
            // The country way was the last one worth storing. Two later clicks, on near and on
            // manual, have not replaced it in the settings.
            QCOMPARE(ostrakel::VizuPick::mode(session->defaults()),
                     ostrakel::VizuPick::Mode::country);
        }
        {
            // Made again for the same plan (its step left and come back to), the picker shows
            // the way the diver left it on.
            VizuPlaceSection again(*session.store);
            again.setAtlas(atlas());
            // Two memories are at work. The way last used for this plan survives the section and
            // is manual; the stored setting says country. For the same plan the first one wins.
            QCOMPARE(find<VizuPicker>(again, "vizuPick.picker")->way(), VizuPickWay::manual);
        }
        // Another plan's picker opens on the remembered way.
        session->setTech(cavePlan(std::nullopt));
        VizuPlaceSection other(*session.store);
        other.setAtlas(atlas());
        QCOMPARE(find<VizuPicker>(other, "vizuPick.picker")->way(), VizuPickWay::country);
    }

    void searchByNameFindsOwnCavesAndAtlasCaves() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        auto* field = find<QLineEdit>(section, "placeSearchField");
        // setText() does not emit textEdited, which QLineEdit reserves for typing, so the test
        // emits it by hand. The text is set first, so that a handler reading the field sees the
        // same words.
        field->setText("prueba");
        emit field->textEdited("prueba");
        QCOMPARE(count<QAbstractButton>(section, "placeSuggestion-"), 1);
        field->setText("reef");
        emit field->textEdited("reef");
        // The reef is not a cave.
        QCOMPARE(count<QAbstractButton>(section, "placeSuggestion-"), 0);
        field->setText("dos");
        emit field->textEdited("dos");
        // Atlas hits are named after the record id and have a prefix of their own, so they are not
        // counted among the "placeSuggestion-" rows above.
        click(section, "placeAtlas-dos-ojos");
        QCOMPARE(*ostrakel::VizuPick::reference(&*session->tech().vizu), std::string("dos-ojos"));
        QCOMPARE(section.state(), VizuPlaceSection::State::atlas);
    }

    void searchOffersAnOwnCaveSheetThatPicksTheSavedPlace() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        auto* field = find<QLineEdit>(section, "placeSearchField");
        field->setText(" Hidden hole ");
        emit field->textEdited(" Hidden hole ");
        // Return is what takes the search beyond the stored places. The answer comes later, hence
        // the QTRY_VERIFY below, which runs the event loop until the button appears or its time is
        // up.
        emit field->returnPressed();
        // The isolated build refuses the network: nothing found, the own cave is offered.
        QTRY_VERIFY(find<QAbstractButton>(section, "placeCreateOwn"));
        find<QAbstractButton>(section, "placeCreateOwn")->click();
        auto* sheet = section.findChild<OwnPlaceSheet*>("ownPlaceSheet");
        QVERIFY(sheet);
        // The spaces around the typed words are gone: the draft starts with the trimmed text.
        QCOMPARE(sheet->draft().name(), std::string("Hidden hole"));
        // Stands in for choosing a point on the sheet, before save() turns the draft into a site.
        sheet->draft().pick(20.4, -87.4);
        sheet->save();
        QVERIFY(session->tech().siteId);
        // A place saved from the sheet stands first in the list, whereas one added by the manual
        // rows is found at its end in manualRowsCutParseAndPickANewSite.
        QCOMPARE(session->places().diveSites().front().name, std::string("Hidden hole"));
        QCOMPARE(*session->tech().siteId, session->places().diveSites().front().id.lowercaseText());
    }

    void countryRows() {
        ostrakel::MemorySettings defaults;
        ostrakel::DiveSite reef;
        reef.name = "Reef";
        reef.type = ostrakel::SiteType::reef;
        std::vector<std::string> atlasPicks;
        // Notes what the settings held at the moment the callback ran. The selection has to be
        // stored before the callback, since a pick may close the very rows that would store it.
        std::vector<std::string> savedWhenPicked;
        {
            VizuPickCountryRows rows({reef}, atlas(), defaults, {}, [&](const std::string& id) {
                atlasPicks.push_back(id);
                savedWhenPicked.push_back(defaults.textValue("vizuPickSel").value_or(""));
            });
            // The only site passed in is a reef, so the heading for own caves must not appear
            // above an empty list.
            QVERIFY(!find<QLabel>(rows, "vizuPick.mine"));
            auto* region = find<QComboBox>(rows, "vizuPick.region");
            // Until a country is chosen, the region box holds just its entry for no region and
            // can't be used.
            QVERIFY(!region->isEnabled());
            QCOMPARE(region->count(), 1);
            QVERIFY(find<QLabel>(rows, "vizuPick.hint"));
            QVERIFY(!find<QLabel>(rows, "vizuPick.count"));

            auto* country = find<QComboBox>(rows, "vizuPick.country");
            // The entry for no country, then one for each of the two countries in the catalogue.
            QCOMPARE(country->count(), 3);
            QVERIFY(country->itemText(1).contains(" \u00B7 "));
            // Looked up by item data: the label has more in it than the name, as the separator
            // checked above shows.
            const int mexico = country->findData("Мексика");
            country->setCurrentIndex(mexico);
            // activated is sent for a user's choice and not by setCurrentIndex(), so the test has
            // to emit it. The region box is fetched again afterwards, since the rows may have been
            // rebuilt.
            emit country->activated(mexico);
            region = find<QComboBox>(rows, "vizuPick.region");
            QVERIFY(region->isEnabled());
            // The entry for no region plus the two regions in which the Mexican caves lie.
            QCOMPARE(region->count(), 3);
            // No region: the caves of every region of the country.
            QCOMPARE(find<QLabel>(rows, "vizuPick.count")->text(), QString("Caves: 2"));
            QCOMPARE(count<QAbstractButton>(rows, "vizuPick.row-"), 2);
            const int yucatan = region->findData("Юкатан");
            region->setCurrentIndex(yucatan);
            emit region->activated(yucatan);
            QCOMPARE(count<QAbstractButton>(rows, "vizuPick.row-"), 1);
            click(rows, "vizuPick.row-abisal");
            QCOMPARE(atlasPicks, std::vector<std::string>{"abisal"});
            // at(0) belongs to the first pick and shows that the cave was already in the stored
            // selection when its callback began.
            QVERIFY(QString::fromStdString(savedWhenPicked.at(0)).contains("abisal"));

            // Another country empties region and cave.
            country = find<QComboBox>(rows, "vizuPick.country");
            const int france = country->findData("Франция");
            // Emitted without moving the box first, so the handler has to go by the index it is
            // given and not by the box's current entry.
            emit country->activated(france);
            QCOMPARE(rows.selection(), (ostrakel::VizuPick::Selection{"Франция", "", ""}));
            // France has a single region in the catalogue, so there are two entries with the one
            // for no region.
            QCOMPARE(find<QComboBox>(rows, "vizuPick.region")->count(), 2);
            // Goes back to Mexico, Yucatan and "abisal" so that the settings end with a full
            // selection for the second widget to open on.
            emit find<QComboBox>(rows, "vizuPick.country")->activated(mexico);
            emit find<QComboBox>(rows, "vizuPick.region")->activated(yucatan);
            click(rows, "vizuPick.row-abisal");
        }
        // Reopened where the diver left it, the chosen cave marked.
        VizuPickCountryRows again({}, atlas(), defaults, {}, {});
        QCOMPARE(find<QComboBox>(again, "vizuPick.country")->currentData().toString(),
                 QString("Мексика"));
        QCOMPARE(find<QComboBox>(again, "vizuPick.region")->currentData().toString(),
                 QString("Юкатан"));
        QVERIFY(find<QAbstractButton>(again, "vizuPick.row-abisal")->isChecked());
    }

    void ownCavesSortedStablyAndLeaveTheSelection() {
        ostrakel::MemorySettings defaults;
        // Stores a country with no region or cave, so that a change made by mistake would show up
        // in the comparisons below.
        ostrakel::VizuPick::save({"Мексика", "", ""}, defaults);
        std::vector<ostrakel::DiveSite> own(3);
        own[0].name = "Zeta cave";
        own[1].name = "Alpha cave";
        own[2].name = "Alpha cave";
        // The two "Alpha cave" entries have equal names and differ in their region and id. They
        // must keep their order from the input.
        own[2].region = "second";
        const auto order = VizuPickCountryRows::ownCaves(own, "en");
        // The order has to be own[1], own[2], own[0]: both Alpha caves as they came, then Zeta.
        // Ids are compared because the names could not tell the first two apart.
        QCOMPARE(order[0].id, own[1].id);
        QCOMPARE(order[1].id, own[2].id);
        QCOMPARE(order[2].id, own[0].id);
        std::vector<std::string> picked;
        VizuPickCountryRows rows(own, atlas(), defaults,
                                 [&](const ostrakel::DiveSite& s) { picked.push_back(s.name); },
                                 {});
        QVERIFY(find<QLabel>(rows, "vizuPick.mine"));
        click(rows, QString::fromStdString("vizuPick.own-" + own[0].id.lowercaseText()));
        QCOMPARE(picked, std::vector<std::string>{"Zeta cave"});
        // Checked twice, in the widget and in the settings: picking an own cave must not touch the
        // country and region the diver left.
        QCOMPARE(rows.selection(), (ostrakel::VizuPick::Selection{"Мексика", "", ""}));
        QCOMPARE(ostrakel::VizuPick::selection(&*atlas().catalog, defaults),
                 (ostrakel::VizuPick::Selection{"Мексика", "", ""}));
        // Without a catalogue only the own caves show.
        VizuPickCountryRows bare(own, ostrakel::VizuAtlasBundle{}, defaults, {}, {});
        QVERIFY(!find<QComboBox>(bare, "vizuPick.country"));
        QCOMPARE(count<QAbstractButton>(bare, "vizuPick.own-"), 3);
    }

    void manualRowsCutParseAndPickANewSite() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        click(section, "vizuPick.ways.3");
        auto* name = find<QLineEdit>(section, "vizuPick.manualName");
        auto* coords = find<QLineEdit>(section, "vizuPick.manualCoords");
        auto* add = find<QPushButton>(section, "vizuPick.manualAdd");
        // The field cuts what is set beyond its limit: 130 characters become 120 here, and 100
        // become 80 in the coordinates below.
        name->setText(QString(130, 'n'));
        QCOMPARE(name->text().size(), 120);
        coords->setText(QString(100, '1'));
        QCOMPARE(coords->text().size(), 80);
        auto* parsed = find<QLabel>(section, "vizuPick.manualParsed");
        // Eighty ones in a row are not a pair of coordinates, so the line shows its message in
        // place of a parsed point and the button stays off.
        QCOMPARE(parsed->text(), QString::fromStdString(ostrakel::I18n::text(1893)));
        QVERIFY(!add->isEnabled());
        name->clear();
        // Thirty minutes are half a degree and fifteen a quarter, which gives 45.5 and 13.25. The
        // name has just been cleared, so the enabled button shows that a point is enough.
        coords->setText("45°30' N, 13°15' E");
        QCOMPARE(parsed->text(), QString("45.50000, 13.25000"));
        QVERIFY(add->isEnabled());
        add->click();
        flush();
        const auto site = session->caves().vizuSite();
        QVERIFY(site);
        // With no name typed, the new site is called by its coordinates, in the same form as the
        // preview.
        QCOMPARE(site->name, std::string("45.50000, 13.25000"));
        QCOMPARE(session->places().diveSites().back().type, ostrakel::SiteType::vizu);
        QCOMPARE(session->sites().size(), std::size_t{3});
        QCOMPARE(section.state(), VizuPlaceSection::State::site);
    }

    void aCaveNamedByHandKeepsItsNameSavedAndReopened() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        QVERIFY(session.settled());
        // Kept as a value, because session->tech() will be another plan by the time the id is
        // needed.
        const auto planId = session->tech().id;
        {
            VizuPlaceSection section(*session.store);
            section.setAtlas(atlas());
            click(section, "vizuPick.ways.3");
            // Sends key events one by one, so the field goes through its typing signals. The other
            // manual tests use setText(), which skips textEdited.
            QTest::keyClicks(find<QLineEdit>(section, "vizuPick.manualName"), "Cenote Azul");
            QTest::keyClicks(find<QLineEdit>(section, "vizuPick.manualCoords"), "20.25, -87.5");
            // The plan is worked out while the diver types: the name typed stays.
            QVERIFY(session.settled());
            QCOMPARE(find<QLineEdit>(section, "vizuPick.manualName")->text(),
                     QString("Cenote Azul"));
            find<QPushButton>(section, "vizuPick.manualAdd")->click();
            flush();
            QVERIFY(session.settled());
            // Without a site value_or() gives an empty default, so the comparison fails with a
            // readable message instead of dereferencing an empty optional.
            QCOMPARE(session->caves().vizuSite().value_or(ostrakel::DiveSite{}).name,
                     std::string("Cenote Azul"));
            session->plans().saveCurrent();
            QVERIFY(session.settled());
            // Saving the plan must not swap the hand-given name for another one; it is the same
            // check as before the save.
            QCOMPARE(session->caves().vizuSite().value_or(ostrakel::DiveSite{}).name,
                     std::string("Cenote Azul"));
        }
        // Another plan, a restart, and the saved plan opened again.
        session->plans().newTechPlan(false);
        QVERIFY(session.settled());
        session.start();
        QVERIFY(session.settled());
        const auto saved =
            std::find_if(session->saved().begin(), session->saved().end(),
                         [&](const ostrakel::PlanInput& plan) { return plan.id == planId; });
        QVERIFY(saved != session->saved().end());
        // Loading may change the list that the iterator points into, so the plan is copied out
        // first.
        const ostrakel::PlanInput copy = *saved;
        session->plans().load(copy);
        QVERIFY(session.settled());
        QCOMPARE(session->caves().vizuSite().value_or(ostrakel::DiveSite{}).name,
                 std::string("Cenote Azul"));
        // A fresh section on the reloaded plan has to find the stored site by the plan's id;
        // otherwise it would open on the picker.
        VizuPlaceSection reopened(*session.store);
        reopened.setAtlas(atlas());
        QCOMPARE(reopened.state(), VizuPlaceSection::State::site);
    }

    void theSaveButtonStaysPutWhenTheCoordinatesLineShows() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        // Positions only mean something after a real layout, so the section gets a fixed size and
        // the test waits until its window is exposed. isVisible() would also be false for all
        // children before that.
        section.resize(700, 900);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        click(section, "vizuPick.ways.3");
        auto* coords = find<QLineEdit>(section, "vizuPick.manualCoords");
        auto* add = find<QPushButton>(section, "vizuPick.manualAdd");
        auto* parsed = find<QLabel>(section, "vizuPick.manualParsed");
        QVERIFY(!parsed->isVisible());
        // The preview line sits near the button and comes and goes with the typing. The button
        // must keep its position both ways, or it would slip from under the pointer just as the
        // diver goes to press it.
        QVERIFY(staysStill(
            add, [coords] { coords->setText("45.5, 13.25"); },
            [parsed] { return parsed->isVisible(); }, "the coordinates' preview"));
        QVERIFY(staysStill(
            add, [coords] { coords->clear(); }, [parsed] { return !parsed->isVisible(); },
            "the preview's going"));
    }

    void nearRowsListThirtyAndCreditPublicPlaces() {
        Folders folders;
        std::string extra;
        // Thirty-nine caves, one every 0.001 degrees (about 111 m) from latitude 20.51 to 20.548.
        // Together with "Cenote Prueba" that makes 40 own caves; the reef does not count.
        for (int i = 0; i < 39; ++i) {
            // Doubled braces are how fmt prints a single one. Each object starts with a comma
            // because writeSites() adds the text after its own two sites.
            extra += fmt::format(R"(,{{"id":"{}","name":"Cave {:02}","latitude":{},)"
                                 R"("longitude":-87.3,"type":"vizu"}})",
                                 ostrakel::Uuid::random().text(), i, 20.51 + i * 0.001);
        }
        writeSites(folders, extra);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        int requests = 0;
        // Only a view of the locator that the section owns, taken in the factory so that the test
        // can deliver a position later. It is valid as long as the section keeps that locator.
        TestLocator* locator = nullptr;
        VizuPlaceSection section(*session.store);
        section.setAtlas(atlas());
        section.setLocator([&] {
            auto made = std::make_unique<TestLocator>(&requests);
            locator = made.get();
            return made;
        });
        // Answers at once and without the network. The five places carry the osm source, which is
        // what calls for the credit line checked below.
        section.setFetch([](double, double, double, const std::string&, VizuPicker::Found done) {
            std::vector<ostrakel::DiveSites::Near> found;
            for (int i = 0; i < 5; ++i) {
                ostrakel::DiveSite site;
                site.name = fmt::format("Public {}", i);
                site.latitude = 20.7 + i * 0.01;
                site.longitude = -87.3;
                site.source = ostrakel::SiteSource::osm;
                found.push_back({site, 22.0});
            }
            done(found);
        });
        // The factory has already been called here, before the near way was opened, while the
        // request itself waits for the click.
        QVERIFY(locator);
        click(section, "vizuPick.ways.2");
        QCOMPARE(requests, 1);
        // The very point of "Cenote Prueba". The own caves lie within about 5.4 km of it, the
        // public ones from about 22 km on.
        locator->deliver(20.5, -87.3);
        // The results are an optional that stays empty until the search is done, so the test waits
        // for a value and not for a number of rows.
        QTRY_VERIFY(find<VizuPicker>(section, "vizuPick.picker")->nearResults().has_value());
        flush();
        // 40 own caves and 5 public ones: 30 rows, and the credit for the public places.
        QCOMPARE(find<VizuPicker>(section, "vizuPick.picker")->nearResults()->size(),
                 std::size_t{45});
        // The results keep all 45 entries; the limit of 30 applies to the rows made from them.
        QCOMPARE(count<QAbstractButton>(section, "vizuPick.near-"), 30);
        QVERIFY(find<QLabel>(section, "vizuPick.publicSources"));
        QVERIFY(find<QPushButton>(section, "vizuPick.locate"));
    }

    void desktopLocatorFailsAndOffersAnotherTry() {
        VizuLocator locator;
        locator.request();
        // A request must not fail on the spot: the locator is busy first and reports its error
        // later, so a caller sees the same sequence as with a real wait.
        QVERIFY(locator.busy());
        QTRY_VERIFY(!locator.busy());
        QVERIFY(locator.error().has_value());
        QVERIFY(!locator.coordinate());

        Folders folders;
        writeSites(folders);
        Session session(folders);
        introSeen(session);
        session->setTech(cavePlan(std::nullopt));
        VizuPlaceSection section(*session.store);
        // No locator was handed to this section, so it works with its default one, which ends in
        // the same failure. The button for another try has to remain next to the notice.
        click(section, "vizuPick.ways.2");
        QTRY_VERIFY(find<QLabel>(section, "vizuPick.noLocation"));
        QVERIFY(find<QPushButton>(section, "vizuPick.locate"));
    }

    void fromAtlasSectionTellsTheCountryInTheScreensLanguage() {
        // The catalogue names most countries in English: a Russian screen read "United States"
        // and the English description as if it were the screen's own text.
        struct Case {
            const char* lang;
            const char* country;
            const char* shown;
        };
        // The cases cover an English name on a Russian screen, a Russian name on a German screen,
        // and an English name on an English screen, where nothing needs translating.
        for (const Case& c :
             {Case{"ru", "United States", "Соединенные Штаты"},
              Case{"en", "United States", "United States"}, Case{"de", "Россия", "Russland"}}) {
            ostrakel::I18n::setLanguage(c.lang);
            VizuFromAtlasSection section(atlas());
            // A copy, because the bundle is shared by all tests and only the country is to change.
            auto record = *atlas().catalog->record("dos-ojos");
            record.country = c.country;
            section.setRecord(record, true);
            const QString place = find<QLabel>(section, "vizuPick.atlas.place")->text();
            QVERIFY2(place.contains(QString::fromUtf8(c.shown)), qPrintable(place));
            // Compares the text and not the pointers. On the English screen the stored and the
            // shown name are the same, so asking for the stored one to be absent would contradict
            // the check above.
            if (std::string_view(c.country) != c.shown) {
                QVERIFY2(!place.contains(QString::fromUtf8(c.country)), qPrintable(place));
            }
            // The description is not translated, whatever the screen's language. The caption next
            // to it is therefore expected in all three cases, the English screen included.
            QCOMPARE(find<QLabel>(section, "vizuPick.atlas.description")->text(),
                     QString("A long flooded system."));
            QCOMPARE(find<QLabel>(section, "vizuPick.atlas.descriptionLanguage")->text(),
                     QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040})));
            // The dated notes and the open questions are the catalogue's text as much as the
            // description is, and say so the same way.
            for (const char* name :
                 {"vizuPick.atlas.factsLanguage", "vizuPick.atlas.unknownsLanguage"}) {
                auto* caption = find<QLabel>(section, name);
                QVERIFY2(caption, name);
                QCOMPARE(caption->text(),
                         QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{31040})));
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    void fromAtlasSectionRows() {
        ostrakel::I18n::setLanguage("en");
        VizuFromAtlasSection section(atlas());
        const auto* dosOjos = atlas().catalog->record("dos-ojos");
        section.setRecord(*dosOjos, true);
        // The by-name line follows the second argument of setRecord(): it is here with true and
        // gone with false further down.
        QVERIFY(find<QLabel>(section, "vizuPick.atlas.byName"));
        QCOMPARE(find<QLabel>(section, "vizuPick.atlas.description")->text(),
                 QString("A long flooded system."));
        QVERIFY(find<QWidget>(section, "vizuPick.atlas.facts"));
        QVERIFY(find<QWidget>(section, "vizuPick.atlas.unknowns"));
        auto* maps = find<QWidget>(section, "vizuPick.atlas.maps");
        QVERIFY(maps);
        QVERIFY(!find<QLabel>(section, "vizuPick.atlas.noMaps"));
        // The maps group starts closed and keeps its state through a new update.
        auto* toggle = find<QToolButton>(section, "vizuPick.atlas.maps.toggle");
        QVERIFY(!toggle->isChecked());
        toggle->click();
        // The same record is set again on purpose. The toggle is then fetched anew, so the check
        // holds even if the update rebuilt the group.
        section.setRecord(*dosOjos, true);
        QVERIFY(find<QToolButton>(section, "vizuPick.atlas.maps.toggle")->isChecked());
        auto* block = find<QWidget>(section, "vizuPick.atlas.map-p0");
        QVERIFY(block->findChild<QLabel*>("vizuPick.atlas.depths")->text().contains("Depths"));
        // An ftp landing page gives no page link; the file link stays.
        QVERIFY(!block->findChild<QLabel*>("vizuPick.atlas.landing"));
        QVERIFY(block->findChild<QLabel*>("vizuPick.atlas.file"));
        const QString scale = block->findChild<QLabel*>("vizuPick.atlas.scale")->text();
        // The plan's scale is an empty string, and the row shows the table's words for that
        // instead of being blank.
        QVERIFY2(scale.contains("no scale"), qPrintable(scale));
        const QString rights = block->findChild<QLabel*>("vizuPick.atlas.rights")->text();
        // The line ends with the separator and nothing after it, because the licence of this sheet
        // is empty.
        QVERIFY2(rights.endsWith("link only \u00B7 "), qPrintable(rights));
        // Sources keep their positions; the unknown one is left out; no URL, no link.
        QVERIFY(find<QWidget>(section, "vizuPick.atlas.source-1"));
        QVERIFY(!find<QWidget>(section, "vizuPick.atlas.source-2"));
        auto* source3 = find<QWidget>(section, "vizuPick.atlas.source-3");
        // Whether a source is a link is read from its first label: with a URL it opens external
        // links, without one it is plain text.
        QVERIFY(source3->findChildren<QLabel*>().first()->openExternalLinks());
        auto* source1 = find<QWidget>(section, "vizuPick.atlas.source-1");
        QVERIFY(!source1->findChildren<QLabel*>().first()->openExternalLinks());
        // No atlas browser in this build: no open button.
        QVERIFY(!find<QPushButton>(section, "vizuPick.atlas.open"));

        // From a full record to a bare one in the same section: every part the first record filled
        // has to be gone, with nothing left over from it.
        section.setRecord(*atlas().catalog->record("twin"), false);
        QVERIFY(!find<QLabel>(section, "vizuPick.atlas.byName"));
        QVERIFY(!find<QLabel>(section, "vizuPick.atlas.description"));
        QVERIFY(!find<QLabel>(section, "vizuPick.atlas.descriptionLanguage"));
        QVERIFY(!find<QWidget>(section, "vizuPick.atlas.facts"));
        QVERIFY(!find<QWidget>(section, "vizuPick.atlas.unknowns"));
        QVERIFY(!find<QLabel>(section, "vizuPick.atlas.factsLanguage"));
        QVERIFY(!find<QLabel>(section, "vizuPick.atlas.unknownsLanguage"));
        QVERIFY(find<QLabel>(section, "vizuPick.atlas.noMaps"));
        // The sources group stays even when it is empty, and its heading tells the count.
        QVERIFY(find<QToolButton>(section, "vizuPick.atlas.sources.toggle")->text().endsWith("0"));
    }

    void noDepthMapNotice() {
        // Makes a bundle with one cave "r" and the given number of sheets. Sheet 0 has only a
        // landing page, sheet 1 only a file, and the others have no address. With firstPrinted,
        // sheet 0 alone has printed depths.
        const auto layer = [](int plans, bool firstPrinted) {
            ostrakel::VizuAtlasBundle b;
            ostrakel::VizuAtlasPlansRecord rec{.recordId = "r"};
            std::vector<ostrakel::VizuAtlasPlan> list;
            for (int i = 0; i < plans; ++i) {
                const std::string id = "p" + std::to_string(i);
                rec.plans.push_back({.planId = id});
                ostrakel::VizuAtlasPlan plan{.id = id, .title = "Map " + id};
                plan.depths.printed = i == 0 && firstPrinted;
                if (i == 0) {
                    plan.landingUrl = "https://example.org/landing";
                } else if (i == 1) {
                    plan.directUrl = "https://example.org/file.pdf";
                }
                list.push_back(plan);
            }
            b.plans.emplace("1", "d", std::vector{rec}, list);
            return b;
        };
        ostrakel::MemorySettings defaults;
        ostrakel::MemorySettings off;
        off.setBool("vizuPick", false);
        QWidget host;
        // Five sheets without depths call for the notice. In the other bundle one sheet of two has
        // them, and that one is enough to make the notice needless.
        const auto five = layer(5, false);
        const auto printed = layer(2, true);
        VizuNoDepthMapNotice notice("r", five, defaults, &host);
        VizuNoDepthMapNotice unknown("other", five, defaults, &host);
        VizuNoDepthMapNotice withDepths("r", printed, defaults, &host);
        VizuNoDepthMapNotice switchedOff("r", five, off, &host);
        // Children shown with their host: only an explicit hide keeps one hidden.
        host.show();
        QVERIFY(!notice.isHidden());
        QVERIFY(find<QWidget>(notice, "vizuPick.noDepthMap"));
        // The cave has five sheets, yet the notice lists three at most.
        QCOMPARE(count<QLabel>(notice, "vizuPick.noDepthMap-"), 3);
        // The landing page serves as the link where there is one; the next sheet has none and
        // falls back to its file.
        QCOMPARE(find<QLabel>(notice, "vizuPick.noDepthMap-p0")->property("link").toString(),
                 QString("https://example.org/landing"));
        QCOMPARE(find<QLabel>(notice, "vizuPick.noDepthMap-p1")->property("link").toString(),
                 QString("https://example.org/file.pdf"));
        QVERIFY(unknown.isHidden());
        QVERIFY(withDepths.isHidden());
        QVERIFY(switchedOff.isHidden());
    }

    void linkRule() {
        struct Case {
            std::optional<std::string> url;
            bool link;
        };
        const Case cases[] = {{std::nullopt, false},         {"https://example.org/a", true},
                              {"http://example.org", true},  {"HTTPS://example.org", false},
                              {"ftp://example.org", false},  {"https://", false},
                              {"javascript:alert(1)", false}};
        for (const auto& c : cases) {
            QCOMPARE(VizuPlaceParts::linkable(c.url), c.link);
        }
    }

    void introShowsOnceAndOnlyItsButtonCloses() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        // introSeen() is left out here on purpose, since the first section has to find the flag
        // unset.
        session->setTech(cavePlan());
        {
            VizuPlaceSection section(*session.store);
            QVERIFY(session->caves().vizuIntroVisible());
            auto* sheet = find<VizuIntroSheet>(section, "vizuIntro");
            // Visible although the section was never shown, because a dialog is a window of its
            // own.
            QVERIFY(sheet && sheet->isVisible());
            // In Qt, Escape ends up in reject(). The sheet has to ignore it, so that the flag is
            // set by the button and not by a stray key.
            sheet->reject();
            QVERIFY(sheet->isVisible());
            click(*sheet, "vizuIntro.ok");
            QVERIFY(!session->caves().vizuIntroVisible());
            QCOMPARE(session->defaults().boolValue("vizuProfileIntroSeen"), std::optional{true});
        }
        VizuPlaceSection again(*session.store);
        QVERIFY(!session->caves().vizuIntroVisible());
        // The flag in the settings keeps a new section from opening the sheet, but the section's
        // own button brings it back whenever asked.
        QVERIFY(!find<VizuIntroSheet>(again, "vizuIntro"));
        click(again, "vizuPlace.intro");
        QVERIFY(find<VizuIntroSheet>(again, "vizuIntro"));
    }

    void theClassicFormAndTheWizardOpenOneIntroBetweenThem() {
        Folders folders;
        writeSites(folders);
        Session session(folders);
        session->setTech(cavePlan());
        // Both screens hold a place section; the diver sees the intro once, not twice.
        VizuPlaceSection form(*session.store);
        VizuPlaceSection wizard(*session.store);
        QVERIFY(session->caves().vizuIntroVisible());
        // Counted over both sections together, because it doesn't matter which of them holds the
        // sheet. Whether it is open is kept in the shared store, not in either section.
        const int sheets = form.findChildren<VizuIntroSheet*>("vizuIntro").size() +
                           wizard.findChildren<VizuIntroSheet*>("vizuIntro").size();
        QCOMPARE(sheets, 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated moc code has to be included
// below, after the class is complete; without it the test slots would not link.
TREVANOR_QT_MAIN(VizuPlaceSectionTest)
} // namespace trevanor::tests::vizu_place_section_test
#include "vizu_place_section_test.moc"
