// How the library learns that it goes away without LibExit: the process ends with it loaded,
// or the host unloads it and goes on. Linux tells the first by an exit handler and the second
// by the library's destructor; Windows tells both apart in the library's entry point.
#pragma once

namespace rastrolib
{

// From the first call on: processEnds runs when the process ends with the library still
// loaded, unloaded when the host unloads it while the process goes on. At most one of them
// runs, once.
void watchUnload(void (*processEnds)(), void (*unloaded)());

} // namespace rastrolib
