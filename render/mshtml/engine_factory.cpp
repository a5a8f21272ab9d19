// The Windows engine behind the interface's two factories.
#include "render/html_engine.h"
#include "render/mshtml/gdi_canvas.h"
#include "render/mshtml/mshtml_document.h"

namespace vellis {

Result<std::unique_ptr<EngineDocument>> CreateEngineDocument() { return mshtml::MshtmlDocument::Create(); }

std::unique_ptr<Canvas> CreateCanvas() {
    try {
        return mshtml::GdiCanvas::Create();
    } catch (...) {
        return nullptr;
    }
}

}  // namespace vellis
