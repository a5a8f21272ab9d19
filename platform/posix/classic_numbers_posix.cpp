#include "platform/classic_numbers.h"

#include <locale.h>

namespace vellis::platform {

ClassicNumbersOnThread::ClassicNumbersOnThread() {
    // A copy of the thread's locale (the process's, unless the thread set one
    // of its own) with the numeric part replaced; newlocale takes the copy.
    const locale_t copy = duplocale(uselocale(static_cast<locale_t>(0)));
    if (copy == static_cast<locale_t>(0)) return;
    const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", copy);
    if (classic == static_cast<locale_t>(0)) {
        freelocale(copy);
        return;
    }
    classic_ = classic;
    previous_ = uselocale(classic);
}

ClassicNumbersOnThread::~ClassicNumbersOnThread() {
    if (classic_ == nullptr) return;
    uselocale(static_cast<locale_t>(previous_));
    freelocale(static_cast<locale_t>(classic_));
}

HostNumbersOnThread::HostNumbersOnThread(const ClassicNumbersOnThread& classic) : classic_(classic) {
    if (classic_.classic_ != nullptr) uselocale(static_cast<locale_t>(classic_.previous_));
}

HostNumbersOnThread::~HostNumbersOnThread() {
    if (classic_.classic_ != nullptr) uselocale(static_cast<locale_t>(classic_.classic_));
}

}  // namespace vellis::platform
