// The engine's new document, or null where the engine refused one, for tests
// that only ask whether they got one.
#pragma once

#include "render/html_engine.h"

namespace vellis::testing {

inline HtmlDocument CreatedDocumentOrNull() {
    Result<HtmlDocument> created = CreateEngineDocument();
    return created.ok() ? std::move(*created) : nullptr;
}

}  // namespace vellis::testing
