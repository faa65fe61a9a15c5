// How a run of typed digits and separators reads over the parts of a date field's shown form.
#pragma once

#include <QDateTimeEdit>
#include <QString>

#include <optional>
#include <vector>

namespace trevanor::detail {

/// One part the run has filled, with the value typed for it.
struct TypedPart {
    QDateTimeEdit::Section section;
    int value;
};

/// The run read as the field's own typing reads it: digits fill a part until it is full or no
/// digit could follow (a "4" is the 4th), a separator ends the part begun.
struct DateRun {
    /// A part out of its range, a day its month has not, a year cut short by a separator, or
    /// more digits than the parts can take: no date in the shown form begins so.
    bool bad = false;
    /// A part in words or a day half: the run is left to the field's own typing.
    bool unread = false;
    std::vector<TypedPart> parts;
    /// Digits of the part begun and not yet ended.
    QString pending;
    QDateTimeEdit::Section pendingSection = QDateTimeEdit::NoSection;
};

/// Reads `run` from part `from` up to part `end` of `field`'s form.
DateRun readDateRun(const QDateTimeEdit& field, const QString& run, int from, int end);

/// The date and time `run` gives once typing stops: the parts typed over `before`. None when
/// it is no date, a part begun is no value of its own (a month "0", a year of fewer digits
/// than its form) or it lies outside the field's range.
std::optional<QDateTime> finishedDateRun(const QDateTimeEdit& field, const DateRun& run,
                                         const QDateTime& before);

} // namespace trevanor::detail
