// The "C" locale's conventions for numbers on the calling thread, whatever
// locale the host set for its process: the native engine reads the page's
// CSS decimals ("1.5em") with the C library, which under a locale that
// writes decimals with a comma would stop at the point.
#pragma once

namespace vellis::platform {

// Sets the thread's numeric conventions to the "C" locale's for its
// lifetime and puts the thread's own back when it ends; the other parts of
// the locale stay as they were. Where the conventions cannot be set the
// thread's locale is left alone. Windows needs nothing: its engine reads
// CSS itself, whatever the locale.
class ClassicNumbersOnThread {
public:
    ClassicNumbersOnThread();
    ~ClassicNumbersOnThread();
    ClassicNumbersOnThread(const ClassicNumbersOnThread&) = delete;
    ClassicNumbersOnThread& operator=(const ClassicNumbersOnThread&) = delete;

private:
    friend class HostNumbersOnThread;
    void* previous_ = nullptr;  // the thread's locale before, while ours is in use
    void* classic_ = nullptr;   // ours, freed once the thread's is back
};

// The thread's own conventions back while it lives, within a
// ClassicNumbersOnThread: for the host's code that a request calls (its
// progress callback, a viewer's size callback), which formats numbers as
// its user expects.
class HostNumbersOnThread {
public:
    explicit HostNumbersOnThread(const ClassicNumbersOnThread& classic);
    ~HostNumbersOnThread();
    HostNumbersOnThread(const HostNumbersOnThread&) = delete;
    HostNumbersOnThread& operator=(const HostNumbersOnThread&) = delete;

private:
    const ClassicNumbersOnThread& classic_;
};

}  // namespace vellis::platform
