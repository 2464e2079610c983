// Loads the module library, makes its account list, and unloads the library again.
// Prints "unloaded" once dlclose has returned; the parent test reads the files left.
#include <cstdio>
#include <dlfcn.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    // AffiliateAccountList* getAccountList() and AffiliateServerList* getServerList()
    using Getter = void* (*)();
    auto accounts = reinterpret_cast<Getter>(dlsym(library, "_Z14getAccountListv"));
    auto servers = reinterpret_cast<Getter>(dlsym(library, "_Z13getServerListv"));
    if (!accounts || !servers)
        return 4;
    if (!accounts() || !servers())
        return 5;
    dlclose(library);
    std::printf("unloaded\n");
    return 0;
}
