// The planner, the rebreather planner, the gas set, the settings, the log editor and the classic
// sidebar at the window's minimum size, in every language and both unit systems: no one-line text
// is cut and no button is narrower than its words; the log editor stays inside the window.
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/dive_log_view.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_kits.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/launch_environment.hpp"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QSplitter>
#include <QtTest>

namespace trevanor::tests::minimum_size_test {

using trevanor::MainWindow;
using trevanor::tests::Folders;
using trevanor::tests::Session;

namespace {

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

/// The widest line of a plain text in `metrics`.
int widest(const QFontMetrics& metrics, const QString& text) {
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line));
    }
    return width;
}

/// A widget takes room on screen: it and each of its parents up to `root` are more than a line
/// of pixels in both directions (a card folded to nothing shows no text).
bool takesRoom(const QWidget* w, const QWidget* root) {
    for (; w && w != root; w = w->parentWidget()) {
        if (w->width() <= 1 || w->height() <= 1) {
            return false;
        }
    }
    return true;
}

/// The texts under `root` that do not fit their widget: a one-line label wider than its room, a
/// button narrower than its words and icon.
QStringList cutTexts(QWidget* root) {
    QStringList cut;
    for (auto* label : root->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisibleTo(root) || !takesRoom(label, root) || label->wordWrap() ||
            text.isEmpty() || Qt::mightBeRichText(text)) {
            continue;
        }
        if (widest(label->fontMetrics(), text) > label->contentsRect().width() + 1) {
            cut << QStringLiteral("%1 \"%2\" (%3 of %4 px)")
                       .arg(nameOf(label), text)
                       .arg(widest(label->fontMetrics(), text))
                       .arg(label->contentsRect().width());
        }
    }
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(root) || !takesRoom(button, root) || button->text().isEmpty()) {
            continue;
        }
        // The words and the icon beside them; frames and padding are the style's to squeeze.
        const int need = widest(button->fontMetrics(), button->text()) +
                         (button->icon().isNull() ? 0 : button->iconSize().width() + 4);
        if (need > button->contentsRect().width()) {
            cut << QStringLiteral("%1 \"%2\" (%3 of %4 px)")
                       .arg(nameOf(button), button->text())
                       .arg(need)
                       .arg(button->contentsRect().width());
        }
    }
    return cut;
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
}

QRect onScreen(const QWidget* w) {
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

/// The editor lies inside the window and below the log's toolbar, its Apply and Cancel in sight.
void fitsBelow(const QWidget& window, const QWidget& toolbar, const QDialog& editor,
               const QString& where) {
    const QRect inside = onScreen(&window);
    const QRect frame = editor.frameGeometry();
    const auto said = [&](const QString& what) {
        return QStringLiteral("%1: %2; editor %3,%4 %5x%6 in window %7,%8 %9x%10")
            .arg(where, what)
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(inside.x())
            .arg(inside.y())
            .arg(inside.width())
            .arg(inside.height())
            .toLocal8Bit();
    };
    QVERIFY2(inside.contains(frame), said(QStringLiteral("outside the window")).constData());
    QVERIFY2(frame.top() > onScreen(&toolbar).bottom(),
             said(QStringLiteral("over the toolbar")).constData());
    for (const char* name : {"log.save", "log.cancel"}) {
        const auto* button = editor.findChild<QAbstractButton*>(QLatin1String(name));
        QVERIFY2(button && button->isVisible(), name);
        QVERIFY2(onScreen(&editor).contains(onScreen(button)) && inside.contains(onScreen(button)),
                 said(QLatin1String(name)).constData());
    }
}

} // namespace

class MinimumSizeTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void everyScreenFitsTheSmallestWindowInEveryLanguage() {
        QStringList faults;
        for (const auto units : {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial})
            for (const auto& language : ostrakel::I18n::languages) {
                const QString code =
                    QString::fromUtf8(language.code.data(), qsizetype(language.code.size()));
                for (const char* section : {"tech", "ccr", "gasset", "settings", "classic"}) {
                    const bool classic = std::string_view(section) == "classic";
                    Folders folders;
                    Session session(folders);
                    session->kits().changeLanguage(std::string(language.code));
                    session->kits().setUnits(units);
                    // The classic sidebar lists every pane by its full name.
                    session->defaults().setBool(ostrakel::FourSectionNav::defaultsKey, !classic);
                    MainWindow window({.store = *session.store,
                                       .env = {{"TREVANOR_SECTION", classic ? "tech" : section}},
                                       .isolated = true});
                    window.resize(window.minimumSize());
                    window.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&window));
                    QVERIFY(session.settled());
                    settle();
                    QCOMPARE(window.size(), window.minimumSize());
                    if (classic) {
                        // The sidebar drawn in as far as the splitter lets it go.
                        auto* split = window.findChild<QSplitter*>();
                        QVERIFY(split);
                        split->setSizes({0, window.width()});
                        settle();
                    }
                    for (const QString& text : cutTexts(&window)) {
                        faults << QStringLiteral("%1 %2 %3: %4")
                                      .arg(code, QLatin1String(ostrakel::toString(units).data()),
                                           QLatin1String(section), text);
                    }
                    if (std::string_view(section) != "tech") {
                        continue;
                    }
                    // The log editor opens from the plan, over the window.
                    session->diveLog().addLogFromPlan(6.5);
                    settle();
                    QDialog* editor = window.logEditor();
                    QVERIFY(editor);
                    editor->resize(editor->minimumSizeHint().expandedTo(editor->minimumSize()));
                    settle();
                    for (const QString& text : cutTexts(editor)) {
                        faults << QStringLiteral("%1 %2 log editor: %3")
                                      .arg(code, QLatin1String(ostrakel::toString(units).data()),
                                           text);
                    }
                    editor->reject();
                }
            }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void theLogEditorFitsBelowTheLogToolbar() {
        // A new dive from the log pane and from the log section under today's plan, and a logged
        // one opened again; at the smallest window, and at a small screen's.
        struct Road {
            const char* name;
            const char* section;
            bool isNew;
        };
        const Road roads[] = {
            {"pane new", "", true}, {"pane edit", "", false}, {"section new", "log", true}};
        for (const bool smallest : {true, false})
            for (const Road& road : roads) {
                const QString where = QStringLiteral("%1 %2").arg(
                    smallest ? QStringLiteral("smallest") : QStringLiteral("1024x700"),
                    QLatin1String(road.name));
                Folders folders;
                Session session(folders);
                const bool section = *road.section != '\0';
                ostrakel::LaunchEnvironment env;
                if (section) {
                    env = {{"TREVANOR_SECTION", road.section}};
                }
                MainWindow window({.store = *session.store, .env = env, .isolated = true});
                window.resize(smallest ? window.minimumSize() : QSize(1024, 700));
                window.show();
                QVERIFY(QTest::qWaitForWindowExposed(&window));
                QVERIFY(session.settled());
                if (!section) {
                    window.findChild<QAbstractButton*>("side.log")->click();
                }
                settle();
                auto* log = window.currentPage()->findChild<trevanor::DiveLogView*>();
                if (log == nullptr) {
                    log = qobject_cast<trevanor::DiveLogView*>(window.currentPage());
                }
                QVERIFY2(log && log->toolbar() && log->toolbar()->isVisible(), qPrintable(where));
                QCOMPARE(log == window.currentPage(), !section);
                QDialog* editor = nullptr;
                if (road.isNew) {
                    log->findChild<QAbstractButton*>("log.new")->click();
                    QTRY_VERIFY((editor = window.logEditor()) && editor->isVisible());
                } else {
                    log->edit(ostrakel::DiveLogEntry{});
                    QTRY_VERIFY((editor = log->editor()) && editor->isVisible());
                }
                settle();
                fitsBelow(window, *log->toolbar(), *editor, where);
                if (QTest::currentTestFailed()) {
                    return;
                }
                // The window made smaller under the open editor takes it along.
                if (!smallest) {
                    window.resize(window.minimumSize());
                    QTRY_COMPARE(window.size(), window.minimumSize());
                    settle();
                    fitsBelow(window, *log->toolbar(), *editor, where + QStringLiteral(" shrunk"));
                    if (QTest::currentTestFailed()) {
                        return;
                    }
                }
                editor->reject();
            }
    }
};

TREVANOR_QT_MAIN(MinimumSizeTest)
} // namespace trevanor::tests::minimum_size_test
#include "minimum_size_test.moc"
