// The built application as the desktop starts it: pictures, one copy per folder, a killed copy.
#include "tests/support/checkout_paths.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/shell/single_instance.hpp"
#include "trevanor/shell/window_snapshot.hpp"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace trevanor::tests::app_process_test {

namespace {

/// Whether a copy listens for other copies under `name`; the probe sends nothing, so it asks for
/// nothing.
bool answers(const QString& name) {
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool connected = probe.waitForConnected(1000);
    probe.abort();
    return connected;
}

/// A process environment of its own: offscreen, its own configuration and data homes.
QProcessEnvironment environment(const QTemporaryDir& home) {
    auto env = QProcessEnvironment::systemEnvironment();
    for (const auto& name : env.keys()) {
        if (name.startsWith(QStringLiteral("TREVANOR_"))) {
            env.remove(name);
        }
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    return env;
}

struct Run {
    int exitCode = -1;
    bool finished = false;
};

Run run(const QProcessEnvironment& env, const QStringList& arguments = {}, int timeoutMs = 90000) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(QString::fromUtf8(TREVANOR_APP_BINARY));
    process.setArguments(arguments);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start();
    Run result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace

class AppProcessTest : public QObject {
    Q_OBJECT
private slots:
    void picturesOfHomeAndTechnicalPlanner() {
        struct Case {
            const char* name;
            const char* variable;
            const char* value;
            const char* size;
            QSize expected;
        };
        const Case cases[] = {
            {"home", "TREVANOR_PANE", "home", nullptr, {1360, 880}},
            {"technical planner", "TREVANOR_SECTION", "tech", "1280x800", {1280, 800}},
        };
        for (const auto& c : cases) {
            QTemporaryDir home;
            QTemporaryDir data(QDir::tempPath() + QStringLiteral("/trevanor-uitest-XXXXXX"));
            auto env = environment(home);
            const QString png = home.path() + QStringLiteral("/shot.png");
            env.insert(QStringLiteral("TREVANOR_DATA_DIR"), data.path());
            env.insert(QStringLiteral("TREVANOR_SHOT"), png);
            env.insert(QStringLiteral("TREVANOR_SHOT_DELAY"), QStringLiteral("3"));
            env.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
            if (c.size) {
                env.insert(QStringLiteral("TREVANOR_SIZE"), QString::fromLatin1(c.size));
            }
            const auto result = run(env);
            QVERIFY2(result.finished, c.name);
            QCOMPARE(result.exitCode, 0);
            QImage picture(png);
            QVERIFY2(!picture.isNull(), c.name);
            QCOMPARE(picture.size(), c.expected);
            QVERIFY2(!trevanor::WindowSnapshot::isBlank(picture), c.name);
            // The quit went through the save on termination.
            QVERIFY(QFileInfo::exists(data.path() + QStringLiteral("/current.json")));
        }
    }

    void secondCopyHandsOverAndAKilledCopyBlocksNothing() {
        QTemporaryDir home;
        const auto env = environment(home);
        const QString folder = home.path() + QStringLiteral("/data/trevanor");
        QProcess first;
        first.setProcessEnvironment(env);
        first.setProgram(QString::fromUtf8(TREVANOR_APP_BINARY));
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start();
        QVERIFY(first.waitForStarted());
        // The copy is ready once its state wrote the folder's storage stamp and it answers other
        // copies.
        QTRY_VERIFY(QFileInfo::exists(folder + QStringLiteral("/storage-meta.json")));
        QTRY_VERIFY(answers(trevanor::SingleInstance::serverName(folder.toStdString())));

        const auto second = run(env, {QStringLiteral("trevanor://log/abc")}, 30000);
        QVERIFY(second.finished);
        QCOMPARE(second.exitCode, 0);
        QCOMPARE(first.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/.session.lock")));

        auto shotEnv = env;
        const QString png = home.path() + QStringLiteral("/after.png");
        shotEnv.insert(QStringLiteral("TREVANOR_SHOT"), png);
        shotEnv.insert(QStringLiteral("TREVANOR_SHOT_DELAY"), QStringLiteral("2"));
        const auto third = run(shotEnv);
        QVERIFY(third.finished);
        QCOMPARE(third.exitCode, 0);
        QVERIFY(QFileInfo::exists(png));
    }
};

TREVANOR_QT_MAIN(AppProcessTest)
} // namespace trevanor::tests::app_process_test
#include "app_process_test.moc"
