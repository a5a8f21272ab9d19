/*
 * Runs a callable on a new pthread with a chosen stack size and blocks until it ends. The thread
 * borrows the callable by address, so RunWithStack must not return before the join.
 */
#include <pthread.h>

#include "base/unique_handle.h"
#include "platform/worker_thread.h"

namespace vellis::platform {
namespace {

void* RunWork(void* work) {
    (*static_cast<const std::function<void()>*>(work))();
    return nullptr;
}

struct AttributesCloser {
    void operator()(pthread_attr_t* attributes) const noexcept { pthread_attr_destroy(attributes); }
};

}  // namespace

bool RunWithStack(std::size_t stack_bytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return false;
    // Declared only after the init succeeded, so each later return destroys the attributes exactly
    // once.
    const UniqueHandle<pthread_attr_t*, AttributesCloser> owned(&attributes);
    if (pthread_attr_setstacksize(&attributes, stack_bytes) != 0) return false;
    pthread_t thread;
    if (pthread_create(&thread, &attributes, RunWork, const_cast<std::function<void()>*>(&work)) != 0) return false;
    pthread_join(thread, nullptr);
    return true;
}

}  // namespace vellis::platform
