#include "XDisplayCheck.h"

#include <QByteArray>

#include <xcb/xcb.h>

namespace koriv {

namespace {

// QT_QPA_PLATFORM may name one platform, with options after a colon, or a
// list to try in turn; only a lone "xcb" or none at all means X11 for sure.
bool qtWillUseX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform == "xcb" || platform.startsWith("xcb:");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool canConnect()
{
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screen);  // reads DISPLAY
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

} // namespace

QString unreachableDisplayMessage()
{
    if (!qtWillUseX11() || canConnect())
        return {};
    const QString display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) {
        return QStringLiteral("Vivevoz KORIV : aucun affichage n'a pu être ouvert, la variable DISPLAY "
                              "n'est pas définie. Définissez DISPLAY avec un affichage X actif, "
                              "par exemple DISPLAY=:0.");
    }
    return QStringLiteral("Vivevoz KORIV : impossible d'ouvrir l'affichage « %1 ». Définissez DISPLAY "
                          "avec un affichage X actif, par exemple DISPLAY=:0.")
            .arg(display);
}

} // namespace koriv
