// The gas and cylinder texts of the technical planner as the diver reads them: grouped figures
// that never break, the cylinder sheet in the chosen units, gas names in the chosen language.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/qt_text.hpp"
#include "trevanor/controls/rich_text.hpp"
#include "trevanor/planner/cylinder_edit_sheet.hpp"
#include "trevanor/planner/gas_proposal_card.hpp"
#include "trevanor/planner/levels_section.hpp"
#include "trevanor/planner/rebreather_section.hpp"
#include "trevanor/state/store.hpp"
#include "trevanor/state/store_kits.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/deco/set_name.hpp"
#include "ostrakel/gas/gas_words.hpp"
#include "ostrakel/model/plan_formatter.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QThreadPool>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace trevanor::tests::gas_screen_texts_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::GasRole;
using ostrakel::PlanInput;
using ostrakel::UnitSystem;
using ostrakel::tests::ScopedLanguage;
using ostrakel::tests::ScopedUnits;

namespace {

// U+202F is the narrow no-break space that holds a digit group together, as in "3 000 psi". Unlike
// a plain blank it gives the line no place to break.
const QChar groupMark(0x202F);

// Carries out pending deleteLater calls before searching, so a widget already replaced by a newer
// one of the same name can't be the one returned. Gives null when no child has that name and type.
template <class T> T* find(QWidget& root, const QString& name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root.findChild<T*>(name);
}

/// The text a rich-text label lays out, after Qt's HTML reader has had its way with it.
QString laidOut(const QString& html) {
    QTextDocument document;
    // The raw text keeps the characters as the document stores them. toPlainText would turn some
    // special blanks into plain ones and so hide the difference these cases look for.
    document.setHtml(html);
    return document.toRawText();
}

/// A digit group set off by a blank the line may break at: "3 000" split into "3" and "000".
bool breakableGroup(const QString& shown) {
    // Matches a digit, one breakable blank, then exactly three digits. "3 000" matches, while "2 ×
    // 85" and "12 3456" do not. The blanks are listed one by one so that U+202F between the digits
    // does not count.
    static const QRegularExpression split(QStringLiteral("\\d[ \\t\\n]\\d{3}(?!\\d)"));
    return split.match(shown).hasMatch();
}

// Replaces the whole content as a user would: select all, type over it, then press Return to
// commit. The edit must exist, since the pointer is used unchecked.
void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

/// A field's unit as written, its blanks glued for display taken as plain ones.
QString unitOf(QWidget& root, const QString& stem) {
    auto* unit = find<QLabel>(root, stem + QStringLiteral(".unit"));
    return unit ? unit->text().replace(QChar(0x00A0), QLatin1Char(' ')) : QString();
}

double typedNumber(QWidget& root, const QString& name) {
    auto* edit = find<QLineEdit>(root, name);
    return edit ? edit->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble() : NAN;
}

} // namespace

// Each slot builds its own widgets and reads them back by object name or by walking the labels.
// Language and units are set before a widget is built and stay in force while it is examined. The
// class is declared in a .cpp file, so the moc output included at the end is needed for its slots
// to exist.
class GasScreenTextsTest : public QObject {
    Q_OBJECT
    QThreadPool pool;

private slots:
    void initTestCase() { ostrakel::I18n::setLanguage("en"); }

    // Puts escaped text next to real markup and sends both through Qt's HTML reader. Digit groups
    // must come back still joined by U+202F, angle brackets and the ampersand as characters, and
    // ordinary blanks as ordinary blanks.
    void richTextKeepsDigitGroupsWhole() {
        struct Case {
            const char* name;
            QString plain;
            QString shown;
        };
        const Case cases[] = {
            {"one group", QStringLiteral("3\u202F000 psi"), QStringLiteral("3\u202F000 psi")},
            {"two groups and markup", QStringLiteral("<1\u202F234\u202F567> & more"),
             QStringLiteral("<1\u202F234\u202F567> & more")},
            {"plain blanks stay blanks", QStringLiteral("2 × 85 cu ft"),
             QStringLiteral("2 × 85 cu ft")},
        };
        for (const Case& c : cases) {
            QCOMPARE(laidOut(QStringLiteral("<b>x</b> ") + richEscaped(c.plain)),
                     QStringLiteral("x ") + c.shown);
        }
    }

    void gasSetCardNeverBreaksAGroupedFigure() {
        for (const char* language : {"en", "ru"}) {
            const ScopedLanguage scoped(language);
            const ScopedUnits imperial(UnitSystem::imperial);
            GasProposalCard card(pool, {});
            card.resize(260, 900);
            auto plan = PlanInput::sampleTech();
            plan.settings.mode = ostrakel::BreathingMode::oc;
            card.setInput(plan, std::nullopt);
            // The review does not have to be there when setInput returns, so the case waits until
            // one exists and the card calls itself fresh. Reading the labels earlier could examine
            // texts that belong to no finished result.
            QTRY_VERIFY_WITH_TIMEOUT(card.review().has_value() && card.fresh(), workBoundMs);
            // Counts labels that really hold a grouped figure. Without it the loop would also pass
            // on a card that shows no thousands at all.
            int grouped = 0;
            for (auto* label : card.findChildren<QLabel*>()) {
                // Rich text is judged as laid out, not as HTML source, since the reader may change
                // blanks. AutoText labels are sorted with mightBeRichText, the test Qt itself
                // offers for that choice.
                const QString shown =
                    label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText &&
                                                            Qt::mightBeRichText(label->text()))
                        ? laidOut(label->text())
                        : label->text();
                grouped += shown.contains(groupMark) ? 1 : 0;
                QVERIFY2(!breakableGroup(shown),
                         qPrintable(QString::fromLatin1(language) + QStringLiteral(": ") + shown));
            }
            // The sample's fills read in thousands of psi: the card does show grouped figures.
            QVERIFY2(grouped > 0, language);
        }
    }

    void cylinderSheetShowsTheChosenUnitsAndKeepsTheStoredLitres() {
        const ScopedUnits imperial(UnitSystem::imperial);
        const ostrakel::Cylinder start{ostrakel::Uuid::random(),
                                       ostrakel::Gas{0.21, 0.35},
                                       GasRole::bottom,
                                       11.1,
                                       206.8,
                                       true};
        std::optional<ostrakel::Cylinder> applied;
        const auto apply = [&applied](const ostrakel::Cylinder& c) { applied = c; };
        const QString size = QStringLiteral("plan.cylinderSheet.size");
        const QString cubicFeet =
            QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::gasVolume));
        // Free gas is water volume times fill pressure, turned into cubic feet. 11.1 L at 206.8
        // bar hold about 2295 L, or 81 cu ft.
        const auto freeGas = [](double litres, double bar) {
            return litres * bar / ostrakel::Units::litresPerCubicFoot;
        };

        // Untouched, the size reads in cubic feet of gas at the fill and goes back as stored.
        {
            CylinderEditSheet sheet(start, apply);
            QCOMPARE(unitOf(sheet, size), cubicFeet);
            // The limit of 1 leaves room for a figure shown as a whole number.
            QVERIFY(std::fabs(typedNumber(sheet, size + ".field") - freeGas(11.1, 206.8)) < 1);
            find<QPushButton>(sheet, QStringLiteral("plan.cylinderSheet.apply"))->click();
            QVERIFY(applied);
            // Reading the size back from a rounded 81 cu ft would give about 11.09 L, so this
            // holds only if an untouched field leaves the stored value alone.
            QCOMPARE(applied->volumeL, 11.1);
        }
        // A new fill names the same cylinder by its new free gas; the litres stay.
        {
            // Clears the result of the previous sheet, so the check after the click can't be met
            // by the old value.
            applied.reset();
            CylinderEditSheet sheet(start, apply);
            type(find<QLineEdit>(sheet, QStringLiteral("plan.cylinderSheet.pressure.field")),
                 QStringLiteral("1500"));
            // 1500 psi is about 103.4 bar, at which 11.1 L hold about 40.5 cu ft. The size field
            // has to move from 81 to that figure without being touched, while volumeL stays at
            // 11.1.
            const double bar = sheet.cylinder().startPressureBar;
            QVERIFY(std::fabs(bar - 1500 / ostrakel::Units::psiPerBar) < 0.5);
            QVERIFY(std::fabs(typedNumber(sheet, size + ".field") - freeGas(11.1, bar)) < 1);
            QCOMPARE(sheet.cylinder().volumeL, 11.1);
            find<QPushButton>(sheet, QStringLiteral("plan.cylinderSheet.apply"))->click();
            QVERIFY(applied && applied->volumeL == 11.1 && applied->startPressureBar == bar);
            // A typed size is cubic feet at that fill, stored as the litres that hold them.
            type(find<QLineEdit>(sheet, size + ".field"), QStringLiteral("40"));
            // At about 103.4 bar, 40 cu ft need roughly 10.95 L. Turning the stored litres back
            // into free gas checks this without repeating the sheet's own conversion.
            QVERIFY(std::fabs(freeGas(sheet.cylinder().volumeL, bar) - 40) < 0.01);
        }
        // Metric: litres of water, as before.
        {
            // Must come before the sheet is built, and takes over from the imperial setting of the
            // outer scope until this block ends.
            const ScopedUnits metric(UnitSystem::metric);
            CylinderEditSheet sheet(start, apply);
            QCOMPARE(unitOf(sheet, size), QString::fromStdString(ostrakel::I18n::text(98)));
            QCOMPARE(typedNumber(sheet, size + ".field"), 11.1);
        }
    }

    void aSetsSheetIsTitledByItsRowAndSizedPerCylinder() {
        // A double 12 filled to 3000 psi: its row reads "2 × 88 cu ft", while the sheet's size
        // read the set's whole 24 L as "175 cu ft" under a bare "Volume" and named nothing.
        // The sheet names the cylinder as the row does and types one cylinder of the set.
        struct Case {
            const char* name;
            UnitSystem units;
            const char* language;
            double litres;
            double shownEach;
            const char* setText;
        };
        // In the imperial double, 24 L at 3000 psi hold about 175 cu ft, so each half holds 87.6
        // and reads 88. The metric rows simply halve 24 L to 12. The single stays undivided at 81.
        const Case cases[] = {
            {"imperial double", UnitSystem::imperial, "en", 24, 88, "2 × 88 cu ft"},
            {"metric double", UnitSystem::metric, "en", 24, 12, "2 × 12 L"},
            {"metric double in Russian", UnitSystem::metric, "ru", 24, 12, "2 × 12 л"},
            {"imperial single", UnitSystem::imperial, "en", 11.1, 81, "81 cu ft"},
        };
        for (const Case& c : cases) {
            const ScopedUnits units(c.units);
            const ScopedLanguage language(c.language);
            const ostrakel::Cylinder start{ostrakel::Uuid::random(),
                                           ostrakel::Gas{0.18, 0.45},
                                           GasRole::bottom,
                                           c.litres,
                                           3000 / ostrakel::Units::psiPerBar,
                                           true};
            std::optional<ostrakel::Cylinder> applied;
            CylinderEditSheet sheet(start,
                                    [&applied](const ostrakel::Cylinder& e) { applied = e; });
            const QString size = QStringLiteral("plan.cylinderSheet.size");
            auto* title = find<QLabel>(sheet, QStringLiteral("plan.cylinderSheet.title"));
            QVERIFY2(title, c.name);
            const QString named = title->text();
            QVERIFY2(named.contains(QString::fromUtf8(c.setText)) &&
                         named.contains(q(ostrakel::PlanFormatter::gasFullName(start.gas))) &&
                         named.contains(q(ostrakel::I18n::text(1371))),
                     qPrintable(QString::fromLatin1(c.name) + ": " + named));
            // The row's own name of the set, word for word.
            QVERIFY2(named.contains(q(ostrakel::SetName::of(start))),
                     qPrintable(QString::fromLatin1(c.name) + ": " + named));
            QCOMPARE(typedNumber(sheet, size + ".field"), c.shownEach);
            // The limit of 20 only tells this table's 24 L doubles from its 11.1 L single. A new
            // row has to fall on the right side of it.
            const bool set = c.litres > 20;
            auto* field = find<QLineEdit>(sheet, size + ".field");
            QVERIFY2(field, c.name);
            // The accessible name differs between a set and a single cylinder, so a screen reader
            // user also learns which size the field takes.
            QCOMPARE(field->accessibleName(), q(ostrakel::I18n::text(set ? 29021 : 143)));
            // Untouched, the set goes back as it came.
            find<QPushButton>(sheet, QStringLiteral("plan.cylinderSheet.apply"))->click();
            // Doubling the rounded 88 cu ft would give about 24.09 L. Exact equality shows that
            // neither the halving nor the rounding reaches the stored volume.
            QVERIFY2(applied && applied->volumeL == c.litres, c.name);
            // The checks below expect twice the typed size, which does not hold for a single
            // cylinder.
            if (!set) {
                continue;
            }
            // A typed size is one cylinder's: the set holds two of it, and the title follows.
            type(find<QLineEdit>(sheet, size + ".field"), QStringLiteral("10"));
            const double bar = start.startPressureBar;
            // The typed 10 is in the shown unit: cubic feet at the fill in imperial, litres of
            // water in metric. The metric double therefore ends at 20 L.
            const double each =
                c.units == UnitSystem::imperial ? ostrakel::Units::cylinderLitres(10, bar) : 10.0;
            QVERIFY2(std::fabs(sheet.cylinder().volumeL - 2 * each) < 0.05,
                     qPrintable(QString::number(sheet.cylinder().volumeL)));
            // The label found before typing is read again, so the sheet must update it in place
            // and not replace it. The blank after 10 keeps "2 × 100" from matching.
            QVERIFY2(title->text().contains(QStringLiteral("2 × 10 ")), qPrintable(title->text()));
        }
    }

    void rebreatherFlowsReadWholeInANarrowPane() {
        // "куб. фт/мин" twice on one line is wider than the form at the smallest window.
        const ScopedLanguage russian("ru");
        // The folders are declared before the session built on them, so they are destroyed after
        // it.
        Folders folders;
        Session session(folders);
        // Units go in through the session's kits here, and before the section is built, so the
        // flow fields start out imperial.
        session->kits().setUnits(UnitSystem::imperial);
        session->setTech(PlanInput::sampleCCR());
        QWidget pane;
        pane.setFixedWidth(420);
        auto* column = new QVBoxLayout(&pane);
        auto* section = new RebreatherSection(*session.store, &pane);
        column->addWidget(section);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // One layout pass can post further layout events. Several rounds let the sizes settle
        // before they are measured.
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        for (const char* stem : {"plan.ccrO2Lpm", "plan.ccrDilLpm"}) {
            auto* unit = find<QLabel>(pane, QString::fromLatin1(stem) + QStringLiteral(".unit"));
            QVERIFY2(unit && unit->isVisible(), stem);
            // Makes sure the Russian per-minute unit is what gets measured. A shorter text would
            // pass the width check without proving anything.
            QVERIFY2(unit->text().contains(QStringLiteral("мин")), qPrintable(unit->text()));
            // Compares the width the text needs with the room inside the label. One pixel of slack
            // absorbs rounding in the font metrics.
            QVERIFY2(unit->fontMetrics().horizontalAdvance(unit->text()) <=
                         unit->contentsRect().width() + 1,
                     qPrintable(QStringLiteral("%1: %2 px for %3")
                                    .arg(QString::fromLatin1(stem))
                                    .arg(unit->contentsRect().width())
                                    .arg(unit->text())));
            // A label wide enough for its text can still stick out of the pane. Its own geometry
            // is relative to its parent, so it is mapped to pane coordinates first.
            const QRect placed(unit->mapTo(&pane, QPoint(0, 0)), unit->size());
            QVERIFY2(pane.rect().contains(placed), stem);
        }
    }

    void levelGasListNamesGasesInTheLanguage() {
        const ScopedLanguage russian("ru");
        Folders folders;
        Session session(folders);
        auto plan = PlanInput::sampleTech();
        plan.settings.mode = ostrakel::BreathingMode::oc;
        plan.cylinders = {
            {ostrakel::Uuid::random(), ostrakel::Gas{0.21, 0}, GasRole::bottom, 11.1, 200, true},
            {ostrakel::Uuid::random(), ostrakel::Gas{0.5, 0}, GasRole::deco, 11.1, 200, true}};
        // The sample's levels may refer to cylinders that the new list of two no longer has.
        // Pointing each at index 0 keeps the plan consistent.
        for (auto& level : plan.levels) {
            level.cylinderIndex = 0;
        }
        session->setTech(plan);
        LevelsSection levels(*session.store);
        auto* gases = find<QComboBox>(levels, QStringLiteral("plan.level.0.gas"));
        QVERIFY(gases);
        // One entry per cylinder, in the plan's order: air first, then the 50 % mix.
        QCOMPARE(gases->count(), 2);
        QCOMPARE(gases->itemText(0), QString::fromStdString(ostrakel::GasWords::shown("Air")));
        // The comparison above would also hold if the translation handed back the English word, so
        // this line requires a different one.
        QVERIFY(gases->itemText(0) != QStringLiteral("Air"));
        QCOMPARE(gases->itemText(1),
                 QString::fromStdString(ostrakel::GasWords::shown(plan.cylinders[1].gas.name())));
    }
};

TREVANOR_QT_MAIN(GasScreenTextsTest)
} // namespace trevanor::tests::gas_screen_texts_test
#include "gas_screen_texts_test.moc"
