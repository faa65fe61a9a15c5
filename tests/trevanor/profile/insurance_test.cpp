// Insurance policies: storing with scans at Save, deleting with the scan, which scans open, the
// editor's rules and recognition, and the tab's roads.
#include "tests/support/gate.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/profile/insurance_editor.hpp"
#include "trevanor/profile/insurance_tab.hpp"
#include "trevanor/state/store_insurance.hpp"
#include "trevanor/state/store_scans.hpp"

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <fstream>

namespace trevanor::tests::insurance_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::InsurancePolicy;

namespace {

// Stands in for the real recognizer: it ignores the picture and hands back the text it was built
// with, so a test decides exactly which fields can be found. With hang set it blocks instead,
// which lets a test catch the editor in the middle of recognition.
class PolicyRecognizer final : public ostrakel::TextRecognizer {
public:
    explicit PolicyRecognizer(std::string text, bool hang = false)
        : text_(std::move(text)), hang_(hang) {}
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken& token) override {
        // The gate is a temporary made on this line, so no other thread can get at it to open it.
        if (hang_) {
            // Never opened: only the cancel ends the wait.
            ostrakel::tests::Gate().wait(token.stopToken());
            // Leaves by exception once the wait is over, so a cancelled run does not go on to
            // return its text.
            token.throwIfCancelled();
        }
        return text_;
    }

private:
    std::string text_;
    bool hang_;
};

std::shared_ptr<ostrakel::TextRecognizer> reading(std::string text, bool hang = false) {
    return std::make_shared<PolicyRecognizer>(std::move(text), hang);
}

// Real JPEG bytes rather than a dummy string, because an attached file is checked by its content.
std::string policyJpeg() {
    ostrakel::ImageCodec::Picture p;
    p.width = 40;
    p.height = 20;
    // Three bytes for each pixel: 40 * 20 * 3 = 2400 bytes, all 200, which gives a plain light
    // grey.
    p.rgb.assign(static_cast<std::size_t>(p.width * p.height * 3), 200);
    return ostrakel::ImageCodec::encodeJpeg(p, 90);
}

// Writes the file beside the test's data folder, not in it, so it cannot be mistaken for something
// the store wrote. The folder's own name goes in front to keep tests apart in the shared parent:
// folder "abc" and name "policy.jpg" give "abc-policy.jpg". Tests that check the original file
// name must build the same prefix. The stream closes on return, so the caller gets a complete
// file.
fs::path outside(const Folders& folders, const std::string& name, const std::string& bytes) {
    const auto path =
        folders.dir().parent_path() / (folders.dir().filename().string() + "-" + name);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

// Makes the callback of attachInsuranceFile look like a plain call by running the event loop until
// the callback has come or workBoundMs is up. An empty result means either that the file was
// refused or that the wait ran out, so tests of a refusal also look at the message where the
// wording matters.
std::optional<CertScanDraft> chosen(Store& store, const fs::path& file) {
    std::optional<CertScanDraft> out;
    bool done = false;
    store.policies().attachInsuranceFile(file, [&](std::optional<CertScanDraft> scan) {
        out = std::move(scan);
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, workBoundMs);
    return out;
}

// Call this before the step that opens the box. The timer fires from the event loop, so the click
// also arrives when the box runs a loop of its own and holds up the caller. Names are matched
// among visible top-level widgets only.
void pressWhenShown(const QString& box, const QString& button) {
    // The names are captured by value because this function has returned long before the timer
    // fires.
    QTimer::singleShot(0, [box, button] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == box && w->isVisible()) {
                if (auto* b = w->findChild<QAbstractButton*>(button)) {
                    b->click();
                    return;
                }
            }
        }
        // The box is not up yet, so another try is queued for a later turn of the event loop.
        pressWhenShown(box, button);
    });
}

// Finds a child by object name, hidden ones included. A missing widget ends the whole run with its
// name in the log, so callers use the result without a null check.
template <class W> W* part(QWidget& root, const char* name) {
    auto* w = root.findChild<W*>(QString::fromLatin1(name));
    if (w == nullptr) {
        qFatal("no widget %s", name);
    }
    return w;
}

} // namespace

// Each test makes its own Folders and Session, so policies and scan files do not carry over from
// one to the next. Store calls, the editor sheet and the tab are tried in that order.
class InsuranceTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function. Expected texts are looked up or written in
    // English, and the language is global state.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void scansReachTheFolderAtSaveAndGoWithThePolicy() {
        Folders folders;
        Session session(folders);
        InsurancePolicy first;
        first.plan = "Gold";
        // The draft holds the file's bytes in memory; saveInsurance is what puts them in the
        // folder.
        const auto scan = chosen(*session.store, outside(folders, "policy.jpg", policyJpeg()));
        QVERIFY(scan);
        // Choosing a file must leave the folder missing or empty. Existence is asked first because
        // fs::is_empty throws on a missing directory.
        QVERIFY(!fs::exists(session->scans().insuranceFiles().directory()) ||
                fs::is_empty(session->scans().insuranceFiles().directory()));
        // The last argument asks for the stored scan to be removed. It is false here, and true
        // further down where no new scan is given.
        QVERIFY(session->policies().saveInsurance(first, scan, false));
        QCOMPARE(session->message(), ostrakel::I18n::text(753));
        auto stored = session->insurance().front();
        QVERIFY(session->scans().insuranceFiles().url(stored).has_value());
        // The chosen name is kept apart from fileName, the name the scan has in the folder, and it
        // carries the prefix that outside() adds.
        QCOMPARE(stored.originalFileName,
                 std::optional<std::string>(folders.dir().filename().string() + "-policy.jpg"));

        // A second policy goes above the first; an invalid one is dropped without a word.
        InsurancePolicy second;
        second.plan = "Silver";
        session->policies().upsertInsurance(second);
        InsurancePolicy tooLong;
        // 81 digits is one more than the 80 the editor allows for a policy number.
        tooLong.policyNumber = std::string(81, '7');
        QVERIFY(!session->policies().saveInsurance(tooLong, std::nullopt, false));
        QCOMPARE(session->insurance().size(), std::size_t{2});
        QCOMPARE(session->insurance().front().plan, std::string("Silver"));
        // Read back from disk, so the count of two covers what was written and not just the list
        // in memory.
        const auto onDisk = nlohmann::json::parse(folders.read("insurance.json"));
        QCOMPARE(onDisk.size(), std::size_t{2});

        // Removing the scan at Save stamps it; deleting the policy removes its file too.
        QVERIFY(session->policies().saveInsurance(stored, std::nullopt, true));
        // Gold sits at index 1 because Silver went in above it, and saving a known policy leaves
        // it in its place.
        stored = session->insurance()[1];
        QVERIFY(!stored.fileName && stored.scanRemovedAt);
        QVERIFY(fs::is_empty(session->scans().insuranceFiles().directory()));
        // The draft still has its bytes, so it can be saved a second time. The policy needs a file
        // again, or the delete below would have none to remove.
        QVERIFY(session->policies().saveInsurance(stored, scan, false));
        stored = session->insurance()[1];
        session->policies().deleteInsurance(stored);
        QCOMPARE(session->message(), ostrakel::I18n::text(754));
        QCOMPARE(session->insurance().size(), std::size_t{1});
        QVERIFY(fs::is_empty(session->scans().insuranceFiles().directory()));
    }

    void chosenFilesAreCheckedAndStripped() {
        Folders folders;
        Session session(folders);
        // The name ends in .pdf but the content is plain text, so the refusal comes from the bytes
        // and not from the ending.
        QVERIFY(!chosen(*session.store, outside(folders, "x.pdf", "plain words, not a PDF")));
        // Only the first ten characters are compared, which leaves the rest of the message free to
        // vary.
        QVERIFY(session->message().find(ostrakel::I18n::text(614).substr(0, 10)) !=
                std::string::npos);
        // A directory is refused as well.
        QVERIFY(!chosen(*session.store, folders.dir()));
        std::string jpeg = policyJpeg();
        // Puts an Exif block right after the two-byte start marker of the JPEG. Its length field
        // 0x0010 is 16 and counts itself: 2 length bytes, 4 for "Exif", 2 zeros, 6 for "GPSPOS"
        // and 2 zeros. The explicit sizes are needed because a C string would end at the first
        // zero byte.
        jpeg.insert(2, std::string("\xFF\xE1\x00\x10", 4) + "Exif" + std::string(2, '\0') +
                           "GPSPOS" + std::string(2, '\0'));
        const auto scan = chosen(*session.store, outside(folders, "gps.jpg", jpeg));
        QVERIFY(scan);
        // The draft is already stripped here, before any Save, so the position cannot reach the
        // folder.
        QVERIFY(scan->bytes->find("GPSPOS") == std::string::npos);
    }

    void onlyThePolicysOwnScanOpens() {
        Folders folders;
        Session session(folders);
        InsurancePolicy policy;
        const std::string id = policy.id.text();
        // An ofstream does not create directories, so the folder has to exist before the cases
        // write into it.
        fs::create_directories(session->scans().insuranceFiles().directory());
        struct Case {
            const char* name;
            std::string fileName;
            bool writeIt;
        };
        // The file names vary around the policy's own id: right name but no file, right id with a
        // wrong ending, a right ending under another id, and a path that leaves the folder.
        const Case cases[] = {
            {"missing file", id + ".pdf", false},
            {"another type", id + ".txt", true},
            {"another policy's scan", InsurancePolicy{}.id.text() + ".pdf", true},
            {"climbing out", "../" + id + ".pdf", false},
        };
        for (const auto& c : cases) {
            // These files really exist and start like a PDF, so their refusal cannot be put down
            // to a missing file.
            if (c.writeIt) {
                std::ofstream(session->scans().insuranceFiles().directory() / c.fileName)
                    << "%PDF-1.4";
            }
            auto p = policy;
            p.fileName = c.fileName;
            p.fileType = ostrakel::CertificateFileType::pdf;
            session->setShowMessage(false);
            session->policies().openInsuranceFile(p);
            // Text 609 is also what the table shows for a policy without a scan. QVERIFY2 names
            // the failing case.
            QVERIFY2(session->message() == ostrakel::I18n::text(609), c.name);
        }
    }

    void editorRulesForNewPolicies() {
        Folders folders;
        Session session(folders);
        InsuranceEditor editor(*session.store, InsurancePolicy{}, reading(""));
        auto* save = part<QPushButton>(editor, "insurance.editor.save");
        QVERIFY(!part<QCheckBox>(editor, "insurance.editor.hasFrom")->isChecked());
        QVERIFY(!part<QCheckBox>(editor, "insurance.editor.hasTo")->isChecked());
        // The date is filled in even while its box is unticked, so ticking hasTo later gives an
        // end 365 days from now.
        QCOMPARE(part<QDateEdit>(editor, "insurance.editor.to")->date(),
                 QDate::currentDate().addDays(365));
        QCOMPARE(part<QLabel>(editor, "insurance.editor.title")->text(),
                 QString::fromStdString(ostrakel::I18n::text(738)));
        // Grey stands for a policy with no end date.
        QCOMPARE(part<InsuranceBadge>(editor, "insurance.badge")->colourName(),
                 QStringLiteral("#8a8a8e"));
        QVERIFY(save->isEnabled());

        struct Limit {
            const char* field;
            int allowed;
        };
        // Each field is tried at its limit and one past it: 80 characters in the number leave Save
        // enabled, 81 disable it.
        const Limit limits[] = {{"insurance.editor.providerName", 60},
                                {"insurance.editor.number", 80},
                                {"insurance.editor.phone", 40}};
        for (const auto& l : limits) {
            auto* field = part<QLineEdit>(editor, l.field);
            field->setText(QString(l.allowed, QLatin1Char('4')));
            QVERIFY2(save->isEnabled(), l.field);
            field->setText(QString(l.allowed + 1, QLatin1Char('4')));
            QVERIFY2(!save->isEnabled(), l.field);
            // Emptied again so that this field's excess does not keep Save disabled while the next
            // one is tested.
            field->clear();
        }

        // The end date drives the badge's colour.
        part<QCheckBox>(editor, "insurance.editor.hasTo")->setChecked(true);
        // The prefilled end is a year away, which is green. Ten days ahead turns the badge orange,
        // and three days past turns it red.
        QCOMPARE(part<InsuranceBadge>(editor, "insurance.badge")->colourName(),
                 QStringLiteral("#2e9e44"));
        part<QDateEdit>(editor, "insurance.editor.to")->setDate(QDate::currentDate().addDays(10));
        QCOMPARE(part<InsuranceBadge>(editor, "insurance.badge")->colourName(),
                 QStringLiteral("#e67e00"));
        part<QDateEdit>(editor, "insurance.editor.to")->setDate(QDate::currentDate().addDays(-3));
        QCOMPARE(part<InsuranceBadge>(editor, "insurance.badge")->colourName(),
                 QStringLiteral("#d12f2f"));
        // An end before the start still saves.
        part<QCheckBox>(editor, "insurance.editor.hasFrom")->setChecked(true);
        QVERIFY(save->isEnabled());

        // The typed name of another insurer stays in the record when the field hides.
        auto* provider = part<QComboBox>(editor, "insurance.editor.provider");
        provider->setCurrentIndex(2);
        part<QLineEdit>(editor, "insurance.editor.providerName")->setText(QStringLiteral("Acme"));
        part<QLineEdit>(editor, "insurance.editor.plan")->setText(QStringLiteral("Gold"));
        // The title now joins insurer and plan, replacing the text shown for an empty policy.
        QCOMPARE(part<QLabel>(editor, "insurance.editor.title")->text(),
                 QStringLiteral("Acme \u00b7 Gold"));
        provider->setCurrentIndex(0);
        // isHidden is used because the editor is never shown: isVisible would be false for every
        // field, hidden or not.
        QVERIFY(part<QLineEdit>(editor, "insurance.editor.providerName")->isHidden());
        QCOMPARE(editor.current().providerName, std::string("Acme"));
    }

    void recognitionFillsEmptyFieldsAndCancelKeepsTheStoredScan() {
        Folders folders;
        Session session(folders);
        InsurancePolicy policy;
        policy.plan = "Typed plan";
        const auto first = chosen(*session.store, outside(folders, "a.jpg", policyJpeg()));
        QVERIFY(session->policies().saveInsurance(policy, first, false));
        // The record and its bytes are copied now, as the yardstick for the comparison after
        // Cancel.
        const auto stored = session->insurance().front();
        const auto storedBytes = session->scans().insuranceFiles().contents(stored);

        // The text offers a plan that clashes with the typed one, plus a number, two dates and a
        // phone for fields that are still empty.
        auto* editor = new InsuranceEditor(
            *session.store, stored,
            reading("Plan: Gold Plus\nPolicy No.: 2024-55817\nValid from 01.01.2024 to "
                    "31.12.2030\nEmergency: +1 555 0100 200"));
        // The name says png while the bytes are JPEG, and the file is taken all the same.
        editor->attachFile(outside(folders, "b.png", policyJpeg()));
        // Reading happens in the background. The fields are looked at only after this label has
        // text, the sign that the result has arrived.
        QTRY_VERIFY(!part<QLabel>(*editor, "insurance.editor.recognized")->text().isEmpty());
        const auto now = editor->current();
        // "Gold Plus" was recognized, but the field was not empty, so the typed plan wins.
        QCOMPARE(now.plan, std::string("Typed plan"));
        QCOMPARE(now.policyNumber, std::string("2024-55817"));
        QCOMPARE(now.emergencyPhone, std::string("+1 555 0100 200"));
        QVERIFY(now.validFrom && now.validTo);
        QVERIFY(part<QCheckBox>(*editor, "insurance.editor.hasTo")->isChecked());
        QCOMPARE(part<QLabel>(*editor, "insurance.editor.scanLine")->text(),
                 QString::fromStdString(folders.dir().filename().string() + "-b.png"));
        editor->reject();
        delete editor;
        // Cancel: the stored policy and its file are as they were.
        QCOMPARE(session->insurance().front(), stored);
        QCOMPARE(session->scans().insuranceFiles().contents(stored), storedBytes);
    }

    void closingTheSheetStopsRecognition() {
        Folders folders;
        Session session(folders);
        auto* editor = new InsuranceEditor(*session.store, InsurancePolicy{}, reading("DAN", true));
        editor->attachFile(outside(folders, "c.jpg", policyJpeg()));
        // Waits until the recognizer is really at work; deleting the editor earlier would leave
        // nothing to stop.
        QTRY_VERIFY(editor->recognizing());
        delete editor;
        // The recognizer waits for a cancel and nothing else, so the pool can only drain if
        // deleting the editor cancelled it.
        QVERIFY(poolDrained());
    }

    void tableRoadsAddEditDelete() {
        Folders folders;
        Session session(folders);
        // The tab takes a function that makes recognizers, not one recognizer.
        InsuranceTab tab(*session.store, [] { return reading(""); });
        auto* body = tab.findChild<QStackedWidget*>();
        QCOMPARE(body->currentWidget()->objectName(), QStringLiteral("insurance.empty"));

        part<QPushButton>(tab, "insurance.add")->click();
        // The editor is there as soon as the click returns, so opening it does not block and the
        // test can go on to fill it in.
        QVERIFY(tab.editor());
        part<QLineEdit>(*tab.editor(), "insurance.editor.plan")->setText(QStringLiteral("Gold"));
        part<QLineEdit>(*tab.editor(), "insurance.editor.phone")
            ->setText(QStringLiteral("+7 (495) 123-45-67"));
        part<QPushButton>(*tab.editor(), "insurance.editor.save")->click();
        auto* table = part<QTableWidget>(tab, "insurance.table");
        QCOMPARE(body->currentWidget(), table);
        QCOMPARE(table->rowCount(), 1);
        auto* phone = qobject_cast<QLabel*>(table->cellWidget(0, 5));
        // The link keeps the plus sign and the digits and drops spaces, brackets and dashes.
        QCOMPARE(phone->property("telUrl").toString(), QStringLiteral("tel:+74951234567"));
        // A dash marks a value that was not entered.
        QCOMPARE(qobject_cast<QLabel*>(table->cellWidget(0, 3))->text(), QStringLiteral("\u2014"));
        QCOMPARE(qobject_cast<QLabel*>(table->cellWidget(0, 6))->text(),
                 QString::fromStdString(ostrakel::I18n::text(609)));

        // Editing and cancelling leaves the row; the trash asks first.
        tab.edit(session->insurance().front());
        part<QLineEdit>(*tab.editor(), "insurance.editor.plan")->setText(QStringLiteral("Other"));
        part<QPushButton>(*tab.editor(), "insurance.editor.cancel")->click();
        QCOMPARE(session->insurance().front().plan, std::string("Gold"));
        // Queued before askDelete, so the click is already waiting when the question appears.
        pressWhenShown(QStringLiteral("insurance.deleteConfirm"),
                       QStringLiteral("insurance.deleteConfirm.cancel"));
        tab.askDelete(session->insurance().front());
        // The first box must be gone before the second is asked for, since both have the same
        // object name and the next click is aimed by name.
        QTRY_VERIFY(!tab.findChild<QMessageBox*>(QStringLiteral("insurance.deleteConfirm")));
        QCOMPARE(session->insurance().size(), std::size_t{1});
        pressWhenShown(QStringLiteral("insurance.deleteConfirm"),
                       QStringLiteral("insurance.deleteConfirm.delete"));
        tab.askDelete(session->insurance().front());
        // Deleting the last policy also brings the tab back to its empty page.
        QTRY_VERIFY(session->insurance().empty());
        QCOMPARE(body->currentWidget()->objectName(), QStringLiteral("insurance.empty"));
    }
};

TREVANOR_QT_MAIN(InsuranceTest)
} // namespace trevanor::tests::insurance_test
#include "insurance_test.moc"
