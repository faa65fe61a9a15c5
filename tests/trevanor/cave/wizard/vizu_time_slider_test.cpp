// The time slider over the dive and the gas details at the board time.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_gas_details.hpp"
#include "trevanor/cave/wizard/vizu_time_slider.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"

#include "ostrakel/cave/timeline/vizu_full_engine.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace trevanor::tests::vizu_time_slider_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::WarningSeverity;

namespace {

// Looks the text up in the language in force at the call, so an expected string matches a shown
// one only when both are read under the same language.
QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

/// The sample board at `t` minutes, the diver placed.
VizuBoardData boardAt(double t) {
    // The shown calculation lives only inside this call and the board is returned by value. The
    // result of `of` is dereferenced unchecked, so the helper suits only inputs that do yield a
    // board.
    VizuShown shown(boardSample().input, boardSample().result, std::nullopt);
    return *VizuBoardData::of(shown, t, true);
}

/// A line with an air stage dropped at its first point.
VizuBoardData stageBoard() {
    // The last argument is false here, so this board has no diver placed, unlike the one from
    // boardAt.
    const auto input = ostrakel::testing::ocLineWithStage();
    VizuShown shown(input, ostrakel::testing::calculated(input), std::nullopt);
    return *VizuBoardData::of(shown, 0, false);
}

/// 1 000 m of line from 10 m down to 30 m on 24 L of air with an EAN50 stage to be dropped
/// 300 m in: rock bottom turns the dive long before the drop, at `t` minutes.
VizuBoardData turnedShortBoard(double t) {
    namespace fx = ostrakel::testing;
    // Cylinder 0 holds 24 × 200 = 4800 L and cylinder 1 holds 11.1 × 200 = 2220 L. Both have the
    // bottom role; what makes cylinder 1 a stage is the stageOn entry below, which ties it to line
    // point "P1".
    auto input = fx::inputOf(
        {fx::cylinderOf(0, ostrakel::GasRole::bottom, ostrakel::Gas::air, 24, 200),
         fx::cylinderOf(1, ostrakel::GasRole::bottom, ostrakel::Gas::nitrox(50), 11.1, 200)},
        fx::lineOf({{0, 10}, {300, 20}, {600, 30}, {1000, 30}}));
    input.settings.model = ostrakel::DecoModel::buhlmannGF(50, 80);
    input.vizu.mutate().stages = {fx::stageOn(1, "P1")};
    // The levels are compiled from the input as it stands, so this comes after the model and the
    // stage are set.
    input = ostrakel::Vizu::withCompiledLevels(input);
    ostrakel::Vizu::CalcOptions options;
    options.checks = true;
    VizuShown shown(input, ostrakel::Vizu::plan(input, options, ostrakel::VizuFullEngine::hooks()),
                    std::nullopt);
    return *VizuBoardData::of(shown, t, true);
}

// Collects the cylinder lines by object name from the whole tree under the panel, so nesting in
// layouts does not matter. Order does: callers compare the list with the order of
// VizuTrackText::cylinders.
QStringList cylinderTexts(const QWidget& details) {
    QStringList out;
    for (auto* label : details.findChildren<QLabel*>("vizu.details.cylinder")) {
        out << label->text();
    }
    return out;
}

} // namespace

// Checks three things in turn: the slider's arithmetic in VizuSliderZones without any widget, the
// slider's traffic with VizuBoardUI, and the lines of the gas details. The widgets are read back
// through their object names, so renaming one in the widget breaks the lookup here. Settings live
// in memory, and each test makes its own.
class VizuTimeSliderTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function and each data row. Literal expectations such as
    // "Back-gas reserve: " are English and depend on it.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // The rows pin a track that starts at 10, ends 10 short of the width and is at least 1 wide: x
    // = 10 + t / total × max(1, width − 20). For the middle row that is 10 + 30 / 60 × 200 = 110.
    void positions_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("x");
        QTest::newRow("start") << 0.0 << 60.0 << 220.0 << 10.0;
        QTest::newRow("end of dive at track end") << 60.0 << 60.0 << 220.0 << 210.0;
        QTest::newRow("middle") << 30.0 << 60.0 << 220.0 << 110.0;
        // Here width − 20 is 0, so the track falls back to 1 wide and the end of the dive lands at
        // 10 + 1 = 11. A width of 5 would give −15 and ends at the same 11.
        QTest::newRow("narrow: track 1 wide") << 60.0 << 60.0 << 20.0 << 11.0;
        QTest::newRow("narrower still") << 60.0 << 60.0 << 5.0 << 11.0;
        QTest::newRow("no total stays at start") << 30.0 << 0.0 << 220.0 << 10.0;
        // A NaN time must not reach the drawing as a NaN coordinate; it is placed at the start of
        // the track.
        QTest::newRow("nan time at start") << std::nan("") << 60.0 << 220.0 << 10.0;
    }

    void positions() {
        QFETCH(double, t);
        QFETCH(double, total);
        QFETCH(double, width);
        QFETCH(double, x);
        // QCOMPARE on doubles allows a small relative error, which would be useless around 0; each
        // expected x is 10 or more.
        QCOMPARE(VizuSliderZones::x(t, total, width), x);
    }

    // Works on a strip 220 wide and 28 high with the total forced to 60, so one minute takes 200 /
    // 60 = 3.33 of the width and the expected figures can be worked out by hand.
    void zonesAndStageMarks() {
        VizuBoardData data = stageBoard();
        data.total = 60;
        // The first span becomes x 110 to 210. The second is 0.01 min long, about 0.03 wide, and
        // so needs the minimum width. They are given out of time order on purpose of the checks
        // below: zones come back in the order of `reds`.
        data.reds = {{30, 60}, {10, 10.01}};
        const auto shapes = VizuSliderZones::shapes(data, 220, 28);
        QCOMPARE(shapes.zones.size(), std::size_t{2});
        // Ends at the dive's end: the right end of the track.
        QCOMPARE(shapes.zones[0].right(), 210.0);
        // On a height of 28 the band starts at 9.8 and is 8.4 high, which leaves the same 35 %
        // free above and below.
        QCOMPARE(shapes.zones[0].top(), 0.35 * 28);
        QCOMPARE(shapes.zones[0].height(), 0.3 * 28);
        // Too narrow to see: drawn 2 wide.
        QCOMPARE(shapes.zones[1].width(), 2.0);
        // Hatch every 10 across the 100-wide zone, each stroke inside it.
        std::size_t inFirst = 0;
        // The strokes of both zones share one list. The second zone lies near x 43, left of the
        // first one at 110, so comparing with the left edge picks out the strokes of the first.
        for (const auto& line : shapes.hatch) {
            if (line.p1().x() >= shapes.zones[0].left()) {
                ++inFirst;
                QVERIFY(line.p2().x() <= shapes.zones[0].right());
            }
        }
        QCOMPARE(inFirst, std::size_t{10});

        // One stage dropped in the cave: a drop and a pick-up mark, each with its triangle.
        QCOMPARE(shapes.marks.size(), std::size_t{2});
        // The drop comes first in both lists and the pick-up second. The third corner of the drop
        // triangle is at y 9, that of the pick-up triangle at 28 − 9 = 19, both on the x of their
        // mark.
        QCOMPARE(shapes.triangles.size(), std::size_t{2});
        const auto& stage = data.track.stages().front();
        QCOMPARE(shapes.marks[0].x1(), VizuSliderZones::x(stage.dropMin, 60, 220));
        QCOMPARE(shapes.triangles[0].at(2), QPointF(shapes.marks[0].x1(), 9));
        QCOMPARE(shapes.triangles[1].at(2), QPointF(shapes.marks[1].x1(), 28 - 9));

        // A stage left at the entry (drop point 0) has no marks.
        VizuBoardData entry = boardAt(0);
        // Makes sure the sample suits this check: with a stage dropped along the line, the empty
        // marks below would be the wrong thing to expect.
        QVERIFY(std::none_of(entry.track.stages().begin(), entry.track.stages().end(),
                             [](const auto& s) { return s.dropPoint > 0; }));
        entry.reds.clear();
        QVERIFY(VizuSliderZones::shapes(entry, 220, 28).marks.empty());

        // Only the copy loses its red spans, so missing zones and hatch can be put down to that
        // alone.
        VizuBoardData plain = data;
        plain.reds.clear();
        const auto none = VizuSliderZones::shapes(plain, 220, 28);
        QVERIFY(none.zones.empty() && none.hatch.empty());
    }

    void sliderShowsTheBoardTimeClampedAndNeverRewritesIt_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("shown");
        QTest::newRow("before the dive") << -5.0 << 0.0;
        QTest::newRow("inside") << 12.5 << 12.5;
        // The total is known only once a board has been made, which happens in the test itself. A
        // shown time is never expected below 0, so a negative value is free to mean "the total".
        QTest::newRow("after the dive") << 1e6 << -1.0; // -1: the total
    }

    // Clamping is for display only. With −5 in the board state the slider shows 0, yet the state
    // must still hold −5 after the slider has been built.
    void sliderShowsTheBoardTimeClampedAndNeverRewritesIt() {
        QFETCH(double, t);
        QFETCH(double, shown);
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        ui.change([t](VizuBoardUI::Fields& f) { f.t = t; });
        VizuBoardData data = boardAt(0);
        VizuTimeSlider slider(data, ui);
        QCOMPARE(slider.shownMinutes(), shown < 0 ? data.total : shown);
        QCOMPARE(ui.fields().t, t);
    }

    // The scrub handler has to run before the new time is stored, so it still sees the old time.
    // It records what it reads from the shared state: one call, one entry, and that entry is 0.
    void movingStoresTheTimeAfterTheScrubCall() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        const VizuBoardData data = boardAt(0);
        std::vector<double> seen;
        VizuTimeSlider slider(data, ui, [&] { seen.push_back(ui.fields().t); });
        QCOMPARE(slider.slider()->objectName(), QStringLiteral("vizu.slider"));
        QCOMPARE(slider.slider()->accessibleName(),
                 QString::fromStdString(VizuUxText::text("SLIDER_NAME")));
        // Halving the maximum is an integer division and may lose half a step, hence the tolerance
        // of 0.05 min (3 s) on the stored time.
        slider.slider()->setValue(slider.slider()->maximum() / 2);
        QCOMPARE(seen, std::vector<double>{0.0});
        QVERIFY(std::abs(ui.fields().t - data.total / 2) < 0.05);

        // Without a scrub handler the time is stored all the same.
        VizuTimeSlider bare(data, ui);
        // The shared time stands halfway after the first slider, so going to the maximum is a real
        // change of value; QSlider signals nothing when the value stays the same.
        bare.slider()->setValue(bare.slider()->maximum());
        QCOMPARE(ui.fields().t, data.total);
    }

    void timeLabelOfABadTimeReadsZero() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuBoardData data = boardAt(0);
        const QString zero = QString::fromStdString(ostrakel::PlanFormatter::clock(0));
        // Both kinds of bad value are needed: NaN compares false with everything, so a plain
        // "below zero" test would let it through. The label takes its time from the board's state,
        // not from the shared UI fields.
        for (const double bad : {-3.0, std::nan("")}) {
            data.state.timeMin = bad;
            VizuTimeSlider slider(data, ui);
            QCOMPARE(slider.findChild<QLabel*>("vizu.slider.time")->text(), zero);
        }
    }

    void summaryLinesWorstFirst() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuBoardData data = boardAt(0);
        // Mixes the severities so that given order and shown order differ. The last entry carries
        // text 2696, which gets a label of its own and is not counted among the "ok" lines.
        data.summary = {{"A", WarningSeverity::info},
                        {"B", WarningSeverity::danger},
                        {"C", WarningSeverity::warning},
                        {"D", WarningSeverity::danger},
                        {ostrakel::I18n::text(2696), WarningSeverity::info}};
        VizuGasDetails details(data, ui);
        QStringList issues;
        for (auto* line : details.findChildren<SeverityLine*>("vizu.details.issue")) {
            issues << line->text();
        }
        // B stays ahead of D because both are danger and keep their given order; C follows as a
        // warning. A is info and goes to the "ok" row.
        QCOMPARE(issues, (QStringList{"B", "D", "C"}));
        const auto ok = details.findChildren<QWidget*>("vizu.details.ok");
        QCOMPARE(ok.size(), 1);
        QCOMPARE(ok.front()->findChild<QLabel*>("vizu.details.okText")->text(),
                 QStringLiteral("A"));
        auto* none = details.findChild<QLabel*>("vizu.details.none");
        QVERIFY(none);
        QCOMPARE(none->text(), text(2696));
        // The plain line comes after the danger and warning lines: info is last.
        auto* column = details.findChild<QWidget*>("vizu.details.ok")->parentWidget()->layout();
        QVERIFY(column->indexOf(ok.front()) >
                column->indexOf(details.findChildren<SeverityLine*>("vizu.details.issue").last()));
    }

    void gasAtABoardTime() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        const VizuBoardData data = boardAt(12);
        VizuGasDetails details(data, ui);
        const auto expected = ostrakel::VizuTrackText::cylinders(data.track, data.state);
        QVERIFY(!expected.empty());
        const auto labels = details.findChildren<QLabel*>("vizu.details.cylinder");
        // A failed QCOMPARE leaves the test, so past this line each index of `expected` is valid
        // for `labels` too.
        QCOMPARE(labels.size(), static_cast<qsizetype>(expected.size()));
        bool anyBreathing = false;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& line = expected[i];
            auto* label = labels[static_cast<qsizetype>(i)];
            anyBreathing = anyBreathing || line.breathing;
            QCOMPARE(label->text().startsWith(QStringLiteral("▶ ")), line.breathing);
            QCOMPARE(label->font().bold(), line.breathing);
            // An unset dynamic property reads as false, so a label without "bad" counts as a good
            // one.
            QCOMPARE(label->property("bad").toBool(), line.bad);
            // A pressure figure is shown for the moment.
            QVERIFY(label->text().contains(QRegularExpression("\\d")));
        }
        // The loop only proves that label and model agree, which they would also do with no
        // cylinder breathed at all. This rules that out.
        QVERIFY(anyBreathing);
        // Twelve minutes in, some gas is gone from the breathed cylinder.
        QVERIFY(cylinderTexts(details) != [&] {
            VizuGasDetails start(boardAt(0), ui);
            return cylinderTexts(start);
        }());

        auto* reserve = details.findChild<QLabel*>("vizu.details.reserve");
        QVERIFY(reserve);
        QVERIFY(reserve->text().startsWith(QStringLiteral("Back-gas reserve: ")));
        QCOMPARE(details.findChildren<SeverityLine*>("vizu.details.alert").size(),
                 static_cast<qsizetype>(data.state.alerts.size()));
    }

    void aDiveTurnedShortShowsTheGasOfThePlanAsWritten() {
        // The details read the dive cut at the turn ("Back gas ends at 200 bar; the reserve is
        // kept") beside a gas left, a schedule and a time bar of the dive to the target. A turn
        // short of the target fails the plan: at every time the details read the plan as
        // written, as the board's own state does.
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        // The board at minute 0 supplies the exit time and the summary; the plan is then
        // calculated again for each moment looked at.
        const auto first = turnedShortBoard(0);
        QVERIFY(first.track.turnedShort());
        const auto summary = ostrakel::VizuTrackText::summary(first.track);
        QVERIFY(!summary.empty());
        QVERIFY(summary.front().sev == ostrakel::WarningSeverity::danger);
        for (const double share : {0.1, 0.5, 0.9}) {
            const double t = share * first.track.exitMin();
            const auto data = turnedShortBoard(t);
            VizuGasDetails details(data, ui);
            QStringList expected;
            for (const auto& line : ostrakel::VizuTrackText::cylinders(data.track, data.state)) {
                expected << QString::fromStdString(line.breathing ? "▶ " + line.text : line.text);
            }
            // The whole text is compared, the arrow of the breathed cylinder included, so a figure
            // taken from a dive cut at the turn would show up here.
            QCOMPARE(cylinderTexts(details), expected);
            QCOMPARE(details.findChildren<SeverityLine*>("vizu.details.alert").size(),
                     static_cast<qsizetype>(data.state.alerts.size()));
            const auto stages = details.findChildren<QLabel*>("vizu.details.stage");
            // The dive turns before the drop at 300 m, so the stage line can only come from the
            // plan as written.
            QCOMPARE(stages.size(), 1);
            QVERIFY(stages.front()->text().startsWith(text(2709) + " "));
            bool named = false;
            for (auto* line : details.findChildren<QLabel*>()) {
                // Searches the text of every label in the panel, whichever row it sits in, and
                // accepts the summary line as part of a longer text.
                named =
                    named || line->text().contains(QString::fromStdString(summary.front().text));
            }
            QVERIFY2(named, summary.front().text.c_str());
        }
    }

    void stageLinesOnlyForStagesDroppedInTheCave() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        const VizuBoardData data = stageBoard();
        VizuGasDetails details(data, ui);
        const auto lines = details.findChildren<QLabel*>("vizu.details.stage");
        QCOMPARE(lines.size(), 1);
        // The sample board has no stage with a drop point above 0, as zonesAndStageMarks checks,
        // so it serves as the case without stage lines.
        VizuGasDetails none(boardAt(0), ui);
        QVERIFY(none.findChildren<QLabel*>("vizu.details.stage").isEmpty());
        for (auto* line : lines) {
            QVERIFY(line->text().startsWith(text(2709) + " "));
            QVERIFY(line->text().contains(QStringLiteral(" · ") + text(2710) + " "));
        }
    }

    void photoButtonOpensTheBoardSettings() {
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuGasDetails details(boardAt(0), ui);
        auto* photo = details.findChild<QPushButton*>("vizu.details.photo");
        QVERIFY(photo);
        QCOMPARE(photo->text(), QString::fromStdString(VizuUxText::text("PHOTO_TITLE")));
        photo->click();
        // The button only sets a flag in the shared board state; opening the sheet is left to
        // whoever watches that state.
        QVERIFY(ui.fields().settingsOpen);
    }

    void snapshot_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("de") << QStringLiteral("de");
    }

    void snapshot() {
        QFETCH(QString, language);
        // Replaces the English set by init() for this row. It is declared ahead of the widgets, so
        // they are destroyed before the language goes back.
        ostrakel::tests::ScopedLanguage scoped(language.toStdString());
        ostrakel::MemorySettings defaults;
        VizuBoardUI ui(defaults);
        VizuBoardData data = stageBoard();
        // Marks 40 % to 70 % of the dive red, so the picture contains a hatched zone.
        data.reds = {{data.total * 0.4, data.total * 0.7}};
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // Adding the widgets to the window's layout makes the window their owner, and data and ui
        // are declared before the window, so they outlive both widgets.
        column->addWidget(new VizuTimeSlider(data, ui));
        column->addWidget(new VizuGasDetails(data, ui));
        window.resize(460, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QVERIFY(!shot.isNull());
        // The picture goes to disk only when the variable names a folder, which must exist already
        // because saving does not create it. The language in the file name keeps the two rows from
        // overwriting each other.
        if (const QString folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS"); !folder.isEmpty()) {
            QVERIFY(shot.save(QDir(folder).filePath("gas-details-" + language + ".png")));
        }
    }
};

TREVANOR_QT_MAIN(VizuTimeSliderTest)
} // namespace trevanor::tests::vizu_time_slider_test
#include "vizu_time_slider_test.moc"
