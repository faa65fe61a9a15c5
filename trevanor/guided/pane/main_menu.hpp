// The Plan pane's menu button: the way to the window's other sections, tools first, then the
// data sections, ending with the manual.
#pragma once

#include "trevanor/nav/app_section.hpp"

#include <QToolButton>

#include <functional>

class QMenu;

namespace trevanor {

/// Keeps no state: each entry only asks `go` for its section; the manual entry calls
/// `openManual`. Its texts follow the interface language on every opening.
class MainMenu : public QToolButton {
    Q_OBJECT
public:
    using Go = SectionGo;

    MainMenu(Go go, std::function<void()> openManual, QWidget* parent = nullptr);

    QMenu* entries() const { return menu_; }
    /// Writes the titles, header and label in the current language.
    void retitle();

private:
    Go go_;
    std::function<void()> openManual_;
    QMenu* menu_;
};

} // namespace trevanor
