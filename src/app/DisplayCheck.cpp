#include "DisplayCheck.h"

#include "PlatformPlugins.h"

#include <optional>

namespace koriv {

namespace {

const QString wayland = QStringLiteral("wayland");
const QString x11 = QStringLiteral("xcb");

// The platforms Qt tries in turn, in lower case and without their options:
// those QT_QPA_PLATFORM lists; else X11, after Wayland when the session looks
// like a Wayland one (this Qt tries Wayland whenever WAYLAND_DISPLAY is set,
// even empty).
QStringList platformsQtTries()
{
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (asked.isEmpty()) {
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
            return {wayland, x11};
        return {x11};
    }
    QStringList names;
    for (const QString &entry : asked.split(u';'))
        names.append(entry.section(u':', 0, 0).toLower());
    return names;
}

QString noWaylandNorDisplayMessage()
{
    return QStringLiteral("Vivevoz KORIV : aucun affichage n'a pu être ouvert, la prise en charge de "
                          "Wayland n'est pas installée et la variable DISPLAY n'est pas définie. "
                          "Définissez DISPLAY avec un affichage X actif, par exemple DISPLAY=:0.");
}

QString uninstalledPlatformMessage(const QStringList &installed)
{
    const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
    const QString what = asked.contains(u';')
            ? QStringLiteral("aucune des plateformes d'affichage « %1 » demandées par QT_QPA_PLATFORM "
                             "n'est installée")
            : QStringLiteral("la plateforme d'affichage « %1 » demandée par QT_QPA_PLATFORM "
                             "n'est pas installée");
    return QStringLiteral("Vivevoz KORIV : %1. Retirez QT_QPA_PLATFORM, ou donnez-lui l'une des "
                          "plateformes installées : %2.")
            .arg(what.arg(asked), installed.join(QStringLiteral(", ")));
}

} // namespace

DisplayCheck::DisplayCheck()
{
    // Read only when a platform other than X11 comes up: reading the plugins
    // takes about 1.3 ms.
    std::optional<QStringList> installed;
    bool waylandPassedOver = false;
    for (const QString &name : platformsQtTries()) {
        // X11 comes with Qt's own package: its display is what may be missing.
        if (name == x11) {
            m_x = std::make_unique<XDisplayCheck>();
            if (m_x->failureMessage().isEmpty())
                return;
            continue;
        }
        if (!installed)
            installed = installedPlatforms();
        if (installed->contains(name))
            return;
        waylandPassedOver = waylandPassedOver || name == wayland;
    }
    if (!m_x)
        m_message = uninstalledPlatformMessage(installed.value_or(QStringList()));
    else if (waylandPassedOver && qEnvironmentVariableIsEmpty("DISPLAY"))
        m_message = noWaylandNorDisplayMessage();
    else
        m_message = m_x->failureMessage();
}

} // namespace koriv
