// The dive log editor's cylinder rows: volumes and pressures in the diver's units, kit offers,
// the gas use section and its breathing rates, the catalogue pickers.

#include "dive_log_editor_fixture.hpp"

#include "trevanor/log/dive_log_rows.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/divelog/dive_profile.hpp"
#include "ostrakel/divelog/gas_use.hpp"
#include "ostrakel/model/environment.hpp"

#include <nlohmann/json.hpp>

namespace trevanor::tests::dive_log_editor_cylinders_test {

using namespace dive_log_editor_fixture;

namespace {

/// Text typed as the diver would, in any script (key clicks know only ASCII).
void typeInto(QLineEdit* edit, const QString& typed) {
    // setText() alone does not send textEdited, the signal of a user's typing, so it is sent by
    // hand. The settling afterwards lets the editor react before the caller looks at it.
    QVERIFY(edit);
    edit->setText(typed);
    emit edit->textEdited(typed);
    settle();
}

} // namespace

// Drives the real editor through its object names: a test fills a log entry, opens it, acts on the
// widgets, then checks either the entry held by the sheet or the one handed over on save. Language
// and units are shared by the whole process, so tests that switch them put them back before they
// end.
class DiveLogEditorCylindersTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. A failed check returns at once and skips the test's own reset, so
    // without this the next test could start in another language.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // The size in cubic feet is volume times pressure. 12 L at 3000 psi, about 206.8 bar, hold
    // some 2482 L or 88 cu ft; at 2500 psi, about 172.4 bar, they hold some 2068 L or 73 cu ft.
    // The metric row shows the water volume itself, so a pressure leaves it at 12.0.
    void aCylinderWithoutAStartReadsInTheDiversUnits() {
        // An imperial row shows cubic feet beside its psi from the start, counted at the
        // imperial diver's 3000 psi until a start pressure is typed; the logged litres stay.
        const struct {
            ostrakel::UnitSystem units;
            const char* unit;
            const char* size;
            const char* typedStart;
            const char* sizeAtStart;
        } cases[] = {
            {ostrakel::UnitSystem::imperial, "cu\u00a0ft", "88", "2500", "73"},
            {ostrakel::UnitSystem::metric, "L", "12.0", "200", "12.0"},
        };
        for (const auto& c : cases) {
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 20;
            entry.durationMin = 40;
            entry.cylinders = {
                cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, std::nullopt, std::nullopt)};
            Editor e;
            // Set before the entry is opened, so the rows are built in these units from the start.
            e.session->kits().setUnits(c.units);
            e.open(entry, false, false);
            const auto where = std::string(ostrakel::toString(c.units));
            QVERIFY2(e.find<QLabel>("log.gas.0.size.unit"), where.c_str());
            QCOMPARE(e.find<QLabel>("log.gas.0.size.unit")->text(), QString::fromUtf8(c.unit));
            QCOMPARE(e.find<QLineEdit>("log.gas.0.size.field")->text(), QString(c.size));
            e.type("log.gas.0.start", c.typedStart);
            QCOMPARE(e.find<QLineEdit>("log.gas.0.size.field")->text(), QString(c.sizeAtStart));
            e.click("log.save");
            QVERIFY2(e.saved.size() == 1, where.c_str());
            // Typing a start pressure changes the size shown but not the volume: neither 88 nor 73
            // may find its way back into the litres.
            QCOMPARE(e.saved.front().cylinders.front().volumeL, 12.0);
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    void anImperialEditKeepsTheLoggedMetricFigures() {
        // 18.4 m shows as 60 ft, 9.7 m as 32 ft and 13.3 °C as 56 °F: an edit elsewhere must not
        // write those rounded figures back.
        const std::vector<QString> numbers{"log.maxDepth", "log.avgDepth", "log.minTemp"};
        // Every case changes one unrelated field, so there is something to save, and differs in
        // what happens to the number fields on the way. The optional temperature covers a dive
        // that has none logged.
        const struct {
            const char* name;
            std::optional<double> minTempC;
            std::function<void(Editor&)> edit;
        } cases[] = {
            {"site typed", 13.3,
             [](Editor& e) { QTest::keyClicks(e.find<QLineEdit>("log.site"), " North"); }},
            {"notes typed, no temperature logged", std::nullopt,
             [](Editor& e) { QTest::keyClicks(e.find<QPlainTextEdit>("log.notes"), "Calm"); }},
            {"every number field passed through and left with Return", 13.3,
             [&numbers](Editor& e) {
                 // Return and the end of editing are signalled with the text untouched. A field
                 // that took its shown text as input here would store 60 ft as 18.288 m in place
                 // of 18.4.
                 for (const auto& stem : numbers) {
                     auto* edit = e.find<QLineEdit>(stem + ".field");
                     edit->setFocus();
                     emit edit->returnPressed();
                     emit edit->editingFinished();
                 }
                 QTest::keyClicks(e.find<QLineEdit>("log.site"), " North");
             }},
            {"passed through without a temperature", std::nullopt,
             [&numbers](Editor& e) {
                 // The temperature field is empty in this case, and passing through it must not
                 // turn "not logged" into a number.
                 for (const auto& stem : numbers) {
                     auto* edit = e.find<QLineEdit>(stem + ".field");
                     emit edit->returnPressed();
                     emit edit->editingFinished();
                 }
                 e.type("log.weights", "20");
             }},
            {"units switched while open", 13.3,
             [](Editor& e) {
                 // Switching there and back redraws the fields twice, so each time they have to be
                 // filled from the logged value and not from the rounded text on screen.
                 e.session->kits().setUnits(ostrakel::UnitSystem::metric);
                 settle();
                 e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
                 settle();
                 QTest::keyClicks(e.find<QLineEdit>("log.site"), " North");
             }},
        };
        for (const auto& c : cases) {
            ostrakel::DiveLogEntry entry;
            entry.site = "Reef";
            entry.maxDepthM = 18.4;
            entry.avgDepthM = 9.7;
            entry.minTempC = c.minTempC;
            entry.durationMin = 42;
            Editor e;
            e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            QCOMPARE(e.find<QLineEdit>("log.maxDepth.field")->text(), QString("60"));
            QCOMPARE(e.find<QLabel>("log.maxDepth.unit")->text(), QString("ft"));
            QCOMPARE(e.number("log.minTemp")->unknown(), !c.minTempC.has_value());
            c.edit(e);
            e.click("log.save");
            QVERIFY2(e.saved.size() == 1, c.name);
            const auto& kept = e.saved.front();
            // Shows that the edit really reached the saved entry. Otherwise an editor that ignored
            // it and returned the old entry would pass the checks below for the wrong reason.
            QVERIFY2(kept.site != entry.site || kept.notes != entry.notes ||
                         kept.weightsKg != entry.weightsKg,
                     c.name);
            // Exactly as logged, not within a tolerance: a round trip through feet is a change.
            QVERIFY2(kept.maxDepthM == 18.4, c.name);
            QVERIFY2(kept.avgDepthM == std::optional<double>(9.7), c.name);
            // Two empty optionals are equal, so for a dive without a temperature this requires the
            // saved one to stay empty.
            QVERIFY2(kept.minTempC == c.minTempC, c.name);
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    // The two flags after the entry tell the three editors apart: new and made by hand (true,
    // false), new but drafted (true, true), existing (false, false). Only the first may show the
    // offers, and the session's saved kit is what it has to offer.
    void kitOffersOnlyForANewHandMadeEntry() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        // The offer needs a source: 4 kg goes into the technical plan's settings and is then saved
        // as equipment.
        auto plan = session->tech();
        plan.settings.weightsKg = 4;
        session->setTech(plan);
        session->kits().saveEquipment();
        QVERIFY(!session->equipment().empty());
        std::vector<ostrakel::DiveLogEntry> saved;
        DiveLogEditor hand(*session.store, {}, true, false, {});
        QVERIFY(hand.findChild<QWidget*>("log.kitOffers"));
        auto* suit = hand.findChild<ProposalLine*>("log.offer.suit");
        QVERIFY(suit);
        QVERIFY(suit->findChild<QLabel*>("log.offer.suit.why")->text().contains(suit->why()));
        QVERIFY(!suit->why().isEmpty());
        const double before = hand.entry().weightsKg;
        // Guards the check after the click: if the entry already weighed 4 kg, accepting the offer
        // would prove nothing.
        QVERIFY(before != 4.0);
        suit->acceptButton()->click();
        QCOMPARE(hand.entry().weightsKg, 4.0);
        QCOMPARE(suit->state(), ProposalLine::State::accepted);
        QVERIFY(suit->findChild<QLabel*>("log.offer.suit.accepted")
                    ->text()
                    .startsWith(QStringLiteral("\u2713 ")));
        QVERIFY(suit->acceptButton()->isHidden() || !suit->acceptButton()->isVisibleTo(suit));
        // The same text keeps the choice; another proposal is offered afresh.
        suit->setWhy(suit->why());
        QCOMPARE(suit->state(), ProposalLine::State::accepted);
        // A new reason counts as a new proposal, so the line goes from accepted back to offered.
        suit->setWhy(QStringLiteral("other"));
        QCOMPARE(suit->state(), ProposalLine::State::offered);
        // These checks run only when the kit yields a cylinder offer; without one the test goes
        // on.
        if (auto* cylinders = hand.findChild<ProposalLine*>("log.offer.cylinders")) {
            // Setting the offer aside leaves the entry as it was and hides the line.
            const auto count = hand.entry().cylinders.size();
            cylinders->fixButton()->click();
            QCOMPARE(hand.entry().cylinders.size(), count);
            QVERIFY(cylinders->isHidden());
            // A changed reason also brings back a line that had been set aside, so the same line
            // can then be accepted.
            cylinders->setWhy(QStringLiteral("again"));
            QVERIFY(!cylinders->isHidden());
            cylinders->acceptButton()->click();
            // Accepting has to add cylinders to the entry, and their rows have to appear without
            // the editor being opened again.
            QVERIFY(hand.entry().cylinders.size() > count);
            QVERIFY(hand.findChild<QWidget*>("log.gas.0.row"));
        }
        DiveLogEditor drafted(*session.store, {}, true, true, {});
        QVERIFY(!drafted.findChild<QWidget*>("log.kitOffers"));
        DiveLogEditor existing(*session.store, {}, false, false, {});
        QVERIFY(!existing.findChild<QWidget*>("log.kitOffers"));
    }

    // The first half asks the helper directly what a new cylinder looks like, the second presses
    // the add button in a rebreather entry, where the role depends on what is already there.
    void addedCylindersFollowModeAndSwitch() {
        ostrakel::DiveLogEntry entry;
        // With true the cylinder starts blank, without gas or start pressure; with false it is Air
        // at 200 bar. A gas named in the dive takes the place of the blank: EAN32 in the list
        // gives an EAN32 cylinder of 12 L.
        QCOMPARE(GasUseSection::added(entry, true).gas, std::string());
        QVERIFY(!GasUseSection::added(entry, true).startBar);
        QCOMPARE(GasUseSection::added(entry, false).gas, std::string("Air"));
        QCOMPARE(GasUseSection::added(entry, false).startBar, std::optional<double>(200));
        entry.gases = {"EAN32"};
        QCOMPARE(GasUseSection::added(entry, true).gas, std::string("EAN32"));
        QCOMPARE(GasUseSection::added(entry, true).volumeL, 12.0);

        // In closed circuit the first added cylinder becomes the oxygen and the second the
        // diluent, at 3 L and not the 12 L of open circuit. There is no back gas to wear in two
        // ways, so the sidemount switch is hidden.
        entry.mode = ostrakel::BreathingMode::ccr;
        Editor e(entry);
        e.click("log.gas.add");
        e.click("log.gas.add");
        const auto& cyls = e.sheet->entry().cylinders;
        QCOMPARE(cyls.size(), std::size_t{2});
        QVERIFY(cyls[0].use == ostrakel::CylinderUse::oxygen);
        QVERIFY(cyls[1].use == ostrakel::CylinderUse::diluent);
        QCOMPARE(cyls[1].volumeL, 3.0);
        QCOMPARE(e.find<QComboBox>("log.gas.0.use")->count(), 3);
        QVERIFY(!e.find<QWidget>("log.gas.sidemount")->isVisible());
    }

    // Separates the stored name from the shown one. The entry keeps "Air" whatever the language,
    // so each field has to translate on the way in and on the way out.
    void gasNamesReadInTheDiversLanguage() {
        // Air is kept as "Air" and read in the diver's words wherever the editor names it: the
        // dive's gases, a cylinder added from them, a logged cylinder, in either unit system.
        const ostrakel::tests::ScopedLanguage russian("ru");
        const QString air = QString::fromStdString(ostrakel::I18n::text(95));
        // Pins the word itself, since the later checks compare the fields with this text and would
        // also hold for an untranslated one.
        QCOMPARE(air, QStringLiteral("Воздух"));
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            const auto where = std::string(ostrakel::toString(units));
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 20;
            entry.durationMin = 40;
            entry.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200.0, 100.0),
                               cylinder("EAN32", 11.1, ostrakel::CylinderUse::deco, 200.0, 150.0)};
            Editor e;
            e.session->kits().setUnits(units);
            e.open(entry, true, false);
            QCOMPARE(e.find<QLineEdit>("log.gas.0.name")->text(), air);
            QCOMPARE(e.find<QLineEdit>("log.gas.1.name")->text(), QStringLiteral("EAN32"));

            // Typed in lower case, it must still be known as air. The new cylinder then takes its
            // gas from this list, so its row shows the capitalised word while the entry holds
            // "Air".
            typeInto(e.find<QLineEdit>("log.gases"), QStringLiteral("воздух"));
            QCOMPARE(e.sheet->entry().gases, std::vector<std::string>{"Air"});
            e.click("log.gas.add");
            QCOMPARE(e.find<QLineEdit>("log.gas.2.name")->text(), air);

            // Typed in the row, in any case, it is kept as "Air"; any other name as typed.
            typeInto(e.find<QLineEdit>("log.gas.1.name"), QStringLiteral("ВОЗДУХ"));
            QCOMPARE(e.sheet->entry().cylinders[1].gas, std::string("Air"));
            typeInto(e.find<QLineEdit>("log.gas.2.name"), QStringLiteral("Tx 21/35"));
            QCOMPARE(e.sheet->entry().cylinders[2].gas, std::string("Tx 21/35"));
            QVERIFY2(!e.find<QLineEdit>("log.gas.0.name")->text().contains(QLatin1String("Air")),
                     where.c_str());
            // Units outlast this editor, so they go back to metric before the next round and the
            // next test.
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    // Follows one entry through its whole life: half-filled pressures, estimated rates, rates good
    // enough for the planner, roles changed away from bottom gas, and the rows removed. The steps
    // build on each other, so their order matters.
    void gasUseRowsAndSummary() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 30;
        entry.durationMin = 50;
        // The first cylinder has no end pressure and gives no consumption; the second is a twin
        // set with both pressures.
        entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, std::nullopt),
                           cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 100, true)};
        Editor e(entry, false);
        // Only a start pressure: no litres; a twin counts both cylinders.
        QVERIFY(!e.find<QLabel>("log.gas.0.used")->isVisible());
        // Two cylinders of 12 L dropping by 100 bar give 2400 L. The thousands are set apart by a
        // narrow no-break space, which an ordinary space in the expected text would not match.
        QVERIFY(
            e.find<QLabel>("log.gas.1.used")->text().startsWith(QString::fromUtf8("2\u202F400")));
        // An empty end field reads as 0 here, yet it must not count as a cylinder breathed empty:
        // the used litres stay hidden.
        QCOMPARE(e.number("log.gas.0.end")->value(), 0.0);

        // Without an average depth the rates are estimates and not offered to the planner.
        QVERIFY(e.find<QLabel>("log.gas.summary")->isVisible());
        QVERIFY(e.find<QLabel>("log.gas.estimated"));
        QVERIFY(!e.sheet->findChild<QPushButton*>("log.gas.useRates"));

        // Focus stays in the field being typed in while the summary follows.
        auto* end = e.find<QLineEdit>("log.gas.0.end.field");
        end->setFocus();
        e.type("log.gas.0.end", "50");
        QCOMPARE(e.sheet->entry().cylinders[0].endBar, std::optional<double>(50));
        QVERIFY(e.find<QLabel>("log.gas.0.used")->isVisible());
        // The same widget as before the edit: the row has to be updated in place, since a rebuilt
        // one would drop the focus and the cursor while the diver is typing.
        QCOMPARE(e.find<QLineEdit>("log.gas.0.end.field"), end);

        // An end above the start is no usable pair.
        e.type("log.gas.0.end", "250");
        // From 200 to 250 bar the use would be negative, -600 L for this cylinder, so the figure
        // is hidden.
        QVERIFY(!e.find<QLabel>("log.gas.0.used")->isVisible());
        e.type("log.gas.0.end", "50");

        // The missing average depth was what made the rates estimates. With 18 m typed the note
        // goes and the button that hands the rates to the planner appears.
        e.type("log.avgDepth", "18");
        QVERIFY(!e.sheet->findChild<QLabel*>("log.gas.estimated"));
        auto* use = e.sheet->findChild<QPushButton*>("log.gas.useRates");
        QVERIFY(use);
        use->click();
        const auto& settings = e.session->tech().settings;
        // The rate handed over is rounded to half a litre: 15.5 doubled is 31 and passes, 15.3
        // doubled is 30.6 and fails. Here 1800 L and 2400 L in 50 min at about 2.8 bar come to
        // roughly 30 L/min, inside the 5 to 50 required below.
        QVERIFY(std::fmod(settings.sacBottom * 2, 1.0) == 0);
        QVERIFY(settings.sacBottom >= 5 && settings.sacBottom <= 50);
        // Both cylinders are bottom gas, so there is no separate decompression rate and the bottom
        // one serves for both.
        QCOMPARE(settings.sacDeco, settings.sacBottom);
        QCOMPARE(e.session->kits().planDefaults().sacBottom, settings.sacBottom);
        QVERIFY(QString::fromStdString(e.session->message()).contains("L/min"));

        // The SAC shows a dash without a bottom cylinder.
        auto* role = e.find<QComboBox>("log.gas.0.use");
        role->setCurrentIndex(1);
        // Setting the index from code does not send activated(), which stands for a choice by the
        // user, so it is sent by hand. The second row's box is looked up only after settling, when
        // the first change has been worked in.
        emit role->activated(1);
        settle();
        auto* role1 = e.find<QComboBox>("log.gas.1.use");
        role1->setCurrentIndex(1);
        emit role1->activated(1);
        settle();
        QVERIFY(e.find<QLabel>("log.gas.summary")
                    ->text()
                    .endsWith(QString::fromUtf8("\u2014 bar/min")));
        QVERIFY(!e.find<QWidget>("log.gas.sidemount")->isVisible());

        // Removing takes the row away; no usable pressures leave no summary.
        e.click("log.gas.1.remove");
        // The second row goes first, so the first keeps its index and its object name for this
        // click.
        e.click("log.gas.0.remove");
        QVERIFY(e.sheet->entry().cylinders.empty());
        QVERIFY(!e.sheet->findChild<QLabel*>("log.gas.summary"));
        // Save was not pressed, so the edits above must have stayed within the sheet.
        QVERIFY(e.saved.empty());
    }

    // Checks both that the imperial units are there and that no metric one is left, since a
    // summary put together from several parts could mix them. The final check takes away the
    // bottom cylinder to reach the case without a rate.
    void gasUseSummaryInImperialUnits() {
        // Every figure of the summary in the diver's units, the dash of a missing rate too.
        struct Case {
            const char* language;
            QStringList present;
            QStringList absent;
            QString dash;
        };
        // The litre is listed with a space in front, so that a letter inside a word is not taken
        // for the unit.
        const Case cases[] = {
            {"en", {"cu ft", "cu ft/min", "psi/min"}, {" L", "L/min", "bar"}, "\u2014 psi/min"},
            {"ru", {"куб. фт", "куб. фт/мин", "psi/мин"}, {" л", "л/мин", "бар"}, "\u2014 psi/мин"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 30;
            entry.avgDepthM = 18;
            entry.durationMin = 50;
            entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 50)};
            Editor e(entry, false);
            // The editor is first built in metric, then the units change and the same entry is
            // opened again, so the summary is made anew in imperial units.
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            const QString summary = e.find<QLabel>("log.gas.summary")->text();
            for (const auto& part : c.present) {
                QVERIFY2(summary.contains(part), qPrintable(summary + " lacks " + part));
            }
            for (const auto& part : c.absent) {
                QVERIFY2(!summary.contains(part), qPrintable(summary + " holds " + part));
            }
            // Without a bottom cylinder there is no SAC, and its dash keeps the diver's unit.
            auto* role = e.find<QComboBox>("log.gas.0.use");
            // Any choice but bottom gas would do; index 1 is one, and the signal is sent by hand
            // as if the diver had chosen it.
            role->setCurrentIndex(1);
            emit role->activated(1);
            settle();
            const QString dashed = e.find<QLabel>("log.gas.summary")->text();
            QVERIFY2(dashed.endsWith(c.dash), qPrintable(dashed));
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
        ostrakel::I18n::setLanguage("en");
    }

    // The pattern looks for "SAC", a digit or a dash, then a pressure unit with a slash, with no
    // middle dot or comma between. "SAC 1.07 bar/min" is caught, while "SAC 20.0 L/min · 1.07
    // bar/min" is not, because the dot starts another figure.
    void sacNamesOnlyTheSurfaceRate() {
        // SAC is litres a minute at the surface, as the glossary and the planner say; the
        // pressure drop per minute of the bottom set goes by its own name.
        static const QRegularExpression sacAsPressure(
            QStringLiteral(R"(SAC\s*[\d\x{2014}][^·,，]*(bar|psi|бар)/)"));
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric},   {"ru", ostrakel::UnitSystem::metric},
            {"de", ostrakel::UnitSystem::metric},   {"es", ostrakel::UnitSystem::metric},
            {"zh", ostrakel::UnitSystem::metric},   {"zh-Hant", ostrakel::UnitSystem::metric},
            {"en", ostrakel::UnitSystem::imperial}, {"ru", ostrakel::UnitSystem::imperial},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 30;
            entry.avgDepthM = 18;
            entry.durationMin = 50;
            entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 50)};
            Editor e(entry, false);
            ostrakel::Units::set(c.units);
            e.open(entry, false, false);
            QStringList shown;
            // Gathers the text of every label in the sheet and not just the summary, so a wrong
            // use of the term in a note or a row is found as well.
            for (auto* label : e.sheet->findChildren<QLabel*>()) {
                shown << label->text();
            }
            const QString all = shown.join(QStringLiteral("\n"));
            const auto where = QString::fromLatin1(c.language) + QStringLiteral(": ") + all;
            QVERIFY2(!sacAsPressure.match(all).hasMatch(), qPrintable(where));
            // Where SAC is explained, it is the surface rate, never the pressure drop.
            const QString footer = QString::fromStdString(ostrakel::I18n::text(879));
            // The explaining note must be among the labels shown, and it must name RMV too, so the
            // reader can connect the two terms.
            QVERIFY2(all.contains(footer), qPrintable(where));
            QVERIFY2(footer.contains(QStringLiteral("RMV")), qPrintable(footer));
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
        ostrakel::I18n::setLanguage("en");
    }

    // Checks the wording in six languages and, through the figure, that the wording is true: 3
    // bar/min divided by about 2.8 bar at 18 m is some 1.07, so 3.00 would be the drop at depth
    // under a surface name.
    void thePressureDropSaysItIsAtTheSurface() {
        // The figure is the surface rate over the bottom set, not the cylinder's own drop a
        // minute at depth: 150 bar in 50 min at 18 m is 3 bar/min there, about 1.1 at the surface.
        struct Case {
            const char* language;
            const char* named;
        };
        const Case cases[] = {
            {"en", "pressure drop at the surface"},
            {"ru", "падение давления на поверхности"},
            {"de", "Druckabfall an der Oberfläche"},
            {"es", "caída de presión en superficie"},
            {"zh", "水面压力降"},
            {"zh-Hant", "水面壓力降"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 30;
            entry.avgDepthM = 18;
            entry.durationMin = 50;
            entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 50)};
            Editor e(entry, false);
            const QString named = QString::fromUtf8(c.named);
            const QString summary = e.find<QLabel>("log.gas.summary")->text();
            QVERIFY2(summary.contains(named), qPrintable(summary));
            // Both decimal signs are tried, as some of these languages write the figure with a
            // comma.
            QVERIFY2(!summary.contains(QStringLiteral("3.00")) &&
                         !summary.contains(QStringLiteral("3,00")),
                     qPrintable(summary));
            // The bottom phase's line and the note under the summary name it the same way.
            QVERIFY(QString::fromStdString(ostrakel::I18n::text(911)).contains(named));
            QVERIFY(QString::fromStdString(ostrakel::I18n::text(879)).contains(named));
        }
        ostrakel::I18n::setLanguage("en");
    }

    // Stores a dive with its depth profile, opens it and compares the line of rates by phase with
    // one built here from the same split. The two texts differ in length: one names two bottom
    // figures, the other adds the decompression rate.
    void theSplitLineNamesADecoRateOnlyWhenADecoGasWasBreathed() {
        // 30 m, up to 21 m where EAN50 may be breathed, a stop at 6 m and up.
        ostrakel::DiveProfile profile;
        // Times are in seconds and depths in centimetres: 3000 is 30 m, and the last time, 2460 s,
        // is the 41 minutes logged below.
        profile.t = {0, 120, 1500, 1680, 1800, 2400, 2460};
        profile.d = {0, 3000, 3000, 2100, 600, 600, 0};
        // The bottom cylinder gives 12 L times 120 bar, 1440 L; the decompression one gives 7 L
        // times 60 bar, 420 L.
        const auto bottom = cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 80);
        const auto deco = cylinder("EAN50", 7, ostrakel::CylinderUse::deco, 200, 140);
        struct Case {
            const char* language;
            std::vector<ostrakel::LoggedCylinder> cylinders;
            const char* decoWord;
        };
        const Case cases[] = {
            {"en", {bottom}, "deco"},
            {"ru", {bottom}, "деко"},
            {"en", {bottom, deco}, "deco"},
            {"ru", {bottom, deco}, "деко"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            // The profile is kept apart from the entry and found again through it, so the entry
            // gets an identity of its own.
            entry.id = ostrakel::Uuid::random();
            entry.maxDepthM = 30;
            entry.avgDepthM = 20;
            entry.durationMin = 41;
            entry.cylinders = c.cylinders;
            Editor e;
            // The sheet goes before the session is started again, since it was built over the
            // earlier one. The log file has to be written before the start, which is when it is
            // read.
            e.sheet.reset();
            e.folders.write("divelog.json",
                            "[" + ostrakel::toJson(entry, ostrakel::DateCoding::store).dump() +
                                "]");
            e.session.start();
            bool changed = false;
            QVERIFY(e.session->diveLog().attachQuietly(profile, 0, changed));
            const auto stored = e.session->diveLog().logEntries();
            QCOMPARE(stored.size(), std::size_t{1});
            // Makes sure the profile can be found for the stored entry; without it there would be
            // no split by depth to show.
            QVERIFY(e.session->diveLog().diveProfileFor(stored[0]));
            e.open(stored[0], false, false);

            const auto split =
                ostrakel::GasUse::split(stored[0].cylinders, profile, 1.6,
                                        ostrakel::DiveEnvironment(0, ostrakel::WaterType::salt));
            QVERIFY(split && split->bottomRmvLpm);
            // One cylinder gives no decompression part and two give one, so the case really
            // reaches the branch it is meant for.
            QCOMPARE(split->deco.size(), c.cylinders.size() - 1);
            const std::string bottomRmv =
                ostrakel::Units::format(*split->bottomRmvLpm, ostrakel::UnitQuantity::gasRate, 1);
            const std::string bottomSac = ostrakel::Units::format(
                *split->bottomSacBarPerMin, ostrakel::UnitQuantity::pressureRate, 2);

            auto* label = e.find<QLabel>("log.gas.split");
            QVERIFY(label);
            const QString shown = label->text();
            const QString where = QString::fromLatin1(c.language) + ": " + shown;
            // With bottom gas alone the shorter text is expected. A dash would stand for a rate
            // that is missing, and the word for decompression, in upper or lower case, would speak
            // of a gas nobody breathed.
            if (split->deco.empty()) {
                QCOMPARE(shown,
                         QString::fromStdString(ostrakel::I18n::text(29260, bottomRmv, bottomSac)));
                QVERIFY2(!shown.contains(QString::fromUtf8("\u2014")), qPrintable(where));
                QVERIFY2(!shown.contains(QString::fromUtf8(c.decoWord), Qt::CaseInsensitive),
                         qPrintable(where));
                QVERIFY(!e.sheet->findChild<QLabel*>("log.gas.deco.0"));
            } else {
                // The rate must be present before it is read below, as it is optional even when a
                // decompression part exists.
                QVERIFY(split->decoRmvLpm);
                const std::string decoRmv =
                    ostrakel::Units::format(*split->decoRmvLpm, ostrakel::UnitQuantity::gasRate, 1);
                QCOMPARE(shown, QString::fromStdString(
                                    ostrakel::I18n::text(911, bottomRmv, bottomSac, decoRmv)));
                QVERIFY2(!shown.contains(QString::fromUtf8("\u2014")), qPrintable(where));
                QVERIFY(e.sheet->findChild<QLabel*>("log.gas.deco.0"));
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    // Goes the whole way from plan to log entry, to JSON on disk, to a restarted session, to the
    // editor and back through save, and compares the entry at each end.
    void aLoggedStageReopensAsItWasCarried() {
        // A cave plan's single back cylinder and its stage: after a relaunch the editor shows
        // the stage as one and the entry as backmount, in the diver's language, and a save
        // without edits writes the same cylinders back.
        ostrakel::PlanInput plan = ostrakel::PlanInput::sampleTech();
        plan.settings.mode = ostrakel::BreathingMode::oc;
        plan.settings.ocConfiguration = ostrakel::EquipmentConfiguration::backmount;
        const ostrakel::Cylinder back(ostrakel::Uuid::random(), ostrakel::Gas::air,
                                      ostrakel::GasRole::bottom, 12, 200, true);
        // By its role this is a bottom cylinder like the other. Only the cave plan's list of
        // stages, which refers to it by its id, marks it as a stage.
        const ostrakel::Cylinder stage(ostrakel::Uuid::random(), ostrakel::Gas::nitrox(32),
                                       ostrakel::GasRole::bottom, 11.1, 200, true);
        plan.cylinders = {back, stage};
        ostrakel::VizuPlan cave;
        cave.stages = {ostrakel::VizuStage{.cylinderId = stage.id.text()}};
        plan.vizu = cave;
        // Made once, before the languages change, so the same stored data has to read correctly in
        // each of them.
        const ostrakel::DiveLogEntry logged = ostrakel::DiveLogEntry::from(plan, nullptr);
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            Editor e;
            // Drops the sheet before the session restarts with the file written below.
            e.sheet.reset();
            e.folders.write("divelog.json",
                            "[" + ostrakel::toJson(logged, ostrakel::DateCoding::store).dump() +
                                "]");
            e.session.start();
            const auto stored = e.session->diveLog().logEntries();
            QCOMPARE(stored.size(), std::size_t{1});
            // Nothing may be lost on the way through JSON: the loaded entry equals the one
            // written, and the list's gas column reads the same for both.
            QVERIFY(stored[0] == logged);
            QCOMPARE(DiveLogRows::gasesCell(stored[0]), DiveLogRows::gasesCell(logged));
            e.open(stored[0], false, false);
            // The mark belongs to the second row alone; on the back cylinder it would claim two
            // stages.
            QVERIFY(!e.sheet->findChild<QLabel*>("log.gas.0.stage"));
            auto* mark = e.find<QLabel>("log.gas.1.stage");
            QVERIFY2(mark && mark->isVisible(), language);
            QCOMPARE(mark->text(), QString::fromStdString(ostrakel::I18n::text(1664)));
            auto* worn = e.find<ChoiceChips>("log.gas.sidemount");
            QVERIFY(worn);
            // False stands for backmount. Two bottom cylinders could be mistaken for a sidemount
            // pair, so the plan's configuration has to decide.
            QCOMPARE(worn->selection(), QVariant(false));
            e.click("log.save");
            QCOMPARE(e.saved.size(), std::size_t{1});
            // Opened and saved without an edit, the cylinders and the configuration must come back
            // unchanged.
            QVERIFY(e.saved.front().cylinders == logged.cylinders);
            QVERIFY(e.saved.front().configuration == logged.configuration);
        }
        ostrakel::I18n::setLanguage("en");
    }

    // One twin set becomes two separate rows when worn as sidemount, and switching back joins them
    // into one. The twin mark has to return as well, or the second cylinder's gas would vanish
    // from the count.
    void sidemountSwitch() {
        ostrakel::DiveLogEntry entry;
        entry.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200, 80, true)};
        Editor e(entry, false);
        QVERIFY(e.find<QWidget>("log.gas.sidemount")->isVisible());
        e.click("log.gas.sidemount.1");
        QCOMPARE(e.sheet->entry().cylinders.size(), std::size_t{2});
        QVERIFY(e.find<QWidget>("log.gas.1.row"));
        e.click("log.gas.sidemount.0");
        QCOMPARE(e.sheet->entry().cylinders.size(), std::size_t{1});
        QVERIFY(e.sheet->entry().cylinders[0].twin);
    }

    // The catalogue pickers: a chosen twin set sets its single cylinder's volume and the twin
    // mark; the undersuit kind gates the name; the notes below the rows they
    // are about follow.
    void cylinderModelsAndUndersuit() {
        ostrakel::DiveLogEntry entry;
        entry.suit = ostrakel::SuitType::dry;
        entry.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200, 60)};
        Editor e(entry);
        QVERIFY(e.find<QObject>("log.undersuitFields"));
        // Both notes exist from the start but stay hidden until a choice gives them something to
        // say.
        QVERIFY(!e.find<QLabel>("log.modelsNote")->isVisible());
        QVERIFY(!e.find<QLabel>("log.undersuitNote")->isVisible());

        auto* model = e.find<QWidget>("log.gas.0.model")->findChild<QComboBox*>("log.cylModel");
        QVERIFY(model);
        // No own description: "own" is not offered.
        QCOMPARE(model->findData(QStringLiteral("own")), -1);
        const auto& twin = ostrakel::Cylinders::catalog().twins.front();
        const int at = model->findData(QString::fromStdString(twin.id));
        // Not found would be -1, and the first item is ruled out too, so choosing this one is a
        // real change.
        QVERIFY(at > 0);
        // The note a pick brings moves none of the fields the diver goes on to: it sits below
        // the cylinder rows, not above the form.
        // The form's rows first, then what lies between them and the cylinders.
        const QStringList fields{"log.date",          "log.site",          "log.maxDepth.field",
                                 "log.minTemp.field", "log.weights.field", "log.undersuit",
                                 "log.undersuitName", "log.notes",         "log.gas.0.model"};
        // Gives the positions of the first fields of the list, measured from the sheet itself, so
        // a shift in any layout between the two shows up.
        const auto places = [&](qsizetype count) {
            QList<QPoint> out;
            for (const auto& name : fields.first(count)) {
                out << e.find<QWidget>(name)->mapTo(e.sheet.get(), QPoint());
            }
            return out;
        };
        const auto before = places(fields.size());
        model->setCurrentIndex(at);
        emit model->activated(at);
        settle();
        auto* shownNote = e.find<QLabel>("log.modelsNote");
        // The note's place is known only after the layout has run, so this waits for it. Comparing
        // positions earlier could pass simply because nothing had moved yet.
        QTRY_VERIFY(shownNote->isVisible() && shownNote->height() > 0 && shownNote->y() > 0);
        QCOMPARE(places(fields.size()), before);
        const auto& c = e.sheet->entry().cylinders.front();
        QCOMPARE(c.body->modelId, std::optional<std::string>(twin.id));
        QVERIFY(c.twin);
        // The twin refers to the single model it is made of, and the entry stores that one
        // cylinder's volume beside the twin mark. Storing the volume of the pair would count it
        // twice.
        QCOMPARE(c.volumeL, ostrakel::Cylinders::catalog().model(twin.of)->waterVolumeL);
        auto* models = e.find<QLabel>("log.modelsNote");
        QVERIFY(models->isVisible());
        QVERIFY(
            models->text().contains(QString::fromStdString(*ostrakel::Cylinders::label(c.body))));

        auto* kind = e.find<QComboBox>("log.undersuit");
        auto* name = e.find<QLineEdit>("log.undersuitName");
        // The name is open for typing only while the kind is "custom", so it starts out locked.
        QVERIFY(!name->isEnabled());
        const int custom = kind->findData(QStringLiteral("custom"));
        kind->setCurrentIndex(custom);
        emit kind->activated(custom);
        QVERIFY(name->isEnabled());
        // The undersuit note comes below the form's rows, so none of them moves.
        const auto beforeUndersuit = places(7);
        name->setText(QStringLiteral("Fleece 400"));
        emit name->textEdited(name->text());
        QCOMPARE(e.sheet->entry().undersuitName, std::optional<std::string>("Fleece 400"));
        auto* undersuitNote = e.find<QLabel>("log.undersuitNote");
        QVERIFY(undersuitNote->text().contains("Fleece 400"));
        QTRY_VERIFY(undersuitNote->isVisible() && undersuitNote->height() > 0 &&
                    undersuitNote->y() > 0);
        QCOMPARE(places(7), beforeUndersuit);
        const int warm = kind->findData(QStringLiteral("warm"));
        // Choosing a ready-made kind has to clear the typed name as well as lock the field;
        // otherwise "Fleece 400" would be saved with a kind it does not belong to.
        emit kind->activated(warm);
        QVERIFY(!e.sheet->entry().undersuitName);
        QVERIFY(!name->isEnabled());

        // With the catalogue off neither the pickers nor the notes appear.
        Editor off;
        // Switched off before the entry is opened, as that is when the rows and pickers are built.
        off.session.defaults->setBool(ostrakel::Cylinders::gateKey, false);
        auto dry = entry;
        // Gives the entry an undersuit kind, so the note would have something to say and its
        // absence comes from the switch.
        dry.undersuitKind = "warm";
        off.open(dry, false, false);
        QVERIFY(!off.sheet->findChild<QObject*>("log.undersuitFields"));
        QVERIFY(!off.sheet->findChild<QComboBox*>("log.undersuit"));
        QVERIFY(!off.sheet->findChild<QWidget*>("log.gas.0.model"));
        QVERIFY(!off.find<QLabel>("log.undersuitNote")->isVisible());
    }
};

TREVANOR_QT_MAIN(DiveLogEditorCylindersTest)
} // namespace trevanor::tests::dive_log_editor_cylinders_test
#include "dive_log_editor_cylinders_test.moc"
