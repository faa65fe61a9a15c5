// The sites map over a loopback tile server: tiles through the cached overlay only while
// OpenStreetMap is chosen, pins compared by id, pin clicks; and the locator's failure texts.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/sites/site_locator.hpp"
#include "trevanor/widgets/slippy_map.hpp"

#include "ostrakel/sites/site_maps.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/support/http_serving.hpp"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <httplib.h>

#include <atomic>
#include <thread>

namespace trevanor::tests::sites_map_test {

using trevanor::SiteLocator;
using trevanor::SlippyMap;

namespace {

std::string pngTile() {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0xaa, 0xd3, 0xdf));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

/// Answers every tile address with one picture and counts the requests.
class TileStandIn {
public:
    TileStandIn() : tile_(pngTile()) {
        server_.Get(".*", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(tile_, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = ostrakel::tests::serveBound(server_, port_);
    }
    ~TileStandIn() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> requests{0};

private:
    std::string tile_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class ScriptedSource final : public trevanor::PositionSource {
public:
    bool present = true;
    std::optional<std::pair<double, double>> answer;
    bool available() const override { return present; }
    void requestOnce(Done done) override { done(answer); }
};

SlippyMap::Pin pin(const char* id, double lat, double lon, QColor color = Qt::blue) {
    return {QString::fromLatin1(id), {lat, lon}, color, QString::fromLatin1(id), false, false, 0};
}

} // namespace

class SitesMapTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void tilesOnlyWithOpenStreetMap() {
        TileStandIn server;
        QTemporaryDir dir;
        std::shared_ptr<ostrakel::OSMTileCache> cache = ostrakel::SiteMaps::makeTileCache(
            std::filesystem::path(dir.path().toStdString()),
            ostrakel::OSMTileCache::defaultFetcher(std::make_shared<ostrakel::CurlHttpClient>(),
                                                   false),
            server.base());
        SlippyMap map(cache);
        map.resize(512, 512);
        map.setTilesShown(false);
        map.setZoom(2);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        map.repaint();
        // A tile the paint asked for stays pending until its answer is handed back through the
        // event loop, which has not run since: none is pending, so none was asked for.
        QCOMPARE(map.pendingTiles(), 0);
        QCOMPARE(server.requests.load(), 0);
        map.setTilesShown(true);
        map.repaint();
        QTRY_VERIFY(map.loadedTiles() > 0);
        QVERIFY(server.requests.load() > 0);
    }

    void pinsComparedById() {
        SlippyMap map(nullptr);
        map.resize(400, 400);
        map.showRegion({36.2, 29.6}, 50'000);
        map.setPins({pin("a", 36.2, 29.6), pin("b", 36.25, 29.65), pin("c", 36.1, 29.5)});
        QCOMPARE(map.pinsReplaced(), 3);
        // A new selection replaces exactly the two pins whose colour changed.
        map.setPins(
            {pin("a", 36.2, 29.6, Qt::red), pin("b", 36.25, 29.65), pin("c", 36.1, 29.5, Qt::red)});
        QCOMPARE(map.pinsReplaced(), 2);
        QCOMPARE(map.pinsRemoved(), 0);
        map.setPins({pin("a", 36.2, 29.6, Qt::red)});
        QCOMPARE(map.pinsReplaced(), 0);
        QCOMPARE(map.pinsRemoved(), 2);
        map.setPins({});
        QVERIFY(map.pins().empty());
        // A click on a pin names the pin, not a point.
        map.setPins({pin("a", 36.2, 29.6)});
        map.show();
        QSignalSpy pins(&map, &SlippyMap::pinClicked);
        QSignalSpy points(&map, &SlippyMap::clicked);
        QTest::mouseClick(&map, Qt::LeftButton, {}, map.positionOf({36.2, 29.6}).toPoint());
        QCOMPARE(pins.count(), 1);
        QCOMPARE(pins.first().first().toString(), QStringLiteral("a"));
        QCOMPARE(points.count(), 0);
        QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(points.count(), 1);
        // Ctrl-click asks for the point's menu instead.
        QSignalSpy menus(&map, &SlippyMap::pointMenuRequested);
        QTest::mouseClick(&map, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 30));
        QCOMPARE(menus.count(), 1);
    }

    void locatorTexts() {
        struct Case {
            const char* name;
            bool present;
            std::optional<std::pair<double, double>> answer;
            int fixes;
            const char* error; ///< the start of the error text, or null for none
        } cases[] = {
            {"no source", false, std::nullopt, 0, "Location use is not allowed"},
            {"gave up", true, std::nullopt, 0, "Location failed: "},
            {"a fix", true, std::pair{36.2, 29.6}, 1, nullptr},
        };
        for (const auto& c : cases) {
            auto source = std::make_unique<ScriptedSource>();
            source->present = c.present;
            source->answer = c.answer;
            SiteLocator locator(std::move(source));
            QSignalSpy failed(&locator, &SiteLocator::failed);
            locator.request();
            QTRY_VERIFY2(!locator.busy(), c.name);
            QCOMPARE(locator.fixCount(), c.fixes);
            if (c.error) {
                QVERIFY2(locator.error() && locator.error()->starts_with(c.error), c.name);
                QCOMPARE(failed.count(), 1);
            } else {
                QVERIFY2(!locator.error(), c.name);
                QCOMPARE(*locator.coordinate(), *c.answer);
            }
        }
    }
};

TREVANOR_QT_MAIN(SitesMapTest)
} // namespace trevanor::tests::sites_map_test
#include "sites_map_test.moc"
