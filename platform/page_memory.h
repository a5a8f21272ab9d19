// Large buffers that are written once from end to end: pictures and band
// surfaces. Where the system offers huge pages they back these buffers, so
// that the first writes into a picture of hundreds of megabytes take a few
// hundred page faults instead of hundreds of thousands.
#pragma once

#include <cstddef>

namespace vellis::platform {

// Null when the memory cannot be had. Contents are not zero-filled.
void* AllocatePageMemory(std::size_t size);
// `size` as it was allocated; null is ignored.
void FreePageMemory(void* memory, std::size_t size);

// Makes the pages of [memory, memory + size) resident and writable ahead of
// their first write, keeping what they hold, so that the threads that write
// them later take no page faults. Other threads may read and write the range
// meanwhile. Where the system has no such request, nothing.
void PopulatePageMemory(void* memory, std::size_t size);

// Hands the memory that the process has freed back to the system, so that
// what a large document left behind does not stay resident beside its
// picture. Where the system's heap does that by itself, nothing.
void ReturnFreedMemory();

// Owner of one such buffer.
class PageBuffer {
public:
    PageBuffer() = default;
    explicit PageBuffer(std::size_t size) : bytes_(AllocatePageMemory(size)), size_(bytes_ ? size : 0) {}
    ~PageBuffer() { FreePageMemory(bytes_, size_); }
    PageBuffer(PageBuffer&& other) noexcept : bytes_(other.bytes_), size_(other.size_) {
        other.bytes_ = nullptr;
        other.size_ = 0;
    }
    PageBuffer& operator=(PageBuffer&&) = delete;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;

    unsigned char* bytes() const { return static_cast<unsigned char*>(bytes_); }
    explicit operator bool() const { return bytes_ != nullptr; }

private:
    void* bytes_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace vellis::platform
