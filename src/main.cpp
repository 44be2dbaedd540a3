#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

int main()
{
    int broj = 52;
    std::cout << "U varijabli broj pohranjena je vrijednost: " << broj
              << std::endl;

    // std::endl has flushed, so a line that did not go out shows here; its
    // loss is a failure and must not end in status 0.
    if (!std::cout) {
        const int greska = errno;
        std::string poruka = "broj: greška pri pisanju";
        if (greska != 0)
            poruka += std::string(": ") + std::strerror(greska);
        std::cerr << poruka + '\n';
        return 1;
    }
    return 0;
}
