#include "trevanor/texts/interface_language.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QWidget>

namespace trevanor {

void useInterfaceLanguage(std::string_view code) {
    ostrakel::I18n::setLanguage(code);
    // "zh-Hant" is not a locale name Qt knows; Traditional Chinese reads as Taiwan's.
    const QString name = code == "zh-Hant" ? QStringLiteral("zh_TW")
                                           : QString::fromUtf8(code.data(), qsizetype(code.size()));
    QLocale locale(name);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
    // A window takes the default locale once, when it is made, and its children inherit the
    // window's: without this, dates and numbers on pages built after a switch kept the old
    // language ("1 Jan 1970" on a Russian page).
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            window->setLocale(locale);
        }
    }
}

} // namespace trevanor
