// Owner of one discount document: mkd_cleanup on every path.
#pragma once

#include <memory>

extern "C" {
#include <mkdio.h>
}

namespace vellis {

struct DiscountCleanup {
    void operator()(MMIOT* document) const { mkd_cleanup(document); }
};

using DiscountDocument = std::unique_ptr<MMIOT, DiscountCleanup>;

}  // namespace vellis
