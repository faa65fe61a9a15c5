// Small pieces the cave place screens share: text rows, a two-line row button, the link rule.
#pragma once

#include <QAbstractButton>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QVBoxLayout;

namespace trevanor::VizuPlaceParts {

QLabel* strong(const QString& text, QWidget* parent);
/// Caption size; secondary colour unless `plain`; wraps.
QLabel* caption(const QString& text, QWidget* parent, bool plain = false);
/// Secondary colour, wrapping.
QLabel* secondary(const QString& text, QWidget* parent);
/// Only "http://" and "https://" addresses that parse as URLs become links.
bool linkable(const std::optional<std::string>& url);
/// A label that opens `url` in the browser when it is linkable, else plain text.
QLabel* linkOrText(const QString& text, const std::optional<std::string>& url, QWidget* parent);

} // namespace trevanor::VizuPlaceParts

namespace trevanor {

/// A flat full-width row: a semibold title and an optional caption, both wrapping; the whole
/// row is clickable. A checked row is drawn as selected.
class VizuRowButton : public QAbstractButton {
    Q_OBJECT
public:
    VizuRowButton(const QString& title, const QString& subtitle, QWidget* parent = nullptr);
    QString title() const;
    QString subtitle() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QLabel* subtitle_;
    QVBoxLayout* column_;
};

} // namespace trevanor
