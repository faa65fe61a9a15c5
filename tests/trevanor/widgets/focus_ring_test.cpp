// Flat, link-like buttons show keyboard focus like every other Tab stop.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/focus_ring.hpp"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace trevanor::tests::focus_ring_test {

using namespace trevanor;

// Grabs a flat push button and an auto-raise tool button while neither has the focus, then tabs
// from a line edit to one and on to the other. Each must look different from its idle picture once
// it holds the focus, and the first must match its idle picture again after the focus has moved
// on. The order matters: the idle pictures are the yardstick for all later comparisons, so they
// are taken before the first Tab.
class FocusRingTest : public QObject {
    Q_OBJECT

private slots:
    void flatButtonsShowTheKeysFocus() {
        // The style under test is set on the window alone: the other suites keep theirs.
        FocusRingStyle style(QStringLiteral("Fusion"));
        // Declared after the style and so destroyed before it: setStyle does not take ownership,
        // and the widgets need the style as long as they live.
        QWidget window;
        window.setStyle(&style);
        auto* column = new QVBoxLayout(&window);
        auto* start = new QLineEdit(&window);
        auto* flat = new QPushButton(QStringLiteral("\u2295 Add flight"), &window);
        flat->setFlat(true);
        flat->setAutoDefault(false);
        auto* raised = new QToolButton(&window);
        raised->setText(QStringLiteral("Booking"));
        raised->setAutoRaise(true);
        raised->setFocusPolicy(Qt::StrongFocus);
        for (QWidget* w : std::initializer_list<QWidget*>{start, flat, raised}) {
            // QWidget::setStyle on a parent does not reach its children, so each stop gets the
            // style itself.
            w->setStyle(&style);
            column->addWidget(w);
        }
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        start->setFocus();
        QTRY_VERIFY(start->hasFocus());
        const QImage flatIdle = flat->grab().toImage();
        const QImage raisedIdle = raised->grab().toImage();

        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(flat->hasFocus());
        QTRY_VERIFY(flat->grab().toImage() != flatIdle);
        QTest::keyClick(&window, Qt::Key_Tab);
        QTRY_VERIFY(raised->hasFocus());
        QTRY_VERIFY(raised->grab().toImage() != raisedIdle);
        // Focus gone, the ring goes with it.
        QTRY_COMPARE(flat->grab().toImage(), flatIdle);
    }
};

TREVANOR_QT_MAIN(trevanor::tests::focus_ring_test::FocusRingTest)

} // namespace trevanor::tests::focus_ring_test

#include "focus_ring_test.moc"
