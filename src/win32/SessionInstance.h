#pragma once

// The portal's claim on the user's session, in plain C++ and Win32: a named
// mutex in the session's own namespace (Local\), so that other users' and
// other sessions' portals never meet it, and, held by the first start, a
// message-only window that later starts find by its class and ask to bring
// the portal's window forward.

#include <string>

namespace koriv::win32 {

class SessionInstance
{
public:
    // Claims `name` for this session.
    explicit SessionInstance(const std::wstring &name);
    ~SessionInstance();
    SessionInstance(const SessionInstance &) = delete;
    SessionInstance &operator=(const SessionInstance &) = delete;

    // False when another start of this session holds the name.
    bool isFirst() const { return m_first; }

    // In the first start: brings `window` (an HWND) to the front each time a
    // later start asks. False when its message window cannot be made.
    bool serve(void *window);

    // In a later start: lets the first take the foreground (the user started
    // this one, so this one may hand that on) and asks it to come forward.
    // False when it did not answer within `timeoutMs`.
    bool askFirstToShow(unsigned timeoutMs) const;

private:
    std::wstring m_className;
    void *m_mutex = nullptr;
    void *m_messageWindow = nullptr;
    bool m_first = true;
};

// Restores `window` (an HWND) if minimised and makes it the foreground window.
void bringToFront(void *window);

} // namespace koriv::win32
