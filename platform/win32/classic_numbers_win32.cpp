/*
 * Gives both guards empty constructors and destructors on Windows; HostNumbersOnThread merely
 * stores the ClassicNumbersOnThread it is given.
 */
#include "platform/classic_numbers.h"

namespace vellis::platform {

ClassicNumbersOnThread::ClassicNumbersOnThread() = default;
ClassicNumbersOnThread::~ClassicNumbersOnThread() = default;

HostNumbersOnThread::HostNumbersOnThread(const ClassicNumbersOnThread& classic) : classic_(classic) {}
HostNumbersOnThread::~HostNumbersOnThread() = default;

}  // namespace vellis::platform
