// Runs every registered Qt Test class; the exit status counts the failed ones.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include <QApplication>
#include <QtTest>

namespace trevanor::tests {

std::vector<TestFactory>& testRegistry() {
    static std::vector<TestFactory> factories;
    return factories;
}

} // namespace trevanor::tests

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    trevanor::WheelGuard::install(app);
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    for (const auto& factory : trevanor::tests::testRegistry()) {
        const auto test = factory();
        failed += QTest::qExec(test.get(), argc, argv) != 0 ? 1 : 0;
    }
    return failed;
}
