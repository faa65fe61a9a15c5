// A destructive question keeps what it asks about unless its yes is pressed.
#include "trevanor/controls/safe_question.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace trevanor::tests::safe_question_test {

// Opens a message box for each set of buttons and presses Return, Enter or Escape in it, expecting
// the key to press the safe button. A round adds the buttons, remembers the safe one, calls
// defaultToSafeAnswer once the set is complete, and only then opens the box and sends the key. The
// pressed button is caught through buttonClicked and compared after the box has closed and deleted
// itself. Every round has its own owner window and box, so no default carries over.
class SafeQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void returnAndEscapeGiveTheSafeAnswer() {
        struct Button {
            const char* name;
            QMessageBox::ButtonRole role;
            bool safe;
        };
        struct Case {
            const char* name;
            std::vector<Button> buttons;
            bool standardCancel;
        };
        const Case cases[] = {
            {"delete, cancel",
             {{"delete", QMessageBox::DestructiveRole, false},
              {"cancel", QMessageBox::RejectRole, true}},
             false},
            {"delete, standard cancel", {{"delete", QMessageBox::DestructiveRole, false}}, true},
            {"delete, no",
             {{"delete", QMessageBox::DestructiveRole, false}, {"no", QMessageBox::NoRole, true}},
             false},
            {"keep, replace, cancel",
             {{"keep", QMessageBox::AcceptRole, false},
              {"replace", QMessageBox::DestructiveRole, false},
              {"cancel", QMessageBox::RejectRole, true}},
             false},
        };
        for (const auto& c : cases) {
            for (const int key : {int{Qt::Key_Return}, int{Qt::Key_Enter}, int{Qt::Key_Escape}}) {
                const QString name =
                    QString::fromLatin1(c.name) + QStringLiteral(", key ") + QString::number(key);
                QWidget owner;
                owner.show();
                QVERIFY(QTest::qWaitForWindowExposed(&owner));
                QPointer<QMessageBox> box =
                    new QMessageBox(QMessageBox::Warning, QStringLiteral("Delete?"),
                                    QStringLiteral("Delete?"), QMessageBox::NoButton, &owner);
                // Closing deletes the box, which turns the QPointer null; the wait after the key
                // press relies on that as its sign that the box has closed.
                box->setAttribute(Qt::WA_DeleteOnClose);
                QAbstractButton* safe = nullptr;
                for (const auto& b : c.buttons) {
                    auto* added = box->addButton(QString::fromLatin1(b.name), b.role);
                    if (b.safe) {
                        safe = added;
                    }
                }
                // This case has no safe entry in its table row. Without this step safe would stay
                // null, and the last check would ask for no button at all.
                if (c.standardCancel) {
                    safe = box->addButton(QMessageBox::Cancel);
                }
                defaultToSafeAnswer(*box);
                QAbstractButton* pressed = nullptr;
                connect(box, &QMessageBox::buttonClicked, &owner,
                        [&pressed](QAbstractButton* button) { pressed = button; });
                // open() returns at once, where exec() would block here and the key could never be
                // sent.
                box->open();
                QTRY_VERIFY2(box->isVisible() && box->isActiveWindow(), qPrintable(name));
                // The key goes where a user's would, to the widget with the focus, and to the box
                // itself when nothing has it.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                            : static_cast<QWidget*>(box.data()),
                                static_cast<Qt::Key>(key));
                QTRY_VERIFY2(!box, qPrintable(name));
                // The buttons have gone with the box, so the two pointers are only compared, never
                // followed. A box closed without a press leaves pressed null and fails here.
                QVERIFY2(pressed == safe, qPrintable(name));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::safe_question_test::SafeQuestionTest)

} // namespace trevanor::tests::safe_question_test

#include "safe_question_test.moc"
