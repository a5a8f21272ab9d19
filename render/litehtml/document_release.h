// Documents torn down after their request has answered. Freeing a page's
// element tree, its shaped words and its fonts takes a few milliseconds that
// the caller of a picture need not wait for: it encodes or shows the picture
// meanwhile. Such a request hands its document over and a thread of the
// module's own releases it, then gives the freed memory back to the system.
// One document at a time is pending: the next document waits for it before
// it is made, so that nothing piles up and no release runs beside a page's
// parse (the two would take turns at the heap's lock and the text lock). The
// module's unloading and the process's end wait for the last one.
#pragma once

#include <cstddef>
#include <memory>

#include "render/html_engine.h"

namespace vellis::native {

// Pages of more text than this are released where they are let go: their
// trees take tens of megabytes or more, which must not stay beside the
// picture while the caller encodes it.
constexpr std::size_t kLargestTextReleasedAside = std::size_t{256} << 10;

// Where a document is released: on the release thread, or here (a page only
// measured, whose caller asks for the next page's size at once, and a large
// page).
enum class ReleasePlace { Aside, Here };

// Releases `document` there; here too when no thread can be started.
void ReleaseDocument(std::unique_ptr<EngineDocument> document, ReleasePlace place);

// Waits until the document handed over last is released; made documents
// call it first.
void FinishReleases();

}  // namespace vellis::native
