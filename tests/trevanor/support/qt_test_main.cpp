// Runs the registered Qt Test classes; "--class Name" runs that one only, so that every class is
// a test entry of its own in a process of its own. The exit status counts the failed classes.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/date_typing.hpp"
#include "trevanor/widgets/stay_still.hpp"
#include "trevanor/widgets/wheel_guard.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

/// The class name without its namespaces.
const char* simpleName(const char* name) {
    const char* last = std::strrchr(name, ':');
    return last != nullptr ? last + 1 : name;
}

/// What the test log received before the filter went in.
QtMessageHandler logHandler = nullptr;

/// The offscreen platform says on every window size change that it keeps no size hints. Hundreds
/// of those lines per class bury a failure's own lines, and past the log's warning limit they
/// would silence them.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg &&
        (text == QLatin1String("This plugin does not support propagateSizeHints()") ||
         text == QLatin1String("This plugin does not support setParent!"))) {
        return;
    }
    if (logHandler != nullptr) {
        logHandler(type, context, text);
    }
}

/// Runs one class with the test log's own handler behind the filter: the log puts its handler in
/// when it starts, so the filter goes in after that and comes out before it stops.
int runFiltered(QObject* test, int argc, char** argv) {
    QTest::qInit(test, argc, argv);
    logHandler = qInstallMessageHandler(dropPlatformNoise);
    const int failed = QTest::qRun();
    qInstallMessageHandler(logHandler);
    logHandler = nullptr;
    QTest::qCleanup();
    return failed;
}

} // namespace

namespace trevanor::tests {

std::vector<TestEntry>& testRegistry() {
    static std::vector<TestEntry> entries;
    return entries;
}

} // namespace trevanor::tests

// Fontconfig keeps its font caches for the life of the process and never frees them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char* argv[]) {
    const char* only = nullptr;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else {
            args.push_back(argv[i]);
        }
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(count, args.data());
    app.setAttribute(Qt::AA_Use96Dpi, true);
    trevanor::WheelGuard::install(app);
    trevanor::WindowKeys::install(app);
    trevanor::DateTyping::install(app);
    trevanor::StayStill::install(app);
    QTEST_SET_MAIN_SOURCE_PATH
    int failed = 0;
    bool found = only == nullptr;
    for (const auto& entry : trevanor::tests::testRegistry()) {
        if (only != nullptr &&
            std::strcmp(simpleName(entry.meta->className()), simpleName(only)) != 0) {
            continue;
        }
        found = true;
        const auto test = entry.make();
        failed += runFiltered(test.get(), count, args.data()) != 0 ? 1 : 0;
    }
    if (!found) {
        std::fprintf(stderr, "no registered test class %s\n", only);
        return 1;
    }
    return failed;
}
