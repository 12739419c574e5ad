#pragma once
// The common part of the drivers that read a file's media content (audio files, pictures,
// videos): version 1.0, a block group of the attributes of their table, the files whose
// extension is in their list, switchable in a profile (no options) and named there by two
// language strings. The tables are static.

#include "model/drivers/CVQISPDBaseImpl.h"

#include <cstddef>
#include <span>

namespace VQScan {

class CISPDMediaBaseImpl : public CVQISPDBaseImpl {
public:
    // The attributes of the table must be registered in the attribute registry;
    // extensions: null-terminated, each with its dot.
    CISPDMediaBaseImpl(std::wstring name, std::uint32_t code, std::span<const SProvAttrTableEntry> attrs,
                       const wchar_t* const* extensions, UINT displayNameId, UINT descriptionId);
    ~CISPDMediaBaseImpl() override;

    HRESULT CreateAttrGroup(std::shared_ptr<CVQAttrGroupI>& group) override;
    bool IsContainer() const override { return false; }
    bool AcceptsFile(const std::wstring& fileName) override;
    bool IsFileTestByExtension() override { return true; }

protected:
    void GetObjectFlags(bool& configurable, bool& switchable) override;
    bool GetObjectTexts(std::wstring& displayName, std::wstring& description) override;

private:
    const wchar_t* const* m_extensions;
    UINT m_displayNameId;
    UINT m_descriptionId;
};

} // namespace VQScan
