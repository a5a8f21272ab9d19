// How the command's process ends once its command is done.
#pragma once

namespace vellis::cli {

// Ends the process with `code`, its standard streams flushed. Natively
// without the exit handlers (process_end_quick.cpp): what they would free
// (the plug-in's fonts, caches and threads' state) goes with the process,
// and they take half a millisecond of a one-shot render, more while the
// plug-in's release thread is still freeing a document. Builds with the
// sanitizers end normally, so that the leak checker sees every block, and
// so does Windows, where the process's end runs each module's detach
// (process_end_full.cpp).
[[noreturn]] void EndProcess(int code);

}  // namespace vellis::cli
