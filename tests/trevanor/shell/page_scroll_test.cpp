// A scrolled page's bar tells where the page stands: after the diver scrolls and the window is
// resized or the page's content changes, the handle and the content agree.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/shell/navigation.hpp"
#include "trevanor/state/store_trips.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/trips/trip_book.hpp"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <functional>

namespace trevanor::tests::page_scroll_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// The visible scroll area of the page that scrolls the most.
QScrollArea* pageScroll(MainWindow& window) {
    QScrollArea* found = nullptr;
    for (auto* area : window.currentPage()->findChildren<QScrollArea*>()) {
        if (area->isVisible() && area->widget() != nullptr &&
            (found == nullptr ||
             area->verticalScrollBar()->maximum() > found->verticalScrollBar()->maximum())) {
            found = area;
        }
    }
    return found;
}

/// The height the page's content takes at its width.
int contentHeight(const QWidget* page) {
    const QLayout* layout = page->layout();
    if (layout == nullptr) {
        return page->sizeHint().height();
    }
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(page->width())
                                       : layout->totalMinimumSize().height();
}

/// What is wrong between the bar, the page it scrolls and the page's content, or empty when
/// they agree.
QString disagreement(QScrollArea* area) {
    const QScrollBar* bar = area->verticalScrollBar();
    const QWidget* page = area->widget();
    const int view = area->viewport()->height();
    const int overflow = std::max(0, page->height() - view);
    QStringList wrong;
    if (bar->maximum() != overflow) {
        wrong << QStringLiteral("maximum %1 for %2 px below the view")
                     .arg(bar->maximum())
                     .arg(overflow);
    }
    // A page held taller than its content lets the handle run on over blank page.
    const int content = std::max(contentHeight(page), view);
    if (page->height() > content) {
        wrong << QStringLiteral("page %1 px tall for %2 px of content")
                     .arg(page->height())
                     .arg(content);
    }
    if (page->y() != -bar->value()) {
        wrong << QStringLiteral("value %1 with the page at %2").arg(bar->value()).arg(page->y());
    }
    if (bar->pageStep() != area->viewport()->height()) {
        wrong << QStringLiteral("page step %1 for a view %2 tall")
                     .arg(bar->pageStep())
                     .arg(area->viewport()->height());
    }
    return wrong.join(QStringLiteral("; "));
}

/// The pointer comes to rest on the page, low in the view, and the wheel turns there.
void turnWheel(QScrollArea* area, int notches) {
    QWidget* view = area->viewport();
    const QPoint at(view->width() / 2, view->height() * 3 / 4);
    QWidget* over = view->childAt(at);
    if (over == nullptr) {
        over = view;
    }
    QTest::mouseMove(over, over->mapFrom(view, at));
    // Made here, the wheel does not travel up from the row as the diver's does: it goes to
    // the view the row would hand it to.
    for (int i = 0; i < notches; ++i) {
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }
}

struct Case {
    const char* name;
    std::function<void(MainWindow&, Session&)> open;
};

} // namespace

class PageScrollTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void theBarFollowsThePageAfterAResize() {
        const Case cases[] = {
            {"more",
             [](MainWindow& window, Session&) {
                 window.navigate([](Navigation& nav) { nav.setPane(MacPane::more()); });
             }},
            {"trips",
             [](MainWindow& window, Session& session) {
                 for (int i = 0; i < 12; ++i) {
                     ostrakel::Trip trip;
                     trip.id = "t" + std::to_string(i);
                     trip.name = "Trip " + std::to_string(i);
                     trip.startDate = "2030-02-1" + std::to_string(i % 10);
                     trip.endDate = "2030-02-2" + std::to_string(i % 10);
                     session->trips().tripBook().upsert(trip);
                 }
                 window.navigate([](Navigation& nav) { nav.setSection(AppSection::trips); });
             }},
        };
        for (const auto& c : cases) {
            Folders folders;
            Session session(folders);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1200, 700);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            c.open(window, session);
            QScrollArea* area = nullptr;
            QTRY_VERIFY2((area = pageScroll(window)) != nullptr &&
                             area->verticalScrollBar()->maximum() > 0,
                         c.name);
            settleLayouts();
            turnWheel(area, 40);
            QTRY_VERIFY2(area->verticalScrollBar()->value() > 0, c.name);
            QTRY_VERIFY2(disagreement(area).isEmpty(),
                         qPrintable(QString::fromLatin1(c.name) + QStringLiteral(" scrolled: ") +
                                    disagreement(area)));
            for (const QSize size : {QSize(1400, 900), QSize(950, 620), QSize(1200, 700)}) {
                const int viewBefore = area->viewport()->height();
                window.resize(size);
                QTRY_VERIFY2(area->viewport()->height() != viewBefore, c.name);
                // What the new size set going (rows wrapping anew, and whatever holds the page
                // under the pointer) has run before the bar is read.
                settleLayouts();
                QVERIFY(timersFired(20));
                settleLayouts();
                QVERIFY2(disagreement(area).isEmpty(),
                         qPrintable(
                             QString::fromLatin1(c.name) +
                             QStringLiteral(" at %1 x %2: ").arg(size.width()).arg(size.height()) +
                             disagreement(area)));
            }
        }
    }
};

TREVANOR_QT_MAIN(PageScrollTest)
} // namespace trevanor::tests::page_scroll_test

#include "page_scroll_test.moc"
