#pragma once
// The body of a plain-text document read piecewise from its file. The text is decoded by its
// byte-order mark (UTF-8, UTF-16LE, UTF-16BE), else as UTF-8 when it is, else in the ANSI code
// page; a character cut between two reads is completed by the next, and the count delivered
// is the number of characters, not of bytes.

#include "core/errors/VQError.h"
#include "core/files/CVQFileI.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "fulltext/extract/CTextStreamDecoder.h"

#include <memory>
#include <string>

namespace VQISFTIndex {

class CFieldValueReaderFileImpl : public CVQQIntI,
                                  public RKIdx::IFieldValueReader,
                                  public std::enable_shared_from_this<CFieldValueReaderFileImpl> {
public:
    explicit CFieldValueReaderFileImpl(CVQFilePtr file);

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    HRESULT Read(wchar_t* buffer, std::uint64_t maxCount, std::uint64_t& countRead) override;

private:
    CVQFilePtr m_file;
    CTextStreamDecoder m_decoder;
    std::unique_ptr<BYTE[]> m_bytes; // the file's bytes of one read
    std::wstring m_pending; // decoded, not yet delivered
    std::size_t m_pendingPos = 0;
    bool m_ended = false;
};

} // namespace VQISFTIndex
