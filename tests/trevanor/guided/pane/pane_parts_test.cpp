// The pane's small shared parts: the room a sheet may take and when it is measured again, the
// section link, and the shared file that opens only the data folder's own scans and photos.
#include "tests/trevanor/guided/guided_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/sheet_fit.hpp"
#include "trevanor/nav/route_link.hpp"
#include "trevanor/platform/shared_file.hpp"
#include "trevanor/state/store_guided.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/guided/duzedurid_context.hpp"
#include "ostrakel/guided/duzedurid_view_model.hpp"
#include "ostrakel/profile/plan_defaults.hpp"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <vector>

namespace trevanor::tests::pane_parts_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, because an ofstream creates no folders and would fail without a
// word. Existing folders are accepted, so several files can share one. The stream is a temporary
// that closes at the end of its statement, so the file is on disk on return.
void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

} // namespace

// The slots are independent: each builds its own widgets or data folder, so one that fails leaves
// nothing behind for the next.
class PanePartsTest : public QObject {
    Q_OBJECT

private slots:
    // Pins the room as the smaller of the host's height and the screen's height less 60, then less
    // 72, and never under 320. With host 1000 and screen 900 the screen gives 840, so the room is
    // 768. With host 200 the sum is 128 and the floor of 320 holds.
    void roomLeftByTheHostAndTheScreen() {
        struct Case {
            const char* name;
            std::optional<double> host;
            std::optional<double> screen;
            std::optional<double> want;
        };
        // An infinite screen height must not limit the sheet: the host's 600 alone decides, which
        // gives 528 as in the row with no screen.
        const double inf = std::numeric_limits<double>::infinity();
        const Case cases[] = {
            {"short window", 500, 900, 428},
            {"tall window, screen decides", 1000, 900, 768},
            {"tiny window keeps the floor", 200, 900, 320},
            {"no screen", 600, std::nullopt, 528},
            {"no screen, tiny window", 100, std::nullopt, 320},
            {"no window", std::nullopt, 900, std::nullopt},
            {"endless screen counts as none", 600, inf, 528},
        };
        for (const auto& c : cases) {
            // Both sides are optionals, and an empty one equals only another empty one. The row
            // without a window therefore passes only if no room is reported, not if the floor of
            // 320 comes back.
            QVERIFY2(SheetRoom::available(c.host, c.screen) == c.want, c.name);
        }
    }

    void sheetIsFittedOnShowAndWhenItsHostResizes() {
        // The real screen takes part in the sum, so its height is read here and the expected room
        // worked out from it instead of being written as a fixed number.
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const int visible = screen->availableGeometry().height();
        QWidget host;
        host.resize(700, 500);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QDialog sheet(&host);
        auto* fitter = new SheetFitter(
            &sheet, {.minWidth = 480, .idealWidth = 560, .minHeight = 480, .idealHeight = 640});
        // open() returns at once, unlike exec(), so the test goes on while the sheet is up. The
        // events then run so that the sheet is shown and fitted before it is measured.
        sheet.open();
        QCoreApplication::processEvents();
        // Repeats the rule on the host's height at the time of the call. With the host at 500 and
        // a visible screen height of 1040 it gives min(980, 500) - 72 = 428.
        auto expected = [&host, visible] {
            return std::max(std::min(visible - 60.0, double(host.contentsRect().height())) - 72.0,
                            320.0);
        };
        QCOMPARE(fitter->available(), std::optional(expected()));
        const int room = int(expected());
        // Less room than the minimum lowers the minimum; the ideal never passes the room.
        QCOMPARE(sheet.minimumHeight(), std::min(480, room));
        // In a room of 428 the ideal height of 640 is cut to 428, while the ideal width of 560
        // still fits the host's 700 and is kept.
        QCOMPARE(sheet.maximumHeight(), room);
        QVERIFY(sheet.height() <= room);
        QCOMPARE(sheet.width(), 560);

        // 300 - 72 = 228 lies under the floor, so the sheet gets 320 although its host is shorter
        // than that.
        host.resize(700, 300);
        QCoreApplication::processEvents();
        QCOMPARE(fitter->available(), std::optional(320.0));
        QCOMPARE(sheet.maximumHeight(), 320);
        // The second look, 0.3 s after the sheet came on screen, measures the same host.
        QVERIFY(timersFired(600));
        QCOMPARE(fitter->available(), std::optional(320.0));

        // Resizing the sheet itself measures nothing again.
        sheet.close();
        // A measured host of 900 could allow up to 828. The room staying at 320 shows that a
        // closed sheet no longer follows its host.
        host.resize(700, 900);
        QCoreApplication::processEvents();
        QCOMPARE(fitter->available(), std::optional(320.0));
    }

    // The first context is kept as a copy, so the later reads are compared with a fixed value. The
    // change is relative (+3), which frees the test from the actual default. The store's context
    // and the view model's context must both show it before any event is processed.
    void runContextFollowsEveryChangeWithinATurn() {
        Folders folders;
        Session session(folders);
        auto& guided = session->guided();
        const auto first = guided.duzeduridContext();
        QCOMPARE(guided.duzeduridContext().settings.sacBottom, first.settings.sacBottom);
        // A change in the same turn, before any redraw, is read at once.
        auto defaults = session->kits().planDefaults();
        defaults.sacBottom = first.settings.sacBottom + 3;
        session->kits().savePlanDefaults(defaults);
        QCOMPARE(guided.duzeduridContext().settings.sacBottom, first.settings.sacBottom + 3);
        QCOMPARE(guided.duzedurid().context().settings.sacBottom, first.settings.sacBottom + 3);
        QCoreApplication::processEvents();
        QCOMPARE(guided.duzeduridContext().settings.sacBottom, first.settings.sacBottom + 3);
    }

    // The callback writes into a vector declared before the link, so the vector outlives it. Both
    // clicks must ask for the section, the one on the bare row and the one on the chevron, which
    // is a child widget and gets the mouse event first.
    void sectionLinkAsksItsHostOrNothing() {
        std::vector<AppSection> went;
        RouteLink link(AppSection::caves, QStringLiteral("Caves"),
                       [&went](AppSection s) { went.push_back(s); });
        link.resize(400, link.sizeHint().height());
        link.show();
        QCOMPARE(link.accessibleName(), QStringLiteral("Caves"));
        // The empty middle of the row opens as the label does.
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(200, link.height() / 2));
        QTest::mouseClick(link.findChild<QLabel*>("routeLink.chevron"), Qt::LeftButton);
        QCOMPARE(went, (std::vector<AppSection>{AppSection::caves, AppSection::caves}));

        // With no callback there is nothing to record; the click only has to return without a
        // crash.
        RouteLink inert(AppSection::sites, QStringLiteral("Places"), {});
        inert.show();
        QTest::mouseClick(&inert, Qt::LeftButton);
    }

    // The table pins that place and type are judged on the file a path finally leads to, not on
    // the path as written.
    void sharedFileOpensOnlyOwnScansAndPhotos() {
        QTemporaryDir outsideDir;
        Folders folders;
        const fs::path data = folders.dir();
        const fs::path outside = outsideDir.path().toStdString();
        touch(data / "certificates" / "card.png");
        touch(data / "insurance" / "policy.PDF");
        touch(data / "photos" / "a.jpeg");
        touch(data / "sitephotos" / "b.jpg");
        touch(data / "tmp" / "cards.pdf");
        touch(data / "certificates" / "notes.txt");
        touch(data / "trips.json");
        touch(outside / "secret.pdf");
        // A folder with an image suffix shows that the name alone is not enough; the target has to
        // be a file.
        fs::create_directories(data / "photos" / "folder.png");
        fs::create_symlink(outside / "secret.pdf", data / "photos" / "away.pdf");
        fs::create_symlink(data / "certificates" / "notes.txt", data / "photos" / "notes.png");
        fs::create_symlink(data / "photos" / "a.jpeg", outside / "in.jpg");

        struct Case {
            const char* name;
            fs::path file;
            bool opens;
        };
        const Case cases[] = {
            {"card scan", data / "certificates" / "card.png", true},
            {"policy scan, upper-case type", data / "insurance" / "policy.PDF", true},
            {"trip photo", data / "photos" / "a.jpeg", true},
            {"site photo", data / "sitephotos" / "b.jpg", true},
            {"exported copy", data / "tmp" / "cards.pdf", true},
            {"link from outside to an own photo", outside / "in.jpg", true},
            {"other type", data / "certificates" / "notes.txt", false},
            {"record file", data / "trips.json", false},
            {"file outside", outside / "secret.pdf", false},
            {"climbing out", data / "photos" / ".." / ".." / outside.filename() / "secret.pdf",
             false},
            {"link to a file outside", data / "photos" / "away.pdf", false},
            {"link renaming another type", data / "photos" / "notes.png", false},
            {"folder", data / "photos" / "folder.png", false},
            {"scan folder itself", data / "certificates", false},
            {"missing", data / "photos" / "gone.png", false},
        };
        for (const auto& c : cases) {
            std::vector<fs::path> opened;
            // The binding is filled anew in each turn because open() empties it, whether the file
            // is opened or refused.
            std::optional<SharedFile> binding = SharedFile{ostrakel::Uuid::random(), c.file};
            const bool done = ShareFile::open(
                binding, data, [&opened](const fs::path& file) { opened.push_back(file); });
            QVERIFY2(done == c.opens, c.name);
            QVERIFY2(opened.size() == (c.opens ? 1u : 0u), c.name);
            QVERIFY2(!binding, c.name);
        }
        // An empty binding is refused, and the opener is not called.
        std::optional<SharedFile> none;
        int calls = 0;
        QVERIFY(!ShareFile::open(none, data, [&calls](const fs::path&) { ++calls; }));
        QCOMPARE(calls, 0);
    }
};

TREVANOR_QT_MAIN(PanePartsTest)
} // namespace trevanor::tests::pane_parts_test
#include "pane_parts_test.moc"
