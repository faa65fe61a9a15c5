// The photo wizard's scale step: the bar's length in the diver's length unit and language,
// controls that stay where the pointer left them when the map's text has been read, and the
// notes of each step beside the picture's own.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/photo/photo_plan_model.hpp"
#include "trevanor/cave/photo/photo_plan_wizard.hpp"
#include "trevanor/state/store_photo_plan.hpp"

#include "../../state/store_fixture.hpp"

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>

#include <cmath>
#include <memory>

namespace trevanor::tests::photo_plan_scale_step_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// A passage and a 120-pixel scale bar with ticks; the text on it comes from the recognizer.
QImage barMap() {
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 3));
    painter.drawPolyline(QPolygon({QPoint(60, 80), QPoint(340, 80), QPoint(340, 300)}));
    // The recognizer's lines below place the bar's label at (560, 520), 20 pixels above the middle
    // of this bar, and the ruler taps at (500, 540) and (620, 540) hit its ends.
    painter.drawLine(500, 540, 620, 540);
    for (const int x : {500, 560, 620}) {
        painter.drawLine(x, 532, x, 548);
    }
    return image;
}

/// Hands back fixed lines, as if read off the picture.
class FixedRecognizer final : public ostrakel::TextRecognizer {
public:
    explicit FixedRecognizer(std::vector<ostrakel::RecognizedLine> lines)
        : lines_(std::move(lines)) {}
    // The plain-text form gives nothing, so the lines a test sets can reach the wizard only
    // through recognizeLines().
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken&) override {
        return {};
    }
    // Returns a copy and looks at neither the picture nor the cancellation, so each reading gives
    // the same lines at the same places, whatever was drawn.
    std::vector<ostrakel::RecognizedLine>
    recognizeLines(const ostrakel::ImageCodec::Picture&,
                   const ostrakel::CancellationToken&) override {
        return lines_;
    }

private:
    std::vector<ostrakel::RecognizedLine> lines_;
};

template <class T> T* child(QWidget& root, const QString& name) {
    auto* found = root.findChild<T*>(name);
    if (found == nullptr) {
        // Ends the run at once, so callers use the result without checking it for null.
        qFatal("no widget %s", qPrintable(name));
    }
    return found;
}

// The place in `root`'s coordinates, which makes widgets with different parents comparable. The
// size is part of it, so a widget that only grew counts as changed. `root` must be an ancestor of
// `widget`, as mapTo() requires.
QRect placeOf(QWidget* widget, QWidget& root) {
    return QRect(widget->mapTo(&root, QPoint(0, 0)), widget->size());
}

} // namespace

// Opens the wizard on drawn pictures and checks the scale step's figures, its notes and the places
// of its controls. Each test makes its own Folders and Session, takes the wizard's host from the
// session and builds a new wizard for each case. Language and unit system are global, so a case
// sets them before its wizard is built. Where text is read, FixedRecognizer replaces the host's
// recognizer, which makes the outcome independent of any installed engine.
class PhotoPlanScaleStepTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }
    // Qt Test runs this after each test function, failed ones included. A failed check returns
    // from the middle of a test, so putting the unit and language back at a test's own end would
    // leave them changed for the next one.
    void cleanup() {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void barLengthInTheDiversUnit() {
        // A sheet's 200 ft ruler offered, then typed lengths, on a 500-pixel ruler.
        const std::vector<ostrakel::VizuAtlasMap::Offer> offers{{200, "ft", 60.96}};
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            QString label;
            QString offered; // the field after taking the offer
            QString typed;
            // What `typed` amounts to in metres: 100 ft is 100 * 0.3048 = 30.48, and "32,5" ft is
            // 9.906.
            double typedM;
            const char* bound; // the end of the longest length the field takes
            const char* offer; // the end of the offer: the sheet's length in the diver's unit
        };
        // The sheet's ruler of 200 ft is 60.96 m, so a metric field shows it as 61.0 and an
        // imperial one as the 200 it started from. The Russian rows expect a decimal comma both in
        // what the field shows and in what it accepts.
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, QStringLiteral("Scale bar length, m"),
             QStringLiteral("61.0"), QStringLiteral("20"), 20, " m)", "(= 61.0 m)"},
            {"en", ostrakel::UnitSystem::imperial, QStringLiteral("Scale bar length, ft"),
             QStringLiteral("200"), QStringLiteral("100"), 30.48, "617 ft)", "(= 200 ft)"},
            {"ru", ostrakel::UnitSystem::imperial, QStringLiteral("Длина линейки, фт"),
             QStringLiteral("200"), QStringLiteral("32,5"), 9.906, "617 фт)", "(= 200 фт)"},
            {"ru", ostrakel::UnitSystem::metric, QStringLiteral("Длина линейки, м"),
             QStringLiteral("61,0"), QStringLiteral("12,5"), 12.5, "000 м)", "(= 61,0 м)"},
        };
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            // Names the case in failure messages, as the checks are shared by all four.
            const QByteArray name =
                QByteArray(c.language) +
                (c.units == ostrakel::UnitSystem::metric ? " metric" : " imperial");
            // Set before the wizard is built, so its label, offer and field are made in this
            // language and unit from the start.
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            PhotoPlanWizard wizard(session->photoPlan().photoPlanHost(),
                                   PhotoPlanPreset{barMap(), {}, offers});
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            auto& m = wizard.model();
            QCOMPARE(child<QLabel>(wizard, "photoRulerLabel")->text(), c.label);
            m.rulerTap({100, 100});
            // The taps lie 500 pixels apart, so metres per pixel times 500 gives back the ruler's
            // length in the checks below.
            m.rulerTap({600, 100});
            const auto buttons = wizard.findChildren<QPushButton*>(QStringLiteral("photoOffer"));
            // One offer went in, so one button is expected; this also guards the use of
            // buttons[0].
            QVERIFY2(buttons.size() == 1, name.constData());
            QVERIFY2(buttons[0]->text().endsWith(QString::fromUtf8(c.offer)),
                     qPrintable(buttons[0]->text()));
            QTest::mouseClick(buttons[0], Qt::LeftButton);
            auto* field = child<QLineEdit>(wizard, "photoRuler");
            QCOMPARE(field->text(), c.offered);
            // The tolerance allows for the rounded figure: 61.0 m is 0.04 off the sheet's 60.96 m,
            // just inside 0.05.
            QVERIFY2(m.scale() && std::abs(m.scale()->mPerPx * 500 - 60.96) < 0.05,
                     name.constData());
            field->clear();
            // Typed key by key into the widget, so the field's own handling of input, decimal
            // comma included, takes part.
            QTest::keyClicks(field, c.typed);
            // Much tighter than for the offer, because a typed figure has no hidden digits: only
            // the unit conversion lies between it and the model.
            QVERIFY2(m.rulerM() && std::abs(*m.rulerM() - c.typedM) < 1e-9, name.constData());
            QVERIFY2(m.scale() && std::abs(m.scale()->mPerPx * 500 - c.typedM) < 1e-9,
                     name.constData());
            // A length the field refuses is explained in the same unit.
            field->clear();
            QTest::keyClicks(field, QStringLiteral("0"));
            QCoreApplication::processEvents();
            // Both ruler ends are still set, so it is the zero length alone that takes the scale
            // away.
            QVERIFY2(!m.scale(), name.constData());
            const QString refused = child<QLabel>(wizard, "photoScaleLine")->text();
            // Only the end of the message's limit is compared, which is where the unit stands; the
            // imperial rows pin its last digits as well.
            QVERIFY2(refused.contains(QString::fromUtf8(c.bound)), qPrintable(refused));
        }
    }

    void notesNeverMoveThePictureOrTheButtons() {
        // An angled-photo warning, a failed trace or work in progress, on each clicked step.
        struct Case {
            int step;
            const char* canvas;
            const char* button;
        };
        // For each step, the picture and one button of the same page, whose places are followed
        // through every change of note.
        const Case cases[] = {{1, "photoCanvasScale", "photoRead"},
                              {2, "photoCanvasRoute", "photoUndo"}};
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            PhotoPlanWizard wizard(session->photoPlan().photoPlanHost(),
                                   PhotoPlanPreset{barMap(), {}});
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            auto& m = wizard.model();
            m.rulerTap({500, 540});
            m.rulerTap({620, 540});
            // 120 pixels for 50 m: the ruler is complete, so both steps are looked at with a scale
            // already made.
            m.setRulerText(QStringLiteral("50"));
            m.setStep(c.step);
            // Lets the layout of the new step settle. The places taken next are what every later
            // state is compared with, so they must not be taken halfway through a change.
            QCoreApplication::processEvents();
            auto* canvas = child<QWidget>(wizard, QString::fromLatin1(c.canvas));
            auto* button = child<QWidget>(wizard, QString::fromLatin1(c.button));
            const QRect canvasAt = placeOf(canvas, wizard);
            const QRect buttonAt = placeOf(button, wizard);
            // One text follows the other without clearing in between, so going from note to note
            // is covered as well as from none to one.
            for (const char* key : {"SHOT_ANGLED", "AUTO_TRACE_FAIL"}) {
                m.setNote(photoText(key));
                QCoreApplication::processEvents();
                // Unmoved widgets would prove nothing if the note had not come up at all.
                QVERIFY(child<QLabel>(wizard, "photoNote")->isVisible());
                QCOMPARE(placeOf(canvas, wizard), canvasAt);
                QCOMPARE(placeOf(button, wizard), buttonAt);
            }
            // The way back matters too: a page that closed up when the note went would shift the
            // picture under the pointer.
            m.setNote(std::nullopt);
            QCoreApplication::processEvents();
            QCOMPARE(placeOf(canvas, wizard), canvasAt);
            QCOMPARE(placeOf(button, wizard), buttonAt);
        }
    }

    void eachNoteShowsOnItsStepBesideThePicturesOwn() {
        // A map photographed at an angle, then a line that cannot be followed on blank paper.
        QImage angled(800, 600, QImage::Format_RGB32);
        angled.fill(QColor(60, 55, 50));
        {
            // The inner block ends the painter, so the drawing is finished before the picture goes
            // to the wizard.
            QPainter painter(&angled);
            painter.setBrush(Qt::white);
            painter.setPen(Qt::NoPen);
            // The sheet is 260 pixels wide at the top and 640 at the bottom, a shape that earns
            // the picture the angled note.
            painter.drawPolygon(QPolygonF(
                {QPointF(270, 100), QPointF(530, 100), QPointF(720, 520), QPointF(80, 520)}));
            painter.setPen(QPen(Qt::black, 3));
            // The one line on the sheet, at y 200 from x 300 to 480. The taps at (310, 200) and
            // (470, 200) lie on it, the one at (400, 330) does not.
            painter.drawLine(300, 200, 480, 200);
        }
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        PhotoPlanWizard wizard(session->photoPlan().photoPlanHost(), PhotoPlanPreset{angled, {}});
        wizard.resize(760, 900);
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto& m = wizard.model();
        auto* pictureNote = child<QLabel>(wizard, "photoPictureNote");
        auto* stepNote = child<QLabel>(wizard, "photoNote");
        const QString angledText = QString::fromStdString(photoText("SHOT_ANGLED"));
        const QString traceText = QString::fromStdString(photoText("AUTO_TRACE_FAIL"));
        // Comes from the picture itself: no step has been worked on yet.
        QCOMPARE(m.pictureNote(), std::optional(photoText("SHOT_ANGLED")));
        m.rulerTap({300, 400});
        m.rulerTap({500, 400});
        m.setRulerText(QStringLiteral("20"));
        // The failed trace's note belongs to the step it arises on, so the route step must be the
        // current one before the taps.
        m.setStep(PhotoPlanModel::routeStep);
        // The first tap only starts the route; the second asks for a trace from here to it.
        m.routeTap({310, 200});
        m.routeTap({400, 330}); // the table's blank paper: nothing to follow
        // The trace may still be running when routeTap() returns, so its note is read only after
        // the wait.
        m.waitIdle();
        QCOMPARE(m.note(), std::optional(photoText("AUTO_TRACE_FAIL")));
        struct Seen {
            const char* name;
            int step;
            bool traceNote;
        };
        // The walk leaves the route step and returns to it: the trace's note has to be hidden on
        // the other steps but kept, while the picture's note shows on all of them.
        const Seen seen[] = {{"the route step", 2, true},
                             {"the depth step", 3, false},
                             {"the check step", 4, false},
                             {"the route step again", 2, true},
                             {"the scale step", 1, false}};
        for (const auto& s : seen) {
            m.setStep(s.step);
            // The labels follow the model once events have run; checking earlier could see the
            // step before.
            QCoreApplication::processEvents();
            QVERIFY2(pictureNote->isVisible(), s.name);
            QCOMPARE(pictureNote->text(), angledText);
            QVERIFY2(stepNote->isVisible() == s.traceNote, s.name);
            if (s.traceNote) {
                // Both said, one under the other.
                QCOMPARE(stepNote->text(), traceText);
                QVERIFY2(!placeOf(stepNote, wizard).intersects(placeOf(pictureNote, wizard)),
                         s.name);
            }
        }
        // A trace that works takes back the route's note, never the picture's.
        m.setStep(PhotoPlanModel::routeStep);
        // The failed trace added no point: only the starting tap is left, and the next trace sets
        // out from there.
        QCOMPARE(m.route().size(), std::size_t{1});
        m.routeTap({470, 200});
        m.waitIdle();
        // At least two and not exactly two, since a followed line may bring points between its
        // ends.
        QVERIFY(m.route().size() >= 2);
        QVERIFY(!m.note());
        QCOMPARE(m.pictureNote(), std::optional(photoText("SHOT_ANGLED")));
        // Another picture brings its own word, or none.
        m.ingestImage(barMap(), false);
        // barMap() is flat, so it has no note of its own, and the one of the picture before must
        // not stay behind.
        QVERIFY(!m.pictureNote());
        QCoreApplication::processEvents();
        QVERIFY(!pictureNote->isVisible());
    }

    void readingLeavesNothingNewUnderThePointer() {
        // The bar's number read, or nothing to offer and a word why, long enough to wrap, in a
        // wide and a narrow window and two languages.
        using Lines = std::vector<ostrakel::RecognizedLine>;
        struct Case {
            const char* name;
            const char* language;
            int width;
            Lines lines;
            const char* comes; // the widget that appears once the text is read
        };
        // The number at (560, 520) sits just above the bar and carries a unit, so it can be
        // offered as the bar's length.
        const Lines bar{{"12m", 200, 70}, {"50 m", 560, 520}};
        // The same places without units: a bare 50 could be metres or feet, so a reason is
        // expected instead of an offer.
        const Lines noUnit{{"12", 200, 70}, {"50", 560, 520}};
        // Both labels have units, but the nearer one, at y 300, is 240 pixels above the bar at y
        // 540, so neither is taken for the bar's own.
        const Lines noBar{{"12m", 200, 70}, {"18m", 560, 300}};
        // The narrow windows and the Russian texts make the words wrap differently, which is what
        // could push the layout about.
        const Case cases[] = {
            {"the bar's number", "en", 760, bar, "photoSuggest"},
            {"no unit anywhere", "en", 760, noUnit, "photoScaleWhy"},
            {"no unit anywhere, narrow", "en", 640, noUnit, "photoScaleWhy"},
            {"no bar, Russian", "ru", 760, noBar, "photoScaleWhy"},
            {"the bar's number, Russian, narrow", "ru", 640, bar, "photoSuggest"},
        };
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            const auto recognizer = std::make_shared<FixedRecognizer>(c.lines);
            // The lambda holds a share of the recognizer, so the wizard can ask for it as long as
            // it keeps the host.
            host.recognizer = [recognizer] { return recognizer; };
            // A picture chosen as a file, so that the cloud reading is offered below.
            PhotoPlanWizard wizard(host, std::nullopt);
            wizard.model().ingestImage(barMap(), false);
            wizard.resize(c.width, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            QCoreApplication::processEvents();
            auto* read = child<QPushButton>(wizard, "photoRead");
            auto* canvas = child<QWidget>(wizard, "photoCanvasScale");
            auto* field = child<QLineEdit>(wizard, "photoRuler");
            auto* comes = child<QWidget>(wizard, QString::fromLatin1(c.comes));
            // The starting state: the button to be pressed is there and its successor is not, so
            // what is seen later was brought by the reading.
            QVERIFY2(read->isVisible() && !comes->isVisible(), c.name);
            // The places are taken before the click; from here on they are the yardstick for
            // everything that must stay put.
            const QRect pressed = placeOf(read, wizard);
            const QRect canvasAt = placeOf(canvas, wizard);
            const QRect fieldAt = placeOf(field, wizard);
            std::vector<std::pair<QWidget*, QRect>> below;
            // Both lie under the pressed button, where a taller row above would show first.
            for (const char* name : {"photoCloud", "photoNext1"}) {
                auto* widget = child<QWidget>(wizard, QString::fromLatin1(name));
                QVERIFY2(widget->isVisible(), name);
                below.emplace_back(widget, placeOf(widget, wizard));
            }
            QTest::mouseClick(read, Qt::LeftButton);
            wizard.model().waitIdle();
            // waitIdle() ends the reading, but the widget appears only when events run, so this
            // keeps trying until it does.
            QTRY_VERIFY2(comes->isVisible(), c.name);
            QCoreApplication::processEvents();
            // The pressed button goes away, which leaves its spot free for something else to slide
            // into.
            QVERIFY2(!read->isVisible(), c.name);
            // The cast gives null for the suggestion button, so the height is checked only for the
            // reason. More than one and a half line spacings means at least two lines: with a
            // spacing of 16 pixels the label must be taller than 24.
            if (auto* why = qobject_cast<QLabel*>(comes)) {
                // The reason wraps, which once pushed the buttons below down.
                QVERIFY2(why->height() > 3 * why->fontMetrics().lineSpacing() / 2, c.name);
            }
            // What came sits beside the pressed button, and nothing above or below it moved.
            QVERIFY2(!placeOf(comes, wizard).intersects(pressed), c.name);
            // The same top edge, so the newcomer shares the row of the button and adds none of its
            // own.
            QCOMPARE(placeOf(comes, wizard).top(), pressed.top());
            QCOMPARE(placeOf(canvas, wizard), canvasAt);
            QCOMPARE(placeOf(field, wizard), fieldAt);
            for (const auto& [widget, at] : below) {
                // Whole rectangles are compared, so a widget that kept its corner but changed size
                // fails too.
                QVERIFY2(placeOf(widget, wizard) == at,
                         qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name),
                                                                 widget->objectName())));
            }
            // Goes through all the wizard's buttons, not just the named ones. mouseClick() without
            // a position presses the centre, so that point is where the pointer rests, and a
            // second click there must hit no visible button. Hidden ones are passed over because
            // they still report a place.
            for (auto* button : wizard.findChildren<QPushButton*>()) {
                QVERIFY2(!button->isVisible() ||
                             !placeOf(button, wizard).contains(pressed.center()),
                         qPrintable(button->objectName()));
            }
        }
    }

    void barReadIsOfferedInTheFieldsUnit() {
        // A bar labelled in either unit, read on a metric and an imperial screen: the button
        // names the figure it puts in the field, in the field's unit, with the language's comma.
        using Lines = std::vector<ostrakel::RecognizedLine>;
        struct Case {
            const char* name;
            const char* language;
            ostrakel::UnitSystem units;
            Lines lines;
            QString figure; // in the field once the offer is taken
        };
        // In each set both labels use one unit, so the reading is plain and only the screen's unit
        // varies.
        const Lines metres{{"12m", 200, 70}, {"50 m", 560, 520}};
        const Lines feet{{"40ft", 200, 70}, {"150 ft", 560, 520}};
        // 50 m is 50 / 0.3048 = 164.04 ft, and 150 ft is 45.72 m, shown as 45.7. A length already
        // in the screen's unit keeps its figure as written.
        const Case cases[] = {
            {"metres on a metric screen", "en", ostrakel::UnitSystem::metric, metres,
             QStringLiteral("50")},
            {"metres on an imperial screen", "en", ostrakel::UnitSystem::imperial, metres,
             QStringLiteral("164.04")},
            {"metres on an imperial screen, Russian", "ru", ostrakel::UnitSystem::imperial, metres,
             QStringLiteral("164,04")},
            {"feet on a metric screen, Russian", "ru", ostrakel::UnitSystem::metric, feet,
             QStringLiteral("45,7")},
        };
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            const auto recognizer = std::make_shared<FixedRecognizer>(c.lines);
            host.recognizer = [recognizer] { return recognizer; };
            PhotoPlanWizard wizard(host, std::nullopt);
            wizard.model().ingestImage(barMap(), false);
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            QTest::mouseClick(child<QPushButton>(wizard, "photoRead"), Qt::LeftButton);
            wizard.model().waitIdle();
            auto* suggest = child<QPushButton>(wizard, "photoSuggest");
            // The button comes up only after events have delivered the reading, hence the repeated
            // tries.
            QTRY_VERIFY2(suggest->isVisible(), c.name);
            // Asked for after the case's language and unit were set, so it is the unit the field
            // itself is using.
            const QString unit =
                QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::depth));
            const QString offered = suggest->text();
            QVERIFY2(
                offered.contains(c.figure + QLatin1Char(' ') + unit),
                qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name), offered)));
            QTest::mouseClick(suggest, Qt::LeftButton);
            // The same figure was looked for on the button, so the two cannot disagree without one
            // check failing.
            QCOMPARE(child<QLineEdit>(wizard, "photoRuler")->text(), c.figure);
        }
    }

    void aBarsLabelFillsItsOwnLength() {
        // The bar's label as written, in metres or feet, whole or with either decimal mark: the
        // field shows it rounded in the field's unit, and the scale takes the label's length
        // itself, so "150 ft" measures 150 ft and "50 m" 50 m on either screen.
        constexpr double foot = 0.3048;
        struct Case {
            const char* label;
            const char* language;
            ostrakel::UnitSystem units;
            QString figure; // in the field once the offer is taken
            double metres;  // the length the scale is made of
        };
        const auto metric = ostrakel::UnitSystem::metric;
        const auto imperial = ostrakel::UnitSystem::imperial;
        // Each label is paired with a screen that either keeps its unit or converts it: 32.5 ft is
        // 9.906 m, shown as "9,9", and 12.75 m is 41.83 ft. Two Russian rows write the same 32.5
        // with a comma and with a point, so the label's decimal mark need not be the language's.
        const Case cases[] = {
            {"150 ft", "en", imperial, QStringLiteral("150"), 150 * foot},
            {"150 ft", "en", metric, QStringLiteral("45.7"), 150 * foot},
            {"32,5 ft", "ru", imperial, QStringLiteral("32,5"), 32.5 * foot},
            {"32.5 ft", "ru", metric, QStringLiteral("9,9"), 32.5 * foot},
            {"50 m", "en", metric, QStringLiteral("50"), 50},
            {"50 m", "en", imperial, QStringLiteral("164.04"), 50},
            {"12,5 m", "ru", metric, QStringLiteral("12,5"), 12.5},
            {"12.75 m", "en", imperial, QStringLiteral("41.83"), 12.75},
        };
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& c : cases) {
            const QByteArray name = QByteArray(c.label) + " " + c.language +
                                    (c.units == metric ? " metric" : " imperial");
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            PhotoPlanHost host = session->photoPlan().photoPlanHost();
            // The passage's own label stays in metres even when the bar's is in feet, so the unit
            // has to come from the label at the bar.
            const auto recognizer = std::make_shared<FixedRecognizer>(
                std::vector<ostrakel::RecognizedLine>{{"12m", 200, 70}, {c.label, 560, 520}});
            host.recognizer = [recognizer] { return recognizer; };
            PhotoPlanWizard wizard(host, std::nullopt);
            wizard.model().ingestImage(barMap(), false);
            wizard.resize(760, 900);
            wizard.show();
            QVERIFY(QTest::qWaitForWindowExposed(&wizard));
            QTest::mouseClick(child<QPushButton>(wizard, "photoRead"), Qt::LeftButton);
            wizard.model().waitIdle();
            auto* suggest = child<QPushButton>(wizard, "photoSuggest");
            QTRY_VERIFY2(suggest->isVisible(), name.constData());
            QTest::mouseClick(suggest, Qt::LeftButton);
            auto& m = wizard.model();
            // The field holds the rounded figure; the next check looks at the length behind it.
            QVERIFY2(child<QLineEdit>(wizard, "photoRuler")->text() == c.figure,
                     qPrintable(name + ": " + child<QLineEdit>(wizard, "photoRuler")->text()));
            // Only the label's own length passes here. Had the model read the field back, "45.7"
            // would give 45.7 m instead of 45.72, far outside the tolerance.
            QVERIFY2(m.rulerM() && std::abs(*m.rulerM() - c.metres) < 1e-12, name.constData());
            // The scale spans the bar with the label's length.
            const auto scale = m.scale();
            // Only asks for a scale above zero, as the length it is made from was compared just
            // above.
            QVERIFY2(scale && scale->mPerPx > 0, name.constData());
            // Typing a figure of one's own replaces the label's length.
            m.setRulerText(QStringLiteral("20"));
            // The 20 counts in the field's unit: 20 m on a metric screen, 20 ft or 6.096 m on an
            // imperial one. If the label's length were still held, the first row would give 45.72
            // here.
            QVERIFY2(m.rulerM() &&
                         std::abs(*m.rulerM() - ostrakel::Units::metricFromDisplay(
                                                    20, ostrakel::UnitQuantity::depth)) < 1e-12,
                     name.constData());
        }
    }
};

TREVANOR_QT_MAIN(PhotoPlanScaleStepTest)
} // namespace trevanor::tests::photo_plan_scale_step_test

#include "photo_plan_scale_step_test.moc"
