// The application's main window.
#pragma once

#include <QMainWindow>

namespace trevanor {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace trevanor
