// A small atlas for the plan and scheme screens: one place with two plans and two schemes,
// the image files in a temporary folder, and the pins that accept only some of them.
#pragma once

#include "trevanor/atlas/vizu_atlas_image_source.hpp"
#include "trevanor/atlas/vizu_atlas_model.hpp"

#include "ostrakel/atlas/vizu_atlas_images.hpp"
#include "ostrakel/atlas/vizu_atlas_shared.hpp"
#include "ostrakel/util/settings.hpp"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace atlas_fixture {

/// A drawn plan: a white sheet with a passage line, so a snapshot shows where it sits.
inline QByteArray planPng(int width, int height) {
    // RGB32 has no transparency, so the sheet covers whatever lies behind it.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The pen grows with the sheet: 10 pixels at a width of 800. The line's points are fractions
    // of the size too, so every size shows the same drawing.
    painter.setPen(QPen(QColor(30, 60, 140), width / 80.0));
    painter.drawRect(QRectF(image.rect()).adjusted(4, 4, -4, -4));
    painter.drawPolyline(
        QPolygonF({QPointF(width * 0.1, height * 0.8), QPointF(width * 0.35, height * 0.5),
                   QPointF(width * 0.6, height * 0.6), QPointF(width * 0.9, height * 0.2)}));
    // The painter has to let go of the image before it is saved below.
    painter.end();
    QByteArray bytes;
    // The buffer writes straight into bytes, so the encoded PNG needs no copying out.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline std::string digest(const QByteArray& bytes) {
    // The size is given because PNG data holds zero bytes, at which a plain C string would end.
    return ostrakel::VizuAtlas::sha256Hex(std::string_view(bytes.constData(), bytes.size()));
}

// The digest comes from the caller, so a test can give the one of the file it wrote or a different
// one.
inline ostrakel::VizuAtlasScheme fullScheme(const std::string& sha) {
    ostrakel::VizuAtlasScheme s;
    s.id = "map-1";
    s.file = "map-1.png";
    s.path = "assets/map-1.png";
    s.sha256 = sha;
    // These are the declared measures. Nothing here ties them to the file, so the test has to draw
    // its picture at 600 by 400 for them to agree.
    s.width = 600;
    s.height = 400;
    s.authorsShort = "Smith et al.";
    s.year = 2004;
    s.figure = "Fig. 3";
    s.attribution = "\u00a9 J. Smith, K. Lee, 2004";
    s.licence = "CC BY 4.0";
    s.licenceUrl = "https://creativecommons.org/licenses/by/4.0/";
    s.sourceUrl = "https://doi.org/10.1000/blue-hole";
    s.scaleBarOnSource = "50 m";
    s.changes = ostrakel::VizuAtlasScheme::CroppedPanel{"b", {"a", "c"}, "panel b"};
    return s;
}

inline ostrakel::VizuAtlasPlan fullPlan() {
    ostrakel::VizuAtlasPlan p;
    p.id = "plan-a";
    p.title = "Blue Hole survey";
    p.kind = "passage-plan";
    p.mode = "bundled";
    p.licence = "CC BY-SA 4.0";
    p.licenceUrl = "https://creativecommons.org/licenses/by-sa/4.0/";
    p.attribution = "Survey: A. Diver and the Blue Hole team, 2019";
    p.landingUrl = "https://example.org/blue-hole";
    p.directUrl = "https://example.org/blue-hole.png";
    // The path is relative, and 800 by 600 is the size declared for the picture.
    p.asset = ostrakel::VizuAtlasPlanAsset{"assets/plans/plan-a.png",
                                           "",
                                           0,
                                           "image/png",
                                           800,
                                           600,
                                           std::string("Cropped to the cave, labels kept")};
    return p;
}

/// A catalogue with the place "blue-hole" listing `maps`, and a plans layer with `plans`.
class Atlas {
public:
    Atlas(std::vector<ostrakel::VizuAtlasScheme> maps, std::vector<ostrakel::VizuAtlasPlan> plans) {
        ostrakel::VizuAtlasRecord record;
        record.id = "blue-hole";
        record.name = "Blue Hole";
        record.country = "Belize";
        // The ids are copied first because the scheme list is moved into the catalogue below. With
        // the scheme above, the record lists "map-1". The plans follow the same order.
        for (const auto& m : maps) {
            record.maps.push_back(m.id);
        }
        // The texts are those of the bundled atlas, so the screens show real wording over made-up
        // places.
        bundle.table = ostrakel::VizuAtlas::bundled().table;
        bundle.catalog = ostrakel::VizuAtlasCatalog("1", "test", false, "2026-12-01", {record}, {},
                                                    std::move(maps));
        ostrakel::VizuAtlasPlansRecord layer;
        layer.recordId = "blue-hole";
        for (const auto& p : plans) {
            layer.plans.push_back({p.id, "yes-whole-cave", {}, {}});
        }
        bundle.plans = ostrakel::VizuAtlasPlans("test", "2026-12-01", {layer}, std::move(plans));
        // The model is built last, from the finished bundle, with both the catalogue and the plans
        // in place.
        model = std::make_unique<trevanor::VizuAtlasModel>(bundle, settings);
    }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(dir.filePath(name));
        // QFile does not create folders, so a name such as "assets/map-1.png" needs its folder
        // made beforehand. On failure only this helper returns.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    trevanor::VizuAtlasImageSource images(ostrakel::VizuAtlas::ImagePins schemes,
                                          ostrakel::VizuAtlas::ImagePins plans) const {
        // The source reads below the temporary folder, which is removed together with this object,
        // so it is of use only while the Atlas lives.
        return {ostrakel::ResourceBundle(dir.path().toStdString()), std::move(schemes),
                std::move(plans)};
    }

    // Declared first and so destroyed last: the files stay until the model is gone.
    QTemporaryDir dir;
    ostrakel::VizuAtlasBundle bundle;
    ostrakel::MemorySettings settings;
    std::unique_ptr<trevanor::VizuAtlasModel> model;
};

/// Shows `widget` and lets the image load that follows the show run.
inline void showAndSettle(QWidget& widget) {
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Several rounds, because an event handled in one round may post work for the next.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

/// Saves a picture into the folder TREVANOR_TEST_SHOTS names, when set.
inline void snapshot(QWidget& widget, const QString& name) {
    const QByteArray folder = qgetenv("TREVANOR_TEST_SHOTS");
    // The picture is taken even when no folder is set, so drawing the widget is tested in ordinary
    // runs too.
    const QPixmap shot = widget.grab();
    QVERIFY(!shot.isNull());
    if (!folder.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(folder));
        QVERIFY(shot.save(QString::fromLocal8Bit(folder) + "/" + name + ".png"));
    }
}

} // namespace atlas_fixture
