#pragma once

#include <QString>

struct xcb_connection_t;

namespace koriv {

// Qt's X11 platform gives up, and the application aborts, when it cannot
// reach the X server or the screen that DISPLAY names. Connects to that
// display and holds the connection until destroyed. Keep it until
// QApplication is made: an X server that resets when its last client leaves
// (Xvfb does by default) could otherwise reset between this check and Qt's
// own connection.
class XDisplayCheck
{
public:
    XDisplayCheck();
    ~XDisplayCheck();

    XDisplayCheck(const XDisplayCheck &) = delete;
    XDisplayCheck &operator=(const XDisplayCheck &) = delete;

    // The one-line message for the user when the display or its screen cannot
    // be used; empty when they can.
    QString failureMessage() const;

private:
    xcb_connection_t *m_connection = nullptr;
};

} // namespace koriv
