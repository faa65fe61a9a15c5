// The words of Qt's own dialogs in the interface language.
#include "trevanor/platform/qt_dialog_texts.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/text_id.hpp"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

#include <memory>
#include <string_view>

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

/// The words Qt's own translations leave out (the file picker's type of a folder), from our
/// catalogue. Asked after Qt's translations, so each text Qt has stays Qt's.
class MissingTexts : public QTranslator {
public:
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (context == nullptr || source == nullptr ||
            std::string_view(context) != "QAbstractFileIconProvider") {
            return {};
        }
        const std::string_view text(source);
        if (text == "Folder") {
            return said(26900);
        }
        if (text == "Drive") {
            return said(26901);
        }
        if (text == "Unknown") {
            return said(2774);
        }
        return {};
    }

private:
    static QString said(int id) {
        return QString::fromStdString(ostrakel::I18n::text(ostrakel::TextId{id}));
    }
};

} // namespace

void follow(std::string_view language) {
    // Main thread only, as every translation the application installs.
    static std::unique_ptr<QTranslator> installed;
    static std::unique_ptr<QTranslator> missing;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (missing) {
        QCoreApplication::removeTranslator(missing.get());
        missing.reset();
    }
    if (language.empty() || language == "en" || QCoreApplication::instance() == nullptr) {
        return;
    }
    // Installed first, so asked last.
    auto fallback = std::make_unique<MissingTexts>();
    if (QCoreApplication::installTranslator(fallback.get())) {
        missing = std::move(fallback);
    }
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QStringLiteral("qtbase_") + qtLocaleOf(language),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(translator.get())) {
        installed = std::move(translator);
    }
}

} // namespace trevanor::QtDialogTexts
