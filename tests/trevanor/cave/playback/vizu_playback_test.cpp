// The dive playback: its word table, the driver's clock and stop rules, the transport strip,
// the alerts and the cylinder gauges on worked cave plans.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/playback/vizu_cylinder_gauge.hpp"
#include "trevanor/cave/playback/vizu_playback_alerts.hpp"
#include "trevanor/cave/playback/vizu_playback_driver.hpp"
#include "trevanor/cave/playback/vizu_playback_transport.hpp"
#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/state/vizu_board_ui.hpp"
#include "trevanor/texts/vizu_playback_text.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/timeline/vizu_track.hpp"
#include "ostrakel/cave/timeline/vizu_track_text.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace trevanor::tests::vizu_playback_test {

using namespace trevanor;
namespace fx = ostrakel::testing;
using ostrakel::VizuTrack;
using ostrakel::tests::ScopedLanguage;
using Speed = ostrakel::VizuPlayback::Speed;

namespace {

// A quiet NaN makes every ordering comparison false, so it gets past a guard written as total <= 0
// and is stopped by one written as !(total > 0). The tests use it as a total and as a board time.
const double undefined = std::numeric_limits<double>::quiet_NaN();

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Gives each test its own settings and board state, so no time carries over from one test to the
// next. The settings must stay declared before the UI: members are built in this order and
// destroyed in reverse, and the UI is constructed from the settings.
struct Board {
    ostrakel::MemorySettings defaults;
    VizuBoardUI ui{defaults};

    double t() const { return ui.fields().t; }
    // Writes the time through change() instead of touching the fields. The alerts test depends on
    // this: it calls setT and then expects the transport to have updated, with no other call in
    // between.
    void setT(double t) {
        ui.change([t](VizuBoardUI::Fields& f) { f.t = t; });
    }
};

// Calculates the plan and returns its track by value. A plan that yields no track throws with the
// calculation's error as part of the message, so callers can use the result without checking it.
VizuTrack trackOf(const ostrakel::PlanInput& input) {
    const auto result = fx::calculated(input);
    auto track = VizuTrack::of(result);
    if (!track) {
        throw std::runtime_error("the worked plan has no track: " + result.error.value_or(""));
    }
    return *track;
}

// Writes a picture only when the environment variable names a directory; unset and empty count
// alike, and then nothing is laid out, created or saved. Ordinary runs therefore leave no files
// behind.
void snapshot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

// Searches all descendants of the root, but not the root itself. The result is null when the name
// is absent or belongs to a widget of another type, and many checks below use that null as the
// sign that a label is not there.
template <class W> W* named(QWidget& root, const QString& name) {
    return root.findChild<W*>(name);
}

} // namespace

// Qt Test runs each private slot as a test of its own on one shared object. The class therefore
// has no data members: every board, driver and widget is local to its slot, and a slot can be run
// alone.
class VizuPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void textTableFillsPlaceholdersInTurn() {
        struct Case {
            const char* name;
            const char* language;
            std::string got;
            const char* expected;
        };
        // The guard lives just for this one call, and the returned text is complete before the
        // guard is destroyed. Each row is thus worded in its own language while the array is being
        // built, and the rows can stand in any order.
        const auto in = [](const char* language, auto make) {
            ScopedLanguage guard(language);
            return make();
        };
        const Case cases[] = {
            {"page of, Russian", "ru",
             in("ru", [] { return VizuPlaybackText::text("PAGE_OF", 2, 5); }), "стр. 2 из 5"},
            {"page of, English", "en",
             in("en", [] { return VizuPlaybackText::text("PAGE_OF", 2, 5); }), "page 2 of 5"},
            {"page of, German", "de",
             in("de", [] { return VizuPlaybackText::text("PAGE_OF", 2, 5); }), "Seite 2 von 5"},
            {"page of, Spanish", "es",
             in("es", [] { return VizuPlaybackText::text("PAGE_OF", 2, 5); }), "pág. 2 de 5"},
            {"page of, Chinese", "zh",
             in("zh", [] { return VizuPlaybackText::text("PAGE_OF", 2, 5); }), "第 2 页，共 5 页"},
            {"page of, traditional Chinese", "zh-Hant",
             in("zh-Hant", [] { return VizuPlaybackText::text("PAGE_OF", 2, 5); }),
             "第 2 頁，共 5 頁"},
            {"unknown key comes back filled", "en",
             in("en", [] { return VizuPlaybackText::text("NO_SUCH {0}", "x"); }), "NO_SUCH x"},
            {"no arguments leave the placeholder", "en",
             in("en", [] { return VizuPlaybackText::text("LEFT_AT"); }), "left at {0}"},
            {"surplus arguments are ignored", "en",
             in("en", [] { return VizuPlaybackText::text("LEFT_AT", "T1", "T2"); }), "left at T1"},
            {"a placeholder twice is filled twice", "en",
             in("en", [] { return VizuPlaybackText::text("{0}-{0}", 7); }), "7-7"},
            {"an argument holding the next placeholder is filled next", "en",
             in("en", [] { return VizuPlaybackText::text("LEFT_AT", "{1}", "T9"); }), "left at T9"},
            {"a decimal argument", "en",
             in("en", [] { return VizuPlaybackText::text("PAGE_OF", 1.5, 3); }), "page 1.5 of 3"},
            {"minus sign, not a hyphen", "en",
             in("en", [] { return VizuPlaybackText::text("STEP_BACK"); }), "\u22121 min"},
            {"single ellipsis character", "ru",
             in("ru", [] { return VizuPlaybackText::text("PRINT"); }), "Печать\u2026"},
        };
        // A failed check returns from the slot at once, so the rows after it are not tried. The
        // row name is passed as the message because the failing expression reads the same for
        // every row.
        for (const auto& c : cases) {
            QVERIFY2(c.got == c.expected, c.name);
        }
    }

    void textTableHasEveryKeyInBothLanguages() {
        // The count is pinned on purpose: adding or removing a key means changing this number too,
        // which keeps the key list from shrinking unnoticed while the loop below still passes.
        QCOMPARE(VizuPlaybackText::keys().size(), std::size_t(33));
        for (const auto key : VizuPlaybackText::keys()) {
            std::string en;
            std::string ru;
            {
                ScopedLanguage guard("en");
                en = VizuPlaybackText::text(key);
            }
            {
                ScopedLanguage guard("ru");
                ru = VizuPlaybackText::text(key);
            }
            // An unknown key comes back as itself, as the test above shows, so a text equal to its
            // key means that the entry is missing in that language. Equal English and Russian
            // texts fail as well, so a key cannot be added with the same wording in both.
            QVERIFY2(en != key && ru != key && en != ru, std::string(key).c_str());
        }
    }

    void driverIgnoresTotalsNotAboveZero() {
        // Covers zero, a negative number and NaN. The token must still be 0 afterwards, which
        // shows that no loop was started, not merely that one was started and stopped again.
        for (const double total : {0.0, -3.0, undefined}) {
            Board board;
            VizuPlaybackDriver driver;
            driver.play(board.ui, total);
            QVERIFY(!driver.isPlaying());
            QCOMPARE(driver.token(), std::uint64_t(0));
        }
    }

    void driverPlaysPausesAndIgnoresStaleTicks() {
        Board board;
        VizuPlaybackDriver driver;
        QCOMPARE(driver.speed(), Speed::x1);
        // The highest speed keeps the wait below short, since the board time has to move by real
        // timer ticks.
        driver.setSpeed(Speed::x8);
        driver.play(board.ui, 60);
        QVERIFY(driver.isPlaying());
        const auto token = driver.token();
        // Calling play while already playing must not begin a second loop. The unchanged token
        // shows this, because the token is what ties a tick to its loop.
        driver.play(board.ui, 60);
        QCOMPARE(driver.token(), token);
        QTRY_VERIFY(board.t() > 0.2);
        // The playback must still be short of its end here. Otherwise it would have stopped by
        // itself and the pause below would prove nothing.
        QVERIFY(board.t() < 60);

        driver.pause();
        QVERIFY(!driver.isPlaying());
        const double stopped = board.t();
        // Waiting two tick lengths gives a tick that was already due the chance to arrive, so a
        // pause that left its timer running would show up as a changed time.
        QVERIFY(timersFired(2 * VizuPlaybackDriver::tickMs));
        QCOMPARE(board.t(), stopped);
        // A tick of the loop that the pause ended writes nothing, however late it comes.
        driver.tick(token);
        QCOMPARE(board.t(), stopped);
        // A second pause on a stopped driver has to be harmless.
        driver.pause();
        QVERIFY(!driver.isPlaying());
    }

    void driverStopsExactlyAtTheEnd() {
        struct Case {
            const char* name;
            double start;
            double total;
        };
        const Case cases[] = {
            {"plays to the end", 0, 0.1},
            {"from beyond the end", 50, 0.1},
            {"from the end itself", 0.1, 0.1},
            {"from an undefined time", undefined, 0.2},
        };
        for (const auto& c : cases) {
            Board board;
            board.setT(c.start);
            VizuPlaybackDriver driver;
            driver.setSpeed(Speed::x8);
            // The spy is attached before play, so it sees both changes: one signal when playback
            // begins and one when it ends. The count of 2 holds for each row, including those that
            // start at or beyond the end.
            QSignalSpy stops(&driver, &VizuPlaybackDriver::playingChanged);
            driver.play(board.ui, c.total);
            QTRY_VERIFY2(!driver.isPlaying(), c.name);
            // Compares with == because QCOMPARE accepts doubles that are merely close. The last
            // write must be the total itself, not a sum of ticks near it. For the undefined start
            // this also shows that NaN did not stay in the time, since NaN equals nothing.
            QVERIFY2(board.t() == c.total, c.name);
            QCOMPARE(stops.count(), 2);
        }
    }

    void driverStepsOneMinuteWithinTheDive() {
        struct Case {
            const char* name;
            double start;
            double by;
            double expected;
        };
        // Only the sign of the step counts: -5 takes 3 to 2, and 0.1 takes 0 to 1. The result is
        // then limited to 0..30, so 0.4 back gives 0 and 29.5 forward gives 30. The limit comes
        // after the move: 45 back is 44, which becomes 30, whereas limiting first would give 29.
        const Case cases[] = {
            {"back by -5 moves one minute", 3, -5, 2},
            {"back from 0.4 lands on 0", 0.4, -1, 0},
            {"forward half a minute before the end lands on the end", 29.5, 1, 30},
            {"forward from 0", 0, 0.1, 1},
            {"back from beyond the end stays within the dive", 45, -1, 30},
            {"back from an undefined time", undefined, -1, 0},
        };
        for (const auto& c : cases) {
            Board board;
            board.setT(c.start);
            VizuPlaybackDriver driver;
            driver.step(board.ui, 30, c.by);
            QVERIFY2(std::abs(board.t() - c.expected) < 1e-12, c.name);
        }
        Board board;
        VizuPlaybackDriver driver;
        // The second half checks a step taken during playback: it must stop the loop as well as
        // move the time. The time is set to 10 after play, so the step lands on 11, and the wait
        // afterwards shows that no leftover tick moves it on.
        driver.play(board.ui, 30);
        QVERIFY(driver.isPlaying());
        board.setT(10);
        driver.step(board.ui, 30, 1);
        QVERIFY(!driver.isPlaying());
        QCOMPARE(board.t(), 11.0);
        QVERIFY(timersFired(2 * VizuPlaybackDriver::tickMs));
        QCOMPARE(board.t(), 11.0);
    }

    void releasedDriverStopsWriting() {
        Board board;
        // Held by pointer so that the driver can be destroyed in the middle of playback while the
        // board lives on. A tick still pending at that moment must not reach the board.
        auto driver = std::make_unique<VizuPlaybackDriver>();
        driver->setSpeed(Speed::x8);
        driver->play(board.ui, 60);
        QTRY_VERIFY(board.t() > 0);
        driver.reset();
        // Read after the driver is gone, so the comparison covers just what happens once it no
        // longer exists.
        const double left = board.t();
        QVERIFY(timersFired(2 * VizuPlaybackDriver::tickMs));
        QCOMPARE(board.t(), left);
    }

    void transportControlsTheDriver() {
        ScopedLanguage guard("en");
        Board board;
        VizuPlaybackDriver driver;
        const auto input = fx::ocLineWithStage();
        const VizuTrack track = trackOf(input);
        // The transport is built on the board and the driver, so both are declared before it and
        // outlive it.
        VizuPlaybackTransport transport(board.ui, driver);
        transport.setDive(track, track.totalMin(), input);
        // The strip has to be visible for the hide() further down to be a real change; hiding a
        // widget that was never shown sends no hide event.
        transport.show();
        auto* toggle = named<QToolButton>(transport, "vizu.playback.toggle");
        auto* reset = named<QToolButton>(transport, "vizu.playback.reset");
        QVERIFY(toggle && reset);
        QCOMPARE(toggle->text(), QString("Play the dive"));
        QVERIFY(named<QWidget>(transport, "vizu.playback.speeds"));

        // Exactly one speed is selected, x1 at the start.
        const auto checked = [&] {
            QStringList on;
            for (const int f : {1, 2, 4, 8}) {
                auto* b = named<QToolButton>(transport, QString("vizu.playback.speed.%1").arg(f));
                if (b && b->isChecked()) {
                    on << b->objectName();
                }
            }
            return on;
        };
        for (const int f : {1, 2, 4, 8}) {
            auto* b = named<QToolButton>(transport, QString("vizu.playback.speed.%1").arg(f));
            QVERIFY(b);
            // The label uses the multiplication sign, not the letter x, so the button for 4 reads
            // ×4.
            QCOMPARE(b->text(), QString("\u00D7%1").arg(f));
        }
        QCOMPARE(checked(), QStringList{"vizu.playback.speed.1"});
        named<QToolButton>(transport, "vizu.playback.speed.4")->click();
        QCOMPARE(driver.speed(), Speed::x4);
        QCOMPARE(checked(), QStringList{"vizu.playback.speed.4"});

        toggle->click();
        QVERIFY(driver.isPlaying());
        QCOMPARE(toggle->text(), QString("Pause"));
        QTRY_VERIFY(board.t() > 0);
        toggle->click();
        QVERIFY(!driver.isPlaying());

        // Reset while playing stops and rewinds; while stopped it only rewinds.
        toggle->click();
        reset->click();
        QVERIFY(!driver.isPlaying());
        QCOMPARE(board.t(), 0.0);
        board.setT(5);
        reset->click();
        QCOMPARE(board.t(), 0.0);

        // The same plan again changes nothing; an edited plan or total rewinds and stops.
        board.setT(7);
        // The time is set to 7 first so that an unwanted rewind would be seen; at 0 the check
        // could not tell.
        transport.setDive(track, track.totalMin(), input);
        QCOMPARE(board.t(), 7.0);
        toggle->click();
        auto edited = input;
        // Changing the name alone is enough to count as another plan, although the track and the
        // total passed in are the same as before. The comparison therefore has to take in the plan
        // input and not just the calculated dive.
        edited.name = "Edited";
        transport.setDive(track, track.totalMin(), edited);
        QVERIFY(!driver.isPlaying());
        QCOMPARE(board.t(), 0.0);
        board.setT(7);
        toggle->click();
        // Here the plan is the same as in the previous call and only the total differs, by one
        // minute. Playback was started again first, so both the stop and the rewind are checked.
        transport.setDive(track, track.totalMin() + 1, edited);
        QVERIFY(!driver.isPlaying());
        QCOMPARE(board.t(), 0.0);

        // A window that stops being active stops the playback; hiding the strip does too.
        toggle->click();
        // The signal is emitted by hand, so the test does not depend on a window system that
        // really takes the focus away.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!driver.isPlaying());
        toggle->click();
        transport.hide();
        QVERIFY(!driver.isPlaying());

        // The first dive shown leaves the time where it stands.
        board.setT(4);
        VizuPlaybackTransport fresh(board.ui, driver);
        // A new strip has no earlier dive to compare with, so its first setDive must not be taken
        // for an edit and rewind the time to 0.
        fresh.setDive(track, track.totalMin(), input);
        QCOMPARE(board.t(), 4.0);
    }

    void transportWithReducedMotionSteps() {
        ScopedLanguage guard("en");
        Board board;
        VizuPlaybackDriver driver;
        const auto input = fx::ocLineWithStage();
        const VizuTrack track = trackOf(input);
        VizuPlaybackTransport transport(board.ui, driver);
        transport.setDive(track, track.totalMin(), input);
        transport.show();
        auto* toggle = named<QToolButton>(transport, "vizu.playback.toggle");
        toggle->click();
        QVERIFY(driver.isPlaying());
        // Switching during playback must stop it, because the toggle that could pause it is hidden
        // in this mode and the two step buttons take its place.
        transport.setReduceMotion(true);
        QVERIFY(!driver.isPlaying());
        QVERIFY(!toggle->isVisible());
        auto* back = named<QToolButton>(transport, "vizu.playback.step.back");
        auto* forward = named<QToolButton>(transport, "vizu.playback.step.forward");
        QVERIFY(back->isVisible() && forward->isVisible());
        QCOMPARE(back->accessibleName(), QString("\u22121 min"));
        board.setT(0);
        back->click();
        QCOMPARE(board.t(), 0.0);
        // Starting 0.3 before the end, a full minute forward would overshoot by 0.7, so the step
        // must land on the total. The step back from 0 above checks the other limit.
        board.setT(track.totalMin() - 0.3);
        forward->click();
        QCOMPARE(board.t(), track.totalMin());
        transport.setReduceMotion(false);
        QVERIFY(toggle->isVisible() && !back->isVisible());
    }

    void transportDepthNoteFollowsTheAssumption() {
        ScopedLanguage guard("en");
        struct Case {
            const char* name;
            std::optional<ostrakel::VizuDepthMode> mode;
            bool unknownDepth;
            bool shown;
        };
        const Case cases[] = {
            {"every depth known", std::nullopt, false, false},
            {"average of unknown depths", ostrakel::VizuDepthMode::avg, true, true},
            {"deepest of unknown depths", ostrakel::VizuDepthMode::max, true, true},
            {"depths by point", ostrakel::VizuDepthMode::points, true, false},
        };
        for (const auto& c : cases) {
            Board board;
            VizuPlaybackDriver driver;
            auto input = fx::comfortableLine();
            // The track is calculated before the input is edited, so each row has the same dive.
            // The note can then differ only because of the input handed to setDive.
            const VizuTrack track = trackOf(input);
            if (c.unknownDepth) {
                input.vizu.mutate().points[1].depthKnown = false;
            }
            if (c.mode) {
                input.vizu.mutate().depthAssumption =
                    ostrakel::VizuDepthAssumption{.mode = *c.mode, .depthM = 20.0};
            }
            VizuPlaybackTransport transport(board.ui, driver);
            transport.setDive(track, track.totalMin(), input);
            auto* note = named<QLabel>(transport, "vizu.playback.depthAssumption");
            // This strip is never shown, so isVisible() would be false for each row. isVisibleTo()
            // tells whether the note would appear once the strip does.
            QVERIFY2(note->isVisibleTo(&transport) == c.shown, c.name);
            // An average understates the deepest parts: it stands out in orange.
            const bool orange = note->palette().color(QPalette::WindowText) ==
                                VizuColours::orange.in(transport.palette());
            // An empty mode compares unequal to avg, so the first row expects no orange. The
            // deepest-depth row is the telling one: its note is shown, but not in orange.
            QVERIFY2(orange == (c.mode == ostrakel::VizuDepthMode::avg), c.name);
        }
    }

    void alertsFollowTheBoardTime() {
        ScopedLanguage guard("en");
        // Too little back gas for the line: the track turns, runs short and empties.
        const auto input = fx::ocLine(7, 200);
        const VizuTrack track = trackOf(input);
        std::optional<double> alertAt;
        // Finds the first half-minute at which the track reports an alert, so the test does not
        // hard-code a time that depends on the gas calculation. Steps of 0.5 are exact in binary
        // and do not drift.
        for (double t = 0; t <= track.totalMin(); t += 0.5) {
            if (!track.at(t).alerts.empty()) {
                alertAt = t;
                break;
            }
        }
        // A plan without any alert would leave nothing to test, so it fails here.
        QVERIFY(alertAt);
        Board board;
        VizuPlaybackDriver driver;
        VizuPlaybackTransport transport(board.ui, driver);
        transport.setDive(track, track.totalMin(), input);
        transport.show();
        auto* alerts = named<QWidget>(transport, "vizu.alerts.current");
        QVERIFY(alerts && !alerts->isVisible());
        // Moving the board time is the only action between the hidden and the visible check; the
        // strip has to follow the board by itself.
        board.setT(*alertAt);
        QVERIFY(alerts->isVisible());
        const auto state = track.at(*alertAt);
        // Each alert of the state must have a widget named after its kind. The widgets are looked
        // up inside the alerts area, so one elsewhere in the strip would not count.
        for (const auto& alert : state.alerts) {
            const QString name = "vizu.alert." + q(std::string(ostrakel::rawValue(alert.kind)));
            QVERIFY2(named<QWidget>(*alerts, name), qPrintable(name));
        }
        snapshot(transport, "vizu-playback-alerts-en");
    }

    void alertWords() {
        ScopedLanguage guard("en");
        VizuTrack::State state;
        VizuTrack::CylinderState stage;
        // Alerts refer to a cylinder by this index and not by its place in the list: the stage
        // sits at position 0 but is found as 2.
        stage.index = 2;
        stage.name = "S80";
        state.cylinders = {stage};
        using Kind = VizuTrack::AlertKind;
        struct Case {
            const char* name;
            Kind kind;
            std::int64_t cylinder;
            std::string expected;
        };
        // The kind decides whether a name is added: the turn alert points to cylinder 2, which is
        // in the state, and still gets no suffix. Cylinder 9 is not in the state, so its alert
        // keeps the bare words.
        const Case cases[] = {
            {"turn shows the gas words only", Kind::turn, 2,
             ostrakel::GasWords::text("ALERT_TURN_BAR")},
            {"way out short shows the gas words only", Kind::exitShort, -1,
             ostrakel::GasWords::text("ALERT_EXIT_BAR")},
            {"stage empty names the stage", Kind::stageEmpty, 2, "stage empty \u00B7 S80"},
            {"over-breathed names the stage", Kind::stageOverBreathed, 2,
             "stage over-breathed \u00B7 S80"},
            {"a cylinder missing from the state has no suffix", Kind::backEmpty, 9,
             "back gas empty"},
        };
        for (const auto& c : cases) {
            const VizuTrack::Alert alert{.kind = c.kind, .cylinder = c.cylinder};
            QVERIFY2(VizuPlaybackAlerts::alertText(alert, state) == c.expected, c.name);
        }
    }

    void gaugeValuesAtTimesOnAWorkedPlan() {
        ScopedLanguage guard("en");
        const auto input = fx::ocLineWithStage();
        const VizuTrack track = trackOf(input);
        const auto& plan = track.vizuPlan();
        // At the start the stage is carried, not breathed; the back gas never shows "carried".
        const auto start = track.at(0);
        bool sawCarried = false;
        bool sawLeft = false;
        bool sawBreathing = false;
        // Builds a fresh gauge for each shown cylinder at each whole minute and compares the
        // labels it holds with the state it was built from.
        for (double t = 0; t <= track.totalMin(); t += 1) {
            const auto state = track.at(t);
            for (const auto& c : track.shown(state)) {
                VizuCylinderGauge gauge(track, plan, c);
                const QString i = QString::number(c.index);
                // The pointer turns into a bool here: true when the gauge has that label at all.
                const bool carried = named<QLabel>(gauge, "vizu.gauge.carried." + i);
                const auto* left = named<QLabel>(gauge, "vizu.gauge.drop." + i);
                const bool breathing = named<QLabel>(gauge, "vizu.gauge.breathing." + i);
                QCOMPARE(breathing, c.breathing);
                QVERIFY(!(carried && c.role == VizuTrack::Role::back));
                QCOMPARE(bool(left), c.leftAt.has_value());
                if (left) {
                    QVERIFY(left->text().contains(q(plan.pointName(*c.leftAt))));
                }
                QCOMPARE(named<QLabel>(gauge, "vizu.gauge.bar." + i)->text(),
                         q(ostrakel::VizuTrackText::nowText(c)));
                // The fill is the present pressure as a share of the start pressure, held within
                // 0..1: 150 of 200 bar gives 0.75, and a negative pressure gives 0.
                const double expected = std::clamp(c.bar / c.startBar, 0.0, 1.0);
                QVERIFY(std::abs(gauge.fillFraction() - expected) < 1e-12);
                sawCarried |= carried;
                sawLeft |= bool(left);
                sawBreathing |= breathing;
            }
        }
        // Without these flags the loop could pass on a plan in which a cylinder was never carried,
        // left or breathed, and the label checks would have had nothing to catch.
        QVERIFY(sawCarried && sawLeft && sawBreathing);
        QVERIFY(!start.cylinders.empty());
    }

    void gaugeBadFillAndReserve() {
        ScopedLanguage guard("en");
        const auto input = fx::ocLine();
        const VizuTrack track = trackOf(input);
        const auto reserve = track.backReserveBar();
        QVERIFY(reserve && *reserve > 0);
        // The first cylinder shown at the start serves as the template; each row copies it and
        // changes only the two pressures. The role is checked next because the reserve applies to
        // back gas.
        const auto base = track.shown(track.at(0)).front();
        QCOMPARE(base.role, VizuTrack::Role::back);
        struct Case {
            const char* name;
            double bar;
            double startBar;
            bool bad;
            double fill;
            bool mark;
            bool startInLabel;
        };
        const double s = base.startBar;
        // The reserve itself is still good and 0.1 bar less is bad. At -3 bar the fill stays at 0
        // and the label drops its " / " part. With a start pressure of 0 there is nothing to
        // divide by, so the fill is 0 and the reserve has no place on the gauge.
        const Case cases[] = {
            {"full", s, s, false, 1, true, true},
            {"exactly at the reserve", *reserve, s, false, *reserve / s, true, true},
            {"just below the reserve", *reserve - 0.1, s, true, (*reserve - 0.1) / s, true, true},
            {"empty", 0, s, true, 0, true, true},
            {"short", -3, s, true, 0, true, false},
            {"no start pressure", 0, 0, true, 0, false, true},
        };
        for (const auto& c : cases) {
            auto cyl = base;
            cyl.bar = c.bar;
            cyl.startBar = c.startBar;
            VizuCylinderGauge gauge(track, track.vizuPlan(), cyl);
            QVERIFY2(gauge.bad() == c.bad, c.name);
            QVERIFY2(std::abs(gauge.fillFraction() - c.fill) < 1e-12, c.name);
            QVERIFY2(gauge.reserveFraction().has_value() == c.mark, c.name);
            // The mark's widget is checked along with the fraction, so the drawn gauge and the
            // reported value cannot disagree.
            QVERIFY2(bool(named<QWidget>(gauge, "vizu.gauge.reserve.back")) == c.mark, c.name);
            QVERIFY2(gauge.accessibleName().contains(" / ") == c.startInLabel, c.name);
        }
        // A cylinder breathed from and lying at a point shows both lines.
        auto both = base;
        both.breathing = true;
        both.leftAt = 2;
        VizuCylinderGauge bothGauge(track, track.vizuPlan(), both);
        QVERIFY(named<QLabel>(bothGauge, "vizu.gauge.breathing.0"));
        auto* left = named<QLabel>(bothGauge, "vizu.gauge.drop.0");
        QVERIFY(left);
        // The expected words come from the same text table and point name, so rewording the entry
        // does not break this check.
        QVERIFY(left->text().contains(
            q(VizuPlaybackText::text("LEFT_AT", track.vizuPlan().pointName(2)))));

        // A rebreather has no back reserve: its gauges carry no mark and turn red only empty.
        const auto ccr = fx::ccrLine();
        const VizuTrack ccrTrack = trackOf(ccr);
        QVERIFY(!ccrTrack.backReserveBar());
        for (const auto& c : ccrTrack.shown(ccrTrack.at(0))) {
            VizuCylinderGauge gauge(ccrTrack, ccrTrack.vizuPlan(), c);
            QVERIFY(!gauge.reserveFraction());
            // Empty means at most 1e-6 bar and not exactly 0, so a tiny remainder from rounding
            // still counts as empty.
            QCOMPARE(gauge.bad(), c.bar <= 1e-6);
        }
    }

    void gaugeOfAStageWaitingAtTheEntrance() {
        ScopedLanguage guard("en");
        auto input = fx::ocLineWithStage();
        auto cache = fx::stageOn(2, "P0");
        // With both flags off, this second stage is set to be breathed neither on the way in nor
        // on the way out, so it can lie at the entrance point P0 for the gauge to describe.
        cache.breatheIn = false;
        cache.breatheOut = false;
        input.vizu.mutate().stages = {fx::stageOn(1, "P1"), cache};
        const VizuTrack plain = trackOf(input);
        // The second track differs from the first only in the depth given to the last stage. The
        // first is already calculated and keeps its own result.
        input.vizu.mutate().stages.back().externalCacheDepthM = 6;
        const VizuTrack cached = trackOf(input);
        for (const VizuTrack* track : {&plain, &cached}) {
            bool sawEntry = false;
            for (double t = 0; t <= track->totalMin(); t += 0.5) {
                for (const auto& c : track->shown(track->at(t))) {
                    VizuCylinderGauge gauge(*track, track->vizuPlan(), c);
                    const QString i = QString::number(c.index);
                    auto* entry = named<QLabel>(gauge, "vizu.gauge.entry." + i);
                    // Being breathed takes precedence over waiting: a cylinder in use must not
                    // carry the entrance label, even where the helper would report it as waiting.
                    const bool waits = !c.breathing && VizuPlaybackText::waitsAtEntry(*track, c);
                    QCOMPARE(bool(entry), waits);
                    if (entry) {
                        sawEntry = true;
                        QVERIFY(!named<QLabel>(gauge, "vizu.gauge.breathing." + i));
                        QVERIFY(entry->text().contains(q(gauge.entryWords())));
                    }
                }
            }
            // Checked for each track separately, so one plan showing the label cannot hide its
            // absence in the other.
            QVERIFY(sawEntry);
        }
        const auto stage = plain.shown(plain.at(0)).at(2);
        // Without a cache depth the words stop at the entrance; with the 6 set above they end in
        // "at 6 m", without decimals.
        QCOMPARE(VizuCylinderGauge(plain, plain.vizuPlan(), stage).entryWords(),
                 std::string("waits at the entrance"));
        const auto cachedStage = cached.shown(cached.at(0)).at(2);
        QCOMPARE(VizuCylinderGauge(cached, cached.vizuPlan(), cachedStage).entryWords(),
                 std::string("waits at the entrance at 6 m"));
    }

    // Makes no comparison of its own: it builds and shows the strip and gauges together in two
    // languages, and saves pictures when a directory is set.
    void snapshots() {
        for (const char* language : {"en", "de"}) {
            ScopedLanguage guard(language);
            Board board;
            VizuPlaybackDriver driver;
            const auto input = fx::ocLineWithStage();
            const VizuTrack track = trackOf(input);
            // Declared after the board, driver and track, so it is destroyed before them, and it
            // takes with it the child widgets that were built on them.
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            auto* transport = new VizuPlaybackTransport(board.ui, driver, &window);
            transport->setDive(track, track.totalMin(), input);
            column->addWidget(transport);
            auto* row = new QHBoxLayout;
            // Two minutes after the turn. The gauges below are built from the track at this same
            // board time, so the strip and the gauges show one moment of the dive.
            board.setT(track.turnMin() + 2);
            for (const auto& c : track.shown(track.at(board.t()))) {
                row->addWidget(new VizuCylinderGauge(track, track.vizuPlan(), c, &window));
            }
            row->addStretch(1);
            // The row was created without a parent; adding it here hands its ownership to the
            // column layout.
            column->addLayout(row);
            window.resize(560, 260);
            window.show();
            snapshot(window, QString("vizu-playback-%1").arg(language));
        }
    }
};

TREVANOR_QT_MAIN(VizuPlaybackTest)
} // namespace trevanor::tests::vizu_playback_test
#include "vizu_playback_test.moc"
