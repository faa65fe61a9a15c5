// Reading the picture's launch values, and telling a blank picture.
#include "trevanor/shell/window_snapshot.hpp"

#include "tests/trevanor/support/qt_test_registry.hpp"
#include <QPainter>

#include <QtTest>

using namespace trevanor;

// Each private slot is run by Qt Test as a case of its own. Launch text goes through parseSize and
// parseDelay, where unusable text gives a fixed default instead of an error, and isBlank is shown
// three painted images.
class WindowSnapshotTest : public QObject {
    Q_OBJECT
private slots:
    void sizes() {
        struct Case {
            const char* text;
            QSize size;
        };
        // Empty parts around an x are skipped and a fraction is cut off, so "x1280x800" and
        // "1280.5x800" both read as 1280 by 800. One part, three parts, a leading space, nan, a
        // huge or a negative number gives 1360 by 880.
        const Case cases[] = {
            {"1280x800", {1280, 800}},  {"1280", {1360, 880}},       {"1280x800x600", {1360, 880}},
            {"axb", {1360, 880}},       {"x1280x800", {1280, 800}},  {"1280xx800", {1280, 800}},
            {" 1280x800", {1360, 880}}, {"1280.5x800", {1280, 800}}, {"nanx800", {1360, 880}},
            {"1e300x800", {1360, 880}}, {"-5x800", {1360, 880}},     {"", {1360, 880}},
        };
        for (const auto& c : cases) {
            QVERIFY2(WindowSnapshot::parseSize(c.text) == c.size, c.text);
        }
    }

    void delays() {
        QCOMPARE(WindowSnapshot::parseDelay(std::nullopt), 4.0);
        QCOMPARE(WindowSnapshot::parseDelay("soon"), 4.0);
        QCOMPARE(WindowSnapshot::parseDelay("0.5"), 0.5);
        // Infinity parses as a number, yet it must not become an endless wait.
        QCOMPARE(WindowSnapshot::parseDelay("inf"), 4.0);
        QCOMPARE(WindowSnapshot::parseDelay("-1"), 4.0);
    }

    void blankPictures() {
        QImage tiny(8, 100, QImage::Format_ARGB32);
        tiny.fill(Qt::red);
        // One differing pixel does not save a picture only 8 wide: it still counts as blank.
        tiny.setPixel(4, 50, qRgb(0, 0, 0));
        QVERIFY(WindowSnapshot::isBlank(tiny));
        QImage flat(400, 300, QImage::Format_ARGB32);
        flat.fill(Qt::white);
        QVERIFY(WindowSnapshot::isBlank(flat));
        QImage drawn = flat;
        QPainter painter(&drawn);
        painter.fillRect(0, 100, 400, 100, Qt::black);
        // The painter has to let go of the image before it is read. Painting detached the copy, so
        // flat is still white.
        painter.end();
        QVERIFY(!WindowSnapshot::isBlank(drawn));
    }
};

#include "window_snapshot_test.moc"

namespace trevanor::tests::window_snapshot_test {

TREVANOR_QT_MAIN(WindowSnapshotTest)
} // namespace trevanor::tests::window_snapshot_test
