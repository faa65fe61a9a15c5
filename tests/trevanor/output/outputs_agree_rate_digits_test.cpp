// A breathing rate reads one figure in the planners' rate fields and in the rule's lines beside
// them, in either unit system and language.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/planner/gas_set_page.hpp"
#include "trevanor/planner/reserve_section.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace trevanor::tests::outputs_agree_rate_digits_test {

using namespace trevanor;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

/// The field writes its decimal sign by the process locale, the texts by the language.
QString point(QString text) {
    // Every comma becomes a point in the by-value copy, so "0,706" from a field and "0.706" from a
    // label compare as the same text whatever the locale or language.
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

QString fieldText(const QWidget& root, const char* stem) {
    const auto* field = root.findChild<NumField*>(QString::fromLatin1(stem));
    return field ? point(field->lineEdit()->text()) : QStringLiteral("<none>");
}

/// The rule's lines under `root`, one text.
QString ruleLines(const QWidget& root, const char* name) {
    QString out;
    // A missing container leaves the text empty, and the contains checks on it then fail.
    if (const auto* lines = root.findChild<QWidget*>(QString::fromLatin1(name))) {
        for (const auto* label : lines->findChildren<QLabel*>()) {
            // The newline keeps the end of one label from joining the start of the next into a
            // match that no single label shows.
            out += point(label->text()) + QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace

class OutputsAgreeRateDigitsTest : public QObject {
    Q_OBJECT

private slots:
    void theRateFieldsReadTheFigureTheRuleLinesWrite() {
        // The technical planner's field read 0.71 cu ft/min beside "RMV 0.706 cu ft/min × 1.5 =
        // 1.06", the guided result's and the settings' 0.706.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            const char* language;
            // Rates go in as litres per minute; the two texts after them are what the field must
            // read in the case's units, written with a point even for Russian.
            double bottomLpm;
            double decoLpm;
            const char* bottom;
            const char* deco;
        };
        // At 28.317 L to the cubic foot, 20 L/min is 0.7063 and must read 0.706, while 25 L/min is
        // 0.8829 and must read 0.88: the number of decimals is not fixed, so both are pinned here.
        // The 17.5 case puts a decimal sign into metric Russian.
        const Case cases[] = {
            {"imperial en 20/15", ostrakel::UnitSystem::imperial, "en", 20, 15, "0.706", "0.53"},
            {"imperial ru 20/15", ostrakel::UnitSystem::imperial, "ru", 20, 15, "0.706", "0.53"},
            {"imperial en 25/20", ostrakel::UnitSystem::imperial, "en", 25, 20, "0.88", "0.706"},
            {"metric en 20/15", ostrakel::UnitSystem::metric, "en", 20, 15, "20", "15"},
            {"metric ru 17.5/17.5", ostrakel::UnitSystem::metric, "ru", 17.5, 17.5, "17.5", "17.5"},
        };
        for (const Case& c : cases) {
            // Units and language are in force before the session and the widgets are built, so
            // everything below is written under this case's settings.
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            Folders folders;
            Session session(folders);
            QVERIFY2(session.settled(), c.name);
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.settings.sacBottom = c.bottomLpm;
            plan.settings.sacDeco = c.decoLpm;
            session->setTech(plan);
            // The changed plan has to settle before the section is built from the store.
            QVERIFY2(session.settled(), c.name);
            // Taken after the units and language are set, as the label follows them.
            const QString unit =
                QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::gasRate));

            ReserveSection section(*session.store);
            section.show();
            QCOMPARE(fieldText(section, "plan.sacBottom"), QString::fromLatin1(c.bottom));
            QCOMPARE(fieldText(section, "plan.sacDeco"), QString::fromLatin1(c.deco));
            const QString lines = ruleLines(section, "sacRuleLine");
            // The figure must stand with its unit right before the multiplication sign, as in
            // "0.706 cu ft/min × ", so the same digits elsewhere in the lines do not count.
            for (const char* figure : {c.bottom, c.deco}) {
                QVERIFY2(lines.contains(QString::fromLatin1(figure) + QLatin1Char(' ') + unit +
                                        QStringLiteral(" × ")),
                         qPrintable(QString::fromLatin1(c.name) + ": " + lines));
            }

            // The gas-set page's own draft: its fields read what its rule lines write.
            GasSetPage page(*session.store, std::nullopt, {});
            page.resize(620, 900);
            page.show();
            QTRY_VERIFY_WITH_TIMEOUT(page.findChild<NumField*>("gasSet.sacBottom"), workBoundMs);
            const QString setLines = ruleLines(page, "gasSet.sacRule");
            // The page is held against itself, not against the case's figures: whatever a field
            // reads must open a product in the rule lines.
            for (const char* stem : {"gasSet.sacBottom", "gasSet.sacDeco"}) {
                QVERIFY2(setLines.contains(fieldText(page, stem) + QLatin1Char(' ') + unit +
                                           QStringLiteral(" × ")),
                         qPrintable(QString::fromLatin1(c.name) + ": " + fieldText(page, stem) +
                                    " / " + setLines));
            }
        }
    }
};

TREVANOR_QT_MAIN(OutputsAgreeRateDigitsTest)
} // namespace trevanor::tests::outputs_agree_rate_digits_test
#include "outputs_agree_rate_digits_test.moc"
