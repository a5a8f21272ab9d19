/*
 * Turns a Failure into the one line a user reads. Describe looks the reason up in a fixed table,
 * then joins the phrase found there with the failure's detail, if it has one.
 */
#include "base/failure.h"

#include <iterator>

namespace vellis {
namespace {

struct ReasonText {
    FailureReason reason;
    const char* phrase;
    // Put between the phrase and a detail: a detail of a file names it.
    const char* joint;
};

// Internal has to stay the last entry, because Describe falls back on whatever stands there.
constexpr ReasonText kReasonTexts[] = {
    {FailureReason::None, "no failure", ": "},
    {FailureReason::FileUnreadable, "cannot read", " "},
    {FailureReason::UnsupportedKind, "not a Markdown or HTML document", ": "},
    {FailureReason::EngineUnavailable, "the HTML engine cannot be started", ": "},
    {FailureReason::PageTooLarge, "page too large", ": "},
    {FailureReason::OutOfMemory, "out of memory", ": "},
    {FailureReason::TimedOut, "timed out", ": "},
    {FailureReason::MalformedDocument, "the document cannot be laid out", ": "},
    {FailureReason::Cancelled, "cancelled by the host", ": "},
    {FailureReason::FileUnwritable, "cannot write", " "},
    {FailureReason::Internal, "internal error", ": "},
};

}  // namespace

std::string Describe(const Failure& failure) {
    // Starts at the last entry, so a reason that has no row still gets a phrase.
    const ReasonText* text = &kReasonTexts[std::size(kReasonTexts) - 1];
    for (const ReasonText& candidate : kReasonTexts) {
        if (candidate.reason == failure.reason) text = &candidate;
    }
    std::string message = text->phrase;
    // "cannot read" needs an object to make sense, so an empty detail gives "cannot read the
    // document".
    if (failure.reason == FailureReason::FileUnreadable && failure.detail.empty()) return message + " the document";
    if (!failure.detail.empty()) message += text->joint + failure.detail;
    return message;
}

}  // namespace vellis
