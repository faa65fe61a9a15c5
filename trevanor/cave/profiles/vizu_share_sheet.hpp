// The sheet that publishes one own cave profile to the community under a chosen licence.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <QDialog>

#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace trevanor {

class DiscardGuard;
class Store;

/// Publishing and its messages belong to the state; the sheet closes when it has finished.
class VizuShareSheet : public QDialog {
    Q_OBJECT
public:
    VizuShareSheet(Store& store, std::string profileId, QWidget* parent = nullptr);

    std::optional<ostrakel::VizuProfile> shown() const;
    const std::string& licence() const { return licence_; }
    const std::string& author() const { return author_; }
    bool busy() const { return busy_; }

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void send();
    void refreshButtons();

    Store& store_;
    std::string profileId_;
    std::string licence_ = "own";
    std::string author_;
    bool busy_ = false;
    QComboBox* licenceBox_ = nullptr;
    QLineEdit* authorField_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* send_ = nullptr;
    DiscardGuard* guard_ = nullptr;
};

} // namespace trevanor
