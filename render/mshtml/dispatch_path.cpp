/*
 * Resolves dotted member paths on an IDispatch object by asking for each name at run time. Reading
 * and writing share the first steps: the path is split, then the sub-objects are fetched one after
 * another until the owner of the last name is reached. Only that last step differs, a get
 * converted to a string or a put of one string. Any failure on the way ends the work with a
 * default result or false.
 */
#include "render/mshtml/dispatch_path.h"

#include <windows.h>
#include <oleauto.h>

#include <vector>

#include "render/mshtml/com_owners.h"

namespace vellis::mshtml {
namespace {

// The member names of a path; empty when the path names no member or has an
// empty name in it.
std::vector<std::wstring> SplitPath(const std::wstring& path) {
    std::vector<std::wstring> names;
    size_t start = (!path.empty() && path[0] == L'.') ? 1 : 0;
    // Covers both an empty path and a lone ".", where start and size are both 1.
    if (start == path.size()) return names;
    for (;;) {
        const size_t end = path.find(L'.', start);
        names.push_back(path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        // ".body.style" gives "body" and "style"; "a..b" and "a." give nothing, since one empty
        // name voids the whole path.
        if (names.back().empty()) return {};
        if (end == std::wstring::npos) return names;
        start = end + 1;
    }
}

bool FindMember(IDispatch* object, const std::wstring& name, DISPID& id) {
    // GetIDsOfNames takes non-const strings though it only reads them, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name.c_str())};
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));
}

// Method call or property get without arguments, the result into `result`.
bool GetMember(IDispatch* object, const std::wstring& name, UniqueVariant& result) {
    DISPID id = DISPID_UNKNOWN;
    if (!FindMember(object, name, id)) return false;
    DISPPARAMS no_arguments = {nullptr, nullptr, 0, 0};
    ExceptionRecord exception;
    UINT argument_error = 0;
    // Both flags are passed because a late-bound caller cannot tell a method without arguments
    // from a property.
    return SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                    &no_arguments, result.get(), exception.get(), &argument_error));
}

// The object that owns the last name of the path.
ComRef<IDispatch> WalkToOwner(IDispatch* root, const std::vector<std::wstring>& names) {
    ComRef<IDispatch> object = AddReference(root);
    // With a single name the loop does not run and the root itself is the owner. Writing i + 1
    // avoids the wrap that size() - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        UniqueVariant member;
        if (!GetMember(object.get(), names[i], member)) return {};
        // An object handed over as IUnknown becomes IDispatch by QueryInterface.
        if (FAILED(VariantChangeType(member.get(), member.get(), 0, VT_DISPATCH)) || member->pdispVal == nullptr) {
            return {};
        }
        // The variant gives up its reference at the end of this pass, so the object needs one of
        // its own to stay alive for the next.
        object = AddReference(member->pdispVal);
    }
    return object;
}

}  // namespace

PropertyRead ReadPropertyByPath(IDispatch* root, const std::wstring& path) {
    PropertyRead read;
    const std::vector<std::wstring> names = SplitPath(path);
    if (root == nullptr || names.empty()) return read;
    ComRef<IDispatch> owner = WalkToOwner(root, names);
    if (!owner) return read;

    UniqueVariant value;
    if (!GetMember(owner.get(), names.back(), value)) return read;
    // Tested before the conversion, which would turn an empty variant into a zero-length string
    // and hide the difference.
    if (value->vt == VT_EMPTY || value->vt == VT_NULL) {
        read.status = PropertyRead::Status::NoValue;
        return read;
    }
    if (FAILED(VariantChangeType(value.get(), value.get(), 0, VT_BSTR))) return read;
    if (value->bstrVal == nullptr) {
        read.status = PropertyRead::Status::NoValue;
        return read;
    }
    // The length comes from the BSTR, so embedded null characters are kept.
    read.value.assign(value->bstrVal, SysStringLen(value->bstrVal));
    read.status = PropertyRead::Status::Value;
    return read;
}

bool PutPropertyByPath(IDispatch* root, const std::wstring& path, const std::wstring& value) {
    const std::vector<std::wstring> names = SplitPath(path);
    if (root == nullptr || names.empty()) return false;
    ComRef<IDispatch> owner = WalkToOwner(root, names);
    if (!owner) return false;

    DISPID id = DISPID_UNKNOWN;
    if (!FindMember(owner.get(), names.back(), id)) return false;
    UniqueVariant argument;
    argument.get()->bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    if (argument->bstrVal == nullptr) return false;
    // The type is set only once the string exists; until then the variant counts as empty and
    // clearing it frees nothing.
    argument.get()->vt = VT_BSTR;

    // Automation requires the new value of a property put to be passed as an argument named
    // DISPID_PROPERTYPUT.
    DISPID put_id = DISPID_PROPERTYPUT;
    DISPPARAMS arguments = {argument.get(), &put_id, 1, 1};
    ExceptionRecord exception;
    UINT argument_error = 0;
    return SUCCEEDED(owner->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &arguments, nullptr,
                                   exception.get(), &argument_error));
}

}  // namespace vellis::mshtml
