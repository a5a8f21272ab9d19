// Why an operation failed, carried from where it happens up to the export:
// a reason from a small fixed list and a detail that names what it concerns.
// Internal operations return a Status (success or one Failure) or a Result
// (a value or one Failure); only the export layer turns them into the host's
// result codes.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vellis {

// The numbers are what VellisGetLastFailure answers: keep them.
enum class FailureReason : int {
    None = 0,
    FileUnreadable = 1,     // missing, unreadable, a folder, ...
    UnsupportedKind = 2,    // not a Markdown or HTML document
    EngineUnavailable = 3,  // the HTML engine cannot be started
    PageTooLarge = 4,       // the picture cannot be had at its laid-out size
    OutOfMemory = 5,
    TimedOut = 6,
    MalformedDocument = 7,  // the engine or the converter refused the document
    Cancelled = 8,          // the host's progress callback asked to stop
    Internal = 9,
    FileUnwritable = 10,    // the settings file; picture requests never give it
};

struct Failure {
    FailureReason reason = FailureReason::Internal;
    // What the failure concerns, e.g. "'x.md': No such file or directory" or
    // "40000 x 900000 pixels"; may be empty.
    std::string detail;
};

// The message a user reads: "cannot read 'x.md': No such file or directory",
// "page too large: 40000 x 900000 pixels".
std::string Describe(const Failure& failure);

// Success, or one failure.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: a failure converts to its status
    Status(FailureReason reason, std::string detail = {}) : failure_(Failure{reason, std::move(detail)}) {}

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    // Only when !ok().
    const Failure& failure() const { return *failure_; }
    FailureReason reason() const { return failure_ ? failure_->reason : FailureReason::None; }

private:
    std::optional<Failure> failure_;
};

// A value, or one failure.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}            // NOLINT: a value converts to its result
    Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT
    Result(FailureReason reason, std::string detail = {}) : failure_(Failure{reason, std::move(detail)}) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok().
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Only when !ok().
    const Failure& failure() const { return failure_; }
    Status status() const { return ok() ? Status() : Status(failure_); }

private:
    std::optional<T> value_;
    Failure failure_;
};

}  // namespace vellis
