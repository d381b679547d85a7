// A stand-in browser for Windows tests: registered as the handler of a scheme,
// it appends each address it is given to a log file, one UTF-8 line each.
//   fake-browser.exe <log file> <address>
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t **argv)
{
    if (argc != 3)
        return 2;  // the address must arrive as exactly one argument
    FILE *log = _wfopen(argv[1], L"ab");
    if (!log)
        return 1;
    const std::wstring address = argv[2];
    const int size = WideCharToMultiByte(CP_UTF8, 0, address.c_str(), int(address.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, address.c_str(), int(address.size()), utf8.data(), size, nullptr, nullptr);
    std::fprintf(log, "%s\n", utf8.c_str());
    std::fclose(log);
    return 0;
}
