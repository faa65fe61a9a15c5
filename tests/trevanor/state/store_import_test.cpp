// The last import report: recorded now, kept across launches, none until both parts are stored.
#include "store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

namespace trevanor::tests::store_import_test {

using namespace trevanor;
using namespace trevanor::tests;

class StoreImportTest : public QObject {
    Q_OBJECT

private slots:
    void noteImportIsKeptAcrossLaunches() {
        Folders folders;
        Session session(folders);
        QVERIFY(!session->lastImport());
        QSignalSpy changed(session.store.get(), &Store::changed);
        const double before = ostrakel::Date::now().secondsSince1970();
        session->noteImport("3 dives found");
        QVERIFY(session->lastImport());
        QCOMPARE(session->lastImport()->text, std::string("3 dives found"));
        QVERIFY(session->lastImport()->at.secondsSince1970() >= before);
        QVERIFY(changed.contains(QVariantList{QVariant::fromValue(Store::Field::lastImport)}));
        const auto noted = *session->lastImport();
        session.start();
        QVERIFY(session->lastImport());
        QCOMPARE(*session->lastImport(), noted);
    }

    void halfAReportIsNone() {
        Folders folders;
        Session session(folders);
        session.defaults->setText(Store::lastImportTextKey, "only a text");
        session.start();
        QVERIFY(!session->lastImport());
        session.defaults->remove(Store::lastImportTextKey);
        session.defaults->setDouble(Store::lastImportAtKey, 1.7e9);
        session.start();
        QVERIFY(!session->lastImport());
    }
};

TREVANOR_QT_MAIN(StoreImportTest)
} // namespace trevanor::tests::store_import_test
#include "store_import_test.moc"
