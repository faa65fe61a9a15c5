// The planner, the rebreather planner, the gas set, the settings, the log editor and the classic
// sidebar at the window's minimum size, in every language and both unit systems: no one-line text
// is cut and no button is narrower than its words.
#include "trevanor/shell/main_window.hpp"

#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"

#include "ostrakel/docs/four_section_nav.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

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
                    session->changeLanguage(std::string(language.code));
                    session->setUnits(units);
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
                    session->addLogFromPlan(6.5);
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
};

TREVANOR_QT_MAIN(MinimumSizeTest)
} // namespace trevanor::tests::minimum_size_test
#include "minimum_size_test.moc"
