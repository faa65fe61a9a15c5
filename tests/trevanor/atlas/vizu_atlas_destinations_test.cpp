// The application's atlas destinations and the viewer the scheme-and-profile card opens.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/vizu_atlas_destinations.hpp"

#include "trevanor/atlas/vizu_atlas_record_screen.hpp"
#include "trevanor/atlas/vizu_atlas_sheet.hpp"

#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/util/settings.hpp"

#include <QPushButton>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_atlas_destinations_test {

class VizuAtlasDestinationsTest : public QObject {
    Q_OBJECT

private slots:
    // The viewer opens the bundled atlas at the place the card names, shows that place's
    // record card, and its close button reaches the card's close.
    void viewerOpensTheRecordAndCloses() {
        ostrakel::MemorySettings settings;
        int closed = 0;
        auto parent = std::make_unique<QWidget>();
        const auto viewer = trevanor::vizuAtlasViewer(settings);
        QWidget* built = viewer(
            "sistema-sac-actun", [&closed] { ++closed; }, parent.get());
        auto* sheet = qobject_cast<trevanor::VizuAtlasSheet*>(built);
        QVERIFY(sheet);
        parent->resize(720, 800);
        parent->show();
        QVERIFY(QTest::qWaitForWindowExposed(parent.get()));
        QCOMPARE(sheet->model().path().size(), std::size_t(1));
        QCOMPARE(sheet->model().path().front(),
                 trevanor::VizuAtlasRoute::toRecord("sistema-sac-actun"));
        QWidget* page = sheet->currentPage();
        QVERIFY(page);
        auto* record = page->findChild<trevanor::VizuAtlasRecordScreen*>();
        QVERIFY(record);
        QCOMPARE(record->record().id, std::string("sistema-sac-actun"));
        emit sheet->closeRequested();
        QCOMPARE(closed, 1);
    }

    // Each destination kind is built by its own screen; unknown places build nothing.
    void destinationsByKind() {
        ostrakel::MemorySettings settings;
        trevanor::VizuAtlasModel model(ostrakel::VizuAtlas::bundled(), settings);
        const auto destinations = trevanor::vizuAtlasDestinations();
        auto parent = std::make_unique<QWidget>();
        QWidget* record = destinations(trevanor::VizuAtlasRoute::toRecord("sistema-sac-actun"),
                                       model, {}, parent.get());
        QVERIFY(qobject_cast<trevanor::VizuAtlasRecordScreen*>(record));
        QVERIFY(!destinations(trevanor::VizuAtlasRoute::toRecord("no-such-place"), model, {},
                              parent.get()));
        QVERIFY(!destinations(trevanor::VizuAtlasRoute::toScheme("sistema-sac-actun", "no-map"),
                              model, {}, parent.get()));
    }
};

TREVANOR_QT_MAIN(VizuAtlasDestinationsTest)
} // namespace trevanor::tests::vizu_atlas_destinations_test
#include "vizu_atlas_destinations_test.moc"
