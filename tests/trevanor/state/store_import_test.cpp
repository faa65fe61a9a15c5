// The last import report: recorded now, kept across launches, none until both parts are stored.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_import.hpp"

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
        session->imports().noteImport("3 dives found");
        QVERIFY(session->imports().lastImport());
        QCOMPARE(session->imports().lastImport()->text, std::string("3 dives found"));
        QVERIFY(session->imports().lastImport()->at.secondsSince1970() >= before);
        QVERIFY(changed.contains(QVariantList{QVariant::fromValue(Store::Field::lastImport)}));
        const auto noted = *session->imports().lastImport();
        session.start();
        QVERIFY(session->imports().lastImport());
        QCOMPARE(*session->imports().lastImport(), noted);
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
