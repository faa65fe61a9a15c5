// Ctrl+W and Escape close every dialog, sheet and side window, and never the main window;
// Ctrl+Q quits from every one of them.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace trevanor::tests::window_keys_test {

using namespace trevanor;

// Sends real key presses to the focused field of main windows, dialogs and side windows, then
// checks which windows are still visible. The key handling is installed once on the application
// before the tests, so the windows need no setup for it. Where a test quits, setEndApp() puts a
// counter in place of ending the process, and it is cleared again after each case.
class WindowKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WindowKeys::install(*QCoreApplication::instance()); }

    void closeKeysCloseWhatTheyReach() {
        struct Key {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        const Key keys[] = {{"Ctrl+W", Qt::Key_W, Qt::ControlModifier},
                            {"Escape", Qt::Key_Escape, Qt::NoModifier}};
        struct Kind {
            const char* name;
            // Returns a window already opened as a child of the given one, without waiting for it
            // to close.
            std::function<QWidget*(QWidget* parent)> make;
        };
        const Kind kinds[] = {
            {"dialog",
             [](QWidget* parent) {
                 auto* dialog = new QDialog(parent);
                 auto* column = new QVBoxLayout(dialog);
                 column->addWidget(new QLineEdit(dialog));
                 // open() returns at once, whereas exec() would hold the test here until the
                 // dialog closed.
                 dialog->open();
                 return dialog;
             }},
            {"message box",
             [](QWidget* parent) {
                 auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("T"),
                                             QStringLiteral("Text"), QMessageBox::Ok, parent);
                 box->open();
                 return box;
             }},
            {"side window",
             [](QWidget* parent) {
                 // The Window flag makes a child widget a top-level window of its own. Unlike a
                 // dialog, a plain widget has no handling of Escape from Qt, so this kind tests
                 // the installed keys alone.
                 auto* side = new QWidget(parent, Qt::Window);
                 auto* column = new QVBoxLayout(side);
                 column->addWidget(new QLineEdit(side));
                 side->show();
                 return side;
             }},
        };
        for (const auto& key : keys) {
            for (const auto& kind : kinds) {
                const QString name = QString::fromLatin1(key.name) + QStringLiteral(" on ") +
                                     QString::fromLatin1(kind.name);
                QMainWindow main;
                main.show();
                QVERIFY(QTest::qWaitForWindowExposed(&main));
                // Closing may also delete the window; the guarded pointer then turns null instead
                // of dangling.
                QPointer<QWidget> window = kind.make(&main);
                QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
                window->activateWindow();
                // From the field that has the focus, as the diver types.
                QWidget* target = window->findChild<QLineEdit*>();
                if (target) {
                    target->setFocus();
                } else {
                    // The message box has no line edit, so the key goes to the box itself.
                    target = window;
                }
                QTest::keyClick(target, key.key, key.modifiers);
                // Gone and hidden both count as closed.
                QTRY_VERIFY2(!window || !window->isVisible(), qPrintable(name));
                QVERIFY2(main.isVisible(), qPrintable(name));
                // A window that was merely hidden still exists and is deleted here; if it is
                // already gone, this deletes null and does nothing.
                delete window.data();
            }
        }
    }

    void ctrlQQuitsFromEveryWindow() {
        /// A sheet with unsaved work: its Cancel asks first and stays open.
        class Asking : public QDialog {
        public:
            using QDialog::QDialog;
            bool unsaved = true;
            int asked = 0;
            // Closing a QDialog also goes through reject(), and a dialog still visible afterwards
            // refuses the close. Returning early therefore keeps the sheet open whichever way it
            // is asked to go.
            void reject() override {
                if (unsaved) {
                    ++asked;
                    return;
                }
                QDialog::reject();
            }
        };
        // A nested row must set sheet too, because the inner dialog takes the sheet as its parent.
        const struct Case {
            const char* name;
            bool sheet;
            bool nested;
            bool unsaved;
        } cases[] = {
            {"a field of the main window", false, false, false},
            {"a field of a sheet", true, false, false},
            {"a dialog over a sheet", true, true, false},
            {"a sheet with unsaved work", true, false, true},
        };
        for (const auto& c : cases) {
            int ended = 0;
            // The counter is a local of this loop turn and is captured by reference, so the
            // callback must be cleared before the turn ends.
            WindowKeys::setEndApp([&ended] { ++ended; });
            QMainWindow main;
            auto* field = new QLineEdit(&main);
            main.setCentralWidget(field);
            auto* quit = main.addAction(QStringLiteral("Quit"));
            quit->setShortcut(QKeySequence::Quit);
            // Quitting from the main window is an ordinary close, started by the action's
            // shortcut.
            connect(quit, &QAction::triggered, &main, &QWidget::close);
            main.show();
            QVERIFY(QTest::qWaitForWindowExposed(&main));
            // Both stay null in the rows that do not open them, which the checks after the key
            // press allow for.
            QPointer<Asking> sheet;
            QPointer<QDialog> inner;
            QWidget* target = field;
            if (c.sheet) {
                sheet = new Asking(&main);
                sheet->unsaved = c.unsaved;
                // While open, the sheet blocks input to the main window, so the key has to work
                // from the sheet's own field.
                sheet->setWindowModality(Qt::WindowModal);
                auto* column = new QVBoxLayout(sheet);
                target = new QLineEdit(sheet);
                column->addWidget(target);
                sheet->open();
                QVERIFY2(QTest::qWaitForWindowExposed(sheet), c.name);
            }
            if (c.nested) {
                inner = new QDialog(sheet);
                auto* column = new QVBoxLayout(inner);
                // The target moves to the innermost window opened, where the diver would be
                // typing.
                target = new QLineEdit(inner);
                column->addWidget(target);
                inner->open();
                QVERIFY2(QTest::qWaitForWindowExposed(inner), c.name);
            }
            target->window()->activateWindow();
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
            // The first press ends in reject(), which counts 1 and keeps the sheet, so the main
            // window stays and nothing has ended. Once unsaved is cleared, the second press runs
            // the same path to the end.
            if (c.unsaved) {
                // Asked inside the sheet; nothing closes behind the diver's back.
                QCOMPARE(sheet->asked, 1);
                QVERIFY2(sheet->isVisible() && main.isVisible(), c.name);
                QCOMPARE(ended, 0);
                sheet->unsaved = false;
                QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
            }
            // Waits, since the windows may close on a later turn of the event loop.
            QTRY_VERIFY2(!main.isVisible(), c.name);
            QVERIFY2(!sheet || !sheet->isVisible(), c.name);
            QVERIFY2(!inner || !inner->isVisible(), c.name);
            // The process ends with its window, whatever else still holds the application.
            QCOMPARE(ended, 1);
            WindowKeys::setEndApp({});
        }
    }

    void theMainWindowStaysOpen() {
        QMainWindow main;
        auto* field = new QLineEdit(&main);
        main.setCentralWidget(field);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        field->setFocus();
        QTest::keyClick(field, Qt::Key_W, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Escape);
        // One check covers both keys, as nothing here would show the window again once either had
        // closed it.
        QVERIFY(main.isVisible());
    }
};

TREVANOR_QT_MAIN(trevanor::tests::window_keys_test::WindowKeysTest)

} // namespace trevanor::tests::window_keys_test

#include "window_keys_test.moc"
