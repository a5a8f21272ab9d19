// An engine that cannot be started, for a module built without one: every
// document request fails as a missing engine does.
#include "render/html_engine.h"

namespace vellis {

Result<std::unique_ptr<EngineDocument>> CreateEngineDocument() {
    return Failure{FailureReason::EngineUnavailable, "this module was built without an HTML engine"};
}

std::unique_ptr<Canvas> CreateCanvas() { return nullptr; }

}  // namespace vellis
