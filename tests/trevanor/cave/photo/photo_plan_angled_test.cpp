// A hand map photographed on a table, square on and at an angle, read by the installed
// recognition engine through the wizard: its scale bar's number with the ruler on the bar, and
// its depth labels beside the legs.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/state/store_photo_plan.hpp"

#include "../../state/store_fixture.hpp"
#include "photo_hand_map.hpp"

#include "ostrakel/cave/photo/vizu_photo_labels.hpp"
#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace trevanor::tests::photo_plan_angled_test {

using namespace trevanor;
using namespace trevanor::tests;
namespace PP = ostrakel::VizuPhotoPlan;

namespace {

// Lays a drawn hand map on a table in three poses, has the installed engine read each through the
// wizard, and compares the labels and the ruler with where the drawing has them. onTable() paints
// the photo and onTableMapping() gives the same transform, so a drawn coordinate is mapped through
// it before it is compared. A run on the flat map comes first and skips the test when the engine
// reads nothing. Each case then goes in order: picture in, window shown, text read and waited for,
// suggestion taken.
template <class T> T* child(QWidget& root, const char* name) {
    auto* found = root.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no widget %s", name);
    }
    return found;
}

// Distance in photo pixels between a point of the model and a mapped point of the drawing.
double gap(PP::Px a, QPointF b) {
    return std::hypot(a.x - b.x(), a.y - b.y());
}

} // namespace

class PhotoPlanAngledTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void aPhotographedHandMapReadsAsDrawn() {
        // The recogniser read nothing of a sheet on a table, square on or not: it took the
        // ground for a picture. The bar of an angled photo lies slanted.
        struct Case {
            const char* name;
            // Top left, top right, bottom right, bottom left: the order in which the sheet's own
            // corners are paired with them. Another order would turn or mirror the map.
            std::array<QPointF, 4> corners;
            bool angled;
        };
        // The first pose is a plain shift by (100, 100), since the sheet stays 800 by 600. The
        // second squeezes the top edge to 400 pixels and widens the bottom one to 900; the third
        // also tilts it.
        const Case cases[] = {
            {"square on",
             {QPointF(100, 100), QPointF(900, 100), QPointF(900, 700), QPointF(100, 700)},
             false},
            {"at an angle",
             {QPointF(300, 120), QPointF(700, 120), QPointF(950, 700), QPointF(50, 700)},
             true},
            {"at an angle and turned",
             {QPointF(240, 90), QPointF(760, 170), QPointF(900, 720), QPointF(60, 640)},
             true},
        };
        // Declared before the session built on it, and so destroyed after it.
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        const QImage map = labelledHandMap();
        {
            // The map itself, as a scan: read by any installed engine.
            PhotoPlanModel flat;
            flat.start({map, {}});
            flat.readText(
                std::shared_ptr<ostrakel::TextRecognizer>(ostrakel::makeEngineRecognizer()));
            // The reading has to be over before its result is looked at.
            flat.waitIdle();
            // Nothing read even from the flat map points at the installation, not at the photo, so
            // the test is skipped and not failed.
            if (!flat.ocr() || flat.ocr()->empty()) {
                QSKIP("no recognition data installed");
            }
        }
        for (const auto& c : cases) {
            const auto mapping = onTableMapping(map, c.corners);
            // Without a transform there is no expected position, and the uses of `mapping` below
            // would have nothing to point to.
            QVERIFY2(mapping, c.name);
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            const auto recognizer =
                std::shared_ptr<ostrakel::TextRecognizer>(ostrakel::makeEngineRecognizer());
            // The lambda shares ownership, so the recognizer lives as long as any copy of this
            // host.
            host.recognizer = [recognizer] { return recognizer; };
            PhotoPlanWizard wizard(host, std::nullopt);
            auto& m = wizard.model();
            m.ingestImage(onTable(map, QSize(1000, 800), c.corners), false);
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            // The note is expected for the two slanted poses and must stay away for the square
            // one.
            QCOMPARE(m.pictureNote().has_value(), c.angled);
            QTest::mouseClick(child<QPushButton>(wizard, "photoRead"), Qt::LeftButton);
            m.waitIdle();
            // The result is in the model by now; the widgets get their turn to follow it before
            // they are looked at.
            QCoreApplication::processEvents();
            QVERIFY2(m.ocr(), c.name);
            // Each label read where it stands on the photo.
            const std::pair<const char*, QPointF> labels[] = {{"12m", QPointF(130, 57)},
                                                              {"18m", QPointF(392, 247)},
                                                              {"24m", QPointF(540, 277)},
                                                              {"50m", QPointF(560, 520)}};
            // Collected for the failure message alone, so a miss tells what was read and where.
            QString seen;
            for (const auto& item : *m.ocr()) {
                seen += QStringLiteral(" [%1 at %2,%3]")
                            .arg(QString::fromStdString(item.text))
                            .arg(item.at.x, 0, 'f', 0)
                            .arg(item.at.y, 0, 'f', 0);
            }
            for (const auto& [text, at] : labels) {
                bool found = false;
                for (const auto& item : *m.ocr()) {
                    QString read = QString::fromStdString(item.text);
                    // "50 m" and "50m" count as the same reading.
                    read.remove(QLatin1Char(' '));
                    // The text must match in full and lie within 12 pixels of the label's mapped
                    // centre. Square on, the bar's label centred at (560, 520) is expected at
                    // (660, 620).
                    found = found ||
                            (read == QLatin1String(text) && gap(item.at, mapping->map(at)) < 12);
                }
                QVERIFY2(found,
                         qPrintable(QStringLiteral("%1: %2 near %3,%4 among%5")
                                        .arg(QString::fromLatin1(c.name), QString::fromLatin1(text))
                                        .arg(mapping->map(at).x(), 0, 'f', 0)
                                        .arg(mapping->map(at).y(), 0, 'f', 0)
                                        .arg(seen)));
            }
            // The bar's "50 m" is offered, and the ruler goes on the bar's ends.
            auto* suggest = child<QPushButton>(wizard, "photoSuggest");
            QVERIFY2(suggest->isVisible(), c.name);
            QTest::mouseClick(suggest, Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(wizard, "photoRuler")->text(), QStringLiteral("50"));
            // All three are checked first because both ruler ends are dereferenced below.
            QVERIFY2(m.rulerA() && m.rulerB() && m.scale(), c.name);
            const QPointF a = mapping->map(QPointF(500, 540));
            const QPointF b = mapping->map(QPointF(620, 540));
            // Either end of the ruler may lie on either end of the bar, so both pairings are
            // summed and the better one counts. Square on, the ends are (600, 640) and (720, 640).
            const double ends = std::min(gap(*m.rulerA(), a) + gap(*m.rulerB(), b),
                                         gap(*m.rulerA(), b) + gap(*m.rulerB(), a));
            // The limit is for both ends together, not for each.
            QVERIFY2(ends < 16, qPrintable(QStringLiteral("%1: %2 px off the bar")
                                               .arg(QString::fromLatin1(c.name))
                                               .arg(ends)));
        }
    }
};

TREVANOR_QT_MAIN(PhotoPlanAngledTest)
} // namespace trevanor::tests::photo_plan_angled_test

#include "photo_plan_angled_test.moc"
