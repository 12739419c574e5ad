#pragma once
// Runs a call into the index library and turns what it throws into an HRESULT: the
// library's errors by their number (numbers without a code of their own are logged),
// CVQError by its code, exhausted memory as E_OUTOFMEMORY.

#include "core/errors/VQError.h"

#include <CLucene.h>

#include <new>

namespace RKIdx {

// The mapped code of a library error; numbers without a code of their own and unknown
// errors go to the application log with the operation's name and the library's text.
HRESULT MapCLuceneError(CLuceneError& error, const wchar_t* operation);

template <typename F>
HRESULT CallCLucene(const wchar_t* operation, F&& call)
{
    try {
        return call();
    } catch (CLuceneError& e) {
        return MapCLuceneError(e, operation);
    } catch (const CVQError& e) {
        return e.GetCode();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

// A library string (allocated by the library) as a wide string, freed.
std::wstring TakeCLString(TCHAR* text);

} // namespace RKIdx
