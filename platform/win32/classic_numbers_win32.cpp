#include "platform/classic_numbers.h"

namespace vellis::platform {

ClassicNumbersOnThread::ClassicNumbersOnThread() = default;
ClassicNumbersOnThread::~ClassicNumbersOnThread() = default;

}  // namespace vellis::platform
