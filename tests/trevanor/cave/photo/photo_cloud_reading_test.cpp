// The scale step's cloud reading: consent naming the recipient, answers and late suggestions.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/photo/photo_cloud_reading.hpp"
#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

namespace trevanor::tests::photo_cloud_reading_test {

using namespace trevanor;
namespace PP = ostrakel::VizuPhotoPlan;

namespace {

// Drives the wizard's cloud reading against a scripted host, so consent, request and answer each
// happen at the moment the test chooses. ScriptedCloud hands out callbacks that record what was
// sent and keep the answer's callback in `pending`; until a test calls it, the request counts as
// running. `pending` holds the latest request, so a send has to come before every answer. Two
// tests go through the whole wizard, two put the reading block straight on a bare model. `found`
// fetches widgets by object name and ends the run when one does not exist.
QImage cloudMap(int shade = 255) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(shade, shade, shade));
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(40, 60, 300, 60);
    return image;
}

/// A host whose answers the test gives by hand.
struct ScriptedCloud {
    std::optional<std::string> who = "Map Reading Ltd <b>lab</b>";
    // Empty until the first request; calling it before then would throw std::bad_function_call.
    std::function<void(PhotoPlanHost::Cloud)> pending;
    QByteArray sent;
    int w = 0;
    int h = 0;
    // Starts false, so a true after sending can only have come in through the host's callback.
    bool consent = false;

    // The callbacks capture `this`, so the ScriptedCloud has to outlive whatever uses the host.
    // Each test declares it first, which makes it the last to be destroyed.
    PhotoPlanHost host() {
        PhotoPlanHost scripted;
        scripted.recipient = [this](std::function<void(std::optional<std::string>)> done) {
            // Answers inside the call, which is why the tests can look for the consent box
            // straight after the click, without running events.
            done(who);
        };
        scripted.cloud = [this](const QByteArray& jpeg, int width, int height, bool given,
                                std::function<void(PhotoPlanHost::Cloud)> done) {
            sent = jpeg;
            w = width;
            this->h = height;
            consent = given;
            // Keeps the answer back instead of giving it, so the block stays busy until the test
            // calls `pending`.
            pending = std::move(done);
        };
        return scripted;
    }
};

template <class T> T* found(QWidget& root, const char* name) {
    auto* w = root.findChild<T*>(QString::fromLatin1(name));
    if (!w) {
        qFatal("no widget %s", name);
    }
    return w;
}

} // namespace

class PhotoCloudReadingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    void consentNamesTheRecipientAndTheSuggestionFillsTheStep() {
        ScriptedCloud cloud;
        PhotoPlanWizard wizard(cloud.host(), std::nullopt);
        wizard.model().ingestImage(cloudMap(), false);
        wizard.resize(760, 900);
        wizard.show();
        // A child widget counts as visible only when its window is shown, so the visibility checks
        // wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto* button = found<QPushButton>(wizard, "photoCloud");
        QVERIFY(button->isVisible());
        button->click();
        auto* block = wizard.findChild<PhotoCloudReading*>();
        QVERIFY(block);
        QMessageBox* box = block->consent();
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("photoCloudConsent"));
        // text() returns the string as it was set, whatever the format, so the format needs its
        // own check: as plain text the recipient's "<b>" is shown, not obeyed.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QVERIFY(box->text().contains(QStringLiteral("Map Reading Ltd <b>lab</b>")));

        // Cancel sends nothing.
        found<QPushButton>(*box, "photoCloudCancel")->click();
        // Lets queued work run first, so a sending merely put off would be caught too.
        QCoreApplication::processEvents();
        QVERIFY(cloud.sent.isEmpty());

        button->click();
        QVERIFY(block->consent());
        // Fetched again: the second click asks anew, and the first box was cancelled.
        box = block->consent();
        found<QPushButton>(*box, "photoCloudSend")->click();
        QVERIFY(cloud.consent);
        // The size of the picture cloudMap() draws, passed on unscaled.
        QCOMPARE(cloud.w, 400);
        QCOMPARE(cloud.h, 300);
        // A JPEG stream opens with these bytes, so the host got an encoded picture and not raw
        // pixels.
        QVERIFY(cloud.sent.startsWith("\xFF\xD8\xFF"));
        QVERIFY(!button->isEnabled()); // busy until the answer

        ostrakel::VizuPhotoCloud::Suggestion s;
        s.scaleA = PP::Px{40, 280};
        s.scaleB = PP::Px{240, 280};
        s.labelM = 25;
        s.route = {{{40, 60}}, {{300, 60}}};
        // The outer spaces and the tags are there on purpose: the label must show the note
        // unaltered after its heading.
        s.note = "  Bar <i>lower</i> left ";
        cloud.pending({PhotoPlanHost::Cloud::Kind::done, s});
        QCoreApplication::processEvents();
        QVERIFY(button->isEnabled());
        QCOMPARE(wizard.model().rulerA(), s.scaleA);
        QCOMPARE(wizard.model().rulerB(), s.scaleB);
        QCOMPARE(found<QLineEdit>(wizard, "photoRuler")->text(), QStringLiteral("25"));
        QCOMPARE(wizard.model().route().size(), std::size_t{2});
        auto* note = found<QLabel>(wizard, "photoNote");
        QCOMPARE(note->textFormat(), Qt::PlainText);
        QCOMPARE(note->text().toStdString(),
                 photoText("CLOUD_SUGGEST") + ": " + "  Bar <i>lower</i> left ");
    }

    void answersBecomeOneRedLine() {
        ScriptedCloud cloud;
        PhotoPlanModel model;
        model.ingestImage(cloudMap(), false);
        PhotoCloudReading block(model, cloud.host());
        block.show();
        auto* msg = found<QLabel>(block, "photoCloudMsg");
        using Kind = PhotoPlanHost::Cloud::Kind;
        struct Row {
            Kind kind;
            std::string text;
        };
        const Row rows[] = {{Kind::done, photoText("CLOUD_BAD")},
                            {Kind::off, photoText("CLOUD_OFF")},
                            {Kind::offline, photoText("CLOUD_OFFLINE")},
                            {Kind::signIn, ostrakel::I18n::text(718)}};
        for (const auto& r : rows) {
            // Called directly, so no consent box comes between; the same block is used for each
            // row and must take a new request after each answer.
            block.send();
            QVERIFY(cloud.pending);
            cloud.pending({r.kind, std::nullopt});
            QCOMPARE(msg->text().toStdString(), r.text);
            QVERIFY(msg->isVisible());
        }
        cloud.who.reset();
        found<QPushButton>(block, "photoCloud")->click();
        QCOMPARE(msg->text().toStdString(), photoText("CLOUD_NO_RECIPIENT"));
        // With nobody to name there is nothing to consent to, so the message stands in place of
        // the box.
        QVERIFY(!block.consent());
    }

    void aSuggestionForAnEarlierPictureOrOnePointIsNotTaken() {
        ScriptedCloud cloud;
        PhotoPlanModel model;
        model.ingestImage(cloudMap(), false);
        PhotoCloudReading block(model, cloud.host());
        block.send();
        // The same size in another shade, so the picture's size alone cannot tell the two apart.
        model.ingestImage(cloudMap(200), false); // a new picture while the server reads
        ostrakel::VizuPhotoCloud::Suggestion s;
        s.labelM = 50;
        s.route = {{{1, 1}}, {{100, 100}}};
        cloud.pending({PhotoPlanHost::Cloud::Kind::done, s});
        // Had the late answer been taken, "50" and a two-point route would now stand on a picture
        // they were not read from.
        QVERIFY(model.rulerText().isEmpty());
        QVERIFY(model.route().empty());

        // Only a length: the ends and the route stay; a single point is no route.
        model.rulerTap({10, 10});
        // This request belongs to the picture now shown, so its answer counts. The suggestion
        // still carries the 50 but no scale ends, so the tapped end must survive.
        block.send();
        s.route = {{{5, 5}}};
        // White space alone is no note: only the heading is expected, without the ": " that would
        // join a text to it.
        s.note = " \t ";
        cloud.pending({PhotoPlanHost::Cloud::Kind::done, s});
        QCOMPARE(model.rulerText(), QStringLiteral("50"));
        QCOMPARE(model.rulerA(), std::optional(PP::Px{10, 10}));
        QVERIFY(model.route().empty());
        QCOMPARE(model.note(), std::optional(photoText("CLOUD_SUGGEST")));
    }

    void notOfferedForAMapSheet() {
        ScriptedCloud cloud;
        PhotoPlanWizard wizard(cloud.host(), PhotoPlanPreset{cloudMap(), {}});
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        // The button exists but is hidden; if it were absent, `found` would end the run.
        QVERIFY(!found<QWidget>(wizard, "photoCloud")->isVisible());
    }
};

TREVANOR_QT_MAIN(PhotoCloudReadingTest)
} // namespace trevanor::tests::photo_cloud_reading_test

#include "photo_cloud_reading_test.moc"
