// HTML bytes through a whole picture request: encoding, structure limits,
// parsing, layout and drawing, the picture's blocks.
#include "tests/fuzz/request_fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vellis::fuzzing::UseDefaultSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    vellis::fuzzing::RequestPictureOf(data, size, "html");
    return 0;
}
