// Date and time fields take typed digits as every other field does.
#pragma once

#include <QObject>

class QCoreApplication;
class QDateTimeEdit;
class QKeyEvent;

namespace trevanor {

/// An application-wide event filter. A click into a date or time field selects the part under
/// the pointer (day, month, year, hour, minute), so the digits typed next replace it rather than
/// being refused at the end of a full part; focus by Tab selects the first part as Qt already does.
/// A whole date typed in the shown order is that date wherever the click landed.
class DateTyping : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one filter on `app` (again: nothing), owned by it.
    static void install(QCoreApplication& app);
    /// An entry is being typed into `field`: digits it has not yet been left with, nor made a
    /// whole date of. A date it shows meanwhile is a step of the typing, not the diver's answer.
    static bool typing(const QDateTimeEdit& field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Follows the digits typed in a row; true when it retyped them from the first part or
    /// refused them. A run that no date in the shown form begins with, a letter, or an entry
    /// left cut short puts back the date shown before it, says so over the field's empty end,
    /// and the rest of that entry is not read: the next click, focus or key such as Tab or
    /// Backspace starts afresh.
    bool typeRun(QDateTimeEdit& field, const QString& typed, int key);
    /// A digit typed into a date field's dropped-down calendar goes to the field; true when
    /// it went.
    bool typeIntoOwner(QObject* watched, const QKeyEvent& key);

    /// The filter's own retyping, which the field takes as typed.
    bool replaying_ = false;
};

} // namespace trevanor
