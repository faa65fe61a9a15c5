// The own place sheet stands still while the diver names the place: the line that names an
// unnamed site goes and comes back without moving the buttons under the pointer.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/places/own_place_sheet.hpp"
#include "trevanor/places/place_location_fix.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace trevanor::tests::own_place_sheet_still_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// No position ever comes: the sheet waits on the diver alone.
class SilentLocation : public LocationFeed {
public:
    bool allowed() const override { return true; }
    void start(Readings, Failed) override {}
    void stop() override {}
};

bool neutralShown(QWidget& sheet) {
    for (auto* line : sheet.findChildren<QLabel*>(QStringLiteral("ownPlaceNeutral"))) {
        if (line->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

class OwnPlaceSheetStillTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void namingTheSiteMovesNoButton() {
        // The pointer rests where the diver clicked to type: on the name, above the line, so
        // nothing under it holds the page. The controls below must stay where they were.
        const QStringList below = {
            QStringLiteral("ownPlaceLocate"), QStringLiteral("ownPlacePickMap"),
            QStringLiteral("ownPlaceCoords"), QStringLiteral("ownPlaceSave")};
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            OwnPlaceSheet sheet(*session.store, ostrakel::PlaceCapture::Kind::site, "", {}, {},
                                std::make_unique<SilentLocation>());
            sheet.resize(520, 560);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            QVERIFY2(neutralShown(sheet), language);
            auto* name = sheet.findChild<QLineEdit*>(QStringLiteral("ownPlaceName"));
            QVERIFY2(name, language);
            QTest::mouseClick(name, Qt::LeftButton, {}, name->rect().center());
            QTRY_VERIFY2(name->hasFocus(), language);
            const auto places = [&] {
                QStringList out;
                for (const auto& each : below) {
                    auto* control = sheet.findChild<QWidget*>(each);
                    out << (control && control->isVisible()
                                ? QStringLiteral("%1@%2").arg(each).arg(
                                      control->mapToGlobal(QPoint(0, 0)).y())
                                : each + QStringLiteral(" gone"));
                }
                return out.join(' ');
            };
            const auto settle = [] {
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
            };
            settle();
            const QString before = places();
            // The first letters take the line away, the name cleared brings it back.
            QTest::keyClicks(name, QStringLiteral("Blue Hole"));
            QTRY_VERIFY2(!neutralShown(sheet), language);
            settle();
            QCOMPARE(places(), before);
            name->selectAll();
            QTest::keyClick(name, Qt::Key_Backspace);
            QTRY_VERIFY2(neutralShown(sheet), language);
            settle();
            QCOMPARE(places(), before);
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(OwnPlaceSheetStillTest)

} // namespace trevanor::tests::own_place_sheet_still_test

#include "own_place_sheet_still_test.moc"
