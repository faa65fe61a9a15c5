// A page taken off screen runs nothing more while it waits for its deletion: no signal of the
// state, the window or the application reaches it, and no delayed call it owns comes.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/call_later.hpp"
#include "trevanor/shell/retired_page.hpp"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <chrono>

namespace trevanor::tests::retired_page_test {

using namespace std::chrono_literals;

class RetiredPageTest : public QObject {
    Q_OBJECT

private slots:
    void aQuietenedPageRunsNothingWhileItWaits_data() {
        QTest::addColumn<bool>("quietened");
        QTest::newRow("quietened") << true;
        QTest::newRow("left as it was") << false;
    }

    void aQuietenedPageRunsNothingWhileItWaits() {
        QFETCH(bool, quietened);
        QObject state;
        auto* part = new QObject(&state);
        QWidget window;
        QPointer<QWidget> page = new QWidget;
        auto* control = new QWidget(page);
        int ran = 0;
        const auto count = [&ran] { ++ran; };
        // Each long-lived object announces a change the page follows.
        QObject* const emitters[] = {&state, part, &window, qApp};
        for (QObject* emitter : emitters) {
            connect(emitter, &QObject::objectNameChanged, control, count);
        }
        callLater(*control, 10ms, count);
        auto* tick = new QTimer(page);
        connect(tick, &QTimer::timeout, control, count);
        tick->start(10ms);
        QMetaObject::invokeMethod(control, count, Qt::QueuedConnection);

        if (quietened) {
            quieten(*page, state, window);
        }
        for (QObject* emitter : emitters) {
            emitter->setObjectName(emitter->objectName() + QStringLiteral("x"));
        }
        // The deletion waits (a modal loop may hold it): a call of the window itself, due after
        // every one the page had asked for, stands for that wait.
        bool passed = false;
        callLater(window, 60ms, [&passed] { passed = true; });
        QTRY_VERIFY_WITH_TIMEOUT(passed, 30000);
        page->deleteLater();
        QTRY_VERIFY(page.isNull());
        if (quietened) {
            QCOMPARE(ran, 0);
        } else {
            // Without it each of them reaches the page: the four signals, the delayed call, the
            // timer at least once and the queued call.
            QVERIFY(ran >= 7);
        }
    }
};

TREVANOR_QT_MAIN(RetiredPageTest)
} // namespace trevanor::tests::retired_page_test
#include "retired_page_test.moc"
