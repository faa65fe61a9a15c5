// The about page: the product and its build, the update check, and the maker's addresses.
#pragma once

#include <QWidget>

namespace trevanor {

class Store;

class AboutPage : public QWidget {
    Q_OBJECT
public:
    AboutPage(Store& store, bool isolated, QWidget* parent = nullptr);
};

} // namespace trevanor
