// Adding photos through the trip model: one file after the other off the main thread, files
// that fail told once per distinct problem, stored ones kept, unreadable ones skipped.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/trip_ui.hpp"

#include "../trips/photo_test_support.hpp"

#include "ostrakel/photos/photo_policy.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QtTest>

namespace trevanor::tests::trip_ui_test {

using namespace trevanor;
using namespace trevanor::tests;

// The tests hand files to addPhotos on a fresh PhotoRig and, except in the last one, let the Qt
// event loop run until the callback sets done. Only then do they read the photo book and the
// collected messages, because earlier they would see an unfinished run. The callbacks hold a local
// flag by reference, so the run must have ended, or its model be gone, before a test returns.
class TripUITest : public QObject {
    Q_OBJECT

private slots:
    void storesTheGoodFilesInOrderAndTellsTheBadOneOnce() {
        PhotoRig rig;
        const auto first = rig.file("a.jpg", pictureJpeg(40, 30, 1));
        const auto broken = rig.file("b.jpg", "not a picture");
        const auto third = rig.file("c.jpg", pictureJpeg(30, 40, 2));
        bool done = false;
        rig.ui->addPhotos({first, broken, third}, ostrakel::PhotoOwnerKind::dive, "dive-1",
                          std::string("trip-1"), false, false, [&] { done = true; });
        // Still false right after the call, since completion comes later and not from inside
        // addPhotos. QTRY_VERIFY then keeps the event loop turning until the flag flips or its
        // timeout fails the test.
        QVERIFY(!done);
        QTRY_VERIFY(done);
        const auto stored = rig.book->photos(ostrakel::PhotoOwnerKind::dive, "dive-1");
        // The broken file in the middle does not stop the run: widths 40 and then 30 show a.jpg
        // and c.jpg stored in the order given.
        QCOMPARE(int(stored.size()), 2);
        QCOMPARE(stored[0].width, std::int64_t(40));
        QCOMPARE(stored[1].width, std::int64_t(30));
        // A trip id was passed in, yet the dive's photo carries none; for a flight it is kept, as
        // tested below.
        QVERIFY(!stored[0].tripId);
        QCOMPARE(rig.messages.size(), std::size_t(1));
        QCOMPARE(rig.messages[0], ostrakel::PhotoError(ostrakel::PhotoError::Kind::unsupportedType)
                                      .localizedDescription());
    }

    void distinctProblemsOnePerLineAndUnreadableFilesSilently() {
        PhotoRig rig;
        std::string large = pictureJpeg(16, 16, 3);
        // A real JPEG padded with zeros to one byte past the limit, so it is refused for its size
        // and not for its type.
        large.resize(static_cast<std::size_t>(ostrakel::PhotoPolicy::maxBytes) + 1, '\0');
        // Five paths give two lines of message: x.jpg and y.jpg share one problem, big.jpg adds
        // the second, the missing file and the directory add nothing.
        const auto files = std::vector<std::filesystem::path>{
            rig.file("x.jpg", "text"), rig.file("y.jpg", "more text"), rig.file("big.jpg", large),
            rig.dir() / "missing.jpg", rig.dir()};
        bool done = false;
        rig.ui->addPhotos(files, ostrakel::PhotoOwnerKind::trip, "trip-1", std::string("trip-1"),
                          true, true, [&] { done = true; });
        QTRY_VERIFY(done);
        QCOMPARE(rig.messages.size(), std::size_t(1));
        const std::string expected =
            ostrakel::PhotoError(ostrakel::PhotoError::Kind::unsupportedType)
                .localizedDescription() +
            "\n" +
            ostrakel::PhotoError(ostrakel::PhotoError::Kind::originalTooLarge)
                .localizedDescription();
        QCOMPARE(rig.messages[0], expected);
        QVERIFY(rig.book->photoRecords().empty());

        rig.messages.clear();
        // A flag left true from the first run would end the next wait at once.
        done = false;
        rig.ui->addPhotos({rig.dir() / "missing.jpg"}, ostrakel::PhotoOwnerKind::trip, "trip-1",
                          std::nullopt, false, false, [&] { done = true; });
        QTRY_VERIFY(done);
        QVERIFY(rig.messages.empty());
    }

    void keptOriginalWithTheTripIdOfATripPart() {
        PhotoRig rig;
        const std::string jpeg = pictureJpeg(50, 20, 4);
        bool done = false;
        rig.ui->addPhotos({rig.file("ticket.jpg", jpeg)}, ostrakel::PhotoOwnerKind::flight, "f-1",
                          std::string("trip-1"), true, true, [&] { done = true; });
        QTRY_VERIFY(done);
        // Added under "f-1" and found under "F-1": the lookup does not depend on the letter case
        // of the owner id.
        const auto stored = rig.book->photos(ostrakel::PhotoOwnerKind::flight, "F-1");
        QCOMPARE(int(stored.size()), 1);
        QVERIFY(stored[0].original);
        QCOMPARE(stored[0].tripId, std::optional<std::string>("trip-1"));
        QCOMPARE(stored[0].bytes, std::int64_t(jpeg.size()));
    }

    void aRunOutlivingTheModelDeliversNothing() {
        auto rig = std::make_unique<PhotoRig>();
        bool done = false;
        rig->ui->addPhotos({rig->file("a.jpg", pictureJpeg(800, 600, 1))},
                           ostrakel::PhotoOwnerKind::dive, "d", std::nullopt, false, false,
                           [&] { done = true; });
        // The model goes before the event loop has run again. The book is held by the rig, so it
        // can still be asked afterwards.
        rig->ui.reset();
        // The background work has to finish first, otherwise an unset flag could just mean that
        // the callback was still to come.
        QVERIFY(poolDrained());
        QVERIFY(!done);
        QVERIFY(rig->book->photoRecords().empty());
    }
};

TREVANOR_QT_MAIN(TripUITest)
} // namespace trevanor::tests::trip_ui_test
#include "trip_ui_test.moc"
