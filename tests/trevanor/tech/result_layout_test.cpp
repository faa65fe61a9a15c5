// The technical planner screen in every language and unit system: the result pane in a short
// window, the schedule's column titles, and the plan form's width.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/controls/fit_scroll_area.hpp"
#include "trevanor/controls/severity_line.hpp"
#include "trevanor/controls/warnings_view.hpp"
#include "trevanor/planner/results/calculated_view.hpp"
#include "trevanor/planner/results/contingency_view.hpp"
#include "trevanor/planner/results/result_tab.hpp"
#include "trevanor/planner/results/runtime_table.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_editor.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/tech_results.hpp"

#include "../state/store_fixture.hpp"

#include "ostrakel/cave/edit/vizu_mode.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>

namespace trevanor::tests::result_layout_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::PlanInput;
using ostrakel::UnitSystem;

namespace {

const char* unitName(UnitSystem units) {
    return units == UnitSystem::imperial ? "imperial" : "metric";
}

/// Deep on air with small cylinders and a long bottom: density, narcosis, oxygen and gas
/// warnings at once.
PlanInput manyWarnings() {
    auto plan = PlanInput::sampleTech();
    // Air at 75 m is breathed at about 8.5 bar, which gives a ppO2 near 0.21 × 8.5 = 1.8, and 3 L
    // cylinders hold little gas for 40 minutes there.
    for (auto& cylinder : plan.cylinders) {
        cylinder.gas = ostrakel::Gas{0.21, 0};
        cylinder.volumeL = 3;
    }
    for (auto& level : plan.levels) {
        level.depthM = 75;
        level.durationMin = 40;
    }
    return plan;
}

/// The deepest shown widgets that need more than `limit` points of width: the rows to look at
/// when the form grows.
QString widest(QWidget* root, int limit) {
    QStringList found;
    for (auto* widget : root->findChildren<QWidget*>()) {
        // isVisibleTo(root) asks whether the widget would show along with the root, so a section
        // hidden inside the form is passed over even though it still has a size hint.
        if (!widget->isVisibleTo(root) || widget->minimumSizeHint().width() <= limit) {
            continue;
        }
        // A container is often wide just because of something inside it. When a shown direct child
        // is over the limit too, this widget is skipped, since the child gets its own turn in the
        // outer loop. What remains is where the width arises, such as a row of three 200-point
        // children under a limit of 500.
        bool deeper = false;
        for (auto* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            deeper =
                deeper || (child->isVisibleTo(root) && child->minimumSizeHint().width() > limit);
        }
        if (!deeper) {
            QStringList parts;
            // No single child explains the width here, so every shown child is listed with its own
            // minimum width, and labels with the first 40 characters of their text.
            for (auto* child :
                 widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (child->isVisibleTo(root)) {
                    auto* text = qobject_cast<QLabel*>(child);
                    parts << QString("\n    %1 %2 %3 %4")
                                 .arg(child->metaObject()->className(), child->objectName())
                                 .arg(child->minimumSizeHint().width())
                                 .arg(text ? text->text().left(40) : QString());
                }
            }
            found << QString("\n  %1 %2 %3 [%4]")
                         .arg(widget->metaObject()->className(), widget->objectName())
                         .arg(widget->minimumSizeHint().width())
                         .arg(parts.join(", "));
        }
    }
    return found.join("; ");
}

} // namespace

// The tests measure laid-out widgets: a plan is calculated, a pane is shown at a set size, and its
// heights, widths and overlaps are then compared with what the texts need. Where languages and
// units are looped over, they are changed through the store's kits, and the failure text names the
// combination, as one assertion stands for many runs.
class ResultLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void shortWindowKeepsEveryWarningWholeAndTheTabs() {
        Folders folders;
        Session session(folders);
        // Without the weighting card: a tall window then holds the whole upper part.
        session.defaults->setBool(ostrakel::Cylinders::gateKey, false);
        session->setTech(manyWarnings());
        QVERIFY(session.settled());
        // With only a few warnings the upper part might fit a short window anyway, and the height
        // checks below would show little.
        QVERIFY2(session->plans().result().warnings.size() >= 6,
                 qPrintable(QString::number(session->plans().result().warnings.size())));
        for (const int height : {420, 600, 1400}) {
            // Inside a window that is too short for it, as in the planner screen: a pane of its
            // own would grow to its minimum height.
            QWidget window;
            window.resize(560, height);
            TechResults pane(*session.store, &window);
            pane.setGeometry(0, 0, 560, height);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCoreApplication::processEvents();
            const auto lines = pane.findChild<WarningsView*>("techResults.warnings")
                                   ->findChildren<SeverityLine*>();
            QVERIFY(lines.size() >= 6);
            for (auto* line : lines) {
                for (auto* text : line->findChildren<QLabel*>()) {
                    // The height a wrapping label needs depends on the width it was given. With
                    // less than heightForWidth() its last lines are cut off.
                    if (text->wordWrap()) {
                        QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                                 qPrintable(QString("%1 px: %2").arg(height).arg(line->text())));
                    }
                }
                // The whole line is measured as well, since labels of the right height can still
                // be clipped by a row that is too low for them.
                QVERIFY2(line->height() >= line->heightForWidth(line->width()),
                         qPrintable(QString("%1 px: %2").arg(height).arg(line->text())));
            }
            auto* tabs = pane.tabBar();
            // The tab bar's own coordinates start at its own corner, so its rectangle is mapped
            // into the pane before the two are compared.
            const QRect shownTabs(tabs->mapTo(&pane, QPoint(0, 0)), tabs->size());
            QVERIFY2(pane.rect().contains(shownTabs), qPrintable(QString::number(height)));
            // Lying inside the pane is not enough: a tab bar squeezed to a few pixels would pass
            // that check too.
            QVERIFY(tabs->height() >= tabs->sizeHint().height());
            // A tall window shows the upper part whole, without a scroll bar.
            if (height == 1400) {
                QVERIFY(!pane.upperPart()->verticalScrollBar()->isVisible());
            }
        }
    }

    void scheduleColumnsFitTheirTitlesInEveryLanguageAndUnit() {
        Folders folders;
        Session session(folders);
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session.settled());
        for (const auto units : ostrakel::allUnitSystems) {
            session->kits().setUnits(units);
            for (const auto& language : ostrakel::I18n::languages) {
                session->kits().changeLanguage(std::string(language.code));
                QVERIFY(session.settled());
                // A new table for each combination, so its titles and column widths are made under
                // the language and units just set.
                RuntimeTable table(*session.store, false);
                table.resize(700, 600);
                table.show();
                table.setResult(session->plans().result());
                auto* grid = table.table();
                auto* header = grid->horizontalHeader();
                // The style keeps this margin on either side of a title, which is why it counts
                // twice below.
                const int margin =
                    header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
                const QFontMetrics titleMetrics(header->font());
                for (int c = 0; c < grid->columnCount(); ++c) {
                    const QString title = grid->horizontalHeaderItem(c)->text();
                    const QString where =
                        QString("%1 %2 column %3 \"%4\"")
                            .arg(QString::fromUtf8(language.code.data(),
                                                   qsizetype(language.code.size())))
                            .arg(unitName(units))
                            .arg(c)
                            .arg(title);
                    // The title has to fit with both margins: one 60 px wide with a margin of 4
                    // needs a column of at least 68. The width is measured in the header's font,
                    // while the cells below use each item's own.
                    QVERIFY2(titleMetrics.horizontalAdvance(title) + 2 * margin <=
                                 grid->columnWidth(c),
                             qPrintable(where));
                    for (int r = 0; r < grid->rowCount(); ++r) {
                        // A cell may have no item, and where a cell widget lies over it the item's
                        // text is not what the reader sees, so both kinds are passed over.
                        if (const auto* item = grid->item(r, c); item && !grid->cellWidget(r, c)) {
                            QVERIFY2(QFontMetrics(item->font()).horizontalAdvance(item->text()) <=
                                         grid->columnWidth(c),
                                     qPrintable(where + " row " + item->text()));
                        }
                    }
                }
            }
        }
    }

    void reserveGridCellsShowBothLinesWholeInEveryLanguage() {
        Folders folders;
        Session session(folders);
        session->setTech(PlanInput::sampleTech());
        QVERIFY(session.settled());
        for (const auto& language : ostrakel::I18n::languages) {
            const QString code =
                QString::fromUtf8(language.code.data(), qsizetype(language.code.size()));
            session->kits().changeLanguage(std::string(language.code));
            QVERIFY(session.settled());
            TechResults pane(*session.store);
            pane.resize(900, 900);
            pane.show();
            QVERIFY(QTest::qWaitForWindowExposed(&pane));
            // The tab is chosen first and the cells are looked for only once its view reports
            // ready.
            pane.setTab(ResultTab::contingency);
            auto* view = pane.contingencyView();
            QVERIFY2(waitUntil([&] { return view->state() == CalculatedView::State::ready; }),
                     qPrintable(code));
            // The dots are escaped and both ends anchored, so names such as
            // `contingencyView.cell.0.2` match and a longer name built on one of them does not.
            const auto cells = view->findChildren<QFrame*>(
                QRegularExpression(QStringLiteral("^contingencyView\\.cell\\.\\d+\\.\\d+$")));
            QVERIFY2(!cells.isEmpty(), qPrintable(code));
            // Geometry is read from here on, so pending layout work has to be finished first.
            settleLayouts();
            int seconds = 0;
            for (auto* cell : cells) {
                const auto lines = cell->findChildren<QLabel*>();
                for (auto* line : lines) {
                    const QString where = QString("%1 %2 \"%3\" in %4x%5")
                                              .arg(code, cell->objectName(), line->text())
                                              .arg(line->width())
                                              .arg(line->height());
                    // Top-aligned: centred in a rect as tall as a widget may be, the height
                    // is rounded at a float's precision and comes out a pixel too tall.
                    const QRect needed = line->fontMetrics().boundingRect(
                        QRect(0, 0, line->width(), QWIDGETSIZE_MAX),
                        Qt::AlignHCenter | Qt::AlignTop | (line->wordWrap() ? Qt::TextWordWrap : 0),
                        line->text());
                    // contentsRect() is the room left inside the label's margins, so a label that
                    // is large enough as a widget can still fail here.
                    QVERIFY2(needed.width() <= line->contentsRect().width(), qPrintable(where));
                    QVERIFY2(needed.height() <= line->contentsRect().height(), qPrintable(where));
                    // A child's geometry is given in its parent's coordinates, the same ones
                    // cell->rect() uses when the label sits directly in the cell.
                    QVERIFY2(cell->rect().contains(line->geometry()), qPrintable(where));
                    for (auto* other : lines) {
                        // Each label takes its turn as `line`, so every pair is compared; the
                        // first condition lets a label pass against itself.
                        QVERIFY2(other == line || !other->geometry().intersects(line->geometry()),
                                 qPrintable(where + " overlaps \"" + other->text() + "\""));
                    }
                }
                // Counts the cells that hold more than one label. Without any, the overlap check
                // would have had nothing to compare, so the test asks for at least one in each
                // language.
                seconds += lines.size() > 1 ? 1 : 0;
            }
            QVERIFY2(seconds > 0, qPrintable(code));
        }
        // The language belongs to the process, so English is put back for whatever runs next.
        session->kits().changeLanguage("en");
    }

    void planFormKeepsItsWidthForEverySample() {
        struct Sample {
            const char* name;
            PlanInput plan;
        };
        // Open circuit and rebreather, each with and without a cave route, as these change which
        // sections the form holds.
        const Sample samples[] = {
            {"open circuit", PlanInput::sampleTech()},
            {"rebreather", PlanInput::sampleCCR()},
            {"cave", ostrakel::VizuEdit::enable(PlanInput::sampleTech())},
            {"rebreather cave", ostrakel::VizuEdit::enable(PlanInput::sampleCCR())},
        };
        Folders folders;
        Session session(folders);
        TechPlannerView view(*session.store);
        view.resize(1360, 880);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* form = view.findChild<QScrollArea*>("plan.formScroll");
        QVERIFY(form);
        // Failures are collected and judged at the end, so one run reports every combination of
        // plan, units and language that is too wide, not just the first.
        QStringList failures;
        for (const auto& sample : samples) {
            session->setTech(sample.plan);
            for (const auto units : ostrakel::allUnitSystems) {
                session->kits().setUnits(units);
                // English comes last, so it is the language the process is left in.
                for (const char* language : {"de", "es", "ru", "en"}) {
                    session->kits().changeLanguage(language);
                    QVERIFY(session.settled());
                    // Widgets replaced by the new plan, units or language may still be waiting for
                    // deletion and would add to the form's minimum width. processEvents() alone
                    // need not delete them, so their events are sent by type.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QCoreApplication::processEvents();
                    // A resize to the size the view already has does nothing. One pixel more and
                    // back makes the layout run again with the new texts.
                    view.resize(1361, 880);
                    view.resize(1360, 880);
                    QCoreApplication::processEvents();
                    // The scroll bar takes its room from the same column, so its width is added:
                    // with a bar of 14 px, contents that need more than 546 px are reported.
                    const int needed = form->widget()->minimumSizeHint().width() +
                                       form->verticalScrollBar()->sizeHint().width();
                    // The second condition catches a pane that has already been stretched past its
                    // column, whatever its contents ask for.
                    if (needed > 560 || form->width() > 560) {
                        // The search uses 500 and not 560, because the row at fault is narrower
                        // than the form by the margins around it.
                        failures << QString("%1 %2 %3 needs %4: %5")
                                        .arg(sample.name, language, unitName(units))
                                        .arg(needed)
                                        .arg(widest(form->widget(), 500));
                    }
                }
            }
        }
        for (const auto& failure : failures) {
            // noquote() keeps the line breaks that widest() writes; a quoted QString would show
            // them as escapes on one long line.
            qInfo().noquote() << failure;
        }
        QVERIFY(failures.isEmpty());
    }
};

TREVANOR_QT_MAIN(ResultLayoutTest)
} // namespace trevanor::tests::result_layout_test
#include "result_layout_test.moc"
