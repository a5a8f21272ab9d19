/*
 * Wraps each picture request in the same frame: guard against exceptions, record a provisional
 * failure, check the pointers, run the request, then record its outcome and turn it into a result
 * code. Picture and preview share AnswerWith and differ in the request function passed; the info
 * request has its own copy of the steps, as it fills a record instead of handles.
 */
#include "plugin/picture_exports.h"

#include "base/guarded_call.h"
#include "plugin/last_failure.h"
#include "plugin/picture_requests.h"
#include "settings/plugin_settings.h"

namespace vellis {
namespace {

// The host's result for a request's outcome, which is also kept for
// VellisGetLastFailure.
int Answer(const Status& outcome) {
    RecordRequestOutcome(outcome);
    if (outcome.ok()) return kResultOk;
    // Cancelling is the one failure with a code of its own. A timeout, for example, answers
    // kResultInternalError, and the host learns the true reason from VellisGetLastFailure.
    if (outcome.reason() == FailureReason::Cancelled) return kResultAborted;
    return kResultInternalError;
}

// Each picture request first records that it has not finished, so that one
// ended by an exception is known as an internal failure.
void BeginRequest() { RecordRequestOutcome(Status(FailureReason::Internal, "the request did not finish")); }

// A source may carry its input in either field, so it lacks input only when both are null.
bool HasInput(const PictureSource& source) { return source.name_or_data != nullptr || source.wide_file_name != nullptr; }

using PictureRequest = Status (*)(const PictureSource&, LocalHandle&, LocalHandle&, ProgressCallback, intptr_t);

int AnswerWith(PictureRequest request, const PictureSource& source, LocalHandle* header_slot,
               LocalHandle* pixel_slot, ProgressCallback progress, intptr_t user_value) {
    return GuardedCall(kResultInternalError, [&] {
        // Must come before anything that can throw: after an exception Answer is never reached,
        // and this record is what remains.
        BeginRequest();
        // Checked before the slots are dereferenced to make the references the request takes.
        if (!HasInput(source) || header_slot == nullptr || pixel_slot == nullptr) {
            return Answer(Status(FailureReason::Internal, "no input or no handle slots given"));
        }
        return Answer(request(source, *header_slot, *pixel_slot, progress, user_value));
    });
}

}  // namespace

int AnswerPictureInfo(const PictureSource& source, PictureInfo* info) {
    return GuardedCall(kResultInternalError, [&] {
        BeginRequest();
        if (!HasInput(source) || info == nullptr) {
            return Answer(Status(FailureReason::Internal, "no input or no record given"));
        }
        return Answer(RequestPictureInfo(source, *info));
    });
}

int AnswerPicture(const PictureSource& source, LocalHandle* header_slot, LocalHandle* pixel_slot,
                  ProgressCallback progress, intptr_t user_value) {
    return AnswerWith(RequestPicture, source, header_slot, pixel_slot, progress, user_value);
}

int AnswerPreview(const PictureSource& source, LocalHandle* header_slot, LocalHandle* pixel_slot,
                  ProgressCallback progress, intptr_t user_value) {
    // Returns before BeginRequest, so the thread's recorded outcome stays that of its previous
    // request.
    if (!Settings().preview) return kResultNotImplemented;
    return AnswerWith(RequestPreview, source, header_slot, pixel_slot, progress, user_value);
}

}  // namespace vellis
