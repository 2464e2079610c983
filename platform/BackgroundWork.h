#pragma once
// Work that runs on its own thread without a dialog that anyone waits in (the thumbnail
// loader): it counts itself here while it runs, so that a test seam or an automation
// script can wait until it has ended instead of guessing a time.
namespace plat {

// Called by the work's starter when it starts, and by the work when it has ended.
void backgroundWorkStarted();
void backgroundWorkEnded();
// How many are running now.
int backgroundWorkRunning();
// Serves the user-interface thread's events (the work may call onto it) until none
// runs or timeoutMs have passed; true when none runs. User-interface thread only.
bool waitForBackgroundWork(int timeoutMs);

} // namespace plat
