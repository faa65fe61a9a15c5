// Labels of the equipment configurations and the fixed notes of the equipment screens.
#include "ostrakel/model/equipment_text.hpp"

#include "ostrakel/text/i18n.hpp"
#include "ostrakel/text/vizu_atlas_text.hpp"

namespace ostrakel {

std::string label(EquipmentConfiguration configuration) {
    const bool back = configuration == EquipmentConfiguration::backmount;
    switch (configuration) {
    case EquipmentConfiguration::ccr:
        return "CCR";
    case EquipmentConfiguration::backmount:
    case EquipmentConfiguration::sidemount:
        break;
    }
    const std::string language = I18n::language();
    if (language == "ru") {
        return back ? "OC бэкмаунт" : "OC сайдмаунт";
    }
    if (language == "zh") {
        return back ? "OC 背挂" : "OC 侧挂";
    }
    if (language == "zh-Hant") {
        return back ? "OC 背掛" : "OC 側掛";
    }
    return back ? "OC backmount" : "OC sidemount";
}

std::string label(EquipmentConfiguration configuration, bool openWaterUi,
                  const VizuAtlasText& openWaterText) {
    if (!openWaterUi) {
        return label(configuration);
    }
    switch (configuration) {
    case EquipmentConfiguration::ccr:
        return "CCR";
    case EquipmentConfiguration::backmount:
        return openWaterText.renderIn(I18n::language(), "eqOcBack");
    case EquipmentConfiguration::sidemount:
        return openWaterText.renderIn(I18n::language(), "eqOcSide");
    }
    return "CCR";
}

namespace EquipmentText {

std::string example() {
    const std::string language = I18n::language();
    if (language == "ru") {
        return "При первом выборе комплект заполняется примером. Проверьте баллоны, смеси, "
               "объёмы и давления перед расчётом.";
    }
    if (language == "de") {
        return "Eine neue Konfiguration beginnt mit Beispieldaten. Flaschen, Gase, Volumen und "
               "Druck vor der Berechnung prüfen.";
    }
    if (language == "es") {
        return "Una configuración nueva comienza con datos de ejemplo. Comprueba botellas, gases, "
               "volúmenes y presiones antes de calcular.";
    }
    if (language == "zh") {
        return "首次选择时，装备组合会以示例数据填充。计算前请检查气瓶、混合气、容积和压力。";
    }
    if (language == "zh-Hant") {
        return "首次選擇時，裝備組合會以範例資料填入。計算前請檢查氣瓶、混合氣、容積和壓力。";
    }
    return "A new configuration starts with example data. Check cylinders, gases, volumes and "
           "pressures before calculating.";
}

std::string computer() {
    const std::string language = I18n::language();
    if (language == "ru") {
        return "Переключить газ на дайв-компьютере";
    }
    if (language == "de") {
        return "Gas am Tauchcomputer umstellen";
    }
    if (language == "es") {
        return "Cambiar el gas en el ordenador de buceo";
    }
    if (language == "zh") {
        return "在潜水电脑上切换气体";
    }
    if (language == "zh-Hant") {
        return "在潛水電腦上切換氣體";
    }
    return "Switch gas on the dive computer";
}

} // namespace EquipmentText

} // namespace ostrakel
