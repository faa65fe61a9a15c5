// The editor of an optional rebreather description, and the diver's own rebreather section.
#pragma once

#include "ostrakel/model/rebreather.hpp"

#include <QWidget>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace trevanor {

class NumField;
class Store;

/// Shows the description it is given and hands every change back through `edited`; it keeps no
/// copy beyond what it shows. A name is cut to its first 80 characters; a number of 0 means
/// "not given".
class RebreatherFields : public QWidget {
    Q_OBJECT
public:
    explicit RebreatherFields(std::optional<ostrakel::Rebreather> rebreather,
                              QWidget* parent = nullptr);
    const std::optional<ostrakel::Rebreather>& rebreather() const { return rebreather_; }
    void setRebreather(std::optional<ostrakel::Rebreather> rebreather);

signals:
    void edited(const std::optional<ostrakel::Rebreather>& rebreather);

private:
    void show();
    void write(std::optional<ostrakel::Rebreather> rebreather);

    std::optional<ostrakel::Rebreather> rebreather_;
    QComboBox* model_ = nullptr;
    QWidget* details_ = nullptr;
    QLineEdit* name_ = nullptr;
    NumField* scrubber_ = nullptr;
    NumField* oxygen_ = nullptr;
    NumField* diluent_ = nullptr;
};

/// The profile's rebreather on a working copy, saved by its button; a change of the stored one
/// replaces the copy.
class MyRebreatherSection : public QWidget {
    Q_OBJECT
public:
    explicit MyRebreatherSection(Store& store, QWidget* parent = nullptr);
    RebreatherFields* fields() const { return fields_; }

private:
    void refresh();

    Store& store_;
    std::optional<ostrakel::Rebreather> draft_;
    RebreatherFields* fields_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace trevanor
