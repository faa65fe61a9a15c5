// The line flow's start screen, step strip and essentials card, driven by object names.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/cave/line/vizu_line_essentials.hpp"
#include "trevanor/cave/line/vizu_line_start.hpp"
#include "trevanor/cave/line/vizu_line_strip.hpp"
#include "trevanor/cave/ux/vizu_number_field.hpp"
#include "trevanor/texts/vizu_ux_text.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/caveplan/vizu_format.hpp"
#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

namespace trevanor::tests::vizu_line_views_test {

using namespace trevanor;
using ostrakel::PlanInput;
using ostrakel::TurnRule;
using ostrakel::VizuPlan;
using ostrakel::VizuPoint;
using ostrakel::VizuSteps::Step;
namespace Line = ostrakel::VizuLine;
namespace Units = ostrakel::Units;

namespace {

// Looks the key up at the moment of the call, so an expectation built with it is in whatever
// language init() or a ScopedLanguage has set by then. Build it after the switch, not before.
QString ux(std::string_view key) {
    return QString::fromStdString(VizuUxText::text(key));
}

// For labels that come from the numbered text catalogue instead of the key table behind ux(), such
// as the plain thirds button.
QString catalogue(int id) {
    return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{id}));
}

// The unit system is shared state, so it has to be put back even when a check fails. A failed
// QCOMPARE leaves the test function early, and the destructor still runs. The old system is read
// in the initializer list, before the body sets the new one.
struct ScopedUnits {
    explicit ScopedUnits(ostrakel::UnitSystem system) : old(Units::system()) { Units::set(system); }
    ~ScopedUnits() { Units::set(old); }
    ostrakel::UnitSystem old;
};

// Same pattern as ScopedUnits, for the display language. Inside a loop the object restores the
// language at the end of each pass, so the next case starts from the language that was set before
// the loop.
struct ScopedLanguage {
    explicit ScopedLanguage(const char* code) : old(ostrakel::I18n::language()) {
        ostrakel::I18n::setLanguage(code);
    }
    ~ScopedLanguage() { ostrakel::I18n::setLanguage(old); }
    std::string old;
};

// Sets just distance, depth and kind; other fields, depthKnown among them, keep the defaults of
// VizuPoint.
VizuPoint point(double distanceM, double depthM, ostrakel::VizuPointKind kind) {
    VizuPoint p;
    p.distanceM = distanceM;
    p.depthM = depthM;
    p.kind = kind;
    return p;
}

/// An open-circuit cave plan along a line of three points, 300 m long.
PlanInput linePlan() {
    // Starts from the technical sample, so whatever is not overwritten below, such as the swim
    // speed, comes from there. Tests read such values from the plan instead of writing them out.
    PlanInput plan = ostrakel::VizuEdit::enable(PlanInput::sampleTech());
    plan.settings.mode = ostrakel::BreathingMode::oc;
    VizuPlan& cave = plan.vizu.mutate();
    // A plan with an atlas route hides the penetration block, so the route is removed to let the
    // points below count as the diver's own line.
    cave.atlasRoute.reset();
    // Distances run from the entry. The last point is the one the penetration field shows and
    // edits, which is why a fresh card reads 300 in metric and 984 in feet.
    cave.points = {point(0, 5, ostrakel::VizuPointKind::entry),
                   point(100, 20, ostrakel::VizuPointKind::point),
                   point(300, 25, ostrakel::VizuPointKind::target)};
    cave.turnRule = TurnRule::thirds;
    cave.turnFraction.reset();
    // With both jump times absent, the card shows its own defaults of 2 and 1, and a stored value
    // appears once a field is stepped.
    cave.jumpSetMin.reset();
    cave.jumpRemoveMin.reset();
    return plan;
}

/// The wizard's part: holds the plan, applies the card's edits and hands the card the new
/// context, as the wizard view does.
struct Host {
    // The current plan. Tests read it back after acting on the card to see what was really stored.
    PlanInput input = linePlan();
    // Counts edits that came through the card's callback. Changes made by change() are left out,
    // so a test can prove that the card itself wrote nothing.
    int edits = 0;
    // Not owned, and null until the test has built its card, because the card's constructor
    // already needs a context. While it is null, an edit still reaches input but no new context is
    // sent back.
    VizuLineEssentials* card = nullptr;

    // The edit callback holds a pointer to this Host, so the Host must stay where it is, neither
    // moved nor copied, while a card may still call it.
    VizuWizardContext context() {
        VizuWizardContext ctx{.input = input};
        ctx.edit = [this](const VizuWizardContext::Transform& transform) {
            ++edits;
            // The new plan is stored before the card gets its context, otherwise the card would be
            // refreshed with the old one. That refresh happens inside the card's own edit call, so
            // the card must cope with setContext() before its commit has returned.
            input = transform(input);
            if (card) {
                card->setContext(context());
            }
        };
        return ctx;
    }
    /// A change made elsewhere (the drawing, the wizard).
    void change(const std::function<void(VizuPlan&)>& edit) {
        // Goes round the edit callback and leaves the counter alone. The card pointer is used
        // without a check, so host.card must be set before the first call.
        input = ostrakel::VizuEdit::update(input, edit);
        card->setContext(context());
    }
};

// Searches the whole tree below root, not root itself, and gives null when no object has both that
// name and type T. The QWidget default suits checks of visibility or enabled state that need no
// special type.
template <class T = QWidget> T* child(const QWidget& root, const QString& name) {
    return root.findChild<T*>(name);
}

/// Types into the penetration field and presses Return.
void typePenetration(QWidget& card, const QString& text) {
    // setText() replaces the whole content and clears the line edit's modified flag, so the commit
    // under test is set off by the Return key, not by simulated typing.
    auto* edit = child<QLineEdit>(card, "line.penetration");
    // A failure here returns from this helper alone; the calling test carries on to its own
    // checks.
    QVERIFY(edit);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// The event goes straight to the widget and is handled before the call returns, so the test needs
// no active window. It can stand for gaining or losing focus, depending on type.
void focus(QWidget* widget, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &event);
}

// Stands in for the button factory that VizuLineStart takes as its big member. The id becomes the
// object name, which is how the tests find plan.new, plan.saved and vizu.start.continue. The third
// argument is not used, and the parent owns the button.
QPushButton* bigButton(const QString& title, const QString& subtitle, const QString&,
                       const QString& id, std::function<void()> action, QWidget* parent) {
    // Title and subtitle share one text with a line break between them, so expected button texts
    // must be joined in the same way. An empty subtitle adds no break.
    auto* button = new QPushButton(
        subtitle.isEmpty() ? title : title + QStringLiteral("\n") + subtitle, parent);
    button->setObjectName(id);
    button->setMinimumHeight(56);
    // The button is also the context object of the connection, so the action is dropped together
    // with the button.
    QObject::connect(button, &QPushButton::clicked, button, std::move(action));
    return button;
}

// The folder lies under the directory the test is started from. mkpath() also succeeds when the
// folder is already there, so repeated runs write into the same place.
QString shotDir() {
    const QString dir = QDir::currentPath() + QStringLiteral("/line_flow_snapshots");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// Qt Test runs the private slots as test functions, and init() before each of them. A new slot
// therefore needs no registration, but a helper must not be declared in this section or it would
// run as a test too.
class VizuLineViewsTest : public QObject {
    Q_OBJECT

private slots:
    // Several expectations are literal English, such as "Step 1 of 6: ", so each test starts in
    // English whatever ran before. Units are not reset here; a test that needs a particular system
    // takes a ScopedUnits.
    void init() { ostrakel::I18n::setLanguage("en"); }

    // One strip is moved through five steps with setState(), which also proves that a note shown
    // for one step goes away on the next. Numbers begin at 2 because step 1 is the start screen.
    void stripNumbersEachStepAndNotesTheApparatusOnRouteAndGas() {
        struct Case {
            Step step;
            int number;
            const char* name;
            bool note;
        };
        const Case cases[] = {
            {Step::vizu, 2, "LINE_STEP_PLACE", false},   {Step::path, 3, "LINE_ROUTE", true},
            {Step::gear, 4, "LINE_STEP_GEAR", true},     {Step::check, 5, "LINE_STEP_CHECK", false},
            {Step::result, 6, "LINE_STEP_SLATE", false},
        };
        VizuLineStrip strip(linePlan(), Step::vizu);
        // A child of a window that was never shown reports isVisible() as false, so without this
        // call the note checks on route and gear would fail.
        strip.show();
        for (const auto& c : cases) {
            strip.setState(linePlan(), c.step);
            // The labels are looked up again after each setState(), so the test does not depend on
            // the strip keeping the same label objects.
            QCOMPARE(child<QLabel>(strip, "line.stepno")->text(),
                     QStringLiteral("Step %1 of 6: %2").arg(c.number).arg(ux(c.name)));
            auto* note = child<QLabel>(strip, "line.app.note");
            QVERIFY2(note->isVisible() == c.note, c.name);
            if (c.note) {
                QCOMPARE(note->text(), ux("APP_OC_NOTE"));
            }
        }
    }

    // The stored choice says open circuit while the second plan is a rebreather one. The strip
    // must follow the plan it is handed, both when built and after setState().
    void stripShowsThePlansOwnApparatusNotTheStoredChoice() {
        ostrakel::MemorySettings defaults;
        Line::setApparatus(Line::Apparatus::oc, defaults);
        PlanInput ccr = linePlan();
        ccr.settings.mode = ostrakel::BreathingMode::ccr;
        VizuLineStrip strip(linePlan(), Step::gear);
        strip.show();
        // The label holds rich text, so the expected name is escaped in the same way before it is
        // searched for. The accessible name below is plain text and is compared unescaped.
        QVERIFY(child<QLabel>(strip, "line.app")->text().contains(ux("APP_OC").toHtmlEscaped()));
        strip.setState(ccr, Step::gear);
        auto* app = child<QLabel>(strip, "line.app");
        QCOMPARE(app->accessibleName(), ux("APP_CCR") + QStringLiteral(" · ") + ux("APP_CCR_HINT"));
        QVERIFY(app->text().contains(ux("APP_CCR_HINT").toHtmlEscaped()));
        QCOMPARE(child<QLabel>(strip, "line.app.note")->text(), ux("APP_CCR_NOTE"));
    }

    // First reads the choice from settings, then writes it through the chips and reads it back on
    // a second screen that shares the same settings.
    void startChipsRememberTheApparatusAndNewPlanTakesIt() {
        struct Case {
            const char* name;
            std::optional<std::string> stored;
            Line::Apparatus expected;
        };
        // The stored text is matched with regard to case: "ccr" selects the rebreather, while
        // "CCR", like a missing entry, falls back to open circuit.
        const Case cases[] = {
            {"nothing stored", std::nullopt, Line::Apparatus::oc},
            {"rebreather", "ccr", Line::Apparatus::ccr},
            {"other text", "CCR", Line::Apparatus::oc},
        };
        for (const auto& c : cases) {
            ostrakel::MemorySettings defaults;
            if (c.stored) {
                defaults.setText(Line::appKey, *c.stored);
            }
            // No callbacks are given besides the button factory, so building the screen and
            // reading its chips must work without them.
            VizuLineStart start({.big = bigButton}, defaults);
            QVERIFY2(start.apparatus() == c.expected, c.name);
            const bool ccr = c.expected == Line::Apparatus::ccr;
            QVERIFY2(child<QPushButton>(start, "line.app.ccr")->isChecked() == ccr, c.name);
            QVERIFY2(child<QPushButton>(start, "line.app.oc")->isChecked() == !ccr, c.name);
        }

        ostrakel::MemorySettings defaults;
        std::vector<bool> news;
        const auto onNew = [&](bool ccr) { news.push_back(ccr); };
        {
            // The block destroys the first screen before the second is built, so the settings are
            // all that can carry the choice across.
            VizuLineStart start({.onNew = onNew, .big = bigButton}, defaults);
            child<QPushButton>(start, "line.app.ccr")->click();
            QVERIFY(child<QPushButton>(start, "line.app.ccr")->isChecked());
            QVERIFY(!child<QPushButton>(start, "line.app.oc")->isChecked());
            // The chip writes the setting as soon as it is clicked; no new plan has to be started
            // first.
            QCOMPARE(defaults.textValue(Line::appKey), std::optional<std::string>("ccr"));
        }
        VizuLineStart again({.onNew = onNew, .big = bigButton}, defaults);
        QVERIFY(again.apparatus() == Line::Apparatus::ccr);
        // The second screen opens on the remembered rebreather, so this click reports true. After
        // the switch to open circuit the next one reports false, which gives the list {true,
        // false} below.
        child<QPushButton>(again, "plan.new")->click();
        child<QPushButton>(again, "line.app.oc")->click();
        child<QPushButton>(again, "plan.new")->click();
        QCOMPARE(news, (std::vector<bool>{true, false}));
        QCOMPARE(defaults.textValue(Line::appKey), std::optional<std::string>("oc"));
    }

    // Walks the screen from no target through two targets and back to none, checking the order of
    // its widgets and what the continue button hands over.
    void startContinueFollowsTheTarget() {
        ostrakel::MemorySettings defaults;
        std::vector<Line::Continue> continued;
        int plans = 0;
        // The callbacks write to locals by reference. These are declared before the screen, so
        // they are destroyed after it.
        VizuLineStart start({.onContinue = [&](const Line::Continue& t) { continued.push_back(t); },
                             .onPlans = [&] { ++plans; },
                             .big = bigButton},
                            defaults);
        QCOMPARE(start.objectName(), QStringLiteral("line.start"));
        QCOMPARE(child<QLabel>(start, "line.start.step")->text(),
                 QStringLiteral("Step 1 of 6: ") + ux("LINE_STEP_START"));
        // Without a target: the step label, the chip row, the new-plan and my-plans buttons.
        const auto shown = [&start] {
            // Lists the widgets in layout order, which a search by name could not show. Items
            // without a widget, such as spacers or nested layouts, give null and are skipped.
            QStringList names;
            auto* column = qobject_cast<QVBoxLayout*>(start.layout());
            for (int i = 0; i < column->count(); ++i) {
                if (QWidget* w = column->itemAt(i)->widget()) {
                    names << w->objectName();
                }
            }
            return names;
        };
        QCOMPARE(shown(),
                 (QStringList{"line.start.step", "line.app.row", "plan.new", "plan.saved"}));
        child<QPushButton>(start, "plan.saved")->click();
        QCOMPARE(plans, 1);

        const Line::Continue draft{Line::Continue::Kind::draft, ostrakel::Uuid{}, "Ginnie"};
        const Line::Continue open{Line::Continue::Kind::open, ostrakel::Uuid{}, "Peacock"};
        for (const auto& target : {draft, open}) {
            start.setTarget(target);
            // The continue button belongs between the new-plan and my-plans buttons, and a second
            // target must replace it instead of adding another.
            QCOMPARE(shown(), (QStringList{"line.start.step", "line.app.row", "plan.new",
                                           "vizu.start.continue", "plan.saved"}));
            auto* button = child<QPushButton>(start, "vizu.start.continue");
            QCOMPARE(button->text(),
                     QString::fromStdString(VizuUxText::text("START_CONTINUE", target.name)) +
                         QStringLiteral("\n") + ux("START_CONTINUE_SUB"));
            button->click();
            // Comparing with the latest target shows that the button passes on the one just set,
            // not the one it was first made for.
            QCOMPARE(continued.back(), target);
        }
        start.setTarget(std::nullopt);
        // An object released with deleteLater() is still found by name until its delete event is
        // delivered. No event loop runs here, so those events are sent by hand before looking for
        // the button.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!child(start, "vizu.start.continue"));
        QCOMPARE(continued.size(), std::size_t(2));
    }

    // The click handler removes the very button whose clicked signal is still being delivered. The
    // button therefore has to outlive the handler, and its removal is checked after the deferred
    // deletes have run.
    void startTargetMayChangeFromItsOwnButton() {
        ostrakel::MemorySettings defaults;
        // The callback is written before the screen exists, so it reaches the screen through this
        // pointer, which is set before the click.
        VizuLineStart* screen = nullptr;
        int calls = 0;
        VizuLineStart start({.target = Line::Continue{Line::Continue::Kind::saved, {}, "Eagle"},
                             .onContinue =
                                 [&](const Line::Continue&) {
                                     ++calls;
                                     screen->setTarget(std::nullopt);
                                 },
                             .big = bigButton},
                            defaults);
        screen = &start;
        child<QPushButton>(start, "vizu.start.continue")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(calls, 1);
        QVERIFY(!child(start, "vizu.start.continue"));
    }

    // The same card is first given a plan without a cave part and then a full one, so hiding must
    // not be final. isHidden() reads the widget's own hidden flag, which is why the card need not
    // be shown.
    void essentialsDrawNothingWithoutACavePlan() {
        Host host;
        host.input.vizu.reset();
        VizuLineEssentials card(host.context());
        QVERIFY(card.isHidden());
        host.input = linePlan();
        card.setContext(host.context());
        QVERIFY(!card.isHidden());
        QCOMPARE(child<QLineEdit>(card, "line.penetration")->text(), QStringLiteral("300"));
    }

    void penetrationFormatFollowsUnitsAndLanguage() {
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
            double metres;
            const char* shown;
        };
        // The whole figure the headline, slate and point chips name, without digit groups.
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric, 120, "120"},
            {"en", ostrakel::UnitSystem::metric, 42.7, "43"},
            {"ru", ostrakel::UnitSystem::metric, 42.5, "43"},
            {"de", ostrakel::UnitSystem::metric, 42.4, "42"},
            {"zh", ostrakel::UnitSystem::metric, 1500, "1500"},
            {"en", ostrakel::UnitSystem::imperial, 30, "98"},
            {"en", ostrakel::UnitSystem::imperial, 6, "20"},
            {"ru", ostrakel::UnitSystem::imperial, 600, "1969"},
        };
        for (const auto& c : cases) {
            ScopedLanguage language(c.language);
            ScopedUnits units(c.units);
            QCOMPARE(VizuLineEssentials::format(c.metres), QString::fromLatin1(c.shown));
            std::string chip = ostrakel::VizuFormat::metres(c.metres);
            // Keeps just the digits, so unit names and digit separators in the other format do not
            // matter. The cast is needed because isdigit() is undefined for negative char values,
            // which the bytes of Russian or Chinese text can be.
            std::erase_if(chip,
                          [](char ch) { return !std::isdigit(static_cast<unsigned char>(ch)); });
            QCOMPARE(VizuLineEssentials::format(c.metres), QString::fromStdString(chip));
        }
    }

    // The field shows a rounded figure, so reading it back as a new value would shift the plan:
    // 600.4 m shows as 600, or as 1970 ft, which would come back as 600.456 m. An unchanged text
    // must therefore cause no edit.
    void anUntouchedRoundedPenetrationKeepsTheDistance() {
        for (const auto system : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            ScopedUnits units(system);
            Host host;
            host.input.vizu.mutate().points.back().distanceM = 600.4;
            VizuLineEssentials card(host.context());
            host.card = &card;
            auto* edit = child<QLineEdit>(card, "line.penetration");
            QCOMPARE(edit->text(), VizuLineEssentials::format(600.4));
            // Through the field and out again, or Return on it: the plan keeps 600.4 m.
            focus(edit, QEvent::FocusIn);
            focus(edit, QEvent::FocusOut);
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(host.edits, 0);
            QCOMPARE(host.input.vizu->points.back().distanceM, 600.4);
        }
    }

    // Runs typed text through a commit. An accepted entry makes exactly one edit and moves the
    // last point; a refused one leaves the whole plan equal, shows a message and keeps the typed
    // text.
    void penetrationCommitAcceptsOrRefuses() {
        struct Case {
            const char* typed;
            std::optional<double> storedM; ///< absent: refused, plan untouched
            const char* message;           ///< table key of the refusal, or the ceiling's
        };
        // Surrounding blanks are dropped and a comma counts as the decimal sign, so " 1,5 \n"
        // stores 1.5. Zero, negative, non-numeric, non-finite and overflowing text such as 1e400
        // share one message. 60000 and 1e300 are readable numbers above the limit of 50000 m, and
        // get the message that names it.
        const Case cases[] = {
            {" 1,5 \n", 1.5, nullptr},
            {"450", 450, nullptr},
            {"0", std::nullopt, "LINE_PEN_BAD"},
            {"-20", std::nullopt, "LINE_PEN_BAD"},
            {"abc", std::nullopt, "LINE_PEN_BAD"},
            {"", std::nullopt, "LINE_PEN_BAD"},
            {"inf", std::nullopt, "LINE_PEN_BAD"},
            {"nan", std::nullopt, "LINE_PEN_BAD"},
            {"1e400", std::nullopt, "LINE_PEN_BAD"},
            {"60000", std::nullopt, "ceiling"},
            {"1e300", std::nullopt, "ceiling"},
        };
        for (const auto& c : cases) {
            Host host;
            VizuLineEssentials card(host.context());
            host.card = &card;
            // Keeps the whole plan, so a refusal is shown to change nothing anywhere in it, not
            // just at the target distance.
            const auto before = host.input;
            typePenetration(card, QString::fromLatin1(c.typed));
            auto* error = child<QLabel>(card, "line.penetration.error");
            if (c.storedM) {
                QCOMPARE(host.edits, 1);
                QVERIFY2(error->isHidden(), c.typed);
                QCOMPARE(host.input.vizu->points.back().distanceM, *c.storedM);
                // The first point keeps its place.
                QCOMPARE(host.input.vizu->points.front().distanceM, 0.0);
                continue;
            }
            QVERIFY2(host.edits == 0, c.typed);
            QVERIFY2(host.input == before, c.typed);
            QVERIFY2(!error->isHidden(), c.typed);
            // The limit message is built from the same catalogue text and the same formatting
            // call, so it follows the current units. Other messages come from the key table.
            const QString expected =
                QString::fromLatin1(c.message) == "ceiling"
                    ? QString::fromStdString(ostrakel::I18n::text(
                          ostrakel::TextId{12300},
                          Units::format(50000, ostrakel::UnitQuantity::depth, 0)))
                    : ux(c.message);
            QCOMPARE(error->text(), expected);
            QCOMPARE(child<QLineEdit>(card, "line.penetration")->text(),
                     QString::fromLatin1(c.typed));
        }
    }

    // Follows one refused entry: a change from outside neither clears it nor its message, and an
    // accepted value does.
    void penetrationRefusalStaysUntilAnAcceptedEntry() {
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        auto* edit = child<QLineEdit>(card, "line.penetration");
        typePenetration(card, "deep");
        // A distance changed elsewhere leaves the refused entry as typed.
        host.change([](VizuPlan& cave) { cave.points.back().distanceM = 280; });
        QCOMPARE(edit->text(), QStringLiteral("deep"));
        QVERIFY(!child(card, "line.penetration.error")->isHidden());
        // Leaving the field commits too.
        focus(edit, QEvent::FocusIn);
        // Between focus in and focus out the text counts as the diver's own, and losing focus
        // commits it without Return.
        edit->setText("320");
        focus(edit, QEvent::FocusOut);
        QCOMPARE(host.input.vizu->points.back().distanceM, 320.0);
        QVERIFY(child(card, "line.penetration.error")->isHidden());
        // The stored value again makes no edit.
        const int edits = host.edits;
        // Differs from the stored 320 by a ten-millionth of a metre, which counts as the same
        // distance. Without that tolerance, a repeated commit would add edits that change nothing
        // a diver can see.
        typePenetration(card, "320.0000001");
        QCOMPARE(host.edits, edits);
    }

    void theTargetDepthIsInViewBesideItsDistance() {
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        host.change([](VizuPlan& cave) { cave.points.back().depthKnown = false; });
        auto* depth = child<QLineEdit>(card, "line.targetDepth");
        // The card itself is not shown in this test, so isVisible() would be false. isVisibleTo()
        // asks whether the field would be seen if the card were.
        QVERIFY(depth && depth->isVisibleTo(&card));
        // Unknown shows empty with its hint, never as 0.
        QVERIFY(depth->text().isEmpty());
        QVERIFY(!depth->placeholderText().isEmpty());
        depth->setText("20");
        // setText() clears the modified flag, so it is set again to make the text count as typed
        // by the user. The signal is then emitted directly in place of a key press.
        depth->setModified(true);
        emit depth->editingFinished();
        QCOMPARE(host.input.vizu->points.back().depthM, 20.0);
        // Entering a depth must also mark it as known; the number alone would leave the point with
        // an unknown depth.
        QVERIFY(host.input.vizu->points.back().depthKnown);
        // A depth the field cannot take changes nothing.
        const int edits = host.edits;
        depth->setText("400");
        depth->setModified(true);
        emit depth->editingFinished();
        QCOMPARE(host.edits, edits);
    }

    void outsideDistanceShowsUnlessTheDiverIsTyping() {
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        auto* edit = child<QLineEdit>(card, "line.penetration");
        // The field has no focus yet, so the new distance replaces its text at once.
        host.change([](VizuPlan& cave) { cave.points.back().distanceM = 250; });
        QCOMPARE(edit->text(), QStringLiteral("250"));
        focus(edit, QEvent::FocusIn);
        // A half-typed number. The plan moves on to 260 while it stands, and the field must not
        // overwrite it.
        edit->setText("27");
        host.change([](VizuPlan& cave) { cave.points.back().distanceM = 260; });
        QCOMPARE(edit->text(), QStringLiteral("27"));
        // Other fields' edits keep the typed text and its focus too.
        host.change([](VizuPlan& cave) { cave.targetHoldMin = 7; });
        QCOMPARE(edit->text(), QStringLiteral("27"));
        // Holding back the penetration text must not hold back the rest of the card: the hold
        // field takes its new value in the same refresh.
        QCOMPARE(child<VizuNumberField>(card, "line.hold")->value(), 7.0);
    }

    // 300 m is 984.25 ft and shows as 984. The typed 100 ft is stored as 30.48 m, compared with a
    // small tolerance because of the floating-point conversion.
    void penetrationTypedInFeetIsStoredInMetres() {
        ScopedUnits units(ostrakel::UnitSystem::imperial);
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        QCOMPARE(child<QLineEdit>(card, "line.penetration")->text(), QStringLiteral("984"));
        typePenetration(card, "100");
        QVERIFY(std::abs(host.input.vizu->points.back().distanceM - 30.48) < 1e-9);
    }

    // An edit is a function that may be applied later, to a plan that has changed since. It must
    // find the point it was made for and otherwise return the plan as it is.
    void penetrationEditFindsItsPointOrIsDropped() {
        Host host;
        std::optional<VizuWizardContext::Transform> held;
        VizuWizardContext ctx = host.context();
        // Keeps the edit instead of applying it, so the test can run the same one on three
        // different plans. The card gets no new context in the meantime.
        ctx.edit = [&held](const VizuWizardContext::Transform& t) { held = t; };
        VizuLineEssentials card(ctx);
        typePenetration(card, "400");
        QVERIFY(held);
        // The line got a new end before the edit landed: the entry is not moved onto it.
        PlanInput extended = ostrakel::VizuEdit::update(host.input, [](VizuPlan& cave) {
            cave.points.push_back(point(500, 30, ostrakel::VizuPointKind::target));
        });
        QCOMPARE((*held)(extended), extended);
        // On the plan the entry was made for, the same edit still lands and moves the end from 300
        // m to 400 m.
        QCOMPARE((*held)(host.input).vizu->points.back().distanceM, 400.0);
        PlanInput none = host.input;
        none.vizu.reset();
        QCOMPARE((*held)(none), none);
    }

    // The distance field is offered for a line with at least two points and no atlas route; a
    // route object with nothing filled in already counts as one. Hold and swim speed stay in view
    // in all three cases.
    void penetrationBlockNeedsAnOwnLineOfTwoPoints() {
        struct Case {
            const char* name;
            std::function<void(VizuPlan&)> change;
            bool block;
        };
        const Case cases[] = {
            {"line", [](VizuPlan&) {}, true},
            {"one point", [](VizuPlan& cave) { cave.points.resize(1); }, false},
            {"atlas route", [](VizuPlan& cave) { cave.atlasRoute = ostrakel::VizuAtlasRoute{}; },
             false},
        };
        for (const auto& c : cases) {
            Host host;
            // The plan is altered before the card is built, so this covers the first layout, not a
            // later refresh.
            c.change(host.input.vizu.mutate());
            VizuLineEssentials card(host.context());
            card.show();
            QVERIFY2(child(card, "line.penetration.block")->isVisible() == c.block, c.name);
            QVERIFY2(child(card, "line.hold")->isVisible(), c.name);
            QVERIFY2(child(card, "line.swim")->isVisible(), c.name);
        }
    }

    void aHoldFieldOpensOnlyWhereAHoldCanBePlanned() {
        // A traverse or circuit has no hold at the target: typing one there only gave an error.
        struct Case {
            const char* name;
            ostrakel::VizuRouteKind kind;
            double holdMin;
            bool editable;
        };
        const Case cases[] = {
            {"out and back", ostrakel::VizuRouteKind::outAndBack, 0, true},
            {"out and back with a hold", ostrakel::VizuRouteKind::outAndBack, 7, true},
            {"traverse", ostrakel::VizuRouteKind::traverse, 0, false},
            {"circuit", ostrakel::VizuRouteKind::circuit, 0, false},
            // A hold kept from before stays open to be cleared, as its error asks.
            {"traverse with a kept hold", ostrakel::VizuRouteKind::traverse, 7, true},
        };
        for (const auto& c : cases) {
            Host host;
            VizuLineEssentials card(host.context());
            host.card = &card;
            card.show();
            // The kind and hold change while the card is open, so the field must be opened or
            // closed by a refresh as well.
            host.change([&c](VizuPlan& cave) {
                cave.routeKind = c.kind;
                cave.targetHoldMin = c.holdMin;
            });
            auto* hold = child<VizuNumberField>(card, "line.hold");
            QVERIFY2(hold->isVisible(), c.name);
            QVERIFY2(hold->isEnabled() == c.editable, c.name);
            QCOMPARE(hold->value(), c.holdMin);
            // Closing the field must not clear or alter the hold stored in the plan.
            QCOMPARE(host.input.vizu->targetHoldMin, c.holdMin);
        }
        // Back to out and back, the field opens again.
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        host.change([](VizuPlan& cave) { cave.routeKind = ostrakel::VizuRouteKind::traverse; });
        QVERIFY(!child(card, "line.hold")->isEnabled());
        host.change([](VizuPlan& cave) { cave.routeKind = ostrakel::VizuRouteKind::outAndBack; });
        QVERIFY(child(card, "line.hold")->isEnabled());
    }

    // Covers which rule buttons are on offer, the tick on the chosen one, and what a click writes.
    // Thirds, quarter and sixth are shown throughout, while fifth appears as long as the plan uses
    // it.
    void turnRuleChooserWritesTheRule() {
        Host host;
        host.input.vizu.mutate().turnRule = TurnRule::fifth;
        host.input.vizu.mutate().turnFraction = 0.2;
        VizuLineEssentials card(host.context());
        host.card = &card;
        card.show();
        // Buttons for rules not on offer may still exist as hidden children, so the list is
        // filtered by visibility. That also requires the card to be shown first.
        const auto visibleRules = [&card] {
            QStringList names;
            for (auto* b : child(card, "line.rules")->findChildren<QPushButton*>()) {
                if (b->isVisible()) {
                    names << b->objectName();
                }
            }
            return names;
        };
        QCOMPARE(visibleRules(), (QStringList{"line.rule.thirds", "line.rule.quarter",
                                              "line.rule.sixth", "line.rule.fifth"}));
        auto* fifth = child<QPushButton>(card, "line.rule.fifth");
        QCOMPARE(fifth->text(),
                 QStringLiteral("✓ ") +
                     QString::fromStdString(ostrakel::VizuExtraText::text("RULE_FIFTH")));
        QVERIFY(fifth->isChecked());
        QCOMPARE(child<QPushButton>(card, "line.rule.thirds")->text(), catalogue(1605));

        child<QPushButton>(card, "line.rule.thirds")->click();
        QVERIFY(host.input.vizu->turnRule == TurnRule::thirds);
        // Changing to a fixed rule must drop the old fraction of 0.2, or it would remain beside a
        // rule it does not belong to.
        QCOMPARE(host.input.vizu->turnFraction, std::optional<double>());
        QCOMPARE(visibleRules(),
                 (QStringList{"line.rule.thirds", "line.rule.quarter", "line.rule.sixth"}));
        QVERIFY(child<QPushButton>(card, "line.rule.thirds")->text().startsWith("✓ "));

        host.change([](VizuPlan& cave) {
            cave.turnRule = TurnRule::custom;
            cave.turnFraction = 0.25;
        });
        // Clicking the rule that is already chosen must keep its fraction; here 0.25 stays, where
        // the click on thirds cleared one.
        child<QPushButton>(card, "line.rule.custom")->click();
        QVERIFY(host.input.vizu->turnRule == TurnRule::custom);
        QCOMPARE(host.input.vizu->turnFraction, std::optional<double>(0.25));
    }

    // The plan still stores thirds from linePlan(), so it is the breathing mode that hides the
    // chooser, not a missing rule.
    void rebreatherPlanHasNoTurnRule() {
        Host host;
        host.input.settings.mode = ostrakel::BreathingMode::ccr;
        VizuLineEssentials card(host.context());
        card.show();
        QVERIFY(!child(card, "line.rules")->isVisible());
        QVERIFY(child(card, "line.hold")->isVisible());
    }

    // Steps each field once and reads the plan. Jump times move by 0.5, from 2 to 2.5 and from 1
    // to 0.5, while hold and swim speed move by 1.
    void numberFieldsWriteTheirValues() {
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        auto* set = child<VizuNumberField>(card, "line.jumpSet");
        auto* remove = child<VizuNumberField>(card, "line.jumpRemove");
        QCOMPARE(set->value(), 2.0);
        QCOMPARE(remove->value(), 1.0);
        set->stepUp();
        remove->stepDown();
        QCOMPARE(host.input.vizu->jumpSetMin, std::optional<double>(2.5));
        QCOMPARE(host.input.vizu->jumpRemoveMin, std::optional<double>(0.5));
        child<VizuNumberField>(card, "line.hold")->stepUp();
        QCOMPARE(host.input.vizu->targetHoldMin, 1.0);
        auto* swim = child<VizuNumberField>(card, "line.swim");
        // The speed comes from the sample plan, so it is read first and the result is checked
        // relative to it.
        const double speed = host.input.vizu->swimSpeedMpm;
        swim->stepUp();
        QCOMPARE(host.input.vizu->swimSpeedMpm, speed + 1);
        QVERIFY(child(card, "line.more"));
    }

    // The rows are rebuilt in the new language, and the refused text and its message have to be
    // carried over to the new widgets.
    void essentialsFollowALanguageChangeAndKeepARefusedEntry() {
        Host host;
        VizuLineEssentials card(host.context());
        host.card = &card;
        typePenetration(card, "far");
        ScopedLanguage german("de");
        // The language switch alone tells the card nothing here; handing it a context is what
        // makes it notice and rebuild.
        card.setContext(host.context());
        // Old rows awaiting deletion may carry the same object names as the new ones. Deleting
        // them first makes sure the lookups below find the rebuilt widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(child<QLabel>(card, "line.heading")->text(), ux("LINE_ROUTE"));
        QCOMPARE(child<QLineEdit>(card, "line.penetration")->text(), QStringLiteral("far"));
        // The rebuilt rows are shown by a queued call; the note comes with them.
        QTRY_VERIFY(!child(card, "line.penetration.error")->isHidden());
        QCOMPARE(child<QLabel>(card, "line.penetration.error")->text(), ux("LINE_PEN_BAD"));
        typePenetration(card, "42,5");
        QCOMPARE(host.input.vizu->points.back().distanceM, 42.5);
    }

    // Puts strip, card and start screen on one page for each language, saves a picture of it and
    // checks the labels for untranslated keys.
    void renderedInEnglishAndGerman() {
        for (const char* code : {"en", "de"}) {
            ScopedLanguage language(code);
            // Declared before the page, so it is destroyed after the start screen that was given
            // it.
            ostrakel::MemorySettings defaults;
            QWidget page;
            page.resize(560, 900);
            auto* column = new QVBoxLayout(&page);
            PlanInput plan = linePlan();
            column->addWidget(new VizuLineStrip(plan, Step::path, &page));
            Host host;
            host.input = plan;
            auto* card = new VizuLineEssentials(host.context(), &page);
            host.card = card;
            column->addWidget(card);
            column->addWidget(new VizuLineStart(
                {.target = Line::Continue{Line::Continue::Kind::open, {}, "Ginnie Springs"},
                 .big = bigButton},
                defaults, &page));
            column->addStretch(1);
            page.show();
            // The page must be on screen before it is grabbed, so that the picture shows the
            // finished layout.
            QVERIFY(QTest::qWaitForWindowExposed(&page));
            const QImage shot = page.grab().toImage();
            QVERIFY(!shot.isNull());
            shot.save(shotDir() + QStringLiteral("/line-%1.png").arg(QLatin1String(code)));
            // Every text is translated: no table key shows.
            for (auto* label : page.findChildren<QLabel*>()) {
                // A raw key such as LINE_ROUTE in a label would mean its lookup gave no
                // translation. The check reads labels; button texts are not covered.
                QVERIFY2(!label->text().contains("LINE_") && !label->text().contains("APP_"),
                         qPrintable(label->text()));
            }
        }
    }

    // Both kinds of refusal are tried, over the limit and unreadable, since their messages differ
    // in text and length. Neither may push the depth field or the hold and swim columns out of
    // place.
    void aRefusedPenetrationMovesNeitherTheDepthNorTheColumns() {
        // Refused as unreadable and as longer than any line: the message lies over the page.
        for (const char* typed : {"60000", "deep"}) {
            Host host;
            VizuLineEssentials card(host.context());
            host.card = &card;
            // A fixed size keeps the starting layout the same for both entries, so a shift can
            // come from the message and not from the window.
            card.resize(900, 500);
            card.show();
            QVERIFY(QTest::qWaitForWindowExposed(&card));
            auto* edit = child<QLineEdit>(card, "line.penetration");
            QVERIFY(edit);
            edit->setText(QString::fromLatin1(typed));
            for (const char* name : {"line.targetDepth", "line.hold.field", "line.swim.field"}) {
                auto* below = child(card, QString::fromLatin1(name));
                QVERIFY2(below, name);
                // Watches one widget while Return commits the refused text, with the visible error
                // label as the sign that the message has appeared. The last argument names the
                // typed text and the widget, so a failure tells which pair moved.
                QVERIFY(staysStill(
                    below, [&] { QTest::keyClick(edit, Qt::Key_Return); },
                    [&] { return child(card, "line.penetration.error")->isVisible(); },
                    QStringLiteral("%1 refused: %2")
                        .arg(QLatin1String(typed), QLatin1String(name))));
            }
        }
    }
};

TREVANOR_QT_MAIN(VizuLineViewsTest)
} // namespace trevanor::tests::vizu_line_views_test
#include "vizu_line_views_test.moc"
