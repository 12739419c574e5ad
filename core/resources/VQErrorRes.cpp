// The named constructors of CVQError that take their text from the resource store.

#include "core/errors/VQError.h"
#include "core/text/VQFormatHelpers.h"
#include "core/resources/VQResources.h"

CVQError& CVQError::FromStringID(CVQError& err, HRESULT code, UINT stringId)
{
    // Load first: a missing string throws CVQRCError and leaves err as it was.
    std::wstring text = LoadResStringOrThrow(stringId);
    err.SetCode(code);
    err.SetDescription(std::move(text));
    return err;
}

CVQError& CVQError::FromFormatID(CVQError& err, WORD code, UINT formatId, const std::wstring& insert, WORD facility,
                                 unsigned severity)
{
    std::wstring text = FormatStringID(formatId, insert);
    err.SetCode(MakeHResult(severity & 1u, facility, code));
    err.SetDescription(std::move(text));
    return err;
}
