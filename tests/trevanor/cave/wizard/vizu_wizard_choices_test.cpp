// The cave wizard keeps what the diver chose on one step for every later step and on the way
// back: the kit chosen with the place, and the place typed by hand.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"

#include "ostrakel/cave/edit/vizu_hit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/route/vizu_kits.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace trevanor::tests::vizu_wizard_choices_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::EquipmentConfiguration;
using ostrakel::UnitSystem;
using ostrakel::VizuSteps::Step;

namespace {

struct Setting {
    const char* language;
    UnitSystem units;
};

constexpr Setting settings[] = {{"en", UnitSystem::metric},
                                {"en", UnitSystem::imperial},
                                {"ru", UnitSystem::metric},
                                {"ru", UnitSystem::imperial}};

QByteArray named(const Setting& s) {
    return QByteArray(s.language) + (s.units == UnitSystem::metric ? " metric" : " imperial");
}

/// A new open-circuit cave plan on the standard twinset with a line of three points, made in
/// the units of the moment.
ostrakel::PlanInput backmountLine() {
    auto plan =
        ostrakel::VizuKits::apply(ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech()),
                                  ostrakel::VizuKits::Kit::back);
    plan = ostrakel::VizuHit::addAtDistance(plan, 100, std::nullopt);
    plan = ostrakel::VizuHit::addAtDistance(plan, 200, std::nullopt);
    plan.id = ostrakel::Uuid::random();
    return plan;
}

/// The named widget shown in the host now: rows just made are shown and pages of steps left
/// deleted first.
template <class T> T* shown(QWidget& root, const QString& name) {
    settleLayouts();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (auto* widget : root.findChildren<T*>(name)) {
        if (widget->isVisibleTo(&root)) {
            return widget;
        }
    }
    return nullptr;
}

std::size_t backCylinders(const ostrakel::PlanInput& plan) {
    return static_cast<std::size_t>(
        std::count_if(plan.cylinders.begin(), plan.cylinders.end(), [](const auto& c) {
            return c.enabled && c.role == ostrakel::GasRole::bottom;
        }));
}

/// The wizard at its place step over a new backmount line, in the language and units of `s`.
struct Rig {
    explicit Rig(const Setting& s) : language(s.language), units(s.units), session(folders) {
        session->kits().changeLanguage(s.language);
        session->kits().setUnits(s.units);
        session->setTech(backmountLine());
        host = std::make_unique<VizuWizardHost>(*session.store, Step::vizu, nullptr);
        host->resize(1100, 800);
        host->show();
        host->redrawNow();
    }
    const ostrakel::tests::ScopedLanguage language;
    const ostrakel::tests::ScopedUnits units;
    Folders folders;
    Session session;
    std::unique_ptr<VizuWizardHost> host;
};

/// The host at `step`, drawn.
void goTo(VizuWizardHost& host, Step step) {
    host.setStep(step);
    host.redrawNow();
    settleLayouts();
}

} // namespace

class VizuWizardChoicesTest : public QObject {
    Q_OBJECT

private slots:
    void theKitChosenWithThePlaceIsTheKitOfEveryLaterStep() {
        // The walk chose Sidemount on the place step: the gear step then named no kit ("own
        // set") and the plan ran on one twinset, so the sides could "differ by 0 psi".
        for (const Setting& s : settings) {
            Rig rig(s);
            QVERIFY2(rig.session.settled(), named(s));
            auto& session = rig.session;
            auto& host = *rig.host;
            auto* side = shown<QAbstractButton>(host, "vizuMode.configuration.1");
            QVERIFY2(side, named(s));
            side->click();
            QVERIFY2(session.settled(), named(s));

            const auto& plan = session->tech();
            QVERIFY2(plan.settings.ocConfiguration == EquipmentConfiguration::sidemount, named(s));
            QCOMPARE(backCylinders(plan), std::size_t{2});
            QVERIFY2(ostrakel::VizuKits::isStandard(plan), named(s));

            goTo(host, Step::gear);
            auto* kit = shown<QPushButton>(host, "vizu.kit.side");
            QVERIFY2(kit, named(s));
            QVERIFY2(kit->text().startsWith(QStringLiteral("✓ ")), named(s) + kit->text().toUtf8());
            QVERIFY2(!shown<QLabel>(host, "vizu.kit.own"), named(s));

            // Back with the place, the chip still says what the plan is.
            goTo(host, Step::vizu);
            auto* chips = shown<ChoiceChips>(host, "vizuMode.configuration");
            QVERIFY2(chips, named(s));
            QCOMPARE(chips->selection().toInt(), int(EquipmentConfiguration::sidemount));
            shown<QAbstractButton>(host, "vizuMode.configuration.0")->click();
            QVERIFY2(session.settled(), named(s));
            QCOMPARE(backCylinders(session->tech()), std::size_t{1});
            QVERIFY2(ostrakel::VizuKits::isStandard(session->tech()), named(s));
        }
    }

    void thePlaceTypedByHandIsThereOnTheWayBack() {
        // The walk typed "Test" by hand, went on and came back: the picker read "By name" with
        // an empty field.
        for (const Setting& s : settings) {
            Rig rig(s);
            QVERIFY2(rig.session.settled(), named(s));
            auto& session = rig.session;
            auto& host = *rig.host;
            settleLayouts();
            auto* ways = shown<ChoiceChips>(host, "vizuPick.ways");
            if (!ways) {
                ways = shown<ChoiceChips>(host, "vizuPick.modes");
            }
            QVERIFY2(ways, named(s));
            // By hand is the last way in both pickers.
            const int byHand = ways->chipCount() - 1;
            ways->chip(byHand)->click();
            const QVariant manual = ways->selection();
            const QString stem = ways->objectName();
            auto* name = shown<QLineEdit>(host, "vizuPick.manualName");
            QVERIFY2(name, named(s));
            QTest::keyClicks(name, QStringLiteral("Test"));
            auto* coords = shown<QLineEdit>(host, "vizuPick.manualCoords");
            QVERIFY2(coords, named(s));
            QTest::keyClicks(coords, QStringLiteral("27.1"));

            goTo(host, Step::path);
            goTo(host, Step::vizu);
            auto* again = shown<ChoiceChips>(host, stem);
            QVERIFY2(again, named(s));
            QCOMPARE(again->selection(), manual);
            auto* nameAgain = shown<QLineEdit>(host, "vizuPick.manualName");
            QVERIFY2(nameAgain, named(s));
            QCOMPARE(nameAgain->text(), QStringLiteral("Test"));
            QCOMPARE(shown<QLineEdit>(host, "vizuPick.manualCoords")->text(),
                     QStringLiteral("27.1"));

            // Another plan starts its picker afresh.
            session->setTech(backmountLine());
            QVERIFY2(session.settled(), named(s));
            goTo(host, Step::path);
            goTo(host, Step::vizu);
            QVERIFY2(!shown<QLineEdit>(host, "vizuPick.manualName"), named(s));
        }
    }
};

TREVANOR_QT_MAIN(VizuWizardChoicesTest)
} // namespace trevanor::tests::vizu_wizard_choices_test
#include "vizu_wizard_choices_test.moc"
