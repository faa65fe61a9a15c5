// The notice asking to accept the current terms of use, and the page with the full terms.
#pragma once

#include <QDialog>
#include <QFrame>

namespace ostrakel {
class Settings;
}

namespace trevanor {

/// Hidden while the terms count as accepted or the user chose "later" ("termsPlateLater",
/// remembered for good). Accepting records the acceptance on this computer.
class TermsPlate : public QFrame {
    Q_OBJECT
public:
    static constexpr const char* laterKey = "termsPlateLater";

    TermsPlate(ostrakel::Settings& defaults, QWidget* parent = nullptr);

    /// The plate is to be shown.
    static bool wanted(const ostrakel::Settings& defaults);
    /// The plate inside a room, hidden when the plate is not wanted. Once answered, the room
    /// stays blank while the pointer is on the page it heads and goes when the pointer leaves
    /// or the page is hidden; answered from the keys with the pointer elsewhere, it goes at once.
    static QWidget* inRoom(ostrakel::Settings& defaults, QWidget* parent);

signals:
    /// Accepted or put off: the plate is about to go.
    void closing();

private:
    void accept();
    void later();
    void readFull();

    ostrakel::Settings& defaults_;
};

/// The full terms in the current language, with the privacy and feedback addresses.
class TermsPage : public QDialog {
    Q_OBJECT
public:
    explicit TermsPage(QWidget* parent = nullptr);
};

} // namespace trevanor
