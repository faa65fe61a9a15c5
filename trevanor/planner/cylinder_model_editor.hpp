// Which physical cylinder a plan cylinder is: a catalogue model (with its mass corrections), one
// the diver describes, or none; with the catalogue's buoyancy preview.
#pragma once

#include "ostrakel/model/environment.hpp"
#include "ostrakel/physics/cylinder.hpp"

#include <QWidget>

#include <functional>
#include <string>

class QComboBox;
class QLabel;

namespace ostrakel {
class Settings;
}

namespace trevanor {

class CylDecimalField;

/// Holds no plan data of its own: the owner hands in the cylinder and takes back each edit,
/// which changes only its body, water volume and working pressure.
class CylinderModelEditor : public QWidget {
    Q_OBJECT
public:
    using Write = std::function<void(const ostrakel::Cylinder&)>;

    CylinderModelEditor(ostrakel::Cylinder cylinder, ostrakel::DiveEnvironment env,
                        ostrakel::Settings& defaults, Write onWrite, QWidget* parent = nullptr);

    /// The cylinder and water as the owner holds them now; a field being typed in keeps its
    /// text.
    void setCylinder(const ostrakel::Cylinder& cylinder, const ostrakel::DiveEnvironment& env);
    const ostrakel::Cylinder& cylinder() const { return cylinder_; }

    /// "" without a body, "own" for a body without a model id, else the model id.
    static std::string choiceOf(const ostrakel::Cylinder& cylinder);
    /// The cylinder with a new choice written.
    static ostrakel::Cylinder chosen(ostrakel::Cylinder cylinder, const std::string& choice);

private:
    void write(ostrakel::Cylinder next);
    void showCylinder();
    void editOwn(const std::function<void(ostrakel::CylinderBody&)>& edit);

    ostrakel::Cylinder cylinder_;
    ostrakel::DiveEnvironment env_;
    ostrakel::Settings& defaults_;
    Write write_;
    QComboBox* picker_;
    QWidget* own_;
    QComboBox* material_;
    CylDecimalField* mass_;
    CylDecimalField* buoyancy_;
    CylDecimalField* external_;
    CylDecimalField* stamped_;
    CylDecimalField* hardware_;
    QLabel* preview_;
};

} // namespace trevanor
