// The manual reader: chapter list and search, chapter pages, and the replacing copy of the PDF.
#include "trevanor/help/manual_window.hpp"

#include "ostrakel/help/manual_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <QtTest>

#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;
namespace mt = ostrakel::ManualText;

namespace {

// Counts chapters and leaves the section headers out: sections are the top-level items and
// chapters their direct children.
int chapterRows(QTreeWidget* list) {
    int rows = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        rows += list->topLevelItem(i)->childCount();
    }
    return rows;
}

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a lost file
// fails the comparison instead of passing unseen.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class ManualWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        // When initTestCase fails, Qt Test runs none of the tests, so a manual that did not load
        // is reported once, here.
        QVERIFY(mt::document().has_value());
    }

    void listAndSearch() {
        trevanor::ManualWindow window(true);
        auto* list = window.findChild<QTreeWidget*>("manual.list");
        QVERIFY(list);
        // The expected chapters come from the manual's own text with an empty query, so the test
        // still holds when chapters are added.
        const auto all = mt::chapters("", "en", mt::currentPlatform);
        QCOMPARE(chapterRows(list), static_cast<int>(all.size()));
        QVERIFY(list->topLevelItemCount() > 0);
        // Blanks and line breaks alone are no query.
        window.setQuery(QStringLiteral("  \n "));
        QCOMPARE(chapterRows(list), static_cast<int>(all.size()));
        window.setQuery(QStringLiteral("zzqqxx-no-such-words"));
        QCOMPARE(list->topLevelItemCount(), 0);
        // Every shown section has at least one row: a section without matches has no header.
        window.setQuery(QString::fromStdString(mt::text("ch." + all.front().id + ".title", "en")));
        // The query is the first chapter's own title, so at least that chapter must match.
        QVERIFY(chapterRows(list) >= 1);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QVERIFY(list->topLevelItem(i)->childCount() > 0);
        }
    }

    void chapterPageAndBack() {
        trevanor::ManualWindow window(true);
        window.show();
        const auto first = mt::chapters("", "en", mt::currentPlatform).front();
        QVERIFY(window.openChapter(first.id));
        // The page carries the chapter id in its object name, which proves that the right chapter
        // was built. An unknown id makes openChapter return false.
        QVERIFY(window.findChild<QWidget*>(QString::fromStdString("manual.page." + first.id)));
        QVERIFY(!window.openChapter("no-such-chapter"));
        auto* back = window.findChild<QAbstractButton*>("manual.back");
        QVERIFY(back);
        back->click();
        QVERIFY(window.findChild<QTreeWidget*>("manual.list")->isVisible());
    }

    // Typed words answer on every page: an open chapter or glossary gives way to the results,
    // and a search that finds nothing says so.
    void searchAnswersFromEveryPage() {
        trevanor::ManualWindow window(true);
        window.show();
        auto* search = window.findChild<QLineEdit*>("manual.search");
        auto* list = window.findChild<QTreeWidget*>("manual.list");
        auto* none = window.findChild<QLabel*>("manual.none");
        QVERIFY(search && list && none);
        const auto first = mt::chapters("", "en", mt::currentPlatform).front();
        // Two ways to cover the list with another page; each goes through the same search steps
        // below.
        const std::vector<std::function<void()>> opens = {
            [&] { QVERIFY(window.openChapter(first.id)); },
            [&] { window.openGlossary(std::nullopt); },
        };
        for (const auto& open : opens) {
            // Without this the second round would type "turn" after the text left by the first.
            search->clear();
            open();
            QVERIFY(!list->isVisible());
            search->setFocus();
            QTest::keyClicks(search, QStringLiteral("turn"));
            QTest::keyClick(search, Qt::Key_Return);
            QTRY_VERIFY(list->isVisible());
            QVERIFY(chapterRows(list) >= 1);
            QVERIFY(!none->isVisible());
            open();
            // The query has not changed since the last search, so Return alone must bring the
            // results back.
            QTest::keyClick(search, Qt::Key_Return);
            QTRY_VERIFY(list->isVisible());
        }
        search->setText(QStringLiteral("zzqqxx-no-such-words"));
        QVERIFY(none->isVisible());
        QCOMPARE(none->text(), QStringLiteral("Nothing found."));
    }

    void pdfCopyReplacesOnlyWithAWholeCopy() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        // Each stream is a temporary that closes at the end of its statement, so the content is
        // written out before the copy reads it.
        std::ofstream(folder / "source.pdf", std::ios::binary) << "%PDF-new";
        std::ofstream(folder / "saved.pdf", std::ios::binary) << "%PDF-old";
        QVERIFY(trevanor::copyFileReplacing(folder / "source.pdf", folder / "saved.pdf"));
        QCOMPARE(read(folder / "saved.pdf"), std::string("%PDF-new"));
        // A failed copy leaves the file that was there and no stray temporary file.
        std::ofstream(folder / "saved.pdf", std::ios::binary | std::ios::trunc) << "%PDF-keep";
        // Three failures are tried: a source that does not exist, a folder as source and, at the
        // end, a target in a folder that does not exist. The first two must leave the old target
        // untouched.
        QVERIFY(!trevanor::copyFileReplacing(folder / "missing.pdf", folder / "saved.pdf"));
        QVERIFY(!trevanor::copyFileReplacing(folder, folder / "saved.pdf"));
        QCOMPARE(read(folder / "saved.pdf"), std::string("%PDF-keep"));
        QVERIFY(!fs::exists(folder / "saved.pdf.part"));
        QVERIFY(!trevanor::copyFileReplacing(folder / "source.pdf", folder / "no" / "x.pdf"));
    }
};

#include "manual_window_test.moc"

namespace trevanor::tests::manual_window_test {

// The class sits outside this namespace; its name is still found, since lookup goes on to the
// global scope.
TREVANOR_QT_MAIN(ManualWindowTest)
} // namespace trevanor::tests::manual_window_test
