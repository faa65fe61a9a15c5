// Depths read off a drawn cave profile: the two scales, the traced line and what is kept.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/cave/photo/photo_profile_flow.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace trevanor::tests::photo_profile_flow_test {

using namespace trevanor;
namespace PP = ostrakel::VizuPhotoPlan;

namespace {

QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// A plan map at 0.1 m a pixel with a route of three points 10 m apart.
void tracedRoute(PhotoPlanModel& m) {
    QImage map(400, 200, QImage::Format_RGB32);
    map.fill(Qt::white);
    QPainter painter(&map);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(40, 60, 300, 60);
    painter.end();
    m.ingestImage(map, false);
    m.setAutoTrace(false);
    m.rulerTap({40, 150});
    m.rulerTap({140, 150});
    m.setRulerText(PhotoPlanModel::rulerTextFor(10)); // 10 m, in the field's unit
    for (const double x : {40.0, 140.0, 240.0}) {
        m.routeTap({x, 60});
    }
    m.waitIdle();
}

/// A profile drawing: the line falls from (0, 0) to (200, 100).
QImage profilePicture(int w = 240) {
    QImage image(w, 140, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(0, 0, 200, 100);
    return image;
}

void type(PhotoProfileFlow& flow, const char* name, const QString& text) {
    auto* field = flow.findChild<QLineEdit*>(QString::fromLatin1(name));
    QVERIFY(field);
    field->setText(text);
}

/// Depth 0 at row 0 and `deep` at row 100; distance 0 at column 0 and 20 at column 200.
void calibrate(PhotoProfileFlow& flow, const QString& deep = QStringLiteral("50")) {
    flow.setMode(0);
    flow.tap({10, 0});
    flow.tap({10, 100});
    type(flow, "photoProfileD1", QStringLiteral("0"));
    type(flow, "photoProfileD2", deep);
    flow.setMode(1);
    flow.tap({0, 130});
    flow.tap({200, 130});
    type(flow, "photoProfileX1", QStringLiteral("0"));
    type(flow, "photoProfileX2", QStringLiteral("20"));
    flow.setMode(2);
    flow.tap({0, 0});
    flow.tap({200, 100});
}

QString message(PhotoProfileFlow& flow) {
    return flow.findChild<QLabel*>(QStringLiteral("photoProfileMsg"))->text();
}

} // namespace

class PhotoProfileFlowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }
    void cleanup() { ostrakel::Units::set(ostrakel::UnitSystem::metric); }

    void depthsComeFromTheProfileAndHandTypedOnesStay() {
        PhotoPlanModel m;
        tracedRoute(m);
        QCOMPARE(m.route().size(), std::size_t{3});
        m.setDepth(1, PP::Value{.v = 12, .origin = PP::Origin::user, .confirmed = true});
        m.setDepth(2, PP::Value{.v = 3, .origin = PP::Origin::photo, .confirmed = true});
        PhotoProfileFlow flow(m);
        flow.open(pngOf(profilePicture()));
        QVERIFY(flow.hasPicture());
        calibrate(flow);
        flow.apply();
        QCOMPARE(message(flow).toStdString(), photoText("PROFILE_DONE"));
        const auto& route = m.route();
        QVERIFY(route[0].depth && std::abs(*route[0].depth->v - 0) <= 1);
        QCOMPARE(route[1].depth->v, std::optional(12.0)); // typed by hand
        QVERIFY(std::abs(*route[2].depth->v - 50) <= 1);
        // A confirmed photo depth is read again and waits for confirmation once more.
        QVERIFY(!route[2].depth->confirmed);
        QCOMPARE(route[2].depth->origin, PP::Origin::photo);
        QCOMPARE(route[2].depth->errM, std::optional(3.0)); // six pixels at 0.5 m a pixel
    }

    void marksClicksAndFailures() {
        PhotoPlanModel m;
        PhotoProfileFlow flow(m);
        flow.open(std::nullopt);
        QCOMPARE(message(flow).toStdString(), photoText("SHOT_FAILED"));
        flow.open(QByteArray(PhotoPlanModel::maxFileBytes + 1, 'x'));
        QVERIFY(!flow.hasPicture());
        flow.open(pngOf(profilePicture()));
        flow.tap({1, 1});
        flow.tap({1, 2});
        flow.tap({1, 3}); // a third click starts a new pair
        QCOMPARE(flow.depthMarks().size(), std::size_t{1});
        flow.setMode(2);
        flow.undo(); // nothing to undo
        QVERIFY(flow.line().empty());
        flow.apply(); // no scale, no route
        QCOMPARE(message(flow).toStdString(), photoText("PROFILE_FAIL"));

        tracedRoute(m);
        flow.open(pngOf(profilePicture()));   // fresh marks
        calibrate(flow, QStringLiteral("0")); // both depth marks read 0 m
        flow.apply();
        QCOMPARE(message(flow).toStdString(), photoText("PROFILE_FAIL"));
        QVERIFY(!m.route()[2].depth);
        type(flow, "photoProfileD2", QStringLiteral("2,5")); // a decimal comma
        flow.apply();
        QVERIFY(std::abs(*m.route()[2].depth->v - 2.5) <= 0.1);

        // A second picture clears the marks and the mode, the typed values stay.
        flow.open(pngOf(profilePicture(300)));
        QVERIFY(flow.depthMarks().empty() && flow.distanceMarks().empty() && flow.line().empty());
        QCOMPARE(flow.mode(), 0);
        QCOMPARE(flow.findChild<QLineEdit*>("photoProfileD2")->text(), QStringLiteral("2,5"));
    }

    void aRouteBeyondTheLineKeepsItsDepthsAndFeetAreRead() {
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        PhotoPlanModel m;
        tracedRoute(m);
        m.setDepth(2, PP::Value{.v = 7, .origin = PP::Origin::photo});
        PhotoProfileFlow flow(m);
        flow.open(pngOf(profilePicture()));
        // 0 to 100 ft deep; 0 to 20 ft along: only the entrance lies over the line.
        calibrate(flow, QStringLiteral("100"));
        flow.apply();
        QCOMPARE(message(flow).toStdString(), photoText("PROFILE_DONE"));
        QVERIFY(std::abs(*m.route()[0].depth->v) <= 0.5);
        QVERIFY(!m.route()[1].depth);
        QCOMPARE(m.route()[2].depth->v, std::optional(7.0));
    }
};

TREVANOR_QT_MAIN(PhotoProfileFlowTest)
} // namespace trevanor::tests::photo_profile_flow_test

#include "photo_profile_flow_test.moc"
