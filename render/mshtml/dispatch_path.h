// Reading and writing properties by member path through OLE Automation late
// binding: an optional leading ".", then member names separated by ".".
// Every name but the last is fetched as a sub-object; the last is read or
// written on the object reached. Silent: results only, nothing shown.
#pragma once

#include <oaidl.h>

#include <string>

#include "render/html_engine.h"

namespace vellis::mshtml {

// The last member read as a string. NoValue when it is empty or null.
PropertyRead ReadPropertyByPath(IDispatch* root, const std::wstring& path);

// The last member set to one string. True when the engine accepted it.
bool PutPropertyByPath(IDispatch* root, const std::wstring& path, const std::wstring& value);

}  // namespace vellis::mshtml
