// The main window opens with its title and closes cleanly.
#include "trevanor/shell/main_window.hpp"

#include <QtTest>

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensAndCloses() {
        trevanor::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Trevanor"));
        QVERIFY(window.close());
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
