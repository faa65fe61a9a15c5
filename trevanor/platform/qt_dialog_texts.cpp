// The words of Qt's own dialogs in the interface language.
#include "trevanor/platform/qt_dialog_texts.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>

namespace trevanor::QtDialogTexts {

namespace {

QString qtLocaleOf(std::string_view language) {
    if (language == "zh-Hans" || language == "zh") {
        return QStringLiteral("zh_CN");
    }
    if (language == "zh-Hant") {
        return QStringLiteral("zh_TW");
    }
    return QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size()));
}

} // namespace

void follow(std::string_view language) {
    // Main thread only, as every translation the application installs.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (language.empty() || language == "en" || QCoreApplication::instance() == nullptr) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + qtLocaleOf(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get())) {
        installed = std::move(translator);
    }
}

} // namespace trevanor::QtDialogTexts
