// The window of a long start: shown for large folders only, and told the reading's progress
// by the application state up to the whole.
#include "trevanor/shell/startup_progress.hpp"

#include "trevanor/state/defaults.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/texts/startup_text.hpp"

#include "ostrakel/text/i18n.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

// Covers the window of a long start in three separate parts: the decision to show it, taken from
// the size of the data files; the bar's answer to `step`; and the figures that Store reports while
// it loads. No test joins Store to the window: the last one collects the reports in a vector, and
// the bar is moved by direct calls.
class StartupProgressTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void onlyALargeFolderOfDataFilesShowsTheWindow() {
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        QVERIFY(!trevanor::StartupProgress::wanted(folder));
        // A missing folder must give a plain no, just like the empty one before it.
        QVERIFY(!trevanor::StartupProgress::wanted(folder / "missing"));
        // Neither a photo nor a folder named like a data file counts.
        std::ofstream(folder / "photo.jpg") << "x";
        // Growing the file by resize_file sets its size without writing real content; here only
        // the size matters.
        fs::resize_file(folder / "photo.jpg", trevanor::StartupProgress::shownAboveBytes * 2);
        fs::create_directory(folder / "trips.json");
        std::ofstream(folder / "plans.json") << "[]";
        QVERIFY(!trevanor::StartupProgress::wanted(folder));
        // The sizes are added up, and the sum has to exceed the limit. With a limit of 10, 5 + 5
        // is still refused and 5 + 6 shows the window.
        fs::resize_file(folder / "plans.json", trevanor::StartupProgress::shownAboveBytes / 2);
        std::ofstream(folder / "divelog.json") << "[]";
        fs::resize_file(folder / "divelog.json", trevanor::StartupProgress::shownAboveBytes / 2);
        QVERIFY(!trevanor::StartupProgress::wanted(folder));
        fs::resize_file(folder / "divelog.json",
                        trevanor::StartupProgress::shownAboveBytes / 2 + 1);
        QVERIFY(trevanor::StartupProgress::wanted(folder));
    }

    void theBarFollowsTheReadingAndTheTextIsTheCatalogues() {
        trevanor::StartupProgress progress;
        progress.show();
        // Found by object name, so these names must stay in step with the ones the window sets.
        auto* bar = progress.findChild<QProgressBar*>("startup.progress");
        auto* label = progress.findChild<QLabel*>("startup.label");
        QVERIFY(bar && label);
        QCOMPARE(label->text().toStdString(), ostrakel::I18n::text(trevanor::StartupText::opening));
        progress.step(250, 1000);
        QCOMPARE(bar->value(), 250);
        progress.step(1000, 1000);
        QCOMPARE(bar->value(), bar->maximum());
        progress.step(0, 0); // nothing to read is all read
        QCOMPARE(bar->value(), bar->maximum());
    }

    void theStateReportsEveryDataFileReadUpToTheWhole() {
        QTemporaryDir data;
        QTemporaryDir config;
        const fs::path folder = data.path().toStdString();
        std::string log = "[";
        for (int i = 0; i < 2000; ++i) {
            // The comma goes before each entry except the first, which keeps the array valid JSON.
            log += i == 0 ? "" : ",";
            log += "{\"id\":\"L" + std::to_string(i) + "\",\"depthM\":21.5}";
        }
        log += "]";
        // The temporary stream closes at the end of the statement, so file_size below sees every
        // byte.
        std::ofstream(folder / "divelog.json") << log;
        std::ofstream(folder / "certifications.json") << "[{\"id\":\"C1\",\"agency\":\"X\"}]";
        const auto total =
            fs::file_size(folder / "divelog.json") + fs::file_size(folder / "certifications.json");
        trevanor::Defaults defaults(fs::path(config.path().toStdString()));
        // Declared before the store, whose callback holds a reference to it, so it outlives the
        // store.
        std::vector<std::pair<std::uintmax_t, std::uintmax_t>> steps;
        trevanor::Store store({.dir = folder,
                               .defaults = defaults,
                               .isolated = true,
                               .loadProgress = [&steps](std::uintmax_t done, std::uintmax_t all) {
                                   steps.emplace_back(done, all);
                               }});
        // The entries are there as soon as the constructor returns, so the reports can be judged
        // without waiting.
        QCOMPARE(store.log().size(), std::size_t{2000});
        QVERIFY(!steps.empty());
        // Every report carries the same total. The amount read may repeat but must not fall or
        // pass that total.
        for (std::size_t i = 0; i < steps.size(); ++i) {
            QCOMPARE(steps[i].second, total);
            QVERIFY(steps[i].first <= total);
            QVERIFY(i == 0 || steps[i - 1].first <= steps[i].first);
        }
        // The last report must reach the total exactly, or the bar would stop short of its end.
        QCOMPARE(steps.back().first, total);
    }
};

#include "startup_progress_test.moc"

namespace trevanor::tests::startup_progress_test {

TREVANOR_QT_MAIN(StartupProgressTest)
} // namespace trevanor::tests::startup_progress_test
