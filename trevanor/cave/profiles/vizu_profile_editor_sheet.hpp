// The sheet that edits one own cave profile: its name and its stations line by line.
#pragma once

#include "ostrakel/cave/survey/vizu_profile.hpp"

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QVBoxLayout;

namespace trevanor {

class Store;
class VizuPointEditor;
class VizuProfileCanvas;

/// Names a cave profile for a sheet by its id.
struct VizuProfileRef {
    std::string id;
    bool operator==(const VizuProfileRef&) const = default;
};

/// Every accepted change is saved at once through the state; nothing is saved on closing.
class VizuProfileEditorSheet : public QDialog {
    Q_OBJECT
public:
    VizuProfileEditorSheet(Store& store, std::string profileId, QWidget* parent = nullptr);

    /// The stored profile of the id (case ignored), else the profile in use of that id.
    std::optional<ostrakel::VizuProfile> edited() const;
    const std::optional<std::string>& open() const { return open_; }
    const std::optional<std::string>& error() const { return error_; }
    /// Chooses a station as the list and the drawing do; none hides its editor.
    void choose(std::optional<std::string> stationId);

private:
    void save(const ostrakel::VizuProfile& profile);
    void refresh();
    void fillList(const ostrakel::VizuProfile& profile);
    void showPoint(const ostrakel::VizuProfile& profile);

    Store& store_;
    std::string profileId_;
    std::optional<std::string> open_;
    std::optional<std::string> error_;
    QWidget* body_;
    QListWidget* list_;
    QLineEdit* name_;
    QLabel* stats_;
    QLabel* errorLabel_;
    VizuProfileCanvas* canvas_;
    QWidget* pointBox_;
    QLabel* pointTitle_;
    QVBoxLayout* pointColumn_;
    VizuPointEditor* point_ = nullptr;
};

} // namespace trevanor
