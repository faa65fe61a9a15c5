#include "trevanor/texts/interface_language.hpp"

#include "ostrakel/text/i18n.hpp"

#include <QLocale>
#include <QString>

namespace trevanor {

void useInterfaceLanguage(std::string_view code) {
    ostrakel::I18n::setLanguage(code);
    // "zh-Hant" is not a locale name Qt knows; Traditional Chinese reads as Taiwan's.
    const QString name = code == "zh-Hant" ? QStringLiteral("zh_TW")
                                           : QString::fromUtf8(code.data(), qsizetype(code.size()));
    QLocale locale(name);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QLocale::setDefault(locale);
}

} // namespace trevanor
