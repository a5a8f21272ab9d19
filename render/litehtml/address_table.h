// Small values kept by the address of what they describe, in one array
// probed in order from the slot the address hashes to. A layout keeps a
// record for each piece of text of the page; in a node-based map, each cost
// an allocation, and finding one a division.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vellis::native {

template <typename Key, typename Value>
class AddressTable {
public:
    // The value kept for the address, or null; valid until the next Emplace.
    const Value* Find(const Key* key) const {
        if (slots_.empty()) return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = SlotOf(key);; at = (at + 1) & mask) {
            const Slot& slot = slots_[at];
            if (slot.key == key) return &slot.value;
            if (slot.key == nullptr) return nullptr;
        }
    }

    // The value kept for the address, `value` if none was; valid until the
    // next Emplace. `key` is not null.
    Value& Emplace(const Key* key, const Value& value) {
        // At most three slots in four are taken.
        if (4 * (size_ + 1) > 3 * slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = SlotOf(key);; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.key == key) return slot.value;
            if (slot.key == nullptr) {
                slot = Slot{key, value};
                ++size_;
                return slot.value;
            }
        }
    }

    std::size_t size() const { return size_; }

    // Empty, keeping the array for what comes next.
    void Clear() {
        for (Slot& slot : slots_) slot = Slot{};
        size_ = 0;
    }

    // Empty, with the array handed back.
    void Release() {
        std::vector<Slot>().swap(slots_);
        size_ = 0;
    }

private:
    struct Slot {
        const Key* key = nullptr;
        Value value{};
    };

    std::size_t SlotOf(const Key* key) const {
        // Fibonacci hashing: the product's high bits, the address's low
        // bits being the same for every object of a type.
        const uint64_t address = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ULL) >> shift_);
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        const std::size_t count = old.empty() ? 64 : old.size() * 2;
        slots_.resize(count);
        shift_ = 64;
        for (std::size_t bits = count; bits > 1; bits >>= 1) --shift_;
        size_ = 0;
        for (const Slot& slot : old) {
            if (slot.key != nullptr) Emplace(slot.key, slot.value);
        }
    }

    std::vector<Slot> slots_;  // a power of two of them
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace vellis::native
