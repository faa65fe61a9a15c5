// A list rebuilt under the pointer takes the pressed row out of its page: keeping the rest still
// must not follow the row that left.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/stay_still.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace trevanor::tests::stay_still_rebuild_test {

namespace {

/// The most room the page ever kept at its top, seen on every event that reaches it or its
/// widgets: a room taken for one turn only is still the page jumping under the pointer.
class RoomWatch : public QObject {
public:
    explicit RoomWatch(QWidget& page) : page_(page) { qApp->installEventFilter(this); }
    ~RoomWatch() override { qApp->removeEventFilter(this); }
    int most() const { return most_; }

protected:
    bool eventFilter(QObject* watched, QEvent*) override {
        if (watched == &page_ || page_.isAncestorOf(qobject_cast<QWidget*>(watched))) {
            most_ = std::max(most_, page_.contentsMargins().top());
        }
        return false;
    }

private:
    QWidget& page_;
    int most_ = 0;
};

} // namespace

class StayStillRebuildTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StayStill::install(*QCoreApplication::instance()); }

    void aRowTakenOutOfItsPageIsNoLongerFollowed() {
        QScrollArea area;
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        std::vector<QPushButton*> buttons;
        for (int i = 0; i < 40; ++i) {
            buttons.push_back(new QPushButton(QStringLiteral("Row %1").arg(i), page));
            rows->addWidget(buttons.back());
        }
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->maximum() > 0);

        // The pressed row is the anchor; the rebuild takes it out as the atlas list does (out of
        // the page at once, deleted once the loop is back).
        QTest::mouseClick(buttons[3], Qt::LeftButton);
        std::unique_ptr<QPushButton> gone(buttons[3]);
        rows->removeWidget(gone.get());
        gone->hide();
        gone->setParent(nullptr);

        // The diver scrolls, and the page changes size: neither may map the row that left.
        area.verticalScrollBar()->setValue(40);
        buttons[10]->hide();
        QCoreApplication::processEvents();
        QCOMPARE(area.verticalScrollBar()->value(), 40);

        // The next row pressed is held in place again when rows above it go.
        area.verticalScrollBar()->setValue(buttons[20]->y() - 50);
        QTest::mouseClick(buttons[20], Qt::LeftButton);
        const int before = buttons[20]->mapTo(area.viewport(), QPoint(0, 0)).y();
        buttons[4]->hide();
        buttons[5]->hide();
        QTRY_COMPARE(buttons[20]->mapTo(area.viewport(), QPoint(0, 0)).y(), before);
    }

    void aBlockRebuiltUnderThePointerIsHeldOnceLaidOut_data() {
        QTest::addColumn<bool>("shownAtOnce");
        // Qt shows a widget put into a shown page's layout on a later turn.
        QTest::newRow("shown by Qt") << false;
        // Shown at once, its room comes with the layout pass that follows.
        QTest::newRow("shown by the page") << true;
    }

    void aBlockRebuiltUnderThePointerIsHeldOnceLaidOut() {
        // A page draws a block anew: the old one hides at once, and a layout pass runs before
        // the new one, of the same height, has its room. What stood below must not count as
        // moved up: the page would keep room at its top, and everything above would drop.
        QFETCH(bool, shownAtOnce);
        QScrollArea area;
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        auto* title = new QLabel(QStringLiteral("Title"), page);
        rows->addWidget(title);
        const auto block = [page] {
            auto* made = new QWidget(page);
            made->setFixedHeight(120);
            auto* inside = new QVBoxLayout(made);
            auto* answer = new QPushButton(QStringLiteral("Accept"), made);
            answer->setObjectName(QStringLiteral("answer"));
            inside->addWidget(answer);
            return made;
        };
        QWidget* old = block();
        rows->addWidget(old);
        auto* tail = new QPushButton(QStringLiteral("Below"), page);
        rows->addWidget(tail);
        rows->addStretch(1);
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto* answer = old->findChild<QPushButton*>(QStringLiteral("answer"));
        QTRY_VERIFY(answer->isVisible());
        QTest::mouseMove(answer, answer->rect().center());
        QTest::mouseClick(answer, Qt::LeftButton, {}, answer->rect().center());
        const int titleAt = title->mapToGlobal(QPoint(0, 0)).y();
        const int tailAt = tail->mapToGlobal(QPoint(0, 0)).y();

        RoomWatch watch(*page);
        old->hide();
        old->deleteLater();
        QWidget* again = block();
        again->findChild<QPushButton*>(QStringLiteral("answer"))->setObjectName(QString());
        if (shownAtOnce) {
            // The pass runs with neither block, then the new one shows and asks for another.
            QCoreApplication::sendPostedEvents(page, QEvent::LayoutRequest);
            rows->insertWidget(1, again);
            again->show();
        } else {
            // A pass already asked for runs before Qt shows the new block.
            QCoreApplication::postEvent(page, new QEvent(QEvent::LayoutRequest));
            rows->insertWidget(1, again);
        }
        QTRY_VERIFY(again->isVisible());
        QTRY_COMPARE(tail->mapToGlobal(QPoint(0, 0)).y(), tailAt);
        QCOMPARE(title->mapToGlobal(QPoint(0, 0)).y(), titleAt);
        QCOMPARE(watch.most(), 0);
    }

    void aFocusedControlThatGoesScrollsNoPage() {
        // The focused row goes (its question answered): the focus moves on by Tab order, to a
        // row out of view, and the row below the one that went stays under the pointer.
        QScrollArea area;
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        std::vector<QPushButton*> buttons;
        for (int i = 0; i < 40; ++i) {
            buttons.push_back(new QPushButton(QStringLiteral("Row %1").arg(i), page));
            buttons.back()->setEnabled(i <= 5 || i >= 30);
            rows->addWidget(buttons.back());
        }
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 200);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTRY_VERIFY(area.verticalScrollBar()->maximum() > 0);
        area.verticalScrollBar()->setValue(buttons[5]->y() - 50);
        QTest::mouseClick(buttons[5], Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), buttons[5]);
        const int at = buttons[6]->mapTo(area.viewport(), QPoint(0, 0)).y();
        buttons[5]->hide();
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCOMPARE(QApplication::focusWidget(), buttons[30]);
        QCOMPARE(buttons[6]->mapTo(area.viewport(), QPoint(0, 0)).y(), at);
        // The diver's own Tab still brings the next control into view.
        QTest::keyClick(buttons[30], Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), buttons[31]);
        QTRY_VERIFY(buttons[31]->mapTo(area.viewport(), QPoint(0, 0)).y() >= 0 &&
                    buttons[31]->mapTo(area.viewport(), QPoint(0, 0)).y() + buttons[31]->height() <=
                        area.viewport()->height());
    }

    void aControlWhoseViewIsSwappedIsFoundByItsName() {
        // A step swaps its whole view for another built alike (the same list in another
        // frame, with a line more above it): the pressed button is there again under its own
        // name but not its parents', and it stays under the pointer.
        QScrollArea area;
        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        rows->addWidget(new QLabel(QStringLiteral("Title"), page));
        const auto view = [page](const QString& name, int above) {
            auto* frame = new QWidget(page);
            frame->setObjectName(name);
            auto* inside = new QVBoxLayout(frame);
            auto* gap = new QWidget(frame);
            gap->setFixedHeight(above);
            inside->addWidget(gap);
            auto* row = new QWidget(frame);
            auto* line = new QVBoxLayout(row);
            auto* add = new QPushButton(QStringLiteral("Add"), row);
            add->setObjectName(QStringLiteral("add.0"));
            line->addWidget(add);
            inside->addWidget(row);
            auto* tail = new QWidget(frame);
            tail->setFixedHeight(600);
            inside->addWidget(tail);
            return frame;
        };
        QWidget* board = view(QStringLiteral("board"), 400);
        QWidget* repair = view(QStringLiteral("repair"), 430);
        rows->addWidget(board);
        rows->addWidget(repair);
        repair->hide();
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(300, 300);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto* pressed = board->findChild<QPushButton*>(QStringLiteral("add.0"));
        QTRY_VERIFY(area.verticalScrollBar()->maximum() > 0);
        area.verticalScrollBar()->setValue(pressed->mapTo(page, QPoint(0, 0)).y() - 100);
        QTest::mouseMove(pressed, pressed->rect().center());
        QTest::mouseClick(pressed, Qt::LeftButton, {}, pressed->rect().center());
        const int at = pressed->mapTo(area.viewport(), QPoint(0, 0)).y();

        board->hide();
        repair->show();
        auto* again = repair->findChild<QPushButton*>(QStringLiteral("add.0"));
        QTRY_VERIFY(again->isVisible());
        QTRY_COMPARE(again->mapTo(area.viewport(), QPoint(0, 0)).y(), at);
    }
};

TREVANOR_QT_MAIN(StayStillRebuildTest)
} // namespace trevanor::tests::stay_still_rebuild_test
#include "stay_still_rebuild_test.moc"
