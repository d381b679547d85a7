#pragma once

#include <QString>

#include <memory>

class QWidget;

namespace koriv {

// One portal per user session and display. The first start claims the
// instance; a later one asks it to come to the front, and then has nothing
// to do but leave. On Windows the claim is a named object of the session; on
// Linux a local socket in the user's runtime directory, named after the
// display, left behind by a crash and taken over by the next start.
class SingleInstance
{
public:
    // Claims `key`, or, when another start holds it, asks that one to come
    // to the front. An empty key claims nothing: the start runs alone.
    explicit SingleInstance(const QString &key);
    ~SingleInstance();

    // False when another start holds the key and was asked to come forward.
    bool isFirst() const;

    // In the first start: brings `window` to the front, restored if
    // minimised, each time a later start asks.
    void serve(QWidget *window);

    // The key of this user session and display, once Qt has started; empty
    // on a platform without a display of its own (offscreen).
    static QString keyForThisDisplay();

private:
    class Claim;
    std::unique_ptr<Claim> m_claim;
};

// The key of the portal on the display that `platform` (Qt's platform name)
// talks to: DISPLAY for X11, WAYLAND_DISPLAY for Wayland, one per session on
// Windows; empty for any other platform. A screen number does not make
// another display, so ":1" and ":1.0" share one.
Q_AUTOTEST_EXPORT QString instanceKey(const QString &platform, const QString &x11Display,
                                      const QString &waylandDisplay, const QString &runtimeDir);

// Shows `window` in front of the others, restored if minimised.
void bringToFront(QWidget *window);

} // namespace koriv
