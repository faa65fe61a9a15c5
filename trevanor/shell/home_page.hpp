// The landing page: the product, the diver's plan defaults, the language and every section.
#pragma once

#include "trevanor/shell/navigation.hpp"

#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;

namespace trevanor {

class Store;

class HomePage : public QWidget {
    Q_OBJECT
public:
    using Go = std::function<void(std::optional<AppSection>)>;

    /// Width the two section columns need side by side.
    static constexpr int sideBySideWidth = 396 * 2 + 20;

    HomePage(Store& store, Go go, std::function<void()> openManual, QWidget* parent = nullptr);

    /// The language menu's label: the own name of the current language, else its code.
    static QString languageLabel(const std::string& code);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* column(const QString& title, std::initializer_list<AppSection> sections);
    void fitColumns();

    Store& store_;
    Go go_;
    QWidget* content_ = nullptr;
    QBoxLayout* columns_ = nullptr;
    QList<QWidget*> columnWidgets_;
};

} // namespace trevanor
