// Every cave screen in each of the six languages: no raw text key and no catalogue text left in
// English on screen.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/tech/tech_planner_view.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"

#include "tests/trevanor/state/store_fixture.hpp"

#include "ostrakel/cave/demo/vizu_max_demo.hpp"
#include "ostrakel/text/i18n.hpp"
#include "tests/support/checkout_paths.hpp"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

namespace trevanor::tests::vizu_languages_test {

using namespace trevanor;
using namespace trevanor::tests;
using ostrakel::VizuSteps::Step;

namespace {

/// Every text a person can read in the visible widgets under `root`.
void visibleTexts(QWidget* root, QStringList& out) {
    // Asks about the widget's own window, not about the screen: a widget that is hidden, or sits
    // in a hidden parent, is left out, while one inside a window that is not shown at the moment
    // still counts.
    const auto visible = [](const QWidget* w) { return w->isVisibleTo(w->window()); };
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        if (!visible(w)) {
            continue;
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            out << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            out << button->text();
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            out << box->title();
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            out << edit->placeholderText();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // All the choices, not just the current one: an entry left in English shows as soon as
            // the list is opened.
            for (int i = 0; i < combo->count(); ++i) {
                out << combo->itemText(i);
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                out << tabs->tabText(i);
            }
        }
        // Apart from the chain above, because a window can be of any of those classes and has its
        // title as well.
        if (w->isWindow() && !w->windowTitle().isEmpty()) {
            out << w->windowTitle();
        }
    }
}

/// English texts of the keyed tables and the catalogue that the other languages word
/// differently: seen in another language, they were never translated on the way to the screen.
struct English {
    QSet<QString> texts;

    // Braces rule out templates: a text such as "Depth {0} m" reaches the screen with the gap
    // filled in, so an exact comparison would not find it. "Add diver" has nine characters and a
    // space and is kept; "Scooter" has no space and is not.
    static bool worthChecking(const QString& text) {
        // Short words and symbols are often the same in every language ("OK", "CCR", "—").
        return text.size() >= 6 && text.contains(QLatin1Char(' ')) &&
               !text.contains(QLatin1Char('{'));
    }

    // A key that the language lacks gives an empty string, which differs from the English text, so
    // an untranslated key is listed too. A wording that is the same in both languages is left out:
    // seeing it on screen proves nothing.
    void addTable(const QJsonObject& table, const QString& language) {
        const QJsonObject en = table.value("en").toObject();
        const QJsonObject own = table.value(language).toObject();
        for (auto it = en.begin(); it != en.end(); ++it) {
            const QString text = it.value().toString();
            if (worthChecking(text) && own.value(it.key()).toString() != text) {
                texts.insert(text);
            }
        }
    }

    explicit English(const QString& language) {
        QDir dir(QString::fromUtf8(TREVANOR_RESOURCE_DIR));
        for (const QString& name : dir.entryList({"vizu-*.json"}, QDir::Files)) {
            QFile file(dir.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
                if (table.value("en").isObject()) {
                    addTable(table, language);
                }
            }
        }
        const auto& en = ostrakel::I18n::catalog("en");
        const auto& own = ostrakel::I18n::catalog(language.toStdString());
        // Both catalogues are indexed by the same text id, so entries at one index are the same
        // text. The shorter of the two sets the end, which keeps own[id] in range.
        for (std::size_t id = 0; id < en.size() && id < own.size(); ++id) {
            const QString text = QString::fromStdString(en[id]);
            if (worthChecking(text) && own[id] != en[id]) {
                texts.insert(text);
            }
        }
    }
};

/// Two lowercase Latin words in a row outside brackets: English left inside a Russian or
/// Chinese text ("Копировать wet notes").
bool latinWords(const QString& text) {
    // Terms a language keeps in the original stand in brackets or quotes.
    static const QRegularExpression bracketed(
        QStringLiteral("\\([^)]*\\)|（[^）]*）|«[^»]*»|“[^”]*”|「[^」]*」|\"[^\"]*\""));
    // Both words need three letters or more, with one space between them: "wet notes" matches,
    // while "to go", "OC RMV" and a lone Latin word do not.
    static const QRegularExpression words(QStringLiteral("\\b[a-z]{3,} [a-z]{3,}\\b"));
    QString plain = text;
    // Removing a bracketed term leaves the spaces on both sides of it, so the words around it
    // stand two spaces apart and are not taken for a pair.
    plain.remove(bracketed);
    return words.match(plain).hasMatch();
}

// Capitals and digits in at least two groups joined by underscores: "DIVE_TITLE" is found, while
// "CCR" and "EAN32" have no underscore and pass. The pattern is static, so it is built once for
// all the texts.
const QRegularExpression& rawKey() {
    static const QRegularExpression key(QStringLiteral("\\b[A-Z][A-Z0-9]*(?:_[A-Z0-9]+)+\\b"));
    return key;
}

} // namespace

// Collects first and judges last: one session and one planner view are walked through the steps,
// the what-if, slate and details sheets and the classic form, and their texts go into one list.
// That list is checked in a single pass, so a failure names all the faults found for the language
// together.
class VizuLanguagesTest : public QObject {
    Q_OBJECT

private slots:
    // One row per language, so that each row has the function watchdog to itself.
    void everyCaveScreenSpeaksTheInterfaceLanguage_data() {
        QTest::addColumn<QString>("language");
        for (const auto& info : ostrakel::I18n::languages) {
            const std::string code(info.code);
            QTest::newRow(code.c_str()) << QString::fromStdString(code);
        }
    }

    void everyCaveScreenSpeaksTheInterfaceLanguage() {
        QFETCH(QString, language);
        {
            const std::string code = language.toStdString();
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(code);
            // The scooter plan carries a stage, a team and a scooter: most cards show.
            auto plan = ostrakel::VizuMaxDemo::oc().plan;
            plan.id = ostrakel::Uuid::random();
            session->setTech(plan);
            QVERIFY(session.settled());

            TechPlannerView view(*session.store);
            view.resize(1280, 860);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            QVERIFY(view.wizard());
            QStringList texts;
            for (const Step step : ostrakel::VizuSteps::all) {
                view.wizardHost()->setStep(step);
                view.wizardHost()->redrawNow();
                settleLayouts();
                visibleTexts(&view, texts);
            }
            // The planner's own questions come first: a sheet waits for them.
            for (int step = 0; step < 6 && QApplication::activeModalWidget(); ++step) {
                QWidget* modal = QApplication::activeModalWidget();
                // Whichever of these buttons the question shows is pressed. With none of them the
                // question stays open and the wait below fails the test.
                for (const char* answer : {"cert.continue", "equipment.typical", "vizuIntro.ok"}) {
                    if (auto* b = modal->findChild<QAbstractButton*>(answer); b && b->isVisible()) {
                        b->click();
                        break;
                    }
                }
                // The next pass must not see the window that is just closing, or it would try to
                // answer the same question again.
                QTRY_VERIFY(QApplication::activeModalWidget() != modal);
                settleLayouts();
            }
            auto* wizard = view.wizardHost()->view();
            wizard->setWhatIfOpen(true);
            // A sheet can exist before its labels do; read too early, it would be checked with
            // hardly any text in it.
            QTRY_VERIFY(wizard->whatIfSheet() && wizard->whatIfSheet()->content() &&
                        wizard->whatIfSheet()->findChildren<QLabel*>().size() > 8);
            settleLayouts();
            visibleTexts(wizard->whatIfSheet(), texts);
            wizard->setWhatIfOpen(false);
            wizard->setSlateOpen(true);
            settleLayouts();
            if (wizard->slateSheet()) {
                visibleTexts(wizard->slateSheet(), texts);
            }
            wizard->setSlateOpen(false);
            wizard->setDetailsOpen(true);
            settleLayouts();
            if (wizard->detailsSheet()) {
                visibleTexts(wizard->detailsSheet(), texts);
            }
            wizard->setDetailsOpen(false);
            view.toggleClassic();
            settleLayouts();
            visibleTexts(&view, texts);

            const English english(language);
            QStringList faults;
            static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
            for (QString text : texts) {
                // Rich-text labels: their markup is not text a person reads.
                text.remove(markup);
                const auto key = rawKey().match(text);
                if (key.hasMatch()) {
                    faults << QStringLiteral("raw key ") + key.captured(0) + QStringLiteral(": ") +
                                  text;
                }
                if (language == QLatin1String("en")) {
                    continue;
                }
                // Compared whole: an English phrase inside a longer text is not found here, but in
                // Russian and Chinese the next test can catch it.
                if (english.texts.contains(text.trimmed())) {
                    faults << QStringLiteral("English: ") + text;
                } else if ((language == QLatin1String("ru") || language.startsWith("zh")) &&
                           latinWords(text)) {
                    faults << QStringLiteral("Latin words: ") + text;
                }
            }
            // The planner view is read once per step and again after the switch to the classic
            // form, so one bad label can turn up several times.
            faults.removeDuplicates();
            QVERIFY2(faults.isEmpty(),
                     qPrintable(language + QStringLiteral(":\n") + faults.join(QLatin1Char('\n'))));
        }
    }
};

TREVANOR_QT_MAIN(VizuLanguagesTest)
} // namespace trevanor::tests::vizu_languages_test
#include "vizu_languages_test.moc"
