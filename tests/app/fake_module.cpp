// Stand-ins for libraries that --module may name and the host must refuse: one without
// the plug-in's entry point, one built as another version. The host must never call the
// entry point of the second; if it did, the test process would end here.
#include "CTovAffiliateIF.h"

#include <cstdlib>

#ifdef FAKE_OTHER_VERSION
extern "C" CTovAffiliateIF* tovaffCreatePlugin()
{
    std::abort();
}

extern "C" const char* tovaffModuleVersion()
{
    return "0.0-other";
}
#else
extern "C" int tovFakeModuleWithoutEntryPoint()
{
    return 0;
}
#endif
