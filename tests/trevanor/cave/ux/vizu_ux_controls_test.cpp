// The cave screens' shared controls: their keyed texts, the number field and count stepper, the
// route kind chooser and same-as chips, the start buttons and the inventory and checklist cards,
// each driven by its object names.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_add_stage_sheet.hpp"
#include "trevanor/cave/ux/vizu_checklist_card.hpp"
#include "trevanor/cave/ux/vizu_depth_views.hpp"
#include "trevanor/cave/ux/vizu_inventory_card.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/cave/ux/vizu_plan_start_buttons.hpp"
#include "trevanor/cave/ux/vizu_route_kind_chooser.hpp"
#include "trevanor/cave/ux/vizu_tall_button_styles.hpp"
#include "trevanor/cave/ux/vizu_ux_parts.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_depth_edit.hpp"
#include "ostrakel/cave/edit/vizu_fix181.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/cave/edit/vizu_point_list.hpp"
#include "ostrakel/cave/nav/vizu_checklist.hpp"
#include "ostrakel/cave/nav/vizu_inventory.hpp"
#include "ostrakel/cave/network/vizu_route_planner.hpp"
#include "ostrakel/caveplan/vizu_depths.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/vizu_keyed_table.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/ostrakel/cave/vizu_profile_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <set>

namespace trevanor::tests::vizu_ux_controls_test {

using namespace trevanor;
using ostrakel::PlanInput;
using ostrakel::UnitQuantity;
using ostrakel::UnitSystem;
using ostrakel::VizuDepthMode;
using ostrakel::VizuRouteKind;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;
using VizuUx::q;

namespace {

// The table test looks these codes up verbatim as keys of the text table, so spelling and letter
// case count: "zh-Hant" has to match the table's own key exactly.
constexpr const char* languages[] = {"ru", "en", "de", "es", "zh", "zh-Hant"};

/// The plan a host keeps: every edit lands here and the view is redrawn from it.
struct Host {
    // Tests read this after a press to see what reached the plan, apart from what the control
    // itself shows.
    PlanInput input;
    int edits = 0;
    // Empty until a test sets it. The control has to be built first, because it takes edit() in
    // its constructor and the redraw lambda then captures the control by reference.
    std::function<void(const PlanInput&)> redraw{};
    // The returned callable holds a pointer to this Host, so the Host must stay where it is and
    // outlive each control that was given the edit.
    VizuUx::Edit edit() {
        return [this](const VizuUx::Transform& transform) {
            // The new plan is stored before the redraw, so a control redrawn from it already sees
            // its own edit.
            input = transform(input);
            ++edits;
            if (redraw) {
                redraw(input);
            }
        };
    }
};

// The cards and the route kind chooser hide themselves for the bare sampleTech() plan; enabling
// the cave part is what gives them something to show.
PlanInput cavePlan() {
    return ostrakel::VizuEdit::enable(PlanInput::sampleTech());
}

/// A line of five points at 0, 50, 100, 150 and 200 m.
PlanInput throughPlan(VizuRouteKind kind) {
    auto input = ostrakel::testing::caveInput({{0, 5}, {50, 10}, {100, 15}, {150, 12}, {200, 8}});
    // Changing the cave part goes through mutate(), while the tests read it with -> or *.
    input.vizu.mutate().routeKind = kind;
    return input;
}

// Searches the whole tree below root and gives null when nothing matches, which the tests use to
// assert that a part is absent. The default type serves where only presence matters; a caller that
// needs text or a click names the concrete class.
template <class T = QWidget> T* child(const QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

// Finishes what a press or redraw left pending. No event loop runs between test steps, and
// processEvents() by itself does not deliver such deferred deletes, so they are sent explicitly
// first. Otherwise a widget handed to deleteLater() would still be a child, and a search by name
// could return the old one.
void flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// An exact colour comparison against the shared red, so a slightly different shade counts as not
// red.
bool isRed(const QWidget* widget) {
    return widget->palette().color(QPalette::WindowText) == VizuUx::red();
}

// setText() on a line edit does not emit editingFinished, so the commit is called directly, in
// place of the Enter key or a loss of focus. The field is expected to hold a QLineEdit; there is
// no null check.
void typeAndCommit(VizuNumberField& field, const QString& text) {
    auto* edit = field.findChild<QLineEdit*>();
    edit->setText(text);
    field.commit();
}

} // namespace

// The class with Q_OBJECT lives in a .cpp, so the moc include at the end of the file has to stay.
// Qt Test runs each private slot as a test of its own, and a failed QVERIFY or QCOMPARE leaves
// that slot at once, skipping its remaining loop passes.
class VizuUxControlsTest : public QObject {
    Q_OBJECT
private slots:
    void textTableHasEveryKeyInSixLanguages() {
        const auto& table = VizuUxText::table();
        // A fixed count, so adding or removing a key means changing this number together with the
        // table.
        QCOMPARE(table.keys.size(), std::size_t{166});
        // The set drops repeats, so equal sizes in the next check prove that no key is declared
        // twice.
        const std::set<std::string> keys(table.keys.begin(), table.keys.end());
        QCOMPARE(keys.size(), table.keys.size());
        for (const char* language : languages) {
            const auto found = table.text.table().find(language);
            QVERIFY2(found != table.text.table().end(), language);
            // An imperial wording stands beside a declared key and is no key of its own.
            std::size_t own = 0;
            for (const auto& [key, text] : found->second) {
                constexpr std::string_view suffix = ".imperial";
                if (key.ends_with(suffix)) {
                    // Cuts the nine characters of the suffix off and looks for the rest: an entry
                    // "ABC.imperial" is accepted when "ABC" is declared. A leftover imperial
                    // wording whose base key was renamed fails here.
                    QVERIFY2(keys.contains(key.substr(0, key.size() - suffix.size())), key.c_str());
                } else {
                    ++own;
                }
            }
            // Together with the loop below this makes the two key sets equal: the loop finds a
            // missing key, and the count finds one that exists in this language but is not
            // declared.
            QCOMPARE(own, keys.size());
            for (const auto& key : keys) {
                QVERIFY2(found->second.contains(key), (std::string(language) + " " + key).c_str());
            }
        }
        // Keys this area added to its neighbours' tables.
        for (const char* key : {"KIND_HEAD", "ATLAS_OUT_BACK", "SURVEY_EXIT", "SAME_AS"}) {
            for (const char* language : languages) {
                // A lookup that finds nothing hands the key itself back, so a text equal to its
                // key means the entry is absent.
                QVERIFY2(ostrakel::VizuRouteKinds::table().textIn(language, key) != key, key);
            }
        }
        for (const char* language : languages) {
            // text() takes no language argument, unlike textIn() above, so the current language
            // has to be switched around the call.
            ScopedLanguage in(language);
            QVERIFY(ostrakel::VizuFix181::text("DEPTH_MAX") != "DEPTH_MAX");
        }
    }

    // Covers what a reader gets when something is lacking: an unknown language uses the English
    // text, a missing argument leaves its place empty, and an unknown key comes back as it is. An
    // integer argument is written without decimals.
    void textTableRendersWithFallbacks() {
        const auto& table = VizuUxText::table();
        struct Case {
            const char* name;
            std::string got;
            std::string want;
        };
        // The texts are rendered while this array is built; the loop below merely compares them.
        const Case cases[] = {
            {"German red zone", table.textIn("de", "LEGEND_RED", "10:05", "10:20"),
             "Rote Zone (schraffiert): 10:05–10:20"},
            {"French falls back to English", table.textIn("fr", "LEGEND_RED", "10:05", "10:20"),
             "Red zone (hatched): 10:05–10:20"},
            {"integer argument", table.textIn("en", "GEAR_TWIN", std::int64_t{2}, "12 l"),
             "2 × 12 l"},
            {"missing argument", table.textIn("en", "V_REASON"), "Reason: "},
            {"unknown key", table.textIn("en", "NO_SUCH_KEY"), "NO_SUCH_KEY"},
        };
        for (const auto& c : cases) {
            QVERIFY2(c.got == c.want, (std::string(c.name) + ": " + c.got).c_str());
        }
    }

    void numberFieldFormatsPerLanguageAndUnit() {
        struct Case {
            const char* language;
            UnitSystem units;
            double value;
            int digits;
            std::optional<UnitQuantity> quantity;
            const char* want;
        };
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would
        // give 2 and -2. In feet the digits setting does not apply: 10 m is 32.81 ft and shows as
        // 33 although one digit was asked for.
        const Case cases[] = {
            {"ru", UnitSystem::metric, 12.5, 1, std::nullopt, "12,5"},
            {"de", UnitSystem::metric, 12.5, 1, std::nullopt, "12,5"},
            {"es", UnitSystem::metric, 12.5, 1, std::nullopt, "12,5"},
            {"en", UnitSystem::metric, 12.5, 1, std::nullopt, "12.5"},
            {"zh-Hant", UnitSystem::metric, 12.5, 1, std::nullopt, "12.5"},
            {"en", UnitSystem::metric, 2.5, 0, std::nullopt, "3"},
            {"en", UnitSystem::metric, -2.5, 0, std::nullopt, "-3"},
            {"en", UnitSystem::imperial, 10, 1, UnitQuantity::depth, "33"},
            {"en", UnitSystem::metric, 10.26, 1, UnitQuantity::depth, "10.3"},
        };
        for (const auto& c : cases) {
            // format() receives neither the language nor the unit system, so both have to be in
            // force before the call below.
            ScopedLanguage language(c.language);
            ScopedUnits units(c.units);
            QCOMPARE(VizuNumberField::format(c.value, c.digits, c.quantity), QString(c.want));
        }
    }

    void numberFieldCommitsOrRefusesTypedText() {
        struct Case {
            const char* name;
            const char* language;
            const char* typed;
            std::optional<double> stored; ///< nothing: refused
        };
        // The two cases just above 100 bracket the tolerance: 0.0000005 too much is rounding noise
        // and becomes exactly 100, while 0.00001 too much is already a refusal.
        const Case cases[] = {
            {"decimal comma", "de", "12,5", 12.5},
            {"decimal point in German", "de", "12.5", 12.5},
            {"blanks around", "en", " \t12.5 ", 12.5},
            {"a hair beyond the bound is pulled onto it", "en", "100.0000005", 100},
            {"beyond the bound", "en", "100.00001", std::nullopt},
            {"below the range", "en", "-1", std::nullopt},
            {"letters", "en", "abc", std::nullopt},
            {"infinity", "en", "inf", std::nullopt},
            {"grouped number", "en", "1,234.5", std::nullopt},
        };
        for (const auto& c : cases) {
            ScopedLanguage language(c.language);
            // Stays empty unless onSet is called. Comparing it with the expected value therefore
            // also proves that a refused text never reaches the caller.
            std::optional<double> proposed;
            VizuNumberField field({.label = "Depth",
                                   .value = 50,
                                   .lower = 0,
                                   .upper = 100,
                                   .step = 1,
                                   .digits = 1,
                                   .unit = "m",
                                   .id = "f",
                                   .onSet = [&](double v) {
                                       proposed = v;
                                       return true;
                                   }});
            typeAndCommit(field, c.typed);
            QVERIFY2(proposed == c.stored, c.name);
            if (c.stored) {
                QVERIFY2(field.error().isEmpty(), c.name);
                // After a commit the field shows the stored value in its own format, not the typed
                // characters: "12.5" typed in German reads "12,5" afterwards.
                QCOMPARE(field.text(), VizuNumberField::format(*c.stored, 1, std::nullopt));
            } else {
                QVERIFY2(!field.error().isEmpty(), c.name);
                // A refusal puts the last good value back into the box, so the wrong text survives
                // only in the message.
                QCOMPARE(field.text(), VizuNumberField::format(50, 1, std::nullopt));
                auto* note = child<QLabel>(field, "f.note");
                QCOMPARE(note->text(), field.error());
                QVERIFY2(isRed(note), c.name);
            }
        }
        ScopedLanguage english("en");
        VizuNumberField field({.label = "Depth",
                               .value = 50,
                               .lower = 0,
                               .upper = 100,
                               .digits = 1,
                               .unit = "m",
                               .id = "f",
                               .onSet = [](double) { return true; }});
        // The refusal quotes the typed text unchanged, while the bounds and the kept value use the
        // field's one decimal and its unit; hence "100.00001" stands beside "100.0 m".
        typeAndCommit(field, "100.00001");
        QCOMPARE(
            field.error(),
            QStringLiteral("“100.00001” not accepted (allowed from 0.0 to 100.0 m) — kept 50.0 m"));
    }

    /// A refusal longer than the field's column takes the range line's one line: it is cut
    /// short with the whole text in its tooltip, and nothing below the field moves.
    void aLongRefusalMovesNothingBelow() {
        // Two languages, because the length of the message differs between them and the layout has
        // to hold for both.
        for (const char* language : {"en", "ru"}) {
            ScopedLanguage scoped(language);
            const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
            // Owns the field and the button through their parent pointers, so the plain new calls
            // below need no delete.
            QWidget host;
            auto* column = new QVBoxLayout(&host);
            auto* field = new VizuNumberField({.label = "Depth",
                                               .value = 30,
                                               .lower = 0,
                                               .upper = 300,
                                               .quantity = ostrakel::UnitQuantity::depth,
                                               .id = "d",
                                               .onSet = [](double) { return true; }},
                                              &host);
            column->addWidget(field);
            auto* below = new QPushButton(QStringLiteral("below"), &host);
            column->addWidget(below);
            // Takes up the spare height, so the button's position follows from the field's height
            // alone and any growth of the field would show.
            column->addStretch(1);
            // The narrow width is what makes the refusal too long for its column; on a wide host
            // the test would prove nothing.
            host.resize(190, 300);
            host.show();
            // Positions and heights mean something only once the window is shown and laid out, so
            // both are measured after this.
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            settleLayouts();
            const QPoint before = below->mapTo(&host, QPoint(0, 0));
            // The same label carries the range at first and the refusal later, so the pointer
            // stays good across the commit and its height can be compared.
            auto* note = child<QLabel>(*field, "d.note");
            const int height = note->height();
            typeAndCommit(*field, QStringLiteral("123456"));
            settleLayouts();
            QVERIFY2(!field->error().isEmpty(), language);
            // The label's text() still holds the whole message; the shortening concerns only what
            // is drawn.
            QCOMPARE(note->text(), field->error());
            // 300 m is 984.25 ft, so both languages must name 984, the bound in the unit the diver
            // reads.
            QVERIFY2(field->error().contains(QStringLiteral("984")), language);
            QCOMPARE(note->height(), height);
            QCOMPARE(below->mapTo(&host, QPoint(0, 0)), before);
            QCOMPARE(note->toolTip(), field->error());
            // A label that asked for its full text width could push past the host's edge instead
            // of being cut.
            QVERIFY2(note->width() <= host.width(), language);
        }
    }

    void numberFieldKeepsErrorsAndEmptyEntries() {
        ScopedLanguage english("en");
        // Counts the calls of onSet. It shows that a text equal to the current value is not
        // proposed again.
        int calls = 0;
        bool onSetAnswer = false;
        // Has to be set before an empty entry is committed, since onEmpty dereferences it without
        // a check.
        std::optional<bool> emptyAnswer;
        VizuNumberField::Options options{.label = "Count",
                                         .value = 5,
                                         .lower = 0,
                                         .upper = 10,
                                         .digits = 0,
                                         .id = "n",
                                         .onSet = [&](double) {
                                             ++calls;
                                             return onSetAnswer;
                                         }};
        VizuNumberField refusing(options);
        // A value the caller refuses is a refusal too.
        typeAndCommit(refusing, "7");
        QCOMPARE(calls, 1);
        QVERIFY(!refusing.error().isEmpty());
        QCOMPARE(refusing.text(), QStringLiteral("5"));
        // The unchanged text calls nothing and keeps the error.
        const QString error = refusing.error();
        // The box was put back to "5" by the refusal, so this commit finds no change: it neither
        // calls onSet nor counts as a correction that would clear the message.
        typeAndCommit(refusing, "5");
        QCOMPARE(calls, 1);
        QCOMPARE(refusing.error(), error);
        // Without an empty-entry action the value comes back.
        typeAndCommit(refusing, "  ");
        QCOMPARE(refusing.text(), QStringLiteral("5"));

        // Added after the first field was built, so that one shows the behaviour without the
        // action and the next one the behaviour with it.
        options.onEmpty = [&] { return *emptyAnswer; };
        emptyAnswer = true;
        VizuNumberField clearing(options);
        // Leaves an error behind on purpose, so that the accepted empty entry that follows can be
        // seen to clear it.
        typeAndCommit(clearing, "x");
        QVERIFY(!clearing.error().isEmpty());
        typeAndCommit(clearing, "");
        QCOMPARE(clearing.text(), QString());
        QVERIFY(clearing.error().isEmpty());
        // onEmpty answering false declines the empty entry, and the field shows its value 5 again
        // instead of staying blank.
        emptyAnswer = false;
        typeAndCommit(clearing, "");
        QCOMPARE(clearing.text(), QStringLiteral("5"));
        // A value set from outside does not clear an error.
        typeAndCommit(clearing, "x");
        // A redraw from the plan may set the value right after a refusal; if that cleared the
        // error, the user would hardly get to read it.
        clearing.setValue(6);
        QVERIFY(!clearing.error().isEmpty());
        QCOMPARE(clearing.text(), QStringLiteral("6"));
    }

    void numberFieldConvertsImperialUnits() {
        ScopedLanguage english("en");
        ScopedUnits imperial(UnitSystem::imperial);
        std::optional<double> stored;
        VizuNumberField field({.label = "Depth",
                               .value = 30,
                               .lower = 0,
                               .upper = 300,
                               .step = 3,
                               .digits = 1,
                               .quantity = UnitQuantity::depth,
                               .id = "d",
                               .onSet = [&](double v) {
                                   stored = v;
                                   return true;
                               }});
        // 30 m is 98.43 ft, shown in whole feet. No unit text is given here: the "ft" in the note
        // below comes from the quantity.
        QCOMPARE(field.text(), QStringLiteral("98"));
        QCOMPARE(child<QLabel>(field, "d.note")->text(), QStringLiteral("from 0 to 984 ft"));
        typeAndCommit(field, "100");
        // Stops the test when nothing was stored, before the next line dereferences the value.
        QVERIFY(stored);
        // The caller receives metres whatever the display unit: 100 ft times 0.3048 is 30.48 m.
        // The small tolerance allows for floating-point conversion.
        QVERIFY(std::abs(*stored - 30.48) < 1e-9);
        // 985 ft is 300.23 m, just past the upper bound, while the stated 984 ft is 299.92 m and
        // still inside it.
        typeAndCommit(field, "985");
        QVERIFY(!field.error().isEmpty());
    }

    void aRefusedNumberRingsItsBoxAndEveryStatedBoundIsTaken() {
        // A refused 99999 m was said only in the note while the box looked as if it held a
        // distance; and the stated "3 ft" (1 m) was itself refused as 0.91 m.
        struct Case {
            const char* name;
            UnitSystem units;
            double lower;
            double upper;
            int digits;
            const char* refused;
            const char* range;
        };
        // In feet a rounded bound can fall outside the real one. 1 m shows as 3 ft, which is 0.91
        // m; 50000 m shows as 164042 ft, which is 50000.0016 m. The last case misses on both
        // sides: 33 ft is 10.06 m against 10.1, and 66 ft is 20.12 m against 20.1.
        const Case cases[] = {
            {"distance in metres", UnitSystem::metric, 1, 50000, 1, "99999",
             "from 1.0 to 50\u202F000.0 m"},
            {"distance in feet", UnitSystem::imperial, 1, 50000, 1, "200000",
             "from 3 to 164\u202F042 ft"},
            {"depth in metres", UnitSystem::metric, 0, 300, 0, "301", "from 0 to 300 m"},
            {"depth in feet", UnitSystem::imperial, 0, 300, 1, "985", "from 0 to 984 ft"},
            {"depth in tenths of a metre", UnitSystem::metric, 0, 300, 1, "300.1",
             "from 0.0 to 300.0 m"},
            {"a bound off the grid in feet", UnitSystem::imperial, 10.1, 20.1, 0, "1",
             "from 33 to 66 ft"},
        };
        for (const auto& c : cases) {
            ScopedLanguage english("en");
            ScopedUnits units(c.units);
            // Serves as the field's value and as the mark that onSet was not called. In the last
            // case it lies above the upper bound, and the ring must still start hidden: only a
            // refused entry shows it.
            double stored = 152.4;
            VizuNumberField field({.label = "Distance",
                                   .value = stored,
                                   .lower = c.lower,
                                   .upper = c.upper,
                                   .step = 10,
                                   .digits = c.digits,
                                   .quantity = UnitQuantity::depth,
                                   .id = "t",
                                   .onSet = [&](double v) {
                                       stored = v;
                                       return true;
                                   }});
            auto* ring = child<QWidget>(field, "t.ring");
            // isHidden() is used because the field is never shown here; isVisible() would be false
            // whether or not the ring had been switched on.
            QVERIFY2(ring && ring->isHidden(), c.name);
            QCOMPARE(child<QLabel>(field, "t.note")->text(), QString::fromUtf8(c.range));
            typeAndCommit(field, c.refused);
            QVERIFY2(!field.error().isEmpty(), c.name);
            QVERIFY2(!ring->isHidden(), c.name);
            QCOMPARE(stored, 152.4);
            // Each bound the note states is a figure the field takes.
            QString ungrouped;
            // Takes out the narrow no-break space that groups thousands, so "50 000.0" becomes one
            // number. The ordinary blanks go as well, leaving text like "from1.0to50000.0m".
            for (const QChar ch : QString::fromUtf8(c.range)) {
                if (!ch.isSpace() && ch.category() != QChar::Separator_Space) {
                    ungrouped += ch;
                }
            }
            // Cuts at each run of characters that are neither digits nor points, so
            // "from1.0to50000.0m" gives "1.0" and "50000.0". The empty pieces at both ends are
            // skipped.
            const QStringList bounds =
                ungrouped.split(QRegularExpression("[^0-9.]+"), Qt::SkipEmptyParts);
            QCOMPARE(bounds.size(), 2);
            for (const QString& bound : bounds) {
                typeAndCommit(field, bound);
                QVERIFY2(field.error().isEmpty(), qPrintable(QString(c.name) + ": " + bound));
                // The ring is still on from the refusal when the first bound is typed, so this
                // also checks that an accepted number takes it away.
                QVERIFY2(ring->isHidden(), c.name);
                // Accepting the figure is not enough: what is stored has to lie within the true
                // bounds, so "3" ft has to arrive as at least 1 m, not as 0.91 m.
                QVERIFY2(stored >= c.lower && stored <= c.upper, c.name);
            }
        }
    }

    void numberFieldStepsStopAtTheBounds() {
        ScopedLanguage english("en");
        // Copied into the field as its start value and written by the lambda, so it tells what the
        // caller has accepted, separately from what the field shows.
        double value = 0.5;
        bool accept = true;
        VizuNumberField field({.label = "Depth",
                               .value = value,
                               .lower = 0,
                               .upper = 10,
                               .step = 1,
                               .digits = 1,
                               .id = "s",
                               .onSet = [&](double v) {
                                   if (accept) {
                                       value = v;
                                   }
                                   return accept;
                               }});
        auto* minus = child<QToolButton>(field, "s.minus");
        auto* plus = child<QToolButton>(field, "s.plus");
        QVERIFY(minus->isEnabled());
        minus->click(); // a step past the bound proposes the bound
        QCOMPARE(value, 0.0);
        // No setValue() came in between: the field moves its own value once onSet accepts, and
        // switches the button off at the bound.
        QVERIFY(!minus->isEnabled());
        // A value a rounding error short of the bound counts as being on it; otherwise the button
        // would stay enabled for a step that changes nothing visible.
        field.setValue(10 - 1e-10);
        QVERIFY(!plus->isEnabled());
        field.setValue(9.5);
        accept = false;
        // 9.5 plus 1 would be 10.5, so the step proposes 10. The caller refuses it, and since
        // nothing was typed the message has no quoted text.
        plus->click();
        QCOMPARE(field.error(), QStringLiteral("Not accepted: allowed from 0.0 to 10.0"));
        QCOMPARE(field.text(), QStringLiteral("9.5"));
        accept = true;
        plus->click();
        QCOMPARE(value, 10.0);
        QVERIFY(field.error().isEmpty());

        // Without an id the parts get no object names, so several unnamed fields on one screen
        // cannot be confused in a search. Names starting with "qt_" are Qt's own for its inner
        // widgets.
        VizuNumberField unnamed({.label = "x", .value = 1, .upper = 2});
        for (auto* part : unnamed.findChildren<QWidget*>()) {
            QVERIFY(part->objectName().isEmpty() || part->objectName().startsWith("qt_"));
        }
    }

    void countStepperStepsByOneWithinItsBounds() {
        // Collects what onChange reports, in order, so a call too many would show as well as a
        // missing one.
        std::vector<int> changes;
        VizuCountStepper stepper({.label = "Divers",
                                  .value = 1,
                                  .lo = 1,
                                  .hi = 4,
                                  .edited = true,
                                  .id = "",
                                  .onChange = [&](int v) { changes.push_back(v); }});
        // The part names are the id followed by a suffix, so an empty id leaves just ".minus",
        // ".plus" and ".value".
        auto* minus = child<QToolButton>(stepper, ".minus");
        auto* plus = child<QToolButton>(stepper, ".plus");
        QVERIFY(child<QLabel>(stepper, ".value"));
        QVERIFY(!minus->isEnabled());
        plus->click();
        // Moves the value without reporting it: the final list holds 2 from the first press and 3
        // from the step down from 4, but no 4.
        stepper.setValue(4, false);
        QVERIFY(!plus->isEnabled());
        minus->click();
        QCOMPARE(changes, (std::vector<int>{2, 3}));
    }

    void routeKindChooserEditsThePlan() {
        ScopedLanguage english("en");
        // A plan without a cave part has no route kind to choose, so the chooser hides itself and
        // the empty edit is not needed.
        VizuRouteKindChooser none(PlanInput::sampleTech(), std::nullopt, {});
        QVERIFY(none.isHidden());

        PlanInput atlas = throughPlan(VizuRouteKind::traverse);
        // With an atlas route the kind is not the diver's to choose: the chooser shows its atlas
        // part in place of the kind buttons.
        atlas.vizu.mutate().atlasRoute = ostrakel::VizuAtlasRoute{};
        VizuRouteKindChooser atlasChooser(atlas, std::nullopt, {});
        QVERIFY(child(atlasChooser, "vizu.routeKind.atlas"));
        QVERIFY(!child(atlasChooser, "vizu.routeKind"));

        Host host{cavePlan()};
        VizuRouteKindChooser chooser(host.input, std::nullopt, host.edit());
        host.redraw = [&](const PlanInput& in) { chooser.setInput(in); };
        // The number at the end of the name is the kind's place in the row; this one selects the
        // traverse.
        child<QAbstractButton>(chooser, "vizu.routeKind.1")->click();
        flush();
        QCOMPARE(host.input.vizu->kind(), VizuRouteKind::traverse);
        QCOMPARE(child<QLabel>(chooser, "vizu.routeKind.hint")->text(),
                 q(ostrakel::VizuRouteKinds::hint(VizuRouteKind::traverse)));
    }

    void routeKindChooserOffersSurveyedExits() {
        ScopedLanguage english("en");
        using namespace ostrakel::testing;
        auto cave = branchedCave();
        cave.stations.push_back(station("X1", 5, true));
        cave.stations.push_back(station("X2", 5, true));
        // X1 is the last station but one after the two insertions. The names are set because the
        // expected button texts below are built from "X1" and "X2".
        cave.stations[cave.stations.size() - 2].name = "X1";
        cave.stations.back().name = "X2";
        // The two legs join the new stations to different parts of the cave, X1 to the main line
        // and X2 to branch B, so their distances from the entrance differ clearly.
        cave.legs.push_back(leg("3", "X1", 50));
        cave.legs.push_back(leg("B2", "X2", 20, "B"));
        const auto route =
            ostrakel::VizuRoutePlanner::route(cave, "B1", {}, std::nullopt, std::nullopt);
        QVERIFY(route);
        // Applying the planned route is what gives the plan its navigation part, which the exit
        // buttons need to know the surveyed cave and the current target.
        Host host{ostrakel::VizuRoutePlanner::apply(caveInput({{0, 5}, {100, 20}}), *route)};
        QVERIFY(host.input.vizu->nav);

        // The exit buttons share one object name, so they are told apart by their text and their
        // order, not by a search for a single child.
        const auto labels = [](const QWidget& root) {
            QStringList out;
            for (auto* b : root.findChildren<QPushButton*>("vizu.routeExit")) {
                out << b->text();
            }
            return out;
        };
        VizuRouteKindChooser chooser(host.input, cave, host.edit());
        host.redraw = [&](const PlanInput& in) { chooser.setInput(in); };
        QVERIFY(labels(chooser).isEmpty()); // out and back
        child<QAbstractButton>(chooser, "vizu.routeKind.1")->click();
        flush();
        const QString exit = q(ostrakel::VizuRouteKinds::text("SURVEY_EXIT", "X1"));
        const QString x2 = q(ostrakel::VizuRouteKinds::text("SURVEY_EXIT", "X2"));
        // Nearest first: X1 is 150 m from the entrance, X2 330 m.
        QCOMPARE(labels(chooser), (QStringList{exit, x2}));
        chooser.findChildren<QPushButton*>("vizu.routeExit").front()->click();
        flush();
        QCOMPARE(host.input.vizu->nav->targetId, std::string("X1"));
        // The chosen exit keeps its place in the list and gains a tick before its text.
        QCOMPARE(labels(chooser).front(), QStringLiteral("✓ ") + exit);

        // Another surveyed cave than the navigation's offers nothing.
        auto other = cave;
        // Only the id differs, so this shows that the cave is matched by id and not by its
        // stations.
        other.id = "OTHER";
        VizuRouteKindChooser foreign(host.input, other, {});
        QVERIFY(labels(foreign).isEmpty());
        // A circuit whose entrance left the survey offers nothing.
        PlanInput circuit = host.input;
        circuit.vizu.mutate().routeKind = VizuRouteKind::circuit;
        QCOMPARE(VizuRouteKindChooser::exits(*circuit.vizu, cave).size(), std::size_t{1});
        auto moved = cave;
        // The first station is the entrance; with it gone there is no point in the survey to which
        // the circuit could return.
        moved.stations.erase(moved.stations.begin());
        QVERIFY(VizuRouteKindChooser::exits(*circuit.vizu, moved).empty());
    }

    void sameAsChipsLinkEarlierPoints() {
        ScopedLanguage english("en");
        // Owns the chips of each pass, which therefore pile up on it. The counts have to come from
        // the returned list, not from a search below the parent.
        QWidget parent;
        struct Case {
            VizuRouteKind kind;
            std::int64_t index;
            std::size_t chips;
        };
        // A point can link to earlier points but not to the one directly before it, so index 2 has
        // one chip and index 4 has three. Index 5 lies past the five points and gives none, and
        // neither does a route out and back.
        const Case cases[] = {
            {VizuRouteKind::traverse, 0, 0}, {VizuRouteKind::traverse, 1, 0},
            {VizuRouteKind::traverse, 2, 1}, {VizuRouteKind::circuit, 4, 3},
            {VizuRouteKind::traverse, 5, 0}, {VizuRouteKind::outAndBack, 4, 0},
        };
        for (const auto& c : cases) {
            const auto chips =
                VizuSameAsChips::make(*throughPlan(c.kind).vizu, c.index, {}, &parent);
            QCOMPARE(chips.size(), c.chips);
        }

        Host host{throughPlan(VizuRouteKind::traverse)};
        auto chips = VizuSameAsChips::make(*host.input.vizu, 3, host.edit(), &parent);
        QCOMPARE(chips.size(), std::size_t{2});
        // Point 3 has two chips, in the order of the route, so the second one stands for P1.
        chips[1]->click();
        QCOMPARE(host.input.vizu->points[3].sameAs, std::optional<std::string>("P1"));
        // A link stored in another letter case still selects its chip; pressing it unlinks.
        host.input.vizu.mutate().points[3].sameAs = "p1";
        // No redraw is set on this host and chips show the plan they were made from, so they are
        // made again to see the changed link.
        chips = VizuSameAsChips::make(*host.input.vizu, 3, host.edit(), &parent);
        QVERIFY(!chips[0]->isChecked());
        QVERIFY(chips[1]->isChecked());
        QVERIFY(chips[1]->text().startsWith(QStringLiteral("✓ ")));
        chips[1]->click();
        QVERIFY(!host.input.vizu->points[3].sameAs);
    }

    void startButtonsArrangeTheChoices() {
        ScopedLanguage english("en");
        QStringList pressed;
        // Stands in for the screen's own large button. It joins title and subtitle with a line
        // break, so the checks below can cut the title out again, and it takes the id as object
        // name. Passing the button as context ends the connection together with it.
        const VizuPlanStartButtons::Big big = [](const QString& title, const QString& subtitle,
                                                 const QString&, const QString& id,
                                                 std::function<void()> action, QWidget* parent) {
            auto* button = new QPushButton(title + "\n" + subtitle, parent);
            button->setObjectName(id);
            QObject::connect(button, &QPushButton::clicked, button, action);
            return button;
        };
        VizuPlanStartButtons::Options options{.openPlan = std::nullopt,
                                              .drafts = {},
                                              .onNew = [&] { pressed << "new"; },
                                              .onDraft = [&](const QString& id) { pressed << id; },
                                              .onSaved = [&] { pressed << "saved"; },
                                              .savedLabel = "My plans",
                                              .onInterview = [&] { pressed << "interview"; },
                                              .big = big};
        {
            VizuPlanStartButtons bare(options);
            QVERIFY(child(bare, "plan.new") && child(bare, "plan.saved"));
            QVERIFY(child(bare, "vizu.start.interview"));
            // Neither an open plan nor an onTree action is set yet, so neither way to continue may
            // appear.
            QVERIFY(!child(bare, "vizu.start.continue") && !child(bare, "plan.continue"));
        }
        options.openPlan = "Ginnie";
        // The first name contains "{0}" on purpose: a draft's name is the user's text and has to
        // come out unchanged, not be treated as a place for an argument.
        options.drafts = {{"a", "{0} first"}, {"b", "second"}, {"c", "third"}};
        options.onTree = [&] { pressed << "tree"; };
        VizuPlanStartButtons full(options);
        QCOMPARE(child<QPushButton>(full, "vizu.start.continue")->text().section('\n', 0, 0),
                 QStringLiteral("Continue: Ginnie"));
        // The first draft's button has no number in its name; the later ones end in .1 and .2.
        QCOMPARE(child<QPushButton>(full, "vizu.start.draft")->text().section('\n', 0, 0),
                 QStringLiteral("Draft: {0} first"));
        child<QPushButton>(full, "vizu.start.draft.1")->click();
        child<QPushButton>(full, "vizu.start.draft.2")->click();
        child<QPushButton>(full, "plan.continue")->click();
        // The log proves that each button passes the id of its own draft, and that plan.continue
        // runs onTree.
        QCOMPARE(pressed, (QStringList{"b", "c", "tree"}));
        // Without a remove action the drafts offer nothing to remove.
        QVERIFY(child(full, "vizu.start.draft")->actions().isEmpty());

        QString removed;
        options.onRemoveDraft = [&](const QString& id) { removed = id; };
        VizuPlanStartButtons removable(options);
        // Removal hangs on the draft button as a QAction, so it can be triggered without opening a
        // menu. The third button has to report "c", its own draft.
        const auto actions = child(removable, "vizu.start.draft.2")->actions();
        QCOMPARE(actions.size(), 1);
        actions.front()->trigger();
        QCOMPARE(removed, QStringLiteral("c"));
    }

    void inventoryCardOverridesAndResets() {
        ScopedLanguage english("en");
        VizuInventoryCard none(PlanInput::sampleTech(), {});
        QVERIFY(none.isHidden());

        Host host{cavePlan()};
        VizuInventoryCard card(host.input, host.edit());
        host.redraw = [&](const PlanInput& in) { card.setInput(in); };
        // There is no override yet, so there is nothing to reset; the steppers appear only once
        // the card is opened.
        QVERIFY(!child(card, "vizu.inventory.reset"));
        QVERIFY(!child(card, "vizu.inventory.divers"));
        child<QPushButton>(card, "vizu.inventory.edit")->click();
        flush();
        QVERIFY(card.isOpen());
        auto* divers = child(card, "vizu.inventory.divers");
        QVERIFY(divers);
        const int before = child<QLabel>(card, "vizu.inventory.divers.value")->text().toInt();
        // Picks the direction that is still open, since a click on a disabled button does nothing:
        // from 4 the count goes down, from 1, 2 or 3 it goes up.
        child<QToolButton>(card, before < 4 ? "vizu.inventory.divers.plus"
                                            : "vizu.inventory.divers.minus")
            ->click();
        flush();
        // The overrides stay open, the edit is marked and can be reset.
        QVERIFY(card.isOpen());
        QVERIFY(child(card, "vizu.inventory.reset"));
        QVERIFY(child(card, "vizu.inventory.edited"));
        QCOMPARE(ostrakel::VizuInventory::of(host.input)->edited,
                 (std::set<std::string, std::less<>>{"divers"}));
        // A second, different override, so the reset below has to clear all of them and not just
        // the one for the divers.
        child<QToolButton>(card, "vizu.inventory.cookies.plus")->click();
        flush();
        child<QPushButton>(card, "vizu.inventory.reset")->click();
        flush();
        QVERIFY(ostrakel::VizuInventory::of(host.input)->edited.empty());
        QVERIFY(!child(card, "vizu.inventory.reset"));

        // The divers stepper stops at 1 and 4.
        for (const std::int64_t count : {1, 4}) {
            // Changes the plan directly instead of through host.edit(), so no redraw runs and the
            // card has to be given the new plan by hand.
            host.input = ostrakel::VizuInventory::edit(host.input, "divers", count);
            card.setInput(host.input);
            flush();
            QCOMPARE(child<QToolButton>(card, "vizu.inventory.divers.minus")->isEnabled(),
                     count > 1);
            QCOMPARE(child<QToolButton>(card, "vizu.inventory.divers.plus")->isEnabled(),
                     count < 4);
        }
    }

    void checklistCardTicksClearsAndShares() {
        ScopedLanguage english("en");
        VizuChecklistCard none(PlanInput::sampleTech(), {});
        QVERIFY(none.isHidden());

        Host host{cavePlan()};
        // The ids name the rows, so the test follows whatever items the plan yields instead of a
        // fixed list.
        const auto items = ostrakel::VizuChecklist::items(host.input);
        QVERIFY(!items.empty());
        VizuChecklistCard card(host.input, host.edit());
        host.redraw = [&](const PlanInput& in) { card.setInput(in); };
        // The mouse click further down goes to a real position, so the card needs a size and has
        // to be shown. The width leaves room to the right of the text.
        card.resize(420, 900);
        card.show();
        flush();
        QVERIFY(!child(card, "vizu.checklist.clear"));
        const QString name = "vizu.check." + q(items.front().id);
        // A click right of the text toggles the row too.
        auto* row = child<QAbstractButton>(card, name);
        QVERIFY(row->height() >= vizuTallHeight);
        // Aims four pixels inside the right edge at half height; a row 400 wide and 50 high would
        // be hit at (396, 25). click() would skip the hit test that is the point here.
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() - 4, row->height() / 2));
        flush();
        // Looked up again because the tick has redrawn the card, and the old pointer may belong to
        // a row that is gone.
        row = child<QAbstractButton>(card, name);
        QVERIFY(row->isChecked());
        // The tick is also given as accessible description, so a screen reader learns of it
        // without seeing the mark.
        QCOMPARE(row->accessibleDescription(), QStringLiteral("✓"));
        QCOMPARE(child<QLabel>(card, "vizu.checklist.progress")->text(),
                 q(ostrakel::VizuChecklist::progress(host.input)));
        QVERIFY(child(card, "vizu.checklist.clear"));

        QString shared;
        // The action is set after the card was built, and the press below has to use it.
        card.setShare([&](const QString& words) { shared = words; });
        child<QPushButton>(card, "vizu.checklist.share")->click();
        // Sharing hands over the complete checklist text of the current plan, with the tick just
        // made, and not only the rows in view.
        QCOMPARE(shared, q(ostrakel::VizuChecklist::text(host.input)));

        child<QPushButton>(card, "vizu.checklist.clear")->click();
        flush();
        // Checked in the plan as well as in the card below, since a card that only cleared its own
        // marks would bring them back at the next redraw.
        QVERIFY(ostrakel::VizuChecklist::ticked(host.input).empty());
        QVERIFY(!child(card, "vizu.checklist.clear"));
        QVERIFY(!child<QAbstractButton>(card, name)->isChecked());
    }
};

TREVANOR_QT_MAIN(VizuUxControlsTest)
} // namespace trevanor::tests::vizu_ux_controls_test
#include "vizu_ux_controls_test.moc"
