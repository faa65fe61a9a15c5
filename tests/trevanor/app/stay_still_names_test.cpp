// The keep-still checks find a control by a name only one visible control bears: two that share
// it fail the test with both object paths, so a check never measures the wrong one.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace trevanor::tests::stay_still_names_test {

using namespace trevanor::tests;

class StayStillNamesTest : public QObject {
    Q_OBJECT

private slots:
    void aSharedNameFailsNamingBothPaths() {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        auto* column = new QVBoxLayout(&window);
        for (const char* row : {"first", "second"}) {
            auto* holder = new QWidget(&window);
            holder->setObjectName(QString::fromLatin1(row));
            auto* inner = new QVBoxLayout(holder);
            auto* button = new QPushButton(QStringLiteral("Save"), holder);
            button->setObjectName(QStringLiteral("save"));
            inner->addWidget(button);
            column->addWidget(holder);
        }
        auto* hidden = new QPushButton(QStringLiteral("Apply"), &window);
        hidden->setObjectName(QStringLiteral("apply"));
        column->addWidget(hidden);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(objectPath(hidden), QStringLiteral("window/apply"));
        QCOMPARE(uniqueShown<QPushButton>(window, QStringLiteral("apply")), hidden);
        // A control the page hid is not the one the pointer can be on.
        auto* second = window.findChild<QWidget*>(QStringLiteral("second"));
        const auto shared = window.findChildren<QPushButton*>(QStringLiteral("save"));
        QCOMPARE(shared.size(), 2);
        second->hide();
        QCOMPARE(uniqueShown<QPushButton>(window, QStringLiteral("save")), shared.front());
        second->show();
        QTRY_VERIFY(second->isVisible());
        // The refusal is the helper's own failure; a helper that picked one would pass here.
        QEXPECT_FAIL("", "two visible controls named save: first/save and second/save", Continue);
        auto* picked = uniqueShown<QPushButton>(window, QStringLiteral("save"));
        QVERIFY(picked == nullptr);
        QVERIFY(uniqueShown<QPushButton>(window, QStringLiteral("none")) == nullptr);
    }
};

TREVANOR_QT_MAIN(StayStillNamesTest)

} // namespace trevanor::tests::stay_still_names_test

#include "stay_still_names_test.moc"
