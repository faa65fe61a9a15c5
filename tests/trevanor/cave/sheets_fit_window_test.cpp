// The cave and atlas sheets take the room their own window leaves on its screen, not the
// primary screen's height.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_route_sheet.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/controls/sheet_fit.hpp"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>

namespace trevanor::tests::sheets_fit_window_test {

class SheetsFitWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Each sheet gets a host window of its own, so the limits read back can only come from that
    // window and the screen.
    void sheetsAreFittedToTheirWindow() {
        struct Case {
            const char* name;
            std::function<QDialog*(QWidget*)> make;
            int minHeight;
        };
        const Case cases[] = {
            {"cave wizard frame",
             [](QWidget* host) { return new VizuSheetFrame(QString("Frame"), {}, {}, host); },
             VizuSheetFrame::minHeight},
            {"atlas route",
             [](QWidget* host) { return new AtlasRouteSheet("Route", std::nullopt, host); },
             AtlasRouteSheet::minHeight},
        };
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        const double visible = screen->availableGeometry().height();
        for (const auto& c : cases) {
            QWidget host;
            host.resize(900, 520);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            // The pointer turns null if the sheet is deleted on its own, and deleting null at the
            // end of the round does no harm.
            const QPointer<QDialog> sheet(c.make(&host));
            QVERIFY2(sheet->findChild<SheetFitter*>(), c.name);
            sheet->open();
            QCoreApplication::processEvents();
            // The smaller of the screen's height less 60 and the window's height, then less 72,
            // but at least 320. On a screen 1080 high the 520 of the host wins, and 520 - 72
            // leaves 448.
            const int room = static_cast<int>(std::max(
                std::min(visible - 60.0, double(host.contentsRect().height())) - 72.0, 320.0));
            QVERIFY2(sheet->maximumHeight() == room, c.name);
            // The sheet's usual minimum gives way when the room is smaller; otherwise the minimum
            // would lie above the maximum.
            QVERIFY2(sheet->minimumHeight() == std::min(c.minHeight, room), c.name);
            QVERIFY2(sheet->height() <= room, c.name);
            delete sheet.data();
        }
    }

    void aSheetHeldShortGrowsBackWithItsWindow() {
        // The window made smaller and then larger again: the sheet kept the smaller height.
        QWidget host;
        host.resize(900, 520);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QPointer<QDialog> sheet(new VizuSheetFrame(QString("Details"), {}, {}, &host));
        sheet->open();
        QTRY_VERIFY(sheet->isVisible());
        // Worked out anew at each call, because the host is resized between the checks.
        const auto room = [&host] {
            const double visible = QGuiApplication::primaryScreen()->availableGeometry().height();
            return static_cast<int>(std::max(
                std::min(visible - 60.0, double(host.contentsRect().height())) - 72.0, 320.0));
        };
        // The sheet learns of its window's size through events, so the heights here are waited for
        // and not read at once.
        QTRY_COMPARE(sheet->height(), std::min(VizuSheetFrame::idealHeight, room()));
        const int tall = sheet->height();
        // 430 - 72 gives 358, still above the floor of 320, so it is the window that sets the
        // height.
        host.resize(900, 430);
        QTRY_COMPARE(sheet->height(), room());
        // Proves that the sheet did get shorter; without this, the return to the old height below
        // would show nothing.
        QVERIFY(sheet->height() < tall);
        host.resize(900, 520);
        QTRY_COMPARE(sheet->height(), tall);
        delete sheet.data();
    }
};

TREVANOR_QT_MAIN(SheetsFitWindowTest)
} // namespace trevanor::tests::sheets_fit_window_test
#include "sheets_fit_window_test.moc"
