// Plan text on A4 pages read back with poppler: wrapping by character with its continuation
// indent, pages that hold 51 or 52 lines with and without the footer, "n / N" footers, the
// fail mark stamped on the pages, a schedule kept with its header, and an empty text refused
// with its alert.
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/output/pdf_export.hpp"
#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/output/plan_print.hpp"
#include "trevanor/output/text_pages.hpp"

#include "ostrakel/cave/timeline/print_fail_mark.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <string>
#include <vector>

namespace trevanor::tests::text_pages_test {

using namespace trevanor;

namespace {

// A PDF that cannot be loaded gives an empty list, so callers check the number of pages before
// indexing. Poppler reads the raw bytes in place, so pdf has to outlive the document, and it does,
// as the document is local. The UTF-8 bytes come without a terminating zero and are therefore
// copied by range.
std::vector<std::string> pageTexts(const std::string& pdf) {
    std::unique_ptr<poppler::document> doc(
        poppler::document::load_from_raw_data(pdf.data(), int(pdf.size())));
    std::vector<std::string> out;
    if (!doc) {
        return out;
    }
    for (int i = 0; i < doc->pages(); ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        const auto bytes = page->text().to_utf8();
        out.emplace_back(bytes.begin(), bytes.end());
    }
    return out;
}

// Numbered lines joined by newlines with none at the end, so lines(3) takes exactly three rows on
// a page; a trailing newline would upset the page counts.
std::string lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    }
    return text;
}

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Takes out only the plain space and keeps newlines, so a test can still ask whether something
// starts a line.
std::string unspaced(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Hidden widgets are passed over, so a dialog already closed but not yet deleted is not taken for
// an open one. The result is also null when the first visible match is not a W.
template <class W> W* topLevel(const char* name) {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name) && widget->isVisible()) {
            return qobject_cast<W*>(widget);
        }
    }
    return nullptr;
}

} // namespace

// Layout is tested at two levels: wrap and paginate are compared as strings, while whole documents
// are rendered to PDF and read back through pageTexts. The print tests drive real dialogs, found
// by object name among the top-level widgets, so each of them has to close what it opened before
// the same name is looked up again.
class TextPagesTest : public QObject {
    Q_OBJECT

private slots:
    void wrapsByCharacterWithATwoSpaceContinuation() {
        struct Case {
            const char* name;
            QString line;
            int columns;
            QStringList expected;
        };
        const QString e = QStringLiteral("e\u0301"); // one character of two code points
        // A continuation line spends two columns on its indent, so 45 letters at 20 columns split
        // into 20, 18 and 7. In "ab  cd ef" at 6 columns the break falls on the second of the two
        // blanks: that one is dropped, the first stays at the end of "ab ", and "cd ef" is one too
        // long for the 4 columns left. A run of blanks alone leaves no continuation line. The tab
        // takes one column, and the line is cut after it, not at it.
        const Case cases[] = {
            {"empty", QString(), 20, {QString()}},
            {"exact", QString(20, 'a'), 20, {QString(20, 'a')}},
            {"break at the last space",
             QStringLiteral("aaaa bbbb cccc dddd e"),
             20,
             {QStringLiteral("aaaa bbbb cccc dddd"), QStringLiteral("  e")}},
            {"hard cut",
             QString(25, 'w'),
             20,
             {QString(20, 'w'), QStringLiteral("  ") + QString(5, 'w')}},
            {"long word continues shorter",
             QString(45, 'w'),
             20,
             {QString(20, 'w'), QStringLiteral("  ") + QString(18, 'w'),
              QStringLiteral("  ") + QString(7, 'w')}},
            {"the found space dropped, spaces before it kept",
             QStringLiteral("ab  cd ef"),
             6,
             {QStringLiteral("ab "), QStringLiteral("  cd"), QStringLiteral("  ef")}},
            {"spaces only", QString(25, ' '), 20, {QString(20, ' ')}},
            {"combining marks count once",
             e.repeated(21),
             20,
             {e.repeated(20), QStringLiteral("  ") + e}},
            {"a tab is no space",
             QStringLiteral("aaaaaaaaaa\taaaaaaaaaaa"),
             20,
             {QStringLiteral("aaaaaaaaaa\taaaaaaaaa"), QStringLiteral("  aa")}},
        };
        for (const auto& c : cases) {
            QCOMPARE(PDFExport::wrap(c.line, c.columns), c.expected);
        }
        // The pinned face gives the same columns on every machine.
        QCOMPARE(TextPages::columns(), 85);
    }

    void aFigureAndItsUnitStayOnOneLine() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        // digits is the length of the number alone, without its unit; it sets how long the lead
        // must be.
        const struct {
            const char* figure;
            const char* joined;
            int digits;
        } cases[] = {
            {"46 m", "46\u00a0m", 2}, {"200 bar", "200\u00a0bar", 3}, {"12 min", "12\u00a0min", 2}};
        for (const auto& c : cases) {
            // 85 columns: the blank after the figure is the last one that fits.
            const QString lead(83 - c.digits, QLatin1Char('a'));
            // For "46 m" the lead is 81 letters, the blank is column 82, the number fills 83 and
            // 84, and the next blank is column 85. A plain wrap would break there and leave "m"
            // alone on the next line. With the no-break space the last usable blank is the one
            // after the lead, so the number moves down with its unit.
            const auto pages =
                TextPages::paginate(lead + QStringLiteral(" ") + QString::fromUtf8(c.figure) +
                                        QStringLiteral(" and the rest"),
                                    TextPages::plainBottom);
            QCOMPARE(pages.size(), std::size_t{1});
            QCOMPARE(pages.front().size(), qsizetype{2});
            QCOMPARE(pages.front().at(0), lead);
            QCOMPARE(pages.front().at(1), QStringLiteral("  ") + QString::fromUtf8(c.joined) +
                                              QStringLiteral(" and the rest"));
        }
    }

    void pagesHoldTheirLinesWithAndWithoutTheFooter() {
        struct Case {
            int lines;
            bool footer;
            int pages;
        };
        // The footer costs one line: 51 lines fit above it and 52 do not, while a page without it
        // takes 52 and not 53. Each pair sits on both sides of its limit.
        const Case cases[] = {{51, true, 1}, {52, true, 2}, {52, false, 1}, {53, false, 2}};
        for (const auto& c : cases) {
            // The last argument differs between the two calls: for textDocument it turns the
            // footer on, for render it asks for the fail mark.
            const std::string pdf = c.footer
                                        ? PlanPrint::textDocument("Title", lines(c.lines), true)
                                        : PDFExport::render("Title", lines(c.lines), false);
            const auto pages = pageTexts(pdf);
            // Stops the test on a wrong page count before the loop below indexes the pages.
            QVERIFY2(int(pages.size()) == c.pages, qPrintable(QString::number(c.lines)));
            QVERIFY(has(pages.front(), "Title"));
            QVERIFY(has(pages.back(), "line " + std::to_string(c.lines)));
            const std::string n = std::to_string(c.pages);
            for (int i = 0; i < c.pages; ++i) {
                // poppler reads the footer's narrow spaces as none.
                const std::string footer = std::to_string(i + 1) + "/" + n;
                // The newline in front ties the footer to the start of a line, and comparing with
                // c.footer also proves that it is absent when not asked for.
                QCOMPARE(has(unspaced(pages[std::size_t(i)]), "\n" + footer), c.footer);
            }
            if (c.pages > 1) {
                QVERIFY(!has(pages[1], "Title"));
            }
        }
        // A long line wraps inside the page instead of running off its right edge.
        const auto wide = pageTexts(PlanPrint::textDocument("T", std::string(200, 'x'), false));
        QCOMPARE(wide.size(), std::size_t(1));
        // The 200 letters wrap to 85, 83 and 32. Finding 85 in a row but not 86 shows that the
        // first line is filled to its last column and no further.
        QVERIFY(has(wide[0], std::string(85, 'x')));
        QVERIFY(!has(wide[0], std::string(86, 'x')));
    }

    void aScheduleKeepsItsRowsWithItsHeader() {
        // A schedule as the slate prints it: its header, then rows of depth, time and run time.
        const auto schedule = [](int rows) {
            std::string table = "  m min:s      RT Gas";
            for (int i = 0; i < rows; ++i) {
                // The tag is padded to three digits, so row 7 gives "007". Without the padding
                // "r1" would also be found in "r10" and the count of each row would be wrong. This
                // holds for fewer than 1000 rows.
                const std::string tag = std::to_string(1000 + i).substr(1);
                // The depth falls by 3 from 60 to 9 over 18 rows, then starts again, so long
                // tables keep rows of the same shape.
                table += "\n " + std::to_string(60 - (i % 18) * 3) + "   1:00 " +
                         std::to_string(10 + i) + ":00 EAN50 r" + tag;
            }
            return table;
        };
        const auto count = [](const std::string& text, const std::string& part) {
            int n = 0;
            for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
                ++n;
            }
            return n;
        };
        // 38 lines and a blank leave room for 12 on the first page: the table, its header and
        // the two lines that name it move on whole.
        const std::string text =
            lines(38) + "\n\nBailout:\nBottom until 29 min\n" + schedule(18) + "\nDeco 38 min";
        for (const bool footer : {true, false}) {
            const auto pages = pageTexts(PlanPrint::textDocument("Slate", text, footer));
            QCOMPARE(pages.size(), std::size_t(2));
            // The header is looked for without its blanks, so the spacing poppler reads between
            // the columns does not matter.
            QVERIFY(!has(unspaced(pages[0]), "RTGas"));
            QVERIFY(!has(pages[0], "r000"));
            QVERIFY(has(unspaced(pages[1]), "RTGas"));
            QVERIFY(has(pages[1], "r000") && has(pages[1], "r017"));
            QVERIFY(has(pages[1], "Deco 38 min"));
            QVERIFY(has(pages[0], "line 38") && !has(pages[0], "Bailout:"));
            QVERIFY(has(pages[1], "Bailout:") && has(pages[1], "Bottom until 29 min"));
        }
        // A short text before a short table changes nothing: one page.
        QCOMPARE(pageTexts(PDFExport::render("Slate", lines(3) + "\n" + schedule(5), false)).size(),
                 std::size_t(1));

        // Longer than a page: split, with the header on top of every page it runs on.
        const auto pages =
            pageTexts(PlanPrint::textDocument("Slate", lines(10) + "\n" + schedule(120), true));
        // 10 lines, the header and 120 rows make 131 lines, more than two pages of 51 can hold
        // even before the header is repeated.
        QVERIFY(pages.size() >= 3);
        std::string all;
        for (const auto& page : pages) {
            QVERIFY2(has(unspaced(page), "RTGas"), page.c_str());
            all += page;
        }
        // Each page was just found to hold the header, so an equal total means exactly one on each
        // page.
        QCOMPARE(count(unspaced(all), "RTGas"), int(pages.size()));
        for (int i = 0; i < 120; ++i) {
            const std::string tag = "r" + std::to_string(1000 + i).substr(1);
            // A row lost at a page break counts 0 and one printed on both sides of it counts 2;
            // either fails.
            QVERIFY2(count(all, tag) == 1, tag.c_str());
        }
    }

    // Makes no check of the layout and is skipped unless the variable is set. The text runs past
    // one page, so the footer and the mark can be seen on a second page too.
    void pagesToLookAt() {
        // TREVANOR_TEST_SHOTS=<folder> keeps the documents for a person to look at.
        const QByteArray shots = qgetenv("TREVANOR_TEST_SHOTS");
        if (shots.isEmpty()) {
            QSKIP("no folder for the documents");
        }
        std::string text = "Stops\n" + lines(60) + "\n" +
                           std::string("A very long line of the plan text that is much wider than "
                                       "the page and wraps onto a second line indented by two "
                                       "spaces, as divers read it on paper.");
        // A QVERIFY that fails in here returns from the lambda only; the test is marked as failed,
        // but the next document is still tried. The folder must already exist, as opening a file
        // does not create it.
        const auto save = [&](const char* name, const std::string& pdf) {
            QFile file(QString::fromUtf8(shots) + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf.data(), qint64(pdf.size()));
        };
        save("plan-text.pdf", PlanPrint::textDocument("Reef · 30 m / 25 min", text, true));
        save("plan-text-failed.pdf", PDFExport::render("Cave plan", text, true));
    }

    // 80 lines need a second page, so the mark has to appear on a page made by overflow as well as
    // on the first. The same call with false must leave it out.
    void theFailMarkIsStampedOnEveryPage() {
        ostrakel::I18n::setLanguage("en");
        const std::string mark = ostrakel::PrintFailMark::text();
        const auto pages = pageTexts(PDFExport::render("Cave", lines(80), true));
        QCOMPARE(pages.size(), std::size_t(2));
        for (const auto& page : pages) {
            QVERIFY2(has(page, mark), page.c_str());
        }
        // The mark is on the page, not a line of the text.
        QVERIFY(!has(pageTexts(PDFExport::render("Cave", lines(3), false))[0], mark));
        QVERIFY(has(pages[0], "line 1"));
    }

    void anEmptyTextIsRefusedWithItsAlert() {
        ostrakel::I18n::setLanguage("en");
        try {
            // Blanks, a newline and a tab count as empty text. The refusal is an exception of type
            // Failure, thrown to the caller.
            PlanPrint::printText("Plan", " \n\t ", false, nullptr);
            QFAIL("an empty text was sent to the printer");
        } catch (const PlanPrint::Failure& failure) {
            QCOMPARE(std::string(failure.what()), std::string("Could not print"));
        }
        QWidget host;
        host.show();
        // The same refusal through the other entry: the failure's text reaches the user in a
        // message box, and no print dialog may open beside it.
        PlanPrint::printTextOrAlert("Plan", "", false, &host);
        QTRY_VERIFY(topLevel<QMessageBox>("plan.print.alert") != nullptr);
        auto* alert = topLevel<QMessageBox>("plan.print.alert");
        QCOMPARE(alert->informativeText(), QStringLiteral("Could not print"));
        QVERIFY(topLevel<QPrintDialog>("plan.printDialog") == nullptr);
        alert->close();
        // A text goes to the print dialog, which does not block the window.
        PlanPrint::printText("Plan", "line", false, &host);
        QTRY_VERIFY(topLevel<QPrintDialog>("plan.printDialog") != nullptr);
        // Closes the dialog so that a later lookup by the same name does not find this one.
        topLevel<QPrintDialog>("plan.printDialog")->reject();
    }

    void printProposesTheFileNameSavePdfDoes() {
        // Print offered "/root/NDL · 18 m / 46 min.pdf": the dialog proposes its file from the
        // job's name, and the "/" of the plan's name made a folder of it.
        struct Case {
            const char* title;
            const char* file;
        };
        // A run of characters unfit for a file name becomes one underscore: " / " gives "_", and
        // so does ": ". Dots and Cyrillic letters stay, a line break is replaced like the rest,
        // and an empty title falls back to "plan".
        const Case cases[] = {{"NDL · 18 m / 46 min", "NDL_18_m_46_min.pdf"},
                              {"Tx 2.5 / 60", "Tx_2.5_60.pdf"},
                              {"../../etc/passwd", ".._.._etc_passwd.pdf"},
                              {"Риф: 45 м\n28 мин", "Риф_45_м_28_мин.pdf"},
                              {"", "plan.pdf"}};
        ostrakel::I18n::setLanguage("en");
        QTemporaryDir folder;
        QWidget host;
        host.show();
        for (const Case& c : cases) {
            QCOMPARE(QString::fromStdString(PlanFileName::proposed(c.title, "pdf")),
                     QString::fromUtf8(c.file));
            PlanPrint::printText(c.title, "line", false, &host);
            QTRY_VERIFY(topLevel<QPrintDialog>("plan.printDialog") != nullptr);
            auto* dialog = topLevel<QPrintDialog>("plan.printDialog");
            QPrinter* printer = dialog->printer();
            // Until the dialog is accepted the document name is the proposed file name; afterwards
            // it has to be the title of the job.
            QCOMPARE(printer->docName(), QString::fromUtf8(c.file));
            // The job printed bears the plan's title, as the saved PDF does.
            const QString out = folder.filePath(QStringLiteral("printed.pdf"));
            // Each pass writes to the same path, so the file of the pass before is removed first;
            // otherwise it could be read in place of one that was never written.
            QFile::remove(out);
            // An output name ending in .pdf makes QPrinter write a PDF file, so the test needs no
            // printer.
            printer->setOutputFileName(out);
            // The signal is emitted by hand in place of a click on Print. The name and the file
            // are checked without waiting, so the job has to be finished inside the slots it
            // calls. The dialog itself stays open and is closed below.
            emit dialog->accepted();
            const QString job = QString::fromStdString(PlanPrint::documentTitle(c.title));
            QCOMPARE(printer->docName(), job);
            dialog->close();
            // Waits until the dialog is gone, as the next pass would otherwise find the old one
            // under the same name and test its printer.
            QTRY_VERIFY(topLevel<QPrintDialog>("plan.printDialog") == nullptr);
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // The document reads from bytes without copying them; bytes is declared first and so
            // is destroyed after it.
            std::unique_ptr<poppler::document> doc(
                poppler::document::load_from_raw_data(bytes.constData(), int(bytes.size())));
            QVERIFY(doc);
            // The title is read from the PDF's own information, which shows that the name set on
            // acceptance reached the file and not just the printer object.
            const auto title = doc->info_key("Title").to_utf8();
            QCOMPARE(QString::fromUtf8(title.data(), qsizetype(title.size())), job);
        }
    }
};

TREVANOR_QT_MAIN(TextPagesTest)
} // namespace trevanor::tests::text_pages_test
#include "text_pages_test.moc"
