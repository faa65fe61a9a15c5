// The profile sheet of a logged dive: the chart's model and marks, the summary of the tissue
// replay, and the sheet's buttons for a Garmin dive with and without its profile.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/dive_file_samples.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_garmin.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/log/dive_profile_chart.hpp"
#include "trevanor/log/dive_profile_sheet.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_setup.hpp"

#include "tests/fake_server/fake_garmin_server.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/secret_store.hpp"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace trevanor::tests::dive_profile_sheet_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// Checks the profile sheet in layers, from plain data to a sheet on a running store. The first
// tests feed hand-made analyses to the summary and chart model functions and compare exact texts
// and coordinates; the next give such models to a chart widget and measure its axes, labels and
// drawn pixels. The last two drive a whole sheet over a store, one importing a local file, one
// downloading from a fake server. Language and units are process-wide settings that several tests
// change, so a fresh English, metric start before each test is what keeps them independent.
constexpr double t0 = 1.7e9;

// The three points are fixed, each a minute, a depth and a ceiling in metres: down to 30 m at
// minute 10 under a 2 m ceiling, up again at minute 20. The figures passed in are stored as they
// come and need not agree with those points, so a case can claim no ceiling while its middle point
// has one. The tissue is counted from zero; the summary shows it one higher, 5 as 6.
ostrakel::ProfileAnalysis analysisOf(double maxCeilingM, double minutes, double surfaceGF,
                                     int leading) {
    ostrakel::ProfileAnalysis a;
    a.points = {{0, 0, 0}, {10, 30, 2}, {20, 0, 0}};
    a.maxCeilingM = maxCeilingM;
    a.minutesWithCeiling = minutes;
    a.surfaceGF = surfaceGF;
    a.leadingTissue = leading;
    return a;
}

} // namespace

// Qt Test runs the private slots as tests, so a helper placed among them would run as a test too.
// Q_OBJECT in a .cpp file needs the .moc include at the end of the file to link.
class DiveProfileSheetTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test. It is needed because tests leave the settings changed:
    // summaryLines ends in Russian with imperial units, and a failed check returns from its test
    // early, skipping whatever reset stands at its end.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void summaryLines() {
        using Tone = DiveProfileSummaryLine::Tone;
        // The pair 40 and 85 returns in the expected texts: both in the ceiling line, and 85 again
        // as the rounded surface figure of the first case, which is a coincidence of the numbers
        // chosen.
        const auto gf = ostrakel::DecoModel::buhlmannGF(40, 85);
        const auto vpm = ostrakel::DecoModel::vpmB(2);
        const auto oc = ostrakel::BreathingMode::oc;
        struct Case {
            ostrakel::ProfileAnalysis analysis;
            ostrakel::DecoModel model;
            ostrakel::BreathingMode mode;
            std::vector<DiveProfileSummaryLine> lines;
        };
        // The cases pin the rounding at its edges. A surface figure of 84.5 reads 85 while 84.49
        // reads 84, but 12.5 minutes reads 12, so halves are not treated alike in the two places.
        // Closed circuit adds a third line, the setpoint, which the open circuit cases must not
        // have.
        const std::vector<Case> cases{
            {analysisOf(0, 0, 84.5, 0),
             gf,
             oc,
             {{ostrakel::I18n::text(904, 40, 85), Tone::good},
              {ostrakel::I18n::text(905, 85, 1), Tone::callout}}},
            // A ceiling of 4 cm counts, written as zero with one decimal.
            {analysisOf(0.04, 2.4, 84.49, 5),
             gf,
             oc,
             {{ostrakel::I18n::text(903, 40, 85, "0.0", "2"), Tone::warning},
              {ostrakel::I18n::text(905, 84, 6), Tone::callout}}},
            {analysisOf(3.26, 12.5, 101, 15),
             vpm,
             ostrakel::BreathingMode::ccr,
             {{ostrakel::I18n::text(903, 30, 70, "3.3", "12"), Tone::warning},
              {ostrakel::I18n::text(905, 101, 16), Tone::callout},
              {ostrakel::I18n::text(906, "1.3"), Tone::caption}}},
        };
        for (const auto& c : cases) {
            // The whole vectors are compared, so the order of the lines and the tone of each count
            // as much as the wording.
            QCOMPARE(diveProfileSummary(c.analysis, c.model, c.mode), c.lines);
        }

        // A setpoint is a partial pressure: bar in imperial units too, never psi.
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
            // The setpoint is the last line and the ceiling the first, which is why back() and
            // front() are read below. The ceiling of 3.26 m is about 10.7 ft and reads 11. Russian
            // also checks the decimal comma.
            const auto lines = diveProfileSummary(analysisOf(3.26, 12.5, 101, 15), vpm,
                                                  ostrakel::BreathingMode::ccr);
            QVERIFY(!lines.empty());
            const auto setpoint = QString::fromStdString(lines.back().text);
            QVERIFY2(setpoint.contains(language == std::string("ru") ? "1,3 бар" : "1.3 bar") &&
                         !setpoint.contains("psi"),
                     qPrintable(setpoint));
            // The ceiling above it is a depth, and reads in feet.
            QVERIFY2(QString::fromStdString(lines.front().text)
                         .contains(language == std::string("ru") ? "11 фт" : "11 ft"),
                     qPrintable(QString::fromStdString(lines.front().text)));
        }
    }

    void chartModelAndMarks() {
        // Temperatures are tenths of a degree Celsius: 182 is 18.2 and reads 18, 217 is 21.7 and
        // reads 22. The lowest stands in the middle, so taking the first and last samples as the
        // ends would fail.
        const std::vector<std::int64_t> temps{217, 182, 190};
        // The plan is longer and deeper than the dive, 25 minutes and 35 m against 20 and 30, so
        // the axis limits checked below come out right only if the plan is counted in.
        const std::vector<ostrakel::ProfilePoint> plan{{0, 0, 0, {}, {}}, {25, 35, 0, {}, {}}};
        auto model = DiveProfileChartModel::build(analysisOf(2, 5, 60, 3), plan, temps);
        QCOMPARE(model.depth.size(), std::size_t{3});
        // Depths and ceilings are negated, so the surface is zero at the top and deeper water lies
        // lower on an upward axis.
        QCOMPARE(model.depth[1], (DiveProfileChartModel::XY{10, -30}));
        QCOMPARE(model.ceiling[1], (DiveProfileChartModel::XY{10, -2}));
        QCOMPARE(model.plan.back(), (DiveProfileChartModel::XY{25, -35}));
        QCOMPARE(model.xMax, 25.0);
        QCOMPARE(model.yMin, -35.0);
        QCOMPARE(model.temperature,
                 std::optional<std::string>(ostrakel::I18n::text(910) + ": 18\u201322 °C"));
        // A mark drops the sign and the fraction: -12.5 reads 12 m, and 37.9 minutes reads 37. A
        // time that is not a number gives an empty mark instead of garbage text.
        QCOMPARE(DiveProfileChartModel::depthMark(-12.5), std::string("12 m"));
        QCOMPARE(DiveProfileChartModel::depthMark(0), std::string("0 m"));
        QCOMPARE(DiveProfileChartModel::timeMark(37.9), std::string("37\u2032"));
        QCOMPARE(DiveProfileChartModel::timeMark(std::nan("")), std::string());
        // The log's lowest, from a figure the file states beside its samples, starts the range;
        // a logged figure above the samples' lowest does not hide it.
        const std::vector<std::int64_t> held{270, 270};
        // The logged low is in whole degrees, unlike the samples in tenths. With samples at a
        // steady 27, a logged 26 widens the range to 26–27, while none, or a logged 28, leaves the
        // single figure 27.
        const struct {
            std::optional<double> logged;
            const char* range;
        } lows[] = {{26.0, "26\u201327"}, {std::nullopt, "27"}, {28.0, "27"}};
        for (const auto& low : lows) {
            model = DiveProfileChartModel::build(analysisOf(0, 0, 0, 0), {}, held, low.logged);
            QCOMPARE(model.temperature, std::optional<std::string>(ostrakel::I18n::text(910) +
                                                                   ": " + low.range + " °C"));
        }
        // No temperatures, no overlay; no plan, no plan line.
        model = DiveProfileChartModel::build(analysisOf(0, 0, 0, 0), {}, {});
        QVERIFY(!model.temperature);
        QVERIFY(model.plan.empty());

        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        model = DiveProfileChartModel::build(analysisOf(0, 0, 0, 0), {}, temps);
        // The model converts depths when it is built, so units must be set before build(). The
        // marks then take values already in the shown unit: -98.4 reads 98 ft with no second
        // conversion.
        QCOMPARE(model.depth[1].y, -ostrakel::Units::display(30, ostrakel::UnitQuantity::depth));
        QCOMPARE(DiveProfileChartModel::depthMark(-98.4), std::string("98 ft"));
        QVERIFY(model.temperature->find("°F") != std::string::npos);
        // Ends one shown figure apart read as one figure in either unit; ends that differ only
        // once converted still read as a range.
        const struct {
            ostrakel::UnitSystem units;
            std::vector<std::int64_t> tenths;
            const char* shown;
        } ends[] = {
            {ostrakel::UnitSystem::metric, {170, 171, 172}, "17 °C"},
            {ostrakel::UnitSystem::imperial, {170, 171, 172}, "63 °F"},
            {ostrakel::UnitSystem::metric, {170, 180}, "17\u201318 °C"},
            {ostrakel::UnitSystem::imperial, {170, 180}, "63\u201364 °F"},
        };
        for (const auto& end : ends) {
            ostrakel::Units::set(end.units);
            model = DiveProfileChartModel::build(analysisOf(0, 0, 0, 0), {}, end.tenths);
            QCOMPARE(model.temperature,
                     std::optional<std::string>(ostrakel::I18n::text(910) + ": " + end.shown));
        }
    }

    void depthLabelsNameTheirGridlines() {
        // Each depth label must read the depth its line stands at, in metres and feet alike.
        const double deepest[] = {1, 3.2, 7, 8, 14.8, 20, 23, 35, 41, 62, 99.5, 130, 420};
        for (const auto system : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            ostrakel::Units::set(system);
            const QString unit =
                QString::fromStdString(" " + ostrakel::Units::label(ostrakel::UnitQuantity::depth));
            for (const double metres : deepest) {
                ostrakel::ProfileAnalysis a;
                a.points = {{0, 0, 0}, {10, metres, 0}, {20, 0, 0}};
                DiveProfileChart chart;
                chart.setModel(DiveProfileChartModel::build(a, {}, {}));
                const auto axes = chart.chart()->axes(Qt::Vertical);
                QCOMPARE(axes.size(), 1);
                auto* axis = qobject_cast<QCategoryAxis*>(axes.front());
                QVERIFY(axis);
                const QStringList labels = axis->categoriesLabels();
                // At least two labels are needed to read a scale, and more than nine would crowd
                // it.
                QVERIFY2(labels.size() >= 2 && labels.size() <= 9, qPrintable(labels.join('|')));
                const double shown =
                    ostrakel::Units::display(metres, ostrakel::UnitQuantity::depth);
                // Depths are negative on the axis, so reaching the deepest point means a minimum
                // at or below its negated value.
                QVERIFY2(axis->min() <= -shown, qPrintable(labels.join('|')));
                for (const QString& label : labels) {
                    QVERIFY2(label.endsWith(unit), qPrintable(label));
                    bool whole = false;
                    const int value = label.chopped(unit.size()).toInt(&whole);
                    QVERIFY2(whole, qPrintable(label));
                    // The number in the text must equal the line's own position. A line at -12.5
                    // labelled "12 m", as depthMark would write it, fails here, so gridlines have
                    // to stand on whole units.
                    QCOMPARE(axis->endValue(label), -double(value));
                }
            }
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theWaterTemperatureLiesAboveThePlot() {
        // The dive starts and ends at the surface, the plot's top edge, in the corner the
        // temperature took.
        ostrakel::ProfileAnalysis a;
        a.points = {{0, 0, 0}, {5, 30, 0}, {40, 30, 0}, {45, 0, 0}};
        const std::vector<std::int64_t> temps{217, 182};
        for (const QSize size : {QSize(640, 320), QSize(900, 420)}) {
            DiveProfileChart chart;
            chart.resize(size);
            chart.setModel(DiveProfileChartModel::build(a, {}, temps));
            chart.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chart));
            const auto* label = chart.findChild<QLabel*>("profileSheet.temperature");
            QVERIFY(label && label->isVisible());
            // The plot area stays empty until the chart has been laid out, so the test lets the
            // event loop run until it has a size.
            QTRY_VERIFY(!chart.chart()->plotArea().isEmpty());
            // The plot area is given in the chart's graphics coordinates and the label's geometry
            // in widget pixels; the mapping makes the two comparable.
            const QRect plot = chart.mapFromScene(chart.chart()->plotArea()).boundingRect();
            QVERIFY2(!label->geometry().intersects(plot),
                     qPrintable(QStringLiteral("%1×%2").arg(size.width()).arg(size.height())));
            QVERIFY(chart.rect().contains(label->geometry()));
        }
    }

    void theLastTimeLabelFitsInTheChart() {
        // A label stands centred on its tick; the last tick may stand at the plot's right edge,
        // so half of its label lies beside the plot and needs room there, as the font measures
        // it: the chart's layout kept none on some screens, and cut "45′" in half. Ticks are
        // whole minutes, the last one too.
        struct Case {
            const char* name;
            double minutes;
            double fontScale;
            QStringList labels; ///< empty: not checked
        };
        const Case cases[] = {
            {"2 minutes", 2, 1.0, {"0′", "1′", "2′"}},
            {"45 minutes",
             45,
             1.0,
             {"0′", "5′", "10′", "15′", "20′", "25′", "30′", "35′", "40′", "45′"}},
            {"150 minutes", 150, 1.0, {}},
            {"600 minutes, a large font", 600, 1.6, {}},
        };
        for (const auto& c : cases) {
            ostrakel::ProfileAnalysis a;
            // In the 2 minute case the second and third points both fall on minute 1, so the
            // shortest dive also covers a repeated time.
            a.points = {{0, 0, 0}, {1, 10, 0}, {c.minutes - 1, 10, 0}, {c.minutes, 0, 0}};
            // As in the sheet: the chart waits on a page of its own, hidden, until the dive's
            // replay gives it its profile.
            QStackedWidget pages;
            pages.resize(640, 320);
            pages.addWidget(new QWidget(&pages));
            // The stack is the parent and deletes the chart with itself, so the reference must not
            // be used after pages goes out of scope at the end of each round.
            auto& chart = *new DiveProfileChart(&pages);
            pages.addWidget(&chart);
            QFont font = chart.font();
            font.setPointSizeF(font.pointSizeF() * c.fontScale);
            chart.setFont(font);
            pages.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pages));
            // The order matters: the model is set while the chart is still on the hidden page and
            // only then is the page shown, so the room for the label has to come out right without
            // the chart being visible at the time.
            chart.setModel(DiveProfileChartModel::build(a, {}, {}));
            pages.setCurrentWidget(&chart);
            QTRY_VERIFY(!chart.chart()->plotArea().isEmpty());
            settleLayouts();
            const auto axes = chart.chart()->axes(Qt::Horizontal);
            QCOMPARE(axes.size(), 1);
            auto* axis = qobject_cast<QCategoryAxis*>(axes.front());
            QVERIFY(axis);
            const QStringList labels = axis->categoriesLabels();
            QVERIFY2(!labels.isEmpty(), c.name);
            if (!c.labels.isEmpty()) {
                QVERIFY2(labels == c.labels, qPrintable(labels.join('|')));
            }
            const QString last = labels.back();
            const QFontMetricsF metrics(axis->labelsFont());
            // Makes sure the enlarged font reached the axis. If the labels kept a smaller font,
            // the room measured below would be enough for the wrong text.
            QVERIFY2(metrics.height() >= QFontMetricsF(font).height() - 0.5, c.name);
            const double half = metrics.horizontalAdvance(last) / 2;
            const QRectF plot = chart.chart()->plotArea();
            // Places the last tick by its share of the axis range. With a plot starting at 40 and
            // 500 wide, an axis from 0 to 50 and a last tick at 45, the tick stands at 40 + 500 ×
            // 45 / 50 = 490.
            const double at = plot.left() + plot.width() * (axis->endValue(last) - axis->min()) /
                                                (axis->max() - axis->min());
            const auto where = [&] {
                return QStringLiteral("%1: «%2» at %3, half %4 wide, margin %5, chart %6")
                    .arg(QString::fromLatin1(c.name), last)
                    .arg(at)
                    .arg(half)
                    .arg(chart.chart()->margins().right())
                    .arg(chart.chart()->rect().width());
            };
            // Room kept by the chart itself, whatever its layout adds, and room as drawn.
            QVERIFY2(chart.chart()->margins().right() >= half + 8, qPrintable(where()));
            QVERIFY2(at + half <= chart.chart()->rect().right(), qPrintable(where()));
            const QImage drawn = chart.grab().toImage();
            // Looks for dark pixels in the last four columns below the plot, where a cut label
            // would leave part of a glyph at the edge. This relies on dark labels over a light
            // background.
            for (int x = drawn.width() - 4; x < drawn.width(); ++x) {
                for (int y = static_cast<int>(plot.bottom()) + 2; y < drawn.height(); ++y) {
                    QVERIFY2(qGray(drawn.pixel(x, y)) >= 128, qPrintable(where()));
                }
            }
        }
    }

    void garminDiveDownloadAndRemove() {
        Folders folders;
        auto garmin = entryAt(t0, 9, 1, "Reef");
        // The activity number is what makes this a Garmin dive, with a download to offer.
        garmin.garminActivityId = 12;
        folders.write("divelog.json", logFile({garmin}));
        // The file's dive starts a minute after the logged one, and the import must still attach
        // its profile to this entry.
        writeBytes(folders.file("reef.fit"), fitDiveAt(t0 + 60));
        Session session(folders);
        // Declared after the session, so it is destroyed first and never outlives the store it
        // refers to.
        auto sheet = std::make_unique<DiveProfileSheet>(*session.store, garmin);
        sheet->show();
        const auto shown = [&](const char* name) {
            return sheet->findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
        };
        // No profile: the download is offered, nothing to remove.
        QVERIFY(shown("profileSheet.download"));
        QVERIFY(!shown("profileSheet.remove"));
        QVERIFY(shown("profileSheet.none"));

        // Once a profile is stored the chart and summary show, and removal is offered.
        bool finished = false;
        session->diveLog().importDiveFiles({folders.file("reef.fit")}, [&] { finished = true; });
        QTRY_VERIFY(finished);
        // The import's callback only says the profile is stored. The sheet replays it afterwards,
        // so the chart is waited for separately.
        QTRY_VERIFY(!sheet->pending() && shown("profileSheet.chart"));
        QVERIFY(!shown("profileSheet.download"));
        QVERIFY(shown("profileSheet.remove"));
        // Two lines mean the dive was read as open circuit; closed circuit would add the setpoint
        // as a third.
        QCOMPARE(sheet->summary().size(), std::size_t{2});
        QVERIFY(sheet->chart()->model().temperature);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("profileSheet.summary.0"))->text(),
                 QString::fromStdString(sheet->summary().front().text));

        // Removal asks inside the sheet first; the answer that holds the focus keeps the profile
        // and its file.
        const std::string stored = folders.read("diveprofiles.json");
        auto* remove = sheet->findChild<QPushButton*>(QStringLiteral("profileSheet.remove"));
        const auto ask = [&] {
            remove->click();
            QVERIFY(sheet->removeQuestion() && sheet->removeQuestion()->isVisible());
        };
        const auto answer = [&](const char* name) {
            sheet->removeQuestion()->findChild<QPushButton*>(QString::fromLatin1(name))->click();
        };
        ask();
        // focusWidget() on the sheet gives the child that holds the focus within it, even when the
        // window is not the active one, so the check does not depend on the desktop.
        QCOMPARE(sheet->focusWidget()->objectName(), QStringLiteral("profileSheet.removeAsk.keep"));
        QTest::keyClick(sheet->focusWidget(), Qt::Key_Return);
        // The question may go away only once events are handled, and it must be gone before the
        // next ask(), which would otherwise find the old one.
        QTRY_VERIFY(!sheet->removeQuestion());
        QVERIFY(session->diveLog().hasDiveProfile(garmin.id));
        ask();
        answer("profileSheet.removeAsk.keep");
        QTRY_VERIFY(!sheet->removeQuestion());
        QVERIFY(session->diveLog().hasDiveProfile(garmin.id));
        QCOMPARE(folders.read("diveprofiles.json"), stored);
        QVERIFY(shown("profileSheet.chart"));

        ask();
        answer("profileSheet.removeAsk.remove");
        QVERIFY(!session->diveLog().hasDiveProfile(garmin.id));
        // Removing the last profile leaves a file with an empty array, not a missing file.
        QCOMPARE(nlohmann::json::parse(folders.read("diveprofiles.json")), nlohmann::json::array());
        QVERIFY(shown("profileSheet.none"));
        QVERIFY(shown("profileSheet.download"));
        // The sheet was never signed in: the download says so through the state.
        sheet->findChild<QPushButton*>(QStringLiteral("profileSheet.download"))->click();
        QCOMPARE(session->message(), ostrakel::I18n::text(582));
    }

    void garminDownloadThroughTheStandIn() {
        // Serves as HOME for the store below, so that looking there does not reach the real user's
        // folder.
        QTemporaryDir home(QDir::tempPath() + "/trevanor-home-XXXXXX");
        Folders folders;
        ostrakel::tests::FakeGarminServer server;
        server.setAccount("ann@example.org", "pw", std::nullopt, "Ann Diver");
        Defaults defaults(Defaults::configFolder());
        const auto base = server.baseUrl();
        // All four service addresses point to the fake server, and the secrets go to a file in the
        // test's folder instead of the system's store. The server is declared earlier, so it
        // outlives the store that talks to it.
        Store store(Store::Setup{
            .dir = folders.dir(),
            .defaults = defaults,
            .env = ostrakel::LaunchEnvironment{{"TREVANOR_NO_SYNC", "1"},
                                               {"HOME", home.path().toStdString()}},
            .isolated = false,
            .timing = {},
            .secrets = std::make_shared<ostrakel::FileSecretStore>(folders.dir() / "test.secret"),
            .garminServices = ostrakel::GarminServices{base, base, base, base}});
        bool finished = false;
        store.garmin().login("ann@example.org", "pw", std::nullopt,
                             [&](const auto&) { finished = true; });
        QTRY_VERIFY(finished);
        server.setActivities(
            nlohmann::json::array({{{"activityId", 5},
                                    {"activityName", "Reef"},
                                    {"activityType", {{"typeKey", "single_gas_diving"}}},
                                    {"beginTimestamp", t0 * 1000},
                                    {"duration", 1200},
                                    {"maxDepth", 1000}}}));
        // Without this reset the flag would still be true from the login, and the wait below would
        // pass before the import had finished.
        finished = false;
        store.garmin().importDives(10, [&] { finished = true; });
        QTRY_VERIFY(finished);
        const auto entry = store.diveLog().logEntries().front();
        const auto fit = fitDiveAt(t0);
        // Filed under the activity's own number, 5, which the imported entry carries and the
        // download asks for.
        server.setFile("5", std::string(fit.begin(), fit.end()));

        DiveProfileSheet sheet(store, entry);
        sheet.show();
        auto* download = sheet.findChild<QPushButton*>(QStringLiteral("profileSheet.download"));
        QVERIFY(download->isVisible() && download->isEnabled());
        download->click();
        // While the download runs the button waits and the progress shows.
        QVERIFY(store.garmin().busy());
        QVERIFY(!download->isEnabled());
        QVERIFY(sheet.findChild<QWidget*>(QStringLiteral("profileSheet.busy"))->isVisible());
        QTRY_VERIFY(!store.garmin().busy());
        QCOMPARE(store.message(), ostrakel::I18n::text(902, 1, 0, 0));
        // The download being over does not mean the chart is ready, as the replay follows it. Once
        // the chart shows, the buttons and progress must already have changed, so they are checked
        // without waiting.
        QTRY_VERIFY(sheet.findChild<QWidget*>(QStringLiteral("profileSheet.chart"))->isVisible());
        QVERIFY(!download->isVisible());
        QVERIFY(sheet.findChild<QWidget*>(QStringLiteral("profileSheet.remove"))->isVisible());
        QVERIFY(!sheet.findChild<QWidget*>(QStringLiteral("profileSheet.busy"))->isVisible());
    }
};

TREVANOR_QT_MAIN(DiveProfileSheetTest)
} // namespace trevanor::tests::dive_profile_sheet_test
#include "dive_profile_sheet_test.moc"
