// The dive log entry editor and its gas use section: drafts from the plan through the main
// window, field bindings, refused saves, cancelling, the cylinder rows and the breathing rates.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/log/gas_use_section.hpp"
#include "trevanor/trips/proposal_line.hpp"

#include "trevanor/controls/choice_chips.hpp"
#include "trevanor/shell/main_window.hpp"
#include "trevanor/state/divelog/store_dive_log.hpp"
#include "trevanor/state/store_kits.hpp"
#include "trevanor/state/store_log_draft.hpp"
#include "trevanor/widgets/num_field.hpp"
#include "trevanor/widgets/wheel_guard.hpp"

#include "../state/store_fixture.hpp"
#include "tests/support/scoped_globals.hpp"

#include "ostrakel/divelog/log_fix181.hpp"
#include "ostrakel/docs/feature_switches.hpp"
#include "ostrakel/gas/cylinder_catalog.hpp"
#include "ostrakel/guided/plan_codes.hpp"
#include "ostrakel/model/plan_input.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/log_trip_web_text.hpp"
#include "ostrakel/text/units.hpp"
#include "ostrakel/util/settings.hpp"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>
#include <optional>

namespace trevanor::tests::dive_log_editor_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// Rows and summaries replaced by an edit go away before the next look.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

/// One wheel notch over `target`, delivered as the application does: on to the parents while
/// none takes it.
void wheelNotch(QWidget* target, int delta) {
    QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    for (QWidget* w = target; w != nullptr;) {
        QWheelEvent wheel(at, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.ignore();
        const bool handled = QApplication::sendEvent(w, &wheel);
        if ((handled && wheel.isAccepted()) || w->isWindow()) {
            break;
        }
        at += w->pos();
        w = w->parentWidget();
    }
    settle();
}

/// An editor over a state, with every save it hands over kept.
struct Editor {
    Folders folders;
    Session session{folders};
    std::vector<ostrakel::DiveLogEntry> saved;
    std::unique_ptr<DiveLogEditor> sheet;

    explicit Editor(ostrakel::DiveLogEntry entry = {}, bool isNew = true, bool fromPlan = false) {
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
        open(std::move(entry), isNew, fromPlan);
    }
    void open(ostrakel::DiveLogEntry entry, bool isNew, bool fromPlan) {
        sheet = std::make_unique<DiveLogEditor>(
            *session.store, std::move(entry), isNew, fromPlan,
            [this](const ostrakel::DiveLogEntry& e) { saved.push_back(e); });
        sheet->show();
        settle();
    }
    template <class W> W* find(const QString& name) const {
        auto* w = sheet->findChild<W*>(name);
        if (!w) {
            qWarning() << "missing" << name;
        }
        return w;
    }
    NumField* number(const QString& stem) const {
        auto* edit = find<QLineEdit>(stem + ".field");
        return edit ? qobject_cast<NumField*>(edit->parentWidget()) : nullptr;
    }
    /// Types a number into a field and leaves it, as the diver does.
    void type(const QString& stem, const QString& content) const {
        auto* edit = find<QLineEdit>(stem + ".field");
        QVERIFY(edit);
        edit->setText(content);
        edit->setModified(true);
        emit edit->editingFinished();
        settle();
    }
    void click(const QString& name) const {
        auto* b = find<QAbstractButton>(name);
        QVERIFY(b);
        b->click();
        settle();
    }
};

ostrakel::LoggedCylinder cylinder(std::string gas, double litres, ostrakel::CylinderUse use,
                                  std::optional<double> start, std::optional<double> end,
                                  bool twin = false) {
    return ostrakel::LoggedCylinder(std::move(gas), litres, twin, use, start, end, std::nullopt);
}

QString snapshotDir() {
    const QString dir = QDir::currentPath() + "/log_editor_snapshots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class DiveLogEditorTest : public QObject {
    Q_OBJECT

private slots:
    void init() { ostrakel::I18n::setLanguage("en"); }

    void draftFromThePlanOpensSavesAndCloses() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        ostrakel::LaunchEnvironment env;
        MainWindow window({*session.store, env, true});
        window.show();
        session->diveLog().addLogFromPlan(6.5);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<DiveLogEditor*>(window.logEditor());
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        QVERIFY(session->log().empty());
        QCOMPARE(editor->entry().weightsKg, 6.5);
        auto* planned = editor->findChild<QLabel*>("log.plannedNote");
        QVERIFY(planned && planned->isVisible());
        QVERIFY(planned->text().contains(QString::fromStdString(session->tech().name)));
        QCOMPARE(editor->findChild<QLabel*>("log.title")->text(),
                 QString::fromStdString(ostrakel::I18n::text(586)));

        auto* site = editor->findChild<QLineEdit*>("log.site");
        QTest::keyClicks(site, "Blue wall");
        editor->findChild<QPushButton*>("log.save")->click();
        QCoreApplication::processEvents();
        QVERIFY(!window.logEditor());
        QVERIFY(!session->logDrafts().logDraft());
        const auto entries = session->diveLog().logEntries();
        QCOMPARE(entries.size(), std::size_t{1});
        QCOMPARE(entries.front().site, std::string("Blue wall"));
        QCOMPARE(entries.front().weightsKg, 6.5);
        QCOMPARE(QString::fromStdString(session->message()),
                 QString::fromStdString(ostrakel::I18n::text(558)));
    }

    void cancellingADraftStoresNothing() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        ostrakel::LaunchEnvironment env;
        MainWindow window({*session.store, env, true});
        window.show();
        session->diveLog().addLogFromPlan(std::nullopt);
        QCoreApplication::processEvents();
        auto* editor = window.logEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor->findChild<QLineEdit*>("log.site"), "Nowhere");
        // The changed draft goes only once the diver says so.
        int asked = 0;
        qobject_cast<DiveLogEditor*>(editor)->confirmDiscard = [&] {
            ++asked;
            return true;
        };
        editor->findChild<QPushButton*>("log.cancel")->click();
        QCOMPARE(asked, 1);
        QCoreApplication::processEvents();
        QVERIFY(!window.logEditor());
        QVERIFY(!session->logDrafts().logDraft());
        QVERIFY(session->log().empty());
        QVERIFY(!folders.exists("log.json") || session->diveLog().logEntries().empty());
    }

    void aDraftQuotesThePlanInTheDiversWords() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        session->kits().setUnits(ostrakel::UnitSystem::imperial);
        session->kits().changeLanguage("ru");
        const auto shown = ostrakel::PlanCodes::shownName(session->tech());
        QVERIFY2(shown.ends_with(" \u0444\u0442"), shown.c_str());
        QVERIFY(session->logDrafts().openLogDraftFromPlan(std::nullopt));
        const auto notes = session->logDrafts().logDraft()->entry.notes;
        QVERIFY2(notes.find("\u00ab" + shown + "\u00bb") != std::string::npos, notes.c_str());
        QVERIFY2(notes.find(" ft\u00bb") == std::string::npos, notes.c_str());
        session->kits().changeLanguage("en");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void theModeIsNamedInTheDiversLanguage() {
        for (const char* language : {"en", "ru"}) {
            const ostrakel::tests::ScopedLanguage chosen(language);
            Editor e;
            auto* open = e.find<QAbstractButton>("log.mode.0");
            QVERIFY(open);
            QVERIFY2(open->text().contains(QString::fromStdString(ostrakel::I18n::text(1026))),
                     qPrintable(open->text()));
            QVERIFY(e.find<QAbstractButton>("log.mode.1")->text().contains(QStringLiteral("CCR")));
        }
    }

    void aCaveOrSwitchedOffLogIsLoggedDirectly() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        QVERIFY(!session->logDrafts().openLogDraftFromPlan(3));
        QVERIFY(!session->logDrafts().logDraft());
    }

    void refusedSavesShowTheirMessage() {
        Editor e;
        QVERIFY(e.find<QPushButton>("log.save")->isEnabled());
        e.click("log.save");
        // A new hand-made dive with neither depth nor time stays open with its problem line.
        QVERIFY(e.saved.empty());
        QVERIFY(e.sheet->isVisible());
        auto* problem = e.find<QLabel>("field-problem");
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(), QString("Enter the maximum depth or the dive time."));
        QCOMPARE(e.sheet->problem(), std::optional<std::string>(problem->text().toStdString()));

        // A depth out of range is refused by the field itself and never reaches the entry.
        e.type("log.maxDepth", "500");
        QVERIFY(!e.number("log.maxDepth")->rejected().isEmpty());
        QCOMPARE(e.sheet->entry().maxDepthM, 0.0);

        e.type("log.duration", "35");
        // Mended, the message goes at once, and its room stays so nothing moves.
        QVERIFY(problem->text().isEmpty());
        QVERIFY(!e.sheet->problem());
        e.click("log.save");
        QCOMPARE(e.saved.size(), std::size_t{1});
        QCOMPARE(e.saved.front().durationMin, 35.0);

        // No dive has neither depth nor time, drafted from a plan or already logged alike.
        for (const auto& [isNew, fromPlan] : {std::pair{true, true}, std::pair{false, false}}) {
            Editor other(ostrakel::DiveLogEntry{}, isNew, fromPlan);
            other.click("log.save");
            QVERIFY(other.saved.empty());
            QCOMPARE(other.find<QLabel>("field-problem")->text(),
                     QString("Enter the maximum depth or the dive time."));
        }

        // An entry that is not valid cannot be saved at all.
        ostrakel::DiveLogEntry heavy;
        heavy.maxDepthM = 20;
        heavy.weightsKg = 55;
        Editor invalid(heavy);
        QVERIFY(!invalid.find<QPushButton>("log.save")->isEnabled());
        invalid.type("log.weights", "12");
        QVERIFY(invalid.find<QPushButton>("log.save")->isEnabled());
    }

    void aFutureDateIsAskedAboutOnce() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 18;
        entry.durationMin = 40;
        entry.date = ostrakel::Date::fromSecondsSince1970(
            static_cast<double>(QDateTime::currentSecsSinceEpoch()) + 30 * 86400.0);
        Editor e(entry);
        e.click("log.save");
        // Asked inside the sheet: no second dialog over it.
        QWidget* ask = nullptr;
        QTRY_VERIFY((ask = e.find<QWidget>("log.future")) && ask->isVisible());
        QCOMPARE(ask->window(), e.sheet.get());
        QVERIFY(e.saved.empty());
        QVERIFY(e.sheet->isVisible());
        // "Change the date" goes back to the date field, scrolled into sight from the foot of
        // a short sheet.
        auto* date = e.find<QDateTimeEdit>("log.date");
        auto* area = date->parentWidget();
        while (area != nullptr && !qobject_cast<QScrollArea*>(area)) {
            area = area->parentWidget();
        }
        auto* scroll = qobject_cast<QScrollArea*>(area);
        QVERIFY(scroll);
        e.sheet->resize(e.sheet->width(), 320);
        const auto dateInSight = [&] {
            const QRect place(date->mapTo(scroll->viewport(), QPoint(0, 0)), date->size());
            return scroll->viewport()->rect().contains(place);
        };
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTRY_VERIFY(!dateInSight());
        e.find<QPushButton>("log.future.change")->click();
        QTRY_VERIFY(dateInSight());
        QTRY_VERIFY(date->hasFocus() || !e.sheet->isActiveWindow());
        QVERIFY(e.saved.empty());
        // Kept, the dive saves, and the same date is not asked about again.
        e.click("log.save");
        QTRY_VERIFY((ask = e.find<QWidget>("log.future")) && ask->isVisible());
        e.find<QPushButton>("log.future.save")->click();
        QTRY_COMPARE(e.saved.size(), std::size_t{1});
        e.open(entry, true, false);
        e.click("log.save");
        QTRY_VERIFY(e.find<QWidget>("log.future"));

        // Today's dive saves without a word.
        entry.date = ostrakel::Date::fromSecondsSince1970(
            static_cast<double>(QDateTime::currentSecsSinceEpoch()) - 3600);
        Editor today(entry);
        today.click("log.save");
        QCOMPARE(today.saved.size(), std::size_t{1});
        QVERIFY(!today.sheet->findChild<QWidget*>("log.future"));
    }

    void aLoggedFutureDateIsAskedAboutOnlyWhenChanged() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 18;
        entry.durationMin = 40;
        // A whole minute, as the date field keeps it.
        const qint64 ahead = (QDateTime::currentSecsSinceEpoch() / 60 + 30 * 1440) * 60;
        entry.date = ostrakel::Date::fromSecondsSince1970(static_cast<double>(ahead));
        // The date was confirmed when the dive was first saved: another change saves at once,
        // every time the sheet is opened.
        Editor e(entry, false);
        for (const char* depth : {"20", "22"}) {
            e.type("log.maxDepth", depth);
            e.click("log.save");
            QVERIFY2(!e.sheet->findChild<QWidget*>("log.future"), depth);
            QCOMPARE(e.saved.size(), std::size_t{depth[1] == '0' ? 1u : 2u});
            e.open(e.saved.back(), false, false);
        }
        // A new date in the future is asked about.
        auto* date = e.find<QDateTimeEdit>("log.date");
        QVERIFY(date);
        date->setDateTime(QDateTime::fromSecsSinceEpoch(ahead + 86400));
        settle();
        e.click("log.save");
        QWidget* ask = nullptr;
        QTRY_VERIFY((ask = e.find<QWidget>("log.future")) && ask->isVisible());
        QCOMPARE(e.saved.size(), std::size_t{2});
    }

    void impossibleValuesAreRefused() {
        // An average depth deeper than the maximum, for a new and for a logged dive.
        for (const bool isNew : {true, false}) {
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 18;
            entry.durationMin = 40;
            Editor e(entry, isNew);
            e.type("log.avgDepth", "25");
            e.click("log.save");
            QVERIFY(e.saved.empty());
            QCOMPARE(e.find<QLabel>("field-problem")->text(),
                     QString::fromStdString(ostrakel::LogTripWebText::text("diveAvgDeeper")));
            e.type("log.avgDepth", "12");
            e.click("log.save");
            QCOMPARE(e.saved.size(), std::size_t{1});
        }
    }

    void returnFinishesAFieldAndEscapeAsks() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 18;
        entry.durationMin = 40;
        Editor e(entry, false);
        e.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.sheet.get()));
        int asked = 0;
        bool discard = false;
        e.sheet->confirmDiscard = [&] {
            ++asked;
            return discard;
        };
        // Return in a text field or a number field saves nothing.
        auto* site = e.find<QLineEdit>("log.site");
        site->setFocus();
        QTest::keyClicks(site, "Blue Hole");
        QTest::keyClick(site, Qt::Key_Return);
        auto* depth = e.find<QLineEdit>("log.maxDepth.field");
        depth->setFocus();
        depth->selectAll();
        QTest::keyClicks(depth, "21");
        QTest::keyClick(depth, Qt::Key_Enter);
        settle();
        QVERIFY(e.saved.empty());
        QVERIFY(e.sheet->isVisible());
        QCOMPARE(e.sheet->entry().maxDepthM, 21.0);

        // Escape with changes asks; kept editing, the sheet stays.
        QTest::keyClick(site, Qt::Key_Escape);
        QCOMPARE(asked, 1);
        QVERIFY(e.sheet->isVisible());
        discard = true;
        QTest::keyClick(site, Qt::Key_Escape);
        QCOMPARE(asked, 2);
        QVERIFY(!e.sheet->isVisible());
        QVERIFY(e.saved.empty());

        // Nothing changed: Escape closes without a question.
        Editor plain(entry, false);
        plain.sheet->confirmDiscard = [&] {
            ++asked;
            return false;
        };
        plain.sheet->reject();
        QCOMPARE(asked, 2);
        QVERIFY(!plain.sheet->isVisible());

        // The focused save button still takes Return.
        Editor saving(entry, false);
        auto* save = saving.find<QPushButton>("log.save");
        saving.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(saving.sheet.get()));
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(saving.saved.size(), std::size_t{1});
    }

    void theWheelPassesOverTheCylinderModel() {
        WheelGuard::install(*QCoreApplication::instance());
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 30;
        entry.durationMin = 40;
        entry.cylinders = {cylinder("Air", 24, ostrakel::CylinderUse::bottom, 200, 60)};
        Editor e(entry, false);
        auto* model = e.find<QWidget>("log.gas.0.model")->findChild<QComboBox*>("log.cylModel");
        QVERIFY(model);
        const int index = model->currentIndex();
        for (int notch = 0; notch < 3; ++notch) {
            wheelNotch(model, -120);
        }
        QCOMPARE(model->currentIndex(), index);
        QCOMPARE(e.sheet->entry().cylinders.front().volumeL, 24.0);
        QVERIFY(!model->hasFocus());
    }

    void theWheelPassesOverTheDate() {
        WheelGuard::install(*QCoreApplication::instance());
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 30;
        entry.durationMin = 40;
        entry.date = ostrakel::Date::fromSecondsSince1970(1.7e9);
        Editor e(entry, false);
        auto* date = e.find<QDateTimeEdit>("log.date");
        QVERIFY(date);
        e.sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.sheet.get()));
        const QDateTime shown = date->dateTime();
        const auto notch = [date] { wheelNotch(date, 120); };
        for (int i = 0; i < 3; ++i) {
            notch();
        }
        QCOMPARE(date->dateTime(), shown);
        QCOMPARE(e.sheet->entry().date.secondsSince1970(), 1.7e9);
        QVERIFY(!date->hasFocus());
        // Chosen on purpose, the box takes the wheel: the guard, not the box, kept it still.
        e.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.sheet.get()));
        date->setFocus();
        notch();
        QVERIFY(date->dateTime() != shown);
        QVERIFY(e.sheet->entry().date.secondsSince1970() != 1.7e9);
    }

    void fieldBindings() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 18;
        entry.avgDepthM = 9;
        Editor e(entry, false);
        QCOMPARE(e.number("log.minTemp")->value(), 0.0);
        // Never logged, so shown empty rather than as a logged 0.
        QVERIFY(e.number("log.minTemp")->unknown());
        QVERIFY(e.find<QLineEdit>("log.minTemp.field")->text().isEmpty());
        QVERIFY(!e.number("log.avgDepth")->unknown());
        e.type("log.avgDepth", "0");
        QVERIFY(!e.sheet->entry().avgDepthM);
        e.type("log.minTemp", "0");
        QCOMPARE(e.sheet->entry().minTempC, std::optional<double>(0));

        auto* gases = e.find<QLineEdit>("log.gases");
        gases->selectAll();
        QTest::keyClicks(gases, " Air , EAN32,, , Tx 18/45 ,");
        QCOMPARE(e.sheet->entry().gases, (std::vector<std::string>{"Air", "EAN32", "Tx 18/45"}));
        QCOMPARE(gases->text(), QString(" Air , EAN32,, , Tx 18/45 ,")); // the typed text stays
        gases->clear();
        QTest::keyClicks(gases, ", ,");
        settle();
        QVERIFY(e.sheet->entry().gases.empty());

        QVERIFY(e.number("log.wetsuit")->isVisible());
        QVERIFY(!e.number("log.undersuitG")->isVisible());
        // The row names the thickness; its unit shows once, beside the number.
        QString wetsuitRow;
        for (auto* form : e.sheet->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(e.number("log.wetsuit")))) {
                wetsuitRow += label->text() + u'|';
            }
        }
        QVERIFY(!wetsuitRow.isEmpty());
        for (auto* label : e.number("log.wetsuit")->findChildren<QLabel*>()) {
            wetsuitRow += label->text() + u'|';
        }
        QVERIFY2(wetsuitRow.count(QStringLiteral("mm")) == 1, qPrintable(wetsuitRow));
        e.click("log.suit.1");
        QVERIFY(e.sheet->entry().suit == ostrakel::SuitType::dry);
        QVERIFY(!e.number("log.wetsuit")->isVisible());
        QVERIFY(e.number("log.undersuitG")->isVisible());
        QCOMPARE(e.sheet->entry().wetsuitMm, 5.0);
    }

    void gasNamesReadInTheLanguageAndAreStoredAsKept() {
        struct Case {
            const char* language;
            const char* shown;
            const char* typedAir;
        };
        const Case cases[] = {{"en", "Air, EAN32", "Air"},
                              {"ru", "Воздух, EAN32", "воздух"},
                              {"de", "Luft, EAN32", "LUFT"}};
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 18;
            entry.durationMin = 40;
            entry.gases = {"Air", "EAN32"};
            Editor e(entry, false);
            auto* gases = e.find<QLineEdit>("log.gases");
            QCOMPARE(gases->text(), QString::fromUtf8(c.shown));
            e.click("log.save");
            QCOMPARE(e.saved.size(), std::size_t{1});
            QCOMPARE(e.saved.back().gases, entry.gases);

            e.open(entry, false, false);
            gases = e.find<QLineEdit>("log.gases");
            gases->end(false);
            QTest::keyClicks(gases, QStringLiteral(", O2"));
            QCOMPARE(e.sheet->entry().gases, (std::vector<std::string>{"Air", "EAN32", "O2"}));
            gases->selectAll();
            // Typed key by key: the test's key clicks know only ASCII.
            for (const QChar ch : QString::fromUtf8(c.typedAir) + QStringLiteral(", Tx 18/45")) {
                QTest::sendKeyEvent(QTest::Click, gases, Qt::Key_unknown, QString(ch),
                                    Qt::NoModifier);
            }
            QCOMPARE(e.sheet->entry().gases, (std::vector<std::string>{"Air", "Tx 18/45"}));
        }
        // Another language's word is a name of its own.
        ostrakel::I18n::setLanguage("en");
        QCOMPARE(DiveLogEditor::gasesFrom(QString::fromUtf8("Воздух")),
                 std::vector<std::string>{"Воздух"});
    }

    void savingAnUnchangedDiveWritesAndSaysNothing() {
        for (const char* language : {"en", "ru"}) {
            ostrakel::I18n::setLanguage(language);
            Editor e;
            ostrakel::DiveLogEntry stored;
            stored.site = "Reef";
            stored.maxDepthM = 18.4;
            stored.durationMin = 41;
            stored.date = ostrakel::Date::fromSecondsSince1970(1'700'000'000.5);
            stored.gases = {"Air", "EAN32"};
            stored.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200, 60)};
            e.folders.write("divelog.json",
                            "[" + ostrakel::toJson(stored, ostrakel::DateCoding::store).dump() +
                                "]");
            e.session.start();
            QVERIFY(e.session.settled());
            const std::string file = e.folders.read("divelog.json");
            const auto notices = e.session->notices();
            e.open(e.session->diveLog().logEntries().front(), false, false);
            e.click("log.save");
            QCOMPARE(e.saved.size(), std::size_t{1});
            QVERIFY2(e.saved.front() == e.session->diveLog().logEntries().front(), language);
            e.session->diveLog().updateLog(e.saved.front());
            QVERIFY(e.session.settled());
            QCOMPARE(e.session->notices(), notices);
            QCOMPARE(e.folders.read("divelog.json"), file);
        }
        ostrakel::I18n::setLanguage("en");
    }

    void weightsFollowTheUnitAndTheSwitch() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 12;
        entry.weightsKg = 5;
        {
            Editor e;
            e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            QCOMPARE(e.number("log.weights")->value(), 11.0);
            QCOMPARE(e.find<QLabel>("log.weights.unit")->text(), QString("lb"));
            e.type("log.weights", "88");
            QCOMPARE(e.sheet->entry().weightsKg, 39.92);
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
        {
            Editor e;
            e.session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
            e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            // Pounds whatever the log switch says.
            QCOMPARE(e.number("log.weights")->value(), 11.0);
            QCOMPARE(e.find<QLabel>("log.weights.unit")->text(), QString("lb"));
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
        {
            // Typed imperial values come back as typed.
            Editor e;
            e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            // An unlogged temperature is not 0 °C converted to 32 °F.
            QVERIFY(e.find<QLineEdit>("log.minTemp.field")->text().isEmpty());
            QVERIFY(e.find<QLineEdit>("log.avgDepth.field")->text().isEmpty());
            e.type("log.weights", "14");
            e.type("log.minTemp", "70");
            QVERIFY(std::abs(*e.sheet->entry().minTempC - 21.1111) < 0.001);
            QVERIFY(e.find<QLabel>("log.minTemp.unit")->text().contains(QString("F")));
            const auto typed = e.sheet->entry();
            e.open(typed, false, false);
            QCOMPARE(e.number("log.weights")->value(), 14.0);
            QVERIFY(e.find<QLineEdit>("log.weights.field")->text().startsWith(QString("14")));
            QVERIFY(!e.find<QLineEdit>("log.weights.field")->text().startsWith(QString("14.1")));
            QVERIFY(e.find<QLineEdit>("log.minTemp.field")->text().startsWith(QString("70")));
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    void aCylinderWithoutAStartReadsInTheDiversUnits() {
        // An imperial row shows cubic feet beside its psi from the start, counted at the
        // imperial diver's 3000 psi until a start pressure is typed; the logged litres stay.
        const struct {
            ostrakel::UnitSystem units;
            const char* unit;
            const char* size;
            const char* typedStart;
            const char* sizeAtStart;
        } cases[] = {
            {ostrakel::UnitSystem::imperial, "cu\u00a0ft", "88", "2500", "73"},
            {ostrakel::UnitSystem::metric, "L", "12.0", "200", "12.0"},
        };
        for (const auto& c : cases) {
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 20;
            entry.durationMin = 40;
            entry.cylinders = {
                cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, std::nullopt, std::nullopt)};
            Editor e;
            e.session->kits().setUnits(c.units);
            e.open(entry, false, false);
            const auto where = std::string(ostrakel::toString(c.units));
            QVERIFY2(e.find<QLabel>("log.gas.0.size.unit"), where.c_str());
            QCOMPARE(e.find<QLabel>("log.gas.0.size.unit")->text(), QString::fromUtf8(c.unit));
            QCOMPARE(e.find<QLineEdit>("log.gas.0.size.field")->text(), QString(c.size));
            e.type("log.gas.0.start", c.typedStart);
            QCOMPARE(e.find<QLineEdit>("log.gas.0.size.field")->text(), QString(c.sizeAtStart));
            e.click("log.save");
            QVERIFY2(e.saved.size() == 1, where.c_str());
            QCOMPARE(e.saved.front().cylinders.front().volumeL, 12.0);
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    void anImperialEditKeepsTheLoggedMetricFigures() {
        // 18.4 m shows as 60 ft, 9.7 m as 32 ft and 13.3 °C as 56 °F: an edit elsewhere must not
        // write those rounded figures back.
        const std::vector<QString> numbers{"log.maxDepth", "log.avgDepth", "log.minTemp"};
        const struct {
            const char* name;
            std::optional<double> minTempC;
            std::function<void(Editor&)> edit;
        } cases[] = {
            {"site typed", 13.3,
             [](Editor& e) { QTest::keyClicks(e.find<QLineEdit>("log.site"), " North"); }},
            {"notes typed, no temperature logged", std::nullopt,
             [](Editor& e) { QTest::keyClicks(e.find<QPlainTextEdit>("log.notes"), "Calm"); }},
            {"every number field passed through and left with Return", 13.3,
             [&numbers](Editor& e) {
                 for (const auto& stem : numbers) {
                     auto* edit = e.find<QLineEdit>(stem + ".field");
                     edit->setFocus();
                     emit edit->returnPressed();
                     emit edit->editingFinished();
                 }
                 QTest::keyClicks(e.find<QLineEdit>("log.site"), " North");
             }},
            {"passed through without a temperature", std::nullopt,
             [&numbers](Editor& e) {
                 for (const auto& stem : numbers) {
                     auto* edit = e.find<QLineEdit>(stem + ".field");
                     emit edit->returnPressed();
                     emit edit->editingFinished();
                 }
                 e.type("log.weights", "20");
             }},
            {"units switched while open", 13.3,
             [](Editor& e) {
                 e.session->kits().setUnits(ostrakel::UnitSystem::metric);
                 settle();
                 e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
                 settle();
                 QTest::keyClicks(e.find<QLineEdit>("log.site"), " North");
             }},
        };
        for (const auto& c : cases) {
            ostrakel::DiveLogEntry entry;
            entry.site = "Reef";
            entry.maxDepthM = 18.4;
            entry.avgDepthM = 9.7;
            entry.minTempC = c.minTempC;
            entry.durationMin = 42;
            Editor e;
            e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            QCOMPARE(e.find<QLineEdit>("log.maxDepth.field")->text(), QString("60"));
            QCOMPARE(e.find<QLabel>("log.maxDepth.unit")->text(), QString("ft"));
            QCOMPARE(e.number("log.minTemp")->unknown(), !c.minTempC.has_value());
            c.edit(e);
            e.click("log.save");
            QVERIFY2(e.saved.size() == 1, c.name);
            const auto& kept = e.saved.front();
            QVERIFY2(kept.site != entry.site || kept.notes != entry.notes ||
                         kept.weightsKg != entry.weightsKg,
                     c.name);
            // Exactly as logged, not within a tolerance: a round trip through feet is a change.
            QVERIFY2(kept.maxDepthM == 18.4, c.name);
            QVERIFY2(kept.avgDepthM == std::optional<double>(9.7), c.name);
            QVERIFY2(kept.minTempC == c.minTempC, c.name);
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    void kitOffersOnlyForANewHandMadeEntry() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        auto plan = session->tech();
        plan.settings.weightsKg = 4;
        session->setTech(plan);
        session->kits().saveEquipment();
        QVERIFY(!session->equipment().empty());
        std::vector<ostrakel::DiveLogEntry> saved;
        DiveLogEditor hand(*session.store, {}, true, false, {});
        QVERIFY(hand.findChild<QWidget*>("log.kitOffers"));
        auto* suit = hand.findChild<ProposalLine*>("log.offer.suit");
        QVERIFY(suit);
        QVERIFY(suit->findChild<QLabel*>("log.offer.suit.why")->text().contains(suit->why()));
        QVERIFY(!suit->why().isEmpty());
        const double before = hand.entry().weightsKg;
        QVERIFY(before != 4.0);
        suit->acceptButton()->click();
        QCOMPARE(hand.entry().weightsKg, 4.0);
        QCOMPARE(suit->state(), ProposalLine::State::accepted);
        QVERIFY(suit->findChild<QLabel*>("log.offer.suit.accepted")
                    ->text()
                    .startsWith(QStringLiteral("\u2713 ")));
        QVERIFY(suit->acceptButton()->isHidden() || !suit->acceptButton()->isVisibleTo(suit));
        // The same text keeps the choice; another proposal is offered afresh.
        suit->setWhy(suit->why());
        QCOMPARE(suit->state(), ProposalLine::State::accepted);
        suit->setWhy(QStringLiteral("other"));
        QCOMPARE(suit->state(), ProposalLine::State::offered);
        if (auto* cylinders = hand.findChild<ProposalLine*>("log.offer.cylinders")) {
            // Setting the offer aside leaves the entry as it was and hides the line.
            const auto count = hand.entry().cylinders.size();
            cylinders->fixButton()->click();
            QCOMPARE(hand.entry().cylinders.size(), count);
            QVERIFY(cylinders->isHidden());
            cylinders->setWhy(QStringLiteral("again"));
            QVERIFY(!cylinders->isHidden());
            cylinders->acceptButton()->click();
            QVERIFY(hand.entry().cylinders.size() > count);
            QVERIFY(hand.findChild<QWidget*>("log.gas.0.row"));
        }
        DiveLogEditor drafted(*session.store, {}, true, true, {});
        QVERIFY(!drafted.findChild<QWidget*>("log.kitOffers"));
        DiveLogEditor existing(*session.store, {}, false, false, {});
        QVERIFY(!existing.findChild<QWidget*>("log.kitOffers"));
    }

    void addedCylindersFollowModeAndSwitch() {
        ostrakel::DiveLogEntry entry;
        QCOMPARE(GasUseSection::added(entry, true).gas, std::string());
        QVERIFY(!GasUseSection::added(entry, true).startBar);
        QCOMPARE(GasUseSection::added(entry, false).gas, std::string("Air"));
        QCOMPARE(GasUseSection::added(entry, false).startBar, std::optional<double>(200));
        entry.gases = {"EAN32"};
        QCOMPARE(GasUseSection::added(entry, true).gas, std::string("EAN32"));
        QCOMPARE(GasUseSection::added(entry, true).volumeL, 12.0);

        entry.mode = ostrakel::BreathingMode::ccr;
        Editor e(entry);
        e.click("log.gas.add");
        e.click("log.gas.add");
        const auto& cyls = e.sheet->entry().cylinders;
        QCOMPARE(cyls.size(), std::size_t{2});
        QVERIFY(cyls[0].use == ostrakel::CylinderUse::oxygen);
        QVERIFY(cyls[1].use == ostrakel::CylinderUse::diluent);
        QCOMPARE(cyls[1].volumeL, 3.0);
        QCOMPARE(e.find<QComboBox>("log.gas.0.use")->count(), 3);
        QVERIFY(!e.find<QWidget>("log.gas.sidemount")->isVisible());
    }

    void gasUseRowsAndSummary() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 30;
        entry.durationMin = 50;
        entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, std::nullopt),
                           cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 100, true)};
        Editor e(entry, false);
        // Only a start pressure: no litres; a twin counts both cylinders.
        QVERIFY(!e.find<QLabel>("log.gas.0.used")->isVisible());
        QVERIFY(
            e.find<QLabel>("log.gas.1.used")->text().startsWith(QString::fromUtf8("2\u202F400")));
        QCOMPARE(e.number("log.gas.0.end")->value(), 0.0);

        // Without an average depth the rates are estimates and not offered to the planner.
        QVERIFY(e.find<QLabel>("log.gas.summary")->isVisible());
        QVERIFY(e.find<QLabel>("log.gas.estimated"));
        QVERIFY(!e.sheet->findChild<QPushButton*>("log.gas.useRates"));

        // Focus stays in the field being typed in while the summary follows.
        auto* end = e.find<QLineEdit>("log.gas.0.end.field");
        end->setFocus();
        e.type("log.gas.0.end", "50");
        QCOMPARE(e.sheet->entry().cylinders[0].endBar, std::optional<double>(50));
        QVERIFY(e.find<QLabel>("log.gas.0.used")->isVisible());
        QCOMPARE(e.find<QLineEdit>("log.gas.0.end.field"), end);

        // An end above the start is no usable pair.
        e.type("log.gas.0.end", "250");
        QVERIFY(!e.find<QLabel>("log.gas.0.used")->isVisible());
        e.type("log.gas.0.end", "50");

        e.type("log.avgDepth", "18");
        QVERIFY(!e.sheet->findChild<QLabel*>("log.gas.estimated"));
        auto* use = e.sheet->findChild<QPushButton*>("log.gas.useRates");
        QVERIFY(use);
        use->click();
        const auto& settings = e.session->tech().settings;
        QVERIFY(std::fmod(settings.sacBottom * 2, 1.0) == 0);
        QVERIFY(settings.sacBottom >= 5 && settings.sacBottom <= 50);
        QCOMPARE(settings.sacDeco, settings.sacBottom);
        QCOMPARE(e.session->kits().planDefaults().sacBottom, settings.sacBottom);
        QVERIFY(QString::fromStdString(e.session->message()).contains("L/min"));

        // The SAC shows a dash without a bottom cylinder.
        auto* role = e.find<QComboBox>("log.gas.0.use");
        role->setCurrentIndex(1);
        emit role->activated(1);
        settle();
        auto* role1 = e.find<QComboBox>("log.gas.1.use");
        role1->setCurrentIndex(1);
        emit role1->activated(1);
        settle();
        QVERIFY(e.find<QLabel>("log.gas.summary")
                    ->text()
                    .endsWith(QString::fromUtf8("\u2014 bar/min")));
        QVERIFY(!e.find<QWidget>("log.gas.sidemount")->isVisible());

        // Removing takes the row away; no usable pressures leave no summary.
        e.click("log.gas.1.remove");
        e.click("log.gas.0.remove");
        QVERIFY(e.sheet->entry().cylinders.empty());
        QVERIFY(!e.sheet->findChild<QLabel*>("log.gas.summary"));
        QVERIFY(e.saved.empty());
    }

    void gasUseSummaryInImperialUnits() {
        // Every figure of the summary in the diver's units, the dash of a missing rate too.
        struct Case {
            const char* language;
            QStringList present;
            QStringList absent;
            QString dash;
        };
        const Case cases[] = {
            {"en", {"cu ft", "cu ft/min", "psi/min"}, {" L", "L/min", "bar"}, "\u2014 psi/min"},
            {"ru", {"куб. фт", "куб. фт/мин", "psi/мин"}, {" л", "л/мин", "бар"}, "\u2014 psi/мин"},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 30;
            entry.avgDepthM = 18;
            entry.durationMin = 50;
            entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 50)};
            Editor e(entry, false);
            ostrakel::Units::set(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            const QString summary = e.find<QLabel>("log.gas.summary")->text();
            for (const auto& part : c.present) {
                QVERIFY2(summary.contains(part), qPrintable(summary + " lacks " + part));
            }
            for (const auto& part : c.absent) {
                QVERIFY2(!summary.contains(part), qPrintable(summary + " holds " + part));
            }
            // Without a bottom cylinder there is no SAC, and its dash keeps the diver's unit.
            auto* role = e.find<QComboBox>("log.gas.0.use");
            role->setCurrentIndex(1);
            emit role->activated(1);
            settle();
            const QString dashed = e.find<QLabel>("log.gas.summary")->text();
            QVERIFY2(dashed.endsWith(c.dash), qPrintable(dashed));
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
        ostrakel::I18n::setLanguage("en");
    }

    void sacNamesOnlyTheSurfaceRate() {
        // SAC is litres a minute at the surface, as the glossary and the planner say; the
        // pressure drop per minute of the bottom set goes by its own name.
        static const QRegularExpression sacAsPressure(
            QStringLiteral(R"(SAC\s*[\d\x{2014}][^·,，]*(bar|psi|бар)/)"));
        struct Case {
            const char* language;
            ostrakel::UnitSystem units;
        };
        const Case cases[] = {
            {"en", ostrakel::UnitSystem::metric},   {"ru", ostrakel::UnitSystem::metric},
            {"de", ostrakel::UnitSystem::metric},   {"es", ostrakel::UnitSystem::metric},
            {"zh", ostrakel::UnitSystem::metric},   {"zh-Hant", ostrakel::UnitSystem::metric},
            {"en", ostrakel::UnitSystem::imperial}, {"ru", ostrakel::UnitSystem::imperial},
        };
        for (const auto& c : cases) {
            ostrakel::I18n::setLanguage(c.language);
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 30;
            entry.avgDepthM = 18;
            entry.durationMin = 50;
            entry.cylinders = {cylinder("EAN32", 12, ostrakel::CylinderUse::bottom, 200, 50)};
            Editor e(entry, false);
            ostrakel::Units::set(c.units);
            e.open(entry, false, false);
            QStringList shown;
            for (auto* label : e.sheet->findChildren<QLabel*>()) {
                shown << label->text();
            }
            const QString all = shown.join(QStringLiteral("\n"));
            const auto where = QString::fromLatin1(c.language) + QStringLiteral(": ") + all;
            QVERIFY2(!sacAsPressure.match(all).hasMatch(), qPrintable(where));
            // Where SAC is explained, it is the surface rate, never the pressure drop.
            const QString footer = QString::fromStdString(ostrakel::I18n::text(879));
            QVERIFY2(all.contains(footer), qPrintable(where));
            QVERIFY2(footer.contains(QStringLiteral("RMV")), qPrintable(footer));
            ostrakel::Units::set(ostrakel::UnitSystem::metric);
        }
        ostrakel::I18n::setLanguage("en");
    }

    void sidemountSwitch() {
        ostrakel::DiveLogEntry entry;
        entry.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200, 80, true)};
        Editor e(entry, false);
        QVERIFY(e.find<QWidget>("log.gas.sidemount")->isVisible());
        e.click("log.gas.sidemount.1");
        QCOMPARE(e.sheet->entry().cylinders.size(), std::size_t{2});
        QVERIFY(e.find<QWidget>("log.gas.1.row"));
        e.click("log.gas.sidemount.0");
        QCOMPARE(e.sheet->entry().cylinders.size(), std::size_t{1});
        QVERIFY(e.sheet->entry().cylinders[0].twin);
    }

    // The catalogue pickers: a chosen twin set sets its single cylinder's volume and the twin
    // mark; the undersuit kind gates the name; the notes above the form follow.
    void cylinderModelsAndUndersuit() {
        ostrakel::DiveLogEntry entry;
        entry.suit = ostrakel::SuitType::dry;
        entry.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200, 60)};
        Editor e(entry);
        QVERIFY(e.find<QObject>("log.undersuitFields"));
        QVERIFY(!e.find<QLabel>("log.modelsNote")->isVisible());
        QVERIFY(!e.find<QLabel>("log.undersuitNote")->isVisible());

        auto* model = e.find<QWidget>("log.gas.0.model")->findChild<QComboBox*>("log.cylModel");
        QVERIFY(model);
        // No own description: "own" is not offered.
        QCOMPARE(model->findData(QStringLiteral("own")), -1);
        const auto& twin = ostrakel::Cylinders::catalog().twins.front();
        const int at = model->findData(QString::fromStdString(twin.id));
        QVERIFY(at > 0);
        model->setCurrentIndex(at);
        emit model->activated(at);
        settle();
        const auto& c = e.sheet->entry().cylinders.front();
        QCOMPARE(c.body->modelId, std::optional<std::string>(twin.id));
        QVERIFY(c.twin);
        QCOMPARE(c.volumeL, ostrakel::Cylinders::catalog().model(twin.of)->waterVolumeL);
        auto* models = e.find<QLabel>("log.modelsNote");
        QVERIFY(models->isVisible());
        QVERIFY(
            models->text().contains(QString::fromStdString(*ostrakel::Cylinders::label(c.body))));

        auto* kind = e.find<QComboBox>("log.undersuit");
        auto* name = e.find<QLineEdit>("log.undersuitName");
        QVERIFY(!name->isEnabled());
        const int custom = kind->findData(QStringLiteral("custom"));
        kind->setCurrentIndex(custom);
        emit kind->activated(custom);
        QVERIFY(name->isEnabled());
        name->setText(QStringLiteral("Fleece 400"));
        emit name->textEdited(name->text());
        QCOMPARE(e.sheet->entry().undersuitName, std::optional<std::string>("Fleece 400"));
        QVERIFY(e.find<QLabel>("log.undersuitNote")->text().contains("Fleece 400"));
        const int warm = kind->findData(QStringLiteral("warm"));
        emit kind->activated(warm);
        QVERIFY(!e.sheet->entry().undersuitName);
        QVERIFY(!name->isEnabled());

        // With the catalogue off neither the pickers nor the notes appear.
        Editor off;
        off.session.defaults->setBool(ostrakel::Cylinders::gateKey, false);
        auto dry = entry;
        dry.undersuitKind = "warm";
        off.open(dry, false, false);
        QVERIFY(!off.sheet->findChild<QObject*>("log.undersuitFields"));
        QVERIFY(!off.sheet->findChild<QComboBox*>("log.undersuit"));
        QVERIFY(!off.sheet->findChild<QWidget*>("log.gas.0.model"));
        QVERIFY(!off.find<QLabel>("log.undersuitNote")->isVisible());
    }

    void snapshots() {
        for (const char* language : {"en", "de"}) {
            Folders folders;
            Session session{folders};
            QVERIFY(session.settled());
            session->kits().changeLanguage(language);
            QVERIFY(session.settled());
            auto plan = session->tech();
            const auto draft =
                ostrakel::LogFix181::fromPlan(plan, 48.3, "Blue Hole", 6, ostrakel::Date::now());
            auto entry = draft;
            entry.avgDepthM = 21;
            if (!entry.cylinders.empty()) {
                entry.cylinders[0].endBar = 70;
            }
            DiveLogEditor editor(*session.store, entry, true, true, {});
            editor.resize(640, 1900);
            editor.findChild<QScrollArea*>("log.scroll")->setMinimumHeight(1600);
            editor.show();
            settleLayouts();
            editor.grab().toImage().save(snapshotDir() +
                                         QString("/%1-log-editor.png").arg(language));
        }
        ostrakel::I18n::setLanguage("en");
    }
};

TREVANOR_QT_MAIN(DiveLogEditorTest)
} // namespace trevanor::tests::dive_log_editor_test
#include "dive_log_editor_test.moc"
