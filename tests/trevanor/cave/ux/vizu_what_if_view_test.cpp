// The what-if view: the working row while computing, one card per row, a superseded plan never
// shows its table, and the hint without a cave plan.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_what_if_view.hpp"

#include "trevanor/controls/severity_line.hpp"

#include "tests/ostrakel/cave/vizu_engine_fixture.hpp"

#include "ostrakel/cave/timeline/vizu_verdict.hpp"
#include "ostrakel/caveplan/vizu_route_kinds.hpp"
#include "ostrakel/deco/planning.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <algorithm>

namespace trevanor::tests::vizu_what_if_view_test {

using namespace trevanor;
namespace fx = ostrakel::testing;

namespace {

// Spins the event loop until the view holds a table or the timeout passes, and returns false on
// timeout. A table that carries an error counts as arrived too, so callers check error themselves.
bool waitForTable(const VizuWhatIfView& view, int timeoutMs = workBoundMs) {
    return QTest::qWaitFor([&view] { return view.table().has_value(); }, timeoutMs);
}

// Looks the row up anew on each call and gives null when no such child exists, so a caller that
// may run after the computation must test for null before asking for visibility.
QWidget* working(const VizuWhatIfView& view) {
    return view.findChild<QWidget*>("vizu.whatif.working");
}

/// Saves the view when TREVANOR_TEST_SHOTS names a folder, to look at by eye.
void shoot(VizuWhatIfView& view, const QString& name) {
    const auto folder = qEnvironmentVariable("TREVANOR_TEST_SHOTS");
    // An unset variable and an empty one both read as empty here, so an ordinary run writes
    // nothing.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        view.grab().save(folder + "/" + name + ".png");
    }
}

} // namespace

// Each test builds its own view, but language and units are global and outlive a test.
class VizuWhatIfViewTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function. Two tests leave the language at "ru", so
    // without the reset a later test would depend on the order of execution.
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void showsTheWorkingRowThenOneCardPerRow() {
        const auto input = fx::comfortableLine();
        VizuWhatIfView view(input, fx::calculated(input));
        view.resize(640, 900);
        view.show();
        // No events have been processed since construction, so the view must start out without a
        // table and with its working row already built.
        QVERIFY(!view.table());
        QVERIFY(working(view));
        QCoreApplication::processEvents();
        // A quick computation may deliver its table during processEvents, so the row has to be
        // visible only while there is still no table.
        if (!view.table()) {
            QVERIFY(working(view)->isVisible());
        }
        QVERIFY(waitForTable(view));
        QVERIFY(!view.table()->error);
        QVERIFY(!view.table()->rows.empty());
        // The row may be either removed or merely hidden, and this may happen a little after the
        // table arrives, hence the retry.
        QTRY_VERIFY(!working(view) || !working(view)->isVisible());
        for (std::size_t i = 0; i < view.table()->rows.size(); ++i) {
            const auto prefix = QStringLiteral("vizu.whatif.%1.").arg(i);
            // Searches the children afresh on every retry, because cards may appear after the
            // table does. The prefix ends in a dot so that row 1, "vizu.whatif.1.", is not
            // satisfied by a card of row 10, "vizu.whatif.10.".
            const auto shown = [&] {
                const auto cards = view.findChildren<QWidget*>();
                return std::any_of(cards.begin(), cards.end(), [&](const QWidget* w) {
                    return w->objectName().startsWith(prefix) && w->isVisible();
                });
            };
            QTRY_VERIFY2(shown(), qPrintable(prefix));
        }
        QVERIFY(view.findChild<QWidget*>("vizu.whatif.0.base"));
        shoot(view, "what-if-en");
        ostrakel::I18n::setLanguage("ru");
        // A refresh must drop the old table at once, before any event runs; otherwise the wait
        // below would succeed on the English table.
        view.refresh();
        QVERIFY(!view.table());
        QVERIFY(waitForTable(view));
        settleLayouts();
        shoot(view, "what-if-ru");
    }

    void aRowThatCouldNotBeComputedShowsItsReasonAlone() {
        // The lost-stage card of a plan without a stage in the cave read "Unknown" on its badge
        // over "turn — · run time —, deco —": it says why, and a computed card keeps its figures.
        const auto input = fx::comfortableLine();
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            VizuWhatIfView view(input, fx::calculated(input));
            view.resize(640, 900);
            view.show();
            QVERIFY(waitForTable(view));
            const auto& rows = view.table()->rows;
            const auto lost = std::find_if(rows.begin(), rows.end(), [](const auto& row) {
                return row.kind == ostrakel::VizuWhatIf::Kind::lostStage;
            });
            QVERIFY(lost != rows.end());
            // The position in the table is also the number in the card's object name: a lost-stage
            // row at position 2 is sought as "vizu.whatif.2.lostStage".
            const auto index = static_cast<qulonglong>(lost - rows.begin());
            QWidget* card = nullptr;
            // The assignment inside the condition is deliberate: each retry repeats the lookup,
            // and the card found last stays in the variable for the checks below.
            QTRY_VERIFY((card = view.findChild<QWidget*>(
                             QStringLiteral("vizu.whatif.%1.lostStage").arg(index))));
            // These labels must not exist at all; hiding them would still fail, since findChild
            // also finds hidden children.
            QVERIFY(!card->findChild<QLabel*>("vizu.whatif.badge"));
            QVERIFY(!card->findChild<QLabel*>("vizu.whatif.times"));
            QVERIFY(!card->findChild<QLabel*>("vizu.whatif.back"));
            auto* reason = card->findChild<QLabel*>("vizu.whatif.reason");
            QVERIFY(reason);
            QCOMPARE(reason->text(),
                     QString::fromStdString(ostrakel::VizuExtraText::text("R_NO_STAGES")));
            // The accessible name is separate from the labels, so the verdict word could still be
            // read out there although the badge is gone.
            QVERIFY(!card->accessibleName().contains(QString::fromStdString(
                ostrakel::VizuVerdict::word(ostrakel::VizuVerdict::Level::unknown))));
            // The counterpart to the absence checks: the base card does have these object names,
            // so renaming a label cannot make the checks above pass unnoticed.
            auto* base = view.findChild<QWidget*>("vizu.whatif.0.base");
            QVERIFY(base);
            QVERIFY(base->findChild<QLabel*>("vizu.whatif.badge"));
            QVERIFY(base->findChild<QLabel*>("vizu.whatif.times"));
        }
    }

    void aSupersededPlanNeverShowsItsTable() {
        const auto first = fx::comfortableLine();
        auto second = fx::comfortableLine();
        // Only the depth of the last point sets the two plans apart. It is changed before the
        // result is calculated, so plan and result belong together.
        second.vizu.mutate().points.back().depthM = 25;
        const auto secondResult = fx::calculated(second);
        VizuWhatIfView view(first, fx::calculated(first));
        view.show();
        // Replaces the plan without letting events run after show, so the table of the first plan
        // has had no turn of the event loop here in which to arrive.
        view.setPlan(second, secondResult);
        QVERIFY(!view.table());
        QVERIFY(waitForTable(view));
        // Any late delivery of the first run comes through, should it wrongly do so.
        QTRY_VERIFY(view.workersIdle());
        settleLayouts();
        // The expected table is computed directly from the second plan and its result, and
        // compared whole rather than by a few fields.
        QCOMPARE(*view.table(), ostrakel::VizuWhatIf::table(second, &secondResult));
        // The same plan again computes nothing anew.
        const auto shown = *view.table();
        view.setPlan(second, secondResult);
        // Checked without waiting: a new computation would have emptied the table at once, as the
        // earlier setPlan did.
        QVERIFY(view.table());
        QCOMPARE(*view.table(), shown);
    }

    void aChangedCheckComputesAgain() {
        const auto input = fx::comfortableLine();
        auto result = fx::calculated(input);
        VizuWhatIfView view(input, result);
        view.show();
        QVERIFY(waitForTable(view));
        // The input stays the same and only this flag flips, so a view that compared nothing but
        // the input would wrongly keep its old table.
        result.checked = !result.checked;
        view.setPlan(input, result);
        QVERIFY(!view.table());
        QVERIFY(waitForTable(view));
    }

    void withoutACavePlanTheHintReadsAZeroFloor() {
        const auto input = ostrakel::PlanInput::sampleTech();
        // The result is put together by hand from a failed plan, so this case does not go through
        // the fixture's calculation.
        const ostrakel::Vizu::VizuResult result{.plan = ostrakel::Planning::failure(input, ""),
                                                .input = input};
        VizuWhatIfView view(input, result);
        view.show();
        QVERIFY(waitForTable(view));
        settleLayouts();
        // Either outcome is accepted. With an error the view must show its text and no hint, and
        // the test ends there; otherwise the hint is checked below.
        if (view.table()->error) {
            auto* error = view.findChild<SeverityLine*>("vizu.whatif.error");
            QVERIFY(error);
            QCOMPARE(error->text().toStdString(),
                     ostrakel::VizuExtraText::text("R_ERROR", *view.table()->error));
            QVERIFY(!view.findChild<QLabel*>("vizu.whatif.hint"));
            return;
        }
        auto* hint = view.findChild<QLabel*>("vizu.whatif.hint");
        QVERIFY(hint);
        // Number and unit label come from Units, so the expected text follows the metric setting
        // from init and the formatting of the library instead of a fixed string.
        const auto zero = ostrakel::Units::number(0, ostrakel::UnitQuantity::pressure) + " " +
                          ostrakel::Units::label(ostrakel::UnitQuantity::pressure);
        QCOMPARE(hint->text().toStdString(), ostrakel::VizuExtraText::text("WI_HINT", zero));
    }
};

TREVANOR_QT_MAIN(VizuWhatIfViewTest)
} // namespace trevanor::tests::vizu_what_if_view_test
#include "vizu_what_if_view_test.moc"
