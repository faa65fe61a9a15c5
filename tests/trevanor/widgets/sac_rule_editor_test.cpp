// The breathing-rate factors keep their whole labels in every language, however narrow the form.
#include "tests/trevanor/support/qt_test_registry.hpp"
#include "trevanor/widgets/sac_rule_editor.hpp"

#include "trevanor/widgets/num_field.hpp"

#include "ostrakel/model/plan_settings.hpp"
#include "ostrakel/text/i18n.hpp"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace trevanor::tests::sac_rule_editor_test {

namespace trevanor::tests {

class SacRuleEditorTest : public QObject {
    Q_OBJECT
private slots:
    void factorLabelsAreNeverCut() {
        for (const char* language : {"ru", "en", "de", "es", "zh", "zh-Hant"}) {
            ostrakel::I18n::setLanguage(language);
            QWidget host;
            auto* editor = new SacRuleEditor(
                ostrakel::PlanSettings{}, [](auto) {}, &host);
            host.resize(300, 400);
            editor->setGeometry(0, 0, 300, 400);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            for (const char* stem : {"sacFactorBottom", "sacFactorDeco"}) {
                auto* field = editor->findChild<QLineEdit*>(QString(stem) + ".field");
                QVERIFY2(field, stem);
                auto* number = qobject_cast<NumField*>(field->parentWidget());
                QVERIFY2(number, stem);
                for (auto* label : number->findChildren<QLabel*>()) {
                    if (label->isVisible() && !label->text().isEmpty()) {
                        QVERIFY2(
                            label->width() >= label->sizeHint().width(),
                            qPrintable(QString("%1 %2: %3").arg(language, stem, label->text())));
                    }
                }
            }
        }
        ostrakel::I18n::setLanguage("en");
    }
};

} // namespace trevanor::tests

TREVANOR_QT_MAIN(trevanor::tests::SacRuleEditorTest)
} // namespace trevanor::tests::sac_rule_editor_test
#include "sac_rule_editor_test.moc"
