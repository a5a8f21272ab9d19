// The native engine behind the interface's factories.
#include "render/html_engine.h"
#include "render/litehtml/engine_warm_up.h"
#include "render/litehtml/litehtml_document.h"
#include "render/litehtml/pixel_canvas.h"

namespace vellis {

Result<std::unique_ptr<EngineDocument>> CreateEngineDocument() {
    try {
        native::StartEngineWarmUp();
        return std::unique_ptr<EngineDocument>(std::make_unique<native::LitehtmlDocument>());
    } catch (const std::bad_alloc&) {
        return Failure{FailureReason::OutOfMemory, "for a new document"};
    } catch (...) {
        return Failure{FailureReason::EngineUnavailable, "litehtml refused a new document"};
    }
}

std::unique_ptr<Canvas> CreateCanvas() {
    try {
        return std::make_unique<native::PixelCanvas>();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace vellis
