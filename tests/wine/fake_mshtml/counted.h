// Reference counting for the fake's objects: every reference on any of them
// is also counted process-wide (fake_state.h), from the creator's first one.
#pragma once

#include <windows.h>

#include <atomic>

#include "fake_state.h"

namespace fake {

class Counted {
public:
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

protected:
    Counted() { AddLiveReference(); }
    virtual ~Counted() = default;

    ULONG Retain() {
        AddLiveReference();
        return ++references_;
    }
    ULONG Drop() {
        RemoveLiveReference();
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace fake
