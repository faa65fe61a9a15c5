// The certification cards: storing with scans at Save, the table and its roads, the editor's
// checks and text recognition, and the expired-card control.
#include "tests/support/gate.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/cert_expired_control.hpp"
#include "trevanor/certs/certificate_presentation.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/certs/certifications_view.hpp"
#include "trevanor/certs/status_badge.hpp"
#include "trevanor/state/store_cert_cards.hpp"
#include "trevanor/state/store_links.hpp"
#include "trevanor/state/store_scans.hpp"

#include "ostrakel/photos/image_codec.hpp"
#include "ostrakel/text/cert_extra_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/profile_web_text.hpp"
#include "tests/support/small_pdf.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <fstream>
#include <vector>

namespace trevanor::tests::certifications_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::DiverCertification;

namespace {

// Drives the certification cards from end to end: the store, the table view, the editor and the
// control for an expired card. A test makes its own folders, opens a session on them and puts a
// view or an editor on the session's store. What a widget shows is read by object name and
// compared with what the store or its file holds. Attaching, recognising and redrawing may finish
// later, so the tests wait, within a bound, on a sign such as the label that reports recognition.
// The helpers make files, drawn cards and recognisers with a known answer.
constexpr const char* cardId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

/// Answers every picture with the same text, or waits until cancelled.
class FixedRecognizer final : public ostrakel::TextRecognizer {
public:
    explicit FixedRecognizer(std::string text, bool hang = false)
        : text_(std::move(text)), hang_(hang) {}
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken& token) override {
        // When told to hang, the wait ends by cancellation and throwIfCancelled() then throws, so
        // the fixed text is not returned for a cancelled request. The tests for closing the sheet
        // and for the time limit rely on that.
        if (hang_) {
            // Never opened: only the cancel ends the wait.
            ostrakel::tests::Gate().wait(token.stopToken());
            token.throwIfCancelled();
        }
        return text_;
    }

private:
    std::string text_;
    bool hang_;
};

// The editor takes such a pointer directly, while the view takes a function that makes one, which
// is why the view tests wrap this call in a lambda.
std::shared_ptr<ostrakel::TextRecognizer> fixed(std::string text, bool hang = false) {
    return std::make_shared<FixedRecognizer>(std::move(text), hang);
}

// One even grey: with the default size rgb holds 40 * 20 * 3 = 2,400 bytes of value 180, three for
// each pixel. There is no text in the picture, so whatever a test reads from it comes from its
// fixed recogniser.
std::string jpegBytes(int w = 40, int h = 20) {
    ostrakel::ImageCodec::Picture p;
    p.width = w;
    p.height = h;
    p.rgb.assign(static_cast<std::size_t>(w * h * 3), 180);
    return ostrakel::ImageCodec::encodeJpeg(p, 90);
}

// The file is put beside the store's folder, not in it, so it cannot be taken for a stored scan.
// The folder's own name goes in front: folder run7 and card.jpg give run7-card.jpg, which keeps
// files of different folders apart. The stream closes on return, so the bytes are written out
// before a caller reads them.
fs::path writeFile(const Folders& folders, const std::string& name, const std::string& bytes) {
    const auto path =
        folders.dir().parent_path() / (folders.dir().filename().string() + "-" + name);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return path;
}

// Turns the store's callback into a plain result by running the event loop until the callback has
// come or the bound is over. done is kept apart from out because the scan handed over may be
// empty, and that answer has to end the wait as well.
std::optional<CertScanDraft> attached(Store& store, const fs::path& file) {
    std::optional<CertScanDraft> out;
    bool done = false;
    store.certCards().attachCertificationFile(file, [&](std::optional<CertScanDraft> scan) {
        out = std::move(scan);
        done = true;
    });
    (void)QTest::qWaitFor([&] { return done; }, workBoundMs);
    return out;
}

/// A card as a photographer would take it: printed lines on a light plastic card.
QImage drawnCard(const std::vector<const char*>& lines = {
                     "TDI", "Certification: Advanced Trimix", "Diver No: 778812",
                     "Instructor: Oleg Ivanov", "Cert date: 12.03.2024"}) {
    // The height follows the number of lines: five give 160 + 120 * 5 = 760 rows, with baselines
    // at 110, 230, 350, 470 and 590. drawText() takes y as the baseline, so the first one leaves
    // room above it for the 44 px letters.
    QImage image(1400, 160 + 120 * static_cast<int>(lines.size()), QImage::Format_RGB888);
    image.fill(QColor(235, 240, 245));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(44);
    painter.setFont(font);
    int y = 110;
    for (const char* line : lines) {
        painter.drawText(80, y, QString::fromUtf8(line));
        y += 120;
    }
    // The painter must let go of the image before it is returned and read. Ending it here does not
    // leave that to the order in which the locals are destroyed.
    painter.end();
    return image;
}

std::string jpegOf(const QImage& image) {
    ostrakel::ImageCodec::Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = image.constScanLine(y);
        // Copies width * 3 bytes from each scan line and not the buffer as a whole, because Qt
        // pads lines to a multiple of four bytes. At 1400 px a line is 4,200 bytes and has no
        // padding, but another width could have some. Three bytes for a pixel hold because the
        // image is RGB888.
        picture.rgb.insert(picture.rgb.end(), row, row + image.width() * 3);
    }
    return ostrakel::ImageCodec::encodeJpeg(picture, 92);
}

/// Recognition ends within the wait bound however loaded the machine: the real engine takes
/// seconds alone and over a minute beside other work.
bool recognized(CertificationEditor& editor) {
    // An empty label means that recognition has not reported yet. Text in it says that the attempt
    // is over, not that something was read: running into the time limit writes there as well.
    return QTest::qWaitFor(
        [&] {
            return !editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"))
                        ->text()
                        .isEmpty();
        },
        workBoundMs);
}

/// The note under a field filled from the scan; empty while the row is hidden.
QString readNote(CertificationEditor& editor, const char* field) {
    auto* note = editor.findChild<QLabel*>(QStringLiteral("cert.editor.read.") + field);
    // isVisibleTo() asks whether the note would show if the editor did, so this also works for an
    // editor that was not shown. isVisible() would be false there whatever the note's own state.
    return note != nullptr && note->isVisibleTo(&editor) ? note->text() : QString();
}

} // namespace

class CertificationsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void savingKeepsUnknownKeysAndPutsNewCardsFirst() {
        Folders folders;
        // Written before the session opens, so that the card is among those it loads. "future"
        // stands for a key this program does not know.
        folders.write("certifications.json",
                      "[{\"id\":\"" + std::string(cardId) +
                          "\",\"agency\":\"padi\",\"level\":\"Open Water\",\"future\":7}]");
        Session session(folders);
        auto cards = session->certCards().certificationCards();
        QCOMPARE(cards.size(), std::size_t{1});
        auto card = cards.front();
        card.number = "123";
        // The card keeps its id, so the stored one is replaced and not doubled: after the next add
        // there are two cards, not three.
        session->certCards().upsertCertification(card);
        DiverCertification fresh;
        fresh.level = "Nitrox";
        session->certCards().upsertCertification(fresh);
        DiverCertification tooLong;
        // A level of 121 letters is refused. The count below stays at two, and the last check of
        // the test finds the refusal as the session's message.
        tooLong.level = std::string(121, 'a');
        session->certCards().upsertCertification(tooLong);
        cards = session->certCards().certificationCards();
        QCOMPARE(cards.size(), std::size_t{2});
        QCOMPARE(cards[0].level, std::string("Nitrox"));
        QCOMPARE(cards[1].number, std::string("123"));
        // The file is read back directly, because the unknown key does not show in the cards the
        // store hands out. The new card went to index 0, so the old one is at 1, and its key has
        // to have survived the rewriting.
        const auto stored = nlohmann::json::parse(folders.read("certifications.json"));
        QCOMPARE(stored[1]["future"].get<int>(), 7);
        QCOMPARE(session->message(), ostrakel::I18n::text(616));
    }

    void scansTakeEffectAtSaveOnly() {
        Folders folders;
        Session session(folders);
        DiverCertification card;
        card.level = "Nitrox";
        const auto scan = attached(*session.store, writeFile(folders, "card.jpg", jpegBytes()));
        QVERIFY(scan);
        // Nothing is written before Save.
        QVERIFY(!fs::exists(session->scans().certFiles().directory()) ||
                fs::is_empty(session->scans().certFiles().directory()));
        // The scan is handed over as a draft, and the last argument asks for no removal. This is
        // the call that puts the file into the scan folder.
        QVERIFY(session->certCards().saveCertification(card, scan, false));
        // Read back from the store, since the scan's file names are in the stored record and not
        // in the local card. The removal below starts from this copy for the same reason.
        auto saved = session->certCards().certificationCards().front();
        QVERIFY(session->scans().certFiles().url(saved).has_value());
        QCOMPARE(saved.originalFileName,
                 std::optional<std::string>(folders.dir().filename().string() + "-card.jpg"));
        // Removing is also kept until Save; then the file goes and the removal is stamped.
        QVERIFY(session->certCards().saveCertification(saved, std::nullopt, true));
        saved = session->certCards().certificationCards().front();
        QVERIFY(!saved.fileName);
        QVERIFY(saved.scanRemovedAt);
        QVERIFY(fs::is_empty(session->scans().certFiles().directory()));
    }

    void chosenFilesAreCheckedBeforeTheyAreRead() {
        Folders folders;
        Session session(folders);
        struct Case {
            const char* name;
            std::string bytes;
            int text; // 0: accepted
        };
        const std::string pdfHead = "%PDF-1.4\n";
        // The head is 9 bytes long, so maxBytes - 9 spaces after it land exactly on the limit, and
        // one space more is the first size refused. The files are written as x.jpg although two of
        // them begin like a PDF: the contents decide, which is also why plain text under that name
        // fails.
        const Case cases[] = {
            {"limit",
             pdfHead + std::string(ostrakel::CertificateFiles::maxBytes - pdfHead.size(), ' '), 0},
            {"one byte more",
             pdfHead + std::string(ostrakel::CertificateFiles::maxBytes - pdfHead.size() + 1, ' '),
             615},
            {"named jpg, holds text", "hello, not a card at all", 614},
        };
        for (const auto& c : cases) {
            const auto scan = attached(*session.store, writeFile(folders, "x.jpg", c.bytes));
            QVERIFY2(scan.has_value() == (c.text == 0), c.name);
            if (c.text != 0) {
                // Compares the first 12 characters of the expected text, so the check does not
                // depend on how the sentence goes on.
                QVERIFY2(session->message().find(ostrakel::I18n::text(c.text, 20).substr(0, 12)) !=
                             std::string::npos,
                         c.name);
            }
        }
        // A folder and a path that does not exist must both end as "no scan".
        QVERIFY(!attached(*session.store, folders.dir()));
        QVERIFY(!attached(*session.store, folders.dir() / "missing.png"));
    }

    void photoMetadataIsStrippedBeforeStoring() {
        Folders folders;
        Session session(folders);
        std::string jpeg = jpegBytes();
        // Offset 2 is just after the JPEG start marker. The segment put there is an APP1 block
        // whose length field, 0x0010 = 16, counts itself: 2 + 4 for "Exif" + 2 zeros + 6 for
        // "GPSLAT" + 2 zeros. The marker's length 4 is given to std::string because its literal
        // contains a zero byte and would otherwise be cut there.
        jpeg.insert(2, std::string("\xFF\xE1\x00\x10", 4) + "Exif" + std::string(2, '\0') +
                           "GPSLAT" + std::string(2, '\0'));
        const auto scan = attached(*session.store, writeFile(folders, "gps.jpg", jpeg));
        QVERIFY(scan);
        QVERIFY(scan->bytes->find("GPSLAT") == std::string::npos);
    }

    void tableRoadsAddPresentAcceptDelete() {
        Folders folders;
        Session session(folders);
        CertificationsView view(*session.store, [] { return fixed(""); });
        view.resize(1100, 600);
        view.show();
        auto* body = view.findChild<QWidget*>(QStringLiteral("cert.empty"));
        QVERIFY(body->isVisible());
        // An empty list is no success: its title carries no tick.
        QStringList said;
        for (const auto* label : body->findChildren<QLabel*>()) {
            said << label->text();
        }
        QVERIFY2(said.contains(QString::fromStdString(ostrakel::I18n::text(592))),
                 qPrintable(said.join(QStringLiteral(" | "))));
        view.findChild<QPushButton*>(QStringLiteral("cert.add"))->click();
        QTRY_VERIFY(view.editor() != nullptr);
        auto* editor = view.editor();
        auto* agency = editor->findChild<QComboBox*>(QStringLiteral("cert.editor.agency"));
        // Nothing is chosen and nothing reads as chosen: the box asks, and every item it holds
        // is an agency Save takes.
        QCOMPARE(agency->currentIndex(), -1);
        QCOMPARE(agency->placeholderText(), QString::fromStdString(ostrakel::I18n::text(29140)));
        QCOMPARE(agency->itemText(0), QStringLiteral("PADI"));
        // Converts the raw value behind each entry, so an entry that stands for no agency would
        // fail here even if its label looked right.
        for (int i = 0; i < agency->count(); ++i) {
            QVERIFY(ostrakel::fromRawValue<ostrakel::CertificationAgency>(
                agency->itemData(i).toString().toStdString()));
        }
        // Pressed on an empty form to bring up the agency's problem. The sheet has to stay open,
        // as the next steps go on filling it.
        editor->findChild<QPushButton*>(QStringLiteral("cert.editor.save"))->click();
        auto* problem = editor->findChild<QLabel*>(QStringLiteral("cert.editor.problem.agency"));
        QVERIFY(problem->isVisible());
        // Chosen by stored value, so neither the order nor the labels matter here. findData()
        // gives -1 for a value not in the box, which would leave nothing chosen and the problem
        // standing.
        agency->setCurrentIndex(agency->findData(QStringLiteral("tdi")));
        QCOMPARE(agency->itemText(0), QStringLiteral("PADI"));
        QVERIFY2(!problem->isVisible(), "the agency is chosen: its problem is mended");
        auto* level = editor->findChild<QLineEdit*>(QStringLiteral("cert.editor.level"));
        QTest::keyClicks(level, QStringLiteral("Trimix"));
        auto* expiry = editor->findChild<QCheckBox*>(QStringLiteral("cert.editor.hasExpiration"));
        expiry->setChecked(true);
        editor->findChild<QDateEdit*>(QStringLiteral("cert.editor.expiration"))
            ->setDate(QDate::currentDate().addDays(-3));
        // The expiry set above is three days past, and Save must take the card all the same. That
        // date is what gives the row its red badge and its offer below.
        editor->findChild<QPushButton*>(QStringLiteral("cert.editor.save"))->click();
        QTRY_VERIFY(view.editor() == nullptr);
        auto* table = view.findChild<QTableWidget*>(QStringLiteral("cert.table"));
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(table->rowCount(), 1);
        // This test addresses cells by column number: 1 holds the level with the expired-card
        // control, 5 the badge and 7 the row's buttons. A change in the order of the columns has
        // to be followed here.
        auto* badge = table->cellWidget(0, 5)->findChild<StatusBadge*>();
        QCOMPARE(badge->colourName(), QStringLiteral("#d12f2f"));

        // Accepting the expired card after the confirmation in its row turns its badge orange.
        table->cellWidget(0, 1)
            ->findChild<QPushButton*>(QStringLiteral("cert.expired.accept"))
            ->click();
        // There is no wait between the two clicks, so the question has to be in the cell as soon
        // as the first click returns.
        table->cellWidget(0, 1)
            ->findChild<QPushButton*>(QStringLiteral("cert.expired.confirm.accept"))
            ->click();
        QTRY_COMPARE(session->certCards().certificationCards().front().expiredAccepted,
                     std::optional<bool>(true));
        // The cell's widget is fetched again at each try, because the row may be filled anew after
        // the card changed. The badge pointer taken earlier is not used again for that reason.
        QTRY_COMPARE(table->cellWidget(0, 5)->findChild<StatusBadge*>()->colourName(),
                     QStringLiteral("#e67e00"));
        // Withdrawing clears it (none, not false).
        table->cellWidget(0, 1)
            ->findChild<QPushButton*>(QStringLiteral("cert.expired.undo"))
            ->click();
        QTRY_COMPARE(session->certCards().certificationCards().front().expiredAccepted,
                     std::optional<bool>());

        table->cellWidget(0, 7)
            ->findChild<QToolButton*>(QStringLiteral("cert.row.present"))
            ->click();
        QTRY_VERIFY(view.findChild<CertificatePresentation*>() != nullptr);
        auto* presentation = view.findChild<CertificatePresentation*>();
        auto* noScan = presentation->findChild<QLabel*>(QStringLiteral("cert.presentation.noScan"));
        QVERIFY(noScan);
        // Said in words, with no success tick before it.
        QCOMPARE(noScan->text(), QString::fromStdString(ostrakel::I18n::text(609)));
        auto* close =
            presentation->findChild<QPushButton*>(QStringLiteral("cert.presentation.close"));
        QCOMPARE(close->text(), QString::fromStdString(ostrakel::I18n::text(420)));
        close->click();

        // Return on the question keeps the card: only the Delete button deletes.
        view.askDelete(session->certCards().certificationCards().front());
        // A QPointer turns null when the box is deleted, so !asked below is the sign that Return
        // has closed it. A plain pointer would be left pointing at nothing.
        QPointer<QMessageBox> asked =
            view.findChild<QMessageBox*>(QStringLiteral("cert.deleteConfirm"));
        QTRY_VERIFY(asked && asked->isVisible());
        // Return goes to whatever holds the focus, as it would from a keyboard, and to the box
        // itself when nothing does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                    : static_cast<QWidget*>(asked.data()),
                        Qt::Key_Return);
        QTRY_VERIFY(!asked);
        QCOMPARE(session->certCards().certificationCards().size(), std::size_t{1});

        view.askDelete(session->certCards().certificationCards().front());
        auto* confirm = view.findChild<QMessageBox*>(QStringLiteral("cert.deleteConfirm"));
        QVERIFY(confirm);
        confirm->findChild<QAbstractButton*>(QStringLiteral("cert.deleteConfirm.delete"))->click();
        QTRY_VERIFY(session->certCards().certificationCards().empty());
        // With the last card gone, the widget for the empty list seen at the start has to come
        // back.
        QTRY_VERIFY(body->isVisible());
    }

    void linksOpenTheirCardWhateverTheCase() {
        Folders folders;
        folders.write("certifications.json", "[{\"id\":\"" + std::string(cardId) +
                                                 "\",\"agency\":\"tdi\",\"level\":\"Trimix\"}]");
        Session session(folders);
        CertificationsView view(*session.store, [] { return fixed(""); });
        // A link of another kind has to stay pending: the view may take up links to cards and must
        // leave this one.
        session->links().setPendingLink(ostrakel::DeepLink{ostrakel::DeepLink::Kind::plan, "abc"});
        QVERIFY(session->links().pendingLink().has_value());
        QVERIFY(view.editor() == nullptr);
        // The stored id has capital letters and the link carries it in lower case, so a match
        // shows that case is ignored. The view is built before the link is set and has to react at
        // once, as nothing waits between the call and the checks.
        session->links().setPendingLink(ostrakel::DeepLink{
            ostrakel::DeepLink::Kind::cert, QString::fromLatin1(cardId).toLower().toStdString()});
        QVERIFY(!session->links().pendingLink());
        QVERIFY(view.editor() != nullptr);
        QCOMPARE(view.editor()->current().level, std::string("Trimix"));
        // A link to an unknown card is used up as well, or it would stay pending with nothing to
        // open.
        session->links().setPendingLink(
            ostrakel::DeepLink{ostrakel::DeepLink::Kind::cert, "no-such-card"});
        QVERIFY(!session->links().pendingLink());
    }

    void recognitionFillsOnlyEmptyFieldsAndSaysHowMany() {
        Folders folders;
        Session session(folders);
        DiverCertification card;
        card.number = "999";
        // The card comes with a number and the default agency, while the text names another
        // agency. With a number entered the agency counts as the user's own, so recognition must
        // leave both alone.
        CertificationEditor editor(
            *session.store, card,
            fixed("SSI\nCertification: Advanced Open Water\nIssued 01.02.2020 Expires 01.02.2030"));
        editor.attachFile(writeFile(folders, "c.jpg", jpegBytes()));
        QTRY_VERIFY(
            !editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"))->text().isEmpty());
        const auto now = editor.current();
        QCOMPARE(now.number, std::string("999"));
        QCOMPARE(now.agency, ostrakel::CertificationAgency::padi); // a number was entered
        QCOMPARE(now.level, std::string("Advanced Open Water"));
        QVERIFY(now.issueDate && now.expirationDate);
        QVERIFY(editor.findChild<QCheckBox*>(QStringLiteral("cert.editor.hasIssue"))->isChecked());
        // The 3 is the number of fields filled: the level, the issue date and the expiry date. The
        // card's number and the agency are not counted, since they were kept.
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"))->text(),
                 QString::fromStdString(ostrakel::I18n::text(768, 3)));
        // Cancel: nothing reached the store or the scan folder.
        editor.reject();
        QVERIFY(session->certCards().certificationCards().empty());
    }

    void closingTheSheetStopsRecognition() {
        Folders folders;
        Session session(folders);
        auto* editor =
            new CertificationEditor(*session.store, DiverCertification{}, fixed("PADI", true));
        editor->attachFile(writeFile(folders, "c.png", jpegBytes()));
        // Deleting the sheet before recognition has begun would prove nothing, so the test first
        // waits until it runs. The recogniser hangs, so it cannot finish in between.
        QTRY_VERIFY(editor->recognizing());
        delete editor; // must not hang nor deliver into the gone sheet
        // The cancelled work has to leave the pool too, and not sit waiting there after its sheet
        // is gone.
        QVERIFY(poolDrained());
    }

    void theTimeLimitEndsARecognitionThatNeverAnswers() {
        Folders folders;
        StoreTiming timing = testTiming();
        // Set before the session is made, which takes the timing as an argument. The recogniser
        // hangs, so a limit of any length would be reached; 50 ms keeps the test short.
        timing.recognizeTimeout = std::chrono::milliseconds(50);
        Session session(folders, {}, timing);
        CertificationEditor editor(*session.store, DiverCertification{}, fixed("PADI", true));
        editor.attachFile(writeFile(folders, "c.jpg", jpegBytes()));
        const auto* said = editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"));
        QTRY_VERIFY(!said->text().isEmpty());
        // Ending by the time limit has a sentence of its own, different from the one that counts
        // filled fields. The agency checked below keeps its default, so the hanging recogniser's
        // text did not reach the form.
        QCOMPARE(said->text(), QString::fromStdString(ostrakel::I18n::text(769)));
        QVERIFY(!editor.recognizing());
        QCOMPARE(editor.current().agency, DiverCertification{}.agency);
        QVERIFY(poolDrained());
    }

    void engineReadsADrawnCard() {
        Folders folders;
        Session session(folders);
        const QImage image = drawnCard();
        ostrakel::ImageCodec::Picture picture;
        picture.width = image.width();
        picture.height = image.height();
        // The same copy row by row as in jpegOf(), leaving out the padding a scan line may have at
        // its end.
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = image.constScanLine(y);
            picture.rgb.insert(picture.rgb.end(), row, row + image.width() * 3);
        }
        const auto jpeg = ostrakel::ImageCodec::encodeJpeg(picture, 92);
        // The real engine instead of a fixed answer, so the card goes the whole way from pixels to
        // fields.
        CertificationEditor editor(*session.store, DiverCertification{},
                                   ostrakel::makeEngineRecognizer());
        editor.attachFile(writeFile(folders, "drawn.jpg", jpeg));
        // Real text recognition under the sanitizers on a loaded machine takes minutes: three
        // times the work bound (the entry's function watchdog allows for it).
        QTRY_VERIFY_WITH_TIMEOUT(
            !editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"))->text().isEmpty(),
            3 * workBoundMs);
        const auto now = editor.current();
        QCOMPARE(now.agency, ostrakel::CertificationAgency::tdi);
        QCOMPARE(now.level, std::string("Advanced Trimix"));
        QCOMPARE(now.number, std::string("778812"));
        QCOMPARE(now.instructor, std::string("Oleg Ivanov"));
        // Asks just whether a date was found; engineFillsADrawnCardFieldByField() checks the day
        // itself.
        QVERIFY(now.issueDate.has_value());
    }

    void scannedFieldsAreMarkedAndTheAgencyShownIsTheOneSaveSees() {
        const QString read = QString::fromStdString(ostrakel::CertExtraText::text("SCAN_READ"));
        const QString guessed =
            QString::fromStdString(ostrakel::CertExtraText::text("SCAN_GUESSED"));
        struct Case {
            const char* name;
            const char* text;
            QString agency; ///< the raw value the box shows, empty for "No agency"
            const char* level;
            QString levelNote;
            const char* number;
        };
        // In the first text the level stands on a line without a label, so it is marked as
        // guessed, and the one number belongs to the instructor, so the card's number stays empty.
        // In the second text labels name both, and the level is marked as read.
        const Case cases[] = {
            {"names no agency", "Cave Diver\nCourse completed: 05.05.2023\nInstructor # 5512",
             QString(), "Cave Diver", guessed, ""},
            {"names SSI", "SSI\nCertification: Open Water Diver\nCertification Number: 1234567",
             QStringLiteral("ssi"), "Open Water Diver", read, "1234567"},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            CertificationEditor editor(*session.store, DiverCertification{}, fixed(c.text));
            editor.attachFile(writeFile(folders, "c.jpg", jpegBytes()));
            QVERIFY2(recognized(editor), c.name);
            auto* agency = editor.findChild<QComboBox*>(QStringLiteral("cert.editor.agency"));
            // With no agency chosen the index is -1 and currentData() is invalid. toString() then
            // gives an empty string, which equals the QString() of the first case.
            QCOMPARE(agency->currentData().toString(), c.agency);
            QCOMPARE(editor.current().level, std::string(c.level));
            QCOMPARE(editor.current().number, std::string(c.number));
            QCOMPARE(readNote(editor, "level"), c.levelNote);
            QCOMPARE(readNote(editor, "agency"), c.agency.isEmpty() ? QString() : read);
            // The mark and the date go together: a date filled in without a mark fails, and so
            // does a mark without a date.
            QCOMPARE(readNote(editor, "issueDate").isEmpty(), !editor.current().issueDate);
            auto* problem = editor.findChild<QLabel*>(QStringLiteral("cert.editor.problem.agency"));
            // Called directly on an editor that was not shown, so the problem's visibility is
            // asked relative to the editor and not to the screen.
            editor.save();
            // Refused exactly when the box says no agency is chosen.
            QCOMPARE(problem->isVisibleTo(&editor), c.agency.isEmpty());
            QCOMPARE(session->certCards().certificationCards().size(),
                     std::size_t{c.agency.isEmpty() ? 0U : 1U});
        }
    }

    void engineFillsADrawnCardFieldByField() {
        // An instructor's number above the card's, a date label before the level, and a card
        // number with letters inside that recognition in several languages once misread.
        struct Case {
            const char* name;
            std::vector<const char*> lines;
            ostrakel::CertificationAgency agency;
            const char* level;
            const char* number;
            const char* instructor;
            QDate issued;
        };
        // Both cards print an instructor's number, which must land in the instructor field with a
        // # before it and not in the card's number. The dates are read day first: 03.04.2022 is
        // expected as 3 April.
        const Case cases[] = {
            {"SSI, instructor number above the card's",
             {"SSI", "Certification Date: 03.04.2022", "Instructor No. 76543",
              "Certification: Open Water Diver", "Diver No: 1234567"},
             ostrakel::CertificationAgency::ssi,
             "Open Water Diver",
             "1234567",
             "#76543",
             QDate(2022, 4, 3)},
            {"PADI, letters inside the number",
             {"PADI", "Cert No. 2105ZX4471", "Instructor No. 76543", "Open Water Diver",
              "Cert date: 12.03.2024"},
             ostrakel::CertificationAgency::padi,
             "Open Water Diver",
             "2105ZX4471",
             "#76543",
             QDate(2024, 3, 12)},
        };
        const QString read = QString::fromStdString(ostrakel::CertExtraText::text("SCAN_READ"));
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            CertificationEditor editor(*session.store, DiverCertification{},
                                       ostrakel::makeEngineRecognizer());
            editor.attachFile(writeFile(folders, "drawn.jpg", jpegOf(drawnCard(c.lines))));
            QVERIFY2(recognized(editor), c.name);
            const auto now = editor.current();
            QVERIFY2(now.agency == c.agency, c.name);
            QCOMPARE(now.level, std::string(c.level));
            QCOMPARE(now.number, std::string(c.number));
            QCOMPARE(now.instructor, std::string(c.instructor));
            QVERIFY2(now.issueDate.has_value(), c.name);
            QCOMPARE(CertDates::day(*now.issueDate), c.issued);
            // The level is left out of this list. The second card prints it without a label, and a
            // level found that way is marked as guessed in the test above, not as read.
            for (const char* field : {"agency", "number", "instructor", "issueDate"}) {
                QCOMPARE(readNote(editor, field), read);
            }
        }
    }

    void pdfTextLayerFillsWithoutTheEngine() {
        Folders folders;
        Session session(folders);
        // The fixed answer holds neither an agency nor a number. Had the recogniser been asked,
        // the two checks at the end would fail, so passing shows that the text came from the PDF
        // itself.
        CertificationEditor editor(*session.store, DiverCertification{}, fixed("never asked"));
        editor.attachFile(
            writeFile(folders, "card.pdf",
                      ostrakel::tests::smallPdf(
                          {{612, 792, "NAUI Certification: Master Scuba Diver No: 12345678"}})));
        QTRY_VERIFY(
            !editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"))->text().isEmpty());
        QCOMPARE(editor.current().agency, ostrakel::CertificationAgency::naui);
        QCOMPARE(editor.current().number, std::string("12345678"));
    }

    void withoutARecogniserAScanIsKeptUnread() {
        // No recogniser (none could be made): the scan is still attached and saved, and
        // reading it is never started on nothing.
        Folders folders;
        Session session(folders);
        CertificationEditor editor(*session.store, DiverCertification{}, nullptr);
        editor.attachFile(writeFile(folders, "c.jpg", jpegBytes()));
        auto* open = editor.findChild<QPushButton*>(QStringLiteral("cert.editor.open"));
        // The button for opening the scan is the sign that it is attached, as recognition has
        // nothing to report here. isHidden() is asked because the editor is not shown, which makes
        // isVisible() false in any case.
        QTRY_VERIFY(!open->isHidden());
        // Asking for recognition outright must also do nothing: no run, no work left in the pool
        // and no report in the label.
        editor.recognize();
        QVERIFY(!editor.recognizing());
        QVERIFY(poolDrained());
        QVERIFY(
            editor.findChild<QLabel*>(QStringLiteral("cert.editor.recognized"))->text().isEmpty());
    }

    void theTitleNamesOnlyWhatTheFormHolds() {
        Folders folders;
        Session session(folders);
        CertificationEditor editor(*session.store, DiverCertification{}, fixed(""));
        auto* title = editor.findChild<QLabel*>(QStringLiteral("cert.editor.title"));
        auto* cardLine = editor.findChild<QLabel*>(QStringLiteral("cert.editor.cardLine"));
        auto* level = editor.findChild<QLineEdit*>(QStringLiteral("cert.editor.level"));
        auto* agency = editor.findChild<QComboBox*>(QStringLiteral("cert.editor.agency"));
        QTest::keyClicks(level, QStringLiteral("Qzx club pin"));
        // No agency is chosen yet: none is named, though the record carries one by default.
        QCOMPARE(title->text(), QStringLiteral("Qzx club pin"));
        QCOMPARE(cardLine->text(),
                 QString::fromStdString(ostrakel::I18n::text(1529, "Qzx club pin")));
        // Once chosen, the agency's name stands before the level with a middle dot between them,
        // in the title and in the card line alike, without the level being typed again.
        agency->setCurrentIndex(agency->findData(QStringLiteral("tdi")));
        QCOMPARE(title->text(), QStringLiteral("TDI \u00b7 Qzx club pin"));
        QCOMPARE(cardLine->text(),
                 QString::fromStdString(ostrakel::I18n::text(1529, "TDI \u00b7 Qzx club pin")));
    }

    void refusalsAndTheExpiredOfferMoveNoFieldAndKeepTheirFieldInView() {
        // As a diver uses the sheet: types, presses Save, mends what Save refused. The fields
        // below never move, and what Save refused stands in view beside its field.
        Folders folders;
        Session session(folders);
        QWidget window;
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* editor =
            new CertificationEditor(*session.store, DiverCertification{}, fixed(""), &window);
        // The sheet deletes itself when it closes, so it is made with new and is not touched after
        // the reject() that ends the test.
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        const auto find = [editor](const char* name) {
            return editor->findChild<QWidget*>(QString::fromLatin1(name));
        };
        // A widget in a scroll area sits on the contents, whose parent is the viewport, whose
        // parent is the area: three steps up. That holds while the agency box is a direct child of
        // the contents, and the check below stops the test before the cast if it no longer is.
        auto* scroll = find("cert.editor.agency")->parentWidget()->parentWidget()->parentWidget();
        QVERIFY(qobject_cast<QScrollArea*>(scroll) != nullptr);
        auto* view = static_cast<QScrollArea*>(scroll)->viewport();
        // The rectangle is mapped into the viewport, so a field scrolled out of it even in part
        // fails, although isVisible() would still be true. The widget must lie inside the scroll
        // area for mapTo() to work.
        const auto inView = [view](const QWidget* w) {
            const QRect box(w->mapTo(view, QPoint(0, 0)), w->size());
            return w->isVisible() && view->rect().contains(box);
        };
        const char* below[] = {"cert.editor.instructor", "cert.editor.diveCenter",
                               "cert.editor.notes", "cert.editor.attach"};
        std::vector<QPoint> stood;
        // Positions are taken relative to the sheet and not to the scrolled contents, so scrolling
        // counts as a move just as a layout that grew does. stood keeps the order of below, and
        // still() pairs the two by index.
        const auto record = [&] {
            stood.clear();
            for (const char* name : below) {
                stood.push_back(find(name)->mapTo(editor, QPoint(0, 0)));
            }
        };
        const auto still = [&] {
            for (std::size_t i = 0; i < stood.size(); ++i) {
                if (find(below[i])->mapTo(editor, QPoint(0, 0)) != stood[i]) {
                    return false;
                }
            }
            return true;
        };
        auto* level = find("cert.editor.level");
        QTest::mouseClick(level, Qt::LeftButton);
        QTest::keyClicks(level, QStringLiteral("Intro to Cave"));
        record();
        // Kept separately, since the level is not among the fields in below.
        const QPoint levelAt = level->mapTo(editor, QPoint(0, 0));
        auto* save = find("cert.editor.save");
        QTest::mouseClick(save, Qt::LeftButton);
        auto* agencyNote = find("cert.editor.problem.agency");
        QTRY_VERIFY(agencyNote->isVisible());
        QCOMPARE(static_cast<QLabel*>(agencyNote)->text(),
                 QString::fromStdString(ostrakel::ProfileWebText::text("cpAgencyPick")));
        QTRY_VERIFY2(inView(find("cert.editor.agency")), "the agency refused stays in view");
        QVERIFY(inView(agencyNote));
        // The refusal must stand clear of the box it speaks about and not cover it, so the two
        // rectangles may not overlap.
        QVERIFY(!QRect(agencyNote->mapTo(editor, QPoint(0, 0)), agencyNote->size())
                     .intersects(QRect(find("cert.editor.agency")->mapTo(editor, QPoint(0, 0)),
                                       find("cert.editor.agency")->size())));
        QCOMPARE(level->mapTo(editor, QPoint(0, 0)), levelAt);
        QVERIFY(still());

        auto* agency = static_cast<QComboBox*>(find("cert.editor.agency"));
        agency->setCurrentIndex(agency->findData(QStringLiteral("tdi")));
        QTRY_VERIFY(!agencyNote->isVisible());
        QVERIFY(still());
        // A card issued ten days ago that expired before it was issued: Save refuses the dates,
        // and no offer for an expired card comes with them.
        static_cast<QCheckBox*>(find("cert.editor.hasIssue"))->setChecked(true);
        static_cast<QDateEdit*>(find("cert.editor.issue"))
            ->setDate(QDate::currentDate().addDays(-10));
        static_cast<QCheckBox*>(find("cert.editor.hasExpiration"))->setChecked(true);
        static_cast<QDateEdit*>(find("cert.editor.expiration"))
            ->setDate(QDate::currentDate().addDays(-20));
        // Issued 10 days ago and expired 20 days ago, the expiry lies ten days before the issue.
        // It is also in the past, so it would call for the offer if the dates agreed.
        QTest::mouseClick(save, Qt::LeftButton);
        auto* datesNote = find("cert.editor.problem.expirationDate");
        QTRY_VERIFY(datesNote->isVisible());
        QCOMPARE(static_cast<QLabel*>(datesNote)->text(),
                 QString::fromStdString(ostrakel::ProfileWebText::text("cpExpBeforeIssue")));
        // The button may be missing or merely hidden; either way no offer is shown.
        QVERIFY(find("cert.expired.accept") == nullptr ||
                !find("cert.expired.accept")->isVisible());
        QVERIFY(inView(find("cert.editor.expiration")));
        QVERIFY2(still(), "the refusal pushed the fields down");
        // Mended into a card that merely expired: the refusal goes and the offer takes its room.
        static_cast<QDateEdit*>(find("cert.editor.expiration"))
            ->setDate(QDate::currentDate().addDays(-5));
        // Five days ago is after the issue ten days ago and still in the past, so the dates agree
        // and the card has simply run out.
        QTRY_VERIFY(!datesNote->isVisible());
        QTRY_VERIFY(find("cert.expired.accept") != nullptr &&
                    find("cert.expired.accept")->isVisible());
        QVERIFY2(still(), "the offer for an expired card pushed the fields down");
        editor->reject();
    }

    void theExpiryBoxSaysWhatTickingDoes() {
        // Unticked, the box stood beside "No expiry" alone and read as its label: ticking it
        // then brought an expiry date. The box carries its own text, and a click on that text
        // ticks it.
        for (const char* code : {"en", "ru"}) {
            const ostrakel::tests::ScopedLanguage language(code);
            Folders folders;
            Session session(folders);
            CertificationEditor editor(*session.store, DiverCertification{}, fixed(""));
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* box = editor.findChild<QCheckBox*>(QStringLiteral("cert.editor.hasExpiration"));
            auto* note = editor.findChild<QLabel*>(QStringLiteral("cert.editor.noExpiry"));
            auto* date = editor.findChild<QDateEdit*>(QStringLiteral("cert.editor.expiration"));
            QVERIFY(box && note && date);
            QVERIFY(!box->isChecked());
            QVERIFY(note->isVisible());
            QCOMPARE(box->text(), QString::fromStdString(ostrakel::I18n::text(28120)));
            // The note begins at or beyond the right edge of the box, so the text clicked below is
            // the box's own and not the note's.
            QVERIFY(note->x() >= box->x() + box->width());
            // Clicks two average characters in from the right edge: with a width of 160 and
            // characters of 7 that is x = 146, at the far end of the text from the tick mark. Text
            // that was not part of the box would not tick it.
            QTest::mouseClick(box, Qt::LeftButton, {},
                              QPoint(box->width() - box->fontMetrics().averageCharWidth() * 2,
                                     box->height() / 2));
            QTRY_VERIFY2(box->isChecked(), code);
            QTRY_VERIFY2(date->isVisible(), code);
            QVERIFY(!note->isVisible());
        }
    }

    void enterOnAFocusedButtonPressesThatButtonOnly() {
        // Enter on a focused Cancel went to the dialog's default button and saved the card.
        Folders folders;
        Session session(folders);
        DiverCertification card;
        card.agency = ostrakel::CertificationAgency::padi;
        card.level = "Open Water";
        CertificationEditor editor(*session.store, card, fixed(""));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* cancel = editor.findChild<QPushButton*>(QStringLiteral("cert.editor.cancel"));
        QVERIFY(cancel);
        cancel->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(cancel->hasFocus());
        // The key is sent to the sheet and not to the button, so it is the sheet's own handling of
        // Return that has to find the focused Cancel.
        QTest::keyClick(&editor, Qt::Key_Return);
        QTRY_VERIFY(!editor.isVisible());
        // That the sheet closed does not tell Cancel from Save. The result and the empty store do.
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QVERIFY(session->certCards().certificationCards().empty());
    }

    void theExpiredOfferAsksInsideTheSheet() {
        // Enter on "Use anyway" opened a second modal over the sheet: the question is asked in
        // the sheet's own row, and neither answer opens anything over it.
        Folders folders;
        Session session(folders);
        QWidget window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DiverCertification card;
        card.agency = ostrakel::CertificationAgency::tdi;
        card.level = "Trimix";
        // 30 * 86400 = 2,592,000 seconds ago. No issue date is set, so the dates cannot contradict
        // each other and the offer is due as soon as the sheet opens.
        card.expirationDate = ostrakel::Date{ostrakel::Date::now().secondsSince2001 - 30 * 86400};
        auto* editor = new CertificationEditor(*session.store, card, fixed(""), &window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        const auto find = [editor](const char* name) {
            return editor->findChild<QPushButton*>(QString::fromLatin1(name));
        };
        QTRY_VERIFY(find("cert.expired.accept") && find("cert.expired.accept")->isVisible());
        const QPoint instructorAt =
            editor->findChild<QWidget*>(QStringLiteral("cert.editor.instructor"))
                ->mapTo(editor, QPoint(0, 0));
        // As the walk did it: the focus on the offer, then Enter, twice over (ask, then the
        // answer under the focus, which is the safe one).
        for (const bool accept : {false, true}) {
            // The button is looked up again in both rounds. The round that declines comes first
            // because it brings the offer back; after accepting, the undo button would stand there
            // instead.
            auto* offer = find("cert.expired.accept");
            offer->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(offer->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(find("cert.expired.confirm.accept") &&
                        find("cert.expired.confirm.accept")->isVisible());
            // A message box over the sheet would become the active modal widget in its place. The
            // next check also finds a box that exists under the sheet without being the active
            // one.
            QCOMPARE(QApplication::activeModalWidget(), editor);
            QVERIFY(editor->findChildren<QMessageBox*>().isEmpty());
            QVERIFY(find("cert.expired.confirm.cancel")->hasFocus());
            QCOMPARE(editor->findChild<QWidget*>(QStringLiteral("cert.editor.instructor"))
                         ->mapTo(editor, QPoint(0, 0)),
                     instructorAt);
            if (!accept) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QTRY_VERIFY(find("cert.expired.accept")->isVisible());
                // Compared with true and not with false, because declining may leave the value
                // unset.
                QVERIFY(editor->current().expiredAccepted != std::optional<bool>(true));
            } else {
                find("cert.expired.confirm.accept")->click();
                QTRY_COMPARE(editor->current().expiredAccepted, std::optional<bool>(true));
                QTRY_VERIFY(find("cert.expired.undo") && find("cert.expired.undo")->isVisible());
            }
            QCOMPARE(QApplication::activeModalWidget(), editor);
        }
        editor->reject();
    }

    void anExpiryBeforeTheIssueIsRefusedAsItIsChosen() {
        // Issued 10 Mar 2020, expiring 10 Mar 2019: the sheet said nothing until Save, and then
        // only what came first (the agency). The dates are refused beside the expiry at once,
        // stay refused beside what Save names first, and no Save stores the card.
        Folders folders;
        Session session(folders);
        QWidget window;
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* editor =
            new CertificationEditor(*session.store, DiverCertification{}, fixed(""), &window);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->open();
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        const auto find = [editor](const char* name) {
            return editor->findChild<QWidget*>(QString::fromLatin1(name));
        };
        // The label exists even while nothing is refused, so its text counts just while it is
        // visible. A hidden note gives an empty string.
        const auto noteText = [&](const char* name) {
            auto* note = static_cast<QLabel*>(find(name));
            return note->isVisible() ? note->text() : QString();
        };
        const QString beforeIssue =
            QString::fromStdString(ostrakel::ProfileWebText::text("cpExpBeforeIssue"));
        QTest::keyClicks(find("cert.editor.level"), QStringLiteral("Full Cave Diver"));
        static_cast<QCheckBox*>(find("cert.editor.hasIssue"))->setChecked(true);
        static_cast<QDateEdit*>(find("cert.editor.issue"))->setDate(QDate(2020, 3, 10));
        static_cast<QCheckBox*>(find("cert.editor.hasExpiration"))->setChecked(true);
        static_cast<QDateEdit*>(find("cert.editor.expiration"))->setDate(QDate(2019, 3, 10));
        // Save has not been pressed yet, so this refusal has to come from the change of date
        // itself.
        QTRY_COMPARE(noteText("cert.editor.problem.expirationDate"), beforeIssue);

        auto* save = find("cert.editor.save");
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(!noteText("cert.editor.problem.agency").isEmpty());
        // Save has just named the missing agency, and that must not take the refusal of the dates
        // away.
        QCOMPARE(noteText("cert.editor.problem.expirationDate"), beforeIssue);
        auto* agency = static_cast<QComboBox*>(find("cert.editor.agency"));
        agency->setCurrentIndex(agency->findData(QStringLiteral("tdi")));
        QTRY_VERIFY(noteText("cert.editor.problem.agency").isEmpty());
        // With the agency chosen, the dates are what is left to refuse, so this Save tests them by
        // themselves.
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(noteText("cert.editor.problem.expirationDate"), beforeIssue);
        QVERIFY(editor->isVisible());
        QVERIFY(session->certCards().certificationCards().empty());

        // Mended, the note goes and the card saves.
        static_cast<QDateEdit*>(find("cert.editor.expiration"))->setDate(QDate(2021, 3, 10));
        // The expiry is now a year after the issue. It is long past all the same, so the Save
        // below also shows that an expired card can be stored, unlike one whose dates contradict.
        QTRY_VERIFY(noteText("cert.editor.problem.expirationDate").isEmpty());
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(session->certCards().certificationCards().size(), std::size_t{1});
    }

    void datesThatContradictAreRefusedAloneAndAnExpiredCardIsOfferedWithItsText() {
        // Issued 10 May 2020, expiring 1 Jan 2019: the refusal came with a bare "Use anyway"
        // under it, read as a way past it; clicking it took the refusal away and asked about an
        // expired card, and Cancel left the button standing alone. The refusal stands alone in
        // one place; only a card whose dates agree is offered, and its offer says what it is.
        for (const char* code : {"en", "ru"}) {
            const ostrakel::tests::ScopedLanguage language(code);
            Folders folders;
            Session session(folders);
            QWidget window;
            window.resize(1200, 800);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            DiverCertification card;
            card.agency = ostrakel::CertificationAgency::tdi;
            card.level = "Advanced Nitrox";
            auto* editor = new CertificationEditor(*session.store, card, fixed(""), &window);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            editor->open();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            const auto find = [editor](const char* name) {
                return editor->findChild<QWidget*>(QString::fromLatin1(name));
            };
            // False for a missing widget as well as for a hidden one, since the parts of the offer
            // need not exist before they are needed.
            const auto showing = [&](const char* name) {
                auto* widget = find(name);
                return widget != nullptr && widget->isVisible();
            };
            const auto noteText = [&] {
                auto* note = static_cast<QLabel*>(find("cert.editor.problem.expirationDate"));
                return note->isVisible() ? note->text() : QString();
            };
            // Position and size together, so the comparison after Save fails if the note moved or
            // grew.
            const auto noteAt = [&] {
                auto* note = find("cert.editor.problem.expirationDate");
                return QRect(note->mapTo(editor, QPoint(0, 0)), note->size());
            };
            const QString beforeIssue =
                QString::fromStdString(ostrakel::ProfileWebText::text("cpExpBeforeIssue"));
            static_cast<QCheckBox*>(find("cert.editor.hasIssue"))->setChecked(true);
            static_cast<QDateEdit*>(find("cert.editor.issue"))->setDate(QDate(2020, 5, 10));
            static_cast<QCheckBox*>(find("cert.editor.hasExpiration"))->setChecked(true);
            static_cast<QDateEdit*>(find("cert.editor.expiration"))->setDate(QDate(2019, 1, 1));
            QTRY_COMPARE(noteText(), beforeIssue);
            QVERIFY2(!showing("cert.expired.accept"), code);
            QVERIFY2(!showing("cert.expired.confirm"), code);
            const QRect first = noteAt();
            QTest::mouseClick(find("cert.editor.save"), Qt::LeftButton);
            QTRY_COMPARE(noteText(), beforeIssue);
            QCOMPARE(noteAt(), first);
            QVERIFY2(!showing("cert.expired.accept"), code);
            QVERIFY(editor->isVisible());
            QVERIFY(session->certCards().certificationCards().empty());

            // Issued before it expired, the card is only out of date: the offer comes, named.
            static_cast<QDateEdit*>(find("cert.editor.issue"))->setDate(QDate(2018, 1, 1));
            // Here the issue date is moved and the expiry stays, so the dates have to be judged
            // again on a change of either one.
            QTRY_VERIFY2(noteText().isEmpty(), code);
            QTRY_VERIFY2(showing("cert.expired.accept"), code);
            // The offer needs words of its own: a text that is empty or repeats the button's label
            // does not count. The button is used without a null check, so this is called after
            // showing() has found it.
            const auto offerStands = [&] {
                auto* text = static_cast<QLabel*>(find("cert.expired.offer"));
                return text != nullptr && text->isVisible() && !text->text().isEmpty() &&
                       text->text() !=
                           static_cast<QPushButton*>(find("cert.expired.accept"))->text();
            };
            QVERIFY2(offerStands(), code);
            auto* offer = find("cert.expired.accept");
            offer->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(offer->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY2(showing("cert.expired.confirm.cancel"), code);
            QVERIFY(find("cert.expired.confirm.cancel")->hasFocus());
            // Cancel holds the focus, so Return declines. The offer then has to come back whole,
            // with its text and not as a bare button.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY2(showing("cert.expired.accept"), code);
            QVERIFY2(!showing("cert.expired.confirm"), code);
            QVERIFY2(offerStands(), code);
            QVERIFY(editor->current().expiredAccepted != std::optional<bool>(true));
            editor->reject();
        }
    }

    void tabLeavesTheNotesForTheButtonsBelow() {
        // Tab typed tab characters into the notes, so the keyboard never reached the scan, Cancel
        // or Apply.
        const ostrakel::tests::ScopedLanguage language("ru");
        Folders folders;
        Session session(folders);
        DiverCertification card;
        card.agency = ostrakel::CertificationAgency::padi;
        card.level = "Open Water";
        CertificationEditor editor(*session.store, card, fixed(""));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* notes = editor.findChild<QPlainTextEdit*>(QStringLiteral("cert.editor.notes"));
        QVERIFY(notes);
        notes->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(notes->hasFocus());
        QTest::keyClicks(notes, QStringLiteral("cave"));
        QTest::keyClick(notes, Qt::Key_Tab);
        QTRY_VERIFY(!notes->hasFocus());
        // A tab typed into the notes would show here as a fifth character after "cave".
        QCOMPARE(notes->toPlainText(), QStringLiteral("cave"));
        // Onward by Tab alone, every button below is reached.
        QSet<QString> reached;
        // The name is noted before Tab moves on, so the widget focused at the start counts too.
        // Focus goes round in a circle and the walk would not end by itself, hence the limit of
        // twelve steps; it also stops when nothing has the focus.
        for (int i = 0; i < 12 && QApplication::focusWidget() != nullptr; ++i) {
            reached.insert(QApplication::focusWidget()->objectName());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (const char* name : {"cert.editor.attach", "cert.editor.cancel", "cert.editor.save"}) {
            QVERIFY2(reached.contains(QString::fromLatin1(name)), name);
        }
        QCOMPARE(editor.current().notes, std::string("cave"));
    }

    void switchOffRules() {
        Folders folders;
        Session session(folders);
        // Set before the editor is built, so that the editor starts with the switch off.
        session->defaults().setBool("certFix181", false);
        CertificationEditor editor(*session.store, DiverCertification{}, fixed(""));
        auto* agency = editor.findChild<QComboBox*>(QStringLiteral("cert.editor.agency"));
        QCOMPARE(agency->itemText(0), QStringLiteral("PADI"));
        // With the switch off, Save is disabled on an empty form. In the tests that leave the
        // switch alone it can be pressed there and answers with the agency's problem.
        QVERIFY(!editor.findChild<QPushButton*>(QStringLiteral("cert.editor.save"))->isEnabled());
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("cert.editor.noExpiry"))->text(),
                 QString::fromStdString(ostrakel::I18n::text(600)));
        DiverCertification expired;
        expired.expirationDate = ostrakel::Date{ostrakel::Date::now().secondsSince2001 - 86400};
        // The card ran out 86,400 seconds, one day, ago, so it is not a valid date that keeps the
        // control from showing when it is given false. The callback fails the test if a choice is
        // reported.
        CertExpiredControl control(expired, false, [](bool) { QFAIL("no choice"); });
        QVERIFY(!control.shown());
    }
};

TREVANOR_QT_MAIN(CertificationsTest)
} // namespace trevanor::tests::certifications_test
#include "certifications_test.moc"
