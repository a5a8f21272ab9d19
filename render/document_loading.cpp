#include "render/document_loading.h"

namespace vellis {
namespace {

bool CreateInto(HtmlDocument& slot) {
    slot.reset();
    slot = CreateEngineDocument();
    return slot != nullptr;
}

}  // namespace

bool LoadHtmlFromMemory(HtmlDocument& slot, const void* bytes, uint32_t length, const char* base_path) {
    if (!CreateInto(slot)) return false;
    if (base_path) slot->SetStreamBase(base_path);
    return slot->LoadFromStream(bytes, length);
}

bool LoadHtmlFromFile(HtmlDocument& slot, const char* path) {
    return CreateInto(slot) && slot->LoadFromFile(path);
}

}  // namespace vellis
