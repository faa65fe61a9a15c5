// One form row that edits a stored local date or date-time text in a named zone.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

class QDateTimeEdit;
class QLabel;
class QStackedWidget;
class QToolButton;
class QPushButton;

namespace trevanor {

/// Empty: an add button that writes the present moment. Set: a picker showing the wall-clock
/// time in the resolved zone and a clear button. A text that does not parse stays as it is
/// until the user picks.
class LocalDateField : public QWidget {
    Q_OBJECT
public:
    LocalDateField(const QString& title, std::string zone, bool dateOnly,
                   QWidget* parent = nullptr);

    const std::string& value() const { return value_; }
    void setValue(std::string value);
    void setZone(std::string zone);
    const std::string& zone() const { return zone_; }

    QPushButton* addButton() const { return add_; }
    QDateTimeEdit* picker() const { return picker_; }
    QToolButton* clearButton() const { return clear_; }
    /// For a form row that names the field already.
    void hideTitle();
    /// What the add button writes, asked at each press: a local text read in the field's zone.
    /// An empty or unreadable answer (and no question at all) writes the present moment.
    void setAddStart(std::function<std::string()> start);

    /// The instant the picker shows for the current value: noon of a date, the present moment
    /// for an empty or unparsable text.
    std::int64_t shownMs() const;
    /// Writes the instant as the field's text in its zone.
    void pick(std::int64_t ms);
    /// A date is being typed in the picker: the value it holds is a step of the typing.
    bool typing() const;

signals:
    void valueChanged(const std::string& value);
    /// The typing that changed the value has ended: the value is the diver's whole entry.
    void typingEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show();
    void settle();

    std::string value_;
    std::string zone_;
    bool dateOnly_;
    QStackedWidget* looks_;
    QPushButton* add_;
    QDateTimeEdit* picker_;
    QToolButton* clear_;
    QLabel* title_ = nullptr;
    std::function<std::string()> addStart_;
    /// The value changed while a date was being typed, and no end of that typing was told.
    bool typedUnsettled_ = false;
};

} // namespace trevanor
