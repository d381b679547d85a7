#include "XDisplayCheck.h"

#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>

namespace koriv {

namespace {

// A server resetting after its last client left refuses connections for a
// moment: a few tries, 50 ms apart, ride that out.
constexpr int attempts = 4;

struct DisplayName
{
    QString withoutScreen;  // such as "host:0"
    int screen = 0;
};

DisplayName parse(const QString &display)
{
    char *host = nullptr;
    DisplayName name;
    int number = 0;
    if (xcb_parse_display(display.toLocal8Bit().constData(), &host, &number, &name.screen) == 0)
        return {display, 0};
    name.withoutScreen = QString::fromLocal8Bit(host) + u':' + QString::number(number);
    std::free(host);
    return name;
}

} // namespace

XDisplayCheck::XDisplayCheck()
{
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // Reads DISPLAY. Asked for the screen, as Qt asks, libxcb refuses a
        // screen number the server does not have.
        int screen = 0;
        m_connection = xcb_connect(nullptr, &screen);
        const int error = xcb_connection_has_error(m_connection);
        if (error == 0 || error == XCB_CONN_CLOSED_INVALID_SCREEN || attempt == attempts)
            return;
        xcb_disconnect(m_connection);
        QThread::msleep(50);
    }
}

XDisplayCheck::~XDisplayCheck()
{
    xcb_disconnect(m_connection);
}

QString XDisplayCheck::failureMessage() const
{
    const QString display = qEnvironmentVariable("DISPLAY");
    switch (xcb_connection_has_error(m_connection)) {
    case 0:
        return {};
    case XCB_CONN_CLOSED_INVALID_SCREEN: {
        const DisplayName name = parse(display);
        return QStringLiteral("Vivevoz KORIV : l'affichage « %1 » n'a pas d'écran %2. Définissez "
                              "DISPLAY avec un écran de ce serveur X, par exemple DISPLAY=%3.0.")
                .arg(display, QString::number(name.screen), name.withoutScreen);
    }
    default:
        break;
    }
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
