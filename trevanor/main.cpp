// Entry point of the Trevanor application.
#include "trevanor/atlas/atlas_community_model.hpp"
#include "trevanor/atlas/vizu_atlas_sheet_decoder.hpp"
#include "trevanor/platform/qt_dialog_texts.hpp"
#include "trevanor/platform/termination_signals.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/session_owner.hpp"
#include "trevanor/shell/single_instance.hpp"
#include "trevanor/shell/start_language.hpp"
#include "trevanor/shell/startup_progress.hpp"
#include "trevanor/shell/window_snapshot.hpp"
#include "trevanor/state/defaults.hpp"
#include "trevanor/state/persist_on_quit.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_setup.hpp"
#include "trevanor/widgets/date_typing.hpp"
#include "trevanor/widgets/focus_ring.hpp"
#include "trevanor/widgets/stay_still.hpp"
#include "trevanor/widgets/wheel_guard.hpp"
#include "trevanor/widgets/window_keys.hpp"

#include "ostrakel/sync/build_info.hpp"
#include "ostrakel/text/catalog_table.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/system_languages.hpp"
#include "ostrakel/text/text_id.hpp"
#include "ostrakel/util/heap_tuning.hpp"
#include "ostrakel/util/launch_environment.hpp"
#include "ostrakel/util/test_build_policy.hpp"

#include <QApplication>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A screenshot launch fixes its appearance so pictures do not depend on the desktop's theme.
void applyShotAppearance(const ostrakel::LaunchEnvironment& env) {
    // Both variables have to be set; with only one of them the desktop's own look stays.
    if (!env.value("TREVANOR_SHOT") || !env.value("TREVANOR_SHOT_APPEARANCE")) {
        return;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Read after the style is set, because the palette comes from the style now in force. Any
    // appearance other than "dark" uses it unchanged.
    QPalette palette = QApplication::style()->standardPalette();
    if (*env.value("TREVANOR_SHOT_APPEARANCE") == "dark") {
        const QColor window(40, 42, 46);
        const QColor base(30, 31, 34);
        // Without a colour group, `setColor` fills the active, inactive and disabled groups alike.
        // Roles not named in this block keep Fusion's colours.
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, Qt::white);
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::AlternateBase, window);
        palette.setColor(QPalette::Text, Qt::white);
        palette.setColor(QPalette::Button, window);
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::PlaceholderText, QColor(160, 160, 165));
        palette.setColor(QPalette::Midlight, QColor(70, 72, 78));
        palette.setColor(QPalette::Highlight, QColor(10, 132, 255));
        palette.setColor(QPalette::Link, QColor(100, 170, 255));
    }
    QApplication::setPalette(palette);
}

/// A start that cannot go on: said in a window, and on the error stream for a start from a
/// terminal. A screenshot launch pictures the window and goes on as the button would.
void showStartFailure(const std::string& message, const ostrakel::LaunchEnvironment& env) {
    // Written before the window opens, since `exec` below blocks until the box is closed.
    std::fputs(("Trevanor: " + message + "\n").c_str(), stderr);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Trevanor"), QStringLiteral("Trevanor"));
    box.setObjectName(QStringLiteral("alert.start"));
    box.setInformativeText(QString::fromStdString(message));
    box.addButton(QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{420})),
                  QMessageBox::AcceptRole);
    if (const auto shot = env.value("TREVANOR_SHOT")) {
        const QString path = QString::fromUtf8(shot->data(), static_cast<qsizetype>(shot->size()));
        const double delay = trevanor::WindowSnapshot::parseDelay(env.value("TREVANOR_SHOT_DELAY"));
        // Started before `exec`, whose event loop is what lets it fire; the delay is in seconds,
        // so 0.5 becomes 500 ms. With the box as context, the callback is dropped if the box is
        // destroyed first. `accept` then ends `exec` without a user.
        QTimer::singleShot(static_cast<int>(delay * 1000), &box, [&box, path] {
            box.grab().save(path, "PNG");
            box.accept();
        });
    }
    box.exec();
}

} // namespace

// Later steps rest on earlier ones: language before any message, session before the store, store
// before the window. A start that gets no session returns before the store is built. Locals are
// destroyed in reverse, so the window goes before the store, and the store before the session and
// the defaults it was given.
int main(int argc, char* argv[]) {
    // Runs ahead of the QApplication and the catalogue thread, so it is in force before either
    // allocates.
    ostrakel::holdPlanBlocksInHeap();
    QApplication app(argc, argv);
    // The text catalogue is read beside the data folder, so the first plan never waits for it.
    std::jthread catalogue(ostrakel::I18n::preload);
    trevanor::WheelGuard::install(app);
    trevanor::WindowKeys::install(app, &QCoreApplication::quit);
    trevanor::DateTyping::install(app);
    trevanor::StayStill::install(app);
    trevanor::installSheetDecoder();
    // QSettings and Qt's standard paths build on the application and organisation names, so these
    // are set before the settings and the data folder are opened below.
    QApplication::setApplicationName(QStringLiteral("Trevanor"));
    QApplication::setOrganizationName(QStringLiteral("trevanor"));
    QApplication::setDesktopFileName(QStringLiteral("org.trevanor.Trevanor"));
    QApplication::setApplicationVersion(QString::fromUtf8(ostrakel::BuildInfo::version.data(),
                                                          ostrakel::BuildInfo::version.size()));

    const auto env = ostrakel::LaunchEnvironment::process();
#ifdef TREVANOR_ISOLATED
    const bool isolated = true;
#else
    const bool isolated = false;
#endif
    // Worked out once and handed to the language choice, the session, the store and the atlas
    // model, so they all work on the same folder.
    const auto dir = ostrakel::TestBuildPolicy::dataDirectory(isolated, env);

    trevanor::Defaults defaults;
    const auto preferred = ostrakel::I18n::environmentLanguages();
    // Has to precede the first translated text, which may be the button of the start failure
    // window or a start notice.
    trevanor::chooseStartLanguage(defaults, dir, preferred, defaults.damage().has_value());
    // Covers the language at start; the `languageChanged` connection further down repeats this for
    // later changes.
    trevanor::QtDialogTexts::follow(ostrakel::I18n::language());
    applyShotAppearance(env);
    // Comes after `applyShotAppearance`, whose `setStyle` replaces whatever application style is
    // in place.
    trevanor::FocusRingStyle::install();

    // The one argument the program takes is a link handed over by the desktop.
    std::optional<std::string> link;
    if (argc > 1) {
        link = std::string(argv[1]);
    }
    trevanor::Session session;
    const auto exitStatus = trevanor::acquireSession(
        {.dir = dir,
         .checkRunningCopy = trevanor::checksRunningCopy(
             isolated, env.value(ostrakel::TestBuildPolicy::dataDirVariable).has_value()),
         .link = link,
         .alert = [&env](const std::string& message) { showStartFailure(message, env); }},
        session);
    // A value means the process ends here with that status; an empty result means `session` is
    // ready for use.
    if (exitStatus) {
        return *exitStatus;
    }

    // What the start met before the data folder is read comes first in the first message.
    std::vector<trevanor::Said> notices;
    // The order of insertion is the order in the list: the read-only notice first, then the one
    // about reset settings.
    if (session.readOnlyNotice) {
        notices.push_back(*session.readOnlyNotice);
    }
    if (auto settings = trevanor::settingsResetNotice(defaults)) {
        notices.push_back(std::move(*settings));
    }
    // A large folder takes a while: a window shows how far the reading got.
    std::unique_ptr<trevanor::StartupProgress> progress;
    // Stays empty when no progress window is wanted, and the store then receives an empty
    // function.
    std::function<void(std::uintmax_t, std::uintmax_t)> onLoad;
    if (trevanor::StartupProgress::wanted(dir)) {
        progress = std::make_unique<trevanor::StartupProgress>();
        progress->show();
        // The event loop is not running yet, so the new window is given its first events by hand.
        // User input is held back, as there is nothing behind the window to act on it.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Captures the pointer by reference and dereferences it unchecked, so it may run only
        // until `progress.reset()` below.
        onLoad = [&progress](std::uintmax_t done, std::uintmax_t total) {
            progress->step(done, total);
        };
    }
    // `notices` and `onLoad` are moved from here and must not be used afterwards. The read-only
    // flag follows from the same notice that the user is shown.
    trevanor::Store store({.dir = dir,
                           .defaults = defaults,
                           .env = env,
                           .isolated = isolated,
                           .readOnly = session.readOnlyNotice.has_value(),
                           .startNotices = std::move(notices),
                           .loadProgress = std::move(onLoad)});
    trevanor::AtlasCommunityModel::install(
        {.dir = dir, .defaults = defaults, .isolated = isolated});
    trevanor::persistOnQuit(store);
    // The store is both sender and context, so the connection and its captured reference end with
    // it.
    QObject::connect(&store, &trevanor::Store::languageChanged, &store,
                     [&store] { trevanor::QtDialogTexts::follow(store.kits().language()); });
    trevanor::quitOnTerminationSignals();

    trevanor::MainWindow window({.store = store, .env = env, .isolated = isolated});
    // The window is the context object, so the lambda's reference to it cannot be called once the
    // window is gone.
    QObject::connect(
        session.listener.get(), &trevanor::SingleInstance::activateRequested, &window, [&window] {
            window.show();
            // Only the minimised bit is cleared and the active bit added, so a maximised window
            // comes back maximised.
            window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            window.raise();
            window.activateWindow();
        });
    QObject::connect(session.listener.get(), &trevanor::SingleInstance::linkReceived, &window,
                     &trevanor::MainWindow::openLink);
    window.show();
    // Dropped only once the main window is shown, so the screen is not left empty between the two.
    progress.reset();
    // A link from this launch waits until the window exists and is shown; links received later
    // arrive through `linkReceived`.
    if (link) {
        window.openLink(QString::fromStdString(*link));
    }
    // Scheduled before `exec`, which does not return until the application quits.
    trevanor::WindowSnapshot::schedule(env);
    return QApplication::exec();
}
