#pragma once

#include <QLocale>
#include <QString>

namespace koriv {

// A zoom level as the map shows it, in French typography: "100 %", with a
// non-breaking space before the sign.
inline QString zoomPercentText(int percent)
{
    return QLocale(QLocale::French, QLocale::France).toString(percent) + QChar(0x00A0) + QLatin1Char('%');
}

} // namespace koriv
