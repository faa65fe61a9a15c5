// The time-zone field of the trip's sheets and the zone list it is chosen from, inside the
// sheet that holds the field.
#pragma once

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace trevanor {

/// Every zone the trip times accept, sorted; searchable, and "no zone" for the computer's. The
/// current zone (the computer's one too) is selected and shown in the middle of the list.
/// Enter in the search takes the first zone shown, Enter or a click in the list the zone there;
/// Escape and Cancel take none.
class ZonePicker : public QWidget {
    Q_OBJECT
public:
    explicit ZonePicker(std::string current, QWidget* parent = nullptr);
    QLineEdit* search() const { return search_; }
    QListWidget* list() const { return list_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* cancelButton() const { return cancel_; }
    static const std::vector<std::string>& zones();

    /// Answers once: later answers (a click that also activates) are dropped.
    void choose(const std::string& zone);
    void cancel();

signals:
    void picked(const std::string& zone);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void filter(const QString& text);
    /// The selected zone while it is shown, else the first one shown.
    QListWidgetItem* target() const;
    QLineEdit* search_;
    QListWidget* list_;
    QPushButton* cancel_;
    QPushButton* choose_;
    bool answered_ = false;
};

/// A zone text shown through the zone label, changed only through the picker.
class ZoneField : public QWidget {
    Q_OBJECT
public:
    explicit ZoneField(std::string zone, QWidget* parent = nullptr);
    const std::string& value() const { return zone_; }
    void setValue(std::string zone);
    QToolButton* pickButton() const { return pick_; }
    QLabel* label() const { return label_; }
    /// Shows the zone picker in place of the form of the field's sheet, its search holding the
    /// keys; the zone chosen becomes the value, and the form comes back as it was left, the
    /// keys on the pick button. A picker already open takes the keys again. Outside a sheet
    /// nothing opens.
    void pick();
    /// The open picker, while there is one.
    ZonePicker* picker() const { return picker_; }

signals:
    void valueChanged(const std::string& zone);

private:
    void back();
    std::string zone_;
    QLabel* label_;
    QToolButton* pick_;
    QPointer<ZonePicker> picker_;
};

} // namespace trevanor
