// The picker's near way over a position source and the public map services (loopback
// stand-ins of Overpass and Wikidata).
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/places/vizu_picker.hpp"
#include "trevanor/places/vizu_position_locator.hpp"
#include "trevanor/places/vizu_public_fetch.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/places/public_sites.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/curl_http_client.hpp"
#include "tests/fake_server/fake_place_services.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

namespace trevanor::tests::vizu_near_public_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::tests::FakePlaceServices;

namespace {

// These tests drive the place picker's near way from a position fix to a listed site, and the
// position locator on its own. FixedSource parks every request's callback until the test answers
// it by index, so the order and moment of each fix are in the test's hands. The locator takes
// ownership of the source, so a test keeps a raw pointer to feed it. A fix then sets off fetches
// to a loopback server. Between steps flush runs deferred deletions and pending events, so that
// lookups by object name meet the widgets now in use.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// Answers each request with the next of `answers` (nothing once they run out), later.
class FixedSource : public PositionSource {
public:
    FixedSource(bool available, std::vector<std::optional<std::pair<double, double>>> answers)
        : available_(available), answers_(std::move(answers)) {}
    bool available() const override { return available_; }
    // Parks the callback instead of calling it, so the locator stays busy until the test calls
    // answer.
    void requestOnce(Done done) override { pending.push_back(std::move(done)); }
    // One index picks both the request and its answer. An index without a request throws from
    // at(), while a request beyond the list gets no position. Callbacks stay in the vector, so
    // later indexes do not shift.
    void answer(std::size_t i) { pending.at(i)(i < answers_.size() ? answers_[i] : std::nullopt); }
    std::vector<Done> pending;

private:
    bool available_;
    std::vector<std::optional<std::pair<double, double>>> answers_;
};

} // namespace

class VizuNearPublicTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void locatorReadsItsSource() {
        auto owned = std::make_unique<FixedSource>(
            true, std::vector<std::optional<std::pair<double, double>>>{
                      std::pair{1.0, 2.0}, std::pair{45.5, 13.25}, std::nullopt});
        // Taken before the move: the locator owns the source from the next line on, and the
        // pointer holds as long as the locator lives.
        auto* source = owned.get();
        VizuPositionLocator locator(std::move(owned));
        locator.request();
        locator.request();
        QVERIFY(locator.busy());
        // The first request's late answer belongs to a request nobody waits for any more.
        source->answer(0);
        QVERIFY(locator.busy());
        QVERIFY(!locator.coordinate());
        source->answer(1);
        QVERIFY(!locator.busy());
        QCOMPARE(locator.coordinate()->first, 45.5);
        // Two requests were answered but one fix counts: the late answer to the first one leaves
        // the counter alone as well as the coordinate.
        QCOMPARE(locator.fixCount(), 1);
        locator.request();
        // The third answer is empty. It has to clear the coordinate of the fix before it, not just
        // set the error.
        source->answer(2);
        QCOMPARE(locator.error().value_or(""), ostrakel::I18n::text(1890));
        QVERIFY(!locator.coordinate());
    }

    void noSourceSaysSo() {
        VizuPositionLocator locator(std::make_unique<FixedSource>(
            false, std::vector<std::optional<std::pair<double, double>>>{}));
        locator.request();
        // Nothing calls the parked callbacks here, so the locator has to end the request by itself
        // when its source is unavailable.
        QTRY_VERIFY(!locator.busy());
        QCOMPARE(locator.error().value_or(""), ostrakel::I18n::text(1890));
    }

    void nearWayListsPublicCaves() {
        FakePlaceServices server;
        server.on("/api/interpreter", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{
                200, R"({"elements":[{"type":"node","id":77,"lat":45.51,"lon":13.25,
                        "tags":{"natural":"cave_entrance","name":"Grotta Nuova"}}]})"};
        });
        // Wikidata fails on purpose: the cave from Overpass must be listed even when the other
        // service answers with an error.
        server.on("/sparql", [](const FakePlaceServices::Request&) {
            return FakePlaceServices::Reply{500, ""};
        });
        ostrakel::PlaceServices services;
        services.overpass = {server.base() + "/api/interpreter"};
        services.wikidataQuery = server.base() + "/sparql";
        const auto http = ostrakel::PlaceHttp::network(std::make_shared<ostrakel::CurlHttpClient>(),
                                                       services, false);
        QThreadPool pool;

        Folders folders;
        Session session(folders);
        session->defaults().setBool("vizuPick", false);
        auto owned = std::make_unique<FixedSource>(
            true, std::vector<std::optional<std::pair<double, double>>>{std::pair{45.5, 13.25}});
        auto* source = owned.get();
        VizuPicker picker(
            *session.store, ostrakel::VizuAtlas::bundled(), [](const ostrakel::DiveSite&) {},
            nullptr, std::make_unique<VizuPositionLocator>(std::move(owned)),
            vizuPublicFetch(http, services, pool));
        auto* near = picker.findChild<QAbstractButton*>("vizuPick.modes.1");
        QVERIFY(near);
        near->click();
        flush();
        QVERIFY(picker.findChild<QWidget*>("vizuPick.locating"));
        // The fix is 45.5, 13.25 and the cave lies at 45.51, 13.25, so 0.01 degrees of latitude or
        // about 1.1 km apart.
        source->answer(0);
        QTRY_VERIFY(picker.nearResults().has_value());
        QCOMPARE(picker.nearResults()->size(), std::size_t{1});
        // The identifier is built from the element's type and id in the reply, node and 77, and
        // its lower-case text ends the row's object name.
        const auto id = ostrakel::PublicSites::stableID("osm:node:77").lowercaseText();
        flush();
        QVERIFY(picker.findChild<QAbstractButton*>(QString::fromStdString("vizuPick.near-" + id)));
        QVERIFY(picker.findChild<QLabel*>("vizuPick.publicSources"));
        // Work on the pool ends here while the picker, the session and the server still exist;
        // leaving the scope would destroy the picker first.
        pool.waitForDone();
    }
};

TREVANOR_QT_MAIN(VizuNearPublicTest)
} // namespace trevanor::tests::vizu_near_public_test
#include "vizu_near_public_test.moc"
