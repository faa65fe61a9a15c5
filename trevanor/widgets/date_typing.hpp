// Date and time fields take typed digits as every other field does.
#pragma once

#include <QObject>

class QCoreApplication;

namespace trevanor {

/// An application-wide event filter. A click into a date or time field selects the part under
/// the pointer (day, month, year, hour, minute), so the digits typed next replace it rather than
/// being refused at the end of a full part; focus by Tab selects the first part as Qt already does.
class DateTyping : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Installs one filter on `app` (again: nothing), owned by it.
    static void install(QCoreApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace trevanor
