// The backdrop photo store: decoding picked files upright and reduced, the size cap, the
// stored JPEGs and their calibrations, the quarter turn.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"

#include <QBuffer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

namespace trevanor::tests::vizu_backdrop_store_test {

using namespace trevanor;
using ostrakel::Uuid;
namespace F = ostrakel::VizuBackdropFiles;
namespace fs = std::filesystem;

namespace {

const Uuid planA = *Uuid::parse("0A1B2C3D-0000-4000-8000-000000000001");

// Encodes a picture in memory, so the tests can feed the store the same kind of bytes a picked
// file would hold. The turn is written as a mark beside the pixels, which stay as they are; a
// reader has to apply it to get the upright picture.
QByteArray encoded(const QImage& image, const char* format,
                   QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setTransformation(turn);
    writer.write(image);
    return bytes;
}

QImage solid(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

// Names a folder inside the temporary directory without creating it, so the store has to make it
// when it first writes, and its removal can be checked while the directory itself still exists.
fs::path folderOf(const QTemporaryDir& dir) {
    return fs::path(dir.path().toStdString()) / "cavebackdrops";
}

} // namespace

// Each test gives a store its own temporary folder and checks pictures and calibrations through
// the store's own calls. A slot is a plan id plus a flag for one of its two views, and the tests
// use both flags to show that work on one view leaves the other alone. save starts from encoded
// bytes, store from a decoded image.
class VizuBackdropStoreTest : public QObject {
    Q_OBJECT

private slots:
    void picturesAreStoredAtMost2048PixelsOnTheLongerSide() {
        struct Case {
            const char* name;
            QSize given;
            QSize stored;
        };
        // Both sides shrink by the same factor: 4096 × 3000 is halved to 2048 × 1500, and 1000 ×
        // 4096 to 500 × 2048. A picture already within the limit is not enlarged.
        const Case cases[] = {
            {"small stays", {1000, 500}, {1000, 500}},
            {"large is reduced", {4096, 3000}, {2048, 1500}},
            {"tall is reduced", {1000, 4096}, {500, 2048}},
        };
        for (const auto& c : cases) {
            // A new folder per case, so loadImage cannot find a picture left by the case before.
            QTemporaryDir dir;
            VizuBackdropStore store(folderOf(dir));
            const auto image =
                store.save(planA, false, encoded(solid(c.given.width(), c.given.height()), "png"));
            QVERIFY2(image, c.name);
            QCOMPARE(image->size(), c.stored);
            const auto back = store.loadImage(planA, false);
            QVERIFY2(back, c.name);
            QCOMPARE(back->size(), c.stored);
        }
    }

    void aTurnedPhotoIsStoredUpright() {
        QTemporaryDir dir;
        VizuBackdropStore store(folderOf(dir));
        // Taken sideways: 300 × 200 pixels with the mark to turn it a quarter.
        const auto image = store.save(
            planA, false, encoded(solid(300, 200), "jpg", QImageIOHandler::TransformationRotate90));
        QVERIFY(image);
        QCOMPARE(image->size(), QSize(200, 300));
    }

    void theSizeCapAndNonPictures() {
        QTemporaryDir dir;
        VizuBackdropStore store(folderOf(dir));
        QByteArray atCap = encoded(solid(20, 10), "png");
        // Zeros after the end of the PNG leave it decodable, so the length can be set exactly.
        // 40,000,000 bytes are still accepted, one more is not.
        atCap.append(QByteArray(40'000'000 - atCap.size(), '\0'));
        QCOMPARE(atCap.size(), qsizetype{40'000'000});
        QVERIFY(store.save(planA, false, atCap));

        QByteArray over = atCap;
        over.append('\0');
        // A calibration is put in place before the refused save. Storing a new picture drops it,
        // so finding it afterwards shows that the refusal came before anything was changed.
        store.saveMeta(planA, true, F::Meta{});
        QVERIFY(!store.save(planA, true, over));
        QVERIFY(!store.loadImage(planA, true));
        QVERIFY(store.loadMeta(planA, true)); // nothing touched

        QVERIFY(!store.save(planA, true, QByteArray("not a picture")));
        // Empty bytes and null images give an empty result from the static helpers too.
        QVERIFY(!VizuBackdropStore::decode(QByteArray()));
        QVERIFY(!VizuBackdropStore::jpeg(QImage()));
        QVERIFY(!VizuBackdropStore::rotated(QImage()));
    }

    void aNewPictureDropsItsViewsCalibrationOnly() {
        QTemporaryDir dir;
        VizuBackdropStore store(folderOf(dir));
        const F::Meta meta{2, 0, 0, 2, 1, 1, std::nullopt};
        QVERIFY(store.store(planA, false, solid(40, 30)));
        QVERIFY(store.store(planA, true, solid(40, 30)));
        // Calibrations are saved after the pictures, because storing a picture would drop the one
        // of its view.
        store.saveMeta(planA, false, meta);
        store.saveMeta(planA, true, meta);
        QCOMPARE(store.loadMeta(planA, false), std::optional(meta));
        QVERIFY(store.store(planA, false, solid(50, 30)));
        QVERIFY(!store.loadMeta(planA, false));
        QCOMPARE(store.loadMeta(planA, true), std::optional(meta));

        // From narrow to wide: clear takes one view's picture, deleteAll what is left of the plan,
        // deleteEverything the folder itself.
        store.clear(planA, false);
        QVERIFY(!store.loadImage(planA, false));
        QVERIFY(store.loadImage(planA, true));
        store.deleteAll(planA);
        QVERIFY(!store.loadImage(planA, true));
        store.deleteEverything();
        QVERIFY(!fs::exists(folderOf(dir)));
    }

    void aQuarterTurnClockwise() {
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        // With a height of 300, a clockwise turn moves (x, y) to (299 - y, x): the red pixel at
        // (0, 299) lands on (0, 0), the blue one at (399, 0) on (299, 399). A turn the other way
        // would swap the two colours.
        image.setPixelColor(0, 299, Qt::red);  // bottom left
        image.setPixelColor(399, 0, Qt::blue); // top right
        const auto turned = VizuBackdropStore::rotated(image);
        QVERIFY(turned);
        QCOMPARE(turned->size(), QSize(300, 400));
        QCOMPARE(turned->pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(turned->pixelColor(299, 399), QColor(Qt::blue));
    }
};

TREVANOR_QT_MAIN(VizuBackdropStoreTest)
} // namespace trevanor::tests::vizu_backdrop_store_test
#include "vizu_backdrop_store_test.moc"
