// The slate pages of a cave plan: file names, format and emergency edits, the PDF and PNG
// exports read back, a refused write, the fail mark, printing without pages, and the slate page
// at its smallest.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/resize_settle.hpp"
#include "trevanor/cave/playback/vizu_slate_pages_view.hpp"
#include "trevanor/output/pdf_export.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/plan_print_drawings.hpp"
#include "trevanor/planner/results/slate_view.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/sheet/vizu_inventory_sheet.hpp"
#include "ostrakel/cave/sheet/vizu_max_slate.hpp"
#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/cave/timeline/vizu_fail_mark.hpp"
#include "ostrakel/docs/platform_wording_plans.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPdfDocument>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace trevanor::tests::vizu_slate_pages_view_test {

using namespace trevanor;
namespace fx = ostrakel::testing;
using ostrakel::VizuSlateFormat;
using ostrakel::tests::ScopedLanguage;

namespace {

// Names and paths are UTF-8 in std::string, and fromStdString reads them as UTF-8, so a name such
// as "Пещера 45 м" comes through unchanged.
QString q(const std::string& s) {
    return QString::fromStdString(s);
}

/// A plan, its result and a view whose edits land on that plan and redraw the view.
struct Rig {
    // The order of these members matters: result is calculated from input while the initializer
    // list runs, and the view is then built from both.
    ostrakel::PlanInput input;
    ostrakel::Vizu::VizuResult result;
    std::unique_ptr<VizuSlatePagesView> view;
    int edits = 0;

    // The edit callback keeps a pointer to this Rig, so a Rig has to stay where it was built;
    // moved elsewhere, the view would go on editing the old place.
    explicit Rig(ostrakel::PlanInput plan, bool readOnly = false)
        // The wizard keeps its plan with the levels compiled: the result is for that plan.
        : input(ostrakel::Vizu::withCompiledLevels(plan)), result(fx::calculated(input)) {
        view = std::make_unique<VizuSlatePagesView>(
            input, result, readOnly,
            [this](const std::function<void(ostrakel::PlanInput&)>& change) {
                // Counted before the change is applied, so edits is the number of times the view
                // asked for a change, even if the change altered nothing.
                ++edits;
                change(input);
                // The result is handed back as it was calculated at the start. That suits slate
                // options, which only choose how the result is laid out; an edit to gases or
                // points made through this Rig would be shown beside figures of the earlier plan.
                view->setPlan(input, result);
            });
    }
};

// Only the name differs between the plans made here, so differences between cases come from the
// name, which ends up in file names and in the text of the slate.
ostrakel::PlanInput named(std::string name) {
    auto input = fx::ocLineWithStage();
    input.name = std::move(name);
    return input;
}

// Looks at every fourth pixel of every fourth row and stops at the first one darker than mid grey.
// On a 1165 x 1654 page that is at most 292 x 414 samples. An empty or unreadable image has no
// rows and gives false. A lone hairline one pixel wide may fall between the samples, so this tells
// a printed page from a blank one and nothing finer.
bool hasInk(const QImage& image) {
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            if (qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

// Does nothing unless TREVANOR_TEST_SHOTS names a folder, which is made if need be. No check
// depends on the pictures.
void snapshot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        // The grab draws the widget as it is laid out at that moment, so pending layout work has
        // to be finished first.
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

} // namespace

// Qt Test runs each private slot as a test of its own, and a failed QVERIFY or QCOMPARE returns
// from that slot only. The slots therefore share nothing: each makes its own language guard, rig
// and temporary folder. Where a language guard is used it comes before the rig, so that the view's
// texts and the expected ones are in the same language.
class VizuSlatePagesViewTest : public QObject {
    Q_OBJECT

private slots:
    void theTextSlateWrapsInsideTheMarginsOfItsPdf() {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
        const QFontMetricsF metrics(font);
        // The margin is measured with the same metrics that the wrapping uses, so the check holds
        // for whatever fixed font the system offers. At forty columns the 101 characters of the
        // line below need at least three pieces.
        const double width = metrics.horizontalAdvance(QString(40, QLatin1Char('x')));
        const QString line = QStringLiteral(
            "Problem at the target: out of gas, the donor reaches the exit with 98 bar, above "
            "the floor of 20 bar.");
        const QStringList pieces = PDFExport::wrapped(line, metrics, width);
        QVERIFY(pieces.size() > 1);
        QString joined;
        for (const QString& piece : pieces) {
            // Nothing is drawn past the margin, and nothing is lost.
            QVERIFY2(metrics.horizontalAdvance(piece) <= width + 1e-6, qPrintable(piece));
            // Trimming takes off the indent of the continuation pieces and a single space stands
            // for each break. The joined text equals the original only if every break fell at a
            // space and no word was lost or doubled.
            joined += (joined.isEmpty() ? QString() : QStringLiteral(" ")) + piece.trimmed();
        }
        QCOMPARE(joined, line);
        // Continuation pieces start with an indent, which sets them apart from a new line of the
        // slate. The indent counts toward the width checked above.
        QVERIFY(pieces[1].startsWith(QStringLiteral("  ")));
        // A word longer than the line is cut, not dropped.
        const QString word(120, QLatin1Char('w'));
        // The pieces are joined without a separator, and removing the spaces takes out only the
        // continuation indents, because the word itself has none. All 120 letters have to come
        // back.
        QCOMPARE(PDFExport::wrapped(word, metrics, width).join(QString()).remove(' '), word);
        // An empty text gives one empty piece, not an empty list, so a caller that draws piece by
        // piece still gets a line for it.
        QCOMPARE(PDFExport::wrapped(QString(), metrics, width), QStringList{QString()});
    }

    void theSlatePageComesToRestAtItsSmallestAndAroundIt() {
        // The cave wizard's slate page: the slate card above the printed pages, in one page
        // that scrolls. Page previews sized from the width and a wrapped card above them must
        // not resize each other without end where the page's own bar comes and goes.
        const std::vector<QSize> sizes = {{420, 500}, {421, 500}, {440, 520}, {480, 560},
                                          {560, 600}, {640, 600}, {420, 900}, {420, 500}};
        // Two languages, because the texts differ in length and so wrap at different widths, which
        // moves the heights at which the page starts to scroll.
        for (const char* language : {"ru", "de"}) {
            ScopedLanguage guard(language);
            tests::Folders folders;
            tests::Session session(folders);
            // Made before the rig, so the rig takes its view back before the page goes.
            QScrollArea page;
            // A failed check below leaves the slot before the view is detached. The view is still
            // deleted only once then: the rig goes first, and a QObject that is destroyed removes
            // itself from its parent's children.
            Rig rig(named("Пещера / Höhle"));
            // With this set the body follows the width of the viewport. When the vertical bar
            // appears, the body gets narrower, previews sized from the width get shorter, and the
            // bar may no longer be needed: this is the circle the test watches for.
            page.setWidgetResizable(true);
            page.setFrameShape(QFrame::NoFrame);
            auto* body = new QWidget(&page);
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(12, 12, 12, 12);
            column->setSpacing(12);
            column->setAlignment(Qt::AlignTop);
            auto* slate = new SlateView(*session.store, body);
            slate->setMinimumHeight(420);
            // The card takes its text from the same compiled plan and result as the printed pages
            // under it, so both parts of the page belong to one plan.
            slate->setSlate(
                ostrakel::PlatformWording::gasWords(
                    ostrakel::VizuInventorySheet::slate(rig.input, rig.result), rig.input),
                rig.input.name, false);
            column->addWidget(slate);
            // From here the view has two owners, the body through the parent link and rig.view.
            rig.view->setParent(body);
            column->addWidget(rig.view.get());
            page.setWidget(body);
            page.show();
            // Steps through 41 widths from 420 to 700. The height changes along with the width:
            // 420 gives 504, 427 gives 511, 434 gives 505. Since 7 and 13 share no factor, every
            // height from 500 to 512 turns up, and the page meets the edge between scrolling and
            // not scrolling in many combinations.
            for (int width = 420; width <= 700; width += 7) {
                const QSize size(width, 500 + (width % 13));
                const QByteArray what = QByteArray(language) + " at " + QByteArray::number(width);
                // Two conditions for each size: the resizes on the way there stay within the
                // bound, and none follow once the page counts as settled. A page that swings
                // slowly between two layouts could meet the first and still fail the second.
                const tests::Settled settled = tests::settleAt(page, size, tests::resizeBound);
                QVERIFY2(settled.resizes <= tests::resizeBound, what.constData());
                QVERIFY2(settled.resizesAfter == 0, what.constData());
            }
            // Each size is reached from the one before it, so the order is part of the test: a
            // single pixel from 420 to 421, then wider, then narrow but tall, and at last back
            // from 420 x 900 to the smallest size it began with.
            for (const QSize& size : sizes) {
                const QByteArray what = QByteArray(language) + " at " +
                                        QByteArray::number(size.width()) + "x" +
                                        QByteArray::number(size.height());
                const tests::Settled settled = tests::settleAt(page, size, tests::resizeBound);
                QVERIFY2(settled.resizes <= tests::resizeBound, what.constData());
                QVERIFY2(settled.resizesAfter == 0, what.constData());
                auto* card = slate->findChild<QWidget*>("slateView.card");
                QVERIFY2(card, what.constData());
                // An empty string means that no row of the card is cut off; any other text goes
                // into the failure message.
                const QString clipped = tests::clippedSlateRow(*card);
                QVERIFY2(clipped.isEmpty(), (what + ": " + clipped.toUtf8()).constData());
                // Every page is drawn whole inside the view, at the paper's proportions.
                const auto& pages = rig.view->pages();
                QVERIFY2(!pages.empty(), what.constData());
                for (std::size_t i = 0; i < pages.size(); ++i) {
                    // The object names count pages from 1, while the index starts at 0.
                    auto* frame =
                        rig.view->findChild<QWidget*>(QString("vizu.slate.page.%1").arg(i + 1));
                    QVERIFY2(frame, what.constData());
                    // A widget's geometry is given in its parent's coordinates, so comparing it
                    // with the view's own rectangle relies on the frames being direct children of
                    // the view.
                    QVERIFY2(rig.view->rect().contains(frame->geometry()), what.constData());
                }
            }
            // Takes the view out of the body again, which leaves rig.view as its only owner before
            // both go out of scope.
            rig.view->setParent(nullptr);
        }
    }

    void everyExportProposesTheFileThePrintDialogOffers() {
        ScopedLanguage guard("en");
        struct Case {
            const char* name;
            std::string plan;
            std::string base;
        };
        // "  North/South: A  " shows the rules together: the spaces at the ends go, the slash
        // becomes an underscore, and the colon with the space after it becomes a single
        // underscore, giving North_South_A. In "../up" the dots stay, but without its slash the
        // name can no longer lead to another folder.
        const Case cases[] = {
            {"slash and colon", "  North/South: A  ", "North_South_A"},
            {"tabs", "\tCave\t", "Cave"},
            {"a line break is no part of a file name", "Top\nBottom", "Top_Bottom"},
            {"Cyrillic letters stay", "Пещера 45 м", "Пещера_45_м"},
            {"no folder path", "../up", ".._up"},
        };
        for (const auto& c : cases) {
            Rig rig(named(c.plan));
            const std::string shown = ostrakel::PlanCodes::shownName(rig.input);
            QVERIFY2(rig.view->proposedFile("pdf") == c.base + ".pdf", c.name);
            QVERIFY2(rig.view->proposedFile("png") == c.base + ".png", c.name);
            // Print proposes its PDF from the job's name: the same file as Save PDF.
            QVERIFY2(PlanFileName::printDialogName(shown) == q(rig.view->proposedFile("pdf")),
                     c.name);
            QTemporaryDir dir;
            // exportPng is given a folder and makes up the names itself, adding the page number to
            // the base; the single name proposed for "png" has no number. Looking for page 1 is
            // enough here, since the number of files is checked in pngExportWritesOneFilePerPage.
            QVERIFY2(rig.view->exportPng(dir.path().toStdString()), c.name);
            QVERIFY2(QFileInfo::exists(dir.filePath(q(c.base + "-1.png"))), c.name);
        }
    }

    void formatAndEmergencyEditThePlan() {
        ScopedLanguage guard("en");
        Rig rig(named("Vizu"));
        auto* format = rig.view->findChild<QComboBox*>("vizu.slate.format");
        auto* emergency = rig.view->findChild<QCheckBox*>("vizu.slate.emergency");
        // findChild gives null for a name that is not there, so both pointers are checked before
        // they are used.
        QVERIFY(format && emergency);
        // Without slate options: A5 and the emergency part on.
        QCOMPARE(format->currentIndex(), 0);
        QVERIFY(emergency->isChecked());
        const auto a5Pages = rig.view->pages().size();
        QVERIFY(a5Pages > 0);
        QCOMPARE(rig.view->findChild<QLabel*>("vizu.slate.count")->text(),
                 q(ostrakel::I18n::text(ostrakel::TextId{2282}, std::int64_t(a5Pages))));

        // click() acts like a press by the user and runs the view's edit callback. That callback
        // calls setPlan, which sets the controls again while the edit is still running; a count of
        // exactly one shows that this redraw does not come back as another edit.
        emergency->click();
        QCOMPARE(rig.edits, 1);
        // The plan had no slate options before. The first edit creates them, and the format not
        // touched by it has to come out as A5, the one shown until then.
        QVERIFY(rig.input.vizu->slate);
        QCOMPARE(rig.input.vizu->slate->format, VizuSlateFormat::a5);
        QVERIFY(!rig.input.vizu->slate->emergency);
        // The pointer found before the edit is used again here, so setPlan has to keep its
        // controls and not replace them with new ones.
        QVERIFY(!emergency->isChecked());

        // Choosing two columns changes only the format; the emergency flag stays off.
        format->setCurrentIndex(1);
        // Setting the index from code does not send activated, which QComboBox keeps for a choice
        // made by the user, so the signal is sent by hand.
        emit format->activated(1);
        QCOMPARE(rig.input.vizu->slate->format, VizuSlateFormat::twoColumn);
        QVERIFY(!rig.input.vizu->slate->emergency);
        // Page sizes are in millimetres; 210 x 297 is A4 upright.
        QCOMPARE(rig.view->pages().front().width, 210.0);
        QCOMPARE(rig.view->pages().front().height, 297.0);

        Rig readOnly(named("Vizu"), true);
        QVERIFY(!readOnly.view->findChild<QComboBox*>("vizu.slate.format")->isEnabled());
        QVERIFY(!readOnly.view->findChild<QCheckBox*>("vizu.slate.emergency")->isEnabled());
        // A read-only sheet locks what would change the plan. Saving and printing leave the plan
        // alone, so these buttons stay enabled.
        for (const char* button : {"vizu.slate.pdf", "vizu.slate.png", "vizu.slate.print"}) {
            QVERIFY(readOnly.view->findChild<QPushButton*>(button)->isEnabled());
        }
        QCOMPARE(readOnly.view->findChild<QPushButton*>("vizu.slate.print")->text(),
                 QString("Print\u2026"));
        // A greyed control says why: the read-only sheet names where the two are set, and the
        // editable one, whose controls work, has no such line.
        const QString why = q(ostrakel::I18n::text(ostrakel::TextId{27401}));
        auto* reason = readOnly.view->findChild<QLabel*>("vizu.slate.readOnlyWhy");
        QVERIFY(reason);
        QCOMPARE(reason->text(), why);
        QCOMPARE(readOnly.view->findChild<QComboBox*>("vizu.slate.format")->toolTip(), why);
        QCOMPARE(readOnly.view->findChild<QCheckBox*>("vizu.slate.emergency")->toolTip(), why);
        // The label must not exist at all in the editable view; a hidden one would still be found
        // and fail here.
        QVERIFY(!rig.view->findChild<QLabel*>("vizu.slate.readOnlyWhy"));
    }

    void pdfExportReadsBack() {
        ScopedLanguage guard("en");
        Rig rig(named("Vizu PDF"));
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath("Vizu PDF-slate.pdf").toStdString();
        QVERIFY(rig.view->exportPdf(path));
        QVERIFY(rig.view->message().contains("Vizu PDF-slate.pdf"));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(q(path.string())), QPdfDocument::Error::None);
        QCOMPARE(pdf.pageCount(), int(rig.view->pages().size()));
        // PDF sizes are in points, 72 to the inch. A5 is 148 x 210 mm, so 148 * 72 / 25.4 gives
        // about 419.5 and 210 * 72 / 25.4 about 595.3. The tolerance of one point leaves room for
        // sizes rounded to whole points.
        const QSizeF page = pdf.pagePointSize(0);
        QVERIFY2(std::abs(page.width() - 148 * 72 / 25.4) < 1 &&
                     std::abs(page.height() - 210 * 72 / 25.4) < 1,
                 qPrintable(QString("%1 x %2").arg(page.width()).arg(page.height())));
        // The plan's name can be read back only if the page holds real text; a page stored as a
        // picture would give none.
        QVERIFY(pdf.getAllText(0).text().contains("Vizu PDF"));
    }

    void everyExportPostsANoticeOfItsOwn() {
        // The buttons may have scrolled away or closed with their sheet: each save is said in
        // the window's notices, the newest first, and an earlier one waits on behind it.
        ScopedLanguage guard("en");
        tests::Folders folders;
        tests::Session session(folders);
        QVERIFY(session.settled());
        session->setShowMessage(false);
        Rig rig(named("Vizu"));
        // The callback refers to session, which is declared before the rig and so outlives the
        // view that calls it.
        rig.view->tellBy([&](Said said) { session->say(std::move(said)); });
        QTemporaryDir dir;
        // Filled in with an empty argument, this is the part of the failure text that does not
        // depend on the reason, so it can be searched for without knowing what the system reports.
        const std::string failed = ostrakel::I18n::text(ostrakel::TextId{846}, "");
        // save returns true when the outcome is the expected one, which is why the refused PDF
        // turns its result around. says is a part of the notice and need not be all of it: for the
        // PNG it is just the folder's path.
        struct Save {
            const char* what;
            std::function<bool()> save;
            std::string says;
        };
        const Save saves[] = {
            {"first PDF", [&] { return rig.view->exportPdf(dir.filePath("a.pdf").toStdString()); },
             ostrakel::I18n::text(ostrakel::TextId{865}, "a.pdf")},
            {"second PDF", [&] { return rig.view->exportPdf(dir.filePath("b.pdf").toStdString()); },
             ostrakel::I18n::text(ostrakel::TextId{865}, "b.pdf")},
            {"refused PDF",
             [&] { return !rig.view->exportPdf(dir.filePath("missing/c.pdf").toStdString()); },
             failed},
            {"PNG", [&] { return rig.view->exportPngAs(dir.filePath("d.png").toStdString()); },
             dir.path().toStdString()},
        };
        std::size_t waiting = 0;
        for (const auto& save : saves) {
            QVERIFY2(save.save(), save.what);
            // The count goes 1, 2, 3, 4, with the refused save counted like the others, so no
            // notice replaces or merges with an earlier one.
            QVERIFY2(session->waiting().size() == ++waiting, save.what);
            // In notices() the newest entry stands at the back; the check after the loop finds the
            // first save still at the front.
            const std::string newest = session->notices().back();
            QVERIFY2(newest.find(save.says) != std::string::npos, qPrintable(q(newest)));
            QVERIFY2(rig.view->message() == q(newest), save.what);
            // Said once: not under the buttons as well.
            QVERIFY2(
                !rig.view->findChild<QLabel*>("vizu.slate.message")->isVisibleTo(rig.view.get()),
                save.what);
        }
        QCOMPARE(session->notices().front(), ostrakel::I18n::text(ostrakel::TextId{865}, "a.pdf"));
    }

    void pngExportWritesOneFilePerPage() {
        ScopedLanguage guard("en");
        struct Case {
            const char* name;
            VizuSlateFormat format;
            QSize size;
        };
        // The sizes match the paper at 200 pixels per inch, rounded: 148 mm gives 1165.4, 210 mm
        // gives 1653.5 and 297 mm gives 2338.6. The big font changes the text and not the paper,
        // so it shares the A5 size.
        const Case cases[] = {
            {"A5", VizuSlateFormat::a5, {1165, 1654}},
            {"big font", VizuSlateFormat::bigFont, {1165, 1654}},
            {"two columns", VizuSlateFormat::twoColumn, {1654, 2339}},
        };
        for (const auto& c : cases) {
            auto input = named("North/South: A");
            // Only the format is named, so the other slate options keep their defaults. They are
            // set before the rig is built, and the view starts with this format without any edit.
            input.vizu.mutate().slate = ostrakel::VizuSlateOptions{.format = c.format};
            Rig rig(input);
            QTemporaryDir dir;
            QVERIFY2(rig.view->exportPng(dir.path().toStdString()), c.name);
            const int pages = int(rig.view->pages().size());
            // An exact count also catches a file left over from the writing, not just a page that
            // is missing.
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), pages);
            for (int n = 1; n <= pages; ++n) {
                // A file that is missing or cannot be read loads as a null image of size 0 x 0, so
                // the size check covers that case too.
                const QImage image(dir.filePath(QString("North_South_A-%1.png").arg(n)));
                QVERIFY2(image.size() == c.size, c.name);
                QVERIFY2(hasInk(image), c.name);
            }
        }
    }

    void refusedWritesSayWhyAndKeepTheOldFile() {
        ScopedLanguage guard("en");
        Rig rig(named("Vizu"));
        QTemporaryDir dir;
        const std::string failed = ostrakel::I18n::text(ostrakel::TextId{846}, "");
        // A folder that does not exist.
        QVERIFY(!rig.view->exportPdf(dir.filePath("missing/plan.pdf").toStdString()));
        QVERIFY2(rig.view->message().startsWith(q(failed)), qPrintable(rig.view->message()));
        QVERIFY(!rig.view->exportPng(dir.filePath("missing").toStdString()));
        QVERIFY(rig.view->message().startsWith(q(failed)));
        // A symbolic link in place of the file is not followed and the target stays as it was.
        const auto target = std::filesystem::path(dir.filePath("target.pdf").toStdString());
        // The temporary stream is closed at the end of this statement, so "old" is on disk before
        // the link is made and the export tried.
        std::ofstream(target) << "old";
        const auto link = std::filesystem::path(dir.filePath("link.pdf").toStdString());
        std::filesystem::create_symlink(target, link);
        QVERIFY(!rig.view->exportPdf(link));
        QVERIFY(rig.view->message().startsWith(q(failed)));
        // Reading one word is enough: had the export written through the link, the file would
        // begin with %PDF and not with "old".
        std::ifstream in(target);
        std::string kept;
        in >> kept;
        QCOMPARE(kept, std::string("old"));
    }

    void failingResultMarksEveryPage() {
        ScopedLanguage guard("en");
        // Too little back gas for the line: the result fails.
        Rig rig(fx::ocLine(7, 200));
        // Makes sure that the fixture really fails; with a passing result the checks on the mark
        // would have no ground.
        QVERIFY(ostrakel::PrintFailMark::fails(rig.result));
        // These pages are built directly from the plan and result, without the view. An equal
        // count shows that the mark is put on the pages there are and adds none of its own.
        const auto raw =
            ostrakel::VizuMaxSlate::pages(rig.input, rig.result, std::nullopt, std::nullopt, true);
        QCOMPARE(rig.view->pages().size(), raw.size());
        QTemporaryDir dir;
        const std::filesystem::path path = dir.filePath("fail.pdf").toStdString();
        QVERIFY(rig.view->exportPdf(path));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(q(path.string())), QPdfDocument::Error::None);
        // Each page is read by itself, since a single page may be taken along or handed on without
        // the others.
        for (int i = 0; i < pdf.pageCount(); ++i) {
            QVERIFY(pdf.getAllText(i).text().contains(q(ostrakel::PrintFailMark::text())));
        }
    }

    void printingNoPagesFails() {
        ScopedLanguage guard("en");
        try {
            // An empty list has to end in a Failure, whose text is compared in English, the
            // language set above. An exception of another type is not caught here and fails the
            // test as well.
            PlanPrint::printDrawings({}, "Vizu", false, nullptr);
            QFAIL("printing no pages succeeded");
        } catch (const PlanPrint::Failure& e) {
            QCOMPARE(std::string(e.what()), std::string("Could not print"));
        }
    }

    void snapshots() {
        for (const char* language : {"en", "de"}) {
            ScopedLanguage guard(language);
            Rig rig(named("Vizu A"));
            QScrollArea area;
            area.setWidgetResizable(true);
            // setWidget makes the area the owner, so the rig has to let go of the view or it would
            // be deleted twice. rig.view is null from here on, and an edit would reach for it, so
            // nothing is pressed in this test. The area is declared after the rig and goes first,
            // while the plan behind the view still exists.
            area.setWidget(rig.view.release());
            area.resize(640, 900);
            area.show();
            snapshot(area, QString("vizu-slate-pages-%1").arg(language));
        }
    }
};

// A Q_OBJECT class defined in a .cpp file needs the generated .moc included at the end of that
// file; without it the class's meta-object is missing and the program does not link.
TREVANOR_QT_MAIN(VizuSlatePagesViewTest)
} // namespace trevanor::tests::vizu_slate_pages_view_test
#include "vizu_slate_pages_view_test.moc"
