// Asks a program to end as Windows does at log-off: sends its top-level
// window WM_QUERYENDSESSION, then WM_ENDSESSION, each answered within 10 s
// or the program counts as hung.
//   end-session.exe <window title>
// Exits 0 once both messages are answered and the session may end, 1 when
// the window refuses or does not answer, 2 when no window has the title.
#include <windows.h>

#include <cstdio>

namespace {

constexpr UINT answerTimeoutMs = 10000;

bool send(HWND window, UINT message, WPARAM wParam, LRESULT *answer)
{
    DWORD_PTR result = 0;
    const LRESULT sent = SendMessageTimeoutW(window, message, wParam, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                                             answerTimeoutMs, &result);
    *answer = LRESULT(result);
    return sent != 0;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc != 2)
        return 2;
    const HWND window = FindWindowW(nullptr, argv[1]);
    if (!window) {
        std::fprintf(stderr, "end-session: no window titled %ls\n", argv[1]);
        return 2;
    }
    LRESULT mayEnd = 0;
    if (!send(window, WM_QUERYENDSESSION, 0, &mayEnd)) {
        std::fprintf(stderr, "end-session: WM_QUERYENDSESSION not answered\n");
        return 1;
    }
    if (!mayEnd) {
        std::fprintf(stderr, "end-session: the program refused to end the session\n");
        return 1;
    }
    LRESULT ignored = 0;
    if (!send(window, WM_ENDSESSION, TRUE, &ignored)) {
        std::fprintf(stderr, "end-session: WM_ENDSESSION not answered\n");
        return 1;
    }
    std::printf("end-session: both messages answered\n");
    return 0;
}
