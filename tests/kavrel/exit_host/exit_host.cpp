// A host that ends with the Optimus VIVO driver's port open: loads kavrel.so,
// starts it on the configuration of the given directory, unloads it without
// _dfZamknijPort and returns from main. Exit code 0 when all of that ran and
// the process ended cleanly; 2 for a bad command line, 3 when loading or
// starting failed.
//   kavrel_exit_host LIBRARY DIRECTORY/
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "contract/entry_points.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kavrel_exit_host LIBRARY DIRECTORY/\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    auto create =
        reinterpret_cast<DfText (*)(const char*, int32_t)>(dlsym(library, "dfUtworzTekst"));
    auto release = reinterpret_cast<void (*)(DfText)>(dlsym(library, "dfZwolnijTekst"));
    auto setDirectory = reinterpret_cast<decltype(&_dfUstawBiezKatalogSterownika)>(
        dlsym(library, "_dfUstawBiezKatalogSterownika"));
    auto start = reinterpret_cast<decltype(&_dfInicjujPort)>(dlsym(library, "_dfInicjujPort"));
    if (!create || !release || !setDirectory || !start) return 3;
    DfText directory = create(argv[2], static_cast<int32_t>(std::strlen(argv[2])));
    setDirectory(directory);
    release(directory);
    const int32_t result = start();
    dlclose(library);
    if (result != 0) {
        std::fprintf(stderr, "_dfInicjujPort: %d\n", result);
        return 3;
    }
    std::printf("port left open\n");
    return 0;
}
