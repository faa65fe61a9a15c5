// Rows rebuilt from the state keep the page where it was: the scroll position stays and the
// control that had the focus has it again.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/rebuild.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>
#include <QtTest>

namespace trevanor::tests::rebuild_test {

namespace trevanor::tests {

namespace {

/// A long page: a field at the top, rows far below it, a field after them.
struct Page {
    QScrollArea area;
    // Created without a parent; the scroll area takes ownership in setWidget(), and the rows
    // widget passes to the page when it is added to the column.
    QWidget* page = new QWidget;
    QWidget* rows = new QWidget;
    // Needs rows to exist already, so the order of these two members matters.
    QVBoxLayout* rowColumn = new QVBoxLayout(rows);
    // Null until the first buildContent(). Rebuild::freshContent() takes it along and must leave
    // the new widget in it, since the field is then created as its child.
    QWidget* content = nullptr;
    QVBoxLayout* outer = new QVBoxLayout;

    Page() {
        auto* column = new QVBoxLayout(page);
        auto* top = new QLineEdit(page);
        top->setObjectName("top");
        column->addWidget(top);
        // The spacing above is several times the 300 pixels of the view, so reaching the rows
        // takes real scrolling. The same spacing at the end leaves room below, so the position is
        // not cut short at the bottom of the range.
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
    // Empties the column and fills it with new fields under the same names, as a list does when
    // its state changes. The names are what lets a new field be matched with the one it replaces.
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
    // Goes through both ways of rebuilding: a column cleared and refilled, and a content widget
    // replaced as a whole.
    void aRebuildKeepsTheScrollPositionAndTheFocus() {
        Page p;
        p.area.show();
        p.area.activateWindow();
        // Only a field in the active window really holds the focus, so the checks below need this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&p.area));
        // Builds the content once beforehand, so that the rebuild in the loop has something to
        // replace.
        p.buildContent();
        QApplication::processEvents();
        for (const char* name : {"row.1", "content.field"}) {
            // After the rebuild this pointer serves only as an address to compare with, because
            // the widget behind it may have been deleted.
            auto* field = p.page->findChild<QLineEdit*>(name);
            p.area.ensureWidgetVisible(field);
            field->setFocus();
            QVERIFY2(field->hasFocus(), name);
            QApplication::processEvents();
            const int scrolled = p.area.verticalScrollBar()->value();
            // At position 0 a page that jumped to the top would look the same as one that stayed.
            QVERIFY2(scrolled > 0, name);
            if (QString(name) == "row.1") {
                p.build();
            } else {
                p.buildContent();
            }
            // Deletes the replaced widgets now, so a focus or scroll change set off by their
            // removal shows in the checks that follow.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            QCOMPARE(p.area.verticalScrollBar()->value(), scrolled);
            QTRY_VERIFY2(QApplication::focusWidget() != nullptr, name);
            // Checked again because handing the focus back can itself make a scroll area move to
            // the focused control.
            QCOMPARE(p.area.verticalScrollBar()->value(), scrolled);
            QWidget* focus = QApplication::focusWidget();
            QVERIFY2(focus != nullptr, name);
            QCOMPARE(focus->objectName(), QString(name));
            // Same name but another object: the focus must be on the new field, not on the old one
            // that was to be replaced.
            QVERIFY2(focus != field, name);
        }
    }

    void rowsBuiltAnewTakeTheirPlaceInTheTabOrder() {
        // Each case: a column of a field, the rebuilt part and a field after it, the part built
        // again after everything else exists; Tab must go top, the part's fields, bottom.
        struct Case {
            const char* name;
            bool content;   ///< the part is a fresh content widget, not cleared rows
            bool leading;   ///< nothing above the part in its column
            bool hiddenTop; ///< a control put out of sight stands above the part
            bool sideways;  ///< the column is a splitter's second side, made before the first
        };
        const Case cases[] = {
            {"cleared rows between two fields", false, false, false, false},
            {"fresh content between two fields", true, false, false, false},
            {"cleared rows leading their column", false, true, false, false},
            {"fresh content leading its column", true, true, false, false},
            {"a hidden control above", false, false, true, false},
            {"the right side of a splitter", true, false, false, true},
        };
        for (const Case& c : cases) {
            QWidget window;
            auto* outerColumn = new QVBoxLayout(&window);
            auto* split = new QSplitter(&window);
            outerColumn->addWidget(split);
            // The right side is created before the left and so comes earlier in the focus chain,
            // although it is shown second. A rebuilt part that took its place from the container
            // would land ahead of "side".
            auto* right = new QWidget(split);
            auto* left = new QWidget(split);
            auto* leftColumn = new QVBoxLayout(left);
            auto* side = new QLineEdit(left);
            side->setObjectName("side");
            leftColumn->addWidget(side);
            // Adding a widget the splitter already holds moves it to the end, so these two calls
            // turn the order into left, right.
            split->addWidget(left);
            split->addWidget(right);
            QWidget* holder = c.sideways ? right : &window;
            auto* column = c.sideways ? new QVBoxLayout(right) : new QVBoxLayout;
            if (!c.sideways) {
                outerColumn->addLayout(column);
            }
            QLineEdit* top = nullptr;
            if (!c.leading) {
                top = new QLineEdit(holder);
                top->setObjectName("top");
                column->addWidget(top);
            }
            if (c.hiddenTop) {
                auto* away = new QLineEdit(holder);
                away->setObjectName("away");
                column->addWidget(away);
                away->hide();
            }
            // Both places exist in each case, but only the one the case asks for is filled; the
            // other stays empty between the fields.
            auto* rows = new QVBoxLayout;
            column->addLayout(rows);
            auto* outer = new QVBoxLayout;
            column->addLayout(outer);
            auto* bottom = new QLineEdit(holder);
            bottom->setObjectName("bottom");
            column->addWidget(bottom);
            QWidget* content = nullptr;
            // Runs once before the window is shown and once after. Both times "bottom" already
            // exists, so new fields would fall behind it in the tab order if nothing moved them.
            const auto build = [&] {
                QVBoxLayout* into = rows;
                QWidget* parent = holder;
                if (c.content) {
                    into = Rebuild::freshContent(holder, outer, content);
                    parent = content;
                } else {
                    Rebuild::clear(rows);
                }
                for (int i = 0; i < 2; ++i) {
                    auto* field = new QLineEdit(parent);
                    field->setObjectName(QString("row.%1").arg(i));
                    into->addWidget(field);
                }
            };
            build();
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            if (c.hiddenTop) {
                // Out of sight and moved to the chain's end, where nothing reaches it.
                auto* away = window.findChild<QLineEdit*>("away");
                // The hidden field still stands above the rows in the layout but now follows
                // "bottom" in the chain. Rows attached behind it would come after "bottom" too.
                QWidget::setTabOrder(bottom, away);
            }
            build();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // For the splitter case this gives side, top, row.0, row.1, bottom; for a leading part
            // row.0, row.1, bottom. In the other cases "side" is left out because the walk starts
            // at "top".
            QStringList wanted;
            if (c.sideways) {
                wanted << "side";
            }
            if (!c.leading) {
                wanted << "top";
            }
            wanted << "row.0"
                   << "row.1"
                   << "bottom";
            // Walks the focus chain from the first wanted field and notes the controls Tab would
            // stop at: visible, open to Tab focus and without a focus proxy. It ends when enough
            // names are found or the circle closes, so a missing field gives a shorter list and
            // not an endless loop.
            const auto chain = [&] {
                QStringList out;
                // Looked up on each call, since for a leading part the first field is itself one
                // of the rebuilt ones.
                QWidget* from = window.findChild<QLineEdit*>(wanted.front());
                for (QWidget* w = from; out.size() < wanted.size(); w = w->nextInFocusChain()) {
                    if (w->isVisible() && (w->focusPolicy() & Qt::TabFocus) != 0 &&
                        w->focusProxy() == nullptr) {
                        out << w->objectName();
                    }
                    if (w->nextInFocusChain() == from) {
                        break;
                    }
                }
                return out;
            };
            // Tried repeatedly because fields added to a shown window become visible only once
            // events have run. On failure the message gives the case and the order found.
            QTRY_VERIFY2(chain() == wanted,
                         qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") +
                                    chain().join(QStringLiteral(", "))));
        }
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::RebuildTest)
} // namespace trevanor::tests::rebuild_test
#include "rebuild_test.moc"
