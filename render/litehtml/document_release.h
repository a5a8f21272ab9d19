// Documents torn down after their request has answered. Freeing a page's
// element tree, its shaped words and its fonts takes a few milliseconds that
// no caller needs to wait for: the request hands the document over and a
// thread of the module's own releases it, then gives the freed memory back to
// the system. One document at a time is pending: handing over the next waits
// for the one before, so nothing piles up. The module's unloading and the
// process's end wait for the last one.
#pragma once

#include <cstddef>
#include <memory>

#include "render/html_engine.h"

namespace vellis::native {

// Pages of more text than this are released where they are let go: their
// trees take tens of megabytes or more, which must not stay beside the
// picture while the caller encodes it.
constexpr std::size_t kLargestTextReleasedAside = std::size_t{256} << 10;

// Releases `document`, whose page has `text_bytes` of text, on the release
// thread; in the calling thread when the page is larger than the limit above
// or no thread can be started.
void ReleaseDocument(std::unique_ptr<EngineDocument> document, std::size_t text_bytes);

// Waits until the document handed over last is released.
void FinishReleases();

}  // namespace vellis::native
