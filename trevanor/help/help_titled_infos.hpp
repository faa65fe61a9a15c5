// A row of parameter titles, each with its information button, for the parameters the help
// screen around it explains.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace trevanor {

class HelpScreen;

/// Follows the help screen around it; outside one, or when it explains none of `ids`, the row
/// is hidden and takes no space.
class HelpTitledInfos : public QWidget {
    Q_OBJECT
public:
    explicit HelpTitledInfos(std::vector<std::string> ids, QWidget* parent = nullptr);

    /// The ids shown, in the order given.
    std::vector<std::string> shownIds() const;
    /// Looks the screen up again; the screen calls it when its declaration changes.
    void resolve();

protected:
    bool event(QEvent* event) override;

private:
    std::vector<std::string> ids_;
    std::vector<QWidget*> items_;
    QPointer<HelpScreen> screen_;
};

} // namespace trevanor
