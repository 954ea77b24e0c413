#pragma once

namespace oqtx::platform {

// Provided by the library: run when it is loaded into a process and when it
// leaves it (unloaded or the process ends).
void processAttach();
void processDetach();

} // namespace oqtx::platform
