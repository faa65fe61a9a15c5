// The last import report: recorded now, kept across launches, none until both parts are stored.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_import.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

namespace trevanor::tests::store_import_test {

using namespace trevanor;
using namespace trevanor::tests;

class StoreImportTest : public QObject {
    Q_OBJECT

private slots:
    void noteImportIsKeptAcrossLaunches() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->imports().lastImport());
        QSignalSpy changed(session.store.get(), &Store::changed);
        const double before = ostrakel::Date::now().secondsSince1970();
        session->imports().noteImport(Said::asGiven("3 dives found"));
        QVERIFY(session->imports().lastImport());
        QCOMPARE(session->imports().lastImport()->text(), std::string("3 dives found"));
        QVERIFY(session->imports().lastImport()->at.secondsSince1970() >= before);
        QVERIFY(changed.contains(QVariantList{QVariant::fromValue(Store::Field::lastImport)}));
        const auto noted = *session->imports().lastImport();
        session.start();
        QVERIFY(session->imports().lastImport());
        QCOMPARE(*session->imports().lastImport(), noted);
    }

    void theReportFollowsALanguageSwitch() {
        constexpr int reportText = 567; // {0} dives added, {1} updated
        const ostrakel::tests::ScopedLanguage restored(ostrakel::I18n::language());
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        session->imports().noteImport(Said::text(reportText, 2, 0));
        const std::string english = ostrakel::I18n::text(reportText, 2, 0);
        QCOMPARE(session->imports().lastImport()->text(), english);
        session->kits().changeLanguage("ru");
        const std::string russian = ostrakel::I18n::text(reportText, 2, 0);
        QVERIFY(russian != english);
        QCOMPARE(session->imports().lastImport()->text(), russian);
        // Across a launch only its text is kept, as it read when it was written.
        session.start();
        QCOMPARE(session->imports().lastImport()->text(), english);
        session->kits().changeLanguage("en");
    }

    void halfAReportIsNone() {
        Folders folders;
        Session session(folders);
        session.defaults->setText(StoreImport::lastImportTextKey, "only a text");
        session.start();
        QVERIFY(!session->imports().lastImport());
        session.defaults->remove(StoreImport::lastImportTextKey);
        session.defaults->setDouble(StoreImport::lastImportAtKey, 1.7e9);
        session.start();
        QVERIFY(!session->imports().lastImport());
    }
};

TREVANOR_QT_MAIN(StoreImportTest)
} // namespace trevanor::tests::store_import_test
#include "store_import_test.moc"
