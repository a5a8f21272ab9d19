/*
 * Puts result codes and failure reasons into the command's terms. The text and the number come by
 * separate routes: DescribeResult gives only a message and ExitCodeFor only an exit code. Fail
 * joins the two at the end, printing a Trouble's message and handing back its code for the caller
 * to return.
 */
#include "tools/vellis/result_codes.h"

#include <cstdio>

#include "tools/vellis/exit_codes.h"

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
        // Codes outside -1 to 8 get a text too, so callers need no range check.
        default: return "unknown result";
    }
}

int Fail(const Trouble& trouble) {
    std::fprintf(stderr, "vellis: %s\n", trouble.message.c_str());
    return trouble.exit_code;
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
        case FailureReason::FileUnwritable: return kExitOutputFailed;
        // Listed by name rather than under a default, so that a compiler's switch warning can
        // point out a reason added later. They leave the switch for the general document failure.
        case FailureReason::None:
        case FailureReason::MalformedDocument:
        case FailureReason::Internal: break;
    }
    return kExitDocumentFailed;
}

}  // namespace vellis::cli
