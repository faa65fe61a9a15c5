// A date entry left unfinished or wrong, by Tab, by a click into another field or by a click on
// the sheet's background, puts the last good date back and says so beside the field until the
// field next changes: in the log editor, the trip editor and the certification editor, in a
// month-first and a day-first language. Nothing on the sheet moves as the words come or go.
#include "tests/support/scoped_globals.hpp"
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/trips/trip_editor_rig.hpp"
#include "trevanor/certs/cert_dates.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/log/dive_log_editor.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/trips/trip_editors.hpp"
#include "trevanor/widgets/field_note.hpp"

#include "ostrakel/cert/diver_certification.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace trevanor::tests::date_refusal_test {

using namespace trevanor;
using namespace trevanor::tests::trip_editor_rig;

namespace {

enum class Leave { tab, otherField, background };

const char* leaveName(Leave leave) {
    switch (leave) {
    case Leave::tab:
        return "Tab";
    case Leave::otherField:
        return "click into another field";
    case Leave::background:
        return "click on the sheet";
    }
    return "";
}

/// One editor open on a date of 20 March 2026, with the field under test and a field to click.
struct Sheet {
    std::function<void()> close;
    QWidget* window = nullptr;
    QDateTimeEdit* field = nullptr;
    QWidget* other = nullptr;
    /// The date the editor holds for the field, as its record has it.
    std::function<QDate()> held;
};

/// The refusals shown on the sheet.
std::vector<QLabel*> refusals(QWidget* window) {
    std::vector<QLabel*> shown;
    for (auto* label : window->findChildren<QLabel*>(QStringLiteral("dateTyping.refused"))) {
        if (label->isVisible()) {
            shown.push_back(label);
        }
    }
    return shown;
}

/// One control or text of the sheet and where it stands: by its kind and name, as a control
/// the sheet rebuilds (a card's badge) is another object in the same place.
struct Spot {
    QByteArray what;
    QRect at;
    bool operator==(const Spot&) const = default;
};

/// Where every control and text of the sheet stands, the notes lying over it aside.
std::vector<Spot> layoutOf(QWidget* window) {
    std::vector<Spot> where;
    for (auto* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName() == QLatin1String("dateTyping.refused") ||
            dynamic_cast<FieldNote*>(w) != nullptr || w->isWindow()) {
            continue;
        }
        where.push_back({QByteArray(w->metaObject()->className()) + "/" + w->objectName().toUtf8(),
                         QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    }
    std::sort(where.begin(), where.end(), [](const Spot& a, const Spot& b) {
        return std::tuple(a.what, a.at.y(), a.at.x(), a.at.height(), a.at.width()) <
               std::tuple(b.what, b.at.y(), b.at.x(), b.at.height(), b.at.width());
    });
    return where;
}

/// What stands in one layout and not in the other, for a failure to say.
QByteArray moved(const std::vector<Spot>& then, const std::vector<Spot>& now) {
    QByteArray said;
    const auto rect = [](const QRect& r) {
        return QByteArray::number(r.x()) + "," + QByteArray::number(r.y()) + " " +
               QByteArray::number(r.width()) + "x" + QByteArray::number(r.height());
    };
    for (const auto& spot : then) {
        if (std::find(now.begin(), now.end(), spot) == now.end()) {
            said += " " + spot.what + " was at " + rect(spot.at);
        }
    }
    for (const auto& spot : now) {
        if (std::find(then.begin(), then.end(), spot) == then.end()) {
            said += " " + spot.what + " is at " + rect(spot.at);
        }
    }
    return said;
}

/// A point of the sheet where nothing that takes the focus lies.
std::optional<QPoint> background(QWidget* window) {
    for (int y = window->height() - 8; y > 8; y -= 6) {
        for (int x = 8; x < window->width() - 8; x += 6) {
            QWidget* at = window->childAt(QPoint(x, y));
            bool focusable = false;
            for (QWidget* up = at; up != nullptr && up != window; up = up->parentWidget()) {
                focusable = focusable || up->focusPolicy() != Qt::NoFocus ||
                            qobject_cast<QLabel*>(up) != nullptr;
            }
            if (!focusable) {
                return QPoint(x, y);
            }
        }
    }
    return std::nullopt;
}

void clickStart(QDateTimeEdit* field) {
    auto* line = field->findChild<QLineEdit*>();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
}

const QDate before(2026, 3, 20);

} // namespace

class DateRefusalTest : public QObject {
    Q_OBJECT

    using Open = std::function<std::unique_ptr<Sheet>(Folders&)>;

    static std::unique_ptr<Sheet> logEditor(Folders& folders) {
        auto session = std::make_shared<Session>(folders);
        ostrakel::DiveLogEntry entry;
        entry.date = ostrakel::Date::fromSecondsSince1970(
            static_cast<double>(QDateTime(before, QTime(10, 30)).toSecsSinceEpoch()));
        auto editor = std::make_shared<DiveLogEditor>(*session->store, entry, false, false,
                                                      [](const ostrakel::DiveLogEntry&) {});
        auto sheet = std::make_unique<Sheet>();
        sheet->window = editor.get();
        sheet->field = editor->findChild<QDateTimeEdit*>("log.date");
        sheet->other = editor->findChild<QLineEdit*>("log.site");
        sheet->held = [e = editor.get()] {
            return QDateTime::fromSecsSinceEpoch(
                       static_cast<qint64>(e->entry().date.secondsSince1970()))
                .date();
        };
        sheet->close = [session, editor]() mutable {
            editor.reset();
            session.reset();
        };
        return sheet;
    }

    static std::unique_ptr<Sheet> tripEditor(Folders&) {
        auto rig = std::make_shared<EditorRig>();
        auto trip = stored();
        trip.startDate = "2026-03-10";
        trip.endDate = "2026-03-20";
        rig->book->upsert(trip);
        auto editor =
            std::make_shared<TripEditor>(*rig->ui, trip, std::function<void(const std::string&)>{});
        auto sheet = std::make_unique<Sheet>();
        sheet->window = editor.get();
        sheet->field = editor->findChild<LocalDateField*>("trip-end")->picker();
        sheet->other = editor->findChild<QLineEdit*>("trip-name");
        sheet->held = [e = editor.get()] {
            return QDate::fromString(QString::fromStdString(e->draft().endDate), Qt::ISODate);
        };
        sheet->close = [rig, editor]() mutable {
            editor.reset();
            rig.reset();
        };
        return sheet;
    }

    static std::unique_ptr<Sheet> certEditor(Folders& folders) {
        auto session = std::make_shared<Session>(folders);
        auto window = std::make_shared<QWidget>();
        window->resize(1200, 800);
        window->show();
        auto* editor = new CertificationEditor(*session->store, ostrakel::DiverCertification{},
                                               nullptr, window.get());
        editor->findChild<QCheckBox*>("cert.editor.hasIssue")->setChecked(true);
        auto* issue = editor->findChild<QDateEdit*>("cert.editor.issue");
        issue->setDate(before);
        auto sheet = std::make_unique<Sheet>();
        sheet->window = editor;
        sheet->field = issue;
        sheet->other = editor->findChild<QLineEdit*>("cert.editor.level");
        sheet->held = [editor] {
            const auto day = editor->current().issueDate;
            return day ? CertDates::day(*day) : QDate();
        };
        sheet->close = [session, window, editor]() mutable {
            // Closed as the diver closes it, before what holds it goes.
            editor->hide();
            delete editor;
            window.reset();
            session.reset();
        };
        return sheet;
    }

private slots:
    void aDateEntryLeftUnfinishedOrWrongIsRefusedBesideItsField() {
        struct Locale {
            const char* language;
            QStringList bad; ///< cut short (a year of two digits), and a 31 February
            QString good;    ///< 15 March 2026 in the shown form
        };
        const Locale locales[] = {
            {"en",
             {QStringLiteral("03/15/20"), QStringLiteral("02/31/2026")},
             QStringLiteral("03/15/2026")},
            {"ru",
             {QStringLiteral("15.03.20"), QStringLiteral("31.02.2026")},
             QStringLiteral("15.03.2026")},
        };
        const std::pair<const char*, Open> editors[] = {
            {"log", &DateRefusalTest::logEditor},
            {"trip", &DateRefusalTest::tripEditor},
            {"certification", &DateRefusalTest::certEditor},
        };
        for (const auto& locale : locales) {
            const ostrakel::tests::ScopedLanguage language(locale.language);
            const QString words =
                QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{2420}));
            for (const auto& [editorName, open] : editors) {
                for (const QString& typed : locale.bad) {
                    for (const Leave leave : {Leave::tab, Leave::otherField, Leave::background}) {
                        const QByteArray where = QByteArray(locale.language) + " " + editorName +
                                                 " \"" + typed.toUtf8() + "\" " + leaveName(leave);
                        Folders folders;
                        const auto sheet = open(folders);
                        const std::unique_ptr<Sheet, void (*)(Sheet*)> closing(
                            sheet.get(), [](Sheet* s) { s->close(); });
                        sheet->window->show();
                        QVERIFY2(QTest::qWaitForWindowActive(sheet->window), where.constData());
                        QDateTimeEdit* field = sheet->field;
                        QVERIFY2(field && sheet->other, where.constData());
                        QCOMPARE(field->date(), before);
                        QCOMPARE(sheet->held(), before);
                        const QString goodShown = field->text();
                        const auto still = layoutOf(sheet->window);

                        clickStart(field);
                        QTRY_VERIFY2(field->hasFocus() &&
                                         field->findChild<QLineEdit*>()->hasSelectedText(),
                                     where.constData());
                        QTest::keyClicks(field->findChild<QLineEdit*>(), typed);
                        switch (leave) {
                        case Leave::tab:
                            // Through the parts a date and time field still has, and out.
                            for (int part = 0; part < 8 && field->hasFocus(); ++part) {
                                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                            }
                            QVERIFY2(!field->hasFocus(), where.constData());
                            break;
                        case Leave::otherField:
                            QTest::mouseClick(sheet->other, Qt::LeftButton);
                            QTRY_VERIFY2(sheet->other->hasFocus(), where.constData());
                            break;
                        case Leave::background: {
                            const auto blank = background(sheet->window);
                            QVERIFY2(blank, where.constData());
                            QTest::mouseClick(sheet->window, Qt::LeftButton, {}, *blank);
                            break;
                        }
                        }

                        // The last good date is back, in the field and in the record.
                        QTRY_COMPARE(field->text(), goodShown);
                        QCOMPARE(sheet->held(), before);
                        // Said once, whole, in the diver's language, beside the field it
                        // speaks of and over nothing else the diver may read or press.
                        auto shown = refusals(sheet->window);
                        QVERIFY2(shown.size() == 1, where.constData());
                        QLabel* refusal = shown.front();
                        QCOMPARE(refusal->text(), words);
                        QCOMPARE(refusal->toolTip(), words);
                        const QRect said(refusal->mapTo(sheet->window, QPoint(0, 0)),
                                         refusal->size());
                        QVERIFY2(refusal->fontMetrics().horizontalAdvance(words) <= said.width(),
                                 where.constData());
                        const QRect box(field->mapTo(sheet->window, QPoint(0, 0)), field->size());
                        QVERIFY2(said.top() >= box.top() && said.bottom() <= box.bottom() &&
                                     said.left() >
                                         box.left() +
                                             field->fontMetrics().horizontalAdvance(goodShown),
                                 where.constData());
                        for (auto* w : sheet->window->findChildren<QWidget*>()) {
                            const QRect at(w->mapTo(sheet->window, QPoint(0, 0)), w->size());
                            if (!w->isVisible() || w == refusal || w == field ||
                                field->isAncestorOf(w) || w->isAncestorOf(refusal) ||
                                dynamic_cast<FieldNote*>(w) != nullptr || !at.intersects(said)) {
                                continue;
                            }
                            const auto* label = qobject_cast<QLabel*>(w);
                            QVERIFY2(label != nullptr && label->text().isEmpty(),
                                     (where + " over " + w->metaObject()->className() + "/" +
                                      w->objectName().toUtf8())
                                         .constData());
                        }
                        // Nothing moved for it. A trip's end typed part by part passes through
                        // days before its start, whose line comes and goes as the field's own
                        // typing goes on: the sheet settles once the good date is back.
                        QTRY_VERIFY2(layoutOf(sheet->window) == still,
                                     (where + moved(still, layoutOf(sheet->window))).constData());

                        // It stays while the diver goes on through the sheet.
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                        QVERIFY2(refusal->isVisible(), where.constData());

                        // The next good entry is taken, and the words go.
                        clickStart(field);
                        QTRY_VERIFY2(field->hasFocus() &&
                                         field->findChild<QLineEdit*>()->hasSelectedText(),
                                     where.constData());
                        QVERIFY2(refusal->isVisible(), where.constData());
                        QTest::keyClicks(field->findChild<QLineEdit*>(), locale.good);
                        QVERIFY2(!refusal->isVisible(), where.constData());
                        QTest::keyClick(field->findChild<QLineEdit*>(), Qt::Key_Tab);
                        QTRY_COMPARE(sheet->held(), QDate(2026, 3, 15));
                        QVERIFY2(refusals(sheet->window).empty(), where.constData());
                        QTRY_VERIFY2(layoutOf(sheet->window) == still,
                                     (where + moved(still, layoutOf(sheet->window))).constData());
                    }
                }
            }
        }
    }

    void aRefusalGoesWhenTheFieldChangesOrIsPutAside() {
        // The arrows change the date: the refusal of the entry before has been answered. A date
        // switched off takes its words with it.
        const ostrakel::tests::ScopedLanguage language("ru");
        for (const bool byArrow : {true, false}) {
            const char* where = byArrow ? "arrow" : "switched off";
            Folders folders;
            const auto sheet = certEditor(folders);
            const std::unique_ptr<Sheet, void (*)(Sheet*)> closing(sheet.get(),
                                                                   [](Sheet* s) { s->close(); });
            sheet->window->show();
            QVERIFY(QTest::qWaitForWindowActive(sheet->window));
            QDateTimeEdit* field = sheet->field;
            clickStart(field);
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClicks(field->findChild<QLineEdit*>(), QStringLiteral("15.03.20"));
            QTest::keyClick(field->findChild<QLineEdit*>(), Qt::Key_Tab);
            QTRY_COMPARE(refusals(sheet->window).size(), std::size_t{1});
            if (byArrow) {
                field->setFocus(Qt::TabFocusReason);
                QTRY_VERIFY(field->hasFocus());
                QTest::keyClick(field->findChild<QLineEdit*>(), Qt::Key_Up);
                QVERIFY2(field->date() != before, where);
            } else {
                sheet->window->findChild<QCheckBox*>("cert.editor.hasIssue")->setChecked(false);
                QVERIFY2(!field->isEnabled(), where);
            }
            QVERIFY2(refusals(sheet->window).empty(), where);
        }
    }
};

TREVANOR_QT_MAIN(DateRefusalTest)

} // namespace trevanor::tests::date_refusal_test

#include "date_refusal_test.moc"
