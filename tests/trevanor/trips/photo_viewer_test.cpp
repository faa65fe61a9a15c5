// The photo viewer: the detail line, the caption stored on submit or close and not otherwise,
// deleting after a confirmation, the only-here line and the picture or its placeholder.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/trips/photo_gallery.hpp"
#include "trevanor/trips/photo_viewer.hpp"

#include "photo_test_support.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace trevanor::tests::photo_viewer_test {

using namespace trevanor;
using namespace trevanor::tests;

// Drives the photo viewer over a rig that holds one stored photo. The viewers get a copy of the
// record, while the checks read the book again to see what was really stored. Deleting is tested
// through the gallery, which opens the viewer and has to let go of it afterwards. Confirmation,
// picture and clean-up arrive through the event loop, so those checks wait; what must happen at
// once is checked without waiting.
class PhotoViewerTest : public QObject {
    Q_OBJECT

private slots:
    void detailLineShowsOnlyWhatTheRecordHolds() {
        PhotoRig rig;
        auto record = rig.photo("dive-1", 1, 1000);
        {
            PhotoViewer viewer(*rig.ui, record);
            const QStringList parts = viewer.details();
            // With no date, no kept original and no position, the part with the picture size is
            // all that remains.
            QCOMPARE(parts.size(), 1);
            QVERIFY(parts[0].startsWith("320×240 · "));
        }
        // A latitude alone is no position, so the line stays at one part until the longitude is
        // set too. These edits touch the local copy, not the book.
        record.latitude = 28.5;
        {
            PhotoViewer viewer(*rig.ui, record);
            QCOMPARE(viewer.details().size(), 1);
        }
        record.longitude = 34.51234567;
        record.original = true;
        // Milliseconds since 1970: 6 May 2024, 07:20:30 UTC, which falls in 2024 in any time zone.
        record.takenAt = 1'714'980'030'000;
        PhotoViewer viewer(*rig.ui, record);
        const QStringList parts = viewer.details();
        // The order is date, size, original, position. Coordinates are rounded to five decimals,
        // so 34.51234567 reads 34.51235 and 28.5 is padded to 28.50000.
        QCOMPARE(parts.size(), 4);
        QVERIFY(parts[0].startsWith(QString::fromStdString(
            ostrakel::I18n::text(ostrakel::TripText::photoTaken, std::string()))));
        QVERIFY(parts[0].contains("2024"));
        QCOMPARE(parts[2], QString::fromStdString(
                               ostrakel::I18n::text(ostrakel::TripText::photoKeepOriginal)));
        QCOMPARE(parts[3], QString("28.50000, 34.51235"));
    }

    void captionIsStoredOnSubmitAndOnCloseOnlyWhenChanged() {
        PhotoRig rig;
        const auto record = rig.photo("dive-1", 1, 1000);
        int notices = 0;
        // Counts the book's photo changes: closing with an untouched caption must cause none, not
        // even by writing the same text again.
        rig.book->setOnPhotoChange([&] { ++notices; });
        {
            PhotoViewer viewer(*rig.ui, record);
            viewer.show();
            viewer.closeStoring();
            QCOMPARE(notices, 0);
            QCOMPARE(viewer.result(), int(QDialog::Accepted));
        }
        PhotoViewer viewer(*rig.ui, record);
        viewer.show();
        viewer.setCaption("Wreck of the Thistlegorm");
        QTest::keyClick(viewer.findChild<QWidget*>("photo-caption"), Qt::Key_Return);
        QCOMPARE(rig.book->photos(ostrakel::PhotoOwnerKind::dive, "dive-1")[0].caption,
                 std::string("Wreck of the Thistlegorm"));
        // Return can also press a default button in a QDialog; that the viewer is still open shows
        // the key did no more than submit.
        QVERIFY(viewer.isVisible());
        viewer.setCaption("Thistlegorm, hold 2");
        viewer.findChild<QPushButton*>("photo-close")->click();
        QVERIFY(!viewer.isVisible());
        QCOMPARE(rig.book->photos(ostrakel::PhotoOwnerKind::dive, "dive-1")[0].caption,
                 std::string("Thistlegorm, hold 2"));
        // Closing any other way stores nothing.
        PhotoViewer other(*rig.ui, record);
        other.show();
        other.setCaption("never stored");
        // reject is also what Escape leads to in a QDialog, so this covers leaving by the
        // keyboard.
        other.reject();
        QCOMPARE(rig.book->photos(ostrakel::PhotoOwnerKind::dive, "dive-1")[0].caption,
                 std::string("Thistlegorm, hold 2"));
    }

    void deletingAsksFirst() {
        PhotoRig rig;
        const auto record = rig.photo("dive-1", 1, 1000);
        PhotoGallery gallery(*rig.ui, ostrakel::PhotoOwnerKind::dive, "dive-1", std::nullopt);
        gallery.show();
        gallery.view(record);
        auto* viewer = gallery.viewer();
        QVERIFY(viewer);
        viewer->findChild<QPushButton*>("photo-delete")->click();
        QTRY_VERIFY(viewer->confirmation() && viewer->confirmation()->isVisible());
        viewer->confirmation()->findChild<QPushButton*>("photo-delete-no")->click();
        // The declined question has to be gone before askDelete is called again, or the wait below
        // could be met by the old one.
        QTRY_VERIFY(!viewer->confirmation());
        QCOMPARE(rig.book->photoRecords().size(), std::size_t(1));
        QVERIFY(viewer->isVisible());

        viewer->askDelete();
        QTRY_VERIFY(viewer->confirmation() && viewer->confirmation()->isVisible());
        viewer->confirmation()->findChild<QPushButton*>("photo-delete-yes")->click();
        // The record goes with the click itself, while the viewer and the thumbnail are taken down
        // later. The viewer pointer must not be used from here on.
        QVERIFY(rig.book->photoRecords().empty());
        QTRY_VERIFY(gallery.viewer() == nullptr);
        QTRY_VERIFY(gallery.thumbs().empty());
        // The local copy of the record still yields the path, which shows that the file was
        // deleted along with the record.
        QVERIFY(!std::filesystem::exists(*rig.book->url(record)));
    }

    void onlyHereLineWhileSignedInForAPhotoThatDoesNotSync() {
        PhotoRig rig;
        const auto record = rig.photo("dive-1", 1, 1000);
        rig.book->setPrefs({.syncPhotos = false, .syncSitePhotos = false});
        // The line needs both conditions. Sync off and signed out hides it, sync off and signed in
        // shows it, and sync on while signed in hides it again. A new viewer is built for each
        // state.
        QVERIFY(!PhotoViewer(*rig.ui, record).onlyHereShown());
        rig.signedIn = true;
        QVERIFY(PhotoViewer(*rig.ui, record).onlyHereShown());
        rig.book->setPrefs({.syncPhotos = true, .syncSitePhotos = false});
        QVERIFY(!PhotoViewer(*rig.ui, record).onlyHereShown());
    }

    void pictureOrThePlaceholderOfAMissingFile() {
        PhotoRig rig;
        const auto record = rig.photo("dive-1", 1, 1000);
        {
            PhotoViewer viewer(*rig.ui, record);
            viewer.show();
            QTRY_VERIFY(viewer.hasImage());
        }
        // Removes the file behind the book's back; the record stays, so the viewer has a photo
        // without a picture.
        std::filesystem::remove(*rig.book->url(record));
        PhotoViewer viewer(*rig.ui, record);
        viewer.show();
        QVERIFY(viewer.findChild<QWidget*>("photo-not-downloaded")->isVisible());
        // Loading has to be finished before the next check, otherwise a missing image could just
        // mean that it had not arrived yet.
        QVERIFY(poolDrained());
        QVERIFY(!viewer.hasImage());
        // Caption and delete still work.
        viewer.setCaption("later");
        viewer.submitCaption();
        QCOMPARE(rig.book->photoRecords()[0].caption, std::string("later"));
    }
};

TREVANOR_QT_MAIN(PhotoViewerTest)
} // namespace trevanor::tests::photo_viewer_test
#include "photo_viewer_test.moc"
