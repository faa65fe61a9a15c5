// The reserve card: shown for open-circuit cave plans, its field writing whole percents.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/ux/vizu_reserve_card.hpp"

#include "trevanor/cave/ux/vizu_number_field.hpp"

#include "ostrakel/caveplan/vizu_plan.hpp"
#include "ostrakel/model/plan_input.hpp"

#include "tests/ostrakel/cave/vizu_edit_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cmath>

namespace trevanor::tests::vizu_reserve_card_test {

using namespace ostrakel;
using namespace ostrakel::testing;
using ostrakel::tests::ScopedLanguage;
using trevanor::VizuNumberField;
using trevanor::VizuReserveCard;

namespace {

// Plays the owner of the plan. Each transform from the card is applied to input, and the result
// goes back through setInput, as an edit would come round in use. The callback keeps this, so a
// Host has to stay at its address.
struct Host {
    explicit Host(PlanInput start)
        : input(std::move(start)),
          card(input, [this](const trevanor::VizuUx::Transform& transform) {
              ++edits;
              input = transform(input);
              card.setInput(input);
          }) {
        card.resize(420, 260);
    }
    // Must stay declared before card: members are built in declaration order, and the card's
    // constructor reads input.
    PlanInput input;
    int edits = 0;
    VizuReserveCard card;
};

// Deferred deletions are delivered first, because a field already handed to deleteLater would
// still be found by its name.
VizuNumberField* field(QWidget& card) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return card.findChild<VizuNumberField*>("vizu.reserve.field");
}

// Enters text and commits it, returning the field's error, which is empty when the entry was
// taken. The field is looked up anew at each step, since a commit runs through Host back into
// setInput.
QString type(QWidget& card, const QString& text) {
    field(card)->findChild<QLineEdit*>("vizu.reserve.field.field")->setText(text);
    field(card)->commit();
    return field(card)->error();
}

void snapshot(QWidget& widget, const QString& name) {
    const QByteArray dir = qgetenv("TREVANOR_TEST_SHOTS");
    if (!dir.isEmpty()) {
        widget.show();
        settleLayouts();
        // The height hint is read only after the first layout pass; the second pass lays the card
        // out at that height before the grab.
        widget.resize(widget.width(), widget.sizeHint().height());
        settleLayouts();
        QDir().mkpath(QString::fromUtf8(dir));
        widget.grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
}

} // namespace

class VizuReserveCardTest : public QObject {
    Q_OBJECT
private slots:
    void hiddenWithoutAnOpenCircuitCavePlan() {
        PlanInput ccr = caveInput({{0, 5}, {50, 10}});
        ccr.settings.mode = BreathingMode::ccr;
        struct Case {
            const char* name;
            PlanInput input;
            bool shown;
        };
        const Case cases[] = {
            {"no cave plan", PlanInput::sampleTech(), false},
            {"rebreather", ccr, false},
            {"open circuit", caveInput({{0, 5}, {50, 10}}), true},
        };
        for (const auto& c : cases) {
            QWidget host;
            auto* card = new VizuReserveCard(c.input, {}, &host);
            // isHidden reads the card's own flag. The host is not shown, so isVisible would be
            // false in all three cases.
            QVERIFY2(card->isHidden() != c.shown, c.name);
        }
    }

    void fieldWritesWholePercents() {
        ScopedLanguage english("en");
        Host host(caveInput({{0, 5}, {50, 10}}));
        QCOMPARE(field(host.card)->value(), 33.0);
        QVERIFY(host.card.findChild<QLabel*>("vizu.reserve.value")->text().contains("33"));
        snapshot(host.card, "reserve-en");
        {
            ScopedLanguage german("de");
            Host de(caveInput({{0, 5}, {50, 10}}));
            snapshot(de.card, "reserve-de");
        }

        struct Case {
            const char* text;
            // Empty means refused: an error appears, no edit is sent and the plan keeps its 0.5.
            // Both ends of the range, 0 and 90, are accepted.
            std::optional<double> stored;
        };
        const Case cases[] = {
            {"40", 0.40},          {"0", 0.0},           {"90", 0.90},
            {"91", std::nullopt},  {"-1", std::nullopt}, {"nan", std::nullopt},
            {"inf", std::nullopt},
        };
        for (const auto& c : cases) {
            // Starting each row from 0.5 keeps rows apart: after "90" is stored, a refused "91"
            // must leave 0.5, not 0.90.
            host.input.vizu.mutate().backReserveFraction = 0.5;
            host.card.setInput(host.input);
            const int before = host.edits;
            const QString error = type(host.card, c.text);
            QVERIFY2(error.isEmpty() == c.stored.has_value(), c.text);
            QCOMPARE(host.edits, before + (c.stored ? 1 : 0));
            QVERIFY2(std::abs(*host.input.vizu->backReserveFraction - c.stored.value_or(0.5)) <
                         1e-12,
                     c.text);
        }
        // Halves of a percent round away from zero to a whole percent.
        type(host.card, "12.5");
        // Rounding halves to even would store 0.12 here.
        QVERIFY(std::abs(*host.input.vizu->backReserveFraction - 0.13) < 1e-12);
        // The field shows the rounded figure because Host hands the changed plan back to the card.
        QCOMPARE(field(host.card)->value(), 13.0);
    }
};

TREVANOR_QT_MAIN(VizuReserveCardTest)
} // namespace trevanor::tests::vizu_reserve_card_test
#include "vizu_reserve_card_test.moc"
