// The menu row that opens the atlas as a sheet, opening it at once when the launch asks for
// the atlas screen.
#pragma once

#include "trevanor/atlas/vizu_atlas_screen_values.hpp"

#include <QPointer>
#include <QPushButton>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QDialog;

namespace ostrakel {
class Settings;
struct VizuAtlasBundle;
} // namespace ostrakel

namespace trevanor {

class VizuAtlasSheet;

class VizuAtlasEntry : public QPushButton {
    Q_OBJECT
public:
    struct Setup {
        const ostrakel::VizuAtlasBundle& bundle;
        ostrakel::Settings& defaults;
        /// The launch's "TREVANOR_SCREEN" value, when set.
        std::optional<std::string> screen{};
        /// The card action and map host handed on to the sheet; its close is the entry's own.
        VizuAtlasScreenValues values{};
    };

    explicit VizuAtlasEntry(Setup setup, QWidget* parent = nullptr);

    /// "atlas" or "atlas:" and a start place open the atlas; anything else does not.
    static bool opensAtStart(std::string_view screen);
    /// The start place of a launch value: what follows "atlas:", else empty.
    static std::string startOf(std::string_view screen);

    QDialog* sheet() const { return dialog_; }
    /// What the entry hands on to the atlas it opens.
    const VizuAtlasScreenValues& values() const { return values_; }
    void open();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const ostrakel::VizuAtlasBundle& bundle_;
    ostrakel::Settings& defaults_;
    std::string screen_;
    VizuAtlasScreenValues values_;
    bool startChecked_ = false;
    QPointer<QDialog> dialog_;
};

} // namespace trevanor
