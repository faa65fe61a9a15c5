// The weighting card in the result pane: its figures in both unit systems, the settings it
// writes, the suit section, taking a weight into the plan and into the dive log.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/weights/cyl_decimal_field.hpp"
#include "trevanor/planner/weights/cyl_ui.hpp"
#include "trevanor/planner/weights/weights_card.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/gas/cylinder_text.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace trevanor::tests::weights_card_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The folder is made under the current directory. mkpath() also succeeds when it is already there,
// so repeated runs write into the same place.
QString snapshotDir() {
    const QString dir = QDir::currentPath() + "/weights_card_snapshots";
    QDir().mkpath(dir);
    return dir;
}

/// The sample plan with every cylinder a catalogue model, so the advice has figures.
ostrakel::PlanInput describedPlan() {
    auto plan = ostrakel::PlanInput::sampleTech();
    for (auto& c : plan.cylinders) {
        // Only the model is named; the other fields of the body keep their defaults. Any body the
        // sample had is replaced as a whole.
        c.body = ostrakel::CylinderBody{.modelId = "fab-10-232"};
    }
    return plan;
}

/// A state over a described plan; with `logged`, the plan was logged once with 6 kg.
struct Fixture {
    // The order of these members matters: the session is built from the folders and the pane from
    // the session's store. Destruction runs the other way, so the pane goes first, while the store
    // it refers to still exists.
    Folders folders;
    Session session{folders};
    std::unique_ptr<TechResults> pane;

    explicit Fixture(bool logged = false) {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        // The plan is calculated before a dive is logged from it and before the pane is built, so
        // both start from a finished result.
        session->setTech(describedPlan());
        QVERIFY(session.settled());
        if (logged) {
            // Logged straight away, as with the log switch off.
            session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
            session->diveLog().addLogFromPlan(6);
            // Removing the key, rather than setting it to true, puts the switch back to its
            // default, which the draft test further down relies on.
            session->defaults().remove(ostrakel::Fix181Gate::logKey);
        }
        pane = std::make_unique<TechResults>(*session.store);
        pane->resize(900, 1400);
        pane->show();
    }
    /// Waits for the calculation a change started; the pane shows its summary only after it.
    void settle() const {
        QVERIFY(session.settled());
        settleLayouts();
    }
    // The card is looked up at each call and not kept, so a test sees the one now in the pane. The
    // result is null if there is none, and find() and field() need it to exist.
    WeightsCard* card() const { return pane->findChild<WeightsCard*>("cylw"); }
    template <class W> W* find(const char* name) const { return card()->findChild<W*>(name); }
    QLineEdit* field(const char* name) const { return find<CylDecimalField>(name)->edit(); }
    // -1 stands for a key that is not set. The settings tested here are zero or more, so a stored
    // 0 can be told from no value.
    double setting(std::string_view key) const {
        return session.defaults->doubleValue(key).value_or(-1);
    }
    // The old text is deleted first and the new one arrives key by key, so the field judges every
    // beginning of it: "60" is taken as 6 and then as 60. Where a longer text is out of range, the
    // last beginning in range stays in the setting.
    void type(QLineEdit* edit, const QString& text) const {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Returns null both when no such dialog exists under the card and when it is there but hidden.
    // The click must not wait for the dialog to close, as the caller fills it in afterwards.
    QDialog* prompt(const char* button, const char* name) const {
        find<QPushButton>(button)->click();
        auto* dialog = card()->findChild<QDialog*>(name);
        return dialog && dialog->isVisible() ? dialog : nullptr;
    }
};

} // namespace

class WeightsCardTest : public QObject {
    Q_OBJECT

private slots:
    // Units and language are shared by the whole process. Qt Test runs this after a failed test
    // too, so one that stopped halfway leaves nothing behind for the next.
    void cleanup() {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void typedNumbersAndImperialTexts() {
        struct Parsed {
            const char* text;
            std::optional<double> value;
        };
        // A decimal comma, the Unicode minus sign, a leading plus and outer spaces are accepted. A
        // unit, a hexadecimal number, infinity and a number too large for a double give no value
        // rather than a partial or clipped one.
        const Parsed parsed[] = {{"1,5", 1.5},
                                 {"\u22122", -2.0},
                                 {" 12 ", 12.0},
                                 {"12 kg", std::nullopt},
                                 {"", std::nullopt},
                                 {"inf", std::nullopt},
                                 {"1e400", std::nullopt},
                                 {"+3", 3.0},
                                 {"0x10", std::nullopt}};
        for (const auto& p : parsed) {
            QVERIFY2(CylUI::parse(p.text) == p.value, p.text);
        }
        ostrakel::I18n::setLanguage("en");
        struct Rewritten {
            const char* in;
            const char* out;
        };
        // A figure is converted together with its unit: 12 * 2.2046 = 26.46 reads 26.5 lb and 200
        // * 14.504 = 2900.8 reads 2901 psi. A unit without a figure has just its name changed, a
        // longer word such as "kgs" is left alone, and several figures in one text are converted
        // separately. The words put in follow the language that is set, not the script of the
        // input, so "кг" gives "lb" here.
        const Rewritten rewritten[] = {
            {"12 kg", "26.5 lb"},
            {"200 bar", "2\u202F901 psi"},
            {"50 bar", "725 psi"},
            {"1,5 kg/L", "93.6 lb/ft³"},
            {"mass, kg", "mass, lb"},
            {"3 kg in water", "6.6 lb in water"},
            {"−2 kg", "−4.4 lb"},
            {"12 кг", "26.5 lb"},
            {"2012 kgs", "2012 kgs"},
            {"значения в кг в воде", "значения в lb в воде"},
            {"at 232 bar 1.5 kg", "at 3\u202F365 psi 3.3 lb"},
        };
        for (const auto& r : rewritten) {
            QCOMPARE(QString::fromStdString(CylUI::u(r.in)), QString(r.out));
        }
        QCOMPARE(QString::fromStdString(CylUI::displayForm(0.1234)), QString("0.123"));
        // The unit words are the language's own, not English ones left in a Russian text.
        ostrakel::I18n::setLanguage("ru");
        // Russian needs a second form: after "в" the unit is "фунтах", elsewhere "фунт". The
        // figures also take a decimal comma, as in 1 kg/L = 62.4 lb/ft³ written "62,4".
        const Rewritten russian[] = {
            {"Масса вентиля, кг", "Масса вентиля, фунт"},
            {"Давление в конце, бар", "Давление в конце, psi"},
            {"полный 12 кг", "полный 26,5 фунт"},
            {"при 50 бар 1,5 кг", "при 725 psi 3,3 фунт"},
            {"значения в кг в воде", "значения в фунтах в воде"},
            {"плотностью 1 кг/л", "плотностью 62,4 фунт/фут³"},
        };
        for (const auto& r : russian) {
            QCOMPARE(QString::fromStdString(CylUI::u(r.in)), QString::fromUtf8(r.out));
        }
        // The buoyancy note names the unit of its figures in words, in every language.
        const struct {
            const char* language;
            const char* names;
        } notes[] = {{"en", "figures in lb in water"}, {"ru", "значения в фунтах в воде"},
                     {"de", "Werte in lb im Wasser"},  {"es", "valores en lb en el agua"},
                     {"zh", "数值为水中 lb。"},        {"zh-Hant", "數值為水中 lb。"}};
        for (const auto& n : notes) {
            ostrakel::I18n::setLanguage(n.language);
            const QString note =
                QString::fromStdString(CylUI::u(ostrakel::Cylinders::text("SIGN_NOTE", "1,025")));
            QVERIFY2(note.contains(QString::fromUtf8(n.names)), qPrintable(note));
            // Finding the pounds is not enough: a note converted in one place and left in
            // kilograms in another would name two units for the same figures.
            QVERIFY2(!note.contains(QStringLiteral("kg")) && !note.contains(QStringLiteral("кг")),
                     qPrintable(note));
        }
        ostrakel::I18n::setLanguage("de");
        QCOMPARE(QString::fromStdString(CylUI::displayForm(0.1234)), QString("0,123"));
        ostrakel::I18n::setLanguage("en");
        // A value that is not a number is shown as nothing, not as "nan".
        QVERIFY(CylUI::displayForm(std::nan("")).empty());
    }

    void decimalFieldWritesThroughAndKeepsTypedText() {
        std::vector<std::optional<double>> calls;
        // The callback reaches the field through this pointer, which is null while the field is
        // being built. It is set before the first key is sent.
        CylDecimalField* self = nullptr;
        // The parent takes each value it is given, as the card does.
        CylDecimalField field("Label", 2.0, [&](std::optional<double> v) {
            calls.push_back(v);
            self->setValue(v);
        });
        self = &field;
        field.show();
        // A widget has the keyboard focus only in the active window, and the checks below depend
        // on what the field does while it is being edited.
        QApplication::setActiveWindow(&field);
        QVERIFY(QTest::qWaitForWindowActive(&field));
        QCOMPARE(field.edit()->text(), QString("2"));
        field.edit()->setFocus();
        QVERIFY(field.edit()->hasFocus());
        // The key is added after the "2" already there, so the value reported is 25, not 5.
        QTest::keyClicks(field.edit(), "5");
        QCOMPARE(calls.back(), std::optional(25.0));
        // A text that is not a number changes nothing.
        QTest::keyClicks(field.edit(), " kg");
        // "25 " still reads as 25 and so is no change; "25 k" and "25 kg" are not numbers. The
        // count stays at the one call made for the "5".
        QCOMPARE(calls.size(), std::size_t{1});
        // A value changed elsewhere does not replace what is being typed.
        field.setValue(7.0);
        QCOMPARE(field.edit()->text(), QString("25 kg"));
        field.edit()->clear();
        // A text of nothing but a space counts as no value, and the change from a number to no
        // value is reported.
        QTest::keyClick(field.edit(), Qt::Key_Space);
        QCOMPARE(calls.back(), std::nullopt);
        CylDecimalField empty("Label", std::nullopt,
                              [&](std::optional<double> v) { calls.push_back(v); });
        const auto before = calls.size();
        empty.show();
        empty.edit()->setFocus();
        QTest::keyClick(empty.edit(), Qt::Key_Space);
        // This field had no value to begin with, so a space changes nothing and there is no call.
        QCOMPARE(calls.size(), before);
    }

    void figuresInMetricAndImperial() {
        Fixture f;
        auto plan = f.session->tech();
        // tech() is copied, edited and handed back with setTech(); changing the copy alone would
        // not reach the card. settle() then waits until the pane has caught up.
        plan.settings.weightsKg = 12;
        f.session->setTech(plan);
        f.settle();
        QVERIFY(f.card() && f.card()->isVisible());
        QCOMPARE(f.field("cylw.endBar")->text(), QString("50"));
        QVERIFY(!f.card()->advice().lines.empty());
        // A line of advice is shown either as a plain line or as the suggestion, so the two kinds
        // of label together must match the advice. The check above rules out a match of nothing
        // with nothing.
        QCOMPARE(f.card()->findChildren<QLabel*>("cylw.line").size() +
                     f.card()->findChildren<QLabel*>("cylw.suggest").size(),
                 qsizetype(f.card()->advice().lines.size()));
        QVERIFY(f.find<QLabel>("cylw.inplan")->text().contains("12 kg"));

        f.session->kits().setUnits(ostrakel::UnitSystem::imperial);
        f.settle();
        // Unset, the end pressure is the plan's own reserve: this plan was edited, so it keeps
        // 50 bar, 725 psi as on its gas tab.
        QCOMPARE(f.field("cylw.endBar")->text(), QString("725"));
        QVERIFY(f.find<QLabel>("cylw.inplan")->text().contains("26.5 lb"));
        QVERIFY(
            f.find<CylDecimalField>("cylw.endBar")->findChild<QLabel*>()->text().contains("psi"));
        for (auto* line : f.card()->findChildren<QLabel*>("cylw.line")) {
            // A kilogram figure still standing in pounds mode is an error, but the pattern lets
            // "kg" pass when a slash or another letter follows it, so a density such as "1.5 kg/L"
            // is not caught.
            QVERIFY2(!line->text().contains(QRegularExpression("\\d kg(?![/\\w])")),
                     qPrintable(line->text()));
        }
        // A typed psi figure is kept as typed, not rounded to whole bar (3000 psi is not 207 bar,
        // which would read 3002 psi).
        f.type(f.field("cylw.endBar"), "3000");
        // The setting is kept in bar whatever the units: 3000 psi is stored as about 206.843 bar,
        // and turning it back has to give 3000 again.
        QVERIFY(std::abs(f.setting(ostrakel::Cylinders::endBarKey) * 14.503773773020923 - 3000) <
                1e-6);
        f.settle();
        QCOMPARE(f.field("cylw.endBar")->text(), QString("3000"));
    }

    void aPsiEndPressureReadsWholeBarInMetricUnits() {
        // 750 psi typed, then metric units: the field read "51.711" beside whole-bar figures.
        Fixture f;
        const struct {
            const char* typed;
            const char* bar;
        } cases[] = {{"750", "52"}, {"725", "50"}, {"1000", "69"}};
        // In bar the typed figures are 51.71, 49.99 and 68.95, which read 52, 50 and 69. The round
        // trip back to psi shows that the rounding is for display and advice and does not reach
        // the stored setting: 52 bar would come back as 754 psi.
        for (const auto& c : cases) {
            f.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            f.settle();
            f.type(f.field("cylw.endBar"), c.typed);
            // A field that is being edited keeps its text when the value changes elsewhere, so the
            // focus has to leave before the units are switched.
            f.field("cylw.endBar")->clearFocus();
            f.settle();
            f.session->kits().setUnits(ostrakel::UnitSystem::metric);
            f.settle();
            QCOMPARE(f.field("cylw.endBar")->text(), QString(c.bar));
            // The advice is made at the figure the field shows.
            QCOMPARE(f.card()->advice().endBar, QString(c.bar).toDouble());
            // The diver's psi figure is kept: back in imperial units it reads as typed.
            f.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            f.settle();
            QCOMPARE(f.field("cylw.endBar")->text(), QString(c.typed));
        }
    }

    void anUnsetEndPressureIsThePlansOwnReserve() {
        // One reserve for one plan on every panel: a plan kept at 50 bar reads 725 psi here as
        // on its gas tab, not the 750 of a new plan.
        Fixture f;
        const struct {
            ostrakel::UnitSystem units;
            double reserveBar;
            const char* shown;
        } cases[] = {
            {ostrakel::UnitSystem::imperial, 50, "725"},
            {ostrakel::UnitSystem::imperial, 750 / 14.503773773020923, "750"},
            {ostrakel::UnitSystem::metric, 60, "60"},
        };
        // Nothing has been typed into the field yet, so it has to follow the reserve of each plan.
        // 50 * 14.504 = 725.2 reads 725; the second reserve is 51.71 bar and reads 750.
        for (const auto& c : cases) {
            f.session->kits().setUnits(c.units);
            auto plan = f.session->tech();
            plan.settings.reserveBar = c.reserveBar;
            f.session->setTech(plan);
            f.settle();
            QCOMPARE(f.field("cylw.endBar")->text(), QString(c.shown));
            // The advice uses the reserve itself, not the figure shown: for 750 psi that is 51.71
            // bar, not a whole number.
            QCOMPARE(f.card()->advice().endBar, c.reserveBar);
        }
        // A figure typed here is the card's own and stays over the plan's.
        f.type(f.field("cylw.endBar"), "40");
        f.settle();
        QCOMPARE(f.card()->advice().endBar, 40.0);
    }

    void russianImperialCardNamesItsUnitsInRussian() {
        Fixture f;
        auto plan = f.session->tech();
        plan.settings.weightsKg = 12;
        f.session->setTech(plan);
        ostrakel::I18n::setLanguage("ru");
        f.session->kits().setUnits(ostrakel::UnitSystem::imperial);
        f.settle();
        QVERIFY(f.card() && f.card()->isVisible());
        // The caption is the first label inside the decimal field.
        const auto caption = [&f](const char* name) {
            return f.find<CylDecimalField>(name)->findChild<QLabel*>()->text();
        };
        QCOMPARE(caption("cylw.valve"), QString::fromUtf8("Масса вентиля, фунт"));
        QCOMPARE(caption("cylw.regulators"), QString::fromUtf8("Масса регулятора, фунт"));
        QVERIFY(f.find<QLabel>("cylw.inplan")->text().contains(QString::fromUtf8("26,5 фунт")));
        for (auto* label : f.card()->findChildren<QLabel*>()) {
            // Without the Unicode option "\b" and "\w" know only ASCII letters: there would be no
            // word boundary between the space and the "к" in "12 кг", and a kilogram left in the
            // text would go unnoticed.
            QVERIFY2(!label->text().contains(
                         QRegularExpression(QString::fromUtf8("\\blb\\b|\\bкг\\b"),
                                            QRegularExpression::UseUnicodePropertiesOption)),
                     qPrintable(label->text()));
        }
    }

    void settingsWriteThroughWithinTheirRanges() {
        Fixture f;
        auto* endBar = f.field("cylw.endBar");
        const int tick = f.card()->tick();
        f.type(endBar, "60");
        QCOMPARE(f.setting(ostrakel::Cylinders::endBarKey), 60.0);
        QCOMPARE(f.card()->tick(), tick + 2); // 6, then 60
        QCOMPARE(f.card()->advice().endBar, 60.0);
        f.type(endBar, "350");
        // 3 and 35 were taken on the way; 350 is out of range, so 35 stays.
        QCOMPARE(f.setting(ostrakel::Cylinders::endBarKey), 35.0);
        f.type(endBar, "49.6");
        // In metric units the end pressure is kept in whole bar: 49 is taken first, then 49.6 is
        // rounded to 50.
        QCOMPARE(f.setting(ostrakel::Cylinders::endBarKey), 50.0);

        auto* valve = f.field("cylw.valve");
        f.type(valve, "0");
        // Zero is really stored, as an absent key would read -1 here, yet valveSetting() reports
        // no valve weight for it. The field must go on showing the "0" after it loses the focus.
        QCOMPARE(f.setting(ostrakel::Cylinders::valveKey), 0.0);
        QVERIFY(!ostrakel::Cylinders::valveSetting(*f.session.defaults));
        f.pane->setFocus();
        QCOMPARE(valve->text(), QString("0"));
        f.type(valve, "5.5"); // "5" is taken, 5.5 is not
        QCOMPARE(f.setting(ostrakel::Cylinders::valveKey), 5.0);
        f.type(f.field("cylw.regulators"), "1.234");
        // The regulator weight is kept to two decimals, so the last digit of 1.234 is dropped.
        QCOMPARE(f.setting(ostrakel::Cylinders::regulatorKey), 1.23);
    }

    void suitSectionChangesThePlan() {
        Fixture f;
        auto* suit = f.find<QComboBox>("cylw.suit");
        suit->setCurrentIndex(suit->findData(int(ostrakel::SuitType::dry)));
        // Choosing an index in code does not send activated(), which Qt keeps for a choice made by
        // the user. The test sends it itself, or the card would not hear of the change.
        emit suit->activated(suit->currentIndex());
        QVERIFY(f.session->tech().settings.suit == ostrakel::SuitType::dry);
        f.settle();

        auto* under = f.find<QComboBox>("cylw.under");
        auto pick = [&](const char* kind) {
            under->setCurrentIndex(under->findData(QString(kind)));
            emit under->activated(under->currentIndex());
            f.settle();
        };
        pick("custom");
        auto* name = f.find<QLineEdit>("cylw.underName");
        QVERIFY(name->isVisible());
        name->setFocus();
        QTest::keyClicks(name, QString(70, 'x'));
        f.settle();
        // The name is cut at 60 characters; the other ten are dropped and the first 60 still
        // count.
        QCOMPARE(f.session->tech().settings.undersuitName, std::optional(std::string(60, 'x')));
        name->selectAll();
        QTest::keyClicks(name, "   ");
        // A name of spaces alone is stored as no name, not as an empty one.
        QVERIFY(!f.session->tech().settings.undersuitName);
        QTest::keyClicks(name, "Fleece");
        pick("warm");
        QCOMPARE(f.session->tech().settings.undersuitKind, std::optional<std::string>("warm"));
        // A name belongs to the custom kind, so picking another kind clears it. The empty kind
        // picked next clears the kind as well.
        QVERIFY(!f.session->tech().settings.undersuitName);
        pick("");
        QVERIFY(!f.session->tech().settings.undersuitKind);

        suit->setCurrentIndex(suit->findData(int(ostrakel::SuitType::wet)));
        emit suit->activated(suit->currentIndex());
        f.settle();
        f.type(f.field("cylw.wetsuit"), "13");
        QCOMPARE(f.session->tech().settings.wetsuitMm, 1.0); // "1" of "13" was taken
        f.type(f.field("cylw.wetsuit"), "7");
        QCOMPARE(f.session->tech().settings.wetsuitMm, 7.0);
    }

    void takingTheSuggestion() {
        Fixture f(true);
        QCOMPARE(f.session->log().size(), std::size_t{1});
        const auto& advice = f.card()->advice();
        // The suggestion rests on the dive logged with 6 kg. It is checked here because it is read
        // through the optional further down.
        QVERIFY(advice.suggestedKg);
        QVERIFY(f.find<QLabel>("cylw.suggest"));
        f.find<QPushButton>("cylw.accept")->click();
        // The button writes the suggested weight into the plan, held within 0 to 40 kg.
        QCOMPARE(f.session->tech().settings.weightsKg, std::clamp(*advice.suggestedKg, 0.0, 40.0));

        // Without a logged dive there is no suggestion, no emphasis and no accept button.
        Fixture bare;
        QVERIFY(!bare.card()->advice().suggestedKg);
        QVERIFY(!bare.find<QLabel>("cylw.suggest"));
        QVERIFY(!bare.find<QPushButton>("cylw.accept")->isVisible());
    }

    void adjustPromptTakesOnlyAWeightInRange() {
        Fixture f;
        f.session->kits().setUnits(ostrakel::UnitSystem::imperial);
        f.settle();
        auto* dialog = f.prompt("cylw.adjust", "cylw.adjustPrompt");
        QVERIFY(dialog);
        auto* kg = dialog->findChild<QLineEdit*>("cylw.kgText");
        QCOMPARE(kg->text(), QString("0"));
        auto* problem = dialog->findChild<QLabel*>("cylw.promptProblem");
        // The limit is 40 kg, or 88.2 lb, so 90 is too much in pounds although the prompt shows no
        // kilograms. A refused entry leaves the dialog open, names the problem in pounds and does
        // not touch the plan.
        for (const char* bad : {"90", "abc", "-1"}) {
            kg->setText(bad);
            dialog->findChild<QPushButton*>("cylw.promptAccept")->click();
            QVERIFY2(dialog->isVisible(), bad);
            QVERIFY2(problem->isVisible() && problem->text().contains(" lb"), bad);
            QCOMPARE(f.session->tech().settings.weightsKg, 0.0);
        }
        kg->setText("26.5");
        dialog->findChild<QPushButton*>("cylw.promptAccept")->click();
        QVERIFY(!dialog->isVisible());
        // Kept as typed: rounding the kilograms again would bring other pounds back.
        QVERIFY(std::abs(f.session->tech().settings.weightsKg - 26.5 / 2.20462262) < 1e-9);
        f.settle();

        // Reopened, it shows the plan's weight in pounds; cancel changes nothing.
        dialog = f.prompt("cylw.adjust", "cylw.adjustPrompt");
        QCOMPARE(dialog->findChild<QLineEdit*>("cylw.kgText")->text(), QString("26.5"));
        dialog->findChild<QPushButton*>("cylw.promptCancel")->click();
        QVERIFY(std::abs(f.session->tech().settings.weightsKg - 26.5 / 2.20462262) < 1e-9);

        // 14 lb stays 14 lb on the way to the log.
        f.session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        dialog = f.prompt("cylw.log", "cylw.logPrompt");
        dialog->findChild<QLineEdit*>("cylw.kgText")->setText("14");
        dialog->findChild<QPushButton*>("cylw.promptAccept")->click();
        QCOMPARE(f.session->diveLog().logEntries().size(), std::size_t{1});
        // 14 lb is 6.35 kg. Rounded to a tenth, as a metric entry is, it would become 6.4 kg and
        // read 14.1 lb.
        QCOMPARE(
            ostrakel::LogFix181::weightShown(f.session->diveLog().logEntries().front().weightsKg),
            14.0);
        f.session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void toLogPromptAddsALogEntry() {
        Fixture f;
        f.session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        auto plan = f.session->tech();
        plan.settings.weightsKg = 9;
        f.session->setTech(plan);
        f.settle();
        auto* dialog = f.prompt("cylw.log", "cylw.logPrompt");
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel*>("cylw.promptMessage")->text().contains("9 kg"));
        auto* kg = dialog->findChild<QLineEdit*>("cylw.kgText");
        QCOMPARE(kg->text(), QString("9"));
        // Just over the limit of 40 kg: the dialog stays open and the log stays empty.
        kg->setText("41");
        dialog->findChild<QPushButton*>("cylw.promptAccept")->click();
        QVERIFY(dialog->isVisible());
        QVERIFY(f.session->log().empty());
        // The comma is accepted here as well, and a weight typed in metric units is logged to the
        // nearest 0.1 kg, so 8.46 becomes 8.5.
        kg->setText("8,46");
        dialog->findChild<QPushButton*>("cylw.promptAccept")->click();
        QVERIFY(!dialog->isVisible());
        const auto entries = f.session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{1});
        QCOMPARE(entries.front().weightsKg, 8.5);
        QCOMPARE(QString::fromStdString(f.session->message()),
                 QString::fromStdString(ostrakel::I18n::text(558)));
    }

    void toLogWithTheLogSwitchOnOpensADraft() {
        // The log switch is left at its default here, unlike in the test above, and the same
        // prompt then leads to a draft.
        Fixture f;
        auto plan = f.session->tech();
        plan.settings.weightsKg = 9;
        f.session->setTech(plan);
        f.settle();
        auto* dialog = f.prompt("cylw.log", "cylw.logPrompt");
        QVERIFY(dialog);
        dialog->findChild<QLineEdit*>("cylw.kgText")->setText("7");
        dialog->findChild<QPushButton*>("cylw.promptAccept")->click();
        QVERIFY(!dialog->isVisible());
        // Nothing is logged yet: the draft waits for review in the log editor.
        QVERIFY(f.session->log().empty());
        const auto& draft = f.session->logDrafts().logDraft();
        QVERIFY(draft);
        QVERIFY(draft->fromPlan);
        QCOMPARE(draft->entry.weightsKg, 7.0);
        // The draft keeps the id of the plan, which ties the entry to it before anything is saved.
        QCOMPARE(draft->entry.planId, std::optional(f.session->tech().id));
    }

    void readOnlyCardAndSwitchedOffCatalogue() {
        Fixture f;
        // This card is built by hand, outside the pane, with callbacks that do nothing. Read-only
        // hides what would change the plan, such as the suit and the adjust button, while the end
        // pressure and the note on signs stay.
        WeightsCard card(
            f.session->tech(), {}, *f.session.defaults, true, [](const WeightsCard::Change&) {},
            [](double) {});
        card.show();
        QVERIFY(!card.findChild<QComboBox*>("cylw.suit")->isVisible());
        QVERIFY(!card.findChild<QPushButton*>("cylw.adjust")->isVisible());
        QVERIFY(card.findChild<CylDecimalField*>("cylw.endBar")->isVisible());
        QVERIFY(card.findChild<QLabel*>("cylw.signNote")->isVisible());

        f.session.defaults->setBool(ostrakel::Cylinders::gateKey, false);
        // The plan is set again unchanged so that the pane updates with the catalogue switched
        // off. The card still exists after that but is hidden, so card() can be called.
        f.session->setTech(f.session->tech());
        f.settle();
        QVERIFY(!f.card()->isVisible());
    }

    void snapshotsOfThePaneWithTheCard() {
        for (const char* language : {"en", "ru"}) {
            // A new fixture for each language keeps the two sets of pictures independent, and the
            // logged dive makes the suggestion part of them.
            Fixture f(true);
            f.session->kits().changeLanguage(language);
            QVERIFY(f.session.settled());
            settleLayouts();
            QVERIFY(f.card()->isVisible());
            const QImage shot = f.pane->grab().toImage();
            // The pictures are written for a person to look at and are compared with nothing; the
            // test itself checks only that the card is visible. The language leads the file name,
            // as in "en-weights.png", so the second pass does not overwrite the first.
            shot.save(snapshotDir() + QString("/%1-weights.png").arg(language));
            const QImage card = f.card()->grab().toImage();
            card.save(snapshotDir() + QString("/%1-card.png").arg(language));
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(WeightsCardTest)
} // namespace trevanor::tests::weights_card_test
#include "weights_card_test.moc"
