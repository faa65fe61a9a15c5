// The dive log entry editor: drafts from the plan through the main window, field bindings,
// refused saves, cancelling, dates, the wheel and the weights.

#include "dive_log_editor_fixture.hpp"

#include "trevanor/controls/inline_question.hpp"
#include "trevanor/log/dive_log_rows.hpp"
#include "trevanor/log/dive_profile_chart.hpp"
#include "trevanor/texts/date_forms.hpp"

namespace trevanor::tests::dive_log_editor_test {

using namespace dive_log_editor_fixture;

namespace {

/// One wheel notch over `target`, delivered as the application does: on to the parents while
/// none takes it.
void wheelNotch(QWidget* target, int delta) {
    // The point is kept in the coordinates of the widget that receives the event, starting at the
    // middle of the target.
    QPointF at(target->width() / 2.0, target->height() / 2.0);
    const QPointF global = target->mapToGlobal(at);
    for (QWidget* w = target; w != nullptr;) {
        QWheelEvent wheel(at, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // An event starts out accepted, so it is ignored first. Accepted afterwards, it was really
        // taken by someone.
        wheel.ignore();
        const bool handled = QApplication::sendEvent(w, &wheel);
        // Both signs are needed: an event that was handled but left ignored still goes on to the
        // parent. The window is the last stop, as in Qt.
        if ((handled && wheel.isAccepted()) || w->isWindow()) {
            break;
        }
        // pos() is given in the parent's coordinates, so adding it restates the same point for the
        // parent: (50, 10) in a widget placed at (20, 300) becomes (70, 310).
        at += w->pos();
        w = w->parentWidget();
    }
    settle();
}

// The folder lies under the working directory of the test run. mkpath() also succeeds when the
// folder is already there, so repeated runs write into the same place.
QString snapshotDir() {
    const QString dir = QDir::currentPath() + "/log_editor_snapshots";
    QDir().mkpath(dir);
    return dir;
}

} // namespace

class DiveLogEditorTest : public QObject {
    Q_OBJECT

private slots:
    // A case that stopped early in Russian or German must not change the texts the next one
    // compares. Units are not reset here: Editor sets metric when it is built, and cases that
    // change them put them back.
    void init() { ostrakel::I18n::setLanguage("en"); }

    void draftFromThePlanOpensSavesAndCloses() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        ostrakel::LaunchEnvironment env;
        MainWindow window({*session.store, env, true});
        window.show();
        // The draft goes into the store and the main window opens the editor in answer to it,
        // which is why events are processed before the editor is asked for.
        session->diveLog().addLogFromPlan(6.5);
        QCoreApplication::processEvents();
        auto* editor = qobject_cast<DiveLogEditor*>(window.logEditor());
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        // A draft is kept apart from the log: the sheet is open, yet the log stays empty until
        // Save.
        QVERIFY(session->log().empty());
        QCOMPARE(editor->entry().weightsKg, 6.5);
        auto* planned = editor->findChild<QLabel*>("log.plannedNote");
        QVERIFY(planned && planned->isVisible());
        QVERIFY(planned->text().contains(QString::fromStdString(session->tech().name)));
        QCOMPARE(editor->findChild<QLabel*>("log.title")->text(),
                 QString::fromStdString(ostrakel::I18n::text(586)));

        auto* site = editor->findChild<QLineEdit*>("log.site");
        // Real key clicks, unlike setText(), send the signals of typing, so the site reaches the
        // entry as it would from the diver's keyboard.
        QTest::keyClicks(site, "Blue wall");
        editor->findChild<QPushButton*>("log.save")->click();
        QCoreApplication::processEvents();
        // By now the window has let go of its sheet, so the checks from here on ask the window and
        // the store and leave the old editor pointer alone.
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
        // No weights are given this time, in contrast to the 6.5 kg of the case before.
        session->diveLog().addLogFromPlan(std::nullopt);
        QCoreApplication::processEvents();
        auto* editor = window.logEditor();
        QVERIFY(editor);
        QTest::keyClicks(editor->findChild<QLineEdit*>("log.site"), "Nowhere");
        // The changed draft goes only once the diver says so.
        int asked = 0;
        // Replacing confirmDiscard answers in place of the diver; true means the changes may be
        // thrown away. The counter shows that Cancel asks once, not once for the sheet and again
        // for the draft.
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
        // The name is read after the units and the language have changed, since both show in it.
        // The escapes spell the Russian sign for feet.
        const auto shown = ostrakel::PlanCodes::shownName(session->tech());
        QVERIFY2(shown.ends_with(" \u0444\u0442"), shown.c_str());
        QVERIFY(session->logDrafts().openLogDraftFromPlan(std::nullopt));
        const auto notes = session->logDrafts().logDraft()->entry.notes;
        // The guillemets belong to the search, so the whole name has to match and not a part of a
        // longer one. The next check rules out the English "ft" at the end of a quoted name.
        QVERIFY2(notes.find("\u00ab" + shown + "\u00bb") != std::string::npos, notes.c_str());
        QVERIFY2(notes.find(" ft\u00bb") == std::string::npos, notes.c_str());
        // Both settings reach beyond this session, and init() puts back the language alone, so the
        // case undoes its own changes.
        session->kits().changeLanguage("en");
        session->kits().setUnits(ostrakel::UnitSystem::metric);
    }

    void theModeIsNamedInTheDiversLanguage() {
        for (const char* language : {"en", "ru"}) {
            // Puts the former language back at the end of each pass, also when a check returns
            // early. It has to come before the Editor, whose texts are made while it is built.
            const ostrakel::tests::ScopedLanguage chosen(language);
            Editor e;
            auto* open = e.find<QAbstractButton>("log.mode.0");
            QVERIFY(open);
            QVERIFY2(open->text().contains(QString::fromStdString(ostrakel::I18n::text(1026))),
                     qPrintable(open->text()));
            // "CCR" is expected unchanged in both languages, so it is written out instead of being
            // taken from the catalogue.
            QVERIFY(e.find<QAbstractButton>("log.mode.1")->text().contains(QStringLiteral("CCR")));
        }
    }

    void aCaveOrSwitchedOffLogIsLoggedDirectly() {
        Folders folders;
        Session session{folders};
        QVERIFY(session.settled());
        session->defaults().setBool(ostrakel::Fix181Gate::logKey, false);
        // With the switch off the call returns false and leaves no draft behind, so a caller has
        // to look at the result before it reads logDraft().
        QVERIFY(!session->logDrafts().openLogDraftFromPlan(3));
        QVERIFY(!session->logDrafts().logDraft());
    }

    void refusedSavesShowTheirMessage() {
        Editor e;
        // Save is enabled although depth and time are both missing. That gap is explained on the
        // click, whereas an entry that is not valid disables the button, as the end of this case
        // shows.
        QVERIFY(e.find<QPushButton>("log.save")->isEnabled());
        e.click("log.save");
        // A new hand-made dive with neither depth nor time stays open with its problem line.
        QVERIFY(e.saved.empty());
        QVERIFY(e.sheet->isVisible());
        auto* problem = e.find<QLabel>("field-problem");
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->text(), QString("Enter the maximum depth or the dive time."));
        // The line on the sheet and problem() have to agree, and both must be empty again once the
        // gap is mended.
        QCOMPARE(e.sheet->problem(), std::optional<std::string>(problem->text().toStdString()));

        // A depth out of range is refused by the field itself and never reaches the entry.
        e.type("log.maxDepth", "500");
        QVERIFY(!e.number("log.maxDepth")->rejected().isEmpty());
        // The depth stays at 0, the value before the refused one, so this sheet still has neither
        // depth nor time.
        QCOMPARE(e.sheet->entry().maxDepthM, 0.0);

        e.type("log.duration", "35");
        // Mended, the message goes at once, and its room stays so nothing moves.
        QVERIFY(problem->text().isEmpty());
        // A duration alone is enough: the depth is still 0 here, and the save below goes through
        // with 35 minutes.
        QVERIFY(!e.sheet->problem());
        e.click("log.save");
        QCOMPARE(e.saved.size(), std::size_t{1});
        QCOMPARE(e.saved.front().durationMin, 35.0);

        // No dive has neither depth nor time, drafted from a plan or already logged alike.
        for (const auto& [isNew, fromPlan] : {std::pair{true, true}, std::pair{false, false}}) {
            // Both pairs start from an empty entry: first a new draft from a plan, then a dive
            // that is already logged.
            Editor other(ostrakel::DiveLogEntry{}, isNew, fromPlan);
            other.click("log.save");
            QVERIFY(other.saved.empty());
            QCOMPARE(other.find<QLabel>("field-problem")->text(),
                     QString("Enter the maximum depth or the dive time."));
        }

        // An entry that is not valid cannot be saved at all.
        ostrakel::DiveLogEntry heavy;
        // The 20 m meet the need for a depth or a time, so the 55 kg of weights are what makes
        // this entry invalid. Bringing them down to 12 enables Save without opening the sheet
        // again.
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
        // Thirty days ahead is 2,592,000 seconds. That is less than a year, so the date is asked
        // about and not refused as out of range.
        entry.date = ostrakel::Date::fromSecondsSince1970(
            static_cast<double>(QDateTime::currentSecsSinceEpoch()) + 30 * 86400.0);
        Editor e(entry);
        e.click("log.save");
        // Asked inside the sheet: no second dialog over it.
        QWidget* ask = nullptr;
        // The lookup sits inside the retried condition because the question may appear after a few
        // passes of the event loop; a pointer fetched once beforehand could stay null.
        QTRY_VERIFY((ask = e.find<QWidget>("log.future")) && ask->isVisible());
        QCOMPARE(ask->window(), e.sheet.get());
        QVERIFY(e.saved.empty());
        QVERIFY(e.sheet->isVisible());
        // "Change the date" goes back to the date field, scrolled into sight from the foot of
        // a short sheet.
        auto* date = e.find<QDateTimeEdit>("log.date");
        // The scroll area is found by climbing from the date field, so it is sure to be the one
        // that holds the date. The climb ends at null if there is none, which the check below
        // catches.
        auto* area = date->parentWidget();
        while (area != nullptr && !qobject_cast<QScrollArea*>(area)) {
            area = area->parentWidget();
        }
        auto* scroll = qobject_cast<QScrollArea*>(area);
        QVERIFY(scroll);
        // At 320 pixels the page cannot fit, so there is something to scroll.
        e.sheet->resize(e.sheet->width(), 320);
        // The field's corner is mapped into the viewport and its whole rectangle must lie inside,
        // so a date that is half cut off does not count as in sight.
        const auto dateInSight = [&] {
            const QRect place(date->mapTo(scroll->viewport(), QPoint(0, 0)), date->size());
            return scroll->viewport()->rect().contains(place);
        };
        // The new height takes effect with the next layout. Until the range has grown, setValue()
        // would clamp to 0 and leave the date in sight.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        QTRY_VERIFY(!dateInSight());
        e.find<QPushButton>("log.future.change")->click();
        QTRY_VERIFY(dateInSight());
        // A window that is not active cannot give its fields the keyboard focus, and some
        // platforms do not activate a test window, so focus is asked for only where it can be had.
        QTRY_VERIFY(date->hasFocus() || !e.sheet->isActiveWindow());
        QVERIFY(e.saved.empty());
        // Kept, the dive saves, and the same date is not asked about again.
        e.click("log.save");
        // Going back to the date was no consent, so an unchanged date brings the question up again
        // on the next save.
        QTRY_VERIFY((ask = e.find<QWidget>("log.future")) && ask->isVisible());
        e.find<QPushButton>("log.future.save")->click();
        QTRY_COMPARE(e.saved.size(), std::size_t{1});
        // The same entry opened afresh as a new dive is asked about once more: the consent counted
        // for the sheet in which it was given.
        e.open(entry, true, false);
        e.click("log.save");
        QTRY_VERIFY(e.find<QWidget>("log.future"));

        // Today's dive saves without a word.
        entry.date = ostrakel::Date::fromSecondsSince1970(
            static_cast<double>(QDateTime::currentSecsSinceEpoch()) - 3600);
        Editor today(entry);
        today.click("log.save");
        QCOMPARE(today.saved.size(), std::size_t{1});
        // findChild is used directly, since find() would log a warning for the absence this line
        // wants.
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
            // The second digit tells the passes apart: "20" must have led to one save and "22" to
            // two, as the list is not cleared in between.
            QCOMPARE(e.saved.size(), std::size_t{depth[1] == '0' ? 1u : 2u});
            // The next pass starts from the entry just handed over, as if the dive had been stored
            // and opened again. A save that altered the date would bring the question up there.
            e.open(e.saved.back(), false, false);
        }
        // A new date in the future is asked about.
        auto* date = e.find<QDateTimeEdit>("log.date");
        QVERIFY(date);
        // One day later than the logged date, and still within the year ahead, so this is a
        // changed date and not a refused one.
        date->setDateTime(QDateTime::fromSecsSinceEpoch(ahead + 86400));
        settle();
        e.click("log.save");
        QWidget* ask = nullptr;
        QTRY_VERIFY((ask = e.find<QWidget>("log.future")) && ask->isVisible());
        // The count stays at two because the question holds the third save back until it is
        // answered.
        QCOMPARE(e.saved.size(), std::size_t{2});
    }

    void aLoggedFutureDateRetypedAsShownIsNotAskedAbout() {
        // Stored with seconds (as an import or the clock gives them), shown in whole minutes.
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 18;
        entry.durationMin = 40;
        // The 37 seconds, and the quarter second added below, cannot be seen in a field of whole
        // minutes, so the stored date and the shown one differ by 37.25 seconds.
        const qint64 ahead = (QDateTime::currentSecsSinceEpoch() / 60 + 30 * 1440) * 60 + 37;
        entry.date = ostrakel::Date::fromSecondsSince1970(static_cast<double>(ahead) + 0.25);
        Editor e(entry, false);
        auto* date = e.find<QDateTimeEdit>("log.date");
        QVERIFY(date);
        // The diver types the date shown back into the field: the seconds go, the date stays.
        date->setDateTime(QDateTime::fromSecsSinceEpoch(ahead - 37));
        settle();
        // Another field is changed as well, so the save carries a real edit besides the date.
        e.type("log.maxDepth", "20");
        e.click("log.save");
        // The logged and the typed date have to be compared by the minute. An exact comparison
        // would take the lost 37.25 seconds for a new date in the future and ask about it.
        QVERIFY(!e.sheet->findChild<QWidget*>("log.future"));
        QCOMPARE(e.saved.size(), std::size_t{1});
    }

    void aDateOutsideTheLogsYearsIsRefused() {
        // Read once, so the dates of the cases and the upper limit named in the refusal are
        // counted from the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        // The years 1899 and 1900 are tried one minute apart to pin the lower limit. Above, eleven
        // months ahead is taken and two years ahead is not, with the limit one year from today.
        const struct {
            const char* name;
            QDateTime when;
            bool taken;
        } cases[] = {
            {"1800", QDateTime(QDate(1800, 6, 1), QTime(10, 0)), false},
            {"last day of 1899", QDateTime(QDate(1899, 12, 31), QTime(23, 59)), false},
            {"first day of 1900", QDateTime(QDate(1900, 1, 1), QTime(0, 0)), true},
            {"last week", now.addDays(-7), true},
            {"eleven months ahead", now.addMonths(11), true},
            {"two years ahead", now.addYears(2), false},
            {"9999", QDateTime(QDate(9999, 12, 31), QTime(12, 0)), false},
        };
        for (const auto& c : cases) {
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 18;
            entry.durationMin = 40;
            Editor e(entry);
            auto* date = e.find<QDateTimeEdit>("log.date");
            QVERIFY2(date, c.name);
            date->setDateTime(c.when);
            settle();
            e.click("log.save");
            // A date that is ahead but within range raises the question, which is answered here so
            // the save can finish. A refused date must be stopped before that question, hence the
            // check on taken.
            if (e.sheet->findChild<InlineQuestion*>("log.future")) {
                QVERIFY2(c.taken, c.name);
                e.find<QPushButton>("log.future.save")->click();
            }
            // For a taken date this waits up to two seconds for the save. For a refused one the
            // expected count is 0, which holds at once.
            QTRY_COMPARE_WITH_TIMEOUT(e.saved.size(), std::size_t{c.taken ? 1u : 0u}, 2000);
            auto* note = e.sheet->findChild<QLabel*>("log.dateProblem");
            // The label has to exist for taken dates too; it is hidden, not removed.
            QVERIFY2(note, c.name);
            if (c.taken) {
                QVERIFY2(!note->isVisible(), c.name);
                continue;
            }
            QVERIFY2(note->isVisible(), c.name);
            // The message must name both limits, written the way the program writes its dates, so
            // the diver can see which dates are taken.
            QVERIFY2(note->text().contains(DateForms::date(QDate(1900, 1, 1))), c.name);
            QVERIFY2(note->text().contains(DateForms::date(now.date().addYears(1))), c.name);
            QVERIFY2(e.sheet->isVisible(), c.name);
            // Put right, the dive saves.
            date->setDateTime(now.addDays(-1));
            settle();
            // The message goes as soon as the date is put right, before Save is pressed again.
            QVERIFY2(!note->isVisible(), c.name);
            e.click("log.save");
            QCOMPARE(e.saved.size(), std::size_t{1});
        }
        // The refusal is the catalogue's, in the diver's language.
        ostrakel::I18n::setLanguage("ru");
        ostrakel::DiveLogEntry dive;
        dive.maxDepthM = 18;
        dive.durationMin = 40;
        Editor ru(dive);
        // The date is set after the sheet has been built in Russian.
        ru.find<QDateTimeEdit>("log.date")->setDateTime(QDateTime(QDate(1800, 1, 1), QTime(9, 0)));
        settle();
        ru.click("log.save");
        QVERIFY(ru.find<QLabel>("log.dateProblem")->text().startsWith(QStringLiteral("Выберите")));
    }

    void theLowestTemperatureReadsTheSameInTheListTheSheetAndTheEditor() {
        // One figure for the same reading on every output, a half never taken up to the
        // warmer degree on one of them.
        const struct Case {
            double celsius;
            ostrakel::UnitSystem system;
            const char* figure;
        } cases[] = {
            {14.5, ostrakel::UnitSystem::metric, "14"},
            {14.5, ostrakel::UnitSystem::imperial, "58"},
            {14.6, ostrakel::UnitSystem::metric, "15"},
            {-0.5, ostrakel::UnitSystem::metric, "-1"},
            {21.0, ostrakel::UnitSystem::imperial, "70"},
        };
        // A half goes to the colder degree: 14.5 reads 14 and -0.5 reads -1, while 14.6 reads 15.
        // In imperial units the conversion comes first: 14.5 °C is 58.1 °F and reads 58, and 21 °C
        // is 69.8 °F and reads 70.
        for (const auto& c : cases) {
            const QString name = QStringLiteral("%1 %2").arg(c.celsius).arg(
                c.system == ostrakel::UnitSystem::metric ? "metric" : "imperial");
            ostrakel::DiveLogEntry entry;
            entry.maxDepthM = 18;
            entry.durationMin = 40;
            entry.minTempC = c.celsius;
            Editor e(entry, false);
            // This has to follow the Editor, whose constructor sets metric. The first sheet is
            // therefore not used for the figures; open() below builds another in the case's units.
            ostrakel::Units::set(c.system);
            const QString unit =
                QString::fromStdString(ostrakel::Units::label(ostrakel::UnitQuantity::temperature));
            const QString figure = QString::fromLatin1(c.figure);
            QCOMPARE(DiveLogRows::temperatureCell(entry), figure + " " + unit);
            // The sheet's range from the samples (tenths) and the logged figure.
            const std::vector<std::int64_t> tenths{
                static_cast<std::int64_t>(std::lround(c.celsius * 10)), 250};
            const auto chart = DiveProfileChartModel::build({}, {}, tenths, c.celsius);
            // The figure is searched for between the colon and the dash, so "14" cannot match
            // inside a longer number. An absent range becomes an empty text and fails with the
            // case's name.
            QVERIFY2(
                QString::fromStdString(chart.temperature.value_or(""))
                    .contains(QStringLiteral(": ") + figure + QChar(0x2013)),
                qPrintable(name + ": " + QString::fromStdString(chart.temperature.value_or(""))));
            // The editor, opened in the diver's units.
            e.open(entry, false, false);
            auto* field = e.find<QLineEdit>("log.minTemp.field");
            QVERIFY2(field, qPrintable(name));
            QCOMPARE(field->text(), figure);
        }
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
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
            // The refusal leaves the sheet open with the typed 25 against a maximum of 18, and the
            // same sheet saves once the average is 12.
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
        // Focus and key presses need an active window, so the case waits for it before typing.
        QVERIFY(QTest::qWaitForWindowActive(e.sheet.get()));
        int asked = 0;
        bool discard = false;
        // discard is captured by reference, so changing the variable later changes the answer
        // without a new handler.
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
        // With the shown 18 selected, typing 21 replaces it; otherwise the digits would be added
        // to the old number.
        depth->selectAll();
        QTest::keyClicks(depth, "21");
        // Key_Enter is the key of the number pad and Key_Return the one of the main block, so both
        // are tried, one in each kind of field.
        QTest::keyClick(depth, Qt::Key_Enter);
        settle();
        QVERIFY(e.saved.empty());
        QVERIFY(e.sheet->isVisible());
        // Enter has still finished the field: the typed depth is in the entry although nothing was
        // saved.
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
        // The handler shares the counter, so an unchanged 2 proves it was not called. It would
        // also have answered no and kept the sheet open.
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
        // Return belongs to whatever has the focus, so the button needs it first. With the focus
        // in a field the same key saves nothing, as shown above.
        save->setFocus();
        QTest::keyClick(save, Qt::Key_Return);
        QCOMPARE(saving.saved.size(), std::size_t{1});
    }

    void theWheelPassesOverTheCylinderModel() {
        // The guard goes on the application object and not on the box itself. Nothing in the case
        // takes it off again.
        WheelGuard::install(*QCoreApplication::instance());
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 30;
        entry.durationMin = 40;
        entry.cylinders = {cylinder("Air", 24, ostrakel::CylinderUse::bottom, 200, 60)};
        Editor e(entry, false);
        auto* model = e.find<QWidget>("log.gas.0.model")->findChild<QComboBox*>("log.cylModel");
        QVERIFY(model);
        const int index = model->currentIndex();
        // Three notches, because a box that took the focus on the first one could start to move on
        // the next.
        for (int notch = 0; notch < 3; ++notch) {
            wheelNotch(model, -120);
        }
        QCOMPARE(model->currentIndex(), index);
        // Choosing a model can change the cylinder's size, so the 24 litres are checked as well as
        // the index.
        QCOMPARE(e.sheet->entry().cylinders.front().volumeL, 24.0);
        // A combo box takes the focus from the wheel by default, and a focused box would then keep
        // the notches meant for the page.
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
        // The logged time lies 20 seconds past a whole minute. An exact match therefore shows,
        // too, that the field has not written its own rounded time back into the entry.
        QCOMPARE(e.sheet->entry().date.secondsSince1970(), 1.7e9);
        QVERIFY(!date->hasFocus());
        // Chosen on purpose, the box takes the wheel: the guard, not the box, kept it still.
        e.sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.sheet.get()));
        // The mouse reason stands for a click into the field. The window was activated first,
        // since hasFocus() and the keyboard focus depend on it.
        date->setFocus(Qt::MouseFocusReason);
        notch();
        QVERIFY(date->dateTime() != shown);
        // The entry has to follow the box, so a wanted notch is stored and not merely shown.
        QVERIFY(e.sheet->entry().date.secondsSince1970() != 1.7e9);
    }

    void fieldBindings() {
        ostrakel::DiveLogEntry entry;
        entry.maxDepthM = 18;
        entry.avgDepthM = 9;
        Editor e(entry, false);
        // value() gives 0 for a reading that was not logged, so code that has to tell it from a
        // real 0 must ask unknown().
        QCOMPARE(e.number("log.minTemp")->value(), 0.0);
        // Never logged, so shown empty rather than as a logged 0.
        QVERIFY(e.number("log.minTemp")->unknown());
        QVERIFY(e.find<QLineEdit>("log.minTemp.field")->text().isEmpty());
        QVERIFY(!e.number("log.avgDepth")->unknown());
        e.type("log.avgDepth", "0");
        // A typed 0 means different things in the two fields: an average depth of 0 clears the
        // value, while a temperature of 0 is a reading and is kept.
        QVERIFY(!e.sheet->entry().avgDepthM);
        e.type("log.minTemp", "0");
        QCOMPARE(e.sheet->entry().minTempC, std::optional<double>(0));

        auto* gases = e.find<QLineEdit>("log.gases");
        gases->selectAll();
        QTest::keyClicks(gases, " Air , EAN32,, , Tx 18/45 ,");
        // The text is split at the commas, each piece is trimmed and blank ones are dropped: the
        // six pieces "Air", "EAN32", two blanks, "Tx 18/45" and a last blank leave three names.
        QCOMPARE(e.sheet->entry().gases, (std::vector<std::string>{"Air", "EAN32", "Tx 18/45"}));
        QCOMPARE(gases->text(), QString(" Air , EAN32,, , Tx 18/45 ,")); // the typed text stays
        gases->clear();
        QTest::keyClicks(gases, ", ,");
        settle();
        // Separators alone give an empty list and not a list of empty names.
        QVERIFY(e.sheet->entry().gases.empty());

        QVERIFY(e.number("log.wetsuit")->isVisible());
        QVERIFY(!e.number("log.undersuitG")->isVisible());
        // The row names the thickness; its unit shows once, beside the number.
        QString wetsuitRow;
        for (auto* form : e.sheet->findChildren<QFormLayout*>()) {
            // labelForField() gives null in a form that does not hold the field, so going through
            // the forms finds the row without knowing which form it is in.
            if (auto* label = qobject_cast<QLabel*>(form->labelForField(e.number("log.wetsuit")))) {
                wetsuitRow += label->text() + u'|';
            }
        }
        // An empty text would also fail the count below, but this line tells a missing label from
        // a missing unit.
        QVERIFY(!wetsuitRow.isEmpty());
        for (auto* label : e.number("log.wetsuit")->findChildren<QLabel*>()) {
            wetsuitRow += label->text() + u'|';
        }
        // The row's label and the labels inside the number field are joined with bars, so two
        // neighbouring texts cannot form an "mm" between them.
        QVERIFY2(wetsuitRow.count(QStringLiteral("mm")) == 1, qPrintable(wetsuitRow));
        e.click("log.suit.1");
        QVERIFY(e.sheet->entry().suit == ostrakel::SuitType::dry);
        QVERIFY(!e.number("log.wetsuit")->isVisible());
        QVERIFY(e.number("log.undersuitG")->isVisible());
        // The dry suit hides the thickness but does not erase it, so going back to a wetsuit finds
        // the 5 mm again.
        QCOMPARE(e.sheet->entry().wetsuitMm, 5.0);
    }

    void gasNamesReadInTheLanguageAndAreStoredAsKept() {
        struct Case {
            const char* language;
            const char* shown;
            const char* typedAir;
        };
        // The typed words differ in case from the shown ones, "воздух" and "LUFT", because a gas
        // is recognised whatever its capitals and is stored as "Air".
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
            // The words on screen must turn back into the stored names, or saving an untouched
            // dive would put "Luft" into the log.
            QCOMPARE(e.saved.back().gases, entry.gases);

            e.open(entry, false, false);
            // open() has replaced the sheet, so the old field pointer is dead and must be fetched
            // again.
            gases = e.find<QLineEdit>("log.gases");
            // Moves the cursor behind the text without selecting it, so the next keys add a gas
            // and do not replace the list.
            gases->end(false);
            QTest::keyClicks(gases, QStringLiteral(", O2"));
            QCOMPARE(e.sheet->entry().gases, (std::vector<std::string>{"Air", "EAN32", "O2"}));
            gases->selectAll();
            // Typed key by key: the test's key clicks know only ASCII.
            for (const QChar ch : QString::fromUtf8(c.typedAir) + QStringLiteral(", Tx 18/45")) {
                // The character travels as the event's text, which is what a line edit inserts;
                // the key code is left unknown.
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
            // The half second, like the 18.4 m depth, is there to be lost if the editor rounds
            // what it only shows.
            stored.date = ostrakel::Date::fromSecondsSince1970(1'700'000'000.5);
            stored.gases = {"Air", "EAN32"};
            stored.cylinders = {cylinder("Air", 12, ostrakel::CylinderUse::bottom, 200, 60)};
            // The file is written by hand with the store's own date coding and is there before
            // start(), which loads it. The sheet that Editor opened earlier is replaced further
            // down.
            e.folders.write("divelog.json",
                            "[" + ostrakel::toJson(stored, ostrakel::DateCoding::store).dump() +
                                "]");
            e.session.start();
            QVERIFY(e.session.settled());
            // Taken after the load has settled, so the comparison at the end covers the save
            // alone.
            const std::string file = e.folders.read("divelog.json");
            const auto notices = e.session->notices();
            e.open(e.session->diveLog().logEntries().front(), false, false);
            e.click("log.save");
            QCOMPARE(e.saved.size(), std::size_t{1});
            // The whole entry must come back equal: opening and saving may not pass the date or
            // the depth through their shown, rounded forms.
            QVERIFY2(e.saved.front() == e.session->diveLog().logEntries().front(), language);
            // In this fixture the editor only hands the entry to the callback, so the case itself
            // passes it on to the store.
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
            // Changed after Editor has set metric and before the sheet is opened again, so the new
            // sheet is built in pounds.
            e.session->kits().setUnits(ostrakel::UnitSystem::imperial);
            e.open(entry, false, false);
            // 5 kg are 11.02 lb, and the field gives 11.
            QCOMPARE(e.number("log.weights")->value(), 11.0);
            QCOMPARE(e.find<QLabel>("log.weights.unit")->text(), QString("lb"));
            e.type("log.weights", "88");
            // 88 lb are 39.916 kg, kept to two decimals.
            QCOMPARE(e.sheet->entry().weightsKg, 39.92);
            // The unit system would outlive this session, so it goes back to metric before the
            // block ends.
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
            // (70 - 32) × 5 / 9 is 21.1111, so the entry keeps more decimals than a field of whole
            // degrees shows.
            QVERIFY(std::abs(*e.sheet->entry().minTempC - 21.1111) < 0.001);
            QVERIFY(e.find<QLabel>("log.minTemp.unit")->text().contains(QString("F")));
            // A copy, because the sheet that holds this entry is replaced by the next line.
            const auto typed = e.sheet->entry();
            e.open(typed, false, false);
            QCOMPARE(e.number("log.weights")->value(), 14.0);
            QVERIFY(e.find<QLineEdit>("log.weights.field")->text().startsWith(QString("14")));
            // 14 lb are 6.35 kg, which read back as 14.0. Kept to one decimal they would be 6.4 kg
            // and read back as 14.1.
            QVERIFY(!e.find<QLineEdit>("log.weights.field")->text().startsWith(QString("14.1")));
            QVERIFY(e.find<QLineEdit>("log.minTemp.field")->text().startsWith(QString("70")));
            e.session->kits().setUnits(ostrakel::UnitSystem::metric);
        }
    }

    // Compares nothing: it leaves one picture of the editor in each language for a person to look
    // at.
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
            // A plan may give a draft without cylinders, and the first one may be touched only if
            // it exists.
            if (!entry.cylinders.empty()) {
                entry.cylinders[0].endBar = 70;
            }
            DiveLogEditor editor(*session.store, entry, true, true, {});
            // The tall sheet and the minimum height of the scroll area put far more of the page
            // into one picture than a sheet of ordinary height would.
            editor.resize(640, 1900);
            editor.findChild<QScrollArea*>("log.scroll")->setMinimumHeight(1600);
            editor.show();
            // The sizes set above must have been worked through before the picture is taken, or it
            // would show the old layout.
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
