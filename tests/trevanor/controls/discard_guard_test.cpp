// Every editing sheet holding typed work asks inside it before Ctrl+Q, Cancel or Escape throws
// the work away; one with nothing typed closes at once.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/cards/vizu_card_form_sheet.hpp"
#include "trevanor/cards/vizu_card_sheets.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/cave/profiles/vizu_share_sheet.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/controls/discard_guard.hpp"
#include "trevanor/log/garmin_sheet.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/profile/insurance_editor.hpp"
#include "trevanor/profile/kit_editor.hpp"
#include "trevanor/sites/site_sheets.hpp"
#include "trevanor/state/photo_plan_host.hpp"
#include "trevanor/state/store_caves.hpp"
#include "trevanor/state/store_photo_plan.hpp"
#include "trevanor/state/store_trips.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "ostrakel/cave/survey/vizu_profile.hpp"
#include "ostrakel/model/equipment_kit.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <QDirIterator>
#include <QFile>

#include <functional>

namespace trevanor::tests::discard_guard_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// One row of the table: name labels a failure, make builds the sheet without opening it, and field
// is the object name of the input the test types into. That input has to start empty or fully
// selected, because the test later compares its whole text with what it typed.
struct Kind {
    const char* name;
    // The result is taken as QDialog so that differing sheet types fit one signature. A null
    // result means the setup failed, and the caller turns that into a failure carrying the row's
    // name.
    std::function<QDialog*(Store& store, QWidget* parent)> make;
    const char* field;
};

// The factories capture nothing, so whatever a sheet needs is built inside its lambda or comes
// from the store passed in. The test can therefore call the same factory twice, each time against
// a new store.
std::vector<Kind> kinds() {
    return {
        {"site",
         [](Store&, QWidget* parent) {
             return new SiteEditor(
                 ostrakel::DiveSite{}, [](const auto&) {}, parent);
         },
         "siteEditor.name"},
        {"centre",
         [](Store&, QWidget* parent) {
             return new CenterEditor(
                 ostrakel::DiveCenter{}, [](const auto&) {}, parent);
         },
         "centerEditor.name"},
        {"trip",
         [](Store& store, QWidget* parent) {
             // The trip is handed straight to the editor; this row puts no trip into the store.
             ostrakel::Trip trip;
             trip.id = "t";
             return new TripEditor(store.trips().tripUI(), trip, {}, parent);
         },
         "trip-name"},
        {"flight",
         [](Store& store, QWidget* parent) {
             return new FlightEditor(store.trips().tripUI(), "t", ostrakel::Flight{}, true, parent);
         },
         "flight-airline"},
        {"transfer",
         [](Store& store, QWidget* parent) {
             return new TransferEditor(store.trips().tripUI(), "t", ostrakel::Transfer{}, true,
                                       parent);
         },
         "transfer-provider"},
        {"stay",
         [](Store& store, QWidget* parent) {
             return new StayEditor(store.trips().tripUI(), "t", ostrakel::Stay{}, true, parent);
         },
         "stay-name"},
        {"certification",
         [](Store& store, QWidget* parent) {
             return new CertificationEditor(store, ostrakel::DiverCertification{}, nullptr, parent);
         },
         "cert.editor.number"},
        {"insurance",
         [](Store& store, QWidget* parent) {
             return new InsuranceEditor(store, ostrakel::InsurancePolicy{}, nullptr, parent);
         },
         "insurance.editor.number"},
        {"kit",
         [](Store&, QWidget* parent) {
             // The kit starts from the sample technical plan, so the untouched pass also shows
             // that contents the editor was opened with do not count as typed work.
             auto kit = ostrakel::EquipmentKit::captured(ostrakel::PlanInput::sampleTech());
             kit.id = ostrakel::Uuid::random();
             return new KitEditor(
                 KitDraft{kit, false}, [](const auto&, bool) {}, parent);
         },
         "kit.editor.name"},
        // A sign-in typed and not sent: the address alone, or the password alone, is work.
        {"garmin e-mail",
         [](Store& store, QWidget* parent) { return new GarminSheet(store, parent); },
         "garminEmail"},
        {"garmin password",
         [](Store& store, QWidget* parent) { return new GarminSheet(store, parent); },
         "garminPassword"},
        {"own place",
         [](Store& store, QWidget* parent) {
             return new OwnPlaceSheet(store, ostrakel::PlaceCapture::Kind::site, "", {}, {},
                                      nullptr, parent);
         },
         "ownPlaceName"},
        {"own place position",
         [](Store& store, QWidget* parent) {
             // The name "Cueva" is given at opening, so the untouched pass must not take it for
             // typed work. In the typed pass "Blue 7" goes into the coordinates field, where it is
             // no position at all; the guard has to count the raw text, not a parsed value.
             return new OwnPlaceSheet(store, ostrakel::PlaceCapture::Kind::vizu, "Cueva", {}, {},
                                      nullptr, parent);
         },
         "ownPlaceCoords"},
        {"cave card",
         [](Store& store, QWidget* parent) {
             return new VizuCardFormSheet(store, VizuCardFormRequest{}, parent);
         },
         "vizuCard.form.name"},
        {"cave card report",
         [](Store& store, QWidget* parent) {
             ostrakel::VizuCard card;
             card.id = "Card01";
             return new VizuCardReportSheet(
                 store, card, [](const std::string&) {}, parent);
         },
         "vizuCard.report.reason"},
        {"cave share",
         [](Store& store, QWidget* parent) {
             // The share sheet receives only the id "cave", so a profile with that id must be in
             // the store first. Two stations and one leg make it up: the entrance at 0 m distance
             // and 6 m depth, the end at 100 m and 12 m, joined by a leg of 100 m.
             ostrakel::VizuProfile profile;
             profile.id = "cave";
             profile.name = "Cave";
             ostrakel::VizuStation entrance;
             entrance.id = "0";
             entrance.depthM = 6;
             entrance.distanceM = 0;
             entrance.entrance = true;
             ostrakel::VizuStation end;
             end.id = "1";
             end.depthM = 12;
             end.distanceM = 100;
             profile.stations = {entrance, end};
             profile.legs = {ostrakel::VizuLeg{.from = "0", .to = "1", .lengthM = 100}};
             if (!store.caves().upsertVizuProfile(profile)) {
                 // The cast gives both returns of the lambda the same type, which return type
                 // deduction demands. The null pointer ends in the caller's check of the sheet.
                 return static_cast<VizuShareSheet*>(nullptr);
             }
             return new VizuShareSheet(store, "cave", parent);
         },
         "vizuShare.author"},
    };
}

// Reads the text back from either kind of input the table names. Another widget type yields an
// empty string, which fails the later comparison instead of passing unnoticed.
QString typedText(const QWidget* field) {
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        return line->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field)) {
        return plain->toPlainText();
    }
    return {};
}

} // namespace

class DiscardGuardTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. The sheets and the lookup of the Cancel caption then read
    // their texts in the same language.
    void init() { ostrakel::I18n::setLanguage("en"); }
    // Runs once, ahead of the first init(): the key handler belongs to the application object,
    // which outlives the single tests.
    void initTestCase() { WindowKeys::install(*QCoreApplication::instance()); }
    // Replaces the callback set during the tests with an empty one once they have all run.
    void cleanupTestCase() { WindowKeys::setEndApp({}); }

    // Takes each kind through two passes. Untouched, one Ctrl+Q must close the sheet and end the
    // application. Typed, Ctrl+Q must ask, the keep answer must leave all as it was, and Cancel
    // followed by Discard must close the sheet alone.
    void ctrlQAsksBeforeTypedWorkIsLost() {
        for (const auto& kind : kinds()) {
            for (const bool typed : {true, false}) {
                const QByteArray where = QByteArray(kind.name) + (typed ? " typed" : " untouched");
                // New folders and a new session for each pass keep one sheet's data from another,
                // and the file search at the end sees only what this pass wrote. The folders are
                // declared first so that they outlive the session using them.
                Folders folders;
                Session session(folders);
                int ended = 0;
                // Counts the requests to end the application instead of quitting, which would stop
                // the test run.
                WindowKeys::setEndApp([&] { ++ended; });
                QMainWindow main;
                main.resize(1000, 800);
                main.show();
                QVERIFY(QTest::qWaitForWindowExposed(&main));
                // The guarded pointer turns null when the dialog is destroyed, and that is how the
                // test sees that a sheet has closed.
                QPointer<QDialog> sheet = kind.make(*session.store, &main);
                QVERIFY2(sheet, where.constData());
                // Without this a closed sheet would only be hidden, still owned by the main
                // window, and the waits for a null pointer would time out.
                sheet->setAttribute(Qt::WA_DeleteOnClose);
                sheet->setWindowModality(Qt::WindowModal);
                // Unlike exec(), open() returns at once, so the test can go on to send keys.
                sheet->open();
                QVERIFY2(QTest::qWaitForWindowExposed(sheet), where.constData());
                // Looked up as a plain QWidget because the input may be a line edit or a plain
                // text edit; typedText() tells them apart.
                auto* field = sheet->findChild<QWidget*>(QString::fromLatin1(kind.field));
                QVERIFY2(field, where.constData());
                sheet->activateWindow();
                field->setFocus();
                if (!typed) {
                    // Nothing typed, nothing to lose: the sheet and the application close.
                    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
                    // Deletion on close is deferred to the event loop, so the pointer turns null
                    // only after some events have run.
                    QTRY_VERIFY2(!sheet, where.constData());
                    QTRY_COMPARE(ended, 1);
                    continue;
                }
                // Real key events mark a line edit as modified, which setText() would not do.
                QTest::keyClicks(field, QStringLiteral("Blue 7"));
                QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
                // Looks the question up afresh on each call, since it comes and goes, and gives
                // null once the sheet itself is gone.
                const auto question = [&] {
                    return sheet ? sheet->findChild<InlineQuestion*>(QStringLiteral("discardAsk"))
                                 : nullptr;
                };
                // Checked without waiting: the question must already stand when the key event
                // returns.
                QVERIFY2(question() && question()->isVisible(), where.constData());
                QVERIFY2(sheet->isVisible() && main.isVisible(), where.constData());
                QCOMPARE(ended, 0);
                // The answer holding the focus keeps the typed work, Return included: it never
                // reaches the sheet's own default button.
                QCOMPARE(sheet->focusWidget()->objectName(), QStringLiteral("discardAsk.keep"));
                QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
                // The lookup also finds hidden children, so a null result means the question has
                // been destroyed, not just put out of sight.
                QTRY_VERIFY2(!question(), where.constData());
                QVERIFY2(sheet && sheet->isVisible() && main.isVisible(), where.constData());
                QCOMPARE(typedText(field), QStringLiteral("Blue 7"));
                QCOMPARE(ended, 0);

                // Cancel asks the same; "Discard" closes the sheet and only the sheet.
                auto* cancel = sheet->findChild<QPushButton*>(QStringLiteral("editor-cancel"));
                // For sheets that do not name their cancel button, the visible button with the
                // caption of text 579 is taken. If several match, the last one wins.
                if (cancel == nullptr) {
                    for (auto* button : sheet->findChildren<QPushButton*>()) {
                        if (button->text() == QString::fromStdString(ostrakel::I18n::text(579)) &&
                            button->isVisible()) {
                            cancel = button;
                        }
                    }
                }
                QVERIFY2(cancel, where.constData());
                cancel->click();
                // This is the second time of asking, so keeping the work once must not have
                // switched the guard off.
                QVERIFY2(question() && question()->isVisible(), where.constData());
                question()->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
                QTRY_VERIFY2(!sheet, where.constData());
                QVERIFY2(main.isVisible(), where.constData());
                // Closing through Cancel must not pass on to ending the application, unlike Ctrl+Q
                // on an untouched sheet.
                QCOMPARE(ended, 0);
                // Asking reads only whether something is typed: nothing typed is written out.
                for (const auto& folder : {folders.data.path(), folders.config.path()}) {
                    // Hidden files and subfolders are included, so that drafts or temporary files
                    // left anywhere below the data and config folders are searched too.
                    QDirIterator files(folder, QDir::Files | QDir::Hidden,
                                       QDirIterator::Subdirectories);
                    while (files.hasNext()) {
                        QFile file(files.next());
                        QVERIFY(file.open(QIODevice::ReadOnly));
                        // Compares raw bytes, so the file's format does not matter as long as the
                        // text is stored plainly. The message names the sheet and the file.
                        QVERIFY2(!file.readAll().contains("Blue 7"),
                                 (where + " " + file.fileName().toUtf8()).constData());
                    }
                }
            }
        }
    }

    // A loaded photo is work as well: the question stands inside the wizard, never as a second
    // modal box over it.
    void photoPlanAsksInsideTheWizard() {
        // With a photo, Escape and Ctrl+W must both ask; without one, Escape closes the wizard at
        // once.
        for (const bool loaded : {true, false}) {
            const char* where = loaded ? "photo loaded" : "no photo";
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            QMainWindow main;
            main.resize(1000, 800);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            std::optional<PhotoPlanPreset> preset;
            if (loaded) {
                QImage image(400, 300, QImage::Format_RGB32);
                // A plain white picture is enough, since the check turns on a photo being there
                // and not on what it shows.
                image.fill(Qt::white);
                preset = PhotoPlanPreset{image, {}};
            }
            QPointer<PhotoPlanWizard> wizard =
                new PhotoPlanWizard(session->photoPlan().photoPlanHost(), preset, &main);
            wizard->setAttribute(Qt::WA_DeleteOnClose);
            wizard->setWindowModality(Qt::WindowModal);
            wizard->open();
            QVERIFY(QTest::qWaitForWindowExposed(wizard));
            wizard->activateWindow();
            if (loaded) {
                // Waits until the model counts the photo as work; an earlier Escape could find
                // nothing to ask about.
                QTRY_VERIFY(wizard->model().hasWork());
            }
            // The focus widget is null while no child has taken the focus; the key then goes to
            // the wizard itself.
            QTest::keyClick(wizard->focusWidget() ? wizard->focusWidget() : wizard.data(),
                            Qt::Key_Escape);
            if (!loaded) {
                QTRY_VERIFY2(!wizard, where);
                continue;
            }
            // Goes through all questions of that name and returns the visible one, so a hidden one
            // cannot stand in for it.
            const auto asked = [&]() -> InlineQuestion* {
                for (auto* question : wizard->findChildren<InlineQuestion*>("discardAsk")) {
                    if (question->isVisible()) {
                        return question;
                    }
                }
                return nullptr;
            };
            QVERIFY2(asked(), where);
            // A separate message box would be the active modal widget here; the wizard still being
            // it proves that the question is part of the wizard.
            QCOMPARE(QApplication::activeModalWidget(), wizard.data());
            // Return goes to the answer holding the focus, which must keep the photo and the
            // wizard.
            QTest::keyClick(wizard->focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!asked());
            QVERIFY(wizard && wizard->isVisible());
            // Asks a second time by another key, so both the shortcut and the guard's readiness
            // after a kept answer are covered.
            QTest::keyClick(wizard->focusWidget() ? wizard->focusWidget() : wizard.data(),
                            Qt::Key_W, Qt::ControlModifier);
            QVERIFY2(asked(), where);
            asked()->findChild<QPushButton*>(QStringLiteral("discardAsk.discard"))->click();
            QTRY_VERIFY2(!wizard, where);
        }
    }
};

TREVANOR_QT_MAIN(DiscardGuardTest)

} // namespace trevanor::tests::discard_guard_test

#include "discard_guard_test.moc"
