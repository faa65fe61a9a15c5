// The user's defaults as one JSON file in the configuration folder: kinds kept apart, values
// kept between runs, unchanged values not written, damaged files kept and reported.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/defaults.hpp"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>

namespace trevanor::tests::defaults_test {

using namespace trevanor;
namespace fs = std::filesystem;

namespace {

/// Waits until the wall clock has passed the millisecond it read: copies are named by their time.
bool nextMillisecond() {
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const auto start = now();
    // Strictly greater, so a copy made after the return bears a later millisecond than one made
    // before the call.
    return waitUntil([&] { return now() > start; });
}

} // namespace

// Each test works in its own temporary folder, and most open a new Defaults on it to see what a
// former instance left on disk. Setters write at once, so a second instance can read a value while
// the first is still alive.
class DefaultsTest : public QObject {
    Q_OBJECT

private slots:
    void folderFollowsXdgConfigHome() {
        QTemporaryDir dir;
        // The variable stays set for the whole process; the tests below are unaffected, as they
        // pass their folder to Defaults.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QCOMPARE(Defaults::configFolder(), fs::path(dir.path().toStdString()) / "trevanor");
        // A relative path is not accepted: the result falls back to .config/trevanor, checked by
        // its last two parts so that the home folder does not matter.
        qputenv("XDG_CONFIG_HOME", "relative/path");
        QCOMPARE(Defaults::configFolder().filename(), fs::path("trevanor"));
        QVERIFY(Defaults::configFolder().parent_path().filename() == ".config");
    }

    void valuesKeepTheirKindAndOutliveTheInstance() {
        QTemporaryDir dir;
        // Not created by the test: Defaults makes this folder itself, which is why its mode can be
        // checked below.
        const fs::path folder = fs::path(dir.path().toStdString()) / "trevanor";
        {
            Defaults defaults(folder);
            defaults.setBool("flag", true);
            defaults.setInteger("count", 7);
            defaults.setDouble("ratio", 1.5);
            defaults.setDouble("whole", 3.0);
            // JSON has no NaN, so this value is not kept and reads back as none.
            defaults.setDouble("nan", std::numeric_limits<double>::quiet_NaN());
            defaults.setText("units", "imperial");
            defaults.setTextList("list", {"a", "b"});
            // The length is given because the first byte is zero; without it the string would end
            // there and be empty.
            defaults.setBytes("raw", std::string("\0\x01\xff", 3));
            defaults.setText("gone", "x");
            defaults.remove("gone");
        }
        struct stat info {};
        QCOMPARE(::stat(folder.c_str(), &info), 0);
        // The mask drops the file type bits. 0700 and 0600 leave folder and file open to their
        // owner alone.
        QCOMPARE(info.st_mode & 0777u, 0700u);
        QCOMPARE(::stat((folder / Defaults::fileName).c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777u, 0600u);

        Defaults defaults(folder);
        QCOMPARE(defaults.boolValue("flag"), std::optional(true));
        QCOMPARE(defaults.integerValue("count"), std::optional(7LL));
        // An integer can be read as a double, 7 as 7.0, but not the reverse: whole was stored as
        // 3.0 and gives no integer.
        QCOMPARE(defaults.doubleValue("count"), std::optional(7.0));
        QCOMPARE(defaults.doubleValue("ratio"), std::optional(1.5));
        QCOMPARE(defaults.doubleValue("whole"), std::optional(3.0));
        QVERIFY(!defaults.integerValue("whole"));
        QVERIFY(!defaults.doubleValue("nan"));
        QCOMPARE(defaults.textValue("units"), std::optional<std::string>("imperial"));
        QVERIFY(!defaults.boolValue("units"));
        QVERIFY(!defaults.textValue("raw"));
        QCOMPARE(defaults.bytesValue("raw"), std::optional(std::string("\0\x01\xff", 3)));
        QCOMPARE(defaults.textListValue("list"), std::optional(std::vector<std::string>{"a", "b"}));
        QVERIFY(!defaults.textValue("gone"));
    }

    void unchangedValuesAreNotWrittenAgain() {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString());
        Defaults defaults(folder);
        defaults.setText("units", "metric");
        const auto file = folder / Defaults::fileName;
        const auto before = fs::last_write_time(file);
        // Aged by an hour so that a new write shows even where file times are coarse; two quick
        // writes could otherwise share a time.
        fs::last_write_time(file, before - std::chrono::hours(1));
        // Read back instead of computed, as the file system may round the time it stores.
        const auto aged = fs::last_write_time(file);
        defaults.setText("units", "metric");
        QCOMPARE(fs::last_write_time(file), aged);
        defaults.setText("units", "imperial");
        QVERIFY(fs::last_write_time(file) != aged);
    }

    void damagedFileIsKeptUnderAUniqueNameAndReported() {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString());
        const auto write = [&folder](const std::string& text) {
            // The stream closes when the lambda returns, so the text is in the file before the
            // next Defaults opens it.
            std::ofstream out(folder / Defaults::fileName, std::ios::trunc);
            out << text;
        };
        const auto copies = [&folder] {
            std::vector<std::string> texts;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().filename().string().starts_with("defaults.json.damaged")) {
                    std::ifstream in(entry.path());
                    texts.emplace_back(std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>());
                }
            }
            // Directory order is unspecified, so the texts are sorted before they are compared.
            std::sort(texts.begin(), texts.end());
            return texts;
        };
        write("{\"units\": \"imperial\", oops");
        {
            Defaults defaults(folder);
            QVERIFY(!defaults.textValue("units"));
            QVERIFY(defaults.damage());
            QCOMPARE(defaults.damage()->cause, Defaults::Damage::Cause::content);
            QVERIFY(fs::exists(defaults.damage()->copy));
            defaults.setBool("flag", true);
            Defaults again(folder);
            QCOMPARE(again.boolValue("flag"), std::optional(true));
            QVERIFY(!again.damage());
        }
        // A second damage keeps the first copy; the same damage seen again is kept once.
        QVERIFY(nextMillisecond());
        write("second damage");
        { const Defaults first(folder); }
        { const Defaults again(folder); }
        // The letter s (115) sorts before the brace (123), so the later text comes first.
        QCOMPARE(copies(),
                 (std::vector<std::string>{"second damage", "{\"units\": \"imperial\", oops"}));
        for (int i = 0; i < 4; ++i) {
            QVERIFY(nextMillisecond()); // each copy its own time
            write("damage " + std::to_string(i));
            const Defaults damaged(folder);
        }
        // Six damaged texts have been written by now, two before the loop and four in it; the
        // newest three copies remain and the first three are gone.
        QCOMPARE(copies(), (std::vector<std::string>{"damage 1", "damage 2", "damage 3"}));
        // Not a file at all: reported, and nothing to keep.
        fs::remove(folder / Defaults::fileName);
        fs::create_directory(folder / Defaults::fileName);
        Defaults blocked(folder);
        QVERIFY(blocked.damage());
        QCOMPARE(blocked.damage()->cause, Defaults::Damage::Cause::notAFile);
        QCOMPARE(blocked.damage()->type, fs::file_type::directory);
    }

    void aFileTooLargeToReadIsMovedAsideWholeNotWrittenOver() {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString());
        // One byte over the limit is enough for the file to be reported as unreadable.
        const std::string big(Defaults::maxFileBytes + 1, ' ');
        {
            std::ofstream out(folder / Defaults::fileName, std::ios::binary);
            out << big;
        }
        Defaults defaults(folder);
        QVERIFY(defaults.damage());
        QCOMPARE(defaults.damage()->cause, Defaults::Damage::Cause::unreadable);
        const auto copy = defaults.damage()->copy;
        QVERIFY(fs::is_regular_file(copy));
        // This write makes a new defaults file. The copy must keep its full size, maxFileBytes +
        // 1, which shows that it was not cut to the limit.
        defaults.setBool("flag", true);
        QCOMPARE(fs::file_size(copy), std::uintmax_t{big.size()});
        const Defaults again(folder);
        QCOMPARE(again.boolValue("flag"), std::optional(true));
        QVERIFY(!again.damage());
    }
};

TREVANOR_QT_MAIN(DefaultsTest)
} // namespace trevanor::tests::defaults_test
#include "defaults_test.moc"
