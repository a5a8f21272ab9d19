// What the fake engine records for the tests, kept for the whole process:
// the calls made on it, the live references on its objects, the directives
// for new documents and what the last load received.
#pragma once

#include <string>

#include "fake_script.h"

namespace fake {

void Record(const std::string& line);

void AddLiveReference();
void RemoveLiveReference();

// The directives set for documents created from now on.
Script ScriptForNewDocument();

void RecordLoadedBytes(const std::string& bytes);
void RecordLoadedPath(const std::wstring& path);

void CountDispatchedMessage();

}  // namespace fake
