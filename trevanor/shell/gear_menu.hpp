// The gear menu of the More page: settings, language, update check and about.
#pragma once

#include "trevanor/shell/navigation.hpp"

#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>
#include <string>

class QMessageBox;

namespace trevanor {

class Store;

class GearMenuButton : public QToolButton {
    Q_OBJECT
public:
    GearMenuButton(Store& store, std::function<void(AppSection)> go, bool isolated,
                   QWidget* parent = nullptr);

    /// The prompt's line for a check's answer.
    static std::string updateNote(const std::optional<std::string>& latest,
                                  const std::string& installed, std::string_view language);
    /// Shows the prompt with the answer of a check.
    void showUpdate(const std::optional<std::string>& latest);
    /// Starts a check of the release listing.
    void checkUpdate();

signals:
    void updatePromptShown(QMessageBox* prompt);

private:
    Store& store_;
    std::function<void(AppSection)> go_;
    bool isolated_;
    QPointer<QMessageBox> prompt_;
};

} // namespace trevanor
