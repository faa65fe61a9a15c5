// The help rows of the settings: show the tips again, open the glossary.
#pragma once

#include <QWidget>

class QPushButton;

namespace ostrakel {
class Settings;
} // namespace ostrakel

namespace trevanor {

class HelpSettingsRows : public QWidget {
    Q_OBJECT
public:
    explicit HelpSettingsRows(ostrakel::Settings& defaults, QWidget* parent = nullptr);

private:
    ostrakel::Settings& defaults_;
    QPushButton* again_ = nullptr;
};

} // namespace trevanor
