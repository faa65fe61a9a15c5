// The entry drop field: reading typed depths, applying and clearing through the wizard's edit,
// refusing bad input, and keeping typed text until the stored depth changes.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_entry_drop_field.hpp"

#include "trevanor/controls/vizu_colours.hpp"
#include "trevanor/state/vizu_wizard_context.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/cave/edit/vizu_entry_drop_edit.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace trevanor::tests::vizu_entry_drop_field_test {

using namespace trevanor;
using namespace ostrakel::testing;
using ostrakel::PlanInput;

namespace {

/// Back gas 1; stages at the 9 m deep entry: 2 oxygen (switch 1.6 bar: cache 3 to 6 m),
/// 3 oxygen switched at 1.25 bar (no cache depth possible).
PlanInput dropInput() {
    PlanInput input = inputOf({cylinderOf(1, ostrakel::GasRole::bottom),
                               cylinderOf(2, ostrakel::GasRole::deco, ostrakel::Gas::oxygen, 7),
                               cylinderOf(3, ostrakel::GasRole::deco, ostrakel::Gas::oxygen, 7)},
                              *caveInput({{0, 9}, {100, 20}, {200, 25}}).vizu);
    input.env = ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt);
    // Index 1 is cylinder 2, since the list counts from 0. Pure oxygen reaches 1.6 bar where the
    // ambient pressure is 1.6 bar, at about 6 m, which is the deep end of the range.
    input.cylinders[1].switchPpO2 = 1.6;
    // Oxygen at 1.25 bar ends at about 2.5 m, shallower than the 3 m shallow end, so no depth is
    // left between the two bounds.
    input.cylinders[2].switchPpO2 = 1.25;
    // The order matters: stage 0 is the cylinder with a range, stage 1 the one without, and Host
    // picks between them by this index.
    input.vizu.mutate().stages = {stageOn(2, "P0"), stageOn(3, "P0")};
    return input;
}

/// The field inside a wizard whose edit applies to the plan and shows the field the result.
struct Host {
    // The plan the tests read. The edit replaces this member and not context.input, so checks must
    // look here.
    PlanInput input = dropInput();
    std::size_t stage = 0;
    VizuWizardContext context{.input = input};
    std::unique_ptr<VizuEntryDropField> field;
    int edits = 0;

    // `which` must be 0 or 1, as dropInput() builds two stages. Without a stored depth the stage
    // starts with none of its own.
    explicit Host(std::optional<double> stored = std::nullopt, std::size_t which = 0)
        : stage(which) {
        input.vizu.mutate().stages[stage].externalCacheDepthM = stored;
        // Captures this, so a Host has to stay where it was built. The field pointer is still
        // empty until make_unique returns, so the edit may run only after construction.
        context.edit = [this](const VizuWizardContext::Transform& transform) {
            ++edits;
            input = transform(input);
            // The stage is looked up again in the new plan, because a reference taken before the
            // assignment would belong to the old one.
            field->setPlan(input, input.vizu->stages[stage]);
        };
        // The 7 ends up as the suffix of the object names looked up below. It is neither the stage
        // index nor the cylinder id.
        field =
            std::make_unique<VizuEntryDropField>(input, input.vizu->stages[stage], 7, context.edit);
        field->show();
    }

    std::optional<double> stored() const { return input.vizu->stages[stage].externalCacheDepthM; }
    QLineEdit* depth() const {
        return field->findChild<QLineEdit*>("vizu.stage.entryDrop.depth.7");
    }
    QPushButton* apply() const {
        return field->findChild<QPushButton*>("vizu.stage.entryDrop.apply.7");
    }
    QLabel* hint() const { return field->findChild<QLabel*>("vizu.stage.entryDrop.hint.7"); }
    QLabel* error() const { return field->findChild<QLabel*>("vizu.stage.entryDrop.error.7"); }

    // Clears first because key clicks go in at the cursor: with "5" still there, "4,5" would read
    // "54,5". Real key events are used so the text takes the same way as a user's typing.
    void type(const QString& text) {
        depth()->clear();
        QTest::keyClicks(depth(), text);
    }
    // The expected red is resolved from the hint's own palette, so the comparison needs no fixed
    // colour value.
    bool hintRed() const {
        return hint()->palette().color(QPalette::WindowText) ==
               VizuColours::red.in(hint()->palette());
    }
};

} // namespace

// Qt Test runs the private slots as tests and fills a test's rows from the slot of the same name
// ending in _data. Each test builds its own Host, so no plan carries over.
class VizuEntryDropFieldTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test and every data row. The language is global and decides the decimal
    // sign, so "4.5" is expected as long as no test changes it.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void emptyStoredDepthShowsTheRange() {
        Host host;
        QCOMPARE(host.field->objectName(), QStringLiteral("vizu.stage.entryDrop.7"));
        QCOMPARE(host.depth()->text(), QString());
        QCOMPARE(host.depth()->placeholderText(), QStringLiteral("3 m\u20136 m"));
        // Empty text is valid input, meaning no depth of its own, so it can be applied.
        QVERIFY(host.apply()->isEnabled());
        QVERIFY(!host.hintRed());
        QVERIFY(!host.error()->isVisibleTo(host.field.get()));
    }

    // Three outcomes are covered: taken quietly, taken with a warning, and refused. The refused
    // rows end early in the test, so their last three columns are not read.
    void typedTextIsReadCheckedAndApplied_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("red");
        QTest::addColumn<double>("stored"); // -1: cleared; only when enabled
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("error");
        QTest::newRow("decimal comma") << "4,5" << true << false << 4.5 << "4.5" << false;
        // A comma is read as the decimal sign whatever the language, while the text shown
        // afterwards follows English.
        QTest::newRow("padded with spaces and tabs")
            << " \t4.53\t " << true << false << 4.5 << "4.5" << false;
        QTest::newRow("spaces only clear") << "   " << true << false << -1.0 << "" << false;
        QTest::newRow("lowest bound") << "3" << true << false << 3.0 << "3" << false;
        // Outside 3 to 6 m is a warning and not a refusal: the hint turns red while typing, yet
        // 6.1 is stored and the error appears afterwards.
        QTest::newRow("just outside the range") << "6.1" << true << true << 6.1 << "6.1" << true;
        QTest::newRow("zero") << "0" << false << true << 0.0 << "" << false;
        QTest::newRow("negative") << "-4" << false << true << 0.0 << "" << false;
        QTest::newRow("no number") << "4m" << false << true << 0.0 << "" << false;
        QTest::newRow("not finite") << "inf" << false << true << 0.0 << "" << false;
    }

    void typedTextIsReadCheckedAndApplied() {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        QFETCH(bool, red);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(bool, error);
        // Starts from 5 m, a depth no row enters, so both a change and a refusal can be told apart
        // from the start.
        Host host(5.0);
        QCOMPARE(host.depth()->text(), QStringLiteral("5"));
        host.type(typed);
        QCOMPARE(host.apply()->isEnabled(), enabled);
        QCOMPARE(host.hintRed(), red);
        if (!enabled) {
            QCOMPARE(host.stored(), std::optional<double>(5.0));
            return;
        }
        // click() gives the button no focus by itself, so the focus check below is about what
        // applying does.
        host.depth()->setFocus();
        host.apply()->click();
        QCOMPARE(host.edits, 1);
        // Turns the -1 of the table back into an empty optional: the spaces-only row must remove
        // the 5 m and not store a number.
        QCOMPARE(host.stored(), stored < 0 ? std::nullopt : std::optional<double>(stored));
        QCOMPARE(host.depth()->text(), shown);
        QVERIFY(!host.depth()->hasFocus());
        QCOMPARE(host.error()->isVisibleTo(host.field.get()), error);
        if (error) {
            QVERIFY(host.error()->text().startsWith(QStringLiteral("\u26A0 ")));
        }
    }

    void storedDepthInImperialUnits_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        // 6 m is 19.685 ft, shown with one decimal as 19.7 and in German with a comma.
        QTest::newRow("en") << "en"
                            << "19.7";
        QTest::newRow("de") << "de"
                            << "19,7";
    }

    void storedDepthInImperialUnits() {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        // Units and language are set before the Host, so the field is built under them and
        // destroyed before they go.
        ostrakel::tests::ScopedUnits units(ostrakel::UnitSystem::imperial);
        ostrakel::tests::ScopedLanguage scoped(language.toStdString());
        Host host(6.0);
        QCOMPARE(host.depth()->text(), shown);
        // The shown text reads back as the same depth within the rounding.
        host.apply()->click();
        // 19.7 ft is 6.0046 m, about 0.005 m off, so applying the untouched text must not shift
        // the depth noticeably.
        QVERIFY(std::abs(*host.stored() - 6.0) < 0.05);
    }

    void halfTypedTextStaysUntilTheStoredDepthChanges() {
        Host host(5.0);
        host.type("4,");
        // Hands over the same 5 m again. A redraw with an unchanged depth must leave "4," alone,
        // or typing would be cut off by any other change to the plan.
        host.field->setPlan(host.input, host.input.vizu->stages[0]);
        host.field->hide();
        host.field->show();
        QCOMPARE(host.depth()->text(), QStringLiteral("4,"));
        // Goes round the field's own edit, like a change made elsewhere. The new 4 m differs from
        // the 5 m last shown, so it replaces the typed text.
        auto changed = ostrakel::VizuEntryDropEdit::set(host.input,
                                                        host.input.vizu->stages[0].cylinderId, 4.0);
        host.input = changed;
        host.field->setPlan(host.input, host.input.vizu->stages[0]);
        QCOMPARE(host.depth()->text(), QStringLiteral("4"));
    }

    void stageWithoutCacheDepthDrawsNothing() {
        // Stage 1 is the oxygen at 1.25 bar. Its controls still exist as children, so the checks
        // ask whether they are hidden and not whether they are missing.
        Host host(std::nullopt, 1);
        QVERIFY(!host.depth()->isVisibleTo(host.field.get()));
        QVERIFY(!host.apply()->isVisibleTo(host.field.get()));
        QVERIFY(!host.hint()->isVisibleTo(host.field.get()));
    }
};

TREVANOR_QT_MAIN(VizuEntryDropFieldTest)
} // namespace trevanor::tests::vizu_entry_drop_field_test
#include "vizu_entry_drop_field_test.moc"
