// The keys stay where the diver works in the main window: a step button's click keeps them in
// its field on every Tools card, never on the page or the back button.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace trevanor::tests::main_window_focus_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

void open(MainWindow& window, const char* name) {
    QCoreApplication::processEvents();
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button && button->isVisible(), name);
    button->click();
    QCoreApplication::processEvents();
}

QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("<nothing>");
}

} // namespace

class MainWindowFocusTest : public QObject {
    Q_OBJECT
private slots:
    void aStepKeepsTheKeysInItsFieldOnEveryToolsCard() {
        Folders folders;
        Session session(folders);
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.resize(1200, 760);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        open(window, "side.more");
        open(window, "nav.more.calc");
        auto* page = window.currentPage();
        QCOMPARE(page->objectName(), QStringLiteral("page.tools"));
        auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("tools.scroll"));
        QVERIFY(scroll);
        auto* back = window.findChild<QAbstractButton*>(QStringLiteral("nav.back"));
        QVERIFY(back);

        int cards = 0;
        for (QWidget* card : page->findChildren<QWidget*>()) {
            if (!card->objectName().startsWith(QStringLiteral("tools.card.")) ||
                card->objectName().count(QLatin1Char('.')) != 2) {
                continue;
            }
            // The first stepper of the card, both ways, with the keys first on the back button
            // (as after the page was opened) and then on another field.
            QLineEdit* edit = nullptr;
            for (auto* each : card->findChildren<QLineEdit*>()) {
                auto* minus = each->parentWidget()->findChild<QToolButton*>(
                    each->objectName().chopped(6) + QStringLiteral(".minus"));
                if (each->objectName().endsWith(QStringLiteral(".field")) && minus &&
                    each->isVisible()) {
                    edit = each;
                    break;
                }
            }
            if (edit == nullptr) {
                continue; // the nitrox table has nothing to step
            }
            ++cards;
            const QString stem = edit->objectName().chopped(6);
            for (const char* part : {".plus", ".minus", ".plus"}) {
                back->setFocus(Qt::TabFocusReason);
                scroll->ensureWidgetVisible(edit);
                auto* button = edit->parentWidget()->findChild<QToolButton*>(stem + part);
                QVERIFY2(button && button->isEnabled(), qPrintable(stem + part));
                const QString before = edit->text();
                QTest::mouseClick(button, Qt::LeftButton);
                QCoreApplication::processEvents();
                QVERIFY2(edit->text() != before, qPrintable(stem + part));
                QVERIFY2(QApplication::focusWidget() == edit,
                         qPrintable(stem + part + QStringLiteral(": ") + focusName()));
            }
            // Typed and then stepped: the step counts from the number typed, as a Tab away would.
            edit->setFocus(Qt::MouseFocusReason);
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("1"));
            auto* plus = edit->parentWidget()->findChild<QToolButton*>(stem + ".plus");
            QTest::mouseClick(plus, Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY2(QApplication::focusWidget() == edit, qPrintable(stem + focusName()));
            QVERIFY2(edit->text() != QStringLiteral("1") && !edit->isModified(),
                     qPrintable(stem + QStringLiteral(": ") + edit->text()));
        }
        QCOMPARE(cards, 6);
    }
};

TREVANOR_QT_MAIN(MainWindowFocusTest)

} // namespace trevanor::tests::main_window_focus_test

#include "main_window_focus_test.moc"
