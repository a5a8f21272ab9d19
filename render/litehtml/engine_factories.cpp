// The native engine behind the interface's factories.
#include "render/html_engine.h"
#include "render/litehtml/litehtml_document.h"
#include "render/litehtml/pixel_canvas.h"

namespace vellis {

std::unique_ptr<EngineDocument> CreateEngineDocument() {
    try {
        return std::make_unique<native::LitehtmlDocument>();
    } catch (...) {
        return nullptr;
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
