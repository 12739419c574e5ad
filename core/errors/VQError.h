#pragma once
// The program's error convention: operations return HRESULTs; a caller that cannot
// go on throws CVQError with the code and the description left in the calling thread's
// last-error object (CVQErrorGlobal).
//
// what() gives the description in well-formed UTF-8, so a handler that only knows
// std::exception still has the text.

#include "platform/win/Guid.h"
#include "platform/win/WinTypes.h"

#include <exception>
#include <memory>
#include <string>

class CVQError : public std::exception {
public:
    CVQError() = default;
    CVQError(HRESULT code, std::wstring description);
    // HRESULT = (severity << 31) | (facility << 16) | code; only the low bit of severity counts.
    CVQError(WORD code, std::wstring description, WORD facility, unsigned severity);
    ~CVQError() override = default;

    HRESULT GetCode() const { return m_code; }
    const std::wstring& GetDescription() const { return m_description; }
    void SetCode(HRESULT code) { m_code = code; }
    void SetDescription(std::wstring d);

    // The description in UTF-8 (bytes kept from undecodable file names, and lone
    // surrogates, become U+FFFD). The text lives as long as the object, up to the next
    // SetDescription or assignment.
    const char* what() const noexcept override { return m_what.c_str(); }

    // Named constructors: fill err and return it.
    static CVQError& FromLastError(CVQError& err);
    static CVQError& FromWin32Code(CVQError& err, long win32Code);
    static CVQError& FromStringID(CVQError& err, HRESULT code, UINT stringId);
    static CVQError& FromFormatID(CVQError& err, WORD code, UINT formatId, const std::wstring& insert,
                                  WORD facility, unsigned severity);
    static CVQError& FromCOMErrorInfo(CVQError& err, HRESULT hr);

private:
    HRESULT m_code = 0;
    std::wstring m_description;
    std::string m_what; // m_description in UTF-8, kept beside it for what()
};

// The last-error object, one per thread: an error stored by one thread is never the text
// of another thread's failure. Reached only through Store and Snapshot.
class CVQErrorGlobal {
public:
    CVQErrorGlobal() = delete;
    // Copies code and description into the last-error object; returns the code.
    static HRESULT Store(const CVQError& err);
    // A consistent copy of what was stored last.
    static CVQError Snapshot();
};

class CVQBadArchiveError : public CVQError {
public:
    CVQBadArchiveError() : CVQError(E_FAIL, std::wstring()) {}
    CVQBadArchiveError(HRESULT code, std::wstring description) : CVQError(code, std::move(description)) {}
};

// A resource (string, icon, template, custom data) is missing. Carries nothing.
class CVQRCError : public std::exception {};

// Program facility for codes built from parts.
constexpr WORD VQ_FACILITY = 128;

// The system's text for a message code, or an empty string; keeps the trailing line break.
std::wstring FormatSystemMessage(DWORD code);

// Sets the calling thread's error information (the stand-in for COM error info objects).
// FromCOMErrorInfo takes the description from it once and clears it.
void SetThreadErrorInfo(const std::wstring& description);
void ClearThreadErrorInfo();

void ThrowIfFailed(HRESULT hr);
void ThrowIfFailedWithSysText(HRESULT hr);
void VQVerify(bool condition);
template <typename T>
inline void VQVerifyNotNull(const T& value)
{
    VQVerify(value != T{});
}
inline void VQVerifyPtr(const void* p) { VQVerify(p != nullptr); }
void ThrowLastErrorIfFalse(BOOL result);
void VerifyResourceLoaded(bool loaded);

// The text of an internal-expectation failure.
inline constexpr const wchar_t* kInternalErrorText = L"Internal error occured.";

// The query-interface base: asks an object for another of its interfaces by GUID.
class CVQQIntI {
public:
    virtual bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) = 0;
    virtual ~CVQQIntI() = default;
};

// Typed form of QueryInterface: empty when the object does not answer iid.
template <typename I>
std::shared_ptr<I> VQQueryInterface(const std::shared_ptr<CVQQIntI>& obj, const GUID& iid)
{
    if (!obj)
        return nullptr;
    std::shared_ptr<void> out;
    if (!obj->QueryInterface(iid, out))
        return nullptr;
    return std::static_pointer_cast<I>(out);
}
