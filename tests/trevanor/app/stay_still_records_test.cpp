// Nothing moves under the pointer on the diver's records: the dive log editor's refusal, the
// certification sheet's lines.
#include "tests/trevanor/state/store_fixture.hpp"
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "tests/trevanor/support/stay_still_check.hpp"
#include "trevanor/certs/certification_editor.hpp"
#include "trevanor/log/dive_log_editor.hpp"

#include "ostrakel/cert/document_text.hpp"
#include "ostrakel/divelog/dive_log_entry.hpp"
#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/units.hpp"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace trevanor::tests::stay_still_records_test {

using namespace trevanor;
using namespace trevanor::tests;

namespace {

/// No card is scanned here: a reader that finds no text.
class NoRecognizer final : public ostrakel::TextRecognizer {
public:
    std::string recognize(const ostrakel::ImageCodec::Picture&,
                          const ostrakel::CancellationToken&) override {
        return {};
    }
};

} // namespace

class StayStillRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        ostrakel::I18n::setLanguage("en");
        ostrakel::Units::set(ostrakel::UnitSystem::metric);
    }

    void theLogEditorsRefusalMovesNoRowAndLeavesNoGap() {
        Folders folders;
        Session session(folders);
        DiveLogEditor editor(*session.store, ostrakel::DiveLogEntry{}, true, false, {});
        editor.resize(700, 500);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* average = editor.findChild<QLineEdit*>("log.avgDepth.field");
        auto* duration = editor.findChild<QLineEdit*>("log.duration.field");
        QVERIFY(average && duration);
        QVERIFY(staysStill(
            average, [&] { editor.save(); }, [&] { return editor.problem().has_value(); },
            "log editor: the refusal under the depth"));
        auto* note = editor.findChild<QLabel*>("field-problem");
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(), QString("Enter the maximum depth or the dive time."));
        QVERIFY(staysStill(
            average,
            [&] {
                duration->setText(QStringLiteral("35"));
                duration->setModified(true);
                emit duration->editingFinished();
            },
            [&] { return !editor.problem().has_value(); }, "log editor: the refusal mended"));
        QTRY_VERIFY(!note->isVisible());
    }

    void theCertificationSheetsLinesMoveNothing() {
        Folders folders;
        Session session(folders);
        CertificationEditor editor(*session.store, ostrakel::DiverCertification{},
                                   std::make_shared<NoRecognizer>());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        auto* level = editor.findChild<QLineEdit*>("cert.editor.level");
        auto* issued = editor.findChild<QCheckBox*>("cert.editor.hasIssue");
        auto* expires = editor.findChild<QCheckBox*>("cert.editor.hasExpiration");
        auto* line = editor.findChild<QLabel*>("cert.editor.cardLine");
        QVERIFY(level && issued && expires && line);
        QVERIFY(staysStill(
            issued,
            [&] {
                level->setFocus();
                QTest::keyClicks(level, QStringLiteral("Nitrox"));
            },
            [&] { return !line->text().isEmpty(); }, "certification: the card's reading"));
        // Ticking Expires shows the date in the place of its note: no field moves or narrows.
        const int width = level->width();
        auto* date = editor.findChild<QDateEdit*>("cert.editor.expiration");
        QVERIFY(staysStill(
            level, [&] { expires->click(); }, [&] { return date->isVisible(); },
            "certification: Expires ticked"));
        QCOMPARE(level->width(), width);
        QVERIFY(staysStill(
            level, [&] { expires->click(); }, [&] { return !date->isVisible(); },
            "certification: Expires cleared"));
    }
};

TREVANOR_QT_MAIN(trevanor::tests::stay_still_records_test::StayStillRecordsTest)

} // namespace trevanor::tests::stay_still_records_test

#include "stay_still_records_test.moc"
