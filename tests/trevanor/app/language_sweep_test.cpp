// Every screen family speaks the chosen language: after a switch no English catalogue text is
// left on screen, and at the window's smallest size no text is cut off.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/state/store_kits.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QSet>

namespace trevanor::tests::language_sweep_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// The English catalogue texts that read differently in `language` and stand alone (no
/// placeholder to fill): any of them on a screen in that language was left untranslated.
QSet<QString> englishOnly(const std::string& language) {
    QSet<QString> out;
    const auto& english = ostrakel::I18n::catalog("en");
    const auto& other = ostrakel::I18n::catalog(language);
    for (std::size_t id = 0; id < english.size() && id < other.size(); ++id) {
        const auto& en = english[id];
        if (en.empty() || en == other[id] || en.find('{') != std::string::npos) {
            continue;
        }
        // A word of three letters at least: codes and units are the same in every language.
        int letters = 0;
        int run = 0;
        for (const char ch : en) {
            run = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ? run + 1 : 0;
            letters = std::max(letters, run);
        }
        if (letters >= 3) {
            out.insert(QString::fromStdString(en));
        }
    }
    return out;
}

/// A text of one line that needs more room than its widget has.
bool clipped(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->wordWrap() || label->text().contains(QLatin1Char('\n')) ||
            label->textFormat() == Qt::RichText || !label->pixmap().isNull()) {
            return false;
        }
        return label->fontMetrics().horizontalAdvance(label->text()) >
               label->contentsRect().width() + 1;
    }
    // A sign ("+", "−", "✕") on a button sized to it is a symbol, not a text to cut.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text().size() > 2 && button->sizeHint().width() > button->width() + 1;
    }
    return false;
}

} // namespace

class LanguageSweepTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        ostrakel::I18n::setLanguage("en");
    }

    void afterASwitchEveryFamilySpeaksTheLanguage() {
        for (const std::string language : {"ru"}) {
            const auto english = englishOnly(language);
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage("en");
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1400, 950);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // The switch happens with the window open, as the diver makes it.
            session->kits().changeLanguage(language);
            QStringList left;
            for (const auto& family : screenFamilies()) {
                openFamily(window, family);
                QVERIFY(session.settled());
                for (const auto& shown : shownTexts(window.currentPage())) {
                    if (english.contains(shown.text.trimmed())) {
                        left << where(family, shown);
                    }
                }
            }
            QVERIFY2(left.isEmpty(), qPrintable(QString::fromStdString(language) +
                                                QStringLiteral(":\n") + left.join('\n')));
        }
    }

    void nothingIsCutOffAtTheSmallestWindow() {
        for (const std::string language : {"ru"}) {
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
            QStringList cut;
            for (const auto& family : screenFamilies()) {
                openFamily(window, family);
                QVERIFY(session.settled());
                for (auto* widget : window.currentPage()->findChildren<QWidget*>()) {
                    if (widget->isVisible() && clipped(widget)) {
                        cut << QString::fromLatin1(family.name) + QStringLiteral(" / ") +
                                   widget->objectName() + QStringLiteral(": ") +
                                   (qobject_cast<QLabel*>(widget)
                                        ? qobject_cast<QLabel*>(widget)->text()
                                        : qobject_cast<QAbstractButton*>(widget)->text());
                    }
                }
            }
            QVERIFY2(cut.isEmpty(), qPrintable(QString::fromStdString(language) +
                                               QStringLiteral(":\n") + cut.join('\n')));
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::language_sweep_test::LanguageSweepTest)

} // namespace trevanor::tests::language_sweep_test

#include "language_sweep_test.moc"
