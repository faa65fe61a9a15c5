// Rows rebuilt from the state keep the page where it was: the scroll position stays and the
// control that had the focus has it again.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/rebuild.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::rebuild_test {

namespace trevanor::tests {

namespace {

/// A long page: a field at the top, rows far below it, a field after them.
struct Page {
    QScrollArea area;
    QWidget* page = new QWidget;
    QWidget* rows = new QWidget;
    QVBoxLayout* rowColumn = new QVBoxLayout(rows);
    QWidget* content = nullptr;
    QVBoxLayout* outer = new QVBoxLayout;

    Page() {
        auto* column = new QVBoxLayout(page);
        auto* top = new QLineEdit(page);
        top->setObjectName("top");
        column->addWidget(top);
        column->addSpacing(1200);
        column->addWidget(rows);
        column->addLayout(outer);
        auto* after = new QLineEdit(page);
        after->setObjectName("after");
        column->addWidget(after);
        column->addSpacing(1200);
        build();
        area.setWidget(page);
        area.setWidgetResizable(true);
        area.resize(400, 300);
    }
    void build() {
        Rebuild::clear(rowColumn);
        for (int i = 0; i < 3; ++i) {
            auto* field = new QLineEdit(rows);
            field->setObjectName(QString("row.%1").arg(i));
            rowColumn->addWidget(field);
        }
    }
    void buildContent() {
        auto* column = Rebuild::freshContent(page, outer, content);
        auto* field = new QLineEdit(content);
        field->setObjectName("content.field");
        column->addWidget(field);
    }
};

} // namespace

class RebuildTest : public QObject {
    Q_OBJECT
private slots:
    void aRebuildKeepsTheScrollPositionAndTheFocus() {
        Page p;
        p.area.show();
        p.area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.area));
        p.buildContent();
        QApplication::processEvents();
        for (const char* name : {"row.1", "content.field"}) {
            auto* field = p.page->findChild<QLineEdit*>(name);
            p.area.ensureWidgetVisible(field);
            field->setFocus();
            QVERIFY2(field->hasFocus(), name);
            QApplication::processEvents();
            const int scrolled = p.area.verticalScrollBar()->value();
            QVERIFY2(scrolled > 0, name);
            if (QString(name) == "row.1") {
                p.build();
            } else {
                p.buildContent();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            QCOMPARE(p.area.verticalScrollBar()->value(), scrolled);
            QTRY_VERIFY2(QApplication::focusWidget() != nullptr, name);
            QCOMPARE(p.area.verticalScrollBar()->value(), scrolled);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus != nullptr, name);
            QCOMPARE(focus->objectName(), QString(name));
            QVERIFY2(focus != field, name);
        }
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::RebuildTest)
} // namespace trevanor::tests::rebuild_test
#include "rebuild_test.moc"
