/*
 * Holds the file and encoding for reader and writer, and throws failing codes as CVQError.
 */
#include "core/textfiles/CTextFileBase.h"

#include "core/errors/VQError.h"

CTextFileBase::CTextFileBase(std::shared_ptr<CVQFileI> file, LONG encoding)
    : m_encoding(encoding), m_file(std::move(file))
{
}

void CTextFileBase::ThrowFileError(HRESULT hr)
{
    throw CVQError(hr, FormatSystemMessage(static_cast<DWORD>(hr)));
}
