// Owner of one discount document: mkd_cleanup on every path.
#pragma once

extern "C" {
#include <mkdio.h>
}

#include "base/unique_handle.h"

namespace vellis {

using DiscountDocument = UniqueHandle<MMIOT*, CallOnClose<mkd_cleanup>>;

}  // namespace vellis
