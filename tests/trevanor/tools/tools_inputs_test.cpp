// The gas tools keep what the diver typed through a rebuilt page, name an imperial cylinder by
// its gas at its rated pressure as the log does, and say when one fraction gave way to the
// other; the settings name whose rate each figure is.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/settings/settings_sections.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/tools/tools_view.hpp"
#include "trevanor/widgets/gas_editor.hpp"
#include "trevanor/widgets/int_field.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace trevanor::tests::tools_inputs_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString shown(QWidget& root, const char* name) {
    dropStale();
    auto* label = root.findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none %1>").arg(name);
}

QString field(QWidget& root, const QString& stem) {
    dropStale();
    auto* edit = root.findChild<QLineEdit*>(stem + ".field");
    return edit ? edit->text().remove(QChar(0x202f)).remove(QLatin1Char(','))
                : QStringLiteral("<none %1>").arg(stem);
}

void type(QWidget& root, const QString& stem, const QString& text) {
    dropStale();
    auto* edit = root.findChild<QLineEdit*>(stem + ".field");
    QVERIFY2(edit, qPrintable(stem));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class ToolsInputsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void typedFiguresOutliveThePage() {
        Folders folders;
        Session session(folders);
        auto view = std::make_unique<ToolsView>(*session.store);
        view->show();
        type(*view, "tools.minGas.depth", "30");
        type(*view, "tools.gasAtDepth.gas.he", "90");
        type(*view, "tools.sac.minutes", "40");
        QCOMPARE(view->inputs().mgDepth, 30.0);
        const ostrakel::Gas typed = view->inputs().gas;
        // Another page and back, a language switch and a change of units each build the page
        // anew: what was typed stands in every one.
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
            const char* depth;
        } rebuilds[] = {{"en", ostrakel::UnitSystem::metric, "30"},
                        {"ru", ostrakel::UnitSystem::metric, "30"},
                        {"en", ostrakel::UnitSystem::imperial, "98"}};
        for (const auto& c : rebuilds) {
            view.reset();
            session->kits().changeLanguage(c.language);
            session->kits().setUnits(c.units);
            view = std::make_unique<ToolsView>(*session.store);
            view->show();
            QCOMPARE(field(*view, "tools.minGas.depth"), QString(c.depth));
            QCOMPARE(view->inputs().gas, typed);
            QCOMPARE(field(*view, "tools.gasAtDepth.gas.he"), QString("90"));
            QCOMPARE(field(*view, "tools.sac.minutes"), QString("40"));
        }
        // Untouched figures still start on the round ones of the units in force.
        QCOMPARE(field(*view, "tools.minGas.to"), QString("70"));
    }

    void anImperialCylinderIsNamedAtItsRatedPressureAsInTheLog() {
        Folders folders;
        Session session(folders);
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        ToolsView view(*session.store);
        view.show();
        const QString thinSpace(QChar(0x202f));
        // 11.1 L holds 81 cu ft at 3000 psi (78 cu ft is its gas at 200 bar).
        QVERIFY2(shown(view, "tools.minGas.bar")
                     .replace(QChar(0x00a0), QLatin1Char(' '))
                     .contains("in 81 cu ft @ 3" + thinSpace + "000 psi"),
                 qPrintable(shown(view, "tools.minGas.bar")));
        QCOMPARE(field(view, "tools.sac.litres"), QString("81"));
        auto* unit = view.findChild<QWidget*>("tools.sac.litres");
        QVERIFY(unit);
        bool stated = false;
        for (auto* label : unit->findChildren<QLabel*>()) {
            QString text = label->text();
            text.remove(QChar(0x2060)).replace(QChar(0x00a0), ' ');
            stated = stated || text == "cu ft @ 3" + thinSpace + "000 psi";
        }
        QVERIFY(stated);
        // The log's 80 cu ft cylinder filled to 3000 psi is the tools' 80 cu ft cylinder: the
        // same water, so the same dive gives the same gas.
        type(view, "tools.sac.litres", "80");
        const double logged =
            80 * ostrakel::Units::litresPerCubicFoot / (3000 / ostrakel::Units::psiPerBar);
        QVERIFY2(std::abs(view.inputs().sacL - logged) < 1e-9,
                 qPrintable(QString::number(view.inputs().sacL)));
    }

    void aFractionThatGaveWaySaysSo() {
        Folders folders;
        Session session(folders);
        ToolsView view(*session.store);
        view.resize(1100, 900);
        view.show();
        auto* editor = view.findChild<GasEditor*>("tools.gasAtDepth.gas");
        QVERIFY(editor);
        struct Case {
            const char* name;
            const char* typedField;
            const char* typed;
            ostrakel::Gas gas;
            IntField* told;
            QString note;
        };
        const Case cases[] = {
            {"helium pushes oxygen down",
             "he",
             "90",
             {0.10, 0.90},
             editor->oxygenField(),
             QString::fromStdString(ostrakel::I18n::text(26750, "O₂", "10"))},
            {"oxygen pushes helium down",
             "o2",
             "50",
             {0.50, 0.50},
             editor->heliumField(),
             QString::fromStdString(ostrakel::I18n::text(26750, "He", "50"))},
            {"a sum within 100 % says nothing", "he", "20", {0.50, 0.20}, nullptr, {}},
        };
        for (const Case& c : cases) {
            type(view, QStringLiteral("tools.gasAtDepth.gas.") + c.typedField, c.typed);
            QVERIFY2(std::abs(view.inputs().gas.fO2 - c.gas.fO2) < 1e-9 &&
                         std::abs(view.inputs().gas.fHe - c.gas.fHe) < 1e-9,
                     c.name);
            for (IntField* each : {editor->oxygenField(), editor->heliumField()}) {
                const QString expected = each == c.told ? c.note : QString();
                const auto plain = [](QString text) {
                    return text.remove(QChar(0x00a0)).remove(QChar(0x2060)).remove(' ');
                };
                QVERIFY2(plain(each->noteText()) == plain(expected),
                         qPrintable(QString::fromLatin1(c.name) + ": " + each->noteText()));
            }
            // A click elsewhere lets the note go, as it lets a refusal go.
            QTest::mouseClick(view.findChild<QLabel*>("tools.verify"), Qt::LeftButton);
        }
    }

    void theSettingsNameTheDefaultsAndThePlannersRates() {
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        ToolsView tools(*session.store);
        BreathingSection breathing(*session.store);
        tools.findChild<QPushButton*>("tools.sac.use")->click();
        QCOMPARE(session->tech().settings.sacBottom, 9.0);
        // The defaults stay 20 L/min, and the section says so beside the planners' 9.
        QCOMPARE(field(breathing, "settings.sacBottom"), QString("20"));
        const auto plain = [](QString text) {
            return text.remove(QChar(0x2060)).replace(QChar(0x00a0), ' ');
        };
        const QString line = plain(shown(breathing, "settings.plannersRates"));
        const std::string litres = ostrakel::Units::format(9, ostrakel::UnitQuantity::gasRate);
        QCOMPARE(line, QString::fromStdString(ostrakel::I18n::text(26751, litres, litres)));
        QVERIFY(line.contains("9 L/min"));
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        const std::string rate = ostrakel::Units::format(9, ostrakel::UnitQuantity::gasRate);
        QTRY_COMPARE(plain(shown(breathing, "settings.plannersRates")),
                     QString::fromStdString(ostrakel::I18n::text(26751, rate, rate)));
        QVERIFY(!shown(breathing, "settings.plannersRates").contains("L/min"));
        // The unit never breaks from its figure, nor at its slash.
        QVERIFY(!shown(breathing, "settings.plannersRates").contains(" cu ft/min"));
    }
};

TREVANOR_QT_MAIN(ToolsInputsTest)
} // namespace trevanor::tests::tools_inputs_test
#include "tools_inputs_test.moc"
