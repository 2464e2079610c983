#include "CTovAffModule.h"

#include <vector>

namespace {

std::vector<CTovAffModule::ReleaseFunction>& releases()
{
    // Never destroyed: the releases run from the library's own unload, after ordinary
    // static objects may already be gone.
    static auto* list = new std::vector<CTovAffModule::ReleaseFunction>;
    return *list;
}

// The library's detach: runs when the library is unloaded or the process ends.
struct LibraryDetach {
    ~LibraryDetach() { CTovAffModule::releaseAll(); }
} libraryDetach;

} // namespace

void CTovAffModule::atUnload(ReleaseFunction release)
{
    releases().push_back(release);
}

void CTovAffModule::releaseAll()
{
    auto& list = releases();
    while (!list.empty()) {
        const ReleaseFunction release = list.back();
        list.pop_back();
        release();
    }
}
