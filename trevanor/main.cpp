// Entry point of the Trevanor application.
#include "trevanor/platform/termination_signals.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/persist_on_quit.hpp"
#include "trevanor/state/store.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/test_build_policy.hpp"

#include <QApplication>

#include <filesystem>
#include <system_error>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevanor"));
    QApplication::setOrganizationName(QStringLiteral("trevanor"));
    QApplication::setApplicationVersion(QString::fromUtf8(ostrakel::BuildInfo::version.data(),
                                                          ostrakel::BuildInfo::version.size()));

    const auto env = ostrakel::LaunchEnvironment::process();
    const bool isolated = false;
    const auto dir = ostrakel::TestBuildPolicy::dataDirectory(isolated, env);
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);

    trevanor::Defaults defaults;
    trevanor::Store store({.dir = dir, .defaults = defaults, .env = env, .isolated = isolated});
    trevanor::persistOnQuit(store);
    trevanor::quitOnTerminationSignals();

    trevanor::MainWindow window;
    window.show();
    return QApplication::exec();
}
