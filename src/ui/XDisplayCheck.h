#pragma once

#include <QString>

struct xcb_connection_t;

namespace koriv {

// Qt's X11 platform aborts when it cannot reach the X server, with a message
// that blames the installation. Made before QApplication: when Qt would use
// X11 (no other platform asked for through QT_QPA_PLATFORM, no Wayland
// session), connects to the display that DISPLAY names and holds the
// connection until destroyed. Keep it until QApplication is made: an X server
// that resets when its last client leaves (Xvfb does by default) could
// otherwise reset between this check and Qt's own connection.
class XDisplayCheck
{
public:
    XDisplayCheck();
    ~XDisplayCheck();

    XDisplayCheck(const XDisplayCheck &) = delete;
    XDisplayCheck &operator=(const XDisplayCheck &) = delete;

    // The one-line message for the user when the display cannot be reached;
    // empty when it can, or when Qt will not use X11.
    QString failureMessage() const;

private:
    xcb_connection_t *m_connection = nullptr;
};

} // namespace koriv
