// The line flow's bailout card, deco card and print button, and the cave plan's print document.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/line/vizu_line_cards.hpp"

#include "trevanor/output/plan_file_name.hpp"
#include "trevanor/state/vizu_backdrop_store.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/engine/vizu_calc.hpp"
#include "ostrakel/cave/engine/vizu_formatter.hpp"
#include "ostrakel/cave/engine/vizu_time_presentation.hpp"
#include "ostrakel/deco/plan_slate.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_line_cards_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::GasRole;
using ostrakel::PlanStep;
using ostrakel::StepKind;

namespace {

// Kind, runtime and the in-cave flag are what the exit test varies. The other values are the same
// for all steps, and the test identifies the steps it gets back by their runtime.
PlanStep step(StepKind kind, double runtimeMin, bool inVizu = false) {
    return PlanStep(0, kind, 20, 20, 1, runtimeMin, 0, "Air", 0.6, 20, 0, false, 0, std::nullopt,
                    std::nullopt, std::nullopt, inVizu);
}

/// The sample result with its steps replaced and its entry passed on the way out at 62 min.
ostrakel::Vizu::VizuResult exitAt62(std::vector<PlanStep> steps) {
    // Works on a copy of the shared sample. The exact steps and segments are emptied along with
    // the replacement, as they would still describe the sample's old dive. The way in ends at 50
    // min, so a traverse and an out-and-back dive have different exits.
    auto result = boardSample().result;
    result.plan.steps = std::move(steps);
    result.plan.exactSteps.clear();
    result.plan.segments.clear();
    result.points.front().rtOut = 62;
    result.times.inMin = 50;
    return result;
}

// Calculated once and shared, because unlike the board sample it includes the scenario checks.
// Callers that need a failed result copy it first.
const ostrakel::Vizu::VizuResult& checkedResult() {
    static const auto result =
        ostrakel::Vizu::plan(boardSample().input, {.checks = true, .ndl = true});
    return result;
}

const ostrakel::Uuid& planId() {
    return boardSample().input.id;
}

// What it shows does not matter; the print test looks at whether a photo exists and where it is
// placed.
QImage picture() {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

class VizuLineCardsTest : public QObject {
    Q_OBJECT

private slots:
    void bailoutCard();
    void decoStepsFromTheExit();
    void decoCardShowsTheSchedule();
    void printDocument();
    void printButton();
};

// A card for an open-circuit plan stays hidden. For a rebreather it is shown even without usable
// bailout, and then says so in a line of its own in place of the cylinder lines.
void VizuLineCardsTest::bailoutCard() {
    struct Case {
        const char* name;
        bool ccr;
        bool disableAll;
        bool dropAll;
        bool shown;
        int lines; // -1: the none line
    };
    const Case cases[] = {
        {"open circuit", false, false, false, false, 0},
        {"rebreather with bailout", true, false, false, true, 3},
        {"bailout all disabled", true, true, false, true, -1},
        {"no bailout cylinders", true, false, true, true, -1},
    };
    for (const auto& c : cases) {
        auto input = c.ccr ? ostrakel::PlanInput::sampleCCR() : ostrakel::PlanInput::sampleTech();
        for (auto it = input.cylinders.begin(); it != input.cylinders.end();) {
            if (it->role == GasRole::bailout && c.dropAll) {
                // erase() returns the next cylinder, so the loop continues without advancing; the
                // increment at the end would otherwise skip one.
                it = input.cylinders.erase(it);
                continue;
            }
            if (it->role == GasRole::bailout && c.disableAll) {
                it->enabled = false;
            }
            ++it;
        }
        QWidget host;
        int opened = 0;
        auto* card = new VizuLineBailoutCard(
            input, [&opened] { ++opened; }, &host);
        host.show();
        QVERIFY2(card->isVisibleTo(&host) == c.shown, c.name);
        if (!c.shown) {
            continue;
        }
        // The none line and the cylinder lines exclude each other, so its mere presence has to
        // agree with the expected count.
        const bool none = card->findChild<QLabel*>("line.bailout.none") != nullptr;
        QVERIFY2(none == (c.lines < 0), c.name);
        for (int i = 0; i < std::max(c.lines, 0); ++i) {
            auto* line = card->findChild<QLabel*>(QString("line.bailout.%1").arg(i));
            QVERIFY2(line && line->text().contains(QStringLiteral(" \u00B7 ")), c.name);
        }
        QTest::mouseClick(card->findChild<QPushButton*>("line.bailout.edit"), Qt::LeftButton);
        QVERIFY2(opened == 1, c.name);
    }
}

void VizuLineCardsTest::decoStepsFromTheExit() {
    // Arranged around both exits, 50 and 62 min. The stop at 40 lies before either and is kept for
    // its in-cave flag alone, the ascent at 55 lies between them, and a switch and a stop share
    // minute 62.
    const std::vector<PlanStep> steps = {
        step(StepKind::descent, 2), step(StepKind::level, 30),     step(StepKind::stop, 40, true),
        step(StepKind::ascent, 55), step(StepKind::gasSwitch, 62), step(StepKind::stop, 62),
        step(StepKind::level, 70),  step(StepKind::stop, 75),      step(StepKind::ascent, 80),
    };
    const auto result = exitAt62(steps);
    struct Case {
        const char* name;
        std::optional<ostrakel::VizuRouteKind> kind;
        std::vector<double> runtimes;
    };
    // With the exit at 62 the ascent at 55 is still on the way out and is dropped, as is the stop
    // at 62. With the exit at 50 both come after it and are kept. The level at 70 is missing from
    // both lists.
    const Case cases[] = {
        // In-cave stop, the switch at the exit, and later stops and ascents; a stop exactly at
        // the exit and later levels are left out.
        {"out and back", std::nullopt, {40, 62, 75, 80}},
        // A traverse leaves at the end of the way in.
        {"traverse", ostrakel::VizuRouteKind::traverse, {40, 55, 62, 62, 75, 80}},
    };
    for (const auto& c : cases) {
        auto input = boardSample().input;
        input.vizu.mutate().routeKind = c.kind;
        std::vector<double> kept;
        for (const auto& s : VizuLineDecoCard::afterExit(input, result)) {
            kept.push_back(s.runtimeMin);
        }
        QVERIFY2(kept == c.runtimes, c.name);
    }
}

void VizuLineCardsTest::decoCardShowsTheSchedule() {
    QWidget host;
    const auto& sample = boardSample();
    auto* card = new VizuLineDecoCard(sample.input, sample.result, &host);
    host.show();
    QVERIFY(card->isVisibleTo(&host));
    const auto* schedule = card->findChild<QLabel*>("line.deco.schedule");
    QVERIFY(schedule);
    QCOMPARE(schedule->text(),
             QString::fromStdString(VizuLineDecoCard::schedule(sample.input, sample.result)));
    QVERIFY(!schedule->text().isEmpty());
    QVERIFY(!card->findChild<QLabel*>("line.deco.line")->text().isEmpty());
    // The schedule closes on every stop of the dive and the dive of the time line.
    const auto minutes = ostrakel::VizuTimePresentation::shown(sample.result.times);
    QVERIFY(minutes);
    // The totals text takes a third value that is not checked here. A control character stands in
    // its place, and the comparison uses just the part of the text before it.
    const std::string footer = ostrakel::I18n::text(
        ostrakel::SlateText::caveTotals, ostrakel::PlanFormatter::secondsClock(minutes->decoSec()),
        ostrakel::PlanFormatter::secondsClock(minutes->totalSec), std::string("\x01"));
    QVERIFY2(
        schedule->text().contains(QString::fromStdString(footer.substr(0, footer.find('\x01')))),
        qPrintable(schedule->text()));
    // The time line must show the same time after the exit as the presentation gives, in the same
    // clock format.
    QVERIFY(ostrakel::VizuFormatter::timesLine(sample.result)
                .find(ostrakel::PlanFormatter::secondsClock(minutes->afterExitSec)) !=
            std::string::npos);

    // An error in the result hides the card even though the schedule data is still there.
    auto failed = sample.result;
    failed.error = "no line";
    card->setState(sample.input, failed);
    QVERIFY(!card->isVisibleTo(&host));
}

void VizuLineCardsTest::printDocument() {
    const auto& input = boardSample().input;
    const auto track = ostrakel::VizuTrack::of(checkedResult());
    QVERIFY(track);
    // The reference for the page counts below: the same plan and result without any photo.
    const auto bare = PlanPrint::vizuDocument(input, checkedResult(), *track, "", {});
    QVERIFY(bare.pageCount() > 1);

    // A plan photo without calibration and no section photo: one reference page more.
    QTemporaryDir dir;
    // The store works in the temporary folder, which is deleted with everything in it at the end
    // of the test.
    VizuBackdropStore store(dir.path().toStdString());
    // The flag false files the picture as the plan photo, which is why the section photo is still
    // missing in the check below.
    QVERIFY(store.store(planId(), false, picture()));
    const auto backdrops = PlanPrint::backdropsOf(&store, planId());
    QVERIFY(backdrops.plan && !backdrops.plan->calibrated && !backdrops.plan->world);
    QVERIFY(!backdrops.section);
    const auto withPhoto = PlanPrint::vizuDocument(input, checkedResult(), *track, "", backdrops);
    QCOMPARE(withPhoto.pageCount(), bare.pageCount() + 1);

    // Calibrated, the photo goes under the map and needs no reference page.
    store.saveMeta(planId(), false, ostrakel::VizuBackdropFiles::Meta{});
    // The backdrops are read again because the set loaded earlier does not know about the saved
    // calibration.
    const auto calibrated = PlanPrint::backdropsOf(&store, planId());
    QVERIFY(calibrated.plan && calibrated.plan->placed());
    const auto placed = PlanPrint::vizuDocument(input, checkedResult(), *track, "", calibrated);
    QCOMPARE(placed.pageCount(), bare.pageCount());

    const QString path = dir.filePath("plan.pdf");
    {
        // The block matters: the PDF is complete once the writer is destroyed, and the file is
        // read right after.
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        withPhoto.paint(writer);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The search for "/Type /Page" also hits the page tree's "/Type /Pages", so those hits are
    // taken off: five pages with one tree node give 6 - 1 = 5.
    QCOMPARE(bytes.count("/Type /Page") - bytes.count("/Type /Pages"),
             qsizetype(withPhoto.pageCount()));

    // Saves the pages as pictures for looking at when the variable names a folder; no check
    // depends on it.
    if (const QByteArray shots = qgetenv("TREVANOR_TEST_SHOTS"); !shots.isEmpty()) {
        for (std::size_t i = 0; i < withPhoto.pageCount(); ++i) {
            // An A4 page is 595 by 842 points, drawn here at twice that size for a sharper
            // picture.
            QImage page(595 * 2, 842 * 2, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            withPhoto.paintPage(painter, i, QSizeF(page.size()));
            // The painter has to let go of the image before it is saved.
            painter.end();
            page.save(QString::fromUtf8(shots) + QString("/vizu-print-%1.png").arg(i + 1));
        }
        QImage map(595 * 2, 842 * 2, QImage::Format_RGB32);
        map.fill(Qt::white);
        QPainter painter(&map);
        // Page indexes start at 0, so this paints the second page.
        placed.paintPage(painter, 1, QSizeF(map.size()));
        painter.end();
        map.save(QString::fromUtf8(shots) + "/vizu-print-placed.png");
    }

    // A failed calculation prints its error document, marked.
    auto failed = checkedResult();
    failed.error = "no line";
    const auto errorDoc = PlanPrint::vizuDocument(input, failed, *track, "", {});
    QVERIFY(errorDoc.pageCount() >= 1);
    QVERIFY(errorDoc.fails());
}

void VizuLineCardsTest::printButton() {
    QTemporaryDir dir;
    VizuWizardContext ctx{.input = boardSample().input};
    ctx.backdrops = std::make_shared<VizuBackdropStore>(dir.path().toStdString());
    // A name made of blanks counts as no name, which the proposed file name further down depends
    // on.
    ctx.input.name = " \t";
    QWidget host;
    auto unchecked = std::make_shared<VizuShown>(ctx.input, boardSample().result, std::nullopt);
    auto* print = new VizuLinePrintButton(ctx, unchecked, &host);
    host.show();
    auto* button = print->findChild<QPushButton*>("line.print");
    QVERIFY(button);
    // The sample was calculated without the scenario checks.
    QVERIFY(!boardSample().result.checked);
    // Printing needs a result that went through the scenario checks, so the button stays disabled
    // for the plain sample.
    QVERIFY(!button->isEnabled());

    auto checked = std::make_shared<VizuShown>(ctx.input, checkedResult(), std::nullopt);
    // The same button object takes over the new state, so the pointer found earlier stays usable.
    print->setState(ctx, checked);
    QVERIFY(button->isEnabled());

    std::string job;
    std::string fileName;
    std::size_t pages = 0;
    // Replaces the real printing, so the test opens no print dialog and can look at what would
    // have been sent: the job title, the plan name and the document.
    print->setPrinter([&](const PlanPrint::VizuPrintDocument& doc, const std::string& title,
                          const std::string& planName) {
        job = title;
        fileName = PlanFileName::printDialogName(planName).toStdString();
        pages = doc.pageCount();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(job, VizuPlaybackText::text("PLAN"));
    // An unnamed plan's print proposes the file its Save proposes, not the title's word.
    QCOMPARE(fileName, std::string("plan.pdf"));
    QVERIFY(pages > 0);
    QVERIFY(!print->note());

    // The printer's failure must not leave the click handler. The button turns it into a note and
    // an alert with the same message.
    print->setPrinter([](const PlanPrint::VizuPrintDocument&, const std::string&,
                         const std::string&) { throw PlanPrint::Failure("The printer is gone"); });
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(print->note().value_or(""), std::string("The printer is gone"));
    // The alert can be found here because the click returns while it is still open; it does not
    // hold up the handler.
    auto* alert = print->findChild<QMessageBox*>("line.print.alert");
    QVERIFY(alert);
    QCOMPARE(alert->text(), QStringLiteral("The printer is gone"));
    QCOMPARE(alert->windowTitle(), QString::fromStdString(VizuPlaybackText::text("PRINT")));
    // Closing the alert also clears the note, so the old failure does not linger.
    alert->reject();
    QVERIFY(!print->note());

    // This result did go through the checks, so it is the error alone that disables the button.
    auto failed = checkedResult();
    failed.error = "no line";
    print->setState(ctx, std::make_shared<VizuShown>(ctx.input, failed, std::nullopt));
    QVERIFY(!button->isEnabled());
}

TREVANOR_QT_MAIN(VizuLineCardsTest)
} // namespace trevanor::tests::vizu_line_cards_test
#include "vizu_line_cards_test.moc"
