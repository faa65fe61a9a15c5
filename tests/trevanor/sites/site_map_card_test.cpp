// The site map card over a loopback tile server: pictures only with OpenStreetMap maps on,
// the automatic picture, Save and its failure, offline, moving the site, deleting; and the
// consent question.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/sites/site_map_card.hpp"

#include "trevanor/state/sites/site_map_state.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/texts/date_forms.hpp"

#include "../state/store_fixture.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include "ostrakel/sites/osm_tiles.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"

#include <QBuffer>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <atomic>

namespace trevanor::tests::site_map_card_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::tests::FakePlaceServices;

namespace {

// Encodes a one-colour tile in memory. `shade` is the red channel only. `bytes` is declared before
// `buffer` because the buffer writes into it and must go first.
std::string pngTile(int shade) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(shade, 0xd3, 0xdf));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

/// A tile server on 127.0.0.1 and a state whose map tiles come from it.
struct MapFixture {
    // Members are destroyed in reverse order, so `store` goes before the defaults, the server and
    // the folders it was set up with.
    Folders folders;
    FakePlaceServices server;
    // The request handler reads `failing` and raises `tiles` while the test body sets and reads
    // them, hence the atomics.
    std::atomic<bool> failing{false};
    std::atomic<int> tiles{0};
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<Store> store;

    MapFixture() {
        server.on("/tile", [this](const FakePlaceServices::Request&) {
            // Counted before the failure check, so a refused request counts too. Zero therefore
            // means nothing was asked for at all.
            ++tiles;
            if (failing) {
                return FakePlaceServices::Reply{.status = 404, .body = "gone"};
            }
            return FakePlaceServices::Reply{.body = pngTile(0xaa), .contentType = "image/png"};
        });
        auto client = std::make_shared<ostrakel::CurlHttpClient>();
        const std::string base = server.base();
        // Every tile address goes to the stand-in under one path, the tile named in the query.
        auto fetch = [client, base](const ostrakel::HttpRequest& request) {
            auto local = request;
            // The hash turns the original address into plain digits, which need no escaping in a
            // query, and still tells tiles apart. The rest of the request is passed on unchanged.
            local.url = base + "/tile?u=" + std::to_string(std::hash<std::string>{}(request.url));
            return client->send(local);
        };
        defaults = std::make_unique<Defaults>(Defaults::configFolder());
        store = std::make_unique<Store>(Store::Setup{
            .dir = folders.dir(), .defaults = *defaults, .isolated = true, .tileFetch = fetch});
    }
    // Runs before any member is destroyed, so a capture still under way can finish against a
    // living server and store.
    ~MapFixture() { store->siteMaps().waitForCaptures(); }
    SiteMapState& maps() { return store->siteMaps(); }
};

// The random id means a new site never starts with a picture already saved for it.
ostrakel::DiveSite site(double lat, double lon) {
    ostrakel::DiveSite s;
    s.id = ostrakel::Uuid::random();
    s.name = "Canyon";
    s.latitude = lat;
    s.longitude = lon;
    return s;
}

// Searches all descendants and returns null when the name or the type doesn't match.
template <class W> W* child(QWidget& root, const char* name) {
    return root.findChild<W*>(QString::fromLatin1(name));
}

} // namespace

// Each slot has its own `MapFixture`, where maps stay off until `setOsmOn(true)` or the consent
// question. Expected pictures are awaited with `QTRY_`; to show that none was taken, a slot first
// waits for captures to end and then looks.
class SiteMapCardTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void withMapsOffNothingIsTakenAndSaveIsOffered() {
        MapFixture f;
        SiteMapCard card(*f.store, site(28.5, 34.5));
        card.show();
        // Lets the card do whatever showing it sets off. Without this and the wait below, a zero
        // count could just mean it was read too early.
        QCoreApplication::processEvents();
        f.maps().waitForCaptures();
        QCOMPARE(f.tiles.load(), 0);
        QVERIFY(child<QLabel>(card, "siteMapNone")->isVisible());
        QCOMPARE(child<QLabel>(card, "siteMapNone")->text(),
                 QString::fromStdString(ostrakel::I18n::text(1135)));
        QVERIFY(!child<QPushButton>(card, "siteMapSave")->isVisible());
        QVERIFY(child<QPushButton>(card, "siteMapSwitchOn")->isVisible());
        // The button is hidden, but `save()` can still be called directly, so it must refuse by
        // itself while maps are off.
        card.save();
        f.maps().waitForCaptures();
        QCOMPARE(f.tiles.load(), 0);
        QVERIFY(!f.maps().model().hasSnapshot(card.site().id));
    }

    void consentQuestionSwitchesMapsOn() {
        for (const bool agree : {false, true}) {
            MapFixture f;
            // Queued before the question is asked, because `askOsmConsent` doesn't return until it
            // is answered. The timer fires in the dialog's own event loop and presses the button
            // there.
            QTimer::singleShot(0, [agree] {
                for (auto* top : QApplication::topLevelWidgets()) {
                    if (top->objectName() == "sitesMapConsent") {
                        top->findChild<QPushButton*>(agree ? "sitesMapConsentYes"
                                                           : "sitesMapConsentNo")
                            ->click();
                    }
                }
            });
            // The returned answer and the stored setting must agree. The fixture is new in each
            // round, so a "no" is tested with maps still off.
            QCOMPARE(f.maps().askOsmConsent(nullptr), agree);
            QCOMPARE(f.maps().osmOn(), agree);
        }
    }

    void onlineTheCardTakesItsPictureThenRefreshes() {
        MapFixture f;
        f.maps().setOsmOn(true);
        SiteMapCard card(*f.store, site(28.5, 34.5));
        card.show();
        // Nobody called `save()`: showing the card with maps on is enough to take the picture.
        QTRY_VERIFY(f.maps().model().hasSnapshot(card.site().id));
        QTRY_VERIFY(child<QLabel>(card, "siteMapPicture")->isVisible());
        QVERIFY(child<QLabel>(card, "siteMapDate")
                    ->text()
                    .contains(DateForms::date(QDate::currentDate())));
        // One style only: no style choice; Save refreshes.
        QVERIFY(!child<QWidget>(card, "siteMapStyles")->isVisible());
        QTRY_VERIFY(child<QPushButton>(card, "siteMapSave")->isVisible());
        // Text 1128 labels the button while a picture exists. After a deletion it reads 1127, as a
        // later slot checks.
        QCOMPARE(child<QPushButton>(card, "siteMapSave")->text(),
                 QString::fromStdString(ostrakel::I18n::text(1128)));
        QVERIFY(child<QPushButton>(card, "siteMapDelete")->isVisible());

        // Offline: Save stays but cannot be pressed.
        f.maps().network().pathUpdate(false);
        // The button follows the network at once, so there is no waiting here.
        QVERIFY(!child<QPushButton>(card, "siteMapSave")->isEnabled());
        f.maps().network().pathUpdate(true);
        QVERIFY(child<QPushButton>(card, "siteMapSave")->isEnabled());
    }

    void movingTheSiteRetakesOnlyBeyondFiftyMetres() {
        MapFixture f;
        f.maps().setOsmOn(true);
        auto place = site(28.5, 34.5);
        SiteMapCard card(*f.store, place);
        card.show();
        QTRY_VERIFY(f.maps().model().hasSnapshot(place.id));
        const auto first = f.maps().model().snapshot(place.id, ostrakel::SiteMapStyle::standard);
        struct Move {
            const char* name;
            double metresNorth;
            bool retaken;
        };
        // Both moves start from `place`, not from each other, so the second is 60 m from the
        // picture and not 90. In latitude, 30 m is 30 / 111195, about 0.00027 degrees, and 60 m
        // about 0.00054.
        for (const Move move : {Move{"30 m", 30, false}, Move{"60 m", 60, true}}) {
            auto moved = place;
            moved.latitude += move.metresNorth / 111'195.0;
            card.setSite(moved);
            // The first pass lets the card start a capture, the wait lets it finish, and the
            // second pass delivers the result.
            QCoreApplication::processEvents();
            f.maps().waitForCaptures();
            QCoreApplication::processEvents();
            const auto now = f.maps().model().snapshot(place.id, ostrakel::SiteMapStyle::standard);
            QVERIFY2(now, move.name);
            // A kept picture has exactly its old latitude, so comparing the doubles for equality
            // is enough.
            QVERIFY2((now->latitude != first->latitude) == move.retaken, move.name);
        }
    }

    void aFailedSaveShowsWhyAndDeleteAsksFirst() {
        MapFixture f;
        f.maps().setOsmOn(true);
        // Set before the card exists, so its automatic attempt fails as well. That attempt is
        // waited out below, before `save()` makes its own.
        f.failing = true;
        SiteMapCard card(*f.store, site(-8.3, 115.6));
        card.show();
        QCoreApplication::processEvents();
        f.maps().waitForCaptures();
        card.save();
        QTRY_VERIFY(card.error().has_value());
        QTRY_VERIFY(child<QLabel>(card, "siteMapError")->isVisible());
        // Only the beginning is compared: text 1134 is built with an empty argument and trimmed,
        // so the reason after it may vary.
        QVERIFY(card.error()->startsWith(
            QString::fromStdString(ostrakel::I18n::text(1134, "")).trimmed()));
        QVERIFY(!f.maps().model().hasSnapshot(card.site().id));

        f.failing = false;
        card.save();
        QTRY_VERIFY(f.maps().model().hasSnapshot(card.site().id));
        QTRY_VERIFY(!card.error());
        child<QPushButton>(card, "siteMapDelete")->click();
        QVERIFY(card.deleteQuestion());
        card.deleteQuestion()->findChild<QPushButton*>("siteMapDeleteNo")->click();
        QVERIFY(f.maps().model().hasSnapshot(card.site().id));
        // The old question must be gone first, or the next `deleteQuestion()` could still return
        // the one already answered.
        QTRY_VERIFY(!card.deleteQuestion());
        child<QPushButton>(card, "siteMapDelete")->click();
        card.deleteQuestion()->findChild<QPushButton*>("siteMapDeleteYes")->click();
        QVERIFY(!f.maps().model().hasSnapshot(card.site().id));
        QTRY_VERIFY(child<QLabel>(card, "siteMapNone")->isVisible());
        QCOMPARE(child<QPushButton>(card, "siteMapSave")->text(),
                 QString::fromStdString(ostrakel::I18n::text(1127)));
    }

    void theSheetOpensOverItsParent() {
        MapFixture f;
        QWidget host;
        host.show();
        // `QPointer` turns null when the dialog is deleted, which shows that closing the sheet
        // also destroys it. The deletion may come after the click, so it is awaited.
        QPointer<QDialog> sheet = openSiteMapCard(*f.store, site(1, 1), &host);
        QVERIFY(sheet);
        QVERIFY(sheet->findChild<SiteMapCard*>());
        sheet->findChild<QPushButton*>("siteMapClose")->click();
        QTRY_VERIFY(sheet.isNull());
    }
};

TREVANOR_QT_MAIN(SiteMapCardTest)
} // namespace trevanor::tests::site_map_card_test
#include "site_map_card_test.moc"
