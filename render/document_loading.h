// Filling a request's document slot from bytes or from a file.
#pragma once

#include <cstdint>

#include "render/html_engine.h"

namespace vellis {

// Both release what the slot holds, create a new document into it and load it.
// The slot stays empty when creation fails, and keeps the new document after a
// failed load. True when the engine accepted the input.
// `base_path`, when given, names the file the bytes were made from.
bool LoadHtmlFromMemory(HtmlDocument& slot, const void* bytes, uint32_t length, const char* base_path = nullptr);
bool LoadHtmlFromFile(HtmlDocument& slot, const char* path);

}  // namespace vellis
