// Qt's own dialogs speak the interface language, down to the words Qt's translations leave out.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/platform/qt_dialog_texts.hpp"

#include "ostrakel/text/i18n.hpp"

#include "tests/support/scoped_globals.hpp"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string_view>

namespace trevanor::tests::qt_dialog_texts_test {

class QtDialogTextsTest : public QObject {
    Q_OBJECT

private slots:
    void aFolderIsNamedInTheInterfaceLanguage() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QFileIconProvider icons;
        const QFileInfo folder(dir.path());
        // Where Qt's own translation has the word it stays Qt's; either way it is never English.
        for (const char* language : {"ru", "de", "es", "zh", "zh-Hant"}) {
            const ostrakel::tests::ScopedLanguage chosen(language);
            QtDialogTexts::follow(language);
            QVERIFY2(icons.type(folder) != QStringLiteral("Folder"), language);
            if (std::string_view(language) == "ru") {
                QCOMPARE(icons.type(folder), QStringLiteral("Папка"));
            }
        }
        QtDialogTexts::follow("en");
        QCOMPARE(icons.type(folder), QStringLiteral("Folder"));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::qt_dialog_texts_test::QtDialogTextsTest)

} // namespace trevanor::tests::qt_dialog_texts_test

#include "qt_dialog_texts_test.moc"
