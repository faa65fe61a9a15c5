// The settings sections: default breathing rates and factors, the measured rate, gas prices in
// both unit systems with the currency filter, and the certification switches.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/rec/rmv_factor_fields.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/gas/gas_prices.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace trevanor::tests::settings_sections_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

void type(QWidget& root, const QString& stem, const QString& text) {
    auto* edit = root.findChild<QLineEdit*>(stem + ".field");
    QVERIFY2(edit, qPrintable(stem));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class SettingsSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void currencyAndMeasuredRate() {
        struct Case {
            const char* typed;
            std::optional<std::string> stored;
        };
        const Case cases[] = {{"€ eur1", "EUR"},
                              {"€", std::nullopt},
                              {"usdollar", "USD"},
                              {"12 ", std::nullopt},
                              {"руб", "РУБ"}};
        for (const Case& c : cases) {
            QVERIFY2(GasPricesSection::currency(QString::fromUtf8(c.typed)) == c.stored, c.typed);
        }
        const struct {
            double measured;
            double taken;
        } rates[] = {{63.7, 60}, {4.2, 5}, {18.5, 19}, {std::nan(""), 5}};
        for (const auto& r : rates) {
            QCOMPARE(BreathingSection::takenRate(r.measured), r.taken);
        }
    }

    void aFailedSettingsWriteIsSaidOnce() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        session->setShowMessage(false);
        // Something that is no file stands where each setting is written.
        fs::create_directories(folders.file("plandefaults.json"));
        fs::create_directories(folders.file("gasprices.json"));
        auto defaults = session->kits().planDefaults();
        defaults.sacBottom = 18;
        session->kits().savePlanDefaults(defaults);
        QTRY_VERIFY(session->showMessage());
        const std::string failed = session->message();
        QVERIFY(failed.find("plandefaults.json") != std::string::npos);
        QSignalSpy messages(session.store.get(), &Store::messageChanged);
        defaults.sacBottom = 19;
        session->kits().savePlanDefaults(defaults);
        QVERIFY(timersFired(2 * static_cast<int>(session.timing.settingsDelay.count())));
        QCOMPARE(messages.count(), 0);
        QCOMPARE(session->kits().planDefaults().sacBottom, 19.0); // kept in memory
        session->setShowMessage(false);
        auto prices = session->kits().gasPrices();
        prices.heliumPerL = 0.05;
        session->kits().setGasPrices(prices);
        QTRY_VERIFY(session->showMessage());
        QVERIFY(session->message().find("gasprices.json") != std::string::npos);
    }

    void breathingWritesTheDefaults() {
        Folders folders;
        Session session(folders);
        session->defaults().setBool("owUi181", true);
        BreathingSection section(*session.store);
        section.show();
        type(section, "settings.sacBottom", "18");
        QCOMPARE(session->kits().planDefaults().sacBottom, 18.0);
        QVERIFY(section.findChild<RmvFactorFields*>("rmvFactors"));
        // No measured rate without logged dives.
        QVERIFY(!section.findChild<QWidget*>("settings.logRmv")->isVisibleTo(&section));
    }

    void pricesInBothSystems() {
        Folders folders;
        Session session(folders);
        GasPricesSection section(*session.store);
        section.show();
        auto* currency = section.findChild<QLineEdit*>("settings.prices.currency");
        currency->setFocus();
        currency->setText(QString::fromUtf8("€ usd"));
        emit currency->textEdited(currency->text());
        QCOMPARE(session->kits().gasPrices().currency, std::string("USD"));
        type(section, "settings.prices.fee", "7.5");
        QCOMPARE(session->kits().gasPrices().fillFee, 7.5);

        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        type(section, "settings.prices.helium", "1");
        QVERIFY(std::fabs(session->kits().gasPrices().heliumPerL - 1 / 28.316846592) < 1e-9);
        // The fee is per fill in every system.
        QCOMPARE(session->kits().gasPrices().fillFee, 7.5);
        session->kits().setUnits(ostrakel::UnitSystem::metric);
        QVERIFY(std::fabs(section.findChild<NumField*>("settings.prices.helium")->value() -
                          1 / 28.316846592) < 1e-9);
        // Written once the typing pauses.
        QTRY_VERIFY(folders.exists("gasprices.json"));
    }

    void certificationSwitches() {
        Folders folders;
        Session session(folders);
        CertSettingsSection section(*session.store);
        section.show();
        auto* check = section.findChild<QCheckBox*>("settings.cert.check");
        const bool was = check->isChecked();
        check->click();
        QCOMPARE(session->kits().certCheckUser(), std::optional<bool>(!was));
        QVERIFY(!section.findChild<QLabel*>("settings.cert.serverOff")->isVisibleTo(&section));
        section.findChild<QCheckBox*>("settings.cert.eqDontAsk")->click();
        QVERIFY(session->kits().eqDontAsk());
    }
};

TREVANOR_QT_MAIN(SettingsSectionsTest)
} // namespace trevanor::tests::settings_sections_test
#include "settings_sections_test.moc"
