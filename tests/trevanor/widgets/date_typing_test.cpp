// Date fields take typed digits: a click into a part selects it, and typing replaces it.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/trips/local_date_field.hpp"
#include "trevanor/widgets/date_typing.hpp"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace trevanor::tests::date_typing_test {

using namespace trevanor;

namespace {

/// Clicks into the first part of the field, as a diver's pointer would, and types.
void clickAndType(QDateTimeEdit* field, const QString& digits) {
    auto* line = field->findChild<QLineEdit*>();
    QVERIFY(line);
    field->activateWindow();
    QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
    QTRY_VERIFY(field->hasFocus());
    QTRY_VERIFY(line->hasSelectedText());
    QTest::keyClicks(line, digits);
}

} // namespace

class DateTypingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { DateTyping::install(*QCoreApplication::instance()); }

    void typedDigitsReplaceThePartClickedInto() {
        struct Case {
            const char* name;
            const char* format;
            const char* typed;
            QDateTime expected;
        };
        const Case cases[] = {
            {"day", "dd.MM.yyyy", "07", QDateTime(QDate(2026, 12, 7), QTime(0, 0))},
            {"year", "yyyy-MM-dd HH:mm", "2024", QDateTime(QDate(2024, 12, 29), QTime(0, 0))},
        };
        for (const auto& c : cases) {
            QWidget window;
            auto* field = new QDateTimeEdit(&window);
            field->setDisplayFormat(QString::fromLatin1(c.format));
            field->setCalendarPopup(true);
            field->setDateTime(QDateTime(QDate(2026, 12, 29), QTime(0, 0)));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            clickAndType(field, QString::fromLatin1(c.typed));
            QVERIFY2(field->dateTime() == c.expected,
                     qPrintable(QString::fromLatin1(c.name) + ": " + field->text()));
        }
    }

    void aTripDateFieldKeepsWhatIsTyped() {
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto& field = *new LocalDateField(QStringLiteral("Start"), "UTC", true, &window);
        column->addWidget(&field);
        field.setValue("2026-12-29");
        std::string last;
        connect(&field, &LocalDateField::valueChanged, &field,
                [&](const std::string& value) { last = value; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        clickAndType(field.picker(), QStringLiteral("07"));
        QCOMPARE(field.value(), std::string("2026-12-07"));
        QCOMPARE(last, std::string("2026-12-07"));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::date_typing_test::DateTypingTest)

} // namespace trevanor::tests::date_typing_test

#include "date_typing_test.moc"
