// Reading a map photo through the account server: sign-in, consent and the server's answers.
#include "tests/trevanor/shell/online_store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/cave/photo/photo_cloud_reading.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_sync.hpp"

#include "ostrakel/photos/jpeg_scrub.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QElapsedTimer>
#include <QImage>
#include <QTest>

#include <nlohmann/json.hpp>

#include <chrono>

#include <optional>
#include <string>

namespace trevanor::tests::store_photo_cloud_test {

namespace trevanor::tests {

namespace {

using Kind = PhotoPlanHost::Cloud::Kind;

/// Waits for the reading's answer.
std::optional<PhotoPlanHost::Cloud> readOnce(Store& store, bool consent = true) {
    // Stays empty until the callback has run, which keeps "no answer yet" apart from an answer
    // whose kind is offline.
    std::optional<PhotoPlanHost::Cloud> answer;
    // The picture is only a JPEG start marker (FF D8) and end marker (FF D9); the same four bytes
    // are looked for in the request body later.
    store.photoPlan().vizuPhotoRead(QByteArray("\xFF\xD8\xFF\xD9", 4), 4000, 3000, consent,
                                    [&answer](PhotoPlanHost::Cloud a) { answer = std::move(a); });
    // The wait keeps the event loop running so that the callback can be delivered. An empty return
    // means the bound ran out, and the callers check for it before they dereference the answer.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, workBoundMs)) {
        return std::nullopt;
    }
    return answer;
}

using nlohmann::json;

// Builds a reply in the shape the reading expects. The flag, the route and the note are separate
// arguments so that a case can spoil one of them and leave the rest well formed.
std::string replyOf(bool unverified, json route, std::string note = {}) {
    return json{{"unverified", unverified},
                {"suggestion", {{"route", std::move(route)}, {"note", std::move(note)}}}}
        .dump();
}

// The points all sit at the same place, so replies built here differ in nothing but their number
// of points. Starting from json::array() keeps a count of 0 an empty list instead of null.
std::string routeOf(int count) {
    json route = json::array();
    for (int i = 0; i < count; ++i) {
        route.push_back({{"at", {0.5, 0.5}}});
    }
    return replyOf(true, std::move(route));
}

} // namespace

// Each test opens its own OnlineSession, so accounts, scripted replies and recorded requests do
// not carry over from one test to the next.
class StorePhotoCloudTest : public QObject {
    Q_OBJECT
private slots:
    // The language is set before any reading because the request body carries it; the first test
    // expects "ru" there.
    void initTestCase() { ostrakel::I18n::setLanguage("ru"); }

    void readingAsksForSignInThenConsentAndReadsTheAnswer() {
        OnlineSession session;
        // Not signed in: nothing is sent.
        auto answer = readOnce(*session.store);
        QVERIFY(answer);
        QCOMPARE(answer->kind, Kind::signIn);
        QVERIFY(session.server.requests("POST", "/v1/vizu-photo/read").empty());

        // The three steps build on each other: the account must exist before the login, and the
        // login must have happened before the account is published to the rest of the state.
        session.server.addUser("ann@example.org", "secret-pass", "Ann");
        session->sync().client().login("ann@example.org", "secret-pass", "test");
        session->sync().publishSyncAccount();
        // Signed in but without consent, the reading ends as offline instead of signIn, and the
        // request list checked below is still empty.
        answer = readOnce(*session.store, false);
        QVERIFY(answer);
        QCOMPARE(answer->kind, Kind::offline);
        QVERIFY(session.server.requests("POST", "/v1/vizu-photo/read").empty());

        // The kind and the presence of a suggestion are checked separately, because a reading can
        // be done and still have nothing to suggest.
        struct Case {
            const char* what;
            std::string reply;
            int status;
            Kind kind;
            bool suggestion;
        };
        // A 200 reply with unusable content ends as done without a suggestion. 31 points are
        // accepted and 32 are not, so the limit lies between them. The large note is 5u << 20 =
        // 5242880 characters and turns a 200 into offline. Of the error statuses, 503 alone gives
        // off; 401 and 500 give offline.
        const Case cases[] = {
            {"valid", routeOf(2), 200, Kind::done, true},
            {"31 points", routeOf(31), 200, Kind::done, true},
            {"32 points", routeOf(32), 200, Kind::done, false},
            {"not unverified", replyOf(false, json::array()), 200, Kind::done, false},
            {"not JSON", "<html>busy</html>", 200, Kind::done, false},
            {"5 MB", replyOf(true, json::array(), std::string(5u << 20, 'a')), 200, Kind::offline,
             false},
            {"switched off", "{}", 503, Kind::off, false},
            {"refused", json{{"error", "unauthorized"}}.dump(), 401, Kind::offline, false},
            {"server fault", "{}", 500, Kind::offline, false},
        };
        for (const auto& c : cases) {
            // The reply has to be scripted before the reading starts, as the request is answered
            // from the script.
            session.server.script("POST", "/v1/vizu-photo/read", {c.status, c.reply});
            answer = readOnce(*session.store);
            QVERIFY2(answer, c.what);
            QVERIFY2(answer->kind == c.kind, c.what);
            QVERIFY2(answer->suggestion.has_value() == c.suggestion, c.what);
        }

        // The body carries the consent, the picture and the interface language.
        const auto sent = session.server.requests("POST", "/v1/vizu-photo/read");
        // Stops the test before back() would be called on an empty list.
        QVERIFY(!sent.empty());
        const auto body = nlohmann::json::parse(sent.back().body);
        QCOMPARE(body["consent"]["sendPhoto"], true);
        QCOMPARE(body["consent"]["version"].get<std::string>(),
                 std::string(ostrakel::VizuPhotoCloud::consentVersion));
        QCOMPARE(body["lang"].get<std::string>(), std::string("ru"));
        // FF D8 FF encodes to "/9j/" and the single byte D9 to "2Q==", so the four bytes of
        // readOnce have arrived unchanged.
        QCOMPARE(body["photo"]["dataBase64"].get<std::string>(), std::string("/9j/2Q=="));
    }

    // Calls vizuPhotoRead directly instead of through readOnce, because the state between the call
    // and its answer has to be looked at as well.
    void aServerThatNeverAnswersEndsAsOffline() {
        OnlineSession session;
        session.server.addUser("ann@example.org", "secret-pass", "Ann");
        session->sync().client().login("ann@example.org", "secret-pass", "test");
        session->sync().publishSyncAccount();
        // Accepted, then silent until the client has given up: past its 30 s pause limit (the
        // pause is measured over a moving window, so it ends a few seconds after 30 s).
        session.server.script("POST", "/v1/vizu-photo/read", {200, routeOf(2)});
        // The scripted reply is a valid route of two points, which gives done when it is
        // delivered. An offline answer can therefore come only from the silence.
        session.server.hold("POST", "/v1/vizu-photo/read", std::chrono::milliseconds(workBoundMs));
        std::optional<PhotoPlanHost::Cloud> answer;
        QElapsedTimer clock;
        clock.start();
        session->photoPlan().vizuPhotoRead(
            QByteArray("\xFF\xD8\xFF\xD9", 4), 4000, 3000, true,
            [&answer](PhotoPlanHost::Cloud a) { answer = std::move(a); });
        // The call hands the exchange off: it has returned while the server keeps silent.
        QVERIFY(!answer);
        // Waits until the server really holds the request; otherwise an offline answer could also
        // come from an exchange that never reached it.
        QTRY_COMPARE(session.server.held(), std::size_t{1});
        QVERIFY(!answer);
        QVERIFY(QTest::qWaitFor([&answer] { return answer.has_value(); }, workBoundMs));
        // The held request is let go after the client has answered, so the reply cannot influence
        // the kind checked next.
        session.server.release();
        QCOMPARE(answer->kind, Kind::offline);
        QVERIFY(!answer->suggestion);
        // The client waited out its pause limit rather than giving up early (a loaded machine
        // only makes the wait longer).
        QVERIFY(clock.elapsed() >= 29000);
    }

    // Follows one picture through jpegOf and inspects the bytes that come out, without any server.
    void aSentPictureCarriesNoMetadata() {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::white);
        // Gives the image a text to lose; with a plain image the checks below would pass even if
        // nothing were removed.
        image.setText(QStringLiteral("Description"), QStringLiteral("secret place"));
        const auto jpeg = PhotoCloudReading::jpegOf(image);
        QVERIFY(jpeg);
        const std::string bytes = jpeg->toStdString();
        // The result must still begin like a JPEG, so an encoder returning empty or foreign bytes
        // does not pass as "no metadata".
        QVERIFY(bytes.starts_with("\xFF\xD8\xFF"));
        QVERIFY(!ostrakel::JpegScrub::hasMetadata(bytes));
        // Searches the raw bytes too, independently of what hasMetadata recognises.
        QVERIFY(bytes.find("secret place") == std::string::npos);
        // A null image has no pixels to encode and gives an empty result instead of an empty
        // picture.
        QVERIFY(!PhotoCloudReading::jpegOf(QImage()));
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::StorePhotoCloudTest)
} // namespace trevanor::tests::store_photo_cloud_test
#include "store_photo_cloud_test.moc"
