# Classes that implement every method of platform interfaces with E_NOTIMPL,
# made from the toolchain's own declarations of those interfaces, so that the
# fake engine overrides only the methods it serves. IUnknown and IDispatch stay
# abstract: each fake object implements them itself.

# Appends to `text_var` the methods that `interface` itself declares in one
# of the headers, written as E_NOTIMPL overrides.
function(fake_append_stub_methods text_var interface)
  foreach(header IN LISTS ARGN)
    unset(header_path)
    find_file(header_path ${header} NO_CACHE REQUIRED)
    file(READ "${header_path}" header_text)
    string(FIND "${header_text}" "\n${interface} : public " start)
    if(NOT start EQUAL -1)
      break()
    endif()
  endforeach()
  if(start EQUAL -1)
    message(FATAL_ERROR "fake engine stubs: no declaration of ${interface} in ${ARGN}")
  endif()
  string(SUBSTRING "${header_text}" ${start} -1 rest)
  string(FIND "${rest}" "\n{" open)
  string(FIND "${rest}" "\n};" close)
  math(EXPR body_start "${open} + 2")
  math(EXPR body_length "${close} - ${body_start}")
  string(SUBSTRING "${rest}" ${body_start} ${body_length} body)
  # Default arguments belong to the declaration, not to an override.
  string(REGEX REPLACE " = [^,\n);]+([,)])" "\\1" body "${body}")
  string(REPLACE "virtual HRESULT STDMETHODCALLTYPE" "HRESULT STDMETHODCALLTYPE" body "${body}")
  string(REPLACE ") = 0;" ") override { return E_NOTIMPL; }" body "${body}")
  if(body MATCHES "virtual")
    message(FATAL_ERROR "fake engine stubs: ${interface} has a method that does not return HRESULT")
  endif()
  set(${text_var} "${${text_var}}\n    // ${interface}\n${body}" PARENT_SCOPE)
endfunction()

# fake_stub_class(TEXT_VAR class_name interface HEADERS files... METHODS_OF interfaces...)
function(fake_stub_class text_var class_name interface)
  cmake_parse_arguments(ARG "" "" "HEADERS;METHODS_OF" ${ARGN})
  set(methods "")
  foreach(declared IN LISTS ARG_METHODS_OF)
    fake_append_stub_methods(methods ${declared} ${ARG_HEADERS})
  endforeach()
  set(${text_var} "${${text_var}}
class ${class_name} : public ${interface} {
public:${methods}
};
" PARENT_SCOPE)
endfunction()
