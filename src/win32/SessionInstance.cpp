/*
 * Lets the first start in a session be found by later ones. A named mutex decides who is first;
 * the first then calls serve(), which creates a hidden message-only window under a class name
 * derived from the same name. A later start calls askFirstToShow(), which finds that window by its
 * class and sends it showMessage, and the window procedure brings the registered main window
 * forward.
 */
#include "SessionInstance.h"

#include <windows.h>

namespace koriv::win32 {

namespace {

constexpr UINT showMessage = WM_APP + 1;

LRESULT CALLBACK instanceWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == showMessage) {
        if (auto *target = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)))
            bringToFront(target);
        // The sender counts only 1 as an answer; DefWindowProcW would return 0 for this message.
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

SessionInstance::SessionInstance(const std::wstring &name)
    : m_className(name + L".Instance")
{
    // The mutex is never waited on: its existence in the session's Local namespace is the whole
    // claim.
    m_mutex = CreateMutexW(nullptr, FALSE, (L"Local\\" + name).c_str());
    // Without the mutex there is nothing to share: this start runs alone.
    m_first = !m_mutex || GetLastError() != ERROR_ALREADY_EXISTS;
}

SessionInstance::~SessionInstance()
{
    // Windows lets only the creating thread destroy a window, so this must run on the thread that
    // called serve().
    if (m_messageWindow)
        DestroyWindow(static_cast<HWND>(m_messageWindow));
    if (m_mutex)
        CloseHandle(m_mutex);
}

bool SessionInstance::serve(void *window)
{
    if (!m_first)
        return false;
    HINSTANCE module = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = instanceWindowProc;
    windowClass.hInstance = module;
    windowClass.lpszClassName = m_className.c_str();
    // The class may outlast an earlier instance in this process, so finding it registered is no
    // failure. When the message window already exists, a repeated call just points it at another
    // main window.
    if (!m_messageWindow && !RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    if (!m_messageWindow)
        m_messageWindow = CreateWindowExW(0, m_className.c_str(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                          module, nullptr);
    if (!m_messageWindow)
        return false;
    SetWindowLongPtrW(static_cast<HWND>(m_messageWindow), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    return true;
}

bool SessionInstance::askFirstToShow(unsigned timeoutMs) const
{
    // The first may still be starting: its message window comes with its
    // main window.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    // Looks at least once, even with a timeout of 0.
    do {
        if (HWND first = FindWindowExW(HWND_MESSAGE, nullptr, m_className.c_str(), nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(first, &process);
            // Windows restricts who may take the foreground, so this start passes on its own
            // permission before asking.
            AllowSetForegroundWindow(process);
            DWORD_PTR answer = 0;
            // The send has the full timeout to itself, on top of the search: with 5000 ms, a
            // window found just before the deadline can make the call last nearly 10 seconds.
            return SendMessageTimeoutW(first, showMessage, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &answer) && answer == 1;
        }
        Sleep(50);
    } while (GetTickCount64() < deadline);
    return false;
}

void bringToFront(void *window)
{
    auto *hwnd = static_cast<HWND>(window);
    // SW_RESTORE would also shrink a maximised window, so it is used only for a minimised one.
    ShowWindow(hwnd, IsIconic(hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(hwnd);
}

} // namespace koriv::win32
