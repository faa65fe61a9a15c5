// Gas names of the log as kept and as the diver reads them.
#include "trevanor/log/log_gas_names.hpp"

#include "ostrakel/gas/gas_words.hpp"

namespace trevanor {

QString shownGasName(const std::string& kept) {
    return QString::fromStdString(ostrakel::GasWords::shown(kept));
}

std::string keptGasName(const QString& typed) {
    const QString air = shownGasName("Air");
    if (typed == air ||
        (air != QLatin1String("Air") && typed.compare(air, Qt::CaseInsensitive) == 0)) {
        return "Air";
    }
    return typed.toStdString();
}

} // namespace trevanor
