// The Win32 units of the portal, run on Windows or under wine: the shell's
// handler query and open (ShellOpen), the worker pool that keeps them off the
// caller's thread (ShellWorkers), the taskbar identity (AppIdentity), the
// claim on the session (SessionInstance) and the executable's resources. Plain C++, no Qt. Prints "N passed, N failed" and
// exits non-zero when a check failed.
//
// Run with "--handler FILE ADDRESS", it is the handler of a scheme registered
// for the test: it writes ADDRESS to FILE as UTF-8 and exits. Run with
// "--later-start NAME", it is a later start of a portal claiming NAME: it
// exits with 0 once the first start answered its request to come forward, 2
// when it finds itself first, 1 when no one answered.

#include "win32/ShellOpen.h"
#include "win32/ShellWorkers.h"
#include "win32/AppIdentity.h"
#include "win32/SessionInstance.h"

#include <windows.h>
#include <shellapi.h>
#include <shobjidl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using namespace koriv::win32;
using namespace std::chrono_literals;

namespace {

int passed = 0;
int failed = 0;

std::string narrow(const std::wstring &text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), out.data(), size, nullptr,
                        nullptr);
    return out;
}

void check(bool ok, const std::string &what)
{
    (ok ? passed : failed)++;
    std::printf("%s %s\n", ok ? "PASS" : "FAIL", what.c_str());
    std::fflush(stdout);
}

// Waits for a worker's answer. The bound only turns a deadlock into a failure;
// wine starts processes slowly, so it is generous.
template <typename T>
bool arrives(std::future<T> &future)
{
    return future.wait_for(60s) == std::future_status::ready;
}

const std::wstring testScheme = L"koriv-shellopen-test";
const std::wstring unknownScheme = L"koriv-no-such-scheme";

bool setValue(HKEY root, const std::wstring &subKey, const wchar_t *name, const std::wstring &value)
{
    return RegSetKeyValueW(root, subKey.c_str(), name, REG_SZ, value.c_str(),
                           DWORD((value.size() + 1) * sizeof(wchar_t)))
            == ERROR_SUCCESS;
}

bool registerScheme(HKEY root, const std::wstring &command)
{
    const std::wstring key = L"Software\\Classes\\" + testScheme;
    return setValue(root, key, nullptr, L"URL:KORIV shell test") && setValue(root, key, L"URL Protocol", L"")
            && setValue(root, key + L"\\shell\\open\\command", nullptr, command);
}

bool classesRootHas(const std::wstring &scheme)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, scheme.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Registers testScheme with this program as its handler: for the current
// user, as an application installs it. Wine does not merge the user's
// classes into HKEY_CLASSES_ROOT, so there (a throwaway prefix) it goes into
// the machine's classes as well.
bool registerTestScheme(const std::wstring &self, const std::wstring &marker)
{
    const std::wstring command = L"\"" + self + L"\" --handler \"" + marker + L"\" \"%1\"";
    if (!registerScheme(HKEY_CURRENT_USER, command))
        return false;
    return classesRootHas(testScheme) || registerScheme(HKEY_LOCAL_MACHINE, command);
}

void unregisterTestScheme()
{
    const std::wstring key = L"Software\\Classes\\" + testScheme;
    RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
}

std::wstring modulePath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void testHandlerQuery()
{
    struct Case
    {
        std::wstring scheme;
        bool expected;
    };
    const Case cases[] = {
        {L"http", true},
        {L"https", true},
        {testScheme, true},
        {unknownScheme, false},
        {L"", false},
    };
    for (const Case &c : cases) {
        const ShellAnswer answer = schemeHasHandler(c.scheme);
        check(answer.error.empty() && answer.value == c.expected,
              "scheme \"" + narrow(c.scheme) + "\" has a handler: "
                      + (c.expected ? "yes" : "no") + (answer.error.empty() ? "" : " (" + answer.error + ")"));
    }
}

void testOpen(const std::filesystem::path &marker)
{
    // Spaces and '&' must reach the handler as one argument.
    const std::wstring address = testScheme + L":page?a=1&b=deux mots";
    std::filesystem::remove(marker);
    const ShellAnswer opened = openWithScheme(address, testScheme);
    check(opened.value && opened.error.empty(), "an address of a registered scheme opens");
    std::string received;
    for (int i = 0; i < 600 && received.empty(); ++i) {
        std::ifstream in(marker, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
        if (received.empty())
            std::this_thread::sleep_for(100ms);
    }
    check(received == narrow(address),
          "the handler receives the address whole (got \"" + received + "\")");

    const ShellAnswer unknown = openWithScheme(unknownScheme + L":x", unknownScheme);
    // Windows gives SE_ERR_NOASSOC (31) as the reason; wine gives none.
    check(!unknown.value && unknown.error.empty(),
          "an address of an unregistered scheme does not open (reason "
                  + std::to_string(unknown.systemError) + ")");

    // A program path is opened only as an address of the given scheme, never run.
    const std::wstring program = modulePath();
    check(!openWithScheme(program, unknownScheme).value,
          "a program path with an unregistered scheme is not run");
    check(!openWithScheme(program, L"").value, "a program path without a scheme is not run");
}

void testWorkersAnswerOffTheCallersThread()
{
    ShellWorkers workers;

    // Each answer is held until the calls have returned: calls that waited
    // for their answers would not return until the gate opens.
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<std::pair<ShellAnswer, std::thread::id>> query;
    auto queryAnswer = query.get_future();
    std::promise<std::pair<ShellAnswer, std::thread::id>> open;
    auto openAnswer = open.get_future();
    std::thread::id caller;
    auto calls = std::async(std::launch::async, [&] {
        caller = std::this_thread::get_id();
        workers.schemeHasHandler(L"https", [&, opened](ShellAnswer answer) {
            opened.wait();
            query.set_value({std::move(answer), std::this_thread::get_id()});
        });
        workers.openWithScheme(unknownScheme + L":x", unknownScheme, [&, opened](ShellAnswer answer) {
            opened.wait();
            open.set_value({std::move(answer), std::this_thread::get_id()});
        });
    });
    check(arrives(calls), "both calls return before their answers are given");
    gate.set_value();
    calls.wait();

    const bool queried = arrives(queryAnswer);
    check(queried, "the handler query answers");
    if (queried) {
        const auto [answer, thread] = queryAnswer.get();
        check(answer.value && thread != caller, "the query answers true, on a worker thread");
    }
    const bool tried = arrives(openAnswer);
    check(tried, "the open answers");
    if (tried) {
        const auto [answer, thread] = openAnswer.get();
        check(!answer.value && thread != caller, "the open answers false, on a worker thread");
    }
}

void testStuckTaskDoesNotHoldUpOthers()
{
    ShellWorkers workers(2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    workers.post([released] { released.wait(); });
    std::promise<void> second;
    auto secondDone = second.get_future();
    workers.post([&] { second.set_value(); });
    check(arrives(secondDone), "a task runs while another is stuck");
    release.set_value();
}

void testAppIdentity()
{
    check(applyAppUserModelId(), "the AppUserModelID is accepted");
    PWSTR id = nullptr;
    const HRESULT read = GetCurrentProcessExplicitAppUserModelID(&id);
    if (read == E_NOTIMPL) {
        std::printf("SKIP reading the AppUserModelID back: not implemented here\n");
        return;
    }
    check(SUCCEEDED(read) && id && std::wstring(id) == appUserModelId,
          "the process carries the AppUserModelID " + narrow(appUserModelId));
    CoTaskMemFree(id);
}

std::wstring versionString(const std::vector<char> &info, const wchar_t *name)
{
    wchar_t *value = nullptr;
    UINT size = 0;
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040C04B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void **>(&value), &size) || !value)
        return {};
    return value;
}

void testResources()
{
    const std::wstring self = modulePath();
    const DWORD size = GetFileVersionInfoSizeW(self.c_str(), nullptr);
    std::vector<char> info(size);
    const bool read = size > 0 && GetFileVersionInfoW(self.c_str(), 0, size, info.data());
    check(read, "the executable has version information");
    if (read) {
        check(versionString(info, L"ProductName") == L"Vivevoz KORIV", "its product name");
        check(narrow(versionString(info, L"ProductVersion")) == KORIV_EXPECTED_VERSION,
              "its product version is " KORIV_EXPECTED_VERSION);
    }
    for (int px : {16, 32, 48, 256}) {
        HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1", IMAGE_ICON, px, px, 0);
        ICONINFO iconInfo = {};
        BITMAP bitmap = {};
        const bool exact = icon && GetIconInfo(HICON(icon), &iconInfo)
                && GetObjectW(iconInfo.hbmColor, sizeof bitmap, &bitmap) && bitmap.bmWidth == px;
        check(exact, "the icon has a " + std::to_string(px) + " px image");
        if (iconInfo.hbmColor)
            DeleteObject(iconInfo.hbmColor);
        if (iconInfo.hbmMask)
            DeleteObject(iconInfo.hbmMask);
        if (icon)
            DestroyIcon(HICON(icon));
    }
}

// Runs this executable as a later start claiming `name`, pumping this
// thread's messages meanwhile as the portal's event loop does; its exit code.
DWORD runLaterStart(const std::wstring &name)
{
    std::wstring command = L"\"" + modulePath() + L"\" --later-start " + name;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return DWORD(-1);
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0
           && GetTickCount64() < deadline) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 3);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

void testSessionInstance()
{
    const std::wstring name = L"KORIV.Test." + std::to_wstring(GetCurrentProcessId());
    {
        SessionInstance first(name);
        check(first.isFirst(), "the first claim of a name is the first");
        SessionInstance again(name);
        check(!again.isFirst(), "a second claim of the same name is not");
        SessionInstance other(name + L".other");
        check(other.isFirst(), "a claim of another name is a first of its own");
        check(!again.askFirstToShow(300), "before the first serves a window, asking it gets no answer");

        // Without a display (wine run headless) no visible window can be
        // made; the message window still can. The deployed portal's window
        // is restored on a display by tests/windows/second-instance-under-wine.sh.
        HWND window = CreateWindowExW(0, L"STATIC", L"Vivevoz KORIV test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (window) {
            ShowWindow(window, SW_SHOWMINNOACTIVE);
            check(IsIconic(window), "a window to bring forward, minimised");
        } else {
            std::printf("SKIP a minimised window to bring forward: no display\n");
        }
        check(first.serve(window), "the first serves it");
        const DWORD code = runLaterStart(name);
        check(code == 0, "a later start in another process is answered and exits with 0 (got " + std::to_string(code) + ")");
        if (window)
            check(!IsIconic(window) && IsWindowVisible(window), "the window is restored");
        check(runLaterStart(name) == 0, "and again, while the first still runs");
        if (window)
            DestroyWindow(window);
    }
    check(runLaterStart(name) == 2, "once the first has ended, the next start is the first");
}

} // namespace

int main()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc == 4 && std::wstring(argv[1]) == L"--handler") {
        std::ofstream(std::filesystem::path(argv[2]), std::ios::binary) << narrow(argv[3]);
        return 0;
    }
    if (argc == 3 && std::wstring(argv[1]) == L"--later-start") {
        const SessionInstance later(argv[2]);
        if (later.isFirst())
            return 2;
        return later.askFirstToShow(5000) ? 0 : 1;
    }

    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::filesystem::path marker =
            std::filesystem::path(temp) / ("koriv-shellopen-" + std::to_string(GetCurrentProcessId()));
    check(registerTestScheme(modulePath(), marker.wstring()), "the test scheme is registered");

    testHandlerQuery();
    testOpen(marker);
    testWorkersAnswerOffTheCallersThread();
    testStuckTaskDoesNotHoldUpOthers();
    testAppIdentity();
    testSessionInstance();
    testResources();

    unregisterTestScheme();
    std::filesystem::remove(marker);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
