// The why block: the reasons behind a verdict, folded to one line, each driver a card link.
#pragma once

#include "ostrakel/help/help_why.hpp"

#include <QWidget>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace trevanor {

class HelpWhyBlock : public QWidget {
    Q_OBJECT
public:
    /// `tag` names the block and stems its toggle's name.
    HelpWhyBlock(const QString& tag, QWidget* parent = nullptr);
    /// A new chain keeps the open state; no chain or no items hides the block.
    void setChain(std::optional<ostrakel::HelpWhy::Chain> chain);
    const std::optional<ostrakel::HelpWhy::Chain>& chain() const { return chain_; }
    bool isOpen() const { return open_; }
    void setOpen(bool open);

private:
    void rebuild();
    QString tag_;
    std::optional<ostrakel::HelpWhy::Chain> chain_;
    bool open_;
    QPushButton* toggle_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
};

} // namespace trevanor
