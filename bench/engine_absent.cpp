// Engine factories for builds that have no HTML engine yet: the Markdown
// conversion links against document loading, which asks for one.
#include "render/html_engine.h"

namespace vellis {

std::unique_ptr<EngineDocument> CreateEngineDocument() { return nullptr; }
std::unique_ptr<Canvas> CreateCanvas() { return nullptr; }

}  // namespace vellis
