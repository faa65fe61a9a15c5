// The cave route and check steps in a small window: every control can be scrolled into view
// and no text is cut.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_path_body.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "ostrakel/text/i18n.hpp"
#include "tests/support/scoped_globals.hpp"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

namespace trevanor::tests::vizu_route_small_window_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

void settleLayouts() {
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

QString named(const QWidget* widget) {
    QString out = widget->objectName() + QStringLiteral(" (") +
                  QString::fromLatin1(widget->metaObject()->className()) + QStringLiteral(")");

    return out;
}

bool isControl(const QWidget* widget) {
    // A point's hit area on a drawing may overhang the drawing's edge: the drawing is what the
    // diver aims at, and it is reached with the page.
    if (widget->parentWidget() != nullptr &&
        widget->parentWidget()->objectName().startsWith(QStringLiteral("vizu.canvas."))) {
        return false;
    }
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

/// Scrolls every scroll area around `widget` to it, the innermost first, and tells whether it
/// then shows whole: no widget that holds it, up to the window, cuts any of it. The whole
/// widget is scrolled to, not only its text cursor as `ensureWidgetVisible` does for a field.
bool scrolledIntoView(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up);
            area && area->widget() != nullptr && area->widget()->isAncestorOf(widget)) {
            area->ensureWidgetVisible(widget, 0, 0);
            const QRect placed(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
            area->ensureVisible(placed.center().x(), placed.center().y(), placed.width() / 2 + 1,
                                placed.height() / 2 + 1);
        }
    }
    settleLayouts();
    QWidget* window = widget->window();
    const QRect placed(widget->mapTo(window, QPoint(0, 0)), widget->size());
    for (QWidget* up = widget->parentWidget(); up != nullptr && up != window;
         up = up->parentWidget()) {
        if (!QRect(up->mapTo(window, QPoint(0, 0)), up->size()).contains(placed)) {
            return false;
        }
    }
    return window->rect().contains(placed);
}

/// Why the text of `widget` is cut at the size it has, or nothing.
QString cut(QWidget* widget) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A sign on a button sized to it is a symbol, not a text.
        if (button->text().size() <= 2) {
            return {};
        }
        if (button->sizeHint().width() > button->width() + 1) {
            return QStringLiteral("wider than its button");
        }
        if (button->sizeHint().height() > button->height() + 1) {
            return QStringLiteral("higher than its button");
        }
        return {};
    }
    auto* label = qobject_cast<QLabel*>(widget);
    if (label == nullptr || label->text().trimmed().isEmpty() || !label->pixmap().isNull()) {
        return {};
    }
    if (label->wordWrap()) {
        if (label->heightForWidth(label->width()) > label->height() + 1) {
            return QStringLiteral("needs %1 px of height, has %2")
                .arg(label->heightForWidth(label->width()))
                .arg(label->height());
        }
        return {};
    }
    if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) {
        return {};
    }
    int widest = 0;
    for (const auto& line : label->text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    if (widest > label->contentsRect().width() + 1) {
        return QStringLiteral("wider than its label");
    }
    return {};
}

/// What cannot be reached or read whole under `root`: controls that no scrolling brings whole
/// into view, texts cut by their own size, and texts past the side of a scroll area that cannot
/// scroll sideways.
QStringList faults(QWidget* root, const QString& where) {
    QStringList out;
    std::vector<QPointer<QWidget>> shown;
    for (auto* widget : root->findChildren<QWidget*>()) {
        if (widget->isVisible()) {
            shown.emplace_back(widget);
        }
    }
    for (const auto& widget : shown) {
        if (!widget || !widget->isVisible()) {
            continue;
        }
        const QString name = where + QStringLiteral(" / ") + named(widget);
        if (isControl(widget) && widget->isEnabled() && !scrolledIntoView(widget)) {
            QString rects;
            for (QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
                const QRect r(up->mapTo(up->window(), QPoint(0, 0)), up->size());
                if (auto* a = qobject_cast<QAbstractScrollArea*>(up)) {
                    rects += QStringLiteral(" %5[%1,%2 %3x%4] v%6/%7 vp%8")
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height())
                                 .arg(up->objectName())
                                 .arg(a->verticalScrollBar()->value())
                                 .arg(a->verticalScrollBar()->maximum())
                                 .arg(a->viewport()->height());
                } else if (up == widget) {
                    rects += QStringLiteral(" [%1,%2 %3x%4]")
                                 .arg(r.x())
                                 .arg(r.y())
                                 .arg(r.width())
                                 .arg(r.height());
                }
            }
            out << name + QStringLiteral(": cannot be scrolled into view") + rects;
        }
        if (const QString why = cut(widget); !why.isEmpty()) {
            out << name + QStringLiteral(": ") + why;
        }
        for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            if (area == nullptr || up != area->viewport()) {
                continue;
            }
            const QRect placed(widget->mapTo(up, QPoint(0, 0)), widget->size());
            const bool sideways = area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                                  area->horizontalScrollBar()->maximum() > 0;
            if (!sideways && placed.right() >= up->width() + 1) {
                out << name + QStringLiteral(": past the side of ") + named(area);
            }
            break;
        }
    }
    return out;
}

/// The faults that stay: a page still taking in a late result is looked at again until it
/// stands, and only what is still wrong then counts.
QStringList lastingFaults(const std::function<QWidget*()>& root, const QString& where) {
    QStringList out;
    waitUntil(
        [&] {
            settleLayouts();
            QWidget* now = root();
            out = now != nullptr ? faults(now, where)
                                 : QStringList{where + QStringLiteral(": not on screen")};
            return out.isEmpty();
        },
        workBoundMs);
    return out;
}

/// The technical planner's cave wizard in the main window, at `size`, on `step`.
struct Planner {
    Folders folders;
    Session session{folders};
    MainWindow window{{.store = *session.store, .env = {}, .isolated = true}};

    bool open(QSize size, Step step) {
        auto plan = boardSample().input;
        plan.id = ostrakel::Uuid::random();
        session->setTech(plan);
        if (!session.settled()) {
            return false;
        }
        window.resize(size);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            return false;
        }
        window.navigate([](Navigation& nav) { nav.setSection(AppSection::ocTech); });
        if (!QTest::qWaitFor([&] { return host() != nullptr && host()->isVisible(); },
                             workBoundMs)) {
            return false;
        }
        host()->setStep(step);
        return session.settled();
    }
    VizuWizardHost* host() const {
        auto* view = window.findChild<TechPlannerView*>();
        return view != nullptr ? view->wizardHost() : nullptr;
    }
    template <class T = QWidget> T* shown(const char* name) const {
        auto* widget = window.findChild<T*>(QString::fromLatin1(name));
        return widget != nullptr && widget->isVisible() ? widget : nullptr;
    }
    QWidget* page() const { return shown("vizu.pageScroll"); }
};

} // namespace

class VizuRouteSmallWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void everyControlOfTheRouteStepCanBeScrolledToAndReadWhole() {
        struct Case {
            const char* language;
            QSize size;
        };
        const Case cases[] = {
            {"en", {1200, 760}},
            {"ru", {1200, 760}},
            {"en", {1600, 1000}},
        };
        for (const Case& c : cases) {
            const ostrakel::tests::ScopedLanguage language(c.language);
            Planner planner;
            QVERIFY(planner.open(c.size, Step::path));
            QTRY_VERIFY(planner.shown("vizu.pathBody") && planner.shown("vizu.board"));
            const QString where = QStringLiteral("%1 %2x%3")
                                      .arg(QLatin1String(c.language))
                                      .arg(c.size.width())
                                      .arg(c.size.height());
            QStringList found;
            settleLayouts();
            const auto page = [&planner] { return planner.page(); };
            found << lastingFaults(page, where + QStringLiteral(" map"));

            // A point chosen on the map: its menu comes under the drawing.
            auto* point = planner.shown<QAbstractButton>("vizu.point.2");
            QVERIFY2(point, qPrintable(where));
            point->click();
            QTRY_VERIFY2(planner.shown("vizu.pointMenu"), qPrintable(where));
            settleLayouts();
            found << lastingFaults(page, where + QStringLiteral(" point menu"));

            // The point list, then grown by a point: its depth is asked for over the list.
            planner.shown<QAbstractButton>("vizu.listToggle")->click();
            QTRY_VERIFY2(planner.shown("vizu.pointList"), qPrintable(where));
            settleLayouts();
            found << lastingFaults(page, where + QStringLiteral(" point list"));
            QTRY_VERIFY2(planner.shown<QAbstractButton>("vizu.pt.add.0"), qPrintable(where));
            const auto before = planner.session->tech().vizu->points.size();
            planner.shown<QAbstractButton>("vizu.pt.add.0")->click();
            QTRY_VERIFY2(planner.session->tech().vizu->points.size() == before + 1,
                         qPrintable(where));
            QVERIFY(planner.session.settled());
            QTRY_VERIFY2(planner.shown("vizu.path.repair.list"), qPrintable(where));
            settleLayouts();
            found << lastingFaults(page, where + QStringLiteral(" a point without depth"));
            QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        }
    }

    void theCheckStepsScheduleFitsItsCard() {
        for (const char* language : {"en", "ru"}) {
            const ostrakel::tests::ScopedLanguage scoped(language);
            Planner planner;
            QVERIFY(planner.open({1200, 760}, Step::check));
            QTRY_VERIFY2(planner.shown("vizu.check"), language);
            QVERIFY(planner.session.settled());
            settleLayouts();
            const QStringList found = lastingFaults(
                [&planner] { return planner.shown("vizu.check"); }, QString::fromLatin1(language));
            QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
            // Each line of the schedule can be read to its end: a line longer than the card
            // wraps in it, with no sideways bar, and the card is as tall as the wrapped lines.
            if (auto* schedule = planner.shown<QLabel>("line.deco.schedule")) {
                auto* area = planner.shown<QScrollArea>("line.deco.scroll");
                QVERIFY(area);
                QVERIFY2(!area->horizontalScrollBar()->isVisible(), language);
                QVERIFY2(schedule->width() <= area->viewport()->width(), language);
                for (const auto& line : schedule->text().split(QLatin1Char('\n'))) {
                    QVERIFY2(
                        schedule->fontMetrics()
                                .boundingRect(QRect(0, 0, schedule->width(), 10000),
                                              Qt::TextWordWrap, line)
                                .width() <= schedule->width(),
                        qPrintable(QString::fromLatin1(language) + QStringLiteral(": ") + line));
                }
                QVERIFY2(area->viewport()->height() >= schedule->heightForWidth(schedule->width()),
                         qPrintable(QStringLiteral("%1: %2 high for %3 of %4 wide")
                                        .arg(QLatin1String(language))
                                        .arg(area->viewport()->height())
                                        .arg(schedule->heightForWidth(schedule->width()))
                                        .arg(schedule->width())));
            }
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::vizu_route_small_window_test::VizuRouteSmallWindowTest)

} // namespace trevanor::tests::vizu_route_small_window_test

#include "vizu_route_small_window_test.moc"
