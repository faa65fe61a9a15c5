// The recreational planner's record: its tolerant reading rules, the density field, the
// bottom-time basis, what start-up accepts, and the series calculation.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/rec_calculation.hpp"
#include "trevanor/state/rec_state.hpp"

#include "ostrakel/util/json_errors.hpp"
#include "ostrakel/util/settings.hpp"

#include <nlohmann/json.hpp>

#include <QtTest>

namespace trevanor::tests::rec_state_test {

using namespace trevanor;
using nlohmann::json;

namespace {

// Text that is not JSON at all fails in the parser with the library's own exception, not a
// DecodingError. The cases below must therefore be well-formed JSON with unsuitable contents.
RecState read(const std::string& text) {
    return recStateFromJson(json::parse(text));
}

} // namespace

class RecStateTest : public QObject {
    Q_OBJECT

private slots:
    // A bad bottom factor costs only that field, and the rest of the record still reads. The other
    // bad values in the table refuse the whole record. The factors 0.5 and 4.0 are kept while 0.3
    // and 5 are dropped, and a missing gfHigh becomes 70. In unreadable rows the last two columns
    // are not compared.
    void readingRules() {
        struct Case {
            const char* name;
            std::string json;
            bool readable;
            std::optional<double> bottomFactor;
            std::int64_t gfHigh;
        } cases[] = {
            {"factor 0.3 dropped", R"({"sacBottomFactor":0.3})", true, std::nullopt, 70},
            {"factor 5 dropped", R"({"sacBottomFactor":5})", true, std::nullopt, 70},
            {"factor 4.0 kept", R"({"sacBottomFactor":4.0})", true, 4.0, 70},
            {"factor 0.5 kept", R"({"sacBottomFactor":0.5})", true, 0.5, 70},
            {"factor of another kind dropped", R"({"sacBottomFactor":"2"})", true, std::nullopt,
             70},
            {"gfHigh missing", R"({"gfLow":40})", true, std::nullopt, 70},
            {"gfHigh written with a fraction", R"({"gfHigh":85.0})", true, std::nullopt, 85},
            {"gfHigh as text", R"({"gfHigh":"70"})", false, std::nullopt, 0},
            {"gfHigh with a real fraction", R"({"gfHigh":70.5})", false, std::nullopt, 0},
            {"fresh as number", R"({"fresh":1})", false, std::nullopt, 0},
            {"density as text", R"({"waterDensity":"1.02"})", false, std::nullopt, 0},
            {"dive without interval",
             R"({"dives":[{"id":"8A0C4B4E-6F0A-4F5C-9D38-6C5F8E5B2A11","depthM":18,"durationMin":30}]})",
             false, std::nullopt, 0},
            {"dive with a bad id",
             R"({"dives":[{"id":"x","depthM":18,"durationMin":30,"surfaceIntervalMin":60}]})",
             false, std::nullopt, 0},
        };
        for (const auto& c : cases) {
            try {
                const auto state = read(c.json);
                // Fails a row that should have been refused but was read. The catch below does the
                // reverse, and any other type of exception fails the test.
                QVERIFY2(c.readable, c.name);
                QVERIFY2(state.sacBottomFactor == c.bottomFactor, c.name);
                QVERIFY2(state.gfHigh == c.gfHigh, c.name);
            } catch (const ostrakel::DecodingError&) {
                QVERIFY2(!c.readable, c.name);
            }
        }
    }

    // One dive is left at its defaults and one is filled in, so both go through the round trip.
    // Optional fields that are not set are left out when written, not written as null.
    void writtenStateReadsBackTheSame() {
        RecState state;
        state.gasO2 = 32;
        state.dives = {RecDive{}, RecDive{ostrakel::Uuid::random(), 12, 40, 90}};
        state.waterDensity = 1.02;
        state.timeBasis = "bottom";
        state.descentRate = 20;
        state.sacDecoFactor = 2;
        QCOMPARE(recStateFromJson(toJson(state)), state);
        const auto plain = toJson(RecState{});
        QVERIFY(!plain.contains("waterDensity") && !plain.contains("timeBasis"));

        state.cylinderL = std::numeric_limits<double>::infinity();
        // JSON has no infinity, and the library would write null in its place. Refusing to encode
        // keeps a value from being lost without notice.
        QVERIFY_THROWS_EXCEPTION(ostrakel::EncodingError, toJson(state));
    }

    void densityField() {
        RecState state;
        // A density of 1.2 is not used: the field shows 1.03, or 1.00 once fresh is set, and the
        // environment gets no density.
        state.waterDensity = 1.2;
        QCOMPARE(state.densityForField(), 1.03);
        QVERIFY(!state.env().density());
        state.fresh = true;
        QCOMPARE(state.densityForField(), 1.00);

        // The typed value is rounded to three places before fresh is decided. 1.0094 becomes 1.009
        // and stays fresh, while 1.0096 becomes 1.010 and turns fresh off.
        state.setDensityForField(1.0094);
        QCOMPARE(*state.waterDensity, 1.009);
        QVERIFY(state.fresh);
        state.setDensityForField(1.0096);
        QCOMPARE(*state.waterDensity, 1.010);
        QVERIFY(!state.fresh);
        QCOMPARE(state.densityForField(), 1.010);
    }

    void bottomTimeBasisAddsTheDescent() {
        RecState state;
        state.dives = {RecDive{ostrakel::Uuid::random(), 18, 30, 60}};
        state.timeBasis = "bottom";
        state.descentRate = 20;
        // At 20 m a minute the descent to 18 m takes 18 / 20 = 0.9 minutes, added to the 30 typed.
        // At the rate of 40 below nothing is added, although 18 / 40 would be 0.45.
        QCOMPARE(recPlanInput(state, 0, std::nullopt).levels.front().durationMin, 30.9);
        state.descentRate = 40;
        QCOMPARE(recPlanInput(state, 0, std::nullopt).levels.front().durationMin, 30.0);
    }

    // With no settings stored the basis is "bottom". The text "0" leaves the basis unset, which is
    // not the same as an empty text.
    void firstStateFollowsTheDefaults() {
        ostrakel::MemorySettings defaults;
        auto first = RecState::first(defaults);
        QCOMPARE(first.timeBasis.value_or(""), std::string("bottom"));
        QCOMPARE(first.cylinderL, 12.0);
        defaults.setText("recBottomTime", "0");
        first = RecState::first(defaults);
        QVERIFY(!first.timeBasis);
    }

    void seriesCalculation() {
        RecState state;
        state.dives = {RecDive{ostrakel::Uuid::random(), 18, 30, 60},
                       RecDive{ostrakel::Uuid::random(), 18, 30, 30}};
        state.timeBasis = "bottom";
        state.descentRate = 20;
        const auto out = calculateRec(state, {}, ostrakel::UnitSystem::metric);
        QCOMPARE(out.results.size(), std::size_t{2});
        QVERIFY(!out.results[0].error && !out.results[1].error);
        // Nothing comes before the first dive, so it has no least interval.
        QVERIFY(!out.minIntervals[0]);
        // The interval search takes the typed 30 minutes, not the 30.9 of the level.
        QVERIFY(out.minIntervals[1].has_value());
        // Both dives have the same depth and time; the second has a shorter limit because the
        // first still counts after a 30-minute interval.
        QVERIFY(out.ndls[0] > out.ndls[1]);
        QVERIFY(out.table.contains("18-32"));
        // The keys join depth and oxygen percentage. At 40 m the pressure is about 5 bar, and 40
        // percent of that is 2.0.
        QVERIFY(!out.table.contains("40-40")); // beyond ppO2 1.4
        QVERIFY(!out.nextTable.empty());
        QVERIFY(out.nextTable.at("18-21") <= out.table.at("18-21"));

        RecState none = state;
        none.dives.clear();
        const auto empty = calculateRec(none, {}, ostrakel::UnitSystem::metric);
        QVERIFY(empty.results.empty() && empty.ndls.empty() && empty.gasMax.empty());
        // The plain table does not depend on any dive. The table for a following dive needs a
        // series to follow, so it stays empty.
        QVERIFY(!empty.table.empty());
        QVERIFY(empty.nextTable.empty());

        // A first dive that cannot be planned: every later dive shows the same failure.
        RecState failing = state;
        // The third dive has default values, so its failure can only be carried over from the
        // first.
        failing.dives.front().depthM = -5;
        failing.dives.push_back(RecDive{});
        const auto failed = calculateRec(failing, {}, ostrakel::UnitSystem::metric);
        QVERIFY(failed.results[0].error);
        QCOMPARE(failed.results[1].error, failed.results[0].error);
        QCOMPARE(failed.results[2].error, failed.results[0].error);
        QCOMPARE(failed.ndls, (std::vector<std::int64_t>{0, 0, 0}));
        QVERIFY(failed.nextTable.empty());
    }

    void startUpAcceptance() {
        RecState state;
        QVERIFY(isAcceptable(state));
        // Exactly the greatest number of dives is accepted; one more is refused.
        state.dives.assign(RecState::maxDives, RecDive{});
        QVERIFY(isAcceptable(state));
        state.dives.push_back(RecDive{});
        QVERIFY(!isAcceptable(state));
        state.dives = {RecDive{}, RecDive{ostrakel::Uuid::random(), 18, 30, 525'601}};
        QVERIFY(!isAcceptable(state));
        state.dives.back().surfaceIntervalMin = std::numeric_limits<double>::infinity();
        QVERIFY(!isAcceptable(state));
        // The interval goes back to an accepted value so that the depth alone decides the next
        // check. NaN fails every ordered comparison, so a test written only as "too small or too
        // large" would let it pass.
        state.dives.back().surfaceIntervalMin = 60;
        state.dives.back().depthM = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!isAcceptable(state));
    }
};

TREVANOR_QT_MAIN(RecStateTest)
} // namespace trevanor::tests::rec_state_test
#include "rec_state_test.moc"
