// The built application started on data folders under faults: a lock file that is no plain
// file, a read-only folder, a full disk, every data file damaged in every way. It must say
// what is wrong and keep every byte it was given.
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/store/plan_record_codec.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/checkout_paths.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace trevanor::tests::app_startup_test {

namespace {

namespace fs = std::filesystem;

// Builds the child's environment from the caller's own, minus every TREVANOR_ variable, so a
// developer's settings cannot steer a test. TREVANOR_DATA_DIR is among those removed, which is why
// each test inserts it afterwards. The paths lie inside `home`, so that folder must outlive the
// run.
QProcessEnvironment environment(const QTemporaryDir& home) {
    auto env = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing entries inside the loop does not disturb the
    // iteration.
    for (const auto& name : env.keys()) {
        if (name.startsWith(QStringLiteral("TREVANOR_"))) {
            env.remove(name);
        }
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    env.insert(QStringLiteral("TREVANOR_NO_SYNC"), QStringLiteral("1"));
    // Every start here ends by itself: a picture after two seconds, then quit.
    env.insert(QStringLiteral("TREVANOR_SHOT"), home.path() + QStringLiteral("/shot.png"));
    env.insert(QStringLiteral("TREVANOR_SHOT_DELAY"), QStringLiteral("2"));
    return env;
}

struct Run {
    // Stays -1 when the process did not exit normally, which keeps a crash or a kill apart from
    // the application's own exit codes 0 and 1.
    int exitCode = -1;
    bool finished = false;
    std::string errors;
};

// Runs a program to its end and collects its exit code and error output. `finished` is false after
// a timeout and also when the program could not be started, so callers check it before they trust
// the exit code.
Run run(const QProcessEnvironment& env, const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    Run result;
    result.finished = process.waitForFinished(90000);
    if (!result.finished) {
        process.kill();
        // The second wait lets QProcess take note of the killed child. Only then does exitStatus()
        // report a crash, which turns the exit code below into -1.
        process.waitForFinished();
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errors = process.readAllStandardError().toStdString();
    return result;
}

Run runApp(const QProcessEnvironment& env) {
    return run(env, QString::fromUtf8(TREVANOR_APP_BINARY), {});
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Do not call it
// on a pipe: opening one for reading blocks until a writer comes.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream closes on return, so the bytes are in place before a
// process started afterwards looks for them.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

/// Every entry of a folder with its kind and, for files, its bytes.
std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Names are relative to the folder, so a nested entry reads like
        // "safety-copies/plans.json.unreadable-…", the form the damage test searches for.
        const auto name = fs::relative(entry.path(), folder).string();
        // symlink_status does not follow links: a dangling link is recorded as a link, and a pipe
        // is recorded by its kind without being opened. The "file:" prefix below keeps an empty
        // file distinct from an entry that is no file.
        const auto type = entry.symlink_status().type();
        out[name] = type == fs::file_type::regular ? "file:" + readFile(entry.path())
                                                   : "kind:" + std::to_string(int(type));
    }
    return out;
}

/// Good content for the data files a start reads.
std::map<std::string, std::string> goodFolder() {
    auto first = ostrakel::PlanInput::sampleTech();
    first.name = "First";
    auto second = ostrakel::PlanInput::sampleCCR();
    second.name = "Second";
    // Plans are written with the store's own date coding, so these records have the form the
    // application reads from disk.
    const auto record = [](const ostrakel::PlanInput& plan) {
        return ostrakel::toJson(plan, ostrakel::DateCoding::store).dump();
    };
    return {
        {"plans.json", "[" + record(first) + "," + record(second) + "]"},
        {"current.json", record(first)},
        {"divelog.json", R"([{"id":"L1","depthM":31.5},{"id":"L2","depthM":12}])"},
        {"divesites.json", R"([{"id":"S1","name":"Blue Hole","latitude":1,"longitude":2}])"},
        {"certifications.json", R"([{"id":"C1","agency":"X"}])"},
        {"profile.json", R"({"name":"Ann"})"},
        {"equipment.json", "[]"},
        {"rec.json", R"({"dives":[],"gasO2":32})"},
        {"caveprofiles.json", "[]"},
        {"trips.json", "[]"},
        {"storage-meta.json", R"({"schemaVersion":1})"},
    };
}

/// The ways a data file is damaged before a start.
struct Way {
    const char* name;
    // Called while nothing exists at the path yet; the folder, link and pipe ways create their
    // entry there and would fail on an existing file.
    std::function<void(const fs::path&, const std::string& good)> damage;
    bool regular; ///< the damage leaves a file with content to keep
};

// The list is built once and lives until the process ends, so a row's index and a reference to its
// entry stay valid for the whole test.
const std::vector<Way>& damageWays() {
    static const std::vector<Way> ways = {
        {"truncated",
         [](const fs::path& p, const std::string& good) {
             // Integer arithmetic cuts to two thirds, rounded down: the 14 bytes of {"name":"Ann"}
             // become 14 * 2 / 3 = 9, leaving {"name":" and the two bytes of [] become 1, leaving
             // a lone bracket.
             writeFile(p, good.substr(0, good.size() * 2 / 3));
         },
         true},
        {"junk",
         [](const fs::path& p, const std::string&) {
             std::string junk;
             for (int i = 0; i < 3000; ++i) {
                 // 251 is prime and does not divide 7919, so the bytes run through all values from
                 // 0 to 250 before repeating: 0, 138, 25 and so on. That gives zero bytes and
                 // bytes above 127, yet the same junk on every run.
                 junk += static_cast<char>((i * 7919) % 251);
             }
             writeFile(p, junk);
         },
         true},
        {"empty", [](const fs::path& p, const std::string&) { writeFile(p, ""); }, true},
        {"folder", [](const fs::path& p, const std::string&) { fs::create_directory(p); }, false},
        {"link",
         [](const fs::path& p, const std::string&) {
             // The target's parent folder is missing too. The end of the test checks that no start
             // created the target by following the link.
             fs::create_symlink("/nonexistent/trevanor-target", p);
         },
         false},
        {"pipe", [](const fs::path& p, const std::string&) { ::mkfifo(p.c_str(), 0600); }, false},
    };
    return ways;
}

// Asks for what the mount tests need without real root rights: a user namespace that maps the
// caller to root, and a mount namespace. A missing unshare program or a refused namespace gives
// false, and those tests are skipped.
bool canMount() {
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

} // namespace

// Each test prepares a folder, runs the application as a separate process and then judges only its
// exit code, its error output and what lies on disk. A failed check returns from the test function
// at once, and the temporary folders are removed as they leave scope.
class AppStartupTest : public QObject {
    Q_OBJECT
private slots:
    void aLockFileThatIsNoPlainFileIsNamedNotTakenForARunningCopy() {
        ostrakel::I18n::setLanguage("en");
        // The catalogue text that must not show up in the error output. It is fetched in English
        // because the child also runs with LANGUAGE set to "en".
        const std::string running = ostrakel::I18n::text(419);
        struct Case {
            const char* name;
            std::function<void(const fs::path& lock, const fs::path& outside)> make;
        };
        const Case cases[] = {
            {"folder", [](const fs::path& lock, const fs::path&) { fs::create_directory(lock); }},
            {"dangling link", [](const fs::path& lock,
                                 const fs::path& outside) { fs::create_symlink(outside, lock); }},
            {"pipe", [](const fs::path& lock, const fs::path&) { ::mkfifo(lock.c_str(), 0600); }},
        };
        for (const auto& c : cases) {
            // A fresh home for each case, so a picture found later was taken by this start and not
            // by an earlier one.
            QTemporaryDir home;
            QTemporaryDir data(QDir::tempPath() + QStringLiteral("/trevanor-uitest-XXXXXX"));
            const fs::path folder = data.path().toStdString();
            const fs::path outside = fs::path(home.path().toStdString()) / "made-outside";
            const fs::path lock = folder / ".session.lock";
            c.make(lock, outside);
            auto env = environment(home);
            env.insert(QStringLiteral("TREVANOR_DATA_DIR"), data.path());
            const auto result = runApp(env);
            QVERIFY2(result.finished, c.name);
            // Exactly 1: a refusal the application chose itself, where a crash would give -1.
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(result.errors.find(lock.string()) != std::string::npos, result.errors.c_str());
            QVERIFY2(result.errors.find(running) == std::string::npos, c.name);
            // The alert was there to be seen, and nothing was made through the link.
            QVERIFY2(QFileInfo::exists(home.path() + QStringLiteral("/shot.png")), c.name);
            QVERIFY2(!fs::exists(outside), c.name);
            QVERIFY2(!fs::exists(folder / "storage-meta.json"), c.name);
        }
    }

    void aReadOnlyFolderOpensAndNothingInItChanges() {
        if (!canMount()) {
            QSKIP("no mount namespace for a read-only folder");
        }
        QTemporaryDir home;
        QTemporaryDir data(QDir::tempPath() + QStringLiteral("/trevanor-uitest-XXXXXX"));
        const fs::path folder = data.path().toStdString();
        for (const auto& [name, bytes] : goodFolder()) {
            writeFile(folder / name, bytes);
        }
        writeFile(folder / "divelog.json", R"([{"id":"L1"},{"id":)"); // and one damaged
        // Taken after the diving log is damaged, so the damaged bytes are part of what must stay
        // unchanged.
        const auto before = contents(folder);
        auto env = environment(home);
        env.insert(QStringLiteral("TREVANOR_DATA_DIR"), data.path());
        // The shell sees the data folder as $1 and the application as $2. The read-only mount
        // exists only inside the new namespace, so the temporary folder can still be deleted
        // afterwards. exec makes the application's exit code the one reported, and a failed mount
        // gives a non-zero code instead.
        const auto result =
            run(env, QStringLiteral("unshare"),
                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount --bind -o ro \"$1\" \"$1\" && exec \"$2\""),
                 QStringLiteral("sh"), data.path(), QString::fromUtf8(TREVANOR_APP_BINARY)});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.errors.find(ostrakel::I18n::text(419)) == std::string::npos,
                 result.errors.c_str());
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/shot.png")));
        // Compares whole folders, so an added, missing or changed entry fails alike.
        QCOMPARE(contents(folder), before);
    }

    void aFullDiskLosesNothing() {
        if (!canMount()) {
            QSKIP("no mount namespace for a small file system");
        }
        QTemporaryDir home;
        QTemporaryDir source;
        QTemporaryDir data(QDir::tempPath() + QStringLiteral("/trevanor-uitest-XXXXXX"));
        const fs::path from = source.path().toStdString();
        for (const auto& [name, bytes] : goodFolder()) {
            writeFile(from / name, bytes);
        }
        // The report lies outside the small file system, which vanishes with its namespace; for
        // the same reason the files are compared inside the script.
        const QString report = home.path() + QStringLiteral("/changed.txt");
        auto env = environment(home);
        env.insert(QStringLiteral("TREVANOR_DATA_DIR"), data.path());
        // The folder is a small file system filled to the last block before the start; what
        // the start and the quit try to write must fail without harming what is there.
        const QString script = QStringLiteral(
            "mount -t tmpfs -o size=512k tmpfs \"$1\" && cp -a \"$2/.\" \"$1/\" && "
            "(dd if=/dev/zero of=\"$1/filler\" bs=1k 2>/dev/null; true) && \"$3\"; rc=$?; "
            "for f in \"$2\"/*.json; do cmp -s \"$f\" \"$1/${f##*/}\" || echo \"${f##*/}\"; "
            "done > \"$4\"; exit $rc");
        // In the script $1 is the data folder, $2 the good copies, $3 the application and $4 the
        // report. dd ends in an error once the disk is full, so "; true" keeps the chain going.
        // The status is saved in rc before the comparison loop, so the script still exits with the
        // application's code, or that of a failed mount or copy.
        const auto result = run(env, QStringLiteral("unshare"),
                                {QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                                 script, QStringLiteral("sh"), data.path(), source.path(),
                                 QString::fromUtf8(TREVANOR_APP_BINARY), report});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 0);
        // Holds one name for each file that differs from its good copy or is gone; empty means
        // they all match byte for byte.
        QCOMPARE(QString::fromStdString(readFile(report.toStdString())), QString());
    }

    // One row per way of damage, so that each row has the function watchdog to itself.
    void everyDataFileDamagedInEachWayKeepsEveryByte_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < damageWays().size(); ++i) {
            QTest::newRow(damageWays()[i].name) << static_cast<int>(i);
        }
    }

    void everyDataFileDamagedInEachWayKeepsEveryByte() {
        QFETCH(int, index);
        {
            const Way& way = damageWays()[static_cast<std::size_t>(index)];
            QTemporaryDir home;
            QTemporaryDir data(QDir::tempPath() + QStringLiteral("/trevanor-uitest-XXXXXX"));
            const fs::path folder = data.path().toStdString();
            std::map<std::string, std::string> damaged;
            for (const auto& [name, bytes] : goodFolder()) {
                way.damage(folder / name, bytes);
                if (way.regular) {
                    // Read back from disk before the first start, so the later comparison is
                    // against the bytes the application really found.
                    damaged[name] = readFile(folder / name);
                }
            }
            auto env = environment(home);
            env.insert(QStringLiteral("TREVANOR_DATA_DIR"), data.path());
            // The second start meets whatever the first one left behind, which would reveal a
            // further safety copy made of the same damage.
            for (int start = 0; start < 2; ++start) {
                const auto result = runApp(env);
                QVERIFY2(result.finished, way.name);
                QVERIFY2(result.exitCode == 0, way.name);
            }
            const auto after = contents(folder);
            // Only the names matter on this pass; the expected bytes come from `damaged`.
            for (const auto& [name, bytes] : goodFolder()) {
                if (!way.regular) {
                    // The store's own bookkeeping file is moved aside whole when unusable.
                    const bool moved = name == "storage-meta.json" &&
                                       std::any_of(after.begin(), after.end(), [](const auto& e) {
                                           return e.first.starts_with(
                                               "safety-copies/storage-meta.json.unreadable-");
                                       });
                    QVERIFY2(moved ||
                                 fs::symlink_status(folder / name).type() != fs::file_type::regular,
                             (std::string(way.name) + " " + name).c_str());
                    continue;
                }
                // In place, or else in one safety copy: never lost, and kept once only.
                int copies = 0;
                for (const auto& [entry, content] : after) {
                    if (entry.starts_with("safety-copies/" + name + ".unreadable-") &&
                        content == "file:" + damaged[name]) {
                        ++copies;
                    }
                }
                const bool inPlace =
                    after.contains(name) && after.at(name) == "file:" + damaged[name];
                // Not in place with one copy passes here, and not in place with none fails. The
                // next check covers the file that is still in place: one copy beside it is
                // accepted, two are not.
                QVERIFY2(inPlace || copies == 1, (std::string(way.name) + " " + name).c_str());
                QVERIFY2(copies <= 1, (std::string(way.name) + " " + name).c_str());
            }
            QVERIFY2(!fs::exists("/nonexistent/trevanor-target"), way.name);
        }
    }
};

TREVANOR_QT_MAIN(AppStartupTest)
} // namespace trevanor::tests::app_startup_test
#include "app_startup_test.moc"
