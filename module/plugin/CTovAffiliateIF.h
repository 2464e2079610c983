#pragma once
// The plug-in object through which the host reaches the affiliate module.
//
// The host loads libtovaffiliateZ2a.so at run time, looks up the C entry point named
// kCreatePluginSymbol (type CreatePluginFunction) and calls it for the plug-in object,
// which it later deletes through the virtual destructor. Everything else goes through
// the object's virtual operations, so the host needs no other symbol of the library.
class CTovSizableControlBar;

class CTovAffiliateIF {
public:
    virtual ~CTovAffiliateIF() = default;
    // A new affiliate pane, its window not yet made: the caller calls its Create with
    // the frame as parent, docks it, calls DestroyWindow before deleting it, and owns it.
    // Null when it cannot be made.
    virtual CTovSizableControlBar* getBar() const = 0;
    // Runs the affiliate settings dialog modally; the account list is written back to
    // its file when the module unloads, and the current pane refills its accounts.
    virtual void setup() = 0;
};

using CreatePluginFunction = CTovAffiliateIF* (*)();
inline constexpr const char* kCreatePluginSymbol = "tovaffCreatePlugin";

// The library's entry point: a new plug-in object (a CTovAffUtil) owned by the caller.
extern "C" CTovAffiliateIF* tovaffCreatePlugin();

// The version the library was built as. The plug-in object's layout and the host
// libraries it calls change between versions, so the host makes no object from a
// library whose version differs from its own (or that does not say).
using ModuleVersionFunction = const char* (*)();
inline constexpr const char* kModuleVersionSymbol = "tovaffModuleVersion";
extern "C" const char* tovaffModuleVersion();

// Releases the library's process-wide stores now (the account list is written to its file
// then), while the host's application still runs. The library itself stays mapped after
// it is unloaded (Qt's type registry keeps pointers into it), and would release them only
// at the end of the process, after the host has gone on (and, for the demo, removed the
// folder they are written to). The host calls it once its plug-in object is gone.
using ModuleReleaseFunction = void (*)();
inline constexpr const char* kModuleReleaseSymbol = "tovaffModuleRelease";
extern "C" void tovaffModuleRelease();
