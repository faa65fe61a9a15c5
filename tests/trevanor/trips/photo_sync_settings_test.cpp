// The photo sync block of the account settings: its switches, the cursor reset they trigger,
// and the quota, usage and refusal lines.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/trip_ui.hpp"
#include "trevanor/trips/photo_sync_settings.hpp"

#include "ostrakel/sync/photo_upload_error.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"
#include "ostrakel/trips/trip_text.hpp"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace trevanor::tests::photo_sync_settings_test {

using namespace trevanor;

namespace {

// Checks the photo sync settings block against a real trip book in a temporary folder. The tests
// click the two check boxes or write quota, usage and refusals to the book, then read the outcome
// from the widgets, found by object name, and from the book's preferences. The constructor
// forwards the book's photo changes to the model's changed signal, so a write to the book needs no
// further call. Language and sign-in are not part of the book, so after changing one of them the
// tests call refresh themselves.
struct Rig {
    // Declared first on purpose: members are destroyed in reverse, so the folder goes away after
    // the view, the model and the book that use it.
    QTemporaryDir dir;
    ostrakel::TripBook book{std::filesystem::path(dir.path().toStdString())};
    bool signedIn = true;
    int resets = 0;
    TripUI ui{book, [this] {
                  TripUI::Hooks hooks;
                  // Reads the flag at the time of the call, so a test can sign out after the model
                  // is built.
                  hooks.signedIn = [this] { return signedIn; };
                  return hooks;
              }()};
    PhotoSyncSettings view{ui, [this] { ++resets; }};

    // As the state wires it: every change of the book reaches the trip screens' model.
    Rig() {
        book.setOnPhotoChange([this] { emit ui.changed(); });
    }

    QCheckBox* photos() const { return view.findChild<QCheckBox*>("sync-photos"); }
    QCheckBox* sites() const { return view.findChild<QCheckBox*>("photoSync.sitePhotos"); }
    QLabel* label(const char* name) const { return view.findChild<QLabel*>(name); }
    // Asks isHidden, not isVisible: the view is never shown here, and isVisible would be false for
    // all its labels.
    bool shown(const char* name) const { return !label(name)->isHidden(); }
};

} // namespace

class PhotoSyncSettingsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void switchesResetTheCursorOnlyWhenTurningOn() {
        Rig rig;
        QVERIFY(rig.photos()->isChecked());
        QVERIFY(!rig.sites()->isChecked());
        // The steps share one rig and must run in this order: a click flips what the step before
        // left, and resets is the running total, not the count of that step.
        const struct {
            const char* name;
            bool photos;
            int resets;
        } steps[] = {
            {"photos off", true, 0},
            {"photos on", true, 1},
            {"sites on", false, 2},
            {"sites off", false, 2},
        };
        for (const auto& step : steps) {
            QCheckBox* box = step.photos ? rig.photos() : rig.sites();
            QVERIFY2(box->isEnabled(), step.name);
            box->click();
            QVERIFY2(rig.resets == step.resets, step.name);
        }
        QCOMPARE(rig.book.prefs(), (ostrakel::PhotoSync::Prefs{true, false}));
        // The stored switches outlive the book.
        QCOMPARE(ostrakel::TripBook(rig.book.photoStore().directory().parent_path()).prefs(),
                 (ostrakel::PhotoSync::Prefs{true, false}));
    }

    void siteSwitchWaitsForPhotoSync() {
        Rig rig;
        rig.sites()->click();
        // This click turns photo sync off, since it starts on. The site box is then disabled but
        // keeps its tick, so the choice returns with photo sync.
        rig.photos()->click();
        QVERIFY(!rig.sites()->isEnabled());
        QVERIFY(rig.sites()->isChecked());
        rig.photos()->click();
        QVERIFY(rig.sites()->isEnabled());
        QVERIFY(rig.sites()->isChecked());
    }

    void linesFollowTheAccount() {
        Rig rig;
        rig.book.setQuotaMb(2000);
        QVERIFY(rig.label("photoSync.photosNote")->text().contains("2000"));
        QVERIFY(!rig.shown("photo-usage"));
        QVERIFY(!rig.shown("photoSync.quotaError"));
        QVERIFY(!rig.shown("photoSync.signIn"));

        // 1'572'864 bytes are 1.5 times 1'048'576. The usage line gives the used amount with a
        // decimal, 1.5, and the quota as a whole number, 2. That 2 also replaces the 2000 set
        // above in the note.
        rig.book.setUsage(ostrakel::PhotoUsage{1'572'864, 1'572'864, std::nullopt, 3});
        QVERIFY(rig.shown("photo-usage"));
        QCOMPARE(rig.label("photo-usage")->text().toStdString(),
                 ostrakel::I18n::text(ostrakel::TripText::photoUsage, "1.5", 2));
        // One figure for the quota: the account's, in the note as in the usage line.
        QCOMPARE(rig.label("photoSync.photosNote")->text().toStdString(),
                 ostrakel::I18n::text(ostrakel::TripText::syncPhotosNote, 2));
        ostrakel::I18n::setLanguage("de");
        rig.view.refresh();
        QCOMPARE(rig.label("photo-usage")->text().toStdString(),
                 ostrakel::I18n::text(ostrakel::TripText::photoUsage, "1,5", 2));
        ostrakel::I18n::setLanguage("en");

        const struct {
            const char* name;
            ostrakel::PhotoUploadError refusal;
            std::string text;
        } refusals[] = {
            {"too large", ostrakel::PhotoUploadError::tooLarge(),
             ostrakel::I18n::text(ostrakel::TripText::photoTooLarge, 10)},
            {"quota", ostrakel::PhotoUploadError::quotaExceeded(3 * 1'048'576, 500 * 1'048'576),
             ostrakel::I18n::text(ostrakel::TripText::photoQuota, 3, 500)},
        };
        // Both refusals go to the same rig, so the second text has to replace the first. The quota
        // case passes bytes and must read 3 and 500; the size case passes no figure and must still
        // read 10.
        for (const auto& r : refusals) {
            ostrakel::TripBook::FileRun run;
            run.result.quota = r.refusal;
            rig.book.filesDone(run);
            QVERIFY2(rig.shown("photoSync.quotaError"), r.name);
            QVERIFY2(rig.label("photoSync.quotaError")->text().toStdString() == r.text, r.name);
        }

        // The picture is taken before signing out, while the usage and refusal lines are both on
        // view.
        rig.view.resize(420, rig.view.sizeHint().height());
        const QString shots = QDir::currentPath() + "/photo_sync_settings_snapshots";
        QDir().mkpath(shots);
        QVERIFY(rig.view.grab().save(shots + "/signed_in.png"));

        // Usage and refusal are not cleared from the book here; being signed out is enough to hide
        // their lines.
        rig.signedIn = false;
        rig.view.refresh();
        QVERIFY(!rig.shown("photo-usage"));
        QVERIFY(!rig.shown("photoSync.quotaError"));
        QVERIFY(rig.shown("photoSync.signIn"));
        // Signed out, the switches still work.
        rig.photos()->click();
        QCOMPARE(rig.book.prefs().syncPhotos, false);
    }
};

TREVANOR_QT_MAIN(PhotoSyncSettingsTest)
} // namespace trevanor::tests::photo_sync_settings_test
#include "photo_sync_settings_test.moc"
