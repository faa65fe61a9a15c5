// The log editor's cylinder models: the picker and the note name each model in the diver's units,
// and choosing one moves nothing under the pointer.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/log/dive_log_editor.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace trevanor::tests::dive_log_editor_models_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// The figures are metric whatever units are shown: 11.1 litres, from 200 to 60 bar. The single
// cylinder is the row "log.gas.0.model" that modelPicker() looks up.
ostrakel::DiveLogEntry oneCylinder() {
    ostrakel::DiveLogEntry entry;
    entry.site = "Quarry";
    entry.maxDepthM = 18;
    entry.durationMin = 40;
    entry.cylinders = {ostrakel::LoggedCylinder("EAN32", 11.1, false, ostrakel::CylinderUse::bottom,
                                                200, 60, std::nullopt)};
    return entry;
}

// Searches inside the first cylinder's row, because the combo box name carries no row number.
// Gives null when the row is missing.
QComboBox* modelPicker(const DiveLogEditor& editor) {
    auto* row = editor.findChild<QWidget*>("log.gas.0.model");
    return row ? row->findChild<QComboBox*>("log.cylModel") : nullptr;
}

/// A metric unit written after a figure, in the languages of these cases.
const QRegularExpression metricUnit(QStringLiteral("\\d\\s*(L|bar|л|бар)(\\b|$|\\s|\\))"));

} // namespace

class DiveLogEditorModelsTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }
    // Runs after a failed case too, where a failing check has returned early, so Russian or
    // imperial units do not leak into the next case.
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void modelsReadInTheDiversUnits() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            // Language and units are both set before the editor is built, so the first texts it
            // makes are already in them.
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
            Folders folders;
            Session session(folders);
            DiveLogEditor editor(*session.store, oneCylinder(), false, false, {});
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* picker = modelPicker(editor);
            QVERIFY(picker);
            // The unit's word is asked for in the current language, so the same check serves
            // English and Russian.
            const QString psi =
                QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::pressure));
            int models = 0;
            for (int at = 0; at < picker->count(); ++at) {
                // An entry without an id in its data is not a model, so its text need not name a
                // pressure.
                if (!picker->itemData(at).isValid() || picker->itemData(at).toString().isEmpty()) {
                    continue;
                }
                ++models;
                const QString item = picker->itemText(at);
                // The pattern needs a digit before the unit: "11.1 L" and "200 bar" are caught,
                // while "AL80" passes because its L follows a letter.
                QVERIFY2(!metricUnit.match(item).hasMatch(),
                         qPrintable(QString::fromUtf8(language) + ": " + item));
                QVERIFY2(item.contains(psi), qPrintable(QString::fromUtf8(language) + ": " + item));
            }
            // Without this count the loop would pass on a picker that holds no models.
            QVERIFY(models > 5);
            // A model with a name of its own keeps it.
            const int s80 = picker->findData(QStringLiteral("cat-s80"));
            // findData() gives -1 for an unknown id, and index 0 is the entry the next case picks
            // to make the note go away.
            QVERIFY(s80 > 0);
            QVERIFY(picker->itemText(s80).contains(QStringLiteral("S80 (AL80)")));
            picker->setCurrentIndex(s80);
            // setCurrentIndex() does not send activated, which Qt keeps for a choice made by the
            // user, so the signal is sent by hand.
            emit picker->activated(s80);
            auto* note = editor.findChild<QLabel*>("log.modelsNote");
            QTRY_VERIFY(note && note->isVisible());
            QVERIFY2(!metricUnit.match(note->text()).hasMatch(), qPrintable(note->text()));
            // The note has to repeat the picker's own wording for the model, so the two cannot
            // drift apart in units or language.
            QVERIFY2(note->text().contains(picker->itemText(s80).trimmed()),
                     qPrintable(note->text()));
        }
    }

    void choosingAModelMovesNothingUnderThePointer() {
        // Scrolled down to the picker, and tall enough for the whole page not to scroll.
        struct Case {
            const char* name;
            int height;
        };
        for (const auto& c : {Case{"page scrolled", 760}, Case{"whole page in view", 2400}}) {
            Folders folders;
            Session session(folders);
            DiveLogEditor editor(*session.store, oneCylinder(), false, false, {});
            editor.resize(editor.width(), c.height);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            auto* picker = modelPicker(editor);
            auto* scroll = editor.findChild<QScrollArea*>("log.scroll");
            QVERIFY(picker && scroll);
            scroll->ensureWidgetVisible(picker);
            // The picker must be in sight over its full height before its place is compared; a
            // half-hidden one could still be scrolling into position.
            QTRY_VERIFY(picker->visibleRegion().boundingRect().height() == picker->height());
            auto* note = editor.findChild<QLabel*>("log.modelsNote");
            // The note exists from the start but is hidden, so showing it is what could push the
            // picker away.
            QVERIFY(note && !note->isVisible());
            // The first lambda makes the choice and the second tells when it has taken effect.
            // Without the second, the picker's place could be compared before the note has
            // appeared.
            QVERIFY2(staysStill(
                         picker,
                         [&] {
                             const int at = picker->findData(QStringLiteral("cat-s80"));
                             picker->setCurrentIndex(at);
                             emit picker->activated(at);
                         },
                         [&] { return note->isVisible(); }, QString::fromUtf8(c.name)),
                     c.name);
            // And back: the note goes with the model.
            QVERIFY2(staysStill(
                         picker,
                         [&] {
                             // Index 0 takes the model off again, which hides the note. Closing
                             // that space could move the picker just as opening it could.
                             picker->setCurrentIndex(0);
                             emit picker->activated(0);
                         },
                         [&] { return !note->isVisible(); }, QString::fromUtf8(c.name)),
                     c.name);
        }
    }
};

TREVANOR_QT_MAIN(DiveLogEditorModelsTest)
} // namespace trevanor::tests::dive_log_editor_models_test
#include "dive_log_editor_models_test.moc"
