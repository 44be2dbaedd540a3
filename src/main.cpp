#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <unistd.h>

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
    std::cerr << poruka + '\n';
    return 1;
}
