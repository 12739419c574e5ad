#pragma once
// The text of one document, handed out in pieces as an extractor produces it.

#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

class CTextChunkSourceI {
public:
    virtual ~CTextChunkSourceI() = default;
    // Replaces text with the next piece (which may be empty); STRSAFE_E_END_OF_FILE after the
    // last one, any other failure when the document cannot be read on.
    virtual HRESULT NextChunk(std::wstring& text) = 0;
};

using CTextChunkSourcePtr = std::unique_ptr<CTextChunkSourceI>;
