// The diver's personal and emergency data, edited as a draft and saved on purpose or on leaving.
#pragma once

#include "ostrakel/profile/diver_profile.hpp"

#include <QWidget>

#include <optional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace trevanor {

class Store;

/// "tel:" and the digits (of any script) and "+" signs of a typed number; none with fewer
/// than five of them.
std::optional<QString> telURL(const QString& typed);

class PersonalTab : public QWidget {
    Q_OBJECT
public:
    explicit PersonalTab(Store& store, QWidget* parent = nullptr);

    /// The draft differs from what was shown at the start.
    bool dirty() const { return dirty_; }
    /// The draft is within every limit.
    bool valid() const;
    /// Stores the fields the diver changed over the profile as it is stored now (a sync may have
    /// changed others meanwhile); nothing when the draft is not valid.
    void save();
    /// Drops the draft's changes.
    void discard();
    /// The tab is being left: valid changes are saved.
    void leaving();

signals:
    void dirtyChanged(bool dirty);

private:
    void load();
    void changedByHand();
    /// The draft with the birth date from its switch.
    ostrakel::DiverProfile candidate() const;

    Store& store_;
    ostrakel::DiverProfile shown_;
    bool dirty_ = false;
    bool loading_ = false;

    QLineEdit* name_ = nullptr;
    QCheckBox* hasBirth_ = nullptr;
    QDateEdit* birth_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLineEdit* blood_ = nullptr;
    QLineEdit* contact_ = nullptr;
    QLineEdit* contactPhone_ = nullptr;
    QPushButton* call_ = nullptr;
    QPlainTextEdit* medical_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QLabel* unsaved_ = nullptr;
    QPushButton* save_ = nullptr;
};

} // namespace trevanor
