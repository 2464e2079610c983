#pragma once
// The module's lifetime: the process-wide objects made on first use (account list,
// server list, part catalogue, pane context) register how they are released, and the
// library's unload releases them in reverse order of their making.
namespace CTovAffModule {

using ReleaseFunction = void (*)();

// Called by an object's maker right after making it.
void atUnload(ReleaseFunction release);
// Runs every registered release, most recent first, and forgets them. Called once when
// the library is unloaded (or the process ends).
void releaseAll();

} // namespace CTovAffModule
