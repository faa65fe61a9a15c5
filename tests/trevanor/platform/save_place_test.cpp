// A save dialog proposes its file in the diver's folders, not the folder the app started in.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/platform/save_place.hpp"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace trevanor::tests::save_place_test {

class SavePlaceTest : public QObject {
    Q_OBJECT
private slots:
    void aBareNameLandsInTheDiversFolders() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
        const QString name = QStringLiteral("slate-60 m.pdf");
        // No documents folder: the home folder.
        QCOMPARE(SavePlace::proposed(name), QDir(home.path()).filePath(name));
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
        QCOMPARE(SavePlace::proposed(name), QDir(home.path() + "/Documents").filePath(name));
        // A path the caller already made absolute is kept.
        QCOMPARE(SavePlace::proposed(QStringLiteral("/tmp/x/plan.pdf")),
                 QStringLiteral("/tmp/x/plan.pdf"));
        qputenv("HOME", oldHome);
        if (oldConfig.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", oldConfig);
        }
    }
};

TREVANOR_QT_MAIN(SavePlaceTest)
} // namespace trevanor::tests::save_place_test
#include "save_place_test.moc"
