#include "tools/vellis/result_codes.h"

#include "tools/vellis/commands.h"

namespace vellis::cli {

std::string DescribeResult(int code) {
    switch (code) {
        case 0: return "success";
        case -1: return "not implemented by the plug-in";
        case 1: return "aborted";
        case 2: return "unknown format";
        case 3: return "corrupt data";
        case 4: return "out of memory";
        case 5: return "memory error";
        case 6: return "file read error";
        case 7: return "reserved error";
        case 8: return "internal error of the plug-in (the document could not be loaded or rendered)";
        default: return "unknown result";
    }
}

int ExitCodeFor(FailureReason reason) {
    switch (reason) {
        case FailureReason::FileUnreadable: return kExitInputUnreadable;
        case FailureReason::UnsupportedKind: return kExitUnsupportedInput;
        case FailureReason::EngineUnavailable: return kExitEngineUnavailable;
        case FailureReason::PageTooLarge:
        case FailureReason::OutOfMemory: return kExitPageTooLarge;
        case FailureReason::TimedOut: return kExitTimedOut;
        case FailureReason::Cancelled: return kExitCancelled;
        case FailureReason::None:
        case FailureReason::MalformedDocument:
        case FailureReason::Internal: break;
    }
    return kExitDocumentFailed;
}

Trouble RequestTrouble(const ReportedFailure& failure, int result, const std::string& doing) {
    if (failure.reason != FailureReason::None) return {ExitCodeFor(failure.reason), failure.message};
    if (result == kResultAborted) return {kExitCancelled, doing + " was cancelled"};
    return {kExitDocumentFailed,
            doing + " failed: result " + std::to_string(result) + " (" + DescribeResult(result) + ")"};
}

}  // namespace vellis::cli
