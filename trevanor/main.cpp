// Entry point of the Trevanor application.
#include "trevanor/shell/main_window.hpp"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trevanor"));
    QApplication::setOrganizationName(QStringLiteral("trevanor"));
    trevanor::MainWindow window;
    window.show();
    return QApplication::exec();
}
