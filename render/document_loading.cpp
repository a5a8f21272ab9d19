/*
 * Replaces the document in a slot and loads the new one from bytes or a file. Both loaders go
 * through CreateInto, which sets the deadline before any loading starts.
 */
#include "render/document_loading.h"

namespace vellis {
namespace {

Status CreateInto(HtmlDocument& slot, const Deadline& deadline) {
    // Released first, so a failed creation leaves the slot empty rather than holding the previous
    // document.
    slot.reset();
    Result<HtmlDocument> created = CreateEngineDocument();
    if (!created.ok()) return created.status();
    slot = std::move(*created);
    // A factory result can be ok and still hold null, which the next line would dereference.
    if (!slot) return Status(FailureReason::EngineUnavailable);
    slot->SetDeadline(deadline);
    return {};
}

}  // namespace

Status LoadHtmlFromMemory(HtmlDocument& slot, const void* bytes, uint32_t length,
                          const platform::FilePath* base_path, const Deadline& deadline) {
    if (Status created = CreateInto(slot, deadline); !created.ok()) return created;
    if (base_path) slot->SetStreamBase(*base_path);
    return slot->LoadFromStream(bytes, length);
}

Status LoadHtmlFromFile(HtmlDocument& slot, const platform::FilePath& path, const Deadline& deadline) {
    if (Status created = CreateInto(slot, deadline); !created.ok()) return created;
    return slot->LoadFromFile(path);
}

}  // namespace vellis
