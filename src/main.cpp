#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

int main()
{
    int broj = 52;
    std::cout << "U varijabli broj pohranjena je vrijednost: " << broj
              << std::endl;

    // A line that did not go out is a failure, whether the write said so or,
    // as on NFS over quota, only the close does: the kernel's close at exit
    // would drop that error.  Closing the descriptor, not the stream, leaves
    // the runtime's flush at exit nothing to write and no closed FILE.
    if (std::cout && close(STDOUT_FILENO) == 0)
        return 0;
    const int greska = errno;
    std::string poruka = "broj: greška pri pisanju";
    if (greska != 0)
        poruka += std::string(": ") + std::strerror(greska);
#ifdef _WIN32
    // A console shows bytes in its own code page, which is the user's and
    // seldom UTF-8, but it shows UTF-16 as it is.
    HANDLE konzola = GetStdHandle(STD_ERROR_HANDLE);
    DWORD nacin;
    if (GetConsoleMode(konzola, &nacin)) {
        const std::string redak = poruka + "\r\n";
        const int n = MultiByteToWideChar(CP_UTF8, 0, redak.data(),
                                          int(redak.size()), nullptr, 0);
        std::wstring tekst(n, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, redak.data(), int(redak.size()),
                            tekst.data(), n);
        DWORD napisano;
        if (n > 0 &&
            WriteConsoleW(konzola, tekst.data(), DWORD(n), &napisano, nullptr))
            return 1;
    }
#endif
    std::cerr << poruka + '\n';
    return 1;
}
