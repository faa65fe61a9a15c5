// The step editor card over a real guided model: which steps show what, the depth and text
// rows, the Next rules and the plan step's indicator.
#include "tests/trevanor/guided/editors/editor_fixture.hpp"
#include "tests/trevanor/support/placeholder_fits.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "trevanor/controls/qt_text.hpp"
#include "trevanor/guided/editors/editor_controls.hpp"
#include "trevanor/guided/plan_summary_text.hpp"
#include "trevanor/guided/tree/step_tree_rules.hpp"

#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/guided/duzedurid.hpp"
#include "ostrakel/guided/duzedurid_mapper.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/guided/plan_summary.hpp"

#include <QProgressBar>
#include <QSignalSpy>

#include <cmath>

namespace trevanor::tests::node_editor_test {

using namespace trevanor;
using trevanor::q;
using namespace trevanor::tests;
using ostrakel::ProvMode;
using ostrakel::ProvNode;
using ostrakel::TreeAnswers;

namespace {

// Gives null where a step has no Next, which the check of the plan step relies on. Elsewhere the
// result is used directly, so a step that lost its button would crash there and not just fail a
// check.
QPushButton* nextOf(QWidget& editor) {
    return editor.findChild<QPushButton*>("plan.next");
}

// Adds the route to the vizu tree and then moves to its step, both in one update. The second call
// works on the tree the first returns, so they cannot be swapped. Call it before opening an editor
// on the route step.
void withRoute(EditorBench& bench) {
    bench.vm().update(ProvMode::vizu, [](const ostrakel::ModeTree& t) {
        return ostrakel::Duzedurid::open(ostrakel::Duzedurid::addRoute(t), ProvNode::route);
    });
}

} // namespace

// Each slot has its own bench. Most checks type or click in the editor and read the answer from
// the model, or change the model under an open editor and read the widgets, so both directions of
// the link between them are covered.
class NodeEditorTest : public QObject {
    Q_OBJECT

private slots:
    void stepsWithoutControlsShowOnlyNextAndThePlanStepNoNext() {
        EditorBench bench;
        for (auto node : {ProvNode::mode, ProvNode::circ}) {
            auto editor = bench.open(ProvMode::ocTech, node);
            QVERIFY(nextOf(*editor));
            QCOMPARE(editor->findChildren<QLineEdit*>().size(), 0);
            // findChildren counts hidden widgets too. A total of one, along with the Next found
            // above, means that no other button was even built for these steps.
            QCOMPARE(editor->findChildren<QPushButton*>().size(), 1);
            QTest::mouseClick(nextOf(*editor), Qt::LeftButton);
        }
        // The plan step ends the path, so it has no Next; a progress bar for the running
        // calculation stands in its place.
        auto plan = bench.open(ProvMode::ocTech, ProvNode::plan);
        QVERIFY(!nextOf(*plan));
        QVERIFY(plan->findChild<QProgressBar*>("plan.computing"));
    }

    // Each text is typed over a stored depth and the answer is read back in metres. Comma and dot
    // both work in either language, and 41 ft is stored as 41 × 0.3048 = 12.4968 m. Text that is
    // no finite number gives no answer: 1e999 overflows, and 12abc is not read as 12.
    void depthRowsReadAndShowInTheUserUnit() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            const char* typed;
            std::optional<double> stored;
        };
        const auto imperial = ostrakel::UnitSystem::imperial;
        const auto metric = ostrakel::UnitSystem::metric;
        const Case cases[] = {
            {"en", metric, "12,5", 12.5},    {"ru", metric, "12.5", 12.5},
            {"en", imperial, "41", 12.4968}, {"en", metric, " 30 ", 30.0},
            {"en", metric, "deep", {}},      {"en", metric, "", {}},
            {"en", metric, "inf", {}},       {"en", metric, "1e999", {}},
            {"en", metric, "nan", {}},       {"en", metric, "12abc", {}},
        };
        for (const auto& c : cases) {
            EditorBench bench(c.language, c.units);
            withRoute(bench);
            // Both depths start with a value. The 5 m must disappear when the text cannot be read,
            // not linger as an old answer, and the 100 m shows whether typing in one row disturbs
            // the other.
            bench.vm().update(ProvMode::vizu, [](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::setRoute(t, 5.0, 100.0);
            });
            auto editor = bench.open(ProvMode::vizu, ProvNode::route);
            auto* entry = named<QLineEdit>(*editor, "plan.routeEntry");
            QVERIFY(entry);
            entry->setFocus();
            // The old text is deleted by a key of its own before typing. For the case with an
            // empty text this is the only edit, and without it the field would still hold the
            // first depth.
            entry->selectAll();
            QTest::keyClick(entry, Qt::Key_Backspace);
            QTest::keyClicks(entry, c.typed);
            const auto a = bench.answers(ProvMode::vizu);
            // Presence is compared before the value, so the answer is only read below when it is
            // known to be there.
            QVERIFY2(a.routeEntry.has_value() == c.stored.has_value(), c.typed);
            if (c.stored) {
                // The tolerance of a tenth of a millimetre covers rounding in the conversion from
                // feet and is still far finer than the field shows.
                QVERIFY2(std::abs(*a.routeEntry - *c.stored) < 1e-4, c.typed);
            }
            // The other depth keeps its value, and the typed text stays as typed.
            QVERIFY2(a.routePenetration && *a.routePenetration == 100.0, c.typed);
            QCOMPARE(entry->text(), QString(c.typed));
        }
        const struct {
            const char* language;
            double metres;
            const char* shown;
        } shown[] = {{"ru", 12.46, "12,5"}, {"en", 12.46, "12.5"}, {"en", 30, "30"}};
        // The other direction, from a stored depth to the text. One decimal is shown with the sign
        // of the language, so 12.46 becomes 12,5 in Russian and 12.5 in English, while a whole 30
        // gets no decimal at all.
        for (const auto& s : shown) {
            EditorBench bench(s.language);
            withRoute(bench);
            bench.vm().update(ProvMode::vizu, [&](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::setRoute(t, s.metres, {});
            });
            auto editor = bench.open(ProvMode::vizu, ProvNode::route);
            QCOMPARE(named<QLineEdit>(*editor, "plan.routeEntry")->text(), QString(s.shown));
            // A distance without an answer shows as an empty field, not as zero. Qt treats a null
            // string and an empty one as equal here.
            QCOMPARE(named<QLineEdit>(*editor, "plan.routePenetration")->text(), QString());
        }
    }

    // The distance is shown without decimals and without a thousands sign. In metric 42.7 shows as
    // 43; in feet 6 m is 19.69 and shows as 20, and 600 m is 1968.5 and shows as 1969.
    void routePenetrationShowsTheWholeFigureOfTheCaveOutputs() {
        const struct {
            const char* language;
            ostrakel::UnitSystem units;
            double metres;
            const char* shown;
        } cases[] = {{"en", ostrakel::UnitSystem::metric, 42.7, "43"},
                     {"ru", ostrakel::UnitSystem::metric, 1000, "1000"},
                     {"en", ostrakel::UnitSystem::imperial, 6, "20"},
                     {"ru", ostrakel::UnitSystem::imperial, 600, "1969"}};
        for (const auto& c : cases) {
            EditorBench bench(c.language, c.units);
            withRoute(bench);
            bench.vm().update(ProvMode::vizu, [&](const ostrakel::ModeTree& t) {
                return ostrakel::Duzedurid::setRoute(t, 6.0, c.metres);
            });
            auto editor = bench.open(ProvMode::vizu, ProvNode::route);
            auto* field = named<QLineEdit>(*editor, "plan.routePenetration");
            QCOMPARE(field->text(), QString(c.shown));
            // Leaving the field untouched keeps the distance as it was.
            field->setFocus();
            // Moving the focus to the other row makes this one settle its text. If it stored what
            // it shows, 42.7 m would turn into 43 and 600 m, by way of 1969 ft, into about 600.15.
            named<QLineEdit>(*editor, "plan.routeEntry")->setFocus();
            QCOMPARE(*bench.answers(ProvMode::vizu).routePenetration, c.metres);
        }
    }

    // Follows one field through its life: typing, a change from elsewhere, Return, loss of focus,
    // a refused value and its correction. The model is read along the way, because the text shown
    // and the answer stored may differ by design.
    void typedTextSurvivesRepublishingAndSettlesOnReturn() {
        EditorBench bench;
        withRoute(bench);
        auto editor = bench.open(ProvMode::vizu, ProvNode::route);
        auto* entry = named<QLineEdit>(*editor, "plan.routeEntry");
        entry->setFocus();
        QTest::keyClicks(entry, "12,50");
        QCOMPARE(*bench.answers(ProvMode::vizu).routeEntry, 12.5);
        // Another answer changes while the diver types: the same field keeps text and focus.
        bench.vm().update(ProvMode::vizu, [](const ostrakel::ModeTree& t) {
            // setRoute takes both depths, so the current entry depth is passed back unchanged.
            // Leaving it out would clear what was just typed.
            return ostrakel::Duzedurid::setRoute(t, t.answers.routeEntry, 80.0);
        });
        // The same pointer shows that the row was updated in place. A rebuilt field would lose the
        // cursor and the focus in the middle of typing, and the text would jump from 12,50 to its
        // settled form.
        QCOMPARE(named<QLineEdit>(*editor, "plan.routeEntry"), entry);
        QCOMPARE(entry->text(), QString("12,50"));
        QVERIFY(entry->hasFocus());
        QCOMPARE(named<QLineEdit>(*editor, "plan.routePenetration")->text(), QString("80"));
        QTest::keyClick(entry, Qt::Key_Return);
        // Return rewrites the text in the form the language uses: the comma becomes a dot and the
        // last zero goes. Until then the text stays as the diver typed it.
        QCOMPARE(entry->text(), QString("12.5"));

        // Focus leaving settles the text the same way.
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, "7.04");
        named<QLineEdit>(*editor, "plan.routePenetration")->setFocus();
        // 7.04 rounds to 7.0 at one decimal and shows as 7. Only the text is rounded: the answer
        // is still 7.04, as the check after the refused value shows.
        QCOMPARE(entry->text(), QString("7"));

        // A depth above the surface is refused and leaves the answer as it was.
        entry->setFocus();
        entry->selectAll();
        // insert puts in both characters as one edit. Typed key by key, a lone minus would reach
        // the model first as a text of its own, and the answer could change before the negative
        // depth was tried.
        entry->insert("-3");
        QCOMPARE(*bench.answers(ProvMode::vizu).routeEntry, 7.04);
        // The reason for the refusal is carried by the tool tip, which has to be empty again once
        // a valid depth is entered.
        QVERIFY(!entry->toolTip().isEmpty());
        entry->selectAll();
        entry->insert("3");
        QCOMPARE(*bench.answers(ProvMode::vizu).routeEntry, 3.0);
        QVERIFY(entry->toolTip().isEmpty());

        QTest::mouseClick(named<QPushButton>(*editor, "plan.routeRemove"), Qt::LeftButton);
        QVERIFY(!bench.answers(ProvMode::vizu).routeOn);
    }

    // The hint differs in length from language to language, so each one is laid out in turn. The
    // card is first opened at its usual width and then narrowed to the least its layout allows,
    // where a hint is most likely to be cut.
    void theSitesHintIsReadWholeInEveryLanguage() {
        for (const char* language : {"en", "ru", "de", "es", "zh", "zh-Hant"}) {
            EditorBench bench(language);
            auto editor = bench.open(ProvMode::ocTech, ProvNode::site);
            // The narrowest the step's card is laid out: its label takes the rest.
            editor->resize(editor->minimumSizeHint().width(), 700);
            editor->show();
            auto* site = named<QLineEdit>(*editor, "plan.site");
            QVERIFY(!site->placeholderText().isEmpty());
            // The new size takes effect in the event loop, so the fit is tried again until the
            // layout has settled.
            QTRY_VERIFY2(site->isVisible() && placeholderFits(*site), language);
            // The field keeps the hint's room whatever the font or the card's width.
            QVERIFY2(site->minimumWidth() >=
                         site->fontMetrics().horizontalAdvance(site->placeholderText()),
                     language);
        }
    }

    void textRowsTrimAndSkipClearsTheSiteFirst() {
        EditorBench bench;
        // Makes the site the current step of the model, not only the one the editor shows.
        // Otherwise the check that Skip moves away from it would hold without any move.
        bench.vm().open(ProvMode::ocTech, ProvNode::site);
        auto editor = bench.open(ProvMode::ocTech, ProvNode::site);
        auto* site = named<QLineEdit>(*editor, "plan.site");
        QCOMPARE(site->placeholderText(), QString("Optional"));
        site->setFocus();
        QTest::keyClicks(site, "  Blue Hole  ");
        // The stored name is trimmed while the field keeps the typed blanks. Trimming the field
        // itself would eat the space between two words as soon as it was typed.
        QCOMPARE(bench.answers(ProvMode::ocTech).site, std::optional<std::string>("Blue Hole"));
        QCOMPARE(site->text(), QString("  Blue Hole  "));
        site->selectAll();
        QTest::keyClicks(site, "   ");
        // A text of blanks alone leaves no answer at all and not an empty name, so the site counts
        // as not given.
        QVERIFY(!bench.answers(ProvMode::ocTech).site);
        // Tabs go with the blanks; line breaks stay.
        const struct {
            const char* text;
            std::optional<QString> answer;
        } trims[] = {{"\tA b \t", QString("A b")},
                     {" \t ", std::nullopt},
                     {"", std::nullopt},
                     {"A\n", QString("A\n")}};
        // The helper is called directly since these texts are hard to type: a Tab key moves the
        // focus, and a line edit holds a single line. Blanks inside a name stay, so the first text
        // becomes A b.
        for (const auto& t : trims) {
            QCOMPARE(EditorControls::trimmedAnswer(t.text), t.answer);
        }
        // Names are plain text: markup typed as a name stays the characters typed.
        site->selectAll();
        QTest::keyClicks(site, "<b>Reef</b>");
        QCOMPARE(*bench.answers(ProvMode::ocTech).site, std::string("<b>Reef</b>"));

        // A name is still stored when Skip is pressed. The step must lose it and yet count as
        // done, so a step in the filled set does not necessarily have an answer.
        QTest::mouseClick(named<QPushButton>(*editor, "plan.skip"), Qt::LeftButton);
        const auto after = bench.vm().tree(ProvMode::ocTech);
        QVERIFY(!after.answers.site);
        QVERIFY(after.filled.contains(ProvNode::site));
        QVERIFY(after.current != ProvNode::site);

        // The no-stop mode has a tree of its own in the same model, so what was done to the site
        // above does not matter here. Its gas has a value from the start, which is why it can be
        // read without a check.
        auto rec = bench.open(ProvMode::rec, ProvNode::rgas);
        auto* gas = named<QLineEdit>(*rec, "plan.recGas");
        QCOMPARE(gas->text(), q(*bench.answers(ProvMode::rec).recGas));
        gas->setFocus();
        gas->selectAll();
        QTest::keyClicks(gas, " EAN32 ");
        QCOMPARE(q(bench.answers(ProvMode::rec).recGas.value_or("<none>")), QString("EAN32"));
        auto* cylinder = named<QLineEdit>(*rec, "plan.recCylinder");
        cylinder->setFocus();
        cylinder->selectAll();
        QTest::keyClicks(cylinder, "12");
        // The expected size comes from the same reading of the text that the plan codes offer, so
        // the comparison needs no figure of its own for how 12 is turned into litres.
        QCOMPARE(bench.answers(ProvMode::rec).recCylinder,
                 ostrakel::PlanCodes::recCylinderLitres("12"));
        cylinder->selectAll();
        QTest::keyClick(cylinder, Qt::Key_Backspace);
        QVERIFY(!bench.answers(ProvMode::rec).recCylinder);
    }

    // "Air" stood in a Russian field: the field names air in the diver's language, and the name
    // it shows, left as shown or typed again, is kept as the one every language reads.
    void airIsNamedInTheDiversLanguageAndKeptAsAir() {
        // English is in the list as the plain case, where the name shown and the name stored are
        // the same. In the other languages the two must differ on screen while the model keeps the
        // one word Air.
        for (const char* language : {"ru", "de", "es", "zh", "zh-Hant", "en"}) {
            EditorBench bench(language);
            auto rec = bench.open(ProvMode::rec, ProvNode::rgas);
            auto* gas = named<QLineEdit>(*rec, "plan.recGas");
            QCOMPARE(bench.answers(ProvMode::rec).recGas, std::optional<std::string>("Air"));
            // The name depends on the language the bench has just set, so it has to be asked for
            // after the bench is built.
            const QString shown = q(ostrakel::GasWords::shown("Air"));
            QCOMPARE(gas->text(), shown);
            if (std::string_view(language) != "en") {
                QVERIFY2(gas->text() != QString("Air"), language);
            }
            gas->setFocus();
            gas->selectAll();
            // Typed by the keyboard of the language: an edit, as keys would make it.
            gas->insert(shown);
            QCOMPARE(gas->text(), shown);
            // The typed local name must be turned back into the stored one. Kept as typed, it
            // would be tied to one language and could not be read after a change to another.
            QCOMPARE(bench.answers(ProvMode::rec).recGas, std::optional<std::string>("Air"));
            QTest::keyClick(gas, Qt::Key_Return);
            // The label may not exist yet or may exist hidden, and both mean that nothing is
            // refused. It is looked up from the window, because the editor need not be its parent.
            QVERIFY2(rec->window()->findChild<QLabel*>("plan.recGas.err") == nullptr ||
                         !rec->window()->findChild<QLabel*>("plan.recGas.err")->isVisible(),
                     language);
        }
    }

    // Types an unreadable gas and follows the message: it appears while typing, remains after
    // Return and goes once the gas can be read. A last case starts from a stored gas that cannot
    // be read.
    void aGasThePlannerCannotReadIsSaidBesideTheField() {
        // "xyz" once left a red dot and a red field with no word at the step; the reason came
        // only at the result.
        const struct {
            const char* language;
            const char* words;
        } cases[] = {{"en", "is not recognised"}, {"ru", "не распознан"}, {"de", "nicht erkannt"}};
        for (const auto& c : cases) {
            EditorBench bench(c.language);
            auto rec = bench.open(ProvMode::rec, ProvNode::rgas);
            auto* gas = named<QLineEdit>(*rec, "plan.recGas");
            // Looks the label up again at each call, so one that is built only after the typing is
            // found too. A hidden label counts as no message, and the retries below depend on this
            // to see it come and go.
            const auto note = [&rec]() -> QLabel* {
                auto* found = rec->window()->findChild<QLabel*>("plan.recGas.err");
                return found && found->isVisible() ? found : nullptr;
            };
            gas->setFocus();
            gas->selectAll();
            QTest::keyClicks(gas, "xyz");
            // The unreadable text is stored as typed and not dropped, so the plan itself can
            // refuse it later by the same name.
            QCOMPARE(bench.answers(ProvMode::rec).recGas, std::optional<std::string>("xyz"));
            // The message is not expected in the same moment as the last key, so it is waited for,
            // up to the bound shared by the tests.
            QTRY_VERIFY_WITH_TIMEOUT(note() != nullptr, workBoundMs);
            const QString said = note()->text();
            QVERIFY2(said.contains(QStringLiteral("xyz")) &&
                         said.contains(QString::fromUtf8(c.words)),
                     qPrintable(said));
            // The same words as the result that refuses the plan.
            QCOMPARE(said, q(ostrakel::PlanCodes::warning("UnreadableGas(xyz)", {},
                                                          ostrakel::PlanCodes::isRu())));
            // Leaving the field keeps the refusal said there.
            QTest::keyClick(gas, Qt::Key_Return);
            QVERIFY(note() != nullptr);
            // A gas it reads takes the word away.
            gas->setFocus();
            gas->selectAll();
            QTest::keyClicks(gas, "EAN32");
            QTRY_VERIFY_WITH_TIMEOUT(note() == nullptr, workBoundMs);
            QCOMPARE(bench.answers(ProvMode::rec).recGas, std::optional<std::string>("EAN32"));
        }
        // Opened again over a stored unreadable gas, the step says it at once.
        EditorBench bench("en");
        // The gas is put into the model before the editor exists, so the message can only come
        // from the stored answer and not from typing. The bench has to set English again, because
        // the language is shared and the loop above ended in German.
        bench.vm().edit(ProvMode::rec, ProvNode::rgas, [](TreeAnswers a) {
            a.recGas = "abc";
            return a;
        });
        auto rec = bench.open(ProvMode::rec, ProvNode::rgas);
        QTRY_VERIFY_WITH_TIMEOUT(
            rec->window()->findChild<QLabel*>("plan.recGas.err") &&
                rec->window()->findChild<QLabel*>("plan.recGas.err")->isVisible(),
            workBoundMs);
    }

    // Each size is typed at the no-stop step and then judged in several places that must agree:
    // the mapper's codes, the Next button, the message at the field, the step opened again, and
    // the computed plan. The limits hold in both units: 30 L and 80 cu ft pass, 40 L and 300 cu ft
    // do not.
    void aCylinderNoRowTakesIsRefusedAtTheNoStopStep() {
        // 40 L turned the step green and was planned, saved and read 283 cu ft.
        const struct {
            const char* name;
            const char* language;
            ostrakel::UnitSystem units;
            const char* typed;
            bool refused;
        } cases[] = {
            {"40 L", "en", ostrakel::UnitSystem::metric, "40", true},
            {"0,3 L in Russian", "ru", ostrakel::UnitSystem::metric, "0,3", true},
            {"300 cu ft", "en", ostrakel::UnitSystem::imperial, "300", true},
            {"30 L", "en", ostrakel::UnitSystem::metric, "30", false},
            {"80 cu ft", "en", ostrakel::UnitSystem::imperial, "80", false},
        };
        for (const auto& c : cases) {
            EditorBench bench(c.language, c.units);
            auto rec = bench.open(ProvMode::rec, ProvNode::rgas);
            auto* cylinder = named<QLineEdit>(*rec, "plan.recCylinder");
            const auto note = [&rec]() -> QLabel* {
                auto* found = rec->window()->findChild<QLabel*>("plan.recCylinder.err");
                return found && found->isVisible() ? found : nullptr;
            };
            cylinder->setFocus();
            cylinder->selectAll();
            QTest::keyClicks(cylinder, c.typed);
            // One copy of the tree serves both the answers and the fill derived from them, so the
            // two cannot come from different states of the model.
            const auto tree = bench.vm().tree(ProvMode::rec);
            const auto codes = ostrakel::DuzeduridMapper::unreadableAnswers(
                tree, ostrakel::DuzeduridMapper::recFillBar(tree, bench.vm().context()));
            QVERIFY2(codes.empty() == !c.refused, c.name);
            // The wizard does not move on past a size it refuses.
            QTRY_VERIFY2_WITH_TIMEOUT(nextOf(*rec)->isEnabled() == !c.refused, c.name, workBoundMs);
            if (!c.refused) {
                // An accepted size ends here. The wait on Next above has let the step settle
                // first, so a message would have had its chance to appear.
                QVERIFY2(note() == nullptr, c.name);
                continue;
            }
            // Named as typed, in the words of the result that refuses the plan.
            const std::string code = "UnreadableCylinder(" + std::string(c.typed) + ")";
            // Comparing the whole list proves that the cylinder is the only thing refused. The
            // figure is the typed text and not a number formatted anew: 0,3 gives
            // UnreadableCylinder(0,3), comma included.
            QCOMPARE(codes, std::vector<std::string>{code});
            QTRY_VERIFY_WITH_TIMEOUT(note() != nullptr, workBoundMs);
            QCOMPARE(note()->text(),
                     q(ostrakel::PlanCodes::warning(code, {}, ostrakel::PlanCodes::isRu())));
            QTest::keyClick(cylinder, Qt::Key_Return);
            QVERIFY2(note() != nullptr, c.name);
            // Opened again over the stored answer, the step says it at once.
            rec.reset();
            auto again = bench.open(ProvMode::rec, ProvNode::rgas);
            QTRY_VERIFY_WITH_TIMEOUT(
                again->window()->findChild<QLabel*>("plan.recCylinder.err") &&
                    again->window()->findChild<QLabel*>("plan.recCylinder.err")->isVisible(),
                workBoundMs);
            // The refusal has to hold without the step as well: the plan is computed straight from
            // the model and must come back as not planned, with a dash in its first tile.
            bench.vm().computePlan(ProvMode::rec, false, false);
            const auto summary = bench.vm().tree(ProvMode::rec).summary;
            QVERIFY2(summary && ostrakel::notPlanned(*summary), c.name);
            QCOMPARE(PlanSummaryText::tiles(*summary, ProvMode::rec)[0].value,
                     std::string("\u2014"));
        }
    }

    // Next is held back only when the custom rule has a share outside its range. Both ends belong
    // to the range, so 0.1 and 1/3 pass while 0.09 and 0.34 do not. No share at all passes too,
    // and the fixed rules ignore it: 0.09 under thirds still leaves Next enabled.
    void ruleStepNextFollowsTheShareBounds() {
        const struct {
            ostrakel::TurnRule rule;
            std::optional<double> share;
            bool enabled;
        } cases[] = {
            {ostrakel::TurnRule::custom, 0.09, false},
            {ostrakel::TurnRule::custom, 0.34, false},
            {ostrakel::TurnRule::custom, 0.1, true},
            {ostrakel::TurnRule::custom, 1.0 / 3.0, true},
            {ostrakel::TurnRule::custom, {}, true},
            {ostrakel::TurnRule::thirds, 0.09, true},
            {ostrakel::TurnRule::quarter, 0.5, true},
        };
        EditorBench bench;
        // One editor stays open over all the cases, so each edit also shows that the button
        // follows the model at once, with no new editor and no wait.
        auto editor = bench.open(ProvMode::ocTech, ProvNode::rule);
        for (const auto& c : cases) {
            bench.vm().edit(ProvMode::ocTech, ProvNode::rule, [&](TreeAnswers a) {
                a.gasRule = c.rule;
                a.turnFraction = c.share;
                return a;
            });
            QCOMPARE(nextOf(*editor)->isEnabled(), c.enabled);
        }
    }

    void diluentStepNextNeedsOrderedSwitchDepthsOutsideTheCave() {
        // Fills in the diluent step with both switch depths at 10 m on purpose. That makes the
        // depths the only thing left to object to, and each case then changes as little as it
        // needs.
        const auto complete = [](TreeAnswers a) {
            a.circuit = ostrakel::ProvCircuit::ccr;
            a.diluent = "Tx 21/35";
            a.setpointLow = 0.7;
            a.setpointHigh = 1.3;
            a.spDescentDepth = 10;
            a.spAscentDepth = 10;
            a.diluentVolumeL = 3;
            a.o2VolumeL = 3;
            a.o2Bar = 200;
            return a;
        };
        const struct {
            ProvMode mode;
            std::function<TreeAnswers(TreeAnswers)> change;
            bool enabled;
        } cases[] = {
            {ProvMode::ccrTech, complete, false},
            {ProvMode::vizu, complete, true},
            {ProvMode::ccrTech,
             [&](TreeAnswers a) {
                 // Starting from the complete answers, only the ascent depth moves. At 6 m it is
                 // shallower than the 10 m of the descent, and this alone enables Next outside the
                 // cave mode.
                 a = complete(a);
                 a.spAscentDepth = 6;
                 return a;
             },
             true},
            {ProvMode::ccrTech,
             [&](TreeAnswers a) {
                 a = complete(a);
                 a.spAscentDepth = 6;
                 // The depths are in order here, but the low setpoint of 1.4 is above the high one
                 // of 1.3, and that is enough to hold Next back.
                 a.setpointLow = 1.4;
                 return a;
             },
             false},
            {ProvMode::vizu,
             [&](TreeAnswers a) {
                 a = complete(a);
                 // The cave mode does not ask for ordered depths, but it still needs every value:
                 // with the oxygen pressure missing, Next stays disabled.
                 a.o2Bar.reset();
                 return a;
             },
             false},
        };
        // Each case gets a new bench, and the answers are set before the editor opens. What is
        // checked is therefore the first state of the button and not its reaction to a change.
        for (const auto& c : cases) {
            EditorBench bench;
            bench.vm().edit(c.mode, ProvNode::dil, c.change);
            auto editor = bench.open(c.mode, ProvNode::dil);
            QVERIFY(editor->findChild<QLineEdit*>("plan.dil.own"));
            QCOMPARE(nextOf(*editor)->isEnabled(), c.enabled);
        }
    }

    void gasStepWarnsOnNextAndStillAdvances() {
        EditorBench bench;
        // Both limits are set here so the result does not rest on defaults. At 30 m the pressure
        // is about 4 bar: Air gives 0.21 × 4 = 0.84, under both limits, and EAN50 gives 0.5 × 4 =
        // 2.0, over both.
        bench.vm().setPpO2Limits(ProvMode::ocTech, 1.2, 1.6);
        bench.vm().selectBranch(ProvMode::ocTech, ostrakel::GasBranch::manual);
        bench.vm().setManual(ProvMode::ocTech, {ostrakel::ManualGas{"Air", {}, 12.0, 1, 200}});
        bench.vm().open(ProvMode::ocTech, ProvNode::gas);
        auto editor = bench.open(ProvMode::ocTech, ProvNode::gas);
        QCOMPARE(nextOf(*editor)->text(), QString("Next"));
        QVERIFY(!editor->warned());
        // EAN50 at the bottom of a 30 m dive is far above the limit.
        bench.vm().setManual(ProvMode::ocTech, {ostrakel::ManualGas{"EAN50", {}, 12.0, 1, 200}});
        // The editor opened with Air must take up the new gas by itself. The warning shows in
        // three places that have to agree: the editor's own state, the button's text and the
        // button's warning property.
        QVERIFY(editor->warned());
        QCOMPARE(nextOf(*editor)->text(), QString("Next, with a warning"));
        QVERIFY(nextOf(*editor)->isEnabled());
        QVERIFY(nextOf(*editor)->property("warning").toBool());
        // A warning informs and does not block: the button stays enabled, and pressing it marks
        // the step as done.
        QTest::mouseClick(nextOf(*editor), Qt::LeftButton);
        QVERIFY(bench.vm().tree(ProvMode::ocTech).filled.contains(ProvNode::gas));
    }

    // The second row begins without a gas, which has to hold Next back, and then gets one. The two
    // modes are run alike, each on a bench of its own.
    void gasStepNextAgreesWithThePlanButton() {
        // Next marks the step done; it must not while the plan button still asks for a cylinder,
        // and an empty fill (planned at the fill its field shows) asks for nothing.
        for (const auto mode : {ProvMode::ocTech, ProvMode::ccrTech}) {
            EditorBench bench;
            bench.vm().selectBranch(mode, ostrakel::GasBranch::manual);
            // Neither row has a fill, here or in the second list. The only difference between the
            // two lists is the gas name, so the name alone must be what enables Next.
            bench.vm().setManual(mode, {ostrakel::ManualGas{"Tx 21/35", {}, 11.1, 1, {}},
                                        ostrakel::ManualGas{"", 21.0, 5.6, 1, {}}});
            bench.vm().open(mode, ProvNode::gas);
            auto editor = bench.open(mode, ProvNode::gas);
            QVERIFY(!nextOf(*editor)->isEnabled());
            bench.vm().setManual(mode, {ostrakel::ManualGas{"Tx 21/35", {}, 11.1, 1, {}},
                                        ostrakel::ManualGas{"EAN50", 21.0, 5.6, 1, {}}});
            QTRY_VERIFY(nextOf(*editor)->isEnabled());
            QTest::mouseClick(nextOf(*editor), Qt::LeftButton);
            // The tree is read after the click, so it holds the state in which the step is already
            // marked as done.
            const auto tree = bench.vm().tree(mode);
            QVERIFY(tree.filled.contains(ProvNode::gas));
            // Earlier steps of the bench are unanswered; the button must not be waiting for
            // cylinders.
            QVERIFY(trevanor::StepTreeRules::blocker(tree) !=
                    std::optional<std::string>(ostrakel::I18n::text(22101)));
        }
    }

    void optionsHideTheGfButtonUnderVpmAndOpenTheGfStep() {
        EditorBench bench;
        auto editor = bench.open(ProvMode::ocTech, ProvNode::opts);
        QCOMPARE(named<QPushButton>(*editor, "plan.optsGf")->text(), QString("GF 30/70"));
        QVERIFY(visibleIn(*editor, "plan.optsGf"));
        // The two last-stop buttons are numbered and not named by depth: 0 stands for 3 m and 1
        // for 6 m. Both are pressed, so the check does not depend on which one was the default.
        auto* threeMetres = named<QAbstractButton>(*editor, "plan.lastStop.0");
        QTest::mouseClick(threeMetres, Qt::LeftButton);
        QCOMPARE(bench.answers(ProvMode::ocTech).lastStop, 3.0);
        QTest::mouseClick(named<QAbstractButton>(*editor, "plan.lastStop.1"), Qt::LeftButton);
        QCOMPARE(bench.answers(ProvMode::ocTech).lastStop, 6.0);
        bench.vm().edit(ProvMode::ocTech, ProvNode::opts, [](TreeAnswers a) {
            a.algorithm = "vpm";
            return a;
        });
        QVERIFY(!visibleIn(*editor, "plan.optsGf"));
        // The algorithm is set back because the button has to be visible again before it can be
        // pressed. The open editor follows both changes without being rebuilt by the test.
        bench.vm().edit(ProvMode::ocTech, ProvNode::opts, [](TreeAnswers a) {
            a.algorithm = "zhl";
            return a;
        });
        QTest::mouseClick(named<QPushButton>(*editor, "plan.optsGf"), Qt::LeftButton);
        // The button does not set the gradient factors itself; it makes their step the current one
        // in the tree.
        QCOMPARE(bench.vm().tree(ProvMode::ocTech).current, ProvNode::gf);
    }

    // The team is added to both modes in the same way, yet only ocTech offers to take it out
    // again. The cave mode keeps the team, so its button must not be seen there.
    void teamStepOffersRemovalOnlyWhereTheTeamIsOptional() {
        for (auto [mode, removable] :
             {std::pair{ProvMode::ocTech, true}, std::pair{ProvMode::vizu, false}}) {
            EditorBench bench;
            bench.vm().update(
                mode, [](const ostrakel::ModeTree& t) { return ostrakel::Duzedurid::addTeam(t); });
            auto editor = bench.open(mode, ProvNode::team);
            QCOMPARE(visibleIn(*editor, "plan.teamRemove"), removable);
            QTest::mouseClick(named<QPushButton>(*editor, "plan.teamSection"), Qt::LeftButton);
            // The bench only records the section asked for and opens nothing. Comparing the whole
            // list shows that one click asks exactly once.
            QCOMPARE(bench.opened, std::vector<AppSection>{AppSection::team});
            if (removable) {
                QTest::mouseClick(named<QPushButton>(*editor, "plan.teamRemove"), Qt::LeftButton);
                QVERIFY(!bench.answers(mode).teamOn);
            }
        }
    }

    // The model computes for one mode at a time. This sets up an indicator that appears while the
    // slot is taken by another mode and checks that its own plan is still worked out, not
    // forgotten.
    void planIndicatorAsksAgainWhenAnotherModesRunEnds() {
        EditorBench bench;
        auto& vm = bench.vm();
        vm.computePlan(ProvMode::rec, true, true);
        // Takes ocTech straight to its plan step without computing anything, so there is no
        // summary for the indicator to find.
        vm.update(ProvMode::ocTech, [](const ostrakel::ModeTree& t) {
            return ostrakel::Duzedurid::fastToPlanAuto(t);
        });
        QCOMPARE(vm.tree(ProvMode::ocTech).current, ProvNode::plan);
        // Another mode holds the computing slot when the indicator comes up.
        vm.edit(ProvMode::rec, ProvNode::dt, [](TreeAnswers a) {
            a.depth = 18;
            return a;
        });
        // Starts the run in the background after a changed answer. The check that follows makes
        // sure the slot is really taken when the editor opens; otherwise the indicator could start
        // at once and the case would show nothing.
        vm.recalcAsync(ProvMode::rec);
        QCOMPARE(vm.computing(), std::optional(ProvMode::rec));
        auto editor = bench.open(ProvMode::ocTech, ProvNode::plan);
        QVERIFY(!vm.tree(ProvMode::ocTech).summary);
        // Nothing in this test asks for the ocTech plan directly. A summary can therefore only
        // arrive because the open step asked for it again once the other run was over.
        QTRY_VERIFY(vm.tree(ProvMode::ocTech).summary.has_value());
        // Waits until the slot is free, so that no run is still going when the bench and its model
        // are taken down.
        QTRY_VERIFY(!vm.computing());
    }
};

// Registers the class as a Qt test. Its slots become known through the moc code included below,
// which has to follow the class because it is declared in this source.
TREVANOR_QT_MAIN(NodeEditorTest)
} // namespace trevanor::tests::node_editor_test
#include "node_editor_test.moc"
