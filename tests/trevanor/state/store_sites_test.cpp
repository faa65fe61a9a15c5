// The diver's sites and centres through the state: placement and names on upsert, kept fields,
// deletes with their photos, favourites, sites and centres from the online search, site files
// and a site applied to the plan.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/sites/store_sites.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/photos/site_photo_store.hpp"
#include "ostrakel/places/dive_sites.hpp"
#include "ostrakel/sites/site_map_snapshots.hpp"
#include "ostrakel/sites/site_maps_model.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::store_sites_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Checks nothing, so tests can also build invalid sites, such as one at latitude 95. Each call
// yields a new site with an id of its own, which is why a site built here counts as unlisted until
// it is upserted.
ostrakel::DiveSite siteAt(double latitude, double longitude, std::string name) {
    ostrakel::DiveSite site;
    site.latitude = latitude;
    site.longitude = longitude;
    site.name = std::move(name);
    return site;
}

// The counterpart of siteAt() for centres, equally without a range check.
ostrakel::DiveCenter centerAt(double latitude, double longitude, std::string name) {
    ostrakel::DiveCenter center;
    center.latitude = latitude;
    center.longitude = longitude;
    center.name = std::move(name);
    return center;
}

/// Runs an import and waits for its end.
bool importAndWait(Store& store, const fs::path& file) {
    // The import reports its end through a callback, so the flag is polled until it is set. True
    // means only that the import ended; a missing or broken file gives true as well, and the
    // message tells the outcome. False means that the wait ran out.
    bool finished = false;
    store.siteState().importSites(file, [&] { finished = true; });
    waitUntil([&] { return finished; });
    return finished;
}

// Encodes a real picture, not just a signature: 4 by 4 pixels with 3 bytes each make the 48 bytes
// of rgb, all set to 200.
std::string jpeg() {
    ostrakel::ImageCodec::Picture picture;
    picture.width = 4;
    picture.height = 4;
    picture.rgb.assign(48, 200);
    return ostrakel::ImageCodec::encodeJpeg(picture, 80);
}

/// About 30 m of latitude.
constexpr double thirtyMetres = 0.00027;

} // namespace

// Each test opens a Session on a folder of its own, acts through siteState() and checks three
// things: the listed records, the message shown to the diver and the JSON left on disk. Files
// meant to be read at start must be written before the Session is made.
class StoreSitesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test, not once, because the plan test switches to imperial units and a
    // failure there would skip its switch back.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void upsertNamesPlacesAndKeepsUnknownFields() {
        Folders folders;
        const auto kept = ostrakel::Uuid::random().lowercaseText();
        // A record of a newer build: a member and a kind this build does not know.
        folders.write("divesites.json",
                      R"([{"id":")" + kept +
                          R"(","name":"Old","latitude":1,"longitude":2,"type":"kelp",)"
                          R"("visibilityM":25}])");
        Session session(folders);
        auto& sites = session->siteState();

        // The field what is the text shown when a case fails; name goes in and stored is what the
        // list must hold afterwards.
        struct Case {
            const char* what;
            std::string name;
            std::string stored;
        };
        // Names made only of spaces and tabs give way to the coordinates with five decimals, so 10
        // and 20 become "10.00000, 20.00000". Any other name is stored untrimmed, and a line break
        // counts as a name.
        const Case cases[] = {
            {"spaces only", "   ", "10.00000, 20.00000"},
            {"spaces and a tab", " \t ", "10.00000, 20.00000"},
            {"leading spaces kept", "  Reef", "  Reef"},
            {"a line break is a name", "\n", "\n"},
        };
        for (const auto& c : cases) {
            // Every case has a new id, so each upsert adds a site at the front of the list and
            // never replaces the one before.
            sites.upsertSite(siteAt(10, 20, c.name));
            const auto listed = sites.sites();
            QVERIFY2(!listed.empty(), c.what);
            QCOMPARE(listed.front().name, c.stored);
            QCOMPARE(session->message(), ostrakel::I18n::text(662));
        }
        // Four added cases and the record from the file make five, with the oldest record pushed
        // to the back.
        QCOMPARE(sites.sites().size(), std::size_t(5));
        QCOMPARE(sites.sites().back().id.lowercaseText(), kept);

        // A changed record keeps its place and every stored member it does not write.
        auto old = sites.sites().back();
        // Taken before the change, to compare the stamps later. The check allows equality, since
        // the clock need not have moved on between two upserts.
        const auto before = old.updatedAt;
        old.name = "Renamed";
        // The id is already listed, so this replaces the record at the back and does not move it
        // to the front.
        sites.upsertSite(old);
        QCOMPARE(sites.sites().back().name, std::string("Renamed"));
        QVERIFY(sites.sites().back().updatedAt.secondsSince2001 >= before.secondsSince2001);
        Session again(folders);
        // The raw file is read because the typed site cannot show the members it does not know.
        // Both visibilityM and the kind kelp must survive the rename.
        const auto file = nlohmann::json::parse(folders.read("divesites.json"));
        QCOMPARE(file.size(), std::size_t(5));
        QCOMPARE(file.back()["visibilityM"], nlohmann::json(25));
        QCOMPARE(file.back()["type"], nlohmann::json("kelp"));
        QCOMPARE(file.back()["name"], nlohmann::json("Renamed"));

        // An invalid site changes nothing and says nothing.
        again->setShowMessage(false);
        // Latitude 95 lies beyond the pole. The message flag was lowered just before, so a raised
        // flag afterwards could come only from this call.
        again->siteState().upsertSite(siteAt(95, 0, "Nowhere"));
        QCOMPARE(again->siteState().sites().size(), std::size_t(5));
        QVERIFY(!again->showMessage());
    }

    void centresAreTypedAndKeepWhatTheyDoNotKnow() {
        Folders folders;
        const auto id = ostrakel::Uuid::random().lowercaseText();
        const auto twin = ostrakel::Uuid::random().lowercaseText();
        // Three records: one with the unknown member boats, a copy under the same id, and one
        // whose latitude is text and cannot be read as a number.
        folders.write("divecenters.json",
                      R"([{"id":")" + id +
                          R"(","name":"Blue","latitude":1,"longitude":2,"boats":3},)"
                          R"({"id":")" +
                          id +
                          R"(","name":"Copy","latitude":1,"longitude":2},)"
                          R"({"id":")" +
                          twin + R"(","name":"Bad","latitude":"north"}])");
        Session session(folders);
        auto& state = session->siteState();
        // The repeated id is dropped at start; the record that does not read stays stored.
        QCOMPARE(state.centers().size(), std::size_t(1));
        auto center = state.centers().front();
        QCOMPARE(center.name, std::string("Blue"));
        center.name = " ";
        // A centre named with a single space falls back to its coordinates, by the same rule as a
        // site.
        state.upsertCenter(center);
        QCOMPARE(session->message(), ostrakel::I18n::text(664));
        QCOMPARE(state.centers().front().name, ostrakel::Geo::format(1, 2));
        const auto file = nlohmann::json::parse(folders.read("divecenters.json"));
        // Two records remain on disk although only one is listed: the copy is gone, and the
        // unreadable record is written back with its text latitude.
        QCOMPARE(file.size(), std::size_t(2));
        QCOMPARE(file[0]["boats"], nlohmann::json(3));
        QCOMPARE(file[1]["latitude"], nlohmann::json("north"));

        state.toggleFavorite(state.centers().front());
        QVERIFY(state.centers().front().favorite);
        state.deleteCenter(state.centers().front());
        QCOMPARE(session->message(), ostrakel::I18n::text(665));
        // Only the list is checked here; it never held the unreadable record.
        QVERIFY(state.centers().empty());
    }

    void deletesTakeThePhotosAndFavouritesNeedAListedSite() {
        Folders folders;
        Session session(folders);
        auto& state = session->siteState();
        state.upsertSite(siteAt(10, 20, "Wall"));
        // Keeps a copy of the listed site. It is used further down after the favourite has
        // changed, and the stale copy must still find its site.
        const auto site = state.sites().front();
        session->trips().sitePhotos().add(jpeg(), site.id, ostrakel::Date::now());
        QCOMPARE(session->trips().sitePhotos().all().size(), std::size_t(1));
        // The spy starts before the deletes that change nothing, so its final count of 1 also
        // proves that those sent no signal.
        QSignalSpy photosChanged(&state, &SiteState::sitePhotosChanged);

        // An unlisted site: saved, said, and the photos stay.
        state.deleteSite(siteAt(1, 1, "Elsewhere"));
        QCOMPARE(session->message(), ostrakel::I18n::text(663));
        QCOMPARE(session->trips().sitePhotos().all().size(), std::size_t(1));
        QCOMPARE(state.sitePhotosVersion(), std::int64_t(0));
        // An empty list of ids must not raise the version, or views that watch it would refresh
        // for nothing.
        state.removeSitePhotos({});
        QCOMPARE(state.sitePhotosVersion(), std::int64_t(0));

        // The favourite of an unlisted site changes nothing and writes nothing.
        const auto stored = folders.read("divesites.json");
        state.toggleFavorite(siteAt(1, 1, "Elsewhere"));
        QCOMPARE(folders.read("divesites.json"), stored);
        state.toggleFavorite(site);
        QVERIFY(state.sites().front().favorite);
        QVERIFY(folders.read("divesites.json") != stored);

        // Deleting the listed site takes its photo along, which raises the version from 0 to 1 and
        // sends one signal.
        state.deleteSite(site);
        QVERIFY(state.sites().empty());
        QVERIFY(session->trips().sitePhotos().all().empty());
        QCOMPARE(state.sitePhotosVersion(), std::int64_t(1));
        QCOMPARE(photosChanged.count(), 1);
    }

    void mapPicturesGoWithTheirSite() {
        Folders folders;
        Session session(folders);
        auto& state = session->siteState();
        // Bound by reference, so the pictures saved here are the ones the model looks up.
        auto& pictures = session->siteMaps().model().maps().snapshots();
        // Saves a picture for any site, listed or not; that is how the stray gets one.
        const auto picture = [&](const ostrakel::DiveSite& site) {
            pictures.save(jpeg(), site, ostrakel::SiteMapStyle::standard, 3000,
                          ostrakel::Date::now());
        };
        const auto has = [&](const ostrakel::DiveSite& site) {
            return session->siteMaps().model().hasSnapshot(site.id);
        };

        // With no site listed at all, pruning still takes every picture.
        const auto stray = siteAt(1, 2, "Stray");
        // The stray is never upserted, so its picture belongs to no listed site from the start. An
        // empty list must not be taken as a reason to skip pruning.
        picture(stray);
        state.pruneSitePhotos();
        QVERIFY(!has(stray));

        state.upsertSite(siteAt(10, 20, "Wall"));
        state.upsertSite(siteAt(11, 21, "Arch"));
        // Upserts add at the front, so Arch, added second, is at index 0 and Wall at index 1. Both
        // are copies and stay usable after their sites are deleted.
        const auto arch = state.sites()[0];
        const auto wall = state.sites()[1];
        picture(wall);
        picture(arch);
        picture(stray);

        // Deleted here: only that site's picture goes, from the index and the folder.
        state.deleteSite(wall);
        QVERIFY(!has(wall));
        QVERIFY(has(arch));
        // hasSnapshot() asks the model, so the file is checked separately to show that the folder
        // does not keep a picture the index has dropped.
        QVERIFY(!std::filesystem::exists(
            pictures.directory() /
            ostrakel::SiteMapSnapshotStore::fileName(wall.id, ostrakel::SiteMapStyle::standard)));
        // Pruning drops the unlisted site's and keeps the listed one's.
        state.pruneSitePhotos();
        QVERIFY(!has(stray));
        QVERIFY(has(arch));
        // A removal named by a sync spares a site the same pull brought back (still listed);
        // once the site is gone, its pictures go.
        state.removeSitePhotos({arch.id});
        QVERIFY(has(arch));
        state.deleteSite(arch);
        QVERIFY(!has(arch));
    }

    void pruningKeepsThePhotosOfListedSites() {
        Folders folders;
        Session session(folders);
        auto& state = session->siteState();
        state.upsertSite(siteAt(10, 20, "Kept"));
        const auto kept = state.sites().front().id;
        session->trips().sitePhotos().add(jpeg(), kept, ostrakel::Date::now());
        // A photo under a random id belongs to no listed site, so it is the one that pruning has
        // to drop.
        session->trips().sitePhotos().add(jpeg(), ostrakel::Uuid::random(), ostrakel::Date::now());
        state.pruneSitePhotos();
        QCOMPARE(session->trips().sitePhotos().all().size(), std::size_t(1));
        QCOMPARE(session->trips().sitePhotos().all().front().siteID, kept);
        QCOMPARE(state.sitePhotosVersion(), std::int64_t(1));
        // The second prune finds nothing to remove, so the version stays at 1.
        state.pruneSitePhotos();
        QCOMPARE(state.sitePhotosVersion(), std::int64_t(1));
    }

    // Covers the comparison with the stored list as well as the one within a single batch.
    void publicCentresAndSitesSkipTheirRepeats() {
        Folders folders;
        Session session(folders);
        auto& state = session->siteState();

        // The same name (case ignored) 30 m apart is one centre; 60 m apart they are two.
        QCOMPARE(state.addPublicCenters(
                     {centerAt(10, 20, "Blue Dive"), centerAt(10 + thirtyMetres, 20, "BLUE DIVE")}),
                 std::int64_t(1));
        QCOMPARE(session->message(), ostrakel::I18n::text(777, 1));
        // This centre lies 0.00054 degrees from the stored one, about 60 m. It is only 30 m from
        // the BLUE DIVE of the first call, but that one was left out as a repeat and so is not
        // compared. The invalid centre is not counted, which leaves 1.
        QCOMPARE(state.addPublicCenters({centerAt(10 + 2 * thirtyMetres, 20, "blue dive"),
                                         centerAt(95, 0, "Invalid")}),
                 std::int64_t(1));
        QCOMPARE(state.centers().size(), std::size_t(2));
        // A new public centre goes to the front. The expected latitude is written as the same
        // expression as the input, so the doubles compare exactly.
        QCOMPARE(state.centers().front().latitude, 10 + 2 * thirtyMetres);

        // All repeats: no save, no message.
        session->setShowMessage(false);
        // The flag is lowered first, since the message of the earlier call would otherwise still
        // be showing.
        QCOMPARE(state.addPublicCenters({centerAt(10, 20, "Blue dive")}), std::int64_t(0));
        QVERIFY(!session->showMessage());

        // Sites: all repeats still say how many were added, none.
        QCOMPARE(state.addPublicSites({siteAt(30, 40, "Arch")}), std::int64_t(1));
        QCOMPARE(state.addPublicSites({siteAt(30, 40, "Arch")}), std::int64_t(0));
        QCOMPARE(session->message(), ostrakel::I18n::text(777, 0));
        // An invalid record is counted as left out.
        QCOMPARE(state.addPublicSites({siteAt(200, 40, "Far")}), std::int64_t(0));
        // Searches within the message because the number left out is only a part of it.
        QVERIFY(session->message().find(ostrakel::I18n::text(15501, 1)) != std::string::npos);
    }

    void siteFilesInAndOut() {
        Folders folders;
        Session session(folders);
        auto& state = session->siteState();
        state.upsertSite(siteAt(10, 20, "Listed"));
        // The file as it was before any import; the last check of the test compares it with the
        // later state.
        const auto listed = folders.read("divesites.json");

        // The first row repeats the listed site by name and place, although it adds a depth, and
        // the second is new, so the message counts one added and one repeated.
        folders.write("sites.csv", "name,latitude,longitude,depth\n"
                                   "Listed,10,20,12\n"
                                   "Blue Hole,25.5,-77.1,40\n");
        QVERIFY(importAndWait(*session.store, folders.file("sites.csv")));
        QCOMPARE(session->message(), ostrakel::I18n::text(657, 1, 1));
        QCOMPARE(state.sites().size(), std::size_t(2));
        // Imported sites are added at the back, unlike upserted ones, which go to the front.
        QCOMPARE(state.sites().back().name, std::string("Blue Hole"));
        // Files from elsewhere name the cave kind in their own word.
        folders.write("caves.json",
                      R"([{"name":"Dos Ojos","lat":20.32,"lon":-87.39,"type":"cave"}])");
        QVERIFY(importAndWait(*session.store, folders.file("caves.json")));
        QCOMPARE(session->message(), ostrakel::I18n::text(657, 1, 0));
        // The word cave in the file is read as the kind vizu.
        QCOMPARE(state.sites().back().type, ostrakel::SiteType::vizu);
        // Takes the imported cave out again, so the failure and export checks below start from two
        // sites.
        state.deleteSite(state.sites().back());

        // Failures say why and change nothing.
        const auto before = folders.read("divesites.json");
        QVERIFY(importAndWait(*session.store, folders.file("missing.csv")));
        // The message names the file only, without its folder.
        QCOMPARE(session->message(), ostrakel::I18n::text(626, std::string("missing.csv")));
        fs::create_directory(folders.file("a folder"));
        QVERIFY(importAndWait(*session.store, folders.file("a folder")));
        // Whatever the name, the text up to it is the unreadable-file text's.
        const std::string marked = ostrakel::I18n::text(626, std::string("\x01"));
        // The character \x01 marks where the name would be inserted. Cutting the text at that mark
        // leaves the part before the name, which the message must start with in whatever language
        // order the text uses.
        QVERIFY(session->message().starts_with(marked.substr(0, marked.find('\x01'))));
        // The JSON breaks off in the middle of a record, so parsing fails and nothing of it may be
        // added.
        folders.write("broken.json", "[{\"name\": ");
        QVERIFY(importAndWait(*session.store, folders.file("broken.json")));
        QCOMPARE(session->message(), ostrakel::I18n::text(658));
        // The file must match byte for byte after all three failed imports, which also shows that
        // no record was merely rewritten.
        QCOMPARE(folders.read("divesites.json"), before);
        QCOMPARE(state.sites().size(), std::size_t(2));

        // Out and back in: every site repeats.
        state.exportSites(folders.file("out.json"));
        QCOMPARE(session->message(), ostrakel::I18n::text(705, 2));
        QVERIFY(importAndWait(*session.store, folders.file("out.json")));
        // Both exported sites are still listed, so reading them back adds none and counts two
        // repeats.
        QCOMPARE(session->message(), ostrakel::I18n::text(657, 0, 2));

        // Writing over a folder fails whole and says why.
        state.exportSites(folders.file("a folder"));
        QVERIFY(
            session->message().starts_with(ostrakel::I18n::text(2, std::string()).substr(0, 10)));
        // The failed export must leave the folder in place and not replace it with a file.
        QVERIFY(fs::is_directory(folders.file("a folder")));
        // Shows that the import did write to the file, so the unchanged file after the failures
        // was not simply the first one.
        QVERIFY(listed != before);
    }

    void sitesGrowFromTheLog() {
        Folders folders;
        Session session(folders);
        // The dive carries a name and a position, which is what the import needs to make a site.
        ostrakel::DiveLogEntry dive;
        dive.site = "House reef";
        dive.latitude = 12.5;
        dive.longitude = 34.25;
        dive.maxDepthM = 18;
        dive.durationMin = 40;
        const nlohmann::json log = nlohmann::json::array(
            {nlohmann::json(ostrakel::toJson(dive, ostrakel::DateCoding::store))});
        // The log is a list of dives, coded in the same way as the program's own store.
        folders.write("divelog.json", log.dump());
        // The first session opened before the log was written, so a second one is made to read it
        // at start.
        Session withLog(folders);
        withLog->siteState().importSitesFromLog();
        QCOMPARE(withLog->message(), ostrakel::I18n::text(704, 1));
        QCOMPARE(withLog->siteState().sites().front().name, std::string("House reef"));
        // Nothing more to add says why.
        withLog->siteState().importSitesFromLog();
        // The house reef is now listed, so the second run adds none. The message joins the zero
        // count with a second text that gives the reason and the one dive it concerns.
        QCOMPARE(withLog->message(),
                 ostrakel::I18n::text(704, 0) + " " + ostrakel::I18n::text(27351, 1));

        // A dive logged by name alone makes no site, and says so.
        Folders unplaced;
        // Latitude and longitude are left unset, and a separate folder keeps the site made above
        // out of this case.
        ostrakel::DiveLogEntry named;
        named.site = "Blue Hole";
        named.maxDepthM = 30;
        named.durationMin = 35;
        unplaced.write("divelog.json",
                       nlohmann::json::array(
                           {nlohmann::json(ostrakel::toJson(named, ostrakel::DateCoding::store))})
                           .dump());
        Session byName(unplaced);
        byName->siteState().importSitesFromLog();
        // A dive without a position has a reason text of its own, different from the one for a
        // dive whose site is already listed.
        QCOMPARE(byName->message(),
                 ostrakel::I18n::text(704, 0) + " " + ostrakel::I18n::text(27350, 1));
        QVERIFY(byName->siteState().sites().empty());
    }

    void aSiteAppliedToThePlan() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        auto& state = session->siteState();
        auto site = siteAt(10, 20, "Lake");
        site.water = ostrakel::WaterType::fresh;
        site.maxDepthM = 30;
        site.altitudeM = 400;

        // Into a new plan: the sample, named as a new plan, and the old plan comes back by undo.
        const auto previous = session->tech();
        // The last argument asks for a new plan, so the current one is left for undo and the
        // plan's id changes.
        state.applySite(site, ostrakel::DiveSites::ApplyOptions::all(), true);
        QVERIFY(session->showUndoMessage());
        QVERIFY(session->tech().id != previous.id);
        QCOMPARE(session->message(), ostrakel::I18n::text(699, session->tech().name, "30 m"));
        // Undo brings back the earlier plan itself, with its old id, and not a new plan with the
        // same contents.
        session->plans().undoPlanChange();
        QCOMPARE(session->tech().id, previous.id);

        // Imperial: the depth in feet. Without levels: a dash.
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // The site still holds 30 in metres; only the message converts it. 30 m is about 98.4 ft,
        // shown as 98.
        state.applySite(site, ostrakel::DiveSites::ApplyOptions::all(), true);
        QCOMPARE(session->message(), ostrakel::I18n::text(699, session->tech().name, "98 ft"));
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        auto bare = session->tech();
        // The plan has no levels and the depth option is off below, so applying the site adds no
        // depth and the message has none to show.
        bare.levels.clear();
        session->setTech(bare);
        // The last argument is false, so the site goes into the current plan, whose cleared levels
        // are what this case depends on.
        state.applySite(site, {.name = true, .environment = true, .depth = false}, false);
        QCOMPARE(session->message(),
                 ostrakel::I18n::text(699, session->tech().name, std::string("\u2014")));
        // With every option off nothing of the site is taken over, and the diver gets a different
        // text instead of one that reports an applied site.
        state.applySite(site, {.name = false, .environment = false, .depth = false}, false);
        QCOMPARE(session->message(), ostrakel::I18n::text(793, session->tech().name));
        QVERIFY(session.settled());
    }
};

// The class is in the same namespace as this line, so its bare name is enough.
TREVANOR_QT_MAIN(StoreSitesTest)
} // namespace trevanor::tests::store_sites_test
#include "store_sites_test.moc"
