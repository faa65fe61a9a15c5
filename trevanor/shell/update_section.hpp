// The installed version, the latest published one and the button to get it.
#pragma once

#include <QWidget>

#include <optional>
#include <string>

class QLabel;

namespace trevanor {

/// Checks the release listing each time it is shown; the answer arrives on the GUI thread and
/// is dropped when the section is gone. A failed or disabled check shows no status line.
class UpdateSection : public QWidget {
    Q_OBJECT
public:
    UpdateSection(bool isolated, QWidget* parent = nullptr);

    const std::optional<std::string>& latest() const { return latest_; }
    /// Shows the answer of a check.
    void setLatest(std::optional<std::string> latest);

signals:
    void checked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool isolated_;
    std::optional<std::string> latest_;
    QLabel* status_ = nullptr;
    int generation_ = 0;
};

} // namespace trevanor
