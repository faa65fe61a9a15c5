// The open-water cards of the plan form: water and altitude, and where the gases come from.
#pragma once

#include "ostrakel/docs/ow_gas_source.hpp"

#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace trevanor {

class Store;

/// Asks the diver to confirm the plan's water and altitude, which the form's environment fields
/// set, while the open-water rules ask; hides itself otherwise. The confirmation is written
/// into `Store::tech`.
class OwEnvCard : public QWidget {
    Q_OBJECT
public:
    explicit OwEnvCard(Store& store, QWidget* parent = nullptr);

    /// The card asks for the current plan.
    bool asks() const;

private:
    void rebuild();

    Store& store_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

/// Tells whether the plan's gases are the proposed or the typical set, with an accept and an
/// edit button; empty when the open-water rules have nothing to say.
class OwGasSourceCard : public QWidget {
    Q_OBJECT
public:
    using Accept = std::function<void(ostrakel::OwGasSource181::Kind)>;
    OwGasSourceCard(Store& store, Accept accept, std::function<void()> edit,
                    QWidget* parent = nullptr);

private:
    void rebuild();

    Store& store_;
    Accept accept_;
    std::function<void()> edit_;
    QVBoxLayout* outer_;
    QWidget* content_ = nullptr;
};

} // namespace trevanor
