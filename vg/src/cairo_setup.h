#pragma once

namespace vg::detail {

// Cairo's Windows build keeps its process-wide locks (the FreeType font map's among them) in critical sections that
// its DLL sets up in DllMain. Linked statically nothing does, until the first surface or pattern is made: a FreeType
// font face made before that waits forever on a lock that was never set up, and two threads whose first Cairo calls
// meet race on the set-up. So the set-up runs once while the module loads, before any thread of ours can draw, and
// every entry into Cairo (an image, a font face) calls this first, which also keeps this file in every program that
// draws. [thread-safe] Does nothing where Cairo's locks need no setting up.
void PrepareCairo();

}  // namespace vg::detail
