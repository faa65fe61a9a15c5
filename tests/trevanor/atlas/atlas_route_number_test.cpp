// The route builder's number field, origin picker and bad-field record: showing values in the
// user's units, reporting edits, keeping invalid texts, and which origins are offered.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/atlas/atlas_origin_picker.hpp"
#include "trevanor/atlas/atlas_route_bad_fields.hpp"
#include "trevanor/atlas/atlas_route_number.hpp"
#include "trevanor/atlas/atlas_segments.hpp"

#include "tests/support/scoped_globals.hpp"

#include "ostrakel/caveplan/vizu_atlas_route_problems.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include <limits>

namespace trevanor::tests::atlas_route_number_test {

using namespace trevanor;
using ostrakel::UnitQuantity;
using ostrakel::VizuValueOrigin;

namespace {

// Keeps the reported values in order. An unknown value is stored as an empty entry, so a field
// that reported "unknown" can be told from one that reported nothing. The function from fn()
// captures this, so the Recorder is declared before the field that calls it.
struct Recorder {
    std::vector<std::optional<double>> values;
    std::function<void(std::optional<double>)> fn() {
        return [this](std::optional<double> v) { values.push_back(v); };
    }
};

// Expected texts come from the same table by key, so a new wording does not break these tests.
QString key(const char* name) {
    return QString::fromStdString(ostrakel::VizuAtlasRoutes::text(name));
}

} // namespace

class AtlasRouteNumberTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void valuesShowAsWholeNumbersOrUpToTwoDecimals() {
        struct Case {
            const char* name;
            std::optional<double> value;
            std::optional<UnitQuantity> quantity;
            ostrakel::UnitSystem units;
            const char* shown;
        };
        // Two decimals are kept and trailing zeros dropped: 2.346 gives 2.35, while 2.999 rounds
        // to 3.00 and shows as 3. A value that rounds to zero loses its minus sign, so -0.001 is
        // "0". Stored values are metric: 3.048 m / 0.3048 gives 10 ft, but without a quantity
        // nothing is converted and the same number shows as 3.05. 1e300 does not fit a 64-bit
        // integer, so whole numbers of that size need another way to be written.
        const Case cases[] = {
            {"whole", 3.0, std::nullopt, ostrakel::UnitSystem::metric, "3"},
            {"half", 2.5, std::nullopt, ostrakel::UnitSystem::metric, "2.5"},
            {"rounded", 2.346, std::nullopt, ostrakel::UnitSystem::metric, "2.35"},
            {"almost whole", 2.999, std::nullopt, ostrakel::UnitSystem::metric, "3"},
            {"negative whole", -3.0, std::nullopt, ostrakel::UnitSystem::metric, "-3"},
            {"tiny negative", -0.001, std::nullopt, ostrakel::UnitSystem::metric, "0"},
            {"absent", std::nullopt, UnitQuantity::depth, ostrakel::UnitSystem::metric, ""},
            {"metres stay metres", 12.0, UnitQuantity::depth, ostrakel::UnitSystem::metric, "12"},
            {"metres in feet", 3.048, UnitQuantity::depth, ostrakel::UnitSystem::imperial, "10"},
            {"no quantity in feet", 3.048, std::nullopt, ostrakel::UnitSystem::imperial, "3.05"},
            {"beyond 64 bits", 1e300, std::nullopt, ostrakel::UnitSystem::metric, "1e+300"},
        };
        for (const auto& c : cases) {
            // The unit system is a global setting, so it is set per row, inside the loop.
            const ostrakel::tests::ScopedUnits units(c.units);
            QCOMPARE(QString::fromStdString(AtlasRouteNumbers::shown(c.value, c.quantity)),
                     QString::fromLatin1(c.shown));
        }
    }

    void editsAreParsedWithADecimalComma() {
        struct Case {
            const char* text;
            bool empty;
            std::optional<double> value;
        };
        // empty separates a cleared field from one that cannot be read, since both have no value.
        // Blanks around the text are dropped and the comma counts as the decimal point, so " 12,5
        // " is 12.5, while a second comma makes the text unreadable. 1e400 is beyond the range of
        // a double, and "inf" and "nan" are refused although common number parsers accept them. A
        // leading plus is allowed.
        const Case cases[] = {
            {" 12,5 ", false, 12.5},         {"\t7\t", false, 7.0},
            {"", true, std::nullopt},        {"  ", true, std::nullopt},
            {"12,5,3", false, std::nullopt}, {"1e400", false, std::nullopt},
            {"inf", false, std::nullopt},    {"nan", false, std::nullopt},
            {"abc", false, std::nullopt},    {"+4", false, 4.0},
        };
        for (const auto& c : cases) {
            const auto p = AtlasRouteNumbers::parsed(c.text);
            QVERIFY2(p.empty == c.empty, c.text);
            QVERIFY2(p.value == c.value, c.text);
        }
    }

    void fieldReportsMetricValuesAndKeepsInvalidTexts() {
        // Feet make the shown number differ from the reported one, so a missing conversion in
        // either direction is caught.
        const ostrakel::tests::ScopedUnits feet(ostrakel::UnitSystem::imperial);
        AtlasRouteBadFields fields;
        Recorder got;
        // The field has two names: the object name, from which the caption and error labels derive
        // theirs, and the key "s1/depth", under which its bad text is kept.
        AtlasRouteNumber field({"Depth", 3.048, UnitQuantity::depth, std::nullopt,
                                "atlas-route-depth-0", std::string("s1/depth")},
                               &fields, got.fn());
        auto* edit = field.findChild<QLineEdit*>("atlas-route-depth-0");
        QVERIFY(edit);
        QCOMPARE(edit->text(), QStringLiteral("10"));
        QVERIFY(got.values.empty()); // showing the field is no edit
        QCOMPARE(field.findChild<QLabel*>("atlas-route-depth-0-caption")->text(),
                 QStringLiteral("Depth, ft"));

        // setText makes QLineEdit emit textChanged but not textEdited, so this test relies on the
        // field reacting to textChanged.
        edit->setText(" 12,5 ");
        QCOMPARE(got.values.size(), std::size_t{1});
        QVERIFY(got.values[0]);
        // 12.5 ft * 0.3048 is 3.81 m. The small tolerance allows for floating-point rounding.
        QVERIFY(std::abs(*got.values[0] - 12.5 * 0.3048) < 1e-9);

        // Text that does not read leaves the value unknown rather than the one read before it.
        edit->setText("12,5,3");
        QCOMPARE(got.values.size(), std::size_t{2});
        QVERIFY(!got.values[1]);
        QVERIFY(fields.find("s1/depth"));
        QCOMPARE(*fields.find("s1/depth"), std::string("12,5,3"));
        QVERIFY(field.bad());
        auto* invalid = field.findChild<QLabel*>("atlas-route-depth-0-invalid");
        // isHidden reads the label's own state. isVisible would be false here in any case, because
        // the field itself is never shown.
        QVERIFY(invalid && !invalid->isHidden());
        QCOMPARE(invalid->text(), key("INVALID_NUMBER"));
        QCOMPARE(edit->palette().color(QPalette::Text), QColor(0xc6, 0x28, 0x28));

        // Clearing the field also reports an unknown value, but it is no error: the kept text is
        // removed, the error label goes and the placeholder says the value is unknown.
        edit->setText("");
        QCOMPARE(got.values.size(), std::size_t{3});
        QVERIFY(!got.values[2]);
        QVERIFY(fields.empty());
        QVERIFY(invalid->isHidden());
        QCOMPARE(edit->placeholderText(), key("UNKNOWN_VALUE"));
    }

    void aFieldShowsItsKeptInvalidTextWhenItReappears() {
        AtlasRouteBadFields fields;
        // The bad text is recorded before the field exists, as when a field is built anew. It has
        // to win over the value 5.0 passed in, or the user's typing would be lost.
        fields.set("atlas-route-entry-depth", "1..2");
        Recorder got;
        AtlasRouteNumber field({"Entry", 5.0, UnitQuantity::depth, std::nullopt,
                                "atlas-route-entry-depth", std::nullopt},
                               &fields, got.fn());
        // Without a key of its own the field falls back to its object name, which is how it finds
        // the text set above.
        QCOMPARE(field.fieldKey(), std::string("atlas-route-entry-depth"));
        QCOMPARE(field.edit()->text(), QStringLiteral("1..2"));
        QVERIFY(field.bad());
        QVERIFY(got.values.empty());
    }

    void originPickerOffersSourceOnlyWithAPlan() {
        // Shared by all the pickers below. The single entry expected at the end therefore also
        // proves that building a picker never counts as a pick.
        std::vector<VizuValueOrigin> picked;
        // No value means there is no origin to choose: the picker shows a line of text and hides
        // its segments, even though a plan exists.
        AtlasOriginPicker unknown(std::nullopt, VizuValueOrigin::unknown, true, "origin",
                                  [&](VizuValueOrigin o) { picked.push_back(o); });
        auto* line = unknown.findChild<QLabel*>("origin-unknown");
        QVERIFY(line && !line->isHidden());
        QCOMPARE(line->text(), key("ORIGIN") + ": " + key("ORIGIN_UNKNOWN"));
        QVERIFY(unknown.segments()->isHidden());

        struct Case {
            const char* name;
            VizuValueOrigin origin;
            bool hasPlan;
            std::vector<int> offered;
            std::optional<int> on;
        };
        // Segments are identified by int, so the origins are cast once here for the comparisons.
        const int source = static_cast<int>(VizuValueOrigin::source);
        const int user = static_cast<int>(VizuValueOrigin::user);
        const int demo = static_cast<int>(VizuValueOrigin::demo);
        // Without a plan, source is left out unless it is already the value's origin; otherwise
        // the current choice would have no segment to show it. A value of unknown origin gets all
        // three segments with none switched on.
        const Case cases[] = {
            {"no plan, user", VizuValueOrigin::user, false, {user, demo}, user},
            {"no plan, already source",
             VizuValueOrigin::source,
             false,
             {source, user, demo},
             source},
            {"plan", VizuValueOrigin::demo, true, {source, user, demo}, demo},
            {"unknown origin of a value",
             VizuValueOrigin::unknown,
             true,
             {source, user, demo},
             std::nullopt},
        };
        for (const auto& c : cases) {
            AtlasOriginPicker picker(4.0, c.origin, c.hasPlan, "origin",
                                     [&](VizuValueOrigin o) { picked.push_back(o); });
            QVERIFY2(picker.findChild<QLabel*>("origin-unknown")->isHidden(), c.name);
            std::vector<int> offered;
            for (const auto& option : picker.segments()->options()) {
                offered.push_back(option.second);
            }
            QVERIFY2(offered == c.offered, c.name);
            QVERIFY2(picker.segments()->selection() == c.on, c.name);
            for (const int value : c.offered) {
                // An empty optional equals no int, so for the row without a selection this demands
                // that every segment is off.
                QVERIFY2(picker.segments()->segment(value)->isChecked() == (c.on == value), c.name);
            }
        }
        AtlasOriginPicker picker(4.0, VizuValueOrigin::user, false, "origin",
                                 [&](VizuValueOrigin o) { picked.push_back(o); });
        picker.segments()->segment(demo)->click();
        QCOMPARE(picked, std::vector<VizuValueOrigin>{VizuValueOrigin::demo});
        // The host decides: until it shows the new origin, the old one stays on.
        QVERIFY(picker.segments()->segment(user)->isChecked());
        // A checkable Qt button switches itself on when clicked, so the picker has to prevent or
        // undo that for this to hold.
        QVERIFY(!picker.segments()->segment(demo)->isChecked());
    }
};

TREVANOR_QT_MAIN(AtlasRouteNumberTest)
} // namespace trevanor::tests::atlas_route_number_test
#include "atlas_route_number_test.moc"
