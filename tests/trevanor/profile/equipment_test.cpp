// The equipment tab: kit rows and their roads, the kit editor's rules, the plan defaults
// section, the diver's own rebreather, and the requests that lead here.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/profile/equipment_tab.hpp"
#include "trevanor/profile/kit_editor.hpp"
#include "trevanor/profile/profile_view.hpp"
#include "trevanor/profile/rebreather_fields.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_requests.hpp"
#include "trevanor/widgets/cylinder_size_field.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace trevanor::tests::equipment_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::BreathingMode;
using ostrakel::EquipmentKit;
using ostrakel::GasRole;

namespace {

EquipmentKit kitNamed(const std::string& name, BreathingMode mode) {
    auto kit =
        EquipmentKit::captured(mode == BreathingMode::ccr ? ostrakel::PlanInput::sampleCCR()
                                                          : ostrakel::PlanInput::sampleTech());
    kit.id = ostrakel::Uuid::random();
    kit.name = name;
    return kit;
}

void clickWhenShown(const QString& box, const QString& button) {
    QTimer::singleShot(0, [box, button] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == box && w->isVisible()) {
                if (auto* b = w->findChild<QAbstractButton*>(button)) {
                    b->click();
                    return;
                }
            }
        }
        clickWhenShown(box, button);
    });
}

} // namespace

class EquipmentTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ostrakel::I18n::setLanguage("en");
        qunsetenv("TREVANOR_PROFILE_TAB");
    }

    void kitRowsDraftsAndTheMainMark() {
        Folders folders;
        Session session(folders);
        EquipmentTab tab(*session.store);
        QVERIFY(tab.findChild<QLabel*>(QStringLiteral("equipment.noKits")));
        const auto first = tab.newKitDraft();
        QVERIFY(first.main);
        QVERIFY(first.kit.name.empty());
        QCOMPARE(first.kit.cylinders.size(), session->tech().cylinders.size());

        auto a = kitNamed("Twinset", BreathingMode::oc);
        session->kits().upsertKit(a, true);
        auto b = kitNamed("Sidemount", BreathingMode::oc);
        QVERIFY(!tab.newKitDraft().main);
        session->kits().upsertKit(b, false);
        QCOMPARE(session->equipment().back().name, std::string("Sidemount"));
        QTRY_COMPARE(tab.findChildren<QLabel*>(QStringLiteral("equipment.kit.main")).size(), 1);
        QVERIFY(tab.editDraft(a).main);
        QVERIFY(!tab.editDraft(b).main);

        // Saving the main kit without its mark leaves no main kit.
        session->kits().upsertKit(a, false);
        QVERIFY(!session->kits().planDefaults().mainKitId);
        QTRY_COMPARE(tab.findChildren<QLabel*>(QStringLiteral("equipment.kit.main")).size(), 0);

        // A rebreather kit cannot be applied to an open-circuit plan.
        session->kits().upsertKit(kitNamed("JJ", BreathingMode::ccr), false);
        QTRY_COMPARE(tab.findChildren<QPushButton*>(QStringLiteral("equipment.kit.apply")).size(),
                     3);
        const auto applies = tab.findChildren<QPushButton*>(QStringLiteral("equipment.kit.apply"));
        QCOMPARE(std::count_if(applies.begin(), applies.end(),
                               [](auto* button) { return button->isEnabled(); }),
                 2);
    }

    void deletingAsksAndTakesTheMainMark() {
        Folders folders;
        Session session(folders);
        EquipmentTab tab(*session.store);
        const auto kit = kitNamed("Twinset", BreathingMode::oc);
        session->kits().upsertKit(kit, true);
        clickWhenShown(QStringLiteral("equipment.deleteConfirm"),
                       QStringLiteral("equipment.deleteConfirm.cancel"));
        tab.askDelete(kit);
        QTRY_VERIFY(!tab.findChild<QMessageBox*>(QStringLiteral("equipment.deleteConfirm")));
        QCOMPARE(session->equipment().size(), std::size_t{1});
        clickWhenShown(QStringLiteral("equipment.deleteConfirm"),
                       QStringLiteral("equipment.deleteConfirm.delete"));
        tab.askDelete(kit);
        QTRY_VERIFY(session->equipment().empty());
        QVERIFY(!session->kits().planDefaults().mainKitId);
        QCOMPARE(session->message(), ostrakel::I18n::text(760));
    }

    void suitLineFollowsTheLanguage() {
        struct Case {
            const char* language;
            ostrakel::SuitType suit;
            double mm;
            double grams;
            double kg;
            const char* expect;
        };
        const Case cases[] = {
            {"en", ostrakel::SuitType::dry, 5, 350, 6, "Drysuit, undersuit 350 g, 6.0 kg"},
            {"en", ostrakel::SuitType::wet, 6.5, 200, 4.5, "Wetsuit 7 mm, 4.5 kg"},
            {"de", ostrakel::SuitType::wet, 5, 200, 4.5, "4,5"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            auto kit = kitNamed("k", BreathingMode::oc);
            kit.suit = c.suit;
            kit.wetsuitMm = c.mm;
            kit.undersuitG = c.grams;
            kit.weightsKg = c.kg;
            const QString line = EquipmentTab::suitLine(kit);
            QVERIFY2(line.contains(QString::fromUtf8(c.expect)), qPrintable(line));
        }
    }

    void kitLinesInTheUsersUnitsAndLanguage() {
        auto kit = kitNamed("k", BreathingMode::oc);
        kit.suit = ostrakel::SuitType::wet;
        kit.wetsuitMm = 5;
        kit.weightsKg = 4.5;
        QVERIFY(kit.cylinders.size() >= 2);
        kit.cylinders.erase(kit.cylinders.begin() + 2, kit.cylinders.end());
        kit.cylinders[0].volumeL = 24;
        kit.cylinders[0].startPressureBar = 232;
        kit.cylinders[1].volumeL = 11.1;
        kit.cylinders[1].startPressureBar = 200;
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* suit;
            const char* sizes[2];
        };
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, ", 4.5 kg", {" 24 L", " 11.1 L"}},
            {"ru", ostrakel::UnitSystem::metric, ", 4,5 кг", {" 24 л", " 11,1 л"}},
            {"ru", ostrakel::UnitSystem::imperial, ", 9,9 фунт", {" 197 куб. фт", " 78 куб. фт"}},
            {"en", ostrakel::UnitSystem::imperial, ", 9.9 lb", {" 197 cu ft", " 78 cu ft"}},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::Units::set(c.units);
            const QString suit = EquipmentTab::suitLine(kit);
            QVERIFY2(suit.endsWith(QString::fromUtf8(c.suit)), qPrintable(suit));
            const QStringList parts =
                EquipmentTab::cylinderLine(kit).split(QString::fromUtf8(" \u00b7 "));
            QCOMPARE(parts.size(), 2);
            for (int i = 0; i < 2; ++i) {
                QVERIFY2(parts[i].endsWith(QString::fromUtf8(c.sizes[i])), qPrintable(parts[i]));
            }
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        kit.cylinders[1].enabled = false;
        QVERIFY(!EquipmentTab::cylinderLine(kit).contains(QString::fromUtf8("\u00b7")));
    }

    void kitEditorValidity() {
        struct Case {
            const char* name;
            std::function<void(EquipmentKit&)> change;
            bool valid;
        };
        const Case cases[] = {
            {"as captured", [](EquipmentKit&) {}, true},
            {"blank name", [](EquipmentKit& k) { k.name = "   "; }, false},
            {"120 characters", [](EquipmentKit& k) { k.name = std::string(120, 'n'); }, true},
            {"121 characters", [](EquipmentKit& k) { k.name = std::string(121, 'n'); }, false},
            {"no cylinder", [](EquipmentKit& k) { k.cylinders.clear(); }, false},
            {"nine cylinders",
             [](EquipmentKit& k) {
                 while (k.cylinders.size() < 9) {
                     k.cylinders.push_back(k.cylinders.front());
                 }
             },
             false},
            {"no oxygen", [](EquipmentKit& k) { k.cylinders.front().gas.fO2 = 0; }, false},
            {"over one", [](EquipmentKit& k) { k.cylinders.front().gas = ostrakel::Gas(0.5, 0.6); },
             false},
            {"long rebreather name",
             [](EquipmentKit& k) {
                 k.rebreather = ostrakel::Rebreather{};
                 k.rebreather->name = std::string(81, 'r');
             },
             false},
        };
        for (const auto& c : cases) {
            auto kit = kitNamed("Twinset", BreathingMode::oc);
            c.change(kit);
            QVERIFY2(KitEditor::valid(kit) == c.valid, c.name);
        }
        auto ccr = kitNamed("Unit", BreathingMode::ccr);
        QVERIFY(KitEditor::valid(ccr));
        for (auto& cyl : ccr.cylinders) {
            cyl.role = GasRole::bailout;
        }
        QVERIFY(!KitEditor::valid(ccr));
    }

    void kitEditorModeGasAndCylinders() {
        auto kit = kitNamed("Twinset", BreathingMode::oc);
        kit.suit = ostrakel::SuitType::dry;
        kit.weightsKg = 8;
        kit.cylinders.front().gas = ostrakel::Gas(0.21, 0.30);
        std::optional<std::pair<EquipmentKit, bool>> saved;
        KitEditor editor(KitDraft{kit, true}, [&](const EquipmentKit& k, bool main) {
            saved = std::make_pair(k, main);
        });
        editor.setOxygenPercent(0, 80);
        QCOMPARE(editor.draft().kit.cylinders.front().gas.fHe, 0.2);
        editor.setHeliumPercent(0, 99);
        QVERIFY(std::abs(editor.draft().kit.cylinders.front().gas.fO2 - 0.01) < 1e-9);

        editor.addCylinder();
        QVERIFY(editor.draft().kit.cylinders.back().role == GasRole::deco);
        QCOMPARE(editor.draft().kit.cylinders.back().volumeL, 11.1);
        editor.setMode(BreathingMode::ccr);
        const auto ccr = EquipmentKit::captured(ostrakel::PlanInput::sampleCCR());
        QCOMPARE(editor.draft().kit.cylinders.size(), ccr.cylinders.size());
        QCOMPARE(editor.draft().kit.name, std::string("Twinset"));
        QCOMPARE(editor.draft().kit.weightsKg, 8.0);
        QCOMPARE(editor.draft().kit.id, kit.id);
        QVERIFY(editor.draft().main);
        editor.addCylinder();
        QVERIFY(editor.draft().kit.cylinders.back().role == GasRole::bailout);
        editor.setMode(BreathingMode::oc);
        QCOMPARE(editor.draft().kit.cylinders.size(),
                 EquipmentKit::captured(ostrakel::PlanInput::sampleTech()).cylinders.size());
        QVERIFY(!editor.draft().kit.rebreather);

        editor.findChild<QPushButton*>(QStringLiteral("kit.editor.save"))->click();
        QVERIFY(saved);
        QCOMPARE(saved->first.name, std::string("Twinset"));
        QVERIFY(saved->second);
    }

    void aKitSetIsSizedPerCylinderAsThePlanSizesIt() {
        // The kit's set read "175" cubic feet where the plan's cylinder editor reads "2 × 88" for
        // the same 2 × 12 L: one form wherever a set is sized, and a typed size is per cylinder.
        struct UnitsBack {
            ostrakel::UnitSystem system = ostrakel::Units::system();
            ~UnitsBack() { ostrakel::Units::set(system); }
        } back;
        const double psi3000 = 3000 / ostrakel::Units::psiPerBar;
        const struct {
            const char* name;
            ostrakel::UnitSystem units;
            double litres;
            const char* mark;
            const char* shown;
            const char* typed;
            double typedSet;
        } cases[] = {
            {"imperial twin", ostrakel::UnitSystem::imperial, 24, "2 \u00d7", "88", "80", 0},
            {"metric twin", ostrakel::UnitSystem::metric, 24, "2 \u00d7", "12.0", "10", 20},
            {"metric single", ostrakel::UnitSystem::metric, 15, "", "15.0", "12", 12},
        };
        for (const auto& c : cases) {
            ostrakel::Units::set(c.units);
            auto kit = kitNamed("Twinset", BreathingMode::oc);
            auto& first = kit.cylinders.front();
            first.volumeL = c.litres;
            first.startPressureBar = psi3000;
            first.workingPressureBar.reset();
            first.body.reset();
            KitEditor editor(KitDraft{kit, true}, [](const EquipmentKit&, bool) {});
            auto* size = editor.findChild<CylinderSizeField*>("kit.editor.cyl0.size.size");
            auto* field = editor.findChild<QLineEdit*>("kit.editor.cyl0.size.field");
            QVERIFY2(size && field, c.name);
            QCOMPARE(field->text(), QString::fromUtf8(c.shown));
            const auto labels = size->findChildren<QLabel*>();
            const bool marked = std::any_of(labels.begin(), labels.end(), [&](const QLabel* l) {
                return !QString::fromUtf8(c.mark).isEmpty() &&
                       l->text().contains(QString::fromUtf8(c.mark));
            });
            QVERIFY2(marked == !QString::fromUtf8(c.mark).isEmpty(), c.name);
            field->selectAll();
            QTest::keyClicks(field, QString::fromUtf8(c.typed));
            QTest::keyClick(field, Qt::Key_Return);
            const double expected = c.typedSet > 0 ? c.typedSet : 2 * size->litres();
            QVERIFY2(std::abs(editor.draft().kit.cylinders.front().volumeL - expected) < 0.05,
                     c.name);
        }
    }

    void kitBallastInTheUsersUnit() {
        auto kit = kitNamed("Twinset", BreathingMode::oc);
        kit.weightsKg = 6;
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        {
            KitEditor editor(KitDraft{kit, true}, [](const EquipmentKit&, bool) {});
            auto* weights = editor.findChild<NumField*>(QStringLiteral("kit.editor.weights"));
            QVERIFY(weights);
            QCOMPARE(weights->value(), 13.2);
            auto* field =
                weights->findChild<QLineEdit*>(QStringLiteral("kit.editor.weights.field"));
            QVERIFY(field);
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("13.2"));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(editor.draft().kit.weightsKg, 5.99);
        }
        {
            // Russian names the pound in Russian and writes the ballast with a decimal comma.
            const QLocale before;
            ostrakel::I18n::setLanguage("ru");
            QLocale::setDefault(QLocale(QStringLiteral("ru")));
            KitEditor editor(KitDraft{kit, true}, [](const EquipmentKit&, bool) {});
            QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("kit.editor.weights.unit"))->text(),
                     QString::fromUtf8("фунт"));
            QCOMPARE(
                editor.findChild<QLineEdit*>(QStringLiteral("kit.editor.weights.field"))->text(),
                QStringLiteral("13,2"));
            QLocale::setDefault(before);
            ostrakel::I18n::setLanguage("en");
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        KitEditor metric(KitDraft{kit, true}, [](const EquipmentKit&, bool) {});
        QCOMPARE(metric.findChild<NumField*>(QStringLiteral("kit.editor.weights"))->value(), 6.0);
    }

    void aCylinderRowNamesItsSetAsTheUnitsDo() {
        // Litres times bar give the gas; cubic feet are the gas, held at the fill.
        struct Case {
            ostrakel::UnitSystem units;
            const char* mark;
            const char* addedFill;
        };
        const Case cases[] = {{ostrakel::UnitSystem::metric, "\u00d7", "200"},
                              {ostrakel::UnitSystem::imperial, "@", "3000"}};
        for (const auto& c : cases) {
            ostrakel::Units::set(c.units);
            KitEditor editor(KitDraft{kitNamed("Twinset", BreathingMode::oc), true},
                             [](const EquipmentKit&, bool) {});
            editor.addCylinder();
            const auto last = editor.draft().kit.cylinders.size() - 1;
            const QString stem = QStringLiteral("kit.editor.cyl%1.fill").arg(last);
            auto* fill = editor.findChild<NumField*>(stem);
            QVERIFY2(fill, qPrintable(stem));
            QStringList labels;
            for (auto* label : fill->findChildren<QLabel*>()) {
                labels << label->text();
            }
            QVERIFY2(labels.contains(QString::fromUtf8(c.mark)), qPrintable(labels.join('|')));
            QString figure = fill->findChild<QLineEdit*>()->text();
            figure.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            QCOMPARE(figure, QString::fromLatin1(c.addedFill));
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void wetsuitFieldNamesItsUnitOnce() {
        auto kit = kitNamed("Wet", BreathingMode::oc);
        kit.suit = ostrakel::SuitType::wet;
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            KitEditor editor(KitDraft{kit, true}, [](const EquipmentKit&, bool) {});
            auto* wetsuit = editor.findChild<NumField*>(QStringLiteral("kit.editor.wetsuit"));
            QVERIFY(wetsuit);
            QString shown;
            for (auto* label : wetsuit->findChildren<QLabel*>()) {
                shown += label->text() + u'|';
            }
            const QString unit = QString::fromStdString(ostrakel::I18n::text(538));
            QVERIFY2(shown.count(unit) == 1, qPrintable(shown));
        }
        ostrakel::I18n::setLanguage("en");
    }

    void planDefaultsSaveEachChangeInStoredUnits() {
        struct Gf {
            bool low;
            int value;
            std::int64_t low0, high0, low1, high1;
        };
        const Gf gfs[] = {
            {true, 90, 30, 85, 90, 90}, {false, 20, 30, 85, 20, 20}, {true, 40, 30, 85, 40, 85}};
        for (const auto& g : gfs) {
            ostrakel::PlanDefaults d;
            d.gfLow = g.low0;
            d.gfHigh = g.high0;
            const auto next = PlanDefaultsSection::withGf(d, g.low, g.value);
            QCOMPARE(next.gfLow, g.low1);
            QCOMPARE(next.gfHigh, g.high1);
        }

        Folders folders;
        Session session(folders);
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        EquipmentTab tab(*session.store);
        tab.show();
        auto* endField = tab.findChild<QLineEdit*>(QStringLiteral("defaults.endLimit.field"));
        QVERIFY(endField);
        QCOMPARE(endField->text(), QStringLiteral("98")); // 30 m in feet
        endField->selectAll();
        QTest::keyClicks(endField, QStringLiteral("131"));
        QTest::keyClick(endField, Qt::Key_Return);
        QTRY_VERIFY2(
            std::abs(session->kits().planDefaults().endLimit - 39.93) < 0.05,
            qPrintable(QString::number(session->kits().planDefaults().endLimit) +
                       tab.findChild<NumField*>(QStringLiteral("defaults.endLimit"))->rejected()));
        const auto storedEnd = [&folders] {
            const auto stored =
                nlohmann::json::parse(folders.read("plandefaults.json"), nullptr, false);
            return stored.is_object() && stored.contains("endLimit")
                       ? stored["endLimit"].get<double>()
                       : 0.0;
        };
        QTRY_VERIFY(std::abs(storedEnd() - 39.93) < 0.05);

        tab.findChild<QRadioButton*>(QStringLiteral("defaults.lastStop.1"))->click();
        QCOMPARE(session->kits().planDefaults().lastStopDepth, 6.0);
    }

    void ownRebreatherSavesOnlyAChange() {
        Folders folders;
        Session session(folders);
        MyRebreatherSection section(*session.store);
        auto* save = section.findChild<QPushButton*>(QStringLiteral("profile.myRebreather.save"));
        QVERIFY(!save->isEnabled());
        auto* model = section.findChild<QComboBox*>(QStringLiteral("rebreather.model"));
        model->setCurrentIndex(1);
        QVERIFY(save->isEnabled());
        auto* name = section.findChild<QLineEdit*>(QStringLiteral("rebreather.name"));
        QTest::keyClicks(name, QString(90, QLatin1Char('x')));
        QCOMPARE(section.fields()->rebreather()->name, std::string(80, 'x'));
        save->click();
        QVERIFY(session->profile().rebreather);
        QCOMPARE(session->profile().rebreather->name, std::string(80, 'x'));
        QVERIFY(!save->isEnabled());
        model->setCurrentIndex(0); // no rebreather: the whole description goes
        QVERIFY(!section.fields()->rebreather());
        QVERIFY(save->isEnabled());
    }

    void requestsLeadToTheEquipmentTab() {
        Folders folders;
        Session session(folders);
        ProfileView view(*session.store);
        view.show();
        session->requests().setOpenEquipmentRequest(true);
        QCOMPARE(view.tab(), ProfileView::Tab::equipment);
        QVERIFY(!session->requests().openEquipmentRequest());

        // From a personal tab with changes the guard asks first; the flag is reset all the same.
        view.choose(ProfileView::Tab::personal);
        QTest::keyClicks(view.findChild<QLineEdit*>(QStringLiteral("profile.personal.name")),
                         QStringLiteral("Anna"));
        session->requests().setOpenEquipmentRequest(true);
        QVERIFY(!session->requests().openEquipmentRequest());
        QCOMPARE(view.tab(), ProfileView::Tab::personal);
        auto* dialog = view.findChild<QMessageBox*>(QStringLiteral("profile.leaveDialog"));
        QVERIFY(dialog);
        dialog->findChild<QAbstractButton*>(QStringLiteral("profile.leaveDialog.discard"))->click();
        QCOMPARE(view.tab(), ProfileView::Tab::equipment);

        view.choose(ProfileView::Tab::insurance);
        session->requests().setOpenEquipmentRequest(true);
        QCOMPARE(view.tab(), ProfileView::Tab::equipment);
    }

    void requestMadeWhileClosedTakesEffectWhenShown() {
        Folders folders;
        Session session(folders);
        session->requests().setScrollToPlanDefaults(true);
        session->requests().setOpenEquipmentRequest(true);
        ProfileView view(*session.store);
        view.show();
        QCOMPARE(view.tab(), ProfileView::Tab::equipment);
        QTRY_VERIFY(!session->requests().scrollToPlanDefaults());
        QVERIFY(!session->requests().openEquipmentRequest());
    }
};

TREVANOR_QT_MAIN(EquipmentTest)
} // namespace trevanor::tests::equipment_test
#include "equipment_test.moc"
