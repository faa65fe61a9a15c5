// The cylinder model editor: the model choice, the own description, the catalogue corrections,
// the preview, and its place under the plan's cylinder rows, where typing keeps the focus.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/planner/cylinder_model_editor.hpp"

#include "trevanor/planner/weights/cyl_decimal_field.hpp"
#include "trevanor/tech/cylinders_section.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace trevanor::tests::cylinder_model_editor_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::Cylinder;
using ostrakel::CylinderBody;

namespace {

// These tests exercise the cylinder model editor, first alone and at the end inside the plan's
// cylinder rows. Held plays the plan: each edit comes back through the editor's callback, is
// stored and counted, and is handed to the editor again, so a test sees what a real round trip
// does to the fields. Tests act through choose and type, which imitate a user's signals, and then
// read the held cylinder. Most start from this plain cylinder of 10 litres, 200 bar and a working
// pressure of 180 bar, without a body. The unit system is global, so it is set to metric before an
// editor is built.
Cylinder plain() {
    return Cylinder(ostrakel::Uuid::random(), ostrakel::Gas::air, ostrakel::GasRole::bottom, 10,
                    200, true, std::nullopt, 180.0);
}

/// An editor whose writes land back in `held`, as a plan would hold them.
struct Held {
    Folders folders;
    Session session{folders};
    Cylinder held = plain();
    int writes = 0;
    // Declared last and so destroyed first: its callback writes to the members above it.
    std::unique_ptr<CylinderModelEditor> editor;

    explicit Held(Cylinder start = plain()) : held(std::move(start)) {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        editor = std::make_unique<CylinderModelEditor>(
            held, ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt), session->defaults(),
            [this](const Cylinder& c) {
                held = c;
                ++writes;
                // The editor is updated from within its own callback, in the middle of a
                // keystroke. Fields must survive that without losing their text.
                editor->setCylinder(held, ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
            });
        // The tests ask isVisible, which is false for each child while its window has not been
        // shown.
        editor->show();
    }
    void choose(const QString& id) const {
        auto* picker = editor->findChild<QComboBox*>("cyl.model");
        const int at = picker->findData(id);
        // findData gives -1 for an unknown id. The macro returns from this helper alone, so the
        // calling test runs on with the failure recorded.
        QVERIFY2(at >= 0, qPrintable(id));
        picker->setCurrentIndex(at);
        // Qt sends activated when a user picks an entry, not when code sets the index, so the
        // signal is sent by hand.
        emit picker->activated(at);
    }
    void type(const char* field, const QString& text) const {
        auto* edit = editor->findChild<QLineEdit*>(QString::fromLatin1(field));
        QVERIFY2(edit, field);
        edit->setFocus();
        edit->selectAll();
        // Emptying the field is an edit of its own, so an empty text passed to this helper means
        // clearing the value.
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Key clicks take ASCII only; other text arrives as one edit.
        bool ascii = true;
        for (const QChar c : text) {
            ascii = ascii && c.unicode() < 0x80;
        }
        if (ascii) {
            QTest::keyClicks(edit, text);
        } else {
            edit->setText(text);
            // setText does not send textEdited, so the signal a user's edit would cause is sent
            // here.
            emit edit->textEdited(text);
        }
    }
};

} // namespace

class CylinderModelEditorTest : public QObject {
    Q_OBJECT

private slots:
    void choosingAModel() {
        struct Case {
            const char* name;
            std::string choice;
            double volumeL;
            std::optional<double> workingBar;
        };
        // The twin set counts both cylinders, 2 x 12 = 24 litres. The unknown id leaves the 10
        // litres and 180 bar of the plain cylinder as they were.
        const Case cases[] = {
            {"catalogue model", "cat-s80", 11.1, 206.84},
            {"twin set: the water of both", "twin-2x12-232", 24.0, 232.0},
            {"unknown model keeps the size", "nobody-42", 10.0, 180.0},
        };
        for (const Case& c : cases) {
            const Cylinder next = CylinderModelEditor::chosen(plain(), c.choice);
            // The id is kept even when the catalogue does not know it, as the third case shows.
            QVERIFY2(next.body && next.body->modelId == c.choice, c.name);
            QVERIFY2(!next.body->stampedMassKg && !next.body->hardwareKg, c.name);
            QVERIFY2(next.volumeL == c.volumeL, c.name);
            QVERIFY2(next.workingPressureBar == c.workingBar, c.name);
        }
        // An empty choice removes the whole body, not just the model id.
        QVERIFY(
            !CylinderModelEditor::chosen(CylinderModelEditor::chosen(plain(), "cat-s80"), "").body);
        // A cylinder saved on the catalogue's older figure keeps its own until chosen again.
        Cylinder stored = plain();
        CylinderBody s80;
        s80.modelId = "cat-s80";
        stored.body = s80;
        stored.volumeL = 11.1;
        // The catalogue's figure for this model is 206.84, so any silent refresh from it would
        // change the stored 207.
        stored.workingPressureBar = 207.0;
        Held h(stored);
        QCoreApplication::processEvents();
        // Building and showing the editor must write nothing; a write here would alter a saved
        // plan that was merely opened.
        QCOMPARE(h.writes, 0);
        QCOMPARE(h.held.workingPressureBar, std::optional<double>(207.0));
    }

    void ownDescription() {
        Held h;
        QVERIFY(!h.editor->findChild<QWidget*>("cyl.own")->isVisible());
        QVERIFY(!h.editor->findChild<QLabel*>("cyl.preview")->isVisible());
        h.choose("own");
        QVERIFY(h.held.body && !h.held.body->modelId);
        // Steel is the material a new own description starts with.
        QVERIFY(h.held.body->material == std::optional(ostrakel::CylinderMaterial::steel));
        QVERIFY(h.editor->findChild<QWidget*>("cyl.own")->isVisible());

        h.type("cyl.ownMass.field", "12 kg");
        QCOMPARE(h.held.body->emptyMassKg, std::optional<double>(12)); // "12" was read before " kg"
        // A comma is read as the decimal mark: 1,5 gives 1.5.
        h.type("cyl.ownMass.field", "1,5");
        QCOMPARE(h.held.body->emptyMassKg, std::optional<double>(1.5));
        // The typographic minus lies beyond ASCII, so it arrives through the one-edit path. It
        // must be read like a hyphen: -2.
        h.type("cyl.ownBuoyancy.field", QString::fromUtf8("\u22122"));
        QCOMPARE(h.held.body->emptyBuoyancyKg, std::optional<double>(-2));
        // Writes are counted because a needless write of the same value would not show in the held
        // cylinder.
        const int before = h.writes;
        h.type("cyl.ownExternal.field", "");
        QCOMPARE(h.writes, before); // clearing an absent value calls nothing

        // Picking the entry that is already chosen sends the signal again and must not start a
        // fresh description.
        h.choose("own");
        QCOMPARE(h.held.body->emptyMassKg, std::optional<double>(1.5)); // kept
        h.choose("");
        QVERIFY(!h.held.body);
        QVERIFY(!h.editor->findChild<QWidget*>("cyl.own")->isVisible());
    }

    void catalogueCorrections() {
        Held h;
        h.choose("fab-12-232");
        auto* stamped = h.editor->findChild<CylDecimalField*>("cyl.stamped");
        QVERIFY(stamped->isVisible());
        QVERIFY(!h.editor->findChild<CylDecimalField*>("cyl.hardware")->isVisible());
        // Nothing has been entered yet, so the field shows the catalogue's default for this model.
        QCOMPARE(stamped->value(), ostrakel::Cylinders::stampedDefault(std::string("fab-12-232")));
        h.type("cyl.stamped.field", "15.2");
        QCOMPARE(h.held.body->stampedMassKg, std::optional<double>(15.2));
        QVERIFY(h.editor->findChild<QLabel*>("cyl.preview")->isVisible());
        QVERIFY(!h.editor->findChild<QLabel*>("cyl.preview")->text().isEmpty());

        h.choose("twin-2x12-232");
        QVERIFY(!h.held.body->stampedMassKg); // corrections for the earlier model are dropped
        // The hardware field was hidden for the single cylinder above and comes up for the twin
        // set.
        QVERIFY(h.editor->findChild<CylDecimalField*>("cyl.hardware")->isVisible());
        h.type("cyl.hardware.field", "3.5");
        QCOMPARE(h.held.body->hardwareKg, std::optional<double>(3.5));

        // A model that needs no stamped mass shows no correction field.
        h.choose("cat-s80");
        QVERIFY(!h.editor->findChild<CylDecimalField*>("cyl.stamped")->isVisible());
    }

    void previewInImperialUnits() {
        ostrakel::I18n::setLanguage("en");
        Held h(CylinderModelEditor::chosen(plain(), "fab-12-232"));
        const QString metric = h.editor->findChild<QLabel*>("cyl.preview")->text();
        QVERIFY(metric.contains("kg"));
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // The cylinder is the same as before, so any change in the preview comes from the unit
        // system.
        h.editor->setCylinder(h.held, ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
        const QString imperial = h.editor->findChild<QLabel*>("cyl.preview")->text();
        // Set back before the checks, because a failed check returns at once and would leave
        // imperial units to the tests that follow.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        QVERIFY(imperial.contains("lb"));
        QVERIFY(!imperial.contains(" kg"));
    }

    void typingUnderThePlanRowsKeepsTheFocus() {
        Folders folders;
        Session session{folders};
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        QVERIFY(session.settled());
        auto plan = session->tech();
        // A body without a model id is an own description, which brings up the mass field in the
        // first row.
        plan.cylinders[0].body = CylinderBody{.material = ostrakel::CylinderMaterial::steel};
        session->setTech(plan);
        QVERIFY(session.settled());
        CylindersSection section(*session.store);
        section.show();
        section.activateWindow();
        // A field has keyboard focus only in an active window, so hasFocus below depends on this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&section));
        auto* model = section.findChild<CylinderModelEditor*>("cyl.0.model");
        QVERIFY(model);
        auto* mass = model->findChild<QLineEdit*>("cyl.ownMass.field");
        QVERIFY(mass && mass->isVisible());
        mass->setFocus();
        QTest::keyClicks(mass, "13,");
        // Typed separately from the comma: if the write after "13," redrew the field as "13", this
        // key would make it "135" instead of "13,5".
        QTest::keyClicks(mass, "5");
        QVERIFY(session.settled());
        QCOMPARE(session->tech().cylinders[0].body->emptyMassKg, std::optional<double>(13.5));
        // The same pointers before and after show that the write to the plan updated the row in
        // place; a rebuilt row would drop focus and cursor.
        QCOMPARE(model->findChild<QLineEdit*>("cyl.ownMass.field"), mass);
        QVERIFY(mass->hasFocus());
        QCOMPARE(mass->text(), QString("13,5"));
        QCOMPARE(section.findChild<CylinderModelEditor*>("cyl.0.model"), model);
    }
};

TREVANOR_QT_MAIN(CylinderModelEditorTest)
} // namespace trevanor::tests::cylinder_model_editor_test
#include "cylinder_model_editor_test.moc"
