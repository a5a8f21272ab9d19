// The information and support answers of the plug-in.
#pragma once

namespace vellis {

// Copies information text `index` into buffer (cut to buffer_length - 1 and
// terminated); returns the characters copied, 0 for an unknown index or a
// buffer length below 1, in which case nothing is written.
int CopyPluginInfo(int index, char* buffer, int buffer_length);

// 1 when the name matches the Markdown or the HTML extension list, else 0.
int SupportsFileName(const char* file_name);

// The same for the wide exports: the text widened from the system's encoding,
// cut to buffer_length - 1 UTF-16 units and terminated.
int CopyPluginInfoWide(int index, char16_t* buffer, int buffer_length);
int SupportsWideFileName(const char16_t* file_name);

}  // namespace vellis
