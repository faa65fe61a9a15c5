// The recreational planner: its layout by width, the dive cards' figures and warnings, the
// no-stop tables, the factor fields and the edits that go to the state.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/metric_card.hpp"
#include "trevanor/rec/rec_dive_card.hpp"
#include "trevanor/rec/rec_ndl_table.hpp"
#include "trevanor/rec/rec_planner_view.hpp"
#include "trevanor/rec/rec_text.hpp"
#include "trevanor/rec/rmv_factor_fields.hpp"
#include "trevanor/state/rec_calculation.hpp"
#include "trevanor/state/rec_state.hpp"
#include "trevanor/state/store_rec.hpp"
#include "trevanor/widgets/int_field.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "../state/store_fixture.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"

#include "ostrakel/deco/gas_tools.hpp"
#include "ostrakel/deco/plan_totals.hpp"
#include "ostrakel/deco/planner.hpp"
#include "ostrakel/deco/rec_basis.hpp"
#include "ostrakel/docs/no_deco_lines.hpp"
#include "ostrakel/gas/gas_rule.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/physics/gas.hpp"
#include "ostrakel/physics/vpmb_params.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace trevanor::tests::rec_planner_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

// A widget given to deleteLater() stays among its parent's children until its deferred delete
// event is handled, and findChild would still return it. Sending those events here removes the
// replaced cards at once, without running the rest of the event loop.
void dropStale() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Stale widgets are dropped before each search, so the result is one that is still in use, or
// null. The other side of this is that a pointer got before a rebuild may dangle after any call of
// find: look the widget up again once the cards have changed.
template <class T = QWidget> T* find(QWidget& root, const QString& name) {
    dropStale();
    return root.findChild<T*>(name);
}

QString text(int id) {
    return QString::fromStdString(ostrakel::I18n::text(id));
}

// Builds a plan by hand, so that a card can be tested on exact figures without a planner run. A
// stopMin of 0 makes a no-stop dive and any more makes one with stops. The single gas is marked as
// enough only when more than 50 bar remain. Tests that need another use overwrite
// gasUsage.front().barUsed and pass a barRemaining that fits it.
ostrakel::PlanResult result(double stopMin, std::int64_t ndlAtBottom, double cns,
                            double barRemaining) {
    std::vector<ostrakel::GasUsage> gas{{0, "Air", 1000, 90, barRemaining, barRemaining > 50}};
    return ostrakel::PlanResult(
        "GF", {}, 30, stopMin, stopMin, 0, ndlAtBottom, 18, cns, 12.7, gas, 0, 0, {}, {},
        ostrakel::TissueState(1.01325, 0.0627, ostrakel::VPMBParams()), {}, {}, std::nullopt);
}

// The state holds two equal dives, so index has to be 0 or 1; another value would read past the
// end. Index 1 makes the card one of a repeat dive.
RecCardData card(std::int64_t index, double bottomMin, std::int64_t ndl,
                 ostrakel::PlanResult planned) {
    RecCardData data(std::move(planned));
    data.index = index;
    data.state.dives = {RecDive{ostrakel::Uuid::random(), 18, bottomMin, 60},
                        RecDive{ostrakel::Uuid::random(), 18, bottomMin, 60}};
    // The dive is a copy. Changing data.dive afterwards leaves data.state.dives as it was, and the
    // other way round.
    data.dive = data.state.dives[static_cast<std::size_t>(index)];
    data.ndl = ndl;
    // With the switch off the card offers the plain no-stop limit, without the gas having a say in
    // it. Tests of the button count on this.
    data.gasMaxSwitch = false;
    return data;
}

QString labelText(QWidget& root, const QString& name) {
    auto* label = find<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

QString metricValue(QWidget& root, const char* metric) {
    auto* card = find<QWidget>(root, QString::fromLatin1(metric));
    if (!card) {
        return QStringLiteral("<none>");
    }
    auto* value = card->findChild<QLabel*>("value");
    return value ? value->text() : QString();
}

// Unlike metricValue this doesn't check for null, so it may be called only for a metric the card
// is known to have. The colour comes from the label's palette, where a QLabel keeps the colour of
// its text.
QColor metricTint(QWidget& root, const char* metric) {
    auto* value = find<QWidget>(root, QString::fromLatin1(metric))->findChild<QLabel*>("value");
    return value->palette().color(QPalette::WindowText);
}

QString metricSubtitle(QWidget& root, const char* metric) {
    auto* sub = find<QWidget>(root, QString::fromLatin1(metric))->findChild<QLabel*>("subtitle");
    return sub ? sub->text() : QString();
}

} // namespace

// Most card tests feed hand-made RecCardData to a RecDiveCard, so their figures don't depend on
// the planner. The view and table tests go through a Session: an edit changes the state at once,
// the run comes later, and session.settled() has to be checked before the new cards or tables are
// read. Language and units are global to the process and outlast a test, so a test that changes
// them puts English and metric back at its end.
class RecPlannerTest : public QObject {
    Q_OBJECT

private slots:
    // This runs once, before the first test, and not ahead of each one. It sets the start values
    // that the tests have to restore.
    void initTestCase() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void editorWidthFollowsThePage() {
        const struct {
            int page;
            // The widths fit 42 % of the page, held between 380 and 480: 1000 gives 420, 900 would
            // give 378 and is raised to 380, and 1200 would give 504 and is cut to 480.
            int editor;
        } cases[] = {{900, 380}, {1000, 420}, {1200, 480}, {1600, 480}};
        for (const auto& c : cases) {
            QCOMPARE(RecPlannerView::editorWidth(c.page), c.editor);
        }
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        RecPlannerView view(*session.store);
        // 899 is the last narrow width and 900 the first wide one. Narrow, the editor and the
        // results are two tabs. Wide, they stand side by side and the tab widget is left empty.
        view.resize(899, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(!view.wide());
        QCOMPARE(find<QTabWidget>(view, "rec.tabs")->count(), 2);
        view.resize(900, 700);
        // The layout of the changed page is done from posted events. Without this the editor's
        // width could still be the one from before the resize.
        QCoreApplication::processEvents();
        QVERIFY(view.wide());
        QCOMPARE(find<QWidget>(view, "rec.editor")->width(), 380);
        QCOMPARE(find<QTabWidget>(view, "rec.tabs")->count(), 0);
    }

    void cardFiguresAndLimitWarning() {
        struct Case {
            const char* name;
            double bottom;
            std::int64_t ndl;
            bool warned;
            QColor ndlTint;
        };
        // Colour and warning are separate results. A time equal to the limit is still within it. A
        // limit of 0 turns the figure red but brings no warning, although 15 is more than 0. The
        // warning needs a real limit that the time goes beyond.
        const Case cases[] = {
            {"limit equals the time", 31, 31, false, RecText::green},
            {"no limit yet", 15, 0, false, RecText::red},
            {"time beyond the limit", 40, 31, true, RecText::red},
        };
        for (const Case& c : cases) {
            RecDiveCard view(card(0, c.bottom, c.ndl, result(0, 5, 10, 100)), {});
            QVERIFY2((find(view, "rec.ndlExceeded") != nullptr) == c.warned, c.name);
            QCOMPARE(metricValue(view, "rec.metric.ndl"), QString::number(c.ndl) + "′");
            QVERIFY2(metricTint(view, "rec.metric.ndl") == c.ndlTint, c.name);
        }
        // The message has to name both times, the limit of 31 min and the planned 40 min, so that
        // the diver sees by how much it is passed.
        RecDiveCard over(card(0, 40, 31, result(0, 5, 10, 100)), {});
        QVERIFY(labelText(over, "rec.ndlExceeded").contains("31 min"));
        QVERIFY(labelText(over, "rec.ndlExceeded").contains("40 min"));
        // With the switch off the plain limit is offered, once the time differs from it.
        RecDiveCard equal(card(0, 31, 31, result(0, 5, 10, 100)), {});
        QVERIFY(!find(equal, "rec.setLimit"));
    }

    void theLimitIsSetAgainstTheMinutesAtDepth() {
        // 18 m for 45 min at depth read "Dive 1: 18 m, 46 min" beside "No-stop limit 45′ for
        // this dive" and a tick, with nothing saying which time the limit is for. The limit
        // counts the minutes after the descent: the card names them, and its colour and the
        // warning follow them whichever basis the typed time is on.
        ostrakel::I18n::setLanguage("en");
        struct Case {
            const char* name;
            std::optional<std::string> basis;
            double typed;
            std::int64_t ndl;
            const char* title;
            const char* against;
            bool warned;
        };
        // At depth, 45 min plus 18 m at 20 m/min (0.9 min) is 45.9, so the title says 46 while the
        // limit is set against 45.0. Typed with the descent, 46 min is the title's time as it
        // stands and leaves 45.0 at depth. Both stay within a limit of 45, and one minute more on
        // either basis goes over it.
        const Case cases[] = {
            {"typed at depth, at the limit", "bottom", 45, 45, "18 m, 46 min", "45.0", false},
            {"typed at depth, over", "bottom", 46, 45, "18 m, 47 min", "46.0", true},
            {"typed with the descent, within", std::nullopt, 46, 45, "18 m, 46 min", "45.0", false},
            {"typed with the descent, over", std::nullopt, 47, 45, "18 m, 47 min", "46.0", true},
        };
        for (const Case& c : cases) {
            auto data = card(0, c.typed, c.ndl, result(0, 5, 10, 100));
            data.state.timeBasis = c.basis;
            data.state.descentRate = c.basis ? std::optional(20.0) : std::nullopt;
            // Without the basis the descent to 18 m at the planner's 18 m/min is in the typed time.
            QVERIFY2(std::abs(RecDiveCard::minutesAtDepth(data) -
                              (c.basis ? c.typed : c.typed - 1)) < 1e-9,
                     c.name);
            RecDiveCard view(data, {});
            QVERIFY2(labelText(view, "rec.card.title").contains(c.title),
                     qPrintable(labelText(view, "rec.card.title")));
            QCOMPARE(metricValue(view, "rec.metric.ndl"), QString::number(c.ndl) + "′");
            QCOMPARE(metricSubtitle(view, "rec.metric.ndl"),
                     QStringLiteral("for %1 min at depth after the descent").arg(c.against));
            QVERIFY2(metricTint(view, "rec.metric.ndl") ==
                         (c.warned ? RecText::red : RecText::green),
                     c.name);
            QVERIFY2((find(view, "rec.ndlExceeded") != nullptr) == c.warned, c.name);
        }
        // The same words in Russian.
        ostrakel::I18n::setLanguage("ru");
        // At the limit again, but read for its wording: the minutes take a decimal comma here,
        // "45,0" for "45.0".
        auto data = card(0, 45, 45, result(0, 5, 10, 100));
        data.state.timeBasis = "bottom";
        data.state.descentRate = 20.0;
        RecDiveCard russian(data, {});
        QCOMPARE(metricSubtitle(russian, "rec.metric.ndl"),
                 QStringLiteral("для 45,0 мин на глубине после спуска"));
        ostrakel::I18n::setLanguage("en");
    }

    // Pressures in psi have more digits than in bar, so imperial units are the harder case for the
    // width. The card is made as narrow as its own minimum hint allows, and each figure has to
    // find its room there.
    void imperialFiguresFitTheNarrowestCard() {
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        RecDiveCard view(card(0, 15, 31, result(0, 5, 10, 100)), {});
        view.resize(view.minimumSizeHint().width(), 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(metricValue(view, "rec.metric.gas").endsWith("psi"));
        for (const char* metric : {"rec.metric.ndl", "rec.metric.ndlAtBottom", "rec.metric.runtime",
                                   "rec.metric.gas", "rec.metric.cns"}) {
            auto* card = find<QWidget>(view, QString::fromLatin1(metric));
            QVERIFY2(card, metric);
            // The value label shrinks its text to fit, down to a smallest size. The room must hold
            // that smallest width, less one pixel for rounding; with less, the figure would be cut
            // even at its smallest.
            auto* value = card->findChild<ShrinkingLabel*>("value");
            QVERIFY2(value->contentsRect().width() >= value->smallestWidth() - 1, metric);
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    // A depth typed in feet reads back as typed on the title and the limit message alike: 60 ft
    // is 18.288 m, and its whole metres converted again would read 59 ft.
    void feetTypedReadBackAsTypedOnTheCard() {
        ostrakel::I18n::setLanguage("en");
        // A failed check returns early: the guard puts metric back for the tests after it.
        const ostrakel::tests::ScopedUnits imperial(ostrakel::UnitSystem::imperial);
        // Other depths go wrong in other directions when whole metres are converted back: 100 ft
        // is 30.48 m, and 30 m would read 98 ft; 130 ft is 39.62 m, and 40 m would read 131 ft.
        for (const double feet : {60.0, 100.0, 33.0, 130.0}) {
            // 45 min with the descent stay above a limit of 40 min at depth at every depth here.
            auto data = card(0, 45, 40, result(0, 5, 10, 100));
            // Only the card's own dive is changed, and the state's list still says 18 m. Title,
            // limit message and air depth therefore have to be taken from data.dive, or they would
            // read 59 ft.
            data.dive.depthM = feet / ostrakel::Units::feetPerMetre;
            // On air the equivalent air depth is the depth itself.
            data.state.gasO2 = 21;
            RecDiveCard view(data, {});
            const QString typed = QString::number(feet) + " ft";
            QVERIFY2(labelText(view, "rec.card.title").contains(typed),
                     qPrintable(labelText(view, "rec.card.title")));
            QVERIFY2(labelText(view, "rec.ndlExceeded").contains(typed),
                     qPrintable(labelText(view, "rec.ndlExceeded")));
            QCOMPARE(labelText(view, "rec.ead"), QStringLiteral("EAD ") + typed);
        }
        // The guard is still in force at this point, so metric is set by hand for the last card.
        // The guard puts it back once more when the test ends.
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        RecDiveCard metres(card(0, 45, 43, result(0, 5, 10, 100)), {});
        QVERIFY2(labelText(metres, "rec.card.title").contains("18 m, 45 min"),
                 qPrintable(labelText(metres, "rec.card.title")));
    }

    void titleGivesTheBottomTimeThePlansNameGives() {
        // Typed as time at depth, the bottom time with the descent is what the name counts.
        ostrakel::I18n::setLanguage("en");
        // The descent from 18 m at 20 m/min adds 0.9 min to a time typed at depth: 45 becomes 45.9
        // and 44.2 becomes 45.1, and both are taken up to 46. Without a basis nothing is added and
        // 45 stays 45.
        const struct {
            const char* name;
            std::optional<std::string> basis;
            double typedMin;
            const char* title;
        } cases[] = {
            {"time at depth, 0.9 min descent", std::string(ostrakel::RecBasis::bottom), 45,
             "Dive 1: 18 m, 46 min"},
            {"a started minute counts", std::string(ostrakel::RecBasis::bottom), 44.2,
             "Dive 1: 18 m, 46 min"},
            {"no basis: the typed time", std::nullopt, 45, "Dive 1: 18 m, 45 min"},
        };
        for (const auto& c : cases) {
            auto data = card(0, c.typedMin, 43, result(0, 5, 10, 100));
            data.state.timeBasis = c.basis;
            data.state.descentRate = 20;
            RecDiveCard view(data, {});
            QVERIFY2(labelText(view, "rec.card.title").startsWith(QString::fromLatin1(c.title)),
                     qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(c.name),
                                                             labelText(view, "rec.card.title"))));
            // The name's time is worked out from a plan input made of the same state, so title and
            // name can't drift apart unseen. It has to come already taken up to a whole minute:
            // the cast below would cut 45.1 to 45 and the title's 46 would not match.
            const double named = ostrakel::PlanFormatter::bottomTimeMinutes(
                recPlanInput(data.state, 0, std::nullopt));
            QVERIFY2(labelText(view, "rec.card.title")
                         .contains(QStringLiteral(", %1 min").arg(static_cast<int>(named))),
                     c.name);
        }
    }

    // Words differ in length between the languages, so the narrowest card is tried in three of
    // them. Two faults are looked for: a label too low for its lines, and a single word wider than
    // its label.
    void everyWordOfTheNarrowestCardsShowsWhole() {
        for (const char* language : {"en", "ru", "de"}) {
            ostrakel::I18n::setLanguage(language);
            RecDiveCard view(card(0, 15, 31, result(0, 5, 10, 100)), {});
            view.resize(view.minimumSizeHint().width(), 600);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            // Wrapped labels change their height after the width is known. The layouts have to
            // come to rest before heights are read, or the check would see sizes from halfway.
            settleLayouts();
            // Both sides are put in upper case, so the check is on the words and not on how the
            // title is capitalised.
            QCOMPARE(find<QWidget>(view, "rec.metric.runtime")
                         ->findChild<QLabel*>("title", Qt::FindDirectChildrenOnly)
                         ->text()
                         .toUpper(),
                     text(17003).toUpper());
            for (const char* metric : {"rec.metric.ndl", "rec.metric.ndlAtBottom",
                                       "rec.metric.runtime", "rec.metric.gas", "rec.metric.cns"}) {
                auto* card = find<QWidget>(view, QString::fromLatin1(metric));
                QVERIFY2(card, metric);
                // Only labels that sit directly in the metric card are taken, so those of nested
                // widgets don't count. Labels without word wrap are passed over, since neither
                // check below is meant for a single line.
                for (auto* label :
                     card->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
                    if (!label->wordWrap()) {
                        continue;
                    }
                    // heightForWidth gives the height that the whole text needs at the present
                    // width. If the label is lower than that, its last lines are hidden.
                    QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                             qPrintable(QString::fromLatin1(language) + " " + metric +
                                        ": lines cut off: " + label->text()));
                    // A line can break at a space but not within a word, so each word is measured
                    // alone. A text may have enough height and still lose the end of one long
                    // word.
                    for (const QString& word : label->text().split(u' ', Qt::SkipEmptyParts)) {
                        QVERIFY2(
                            label->fontMetrics().horizontalAdvance(word) <=
                                label->contentsRect().width(),
                            qPrintable(QString::fromLatin1(language) + " " + metric + ": " + word));
                    }
                }
            }
        }
        ostrakel::I18n::setLanguage("en");
    }

    void cardGasOxygenAndNegativeLimit() {
        struct Case {
            const char* name;
            double remaining;
            QString left;
        };
        // What is left is rounded to whole bars before its sign decides the wording: 0.4 bar short
        // rounds to 0 and reads as "0 bar left", while 0.6 bar short rounds to 1 and becomes a
        // shortfall.
        const Case cases[] = {
            {"a little short counts as empty", -0.4, "0 bar left"},
            {"over half a bar short", -0.6, "short by 1 bar"},
            {"plenty left", 89, "89 bar left"},
        };
        for (const Case& c : cases) {
            RecDiveCard view(card(0, 15, 31, result(0, 5, 10, c.remaining)), {});
            QVERIFY2(metricSubtitle(view, "rec.metric.gas") == c.left,
                     qPrintable(metricSubtitle(view, "rec.metric.gas")));
        }
        // The use is a need: taken up, as the warning under the card names it.
        struct Use {
            double usedBar;
            QString shown;
        };
        // Whole figures stay as they are, 90 and 200, and a fraction takes the next bar: 90.2
        // reads 91. The remaining pressure is set to 200 less the use, so that the two figures of
        // one plan agree.
        for (const Use& u : {Use{90, "90 bar"}, Use{90.2, "91 bar"}, Use{200, "200 bar"}}) {
            auto planned = result(0, 5, 10, 200 - u.usedBar);
            planned.gasUsage.front().barUsed = u.usedBar;
            RecDiveCard used(card(0, 15, 31, planned), {});
            QCOMPARE(metricValue(used, "rec.metric.gas"), u.shown);
        }
        // A limit at the bottom below zero is shown as a text of its own in red, and not as "-3".
        // The same card has a CNS of exactly 80, which isn't red yet; the 80.5 of the next card
        // is. The threshold itself is still allowed.
        RecDiveCard negative(card(0, 15, 31, result(0, -3, 80, 100)), {});
        QCOMPARE(metricValue(negative, "rec.metric.ndlAtBottom"), text(RecText::ndlGone));
        QCOMPARE(metricTint(negative, "rec.metric.ndlAtBottom"), RecText::red);
        QVERIFY(metricTint(negative, "rec.metric.cns") != RecText::red);
        RecDiveCard high(card(0, 15, 31, result(0, 5, 80.5, 100)), {});
        QCOMPARE(metricTint(high, "rec.metric.cns"), RecText::red);
        // A dive with stops says so and lists them.
        RecDiveCard stops(card(0, 15, 31, result(3, 0, 10, 100)), {});
        QCOMPARE(labelText(stops, "rec.card.verdict"), text(74));
        QVERIFY(find(stops, "rec.stops"));
    }

    void aShortfallAndTheFillAddUpToTheNeedInEitherUnit() {
        // 283 bar read 4 105 psi beside "short by 1 117 psi" with a 3 000 psi fill: the
        // shortfall was taken up in bar before it was converted.
        struct Case {
            const char* name;
            ostrakel::UnitSystem units;
            double fillBar;
            double usedBar;
            QString need;
            QString shortBy;
        } const cases[] = {
            {"imperial", ostrakel::UnitSystem::imperial, 3000 / ostrakel::Units::psiPerBar, 283.0,
             QStringLiteral("4 105 psi"), QStringLiteral("short by 1 105 psi")},
            {"metric", ostrakel::UnitSystem::metric, 200, 280.2, QStringLiteral("281 bar"),
             QStringLiteral("short by 81 bar")},
        };
        // Traced for psi: 283 bar is 4104.6 psi and is taken up to 4 105; less the fill of 3 000
        // that leaves 1 105. Taken up in bar first, the 76.2 bar missing would become 77 and read
        // 1 117. In metric, 280.2 becomes 281 and 281 - 200 is 81.
        for (const Case& c : cases) {
            ostrakel::Units::set(c.units);
            auto planned = result(0, 5, 10, c.fillBar - c.usedBar);
            planned.gasUsage.front().barUsed = c.usedBar;
            auto data = card(0, 15, 31, planned);
            data.state.pressureBar = c.fillBar;
            RecDiveCard view(data, {});
            // Thousands are set apart with a narrow no-break space, U+202F. It is swapped for a
            // plain space on both labels, so that the expected texts can be typed plainly.
            QCOMPARE(metricValue(view, "rec.metric.gas").replace(QChar(0x202F), u' '), c.need);
            QCOMPARE(metricSubtitle(view, "rec.metric.gas").replace(QChar(0x202F), u' '),
                     c.shortBy);
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        // The ascent of a no-stop dive is no decompression; the stops of one are.
        auto noStop = result(0, 5, 10, 100);
        // The 7 minutes are the same in both plans. Without stops the card has to give 0 for
        // decompression and leave the 7 out; with stops the same 7 appears as the time to the
        // surface.
        noStop.decoTimeMin = 7;
        RecDiveCard plain(card(0, 15, 31, noStop), {});
        QCOMPARE(labelText(plain, "rec.deco"),
                 QString::fromStdString(ostrakel::I18n::text(415, "0")));
        auto stops = result(3, 0, 10, 100);
        stops.decoTimeMin = 7;
        RecDiveCard deco(card(0, 15, 31, stops), {});
        // With stops it is the time to the surface, named apart from the stops' total.
        QCOMPARE(labelText(deco, "rec.deco"),
                 QString::fromStdString(ostrakel::I18n::text(28862, "7")));
        QVERIFY(labelText(deco, "rec.deco").startsWith("TTS "));
        // The card names the rates its gas was planned at.
        QCOMPARE(labelText(plain, "rec.rates"),
                 QString::fromStdString(
                     ostrakel::NoDecoLines::rmvLine(recSettings(card(0, 15, 31, noStop).state))));
    }

    void repeatBlock() {
        auto first = card(0, 15, 31, result(0, 5, 10, 100));
        // The first dive has no surface interval before it. A minInterval of 0 is a value all the
        // same, so it is the index that has to keep both interval labels off the card.
        first.minInterval = 0;
        RecDiveCard one(first, {});
        QVERIFY(!find(one, "rec.minInterval"));
        QVERIFY(!find(one, "rec.card.interval"));

        auto second = card(1, 15, 31, result(0, 5, 10, 100));
        // On the second dive 0 means that no wait is needed, and the card says so in words instead
        // of showing a zero.
        second.minInterval = 0;
        RecDiveCard none(second, {});
        QCOMPARE(labelText(none, "rec.minInterval"), text(884));
        second.minInterval = 90; // longer than the 60 min typed
        RecDiveCard short_(second, {});
        QVERIFY(
            find<QLabel>(short_, "rec.minInterval")->styleSheet().contains(RecText::red.name()));
        // No value at all is another case than 0: no interval was found that would do. With
        // previousClean set and a count of 2 the card gives that message under a label of its own.
        second.minInterval.reset();
        second.previousClean = true;
        second.minIntervalCount = 2;
        RecDiveCard impossible(second, {});
        QCOMPARE(labelText(impossible, "rec.noInterval"), text(885));

        std::int64_t set = 0;
        auto offer = card(0, 15, 31, result(0, 5, 10, 100));
        // The card changes no state itself. The button hands the limit, 31 here, to the callback,
        // and the owner of the card decides what to do with it. The offer is there because the
        // typed 15 min differ from the limit.
        RecDiveCard button(offer, [&set](std::int64_t m) { set = m; });
        find<QPushButton>(button, "rec.setLimit")->click();
        QCOMPARE(set, 31);
    }

    void limitTableCells() {
        RecState state;
        state.gasO2 = 32;
        // Keys are the depth and the oxygen percentage joined by a hyphen. 999 is the mark for no
        // limit, and 998 is put next to it to show that the sign begins only there.
        const StoreRec::NdlTable table{{"24-40", 44}, {"27-40", 25}, {"40-21", 999}, {"9-28", 998}};
        struct Case {
            const char* name;
            double depth;
            int o2;
            bool busy;
            QString shown;
        };
        // The row of 27 m on 40 % is dashed although the table holds 25 for it: the depth allowed
        // for the mix comes before a stored limit. A pending run also hides a stored number, so
        // the 44 for 24 m is not shown as current while it is being worked out anew.
        const Case cases[] = {
            {"40 % within its depth", 24, 40, false, "44"},
            {"40 % below its depth", 27, 40, false, "—"},
            {"999 is no limit", 40, 21, false, "∞"},
            {"998 stays a number", 9, 28, false, "998"},
            {"missing key is no known limit", 18, 21, false, "—"},
            {"pending run", 24, 40, true, "—"},
        };
        for (const Case& c : cases) {
            const auto cell = RecNdlTable::cell(state, table, c.busy, false, c.depth, c.o2);
            QVERIFY2(cell.text == c.shown, c.name);
        }
        // The mark follows the mix of the state and doesn't need a limit: the table has no entry
        // for 18 m on 32 %, and the cell is marked all the same.
        QVERIFY(RecNdlTable::cell(state, table, false, false, 18, 32).current);
        // 30 % has no column of its own, so no cell may be marked. Marking the nearest mix would
        // name a gas the diver hasn't chosen.
        state.gasO2 = 30;
        for (int o2 : RecNdlTable::gases) {
            QVERIFY(!RecNdlTable::cell(state, table, false, false, 18, o2).current);
        }
        QCOMPARE(RecNdlTable::cell(state, table, false, true, 9, 21).text, QString("—"));
    }

    void factorTexts() {
        struct Case {
            const char* typed;
            double rule;
            std::optional<double> stored;
        };
        // An empty or blank text gives the rule's factor. Comma and point both work, spaces around
        // are ignored, and 1.333 is rounded to 1.33. The upper end of 4 is allowed and 4.01 isn't.
        // A factor of 0.4 is too low, and a word is no number: these give nullopt, which is how a
        // caller tells a refusal from an empty field.
        const Case cases[] = {{"", 1.5, 1.5},      {"  ", 2.0, 2.0},       {"1,75", 1.5, 1.75},
                              {"1.75", 1.5, 1.75}, {" 1.333 ", 1.5, 1.33}, {"4.01", 1.5, {}},
                              {"0.4", 1.5, {}},    {"abc", 1.5, {}},       {"4", 1.5, 4.0}};
        for (const Case& c : cases) {
            QVERIFY2(RmvFactorFields::read(QString::fromUtf8(c.typed), c.rule) == c.stored,
                     c.typed);
        }
        // A factor reads as the plan's rule lines write it: no trailing zeros.
        QCOMPARE(RmvFactorText::show(2.0), std::string("2"));
        QCOMPARE(RmvFactorText::show(1.5), std::string("1.5"));
        QCOMPARE(RmvFactorText::show(1.333), std::string("1.33"));
        // The fields and the plan's rule lines have separate functions for this text. Comparing
        // them directly keeps the two in step if either one changes.
        QCOMPARE(RmvFactorText::show(1.5), ostrakel::GasRule::factor(1.5));
        ostrakel::I18n::setLanguage("de");
        QCOMPARE(RmvFactorText::show(1.75), std::string("1,75"));
        ostrakel::I18n::setLanguage("ru");
        {
            RmvFactorFields pair(1.5, 2.0, 20);
            QCOMPARE(pair.bottomEdit()->text(), QString("1,5"));
            QCOMPARE(pair.decoEdit()->text(), QString("2"));
            // The summary under them names the factors as the fields do.
            const QString summary = pair.findChild<QLabel*>("breathFactors")->text();
            // The checks against "×1,50" and "×2,00" are needed because those texts also contain
            // "×1,5" and "×2": the first two checks alone would let trailing zeros through.
            QVERIFY2(summary.contains(QString::fromUtf8("×1,5")) &&
                         summary.contains(QString::fromUtf8("×2")) &&
                         !summary.contains(QString::fromUtf8("×1,50")) &&
                         !summary.contains(QString::fromUtf8("×2,00")),
                     qPrintable(summary));
        }
        // The rates of the factor line follow the unit system, in the language's own decimals.
        ostrakel::I18n::setLanguage("ru");
        ostrakel::Units::set(ostrakel::UnitSystem::imperial);
        // The line is made in imperial units and metric is restored before any check on it. A
        // failed check leaves the test early and so can't leave imperial behind.
        const std::string imperial = RmvFactorText::chain(1.5, 2.0, 20);
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        // 20 L/min is 0.706 cu ft/min: "0,71" beside "× 1,5 = 1,06" would make 1,065.
        QVERIFY2(imperial.find("0,706 куб. фт/мин") != std::string::npos, imperial.c_str());
        QVERIFY2(imperial.find("1,06 куб. фт/мин") != std::string::npos, imperial.c_str());
        QVERIFY2(imperial.find("л/мин") == std::string::npos, imperial.c_str());
        // Metric rates read as the rate fields show them: 20 and 17,5, never 20,0 beside 20.
        for (const auto& [rate, shown] : {std::pair{20.0, "20 л/мин"}, {17.5, "17,5 л/мин"}}) {
            const std::string metric = RmvFactorText::chain(1.5, 2.0, rate);
            QVERIFY2(metric.find(shown) != std::string::npos, metric.c_str());
        }
        ostrakel::I18n::setLanguage("en");

        RmvFactorFields fields(1.5, 2.0, 15);
        fields.show();
        fields.activateWindow();
        // Edits end when focus moves to another field, and focus moves properly only in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&fields));
        QSignalSpy bottom(&fields, &RmvFactorFields::bottomEdited);
        QLineEdit* edit = fields.bottomEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "4.5");
        QCOMPARE(bottom.count(), 1); // "4" was a usable factor on the way
        // A text out of range isn't refused while it is being typed, as more keys may still mend
        // it. Leaving the field ends the edit and brings up the message. It names the bound of 4,
        // and the refused "4.5" stays in the field to be corrected.
        fields.decoEdit()->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(fields.error().contains("4"));
        QCOMPARE(edit->text(), QString("4.5"));
        edit->setFocus();
        edit->selectAll();
        // Mending works the other way: as soon as the text is a usable factor the message goes,
        // without the field being left.
        QTest::keyClicks(edit, "1.8");
        QVERIFY(fields.error().isEmpty());
        QCOMPARE(fields.bottom(), 1.8);
    }

    // A message that took its room only when needed would push down the button under the fields,
    // perhaps just as the diver reaches for it. The button's place is watched while the message
    // comes and again while it goes.
    void aRefusedFactorMovesNothingBelowIt() {
        for (const char* language : {"ru", "en"}) {
            ostrakel::I18n::setLanguage(language);
            Folders folders;
            Session session(folders);
            QVERIFY(session.settled());
            RecPlannerView view(*session.store);
            view.resize(1200, 760);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto* factors = find<RmvFactorFields>(view, "rmvFactors");
            auto* below = find<QPushButton>(view, "rec.addDive");
            QVERIFY2(factors && below, language);
            // 9,5 is above the highest factor of 4. The move to the other field is part of the
            // action, as the refusal shows only when the edit ends.
            const auto refuse = [&] {
                factors->bottomEdit()->setFocus();
                factors->bottomEdit()->selectAll();
                QTest::keyClicks(factors->bottomEdit(), "9,5");
                factors->decoEdit()->setFocus();
            };
            // The lambda after the action says when it has taken effect, so the watch covers the
            // time until the message is really there. The text at the end names the case and its
            // language if the button moves.
            QVERIFY(staysStill(
                below, refuse, [&] { return !factors->error().isEmpty(); },
                QStringLiteral("rec factor refused (%1)").arg(QLatin1String(language))));
            // 1,6 is a valid factor, so typing it is enough to clear the message and no change of
            // focus is needed.
            const auto mend = [&] {
                factors->bottomEdit()->setFocus();
                factors->bottomEdit()->selectAll();
                QTest::keyClicks(factors->bottomEdit(), "1,6");
            };
            QVERIFY(staysStill(
                below, mend, [&] { return factors->error().isEmpty(); },
                QStringLiteral("rec factor mended (%1)").arg(QLatin1String(language))));
        }
        ostrakel::I18n::setLanguage("en");
    }

    // One session is taken through a chain of edits. After each one the state is read first, as it
    // changes within the click or key press. The cards are read after session.settled(), as they
    // follow the run.
    void editsGoToTheStateAndCardsFollow() {
        Folders folders;
        Session session(folders);
        session->defaults().setBool("owUi181", true);
        session->defaults().setBool("ndGasMax181", true);
        QVERIFY(session.settled());
        RecPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        QVERIFY(find(view, "rec.card.0"));
        // With one dive left its remove button is off, so the series can't become empty through
        // the buttons. It comes on with the second dive, further down.
        QVERIFY(!find<QAbstractButton>(view, "rec.dive.0.remove")->isEnabled());

        find<QPushButton>(view, "rec.addDive")->click();
        QCOMPARE(session->recPlanner().rec().dives.size(), 2u);
        // The new dive is copied out. A reference into the list could dangle once a later edit
        // replaces the state.
        const RecDive added = session->recPlanner().rec().dives[1];
        QCOMPARE(added.depthM, 18.0);
        QCOMPARE(added.durationMin, 15.0);
        QCOMPARE(added.surfaceIntervalMin, 60.0);
        // While the new run is pending the old card stays, dimmed.
        QVERIFY(view.showingOlderRun());
        QVERIFY(find(view, "rec.card.0")->property("older").toBool());
        QVERIFY(session.settled());
        QVERIFY(find(view, "rec.card.1"));
        QVERIFY(!find(view, "rec.card.0")->property("older").toBool());
        QVERIFY(find<QAbstractButton>(view, "rec.dive.0.remove")->isEnabled());
        QVERIFY(find(view, "rec.ndlNext")->isVisible());

        // A preset sets both gradient factors in one click. Checking the two guards against one of
        // them being left at its former value.
        find<QPushButton>(view, "rec.preset.100-100")->click();
        QCOMPARE(session->recPlanner().rec().gfLow, 100);
        QCOMPARE(session->recPlanner().rec().gfHigh, 100);

        auto* o2 = find<IntField>(view, "rec.o2");
        QVERIFY(o2);
        o2->lineEdit()->setFocus();
        o2->lineEdit()->selectAll();
        QTest::keyClicks(o2->lineEdit(), "30");
        // Return ends the edit in the number field and sends the 30 to the state. No mix in the
        // gas list has 30 % oxygen, so the list has to show no choice, index -1, instead of
        // keeping the mix chosen before.
        QTest::keyClick(o2->lineEdit(), Qt::Key_Return);
        QCOMPARE(session->recPlanner().rec().gasO2, 30);
        QCOMPARE(find<QComboBox>(view, "rec.gas")->currentIndex(), -1);

        // The dive leaves the state with the click, but its card goes only when the run for the
        // shorter series is done. That is why the card is looked for after the wait.
        find<QAbstractButton>(view, "rec.dive.1.remove")->click();
        QCOMPARE(session->recPlanner().rec().dives.size(), 1u);
        QVERIFY(session.settled());
        QVERIFY(!find(view, "rec.card.1"));

        // The bottom factor typed as the planners' default is stored as none.
        auto* factors = find<RmvFactorFields>(view, "rmvFactors");
        QVERIFY(factors);
        factors->bottomEdit()->setFocus();
        factors->bottomEdit()->selectAll();
        QTest::keyClicks(factors->bottomEdit(), "1.7");
        // The factor reaches the state while it is being typed; the field hasn't been left and
        // Return hasn't been pressed. Compare the oxygen field above, which is sent with Return.
        QCOMPARE(session->recPlanner().rec().sacBottomFactor, std::optional<double>(1.7));
        factors->bottomEdit()->selectAll();
        QTest::keyClicks(factors->bottomEdit(), "1.5");
        QCOMPARE(session->recPlanner().rec().sacBottomFactor, std::nullopt);
    }

    void gasLineModReadsAsTheGasTools() {
        // The tools' figure is cut once in the unit shown; a cut in whole metres converted to
        // feet afterwards reads less (air in salt water: 180 ft against 183 ft).
        struct Case {
            const char* name;
            int o2;
            bool fresh;
        };
        const Case cases[] = {
            {"air, salt", 21, false},
            {"EAN32, salt", 32, false},
            {"EAN36, fresh", 36, true},
            {"EAN40, salt", 40, false},
        };
        const struct {
            ostrakel::UnitSystem system;
            const char* unit;
        } systems[] = {{ostrakel::UnitSystem::metric, "m"}, {ostrakel::UnitSystem::imperial, "ft"}};
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& units : systems) {
            ostrakel::Units::set(units.system);
            RecPlannerView view(*session.store);
            for (const Case& c : cases) {
                // The state is changed as a copy and set as a whole, which is how the view hears
                // of it. The density is cleared so that no number left there stands against the
                // choice of fresh or salt water.
                RecState state = session->recPlanner().rec();
                state.gasO2 = c.o2;
                state.fresh = c.fresh;
                state.waterDensity.reset();
                session->recPlanner().setRec(state);
                const ostrakel::Gas gas(c.o2 / 100.0, 0);
                // The surroundings are read back from the store after the change, so the expected
                // depths are worked out for the same water as the line in the view.
                const auto env = session->recPlanner().rec().env();
                const auto shown = [&](double ppO2) {
                    return QString::fromStdString(
                        RecText::whole(ostrakel::GasTools::modIn(gas, ppO2, env, units.system, 0)));
                };
                const QString expected =
                    QStringLiteral("MOD %1 %2 at 1.4 · %3 %2 at 1.6")
                        .arg(shown(1.4), QString::fromLatin1(units.unit), shown(1.6));
                // The view may follow the state a little later, so the line is looked up until it
                // agrees. Only its beginning is compared, as further text may come after the two
                // depths.
                QTRY_VERIFY2(labelText(view, "rec.gasLine").startsWith(expected),
                             qPrintable(QStringLiteral("%1 (%2): %3")
                                            .arg(QString::fromLatin1(c.name),
                                                 QString::fromLatin1(units.unit),
                                                 labelText(view, "rec.gasLine"))));
            }
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void nextDiveTableAfterAFailedLastDiveShowsDashes() {
        Folders folders;
        Session session(folders);
        session->defaults().setBool("owUi181", true);
        QVERIFY(session.settled());
        RecState state = session->recPlanner().rec();
        // The second dive starts as a copy of the first, so the depth set next is what makes it
        // fail.
        state.dives.resize(2, state.dives.front());
        // Deeper than any plan may go: the last dive of the series cannot be planned.
        state.dives[1].depthM = 250;
        session->recPlanner().setRec(state);
        QVERIFY(session.settled());
        // The results are checked first. They show that a run took place and that its last dive
        // ended in an error, so the empty table is the outcome of that failure and not of a run
        // that never came.
        QVERIFY(!session->recPlanner().recResults().empty());
        QVERIFY(session->recPlanner().recResults().back().error.has_value());
        QVERIFY(session->recPlanner().ndlNextTable().empty());
        // The table is built after the failed run and has to have all its cells even so. Each cell
        // must exist and show a dash: a missing one would be a broken grid, and a number would be
        // a limit from some other series.
        RecNdlTable next(*session.store, true);
        for (double depth : recTableDepths(ostrakel::UnitSystem::metric)) {
            for (int o2 : RecNdlTable::gases) {
                auto* cell = find<QLabel>(
                    next, QStringLiteral("rec.ndlNext.cell.%1")
                              .arg(QString::fromStdString(RecNdlTable::key(depth, o2))));
                QVERIFY(cell);
                QCOMPARE(cell->text(), QString("—"));
            }
        }
    }

    void tableRowsAreRoundDepthsOfTheUnitsWithTheirOwnLimits() {
        // Imperial rows once were the metric depths in feet (39, 49, 59 ft) with the limits
        // of 12, 15 and 18 m: each row is a round depth of the units and its own limit.
        const struct {
            ostrakel::UnitSystem system;
            QStringList rows;
        } systems[] = {
            {ostrakel::UnitSystem::metric,
             {"9", "12", "15", "18", "21", "24", "27", "30", "33", "36", "40"}},
            {ostrakel::UnitSystem::imperial,
             {"30", "40", "50", "60", "70", "80", "90", "100", "110", "120", "130"}},
        };
        Folders folders;
        Session session(folders);
        QVERIFY(session.settled());
        for (const auto& units : systems) {
            ostrakel::Units::set(units.system);
            // The state is set again unchanged to ask for a new run, so that the tables are made
            // for the units just chosen.
            session->recPlanner().setRec(session->recPlanner().rec());
            QVERIFY(session.settled());
            const auto& rec = session->recPlanner();
            QCOMPARE(rec.ndlTableDepths(), recTableDepths(units.system));
            RecNdlTable table(*session.store, false);
            const auto settings = recSettings(rec.rec());
            const auto env = rec.rec().env();
            for (qsizetype r = 0; r < units.rows.size(); ++r) {
                // The row number ties three things together: the depth in metres from the store,
                // the label in the shown units and the key of the cells. The 60 ft row has to work
                // with 18.288 m, not with 18.
                const double depthM = rec.ndlTableDepths()[std::size_t(r)];
                QCOMPARE(labelText(table, QStringLiteral("rec.ndl.depth.%1").arg(r)),
                         units.rows[r]);
                for (const int o2 : {21, 32}) {
                    const auto cell = labelText(
                        table, QStringLiteral("rec.ndl.cell.%1")
                                   .arg(QString::fromStdString(RecNdlTable::key(depthM, o2))));
                    if (cell == QStringLiteral("—")) {
                        continue; // beyond the mix's depth
                    }
                    // The limit is worked out here directly by the planner for the row's exact
                    // depth. A cell that took over the limit of a neighbouring round metric depth
                    // would differ from it.
                    const auto limit = ostrakel::Trevanorner::ndl(
                        depthM, ostrakel::Gas(o2 / 100.0, 0), settings, env, std::nullopt);
                    QVERIFY(limit.has_value());
                    // The cells write 999 and above as the sign for no limit, so the expected text
                    // has to do the same.
                    const QString expected =
                        *limit >= 999 ? QStringLiteral("∞") : QString::number(*limit);
                    QVERIFY2(cell == expected,
                             qPrintable(units.rows[r] + ": " + cell + " / " + expected));
                }
            }
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theOfferedTimeLeavesTheCardWhereItWas() {
        // "Use 16 min (gas)" pushed the whole card down by the room of what it took away.
        struct Case {
            const char* name;
            bool gasMax;
            double minutes;
        };
        // Two kinds of offer are tried. At 18 m, 34 min at 20 L/min take about 34 x 2.8 x 20 =
        // 1904 L before the way down and up, or about 159 bar of the 12 L cylinder, so there the
        // gas decides. With the gas switch off, 45 min is past the no-stop limit and that limit is
        // offered.
        const Case cases[] = {{"gas offer", true, 34}, {"limit offer", false, 45}};
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            session->defaults().setBool("owUi181", true);
            session->defaults().setBool("ndGasMax181", c.gasMax);
            RecState state = session->recPlanner().rec();
            state.cylinderL = 12;
            state.sac = 20;
            state.dives = {RecDive{ostrakel::Uuid::random(), 18, c.minutes, 60}};
            session->recPlanner().setRec(state);
            QVERIFY(session.settled());
            RecPlannerView view(*session.store);
            view.resize(1200, 760);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QTRY_VERIFY2(find(view, "rec.setLimit") && find(view, "rec.setLimit")->isVisible(),
                         c.name);
            auto* title = find<QLabel>(view, "rec.card.title");
            QVERIFY2(title, c.name);
            // The place is taken on the screen and not within the card, because the click replaces
            // the card. A place within the parent wouldn't show that the parent itself had moved.
            const QPoint before = title->mapToGlobal(QPoint(0, 0));
            auto* offer = find<QPushButton>(view, "rec.setLimit");
            // The pointer is moved onto the button before the click, as a diver's would be, so
            // anything that hovering changes has happened by then.
            QTest::mouseMove(offer, offer->rect().center());
            QTest::mouseClick(offer, Qt::LeftButton, {}, offer->rect().center());
            QVERIFY2(session.settled(), c.name);
            // Two things have to hold before measuring: the time has changed, so the click was
            // taken, and the view no longer shows the older run, so the card is the new one.
            // Measured sooner, the old card would pass without having been tested.
            QTRY_VERIFY2(session->recPlanner().rec().dives[0].durationMin != c.minutes &&
                             !view.showingOlderRun(),
                         c.name);
            // The new card is laid out in several steps. Its place counts only once they are done.
            settleLayouts();
            QTRY_VERIFY2(find<QLabel>(view, "rec.card.title") &&
                             find<QLabel>(view, "rec.card.title")->isVisible(),
                         c.name);
            // The title is looked up afresh, as the label measured before the click belonged to
            // the card that has been replaced.
            const QPoint after = find<QLabel>(view, "rec.card.title")->mapToGlobal(QPoint(0, 0));
            QVERIFY2(after == before, qPrintable(QStringLiteral("%1: title moved from %2 to %3")
                                                     .arg(QLatin1String(c.name))
                                                     .arg(before.y())
                                                     .arg(after.y())));
        }
    }

    void limitButtonSetsTheBottomTime() {
        Folders folders;
        Session session(folders);
        session->defaults().setBool("ndGasMax181", false);
        RecState state = session->recPlanner().rec();
        // 40 min at 30 m is well past the no-stop limit, so the warning and the offer are both
        // there from the start.
        state.dives = {RecDive{ostrakel::Uuid::random(), 30, 40, 60}};
        session->recPlanner().setRec(state);
        QVERIFY(session.settled());
        RecPlannerView view(*session.store);
        view.resize(1200, 800);
        view.show();
        QVERIFY(find(view, "rec.ndlExceeded"));
        find<QPushButton>(view, "rec.setLimit")->click();
        // The limit depends on the planner's settings, so a range is checked and not a number: at
        // least one minute, and less than the 40 typed.
        const double set = session->recPlanner().rec().dives[0].durationMin;
        QVERIFY(set >= 1 && set < 40);
        // The editor's time field has to show the new time at once, before the run is done. If it
        // kept 40, the diver's next edit there would start from a time the state no longer has.
        QCOMPARE(find<NumField>(view, "rec.dive.0.time")->value(), set);
        QVERIFY(session.settled());
        // After the new run the warning is gone. The time set by the button must be within the
        // limit that is worked out for it, with no second click needed.
        QVERIFY(!find(view, "rec.ndlExceeded"));
    }
};

TREVANOR_QT_MAIN(RecPlannerTest)
} // namespace trevanor::tests::rec_planner_test
#include "rec_planner_test.moc"
