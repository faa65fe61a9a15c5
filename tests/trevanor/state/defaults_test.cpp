// The user's defaults as one JSON file in the configuration folder: kinds kept apart, values
// kept between runs, unchanged values not written, a damaged file set aside.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/defaults.hpp"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>

using namespace trevanor;
namespace fs = std::filesystem;

class DefaultsTest : public QObject {
    Q_OBJECT

private slots:
    void folderFollowsXdgConfigHome() {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QCOMPARE(Defaults::configFolder(), fs::path(dir.path().toStdString()) / "trevanor");
        qputenv("XDG_CONFIG_HOME", "relative/path");
        QCOMPARE(Defaults::configFolder().filename(), fs::path("trevanor"));
        QVERIFY(Defaults::configFolder().parent_path().filename() == ".config");
    }

    void valuesKeepTheirKindAndOutliveTheInstance() {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString()) / "trevanor";
        {
            Defaults defaults(folder);
            defaults.setBool("flag", true);
            defaults.setInteger("count", 7);
            defaults.setDouble("ratio", 1.5);
            defaults.setDouble("whole", 3.0);
            defaults.setDouble("nan", std::numeric_limits<double>::quiet_NaN());
            defaults.setText("units", "imperial");
            defaults.setTextList("list", {"a", "b"});
            defaults.setBytes("raw", std::string("\0\x01\xff", 3));
            defaults.setText("gone", "x");
            defaults.remove("gone");
        }
        struct stat info {};
        QCOMPARE(::stat(folder.c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777u, 0700u);
        QCOMPARE(::stat((folder / Defaults::fileName).c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777u, 0600u);

        Defaults defaults(folder);
        QCOMPARE(defaults.boolValue("flag"), std::optional(true));
        QCOMPARE(defaults.integerValue("count"), std::optional(7LL));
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
        fs::last_write_time(file, before - std::chrono::hours(1));
        const auto aged = fs::last_write_time(file);
        defaults.setText("units", "metric");
        QCOMPARE(fs::last_write_time(file), aged);
        defaults.setText("units", "imperial");
        QVERIFY(fs::last_write_time(file) != aged);
    }

    void damagedFileIsSetAsideBeforeTheFirstWrite() {
        QTemporaryDir dir;
        const fs::path folder = fs::path(dir.path().toStdString());
        {
            std::ofstream out(folder / Defaults::fileName);
            out << "{\"units\": \"imperial\", oops";
        }
        Defaults defaults(folder);
        QVERIFY(!defaults.textValue("units"));
        defaults.setBool("flag", true);
        QVERIFY(fs::exists(folder / "defaults.json.damaged"));
        Defaults again(folder);
        QCOMPARE(again.boolValue("flag"), std::optional(true));
    }
};

TREVANOR_QT_MAIN(DefaultsTest)
#include "defaults_test.moc"
