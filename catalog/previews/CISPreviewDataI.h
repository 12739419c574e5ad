#pragma once
// One stored preview of an item: its row, its item, its type (0 a JPEG file, 1 a UTF-8 text
// file with a byte-order mark and CR LF line ends) and its content.

#include "core/files/CVQFileI.h"
#include "model/item/SISKey.h"

#include <memory>
#include <vector>

namespace VQISPreview {

enum : DWORD {
    kPreviewJpeg = 0,
    kPreviewText = 1,
};

class CISPreviewDataI {
public:
    virtual ~CISPreviewDataI() = default;
    // 0 until stored.
    virtual ULONGLONG GetRowID() const = 0;
    virtual SISKey GetISKey() const = 0;
    virtual DWORD GetType() const = 0;
    virtual HRESULT GetData(CVQFilePtr& file) const = 0;
};

using CISPreviewDataPtr = std::shared_ptr<CISPreviewDataI>;
using CISPreviewDataVector = std::vector<CISPreviewDataPtr>;

// A preview whose content is a file (a memory file made by a creator, or one read back).
class CISPreviewDataFileImpl : public CISPreviewDataI {
public:
    CISPreviewDataFileImpl(DWORD type, CVQFilePtr file) : m_type(type), m_file(std::move(file)) {}

    ULONGLONG GetRowID() const override { return m_rowId; }
    SISKey GetISKey() const override { return m_key; }
    DWORD GetType() const override { return m_type; }
    HRESULT GetData(CVQFilePtr& file) const override
    {
        file = m_file;
        return S_OK;
    }
    // Set by the module when it stores or loads the preview.
    void SetStored(ULONGLONG rowId, ULONGLONG itemId)
    {
        m_rowId = rowId;
        m_key = SISKey(static_cast<LONGLONG>(itemId), 0);
    }

private:
    DWORD m_type;
    CVQFilePtr m_file;
    ULONGLONG m_rowId = 0;
    SISKey m_key;
};

} // namespace VQISPreview
