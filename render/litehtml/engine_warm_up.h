// A head start for the first document of the process: what its styles and
// its text wait for, made on a thread of its own while the page is read and
// parsed.
#pragma once

namespace vellis::native {

// Begins, once per process, on a thread of its own: the master style sheets,
// fontconfig's configuration and the installed families, then the fonts that
// most pages ask for first, in the calling thread's font map. A document that
// needs one of them sooner waits for it where it is asked; without a thread,
// each is made there.
void StartEngineWarmUp();

// Tells the thread that a document is asking for its fonts: it makes no
// further one (it finishes the one it is making), so that the document does
// not wait at the text lock for fonts that it may never use.
void NoteFontAskedFor();

// Waits for that thread to end, if it runs. Documents call it when they are
// released, not holding the text lock, so that no thread outlives the first
// request; the module's unloading and the process's end call it too.
void FinishEngineWarmUp();

}  // namespace vellis::native
