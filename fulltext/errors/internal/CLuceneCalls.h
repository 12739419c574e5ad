#pragma once
// Runs a call into the index library and turns what it throws into an HRESULT: the
// library's errors by their number (numbers without a code of their own are logged),
// CVQError by its code, exhausted memory (and sizes beyond any allocation, which a damaged
// file makes the library ask for) as E_OUTOFMEMORY, any other standard exception as E_FAIL.

#include "core/errors/VQError.h"

#include <CLucene.h>

#include <new>
#include <stdexcept>

namespace RKIdx {

// The mapped code of a library error; numbers without a code of their own and unknown
// errors go to the application log with the operation's name and the library's text.
HRESULT MapCLuceneError(CLuceneError& error, const wchar_t* operation);
// E_FAIL for another exception of the standard library, logged with the operation's name.
HRESULT MapStdError(const std::exception& error, const wchar_t* operation);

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
    } catch (const std::length_error&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& e) {
        return MapStdError(e, operation);
    }
}

// A library string (allocated by the library) as a wide string, freed.
std::wstring TakeCLString(TCHAR* text);

// The deleter of a unique_ptr to an object of the library that is closed before it is freed
// (term enumerators, postings, index inputs).
struct SCloseAndDelete {
    template <typename T>
    void operator()(T* object) const
    {
        object->close();
        _CLDELETE(object);
    }
};

} // namespace RKIdx
