// The editor of the technical plan's stop padding: extra minutes at chosen stops.
#pragma once

#include <QWidget>

#include <vector>

class QPushButton;
class QVBoxLayout;

namespace trevanor {

class NumField;
class Store;

class PaddingListView : public QWidget {
    Q_OBJECT
public:
    explicit PaddingListView(Store& store, QWidget* parent = nullptr);

    QPushButton* addButton() const { return add_; }
    int rowCount() const { return static_cast<int>(fields_.size()); }
    NumField* row(int index) const;

private:
    void rebuild();
    void refresh();

    Store& store_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QPushButton* add_ = nullptr;
    std::vector<double> depths_;
    std::vector<NumField*> fields_;
};

} // namespace trevanor
