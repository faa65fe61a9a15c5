// The application's main window.
#include "trevanor/shell/main_window.hpp"

namespace trevanor {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Trevanor"));
    setMinimumSize(900, 600);
    resize(1200, 760);
}

} // namespace trevanor
