// Filling a request's document slot from bytes or from a file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/deadline.h"
#include "render/html_engine.h"

namespace vellis {

// The most bytes of a document that the native engine reads from a file,
// and that the image loader collects from its viewer.
constexpr std::size_t kLargestDocumentBytes = std::size_t{256} << 20;

// Both release what the slot holds, create a new document into it and load it.
// The slot stays empty when creation fails, and keeps the new document after a
// failed load. A failure says why the engine could not start or refused the
// input. `base_path`, when given, names the file the bytes were made from.
// The new document is given the request's deadline before it loads.
Status LoadHtmlFromMemory(HtmlDocument& slot, const void* bytes, uint32_t length,
                          const platform::FilePath* base_path = nullptr, const Deadline& deadline = {});
Status LoadHtmlFromFile(HtmlDocument& slot, const platform::FilePath& path, const Deadline& deadline = {});

}  // namespace vellis
