// Every screen family speaks the chosen language: after a switch no English catalogue text is
// left on screen, and at the window's smallest size no text is cut off.
#include "tests/trevanor/app/screen_families.hpp"
#include "tests/trevanor/cave/board/board_fixture.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/wait_bounds.hpp"
#include "trevanor/cave/wizard/vizu_sheet_frame.hpp"
#include "trevanor/cave/wizard/vizu_wizard_view.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_plans.hpp"
#include "trevanor/tech/tech_results.hpp"
#include "trevanor/tech/vizu_wizard_host.hpp"
#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/cave/edit/vizu_edit.hpp"
#include "ostrakel/cave/edit/vizu_stage_edit.hpp"
#include "ostrakel/cave/route/vizu_steps.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTabWidget>
#include <QTextLayout>

#include <algorithm>
#include <functional>

namespace trevanor::tests::language_sweep_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

constexpr int savedText = 11;
constexpr int restoredText = 798;
/// How long a cut may take to go before it counts: the page's timed work, on a loaded machine.
constexpr int cutSettleMs = 15'000;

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

/// The literal parts of every catalogue template with placeholders in `language`, split at
/// the placeholders; with `differing`, only the English ones that read otherwise in `other`
/// and hold a word of three letters.
std::vector<QStringList> templates(const std::string& language, const std::string& other = {}) {
    std::vector<QStringList> out;
    const auto& texts = ostrakel::I18n::catalog(language);
    const auto* compared = other.empty() ? nullptr : &ostrakel::I18n::catalog(other);
    static const QRegularExpression placeholder(QStringLiteral("\\{\\d+\\}"));
    for (std::size_t id = 0; id < texts.size(); ++id) {
        const auto& text = texts[id];
        if (text.find('{') == std::string::npos ||
            (compared && (id >= compared->size() || (*compared)[id] == text))) {
            continue;
        }
        const QStringList parts = QString::fromStdString(text).split(placeholder);
        if (compared &&
            !parts.join(QString()).contains(QRegularExpression(QStringLiteral("[A-Za-z]{3}")))) {
            continue;
        }
        out.push_back(parts);
    }
    return out;
}

/// `text` is a filled form of the template whose literal parts are `parts`.
bool filledFrom(const QString& text, const QStringList& parts) {
    if (!text.startsWith(parts.front()) || !text.endsWith(parts.back()) ||
        text.size() < parts.front().size() + parts.back().size()) {
        return false;
    }
    qsizetype at = parts.front().size();
    for (qsizetype i = 1; i + 1 < parts.size(); ++i) {
        at = text.indexOf(parts[i], at);
        if (at < 0) {
            return false;
        }
        at += parts[i].size();
    }
    return at <= text.size() - parts.back().size();
}

/// The widest line of `text` wrapped at its break points to `width`, as a wrapping label lays
/// it out.
qreal widestLine(const QString& text, const QFont& font, int width) {
    qreal widest = 0;
    for (const auto& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
    }
    return widest;
}

/// Why the text of `widget` cannot be read whole, or nothing: a line wider than its label, a
/// label or button lower than its text needs (a wrapped message given too few lines), or a
/// text reaching past the widget that holds it.
QString cutOff(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->text().trimmed().isEmpty() || !label->pixmap().isNull()) {
            return {};
        }
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height() + 1) {
                return QStringLiteral("needs %1 px of height, has %2")
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
            }
            // A label wraps only where a line may break: a word wider than it is cut whatever
            // height it has.
            if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()) &&
                widestLine(label->text(), label->font(), room.width()) > room.width() + 1) {
                return QStringLiteral("a word wider than its label");
            }
        } else if (label->textFormat() != Qt::RichText &&
                   !label->text().contains(QLatin1Char('\n'))) {
            if (label->fontMetrics().horizontalAdvance(label->text()) > room.width() + 1) {
                return QStringLiteral("wider than its label");
            }
            if (label->fontMetrics().height() > room.height() + 1) {
                return QStringLiteral("a line of %1 px in %2 px")
                    .arg(label->fontMetrics().height())
                    .arg(room.height());
            }
        }
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A sign ("+", "−", "✕") on a button sized to it is a symbol, not a text to cut.
        if (button->text().size() <= 2) {
            return {};
        }
        if (button->sizeHint().width() > button->width() + 1) {
            return QStringLiteral("wider than its button");
        }
        if (button->sizeHint().height() > button->height() + 1) {
            return QStringLiteral("higher than its button");
        }
    } else {
        return {};
    }
    // Every widget that holds the text cuts what lies outside it. A scroll area's content is
    // scrolled to, not cut, except across a direction it does not scroll.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        const QRect placed(widget->mapTo(up, QPoint(0, 0)), widget->size());
        auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
        if (area && up == area->viewport()) {
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
                (placed.left() < 0 || placed.right() >= up->width())) {
                return QStringLiteral("past the side of a scroll area that cannot scroll there");
            }
            break;
        }
        if (!up->rect().contains(placed)) {
            return QStringLiteral("reaches past %1 (%2)")
                .arg(up->objectName(), QString::fromLatin1(up->metaObject()->className()));
        }
        if (up->isWindow()) {
            break;
        }
    }
    return {};
}

QString textOf(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    return {};
}

/// Every visible text under `root` that cannot be read whole, named with `where`.
QStringList cutTextsNow(QWidget* root, const QString& where) {
    QStringList out;
    for (auto* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        if (const QString why = cutOff(widget); !why.isEmpty()) {
            out << where + QStringLiteral(" / ") + widget->objectName() + QStringLiteral(": ") +
                       textOf(widget) + QStringLiteral(" (") + why + QStringLiteral(")");
        }
    }
    return out;
}

/// The texts cut on the page the diver sees: once the layouts posted so far have run and any
/// timed work that rebuilds or refits the page (a late save's redraw, a sheet's second look at
/// its room) has had its turn. A cut only counts if it stays; `root` is looked up again on every
/// look, as a rebuild may replace it.
QStringList cutTexts(const std::function<QWidget*()>& root, const QString& where) {
    QStringList out;
    waitUntil(
        [&] {
            settleLayouts();
            QWidget* now = root();
            out = now ? cutTextsNow(now, where)
                      : QStringList{where + QStringLiteral(": not on screen")};
            return out.isEmpty();
        },
        cutSettleMs);
    return out;
}

QStringList cutTexts(QWidget* root, const QString& where) {
    const QPointer<QWidget> held(root);
    return cutTexts([held] { return held.data(); }, where);
}

/// Types a number no field takes into every visible number field under `root`, each brought
/// into view first, and names each refusal message that cannot be read whole where it shows:
/// the message lies over the page and goes once the diver moves on, so each is read as it comes.
QStringList refuseEveryField(QWidget* root, const QString& where) {
    QStringList out;
    for (auto* field : root->findChildren<NumField*>()) {
        auto* edit = field->lineEdit();
        if (!field->isVisible() || !edit->isEnabled() || edit->isReadOnly()) {
            continue;
        }
        QScrollArea* area = nullptr;
        for (QWidget* up = field->parentWidget(); up != nullptr && area == nullptr;
             up = up->parentWidget()) {
            auto* each = qobject_cast<QScrollArea*>(up);
            if (each != nullptr && each->widget() != nullptr &&
                each->widget()->isAncestorOf(field)) {
                area = each;
            }
        }
        if (area != nullptr) {
            area->ensureWidgetVisible(field, 0, 0);
        }
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("-99999"));
        QTest::keyClick(edit, Qt::Key_Return);
        settleLayouts();
        if (field->rejected().isEmpty()) {
            continue;
        }
        QLabel* note = field->note();
        const QString name = where + QStringLiteral(" / ") + field->objectName() +
                             QStringLiteral(".err: ") + field->rejected();
        if (note == nullptr || !note->isVisible()) {
            out << name + QStringLiteral(" (not on screen)");
            continue;
        }
        if (const QString why = cutOff(note); !why.isEmpty()) {
            out << name + QStringLiteral(" (") + why + QStringLiteral(")");
        }
        // Over a scrolled page, the view is what cuts it.
        if (area != nullptr && area->viewport()->isAncestorOf(note)) {
            const QRect placed(note->mapTo(area->viewport(), QPoint(0, 0)), note->size());
            if (!area->viewport()->rect().contains(placed)) {
                out << name + QStringLiteral(" (past the view it lies over)");
            }
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return out;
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

    void theScheduleNotesSpeakTheLanguage() {
        // The notes under the rows of a deco schedule are filled templates, which the sweep of
        // whole texts cannot see: a note that fills an English template and none of the
        // language's own was left in English.
        for (const auto& info : ostrakel::I18n::languages) {
            const std::string language(info.code);
            if (language == "en") {
                continue;
            }
            const auto english = templates("en", language);
            const auto own = templates(language);
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage("en");
            // Gradient factors: the first stop's note names the low one.
            auto plan = ostrakel::PlanInput::sampleTech();
            plan.settings.model = ostrakel::DecoModel::buhlmannGF(30, 70);
            session->setTech(plan);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.resize(1400, 950);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            openFamily(window, {"technical planner",
                                [](Navigation& nav) { nav.setSection(AppSection::ocTech); }});
            QVERIFY(session.settled());
            // The schedule stands on the result's first tab.
            auto* results = window.findChild<TechResults*>();
            QVERIFY(results);
            results->setTab(ResultTab::table);
            session->kits().changeLanguage(language);
            QVERIFY(session.settled());
            const QRegularExpression noteName(QStringLiteral("^runtimeTable\\.note\\."));
            QStringList notes;
            const bool noted = waitUntil([&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                notes.clear();
                for (auto* note : window.findChildren<QLabel*>(noteName)) {
                    notes << note->text();
                }
                return !notes.filter(QStringLiteral("GF low")).isEmpty();
            });
            QVERIFY2(noted, qPrintable(QString::fromStdString(language) + QStringLiteral(": ") +
                                       notes.join(QStringLiteral(" | "))));
            QStringList left;
            for (const auto& note : notes) {
                const auto from = [&note](const std::vector<QStringList>& list) {
                    return std::any_of(list.begin(), list.end(), [&note](const QStringList& t) {
                        return filledFrom(note, t);
                    });
                };
                if (from(english) && !from(own)) {
                    left << note;
                }
            }
            QVERIFY2(left.isEmpty(), qPrintable(QString::fromStdString(language) +
                                                QStringLiteral(":\n") + left.join('\n')));
        }
    }

    void aNoticeShownBeforeTheSwitchSpeaksTheLanguage() {
        Folders folders;
        Session session(folders);
        session->kits().changeLanguage("en");
        MainWindow window({.store = *session.store, .env = {}, .isolated = true});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session->setShowMessage(false);
        const auto name = session->tech().name;
        session->plans().saveCurrent();
        session->say(restoredText);
        auto* bar = window.findChild<QFrame*>("alert.bar");
        auto* text = window.findChild<QLabel*>("alert.bar.text");
        auto* more = window.findChild<QLabel*>("alert.bar.more");
        QVERIFY(bar && text && more);
        QTRY_VERIFY(bar->isVisible());
        const QString english = text->text();
        QCOMPARE(english, QString::fromStdString(ostrakel::I18n::text(restoredText)));

        // The newest, the one waiting behind it and the count all read Russian at once.
        const auto untranslated = englishOnly("ru");
        session->kits().changeLanguage("ru");
        QCOMPARE(text->text(), QString::fromStdString(ostrakel::I18n::text(restoredText)));
        QVERIFY(text->text() != english);
        QVERIFY(!untranslated.contains(more->text()));
        window.findChild<QAbstractButton*>("alert.bar.older")->click();
        QCOMPARE(text->text(), QString::fromStdString(ostrakel::I18n::text(savedText, name)));
        QVERIFY(text->text().contains(QStringLiteral("сохранён")));

        // An undo message too, and its button.
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        QTRY_VERIFY(!bar->isVisible());
        session->kits().changeLanguage("en");
        session->plans().setPlanBeforeChange(session->tech());
        auto renamed = session->tech();
        renamed.name = "Renamed";
        session->setTech(std::move(renamed));
        session->sayWithUndo(restoredText);
        QTRY_VERIFY(bar->isVisible());
        auto* undo = window.findChild<QAbstractButton*>("alert.undo.undo");
        QVERIFY(undo->isVisible());
        session->kits().changeLanguage("ru");
        QCOMPARE(text->text(), QString::fromStdString(ostrakel::I18n::text(restoredText)));
        QCOMPARE(undo->text(), QString::fromStdString(ostrakel::I18n::text(797)));
        QVERIFY(undo->isVisible());
        window.findChild<QAbstractButton*>("alert.bar.ok")->click();
        QTRY_VERIFY(!session->showUndoMessage());
    }

    void nothingIsCutOffAtTheSmallestWindow() {
        // Every language is swept before the verdict, so one failure names all that are cut.
        QStringList everyCut;
        for (const auto& info : ostrakel::I18n::languages) {
            const std::string language(info.code);
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
            QStringList cut;
            auto* sidebar = window.findChild<QWidget*>("sidebar");
            QVERIFY(sidebar);
            const int sidebarWidth = sidebar->width();
            for (const auto& family : screenFamilies()) {
                openFamily(window, family);
                QVERIFY(session.settled());
                const QString name = QString::fromLatin1(family.name);
                // A page wider than the window leaves takes the width from the sidebar, which
                // then moves under the pointer, and still cuts its own right side.
                QCoreApplication::sendPostedEvents();
                if (sidebar->width() != sidebarWidth) {
                    cut << name + QStringLiteral(": the sidebar went from %1 to %2 px, the page "
                                                 "needs %3 px")
                                      .arg(sidebarWidth)
                                      .arg(sidebar->width())
                                      .arg(window.currentPage()->minimumSizeHint().width());
                }
                cut << cutTexts(window.currentPage(), name);
                // The messages under the fields appear only after an edit they refuse.
                cut << refuseEveryField(window.currentPage(), name + QStringLiteral(", refused"));
                QVERIFY(session.settled());
                cut << cutTexts(window.currentPage(), name + QStringLiteral(", refused"));
            }
            cut.removeDuplicates();
            for (const auto& each : cut) {
                everyCut << QString::fromStdString(language) + QStringLiteral(": ") + each;
            }
        }
        for (const auto& each : everyCut) {
            qWarning().noquote() << each;
        }
        QVERIFY2(everyCut.isEmpty(), qPrintable(everyCut.join('\n')));
    }

    void theGasScreensInImperialAreNotCutOffAtTheSmallestWindow() {
        // Imperial units are the longest texts beside the fields ("куб. фт/мин" in Russian):
        // the planners and the gas set, an open-circuit trimix plan on a twin set among them,
        // read whole at the smallest window.
        QStringList everyCut;
        for (const std::string language : {"ru", "en"}) {
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            session->kits().setUnits(ostrakel::UnitSystem::imperial);
            session->setTech(ostrakel::PlanInput::sampleTech());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
            for (const auto& family : screenFamilies()) {
                const QString name = QString::fromLatin1(family.name);
                if (name != QStringLiteral("technical planner") &&
                    name != QStringLiteral("rebreather planner") &&
                    name != QStringLiteral("gas set")) {
                    continue;
                }
                openFamily(window, family);
                QVERIFY(session.settled());
                for (const auto& each : cutTexts(window.currentPage(), name)) {
                    everyCut << QString::fromStdString(language) + QStringLiteral(": ") + each;
                }
            }
        }
        everyCut.removeDuplicates();
        for (const auto& each : everyCut) {
            qWarning().noquote() << each;
        }
        QVERIFY2(everyCut.isEmpty(), qPrintable(everyCut.join('\n')));
    }

    void theCaveStagesCardIsNotCutOffAtTheSmallestWindow() {
        // The stage figures stand in the result column of the classic form, behind its result
        // tab at the smallest window, and in the cave wizard's details sheet; imperial units
        // give the longest cells.
        QStringList everyCut;
        for (const auto unitSystem :
             {ostrakel::UnitSystem::metric, ostrakel::UnitSystem::imperial}) {
            for (const auto& info : ostrakel::I18n::languages) {
                for (const bool wizard : {false, true}) {
                    const std::string language(info.code);
                    const QString what =
                        QString::fromStdString(language) +
                        (unitSystem == ostrakel::UnitSystem::imperial ? QStringLiteral(", imperial")
                                                                      : QString()) +
                        (wizard ? QStringLiteral(", details sheet") : QStringLiteral(", classic"));
                    Folders folders;
                    Session session(folders, wizard ? ostrakel::LaunchEnvironment{}
                                                    : ostrakel::LaunchEnvironment{
                                                          {"TREVANOR_VIZU_CLASSIC", "1"}});
                    session->kits().changeLanguage(language);
                    session->kits().setUnits(unitSystem);
                    auto plan = ostrakel::VizuEdit::enable(ostrakel::PlanInput::sampleTech());
                    QVERIFY(plan.cylinders.size() > 1 && plan.vizu && plan.vizu->points.size() > 1);
                    plan = ostrakel::VizuEdit::setStage(plan, plan.cylinders[1].id.lowercaseText(),
                                                        true, plan.vizu->points[1].id);
                    session->setTech(plan);
                    QVERIFY(session.settled());
                    QVERIFY(!session->vizu().vizuResult()->stages.empty());
                    MainWindow window({.store = *session.store, .env = {}, .isolated = true});
                    window.show();
                    QVERIFY(QTest::qWaitForWindowExposed(&window));
                    window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
                    openFamily(window, {"technical planner", [](Navigation& nav) {
                                            nav.setSection(AppSection::ocTech);
                                        }});
                    QVERIFY(session.settled());
                    QWidget* where = window.currentPage();
                    if (wizard) {
                        VizuWizardHost* host = nullptr;
                        QTRY_VERIFY((host = where->findChild<VizuWizardHost*>()) != nullptr);
                        // The planner's own questions come first: a sheet waits for them.
                        for (int pass = 0; pass < 3; ++pass) {
                            QCoreApplication::sendPostedEvents();
                            QCoreApplication::processEvents();
                        }
                        for (int step = 0; step < 6 && QApplication::activeModalWidget(); ++step) {
                            QWidget* modal = QApplication::activeModalWidget();
                            for (const char* answer :
                                 {"cert.continue", "equipment.typical", "vizuIntro.ok"}) {
                                if (auto* b = modal->findChild<QAbstractButton*>(answer);
                                    b && b->isVisible()) {
                                    b->click();
                                    break;
                                }
                            }
                            QTRY_VERIFY(QApplication::activeModalWidget() != modal);
                        }
                        host->view()->setDetailsOpen(true);
                        QTRY_VERIFY(host->view()->detailsSheet());
                        where = host->view()->detailsSheet();
                    } else if (auto* tabs = where->findChild<QTabWidget*>("plan.tabs");
                               tabs && tabs->isVisible()) {
                        // At its smallest the form puts its results behind a tab of their own.
                        tabs->setCurrentWidget(where->findChild<QWidget*>("plan.results"));
                    }
                    QWidget* card = nullptr;
                    QTRY_VERIFY2((card = where->findChild<QWidget*>("vizuResults.stages")) !=
                                         nullptr &&
                                     card->isVisible(),
                                 qPrintable(what));
                    // The stage and the back gas both stand in it.
                    QVERIFY2(shownTexts(card).size() >= 14, qPrintable(what));
                    const QPointer<QWidget> sheet(where);
                    const auto stagesCard = [sheet]() -> QWidget* {
                        return sheet ? sheet->findChild<QWidget*>("vizuResults.stages") : nullptr;
                    };
                    for (const auto& each : cutTexts(stagesCard, QStringLiteral("stages card"))) {
                        everyCut << what + QStringLiteral(": ") + each;
                    }
                }
            }
        }
        for (const auto& each : everyCut) {
            qWarning().noquote() << each;
        }
        QVERIFY2(everyCut.isEmpty(), qPrintable(everyCut.join('\n')));
    }

    void noCaveStepIsCutOffAtTheSmallestWindow() {
        for (const std::string language : {"ru"}) {
            Folders folders;
            Session session(folders);
            session->kits().changeLanguage(language);
            session->setTech(boardSample().input);
            QVERIFY(session.settled());
            MainWindow window({.store = *session.store, .env = {}, .isolated = true});
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.resize(window.minimumSize().expandedTo(window.minimumSizeHint()));
            openFamily(window, {"technical planner",
                                [](Navigation& nav) { nav.setSection(AppSection::ocTech); }});
            QVERIFY(session.settled());
            VizuWizardHost* host = nullptr;
            QTRY_VERIFY((host = window.currentPage()->findChild<VizuWizardHost*>()) != nullptr);
            QStringList cut;
            for (const auto step : ostrakel::VizuSteps::all) {
                host->setStep(step);
                QVERIFY(session.settled());
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                cut << cutTexts(host, QStringLiteral("cave step ") +
                                          QString::fromLatin1(ostrakel::VizuSteps::rawValue(step)));
            }
            for (const auto& each : cut) {
                qWarning().noquote() << each;
            }
            QVERIFY2(cut.isEmpty(), qPrintable(QString::fromStdString(language) +
                                               QStringLiteral(":\n") + cut.join('\n')));
        }
    }
};

TREVANOR_QT_MAIN(trevanor::tests::language_sweep_test::LanguageSweepTest)

} // namespace trevanor::tests::language_sweep_test

#include "language_sweep_test.moc"
