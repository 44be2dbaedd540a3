// usage: console CODEPAGE STDOUT BROJ REPORT
//        console --version EXE
//
// The first form starts BROJ in this process's console, set to the output
// code page CODEPAGE, with standard error on the console and standard
// output STDOUT: "read-only" (a file opened only for reading, so that
// writes fail), "none" (no handle at all) or "console".  It then writes to
// the file REPORT, in UTF-8, the rows of the screen above the cursor and
// the line "cursor COLUMN,ROW", and exits with BROJ's status; 99 if it
// could not set the case up.
//
// The second form prints the version strings that Windows reads from EXE,
// a "Name=value" line each.
#include <windows.h>

#include <string>

namespace
{

std::string utf8(const std::wstring &text)
{
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(),
                        n, nullptr, nullptr);
    return bytes;
}

bool write_all(HANDLE file, const std::string &bytes)
{
    DWORD written;
    return WriteFile(file, bytes.data(), DWORD(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

int version(const wchar_t *exe)
{
    DWORD ignored;
    const DWORD size = GetFileVersionInfoSizeW(exe, &ignored);
    std::string info(size, '\0');
    if (size == 0 || !GetFileVersionInfoW(exe, 0, size, info.data()))
        return 1;
    struct Translation {
        WORD language, codepage;
    };
    Translation *translation;
    UINT length;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translation), &length) ||
        length < sizeof *translation)
        return 1;
    wchar_t block[64];
    wsprintfW(block, L"\\StringFileInfo\\%04x%04x\\", translation->language,
              translation->codepage);
    std::string out;
    for (const wchar_t *name :
         {L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
          L"LegalCopyright", L"OriginalFilename", L"ProductName",
          L"ProductVersion"}) {
        wchar_t *value;
        if (!VerQueryValueW(info.data(), (std::wstring(block) + name).c_str(),
                            reinterpret_cast<void **>(&value), &length))
            value = const_cast<wchar_t *>(L"(none)");
        out += utf8(name) + "=" + utf8(value) + "\n";
    }
    return write_all(GetStdHandle(STD_OUTPUT_HANDLE), out) ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc == 3 && std::wstring(argv[1]) == L"--version")
        return version(argv[2]);
    if (argc != 5)
        return 99;
    const std::wstring stdout_kind = argv[2];

    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    if (screen == INVALID_HANDLE_VALUE ||
        !SetConsoleOutputCP(UINT(_wtoi(argv[1]))) ||
        !GetConsoleScreenBufferInfo(screen, &buffer))
        return 99;
    // A blank screen with the cursor at the top, whatever Wine printed.
    DWORD done;
    const DWORD cells = DWORD(buffer.dwSize.X) * DWORD(buffer.dwSize.Y);
    FillConsoleOutputCharacterW(screen, L' ', cells, {0, 0}, &done);
    SetConsoleCursorPosition(screen, {0, 0});

    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = INVALID_HANDLE_VALUE;
    start.hStdError = screen;
    if (stdout_kind == L"console")
        start.hStdOutput = screen;
    else if (stdout_kind == L"read-only")
        start.hStdOutput =
            CreateFileW(L"read-only", GENERIC_READ, FILE_SHARE_READ, &inherited,
                        OPEN_EXISTING, 0, nullptr);
    else if (stdout_kind == L"none")
        start.hStdOutput = INVALID_HANDLE_VALUE;
    else
        return 99;
    if (stdout_kind == L"read-only" && start.hStdOutput == INVALID_HANDLE_VALUE)
        return 99;

    std::wstring command = L"\"" + std::wstring(argv[3]) + L"\"";
    PROCESS_INFORMATION process;
    if (!CreateProcessW(argv[3], command.data(), nullptr, nullptr, TRUE, 0,
                        nullptr, nullptr, &start, &process))
        return 99;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status;
    if (!GetExitCodeProcess(process.hProcess, &status) ||
        !GetConsoleScreenBufferInfo(screen, &buffer))
        return 99;

    std::wstring rows;
    const COORD cursor = buffer.dwCursorPosition;
    for (SHORT y = 0; y < cursor.Y; ++y) {
        std::wstring row(buffer.dwSize.X, L' ');
        ReadConsoleOutputCharacterW(screen, row.data(), DWORD(row.size()),
                                    {0, y}, &done);
        row.resize(done);
        row.erase(row.find_last_not_of(L' ') + 1);
        rows += row + L"\n";
    }
    rows += L"cursor " + std::to_wstring(cursor.X) + L"," +
            std::to_wstring(cursor.Y) + L"\n";
    HANDLE report = CreateFileW(argv[4], GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, 0, nullptr);
    if (report == INVALID_HANDLE_VALUE || !write_all(report, utf8(rows)))
        return 99;
    CloseHandle(report);
    return int(status);
}
