// The atlas previews: an image pinned with its digest loads once shown and stays; refused or
// broken bytes leave the tint and are tried again on the next show.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_thumb.hpp"

#include "ostrakel/atlas/vizu_atlas_images.hpp"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_atlas_thumb_test {

using trevanor::VizuAtlasImageSource;
using trevanor::VizuAtlasPlanThumb;
using trevanor::VizuAtlasThumb;
using trevanor::detail::VizuAtlasPreview;

namespace {

// The PNG is made in memory, so the test needs no image file of its own. PNG is lossless and the
// fill is uniform, so the exact colour can be compared after loading. The 8 by 6 size comes back
// in the size check.
QByteArray pngBytes(QColor colour) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The length is passed along because PNG data contains zero bytes, which would cut a plain C
// string short.
std::string digest(const QByteArray& bytes) {
    return ostrakel::VizuAtlas::sha256Hex(std::string_view(bytes.constData(), bytes.size()));
}

// The file closes when the function returns, so the bytes are on disk before the caller shows a
// preview. QVERIFY returns from this helper only, which is why it has to be void.
void write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ostrakel::VizuAtlasScheme scheme(std::string file, std::string sha) {
    ostrakel::VizuAtlasScheme s;
    s.id = "map-1";
    s.file = std::move(file);
    s.sha256 = std::move(sha);
    return s;
}

/// Shows the preview and lets its load run.
void showAndSettle(VizuAtlasPreview& preview) {
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    // The second pass gives work that was queued during the first a chance to run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class VizuAtlasThumbTest : public QObject {
    Q_OBJECT
private slots:
    void pinnedImagesLoadOnceShownAndStay() {
        QTemporaryDir dir;
        const QByteArray png = pngBytes(Qt::red);
        write(dir, "scheme-a.png", png);
        write(dir, "plan-a.png", png);
        // The first pin table serves scheme images and the second plan images. Each file is pinned
        // in one table only, so a preview that looked in the other table would find nothing.
        const VizuAtlasImageSource source{ostrakel::ResourceBundle(dir.path().toStdString()),
                                          {{"scheme-a.png", digest(png)}},
                                          {{"plan-a.png", digest(png)}}};
        VizuAtlasThumb thumb(scheme("scheme-a.png", digest(png)), source);
        VizuAtlasPlanThumb plan("plan-a.png", source);
        QVERIFY(thumb.image().isNull()); // nothing is read before the preview is shown
        QCOMPARE(thumb.sizeHint(), QSize(96, 72));
        // The casts give both elements one pointer type, which the initializer list needs.
        for (VizuAtlasPreview* preview :
             {static_cast<VizuAtlasPreview*>(&thumb), static_cast<VizuAtlasPreview*>(&plan)}) {
            preview->resize(96, 72);
            showAndSettle(*preview);
            // The event loop keeps running until the image arrives or the wait times out, so the
            // load may take longer than the passes in showAndSettle.
            QTRY_VERIFY(!preview->image().isNull());
            QCOMPARE(preview->image().size(), QSize(8, 6));
            // Kept while the view lives: gone bytes are not read again.
            preview->hide();
            // With the file gone, a second read could not succeed, so an image after the next show
            // must be the one already held.
            QFile::remove(dir.filePath(preview == &thumb ? "scheme-a.png" : "plan-a.png"));
            showAndSettle(*preview);
            QVERIFY(!preview->image().isNull());
            // The image fills the middle; the rounded corner keeps the window's own colour.
            const QImage shot = preview->grab().toImage();
            // The point (48, 36) is the middle of 96 by 72. That size is the 8 by 6 image enlarged
            // 12 times, so both have the same proportions.
            QCOMPARE(shot.pixelColor(48, 36), QColor(Qt::red));
            QVERIFY(shot.pixelColor(0, 0) != QColor(Qt::red));
        }
    }

    void refusedBytesLeaveTheTintAndAreTriedAgain() {
        QTemporaryDir dir;
        const QByteArray png = pngBytes(Qt::blue);
        const QByteArray other = pngBytes(Qt::green);
        // The cases pin this text with its own correct digest, so the digest check passes and only
        // the decoding can refuse it.
        const QByteArray garbage("not an image at all");
        write(dir, "good.png", png);
        write(dir, "garbage.png", garbage);
        using Pins = ostrakel::VizuAtlas::ImagePins;
        struct Case {
            const char* name;
            std::string file;
            std::string schemeSha; ///< empty: a plan preview
            Pins pins;
        };
        // A scheme has two digests to agree on, its own and the pin. In the second case the file
        // matches the pin but the scheme names another digest; in the third the scheme and the pin
        // agree but the file differs.
        const Case cases[] = {
            {"scheme not pinned", "good.png", digest(png), {}},
            {"scheme pinned with another digest",
             "good.png",
             digest(other),
             {{"good.png", digest(png)}}},
            {"scheme bytes unlike the pin",
             "good.png",
             digest(other),
             {{"good.png", digest(other)}}},
            {"scheme not an image",
             "garbage.png",
             digest(garbage),
             {{"garbage.png", digest(garbage)}}},
            {"scheme outside the folder",
             "../good.png",
             digest(png),
             {{"../good.png", digest(png)}}},
            {"plan not pinned", "good.png", "", {}},
            {"plan bytes unlike the pin", "good.png", "", {{"good.png", digest(other)}}},
            {"plan not an image", "garbage.png", "", {{"garbage.png", digest(garbage)}}},
            {"plan without an extension", "good", "", {{"good", digest(png)}}},
        };
        for (const auto& c : cases) {
            // The same pins fill both tables, so a case needs one table whichever kind of preview
            // it builds.
            const VizuAtlasImageSource source{ostrakel::ResourceBundle(dir.path().toStdString()),
                                              c.pins, c.pins};
            std::unique_ptr<VizuAtlasPreview> preview;
            if (c.schemeSha.empty()) {
                preview = std::make_unique<VizuAtlasPlanThumb>(c.file, source);
            } else {
                preview = std::make_unique<VizuAtlasThumb>(scheme(c.file, c.schemeSha), source);
            }
            preview->resize(96, 72);
            showAndSettle(*preview);
            QVERIFY2(preview->image().isNull(), c.name);
            const QImage shot = preview->grab().toImage();
            // good.png is blue, so a blue middle would mean that refused bytes were drawn after
            // all.
            QVERIFY2(shot.pixelColor(48, 36) != QColor(Qt::blue), c.name);
        }

        // A file that turns up later is read on the next show.
        const VizuAtlasImageSource later{
            ostrakel::ResourceBundle(dir.path().toStdString()), {{"later.png", digest(png)}}, {}};
        // The pin and the scheme already agree on the digest, so the missing file is the one thing
        // that stops the first load.
        VizuAtlasThumb thumb(scheme("later.png", digest(png)), later);
        showAndSettle(thumb);
        QVERIFY(thumb.image().isNull());
        // Showing a widget that is already visible sends no new show event, so it has to be hidden
        // before it can be shown again.
        thumb.hide();
        write(dir, "later.png", png);
        showAndSettle(thumb);
        QTRY_VERIFY(!thumb.image().isNull());
    }
};

TREVANOR_QT_MAIN(VizuAtlasThumbTest)
} // namespace trevanor::tests::vizu_atlas_thumb_test
#include "vizu_atlas_thumb_test.moc"
