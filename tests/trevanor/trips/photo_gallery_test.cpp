// The photo gallery: the empty box and its drop highlight, adding in runs, the grid order,
// thumbnails that load when their file is here, the only-here badge and opening the viewer.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/trips/photo_gallery.hpp"
#include "trevanor/trips/photo_thumb.hpp"
#include "trevanor/trips/photo_viewer.hpp"

#include "photo_test_support.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::photo_gallery_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Record ids in the order the gallery holds its thumbnails, so a comparison checks order as well
// as content.
std::vector<std::string> ids(const PhotoGallery& gallery) {
    std::vector<std::string> out;
    for (const auto* thumb : gallery.thumbs()) {
        out.push_back(thumb->record().id);
    }
    return out;
}

// The data has no parent and belongs to the caller; the tests hold it in a unique_ptr.
QMimeData* filesData(const std::vector<std::filesystem::path>& files) {
    auto* mime = new QMimeData;
    QList<QUrl> urls;
    for (const auto& f : files) {
        urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
    }
    mime->setUrls(urls);
    return mime;
}

} // namespace

class PhotoGalleryTest : public QObject {
    Q_OBJECT

private slots:
    // The gallery starts without photos, so the dashed box stands in place of the grid. Drag
    // events are sent to it directly, without a real pointer.
    void emptyOwnerShowsTheDashedBoxThatLightsUpUnderADrag() {
        PhotoRig rig;
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        gallery.resize(480, 300);
        gallery.show();
        auto* empty = gallery.findChild<QLabel*>("photo-empty");
        QVERIFY(empty && empty->isVisible());
        QVERIFY(empty->text().contains(
            QString::fromStdString(ostrakel::I18n::text(ostrakel::TripText::photoDrop))));
        QVERIFY(!gallery.findChild<QWidget*>("photo-grid")->isVisible());

        // The drag event keeps only a pointer to this data, so the data is declared first and
        // outlives the event.
        std::unique_ptr<QMimeData> mime(filesData({rig.file("a.jpg", "x")}));
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton,
                              Qt::NoModifier);
        // sendEvent() delivers before it returns, so the highlight can be checked on the next line
        // without waiting.
        QApplication::sendEvent(&gallery, &enter);
        QVERIFY(enter.isAccepted());
        QVERIFY(gallery.dropTargeted());
        QDragLeaveEvent leave;
        QApplication::sendEvent(&gallery, &leave);
        QVERIFY(!gallery.dropTargeted());

        // Holds text and no file URLs. The highlight is off by now, so the check after it shows
        // that such a drag does not turn it on.
        QMimeData text;
        text.setText("no files");
        QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&gallery, &other);
        QVERIFY(!gallery.dropTargeted());
    }

    void aRunAddsInOrderWhileBusyAndNewPhotosComeLast() {
        PhotoRig rig;
        // Stored before the gallery is built, so it is there from the start and has to stay first
        // once the run is done.
        const auto old = rig.photo("dive-1", 0, 1000);
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        gallery.resize(480, 400);
        gallery.show();
        QCOMPARE(ids(gallery), std::vector<std::string>{old.id});
        // Both choices are set before add(), so that they are in place when the run starts.
        gallery.keepOriginal()->setChecked(true);
        gallery.keepLocation()->setChecked(true);
        // Kept in a variable because its size is compared with the stored record further down.
        const std::string jpeg = pictureJpeg(60, 40, 2);
        // The pictures differ in width, 60 and 40, so the records' widths tell which file came
        // first.
        gallery.add({rig.file("one.jpg", jpeg), rig.file("two.jpg", pictureJpeg(40, 60, 3))});
        // Checked straight after add(), before the event loop runs again: the gallery has to be
        // busy by the time the call returns.
        QVERIFY(gallery.busy());
        QVERIFY(!gallery.addButton()->isEnabled());
        QVERIFY(gallery.findChild<QLabel*>("photo-saving")->isVisible());
        QTRY_VERIFY(!gallery.busy());
        QVERIFY(gallery.addButton()->isEnabled());
        QVERIFY(!gallery.findChild<QLabel*>("photo-saving")->isVisible());
        // The thumbnails are waited for separately, as they may appear a little after the gallery
        // stops being busy.
        QTRY_COMPARE(gallery.thumbs().size(), std::size_t(3));
        QCOMPARE(gallery.thumbs()[0]->record().id, old.id);
        QCOMPARE(gallery.thumbs()[1]->record().width, std::int64_t(60));
        QCOMPARE(gallery.thumbs()[2]->record().width, std::int64_t(40));
        QVERIFY(gallery.thumbs()[1]->record().original);
        // With the original kept, the record's byte count has to equal that of the file handed in.
        QCOMPARE(gallery.thumbs()[1]->record().bytes, std::int64_t(jpeg.size()));
        QVERIFY(rig.messages.empty());
    }

    // Two text files that cannot be added come before a good picture. The picture still has to
    // arrive, so a failure does not stop the files after it.
    void droppedFilesAreRunsOfTheirOwn() {
        PhotoRig rig;
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        gallery.show();
        std::unique_ptr<QMimeData> mime(
            filesData({rig.file("a.txt", "text"), rig.file("b.txt", "text"),
                       rig.file("c.jpg", pictureJpeg(20, 20, 1))}));
        gallery.drop(mime.get());
        QTRY_VERIFY(!gallery.busy());
        QTRY_COMPARE(gallery.thumbs().size(), std::size_t(1));
        // Two failing files, each told by its own run.
        QCOMPARE(rig.messages.size(), std::size_t(2));
        // The files have different names and the messages are equal, so the text carries nothing
        // particular to one file.
        QCOMPARE(rig.messages[0], rig.messages[1]);
    }

    void thumbnailsLoadWhenTheFileIsHereAndNameThemselves() {
        PhotoRig rig;
        auto record = rig.photo("dive-1", 1, 1000);
        const auto file = *rig.book->url(record);
        // Reads the stored file before it is removed, to put the same bytes back later. The stream
        // closes when the lambda returns, ahead of the removal.
        const std::string bytes = [&] {
            std::ifstream in(file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        std::filesystem::remove(file);
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        gallery.resize(480, 300);
        gallery.show();
        QTRY_COMPARE(gallery.thumbs().size(), std::size_t(1));
        auto* thumb = gallery.thumbs()[0];
        QVERIFY(!thumb->fileHere());
        // Once the pool is drained, a missing image means there was nothing to load, not that
        // loading was still under way.
        QVERIFY(poolDrained());
        QVERIFY(!thumb->hasImage());
        // With no caption set, the name falls back to the general word for photos.
        QCOMPARE(thumb->accessibleName(),
                 QString::fromStdString(ostrakel::I18n::text(ostrakel::TripText::photos)));

        // The file arrives: the thumbnail shows up by itself.
        QVERIFY(rig.book->photoStore().putFile(record.id, bytes));
        // Follows putFile(), so the records are read again when the file is already in place.
        rig.book->refreshPhotoRecords();
        QTRY_VERIFY(thumb->fileHere());
        QTRY_VERIFY(thumb->hasImage());

        rig.book->setCaption(record, "Nudibranch at 18 m");
        QTRY_COMPARE(thumb->accessibleName(), QString("Nudibranch at 18 m"));
        // The caption changes the existing thumbnail in place. The checks above also rely on this,
        // since they keep using the pointer taken before the file arrived.
        QCOMPARE(gallery.thumbs()[0], thumb);
    }

    // Each step builds a new gallery after changing the sign-in or the preferences, and reads the
    // badge without showing the window. The badge needs both: signed in, and photos not syncing.
    void onlyHereBadgeWhileSignedInForPhotosThatDoNotSync() {
        PhotoRig rig;
        rig.photo("dive-1", 1, 1000);
        rig.book->setPrefs({.syncPhotos = false, .syncSitePhotos = false});
        {
            PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
            QVERIFY(!gallery.thumbs()[0]->badgeShown());
        }
        rig.signedIn = true;
        {
            PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
            QVERIFY(gallery.thumbs()[0]->badgeShown());
            QCOMPARE(gallery.thumbs()[0]->toolTip(), QString::fromStdString(ostrakel::I18n::text(
                                                         ostrakel::TripText::photoOnlyHere)));
        }
        // Syncing photos is enough to drop the badge from a dive's photo, even with site photos
        // still off.
        rig.book->setPrefs({.syncPhotos = true, .syncSitePhotos = false});
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        QVERIFY(!gallery.thumbs()[0]->badgeShown());
    }

    void clickingAThumbnailOpensTheViewer() {
        PhotoRig rig;
        const auto record = rig.photo("dive-1", 1, 1000);
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        gallery.resize(480, 300);
        gallery.show();
        // The click goes to a real widget position, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        QTest::mouseClick(gallery.thumbs()[0], Qt::LeftButton);
        QTRY_VERIFY(gallery.viewer() != nullptr);
        QCOMPARE(gallery.viewer()->record().id, record.id);
        gallery.viewer()->closeStoring();
        // Closing is waited for, because the gallery may let go of its viewer only after the call
        // returns.
        QTRY_VERIFY(gallery.viewer() == nullptr);
    }
};

TREVANOR_QT_MAIN(PhotoGalleryTest)
} // namespace trevanor::tests::photo_gallery_test
#include "photo_gallery_test.moc"
