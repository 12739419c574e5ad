#pragma once
// The fields and the record of every origin kind; the kinds differ in their code, their
// root name and their clone.

#include "model/origins/CVQInfOriginI.h"

class CVQInfOriginBaseImpl : public CVQInfOriginI {
public:
    void GetBufInfo(SBufInfo& info) const override;
    void SaveToBuf(BYTE* data) const override;
    // Refuses a foreign kind, data shorter than the fixed part and two terminators, and
    // texts that are not terminated within the data; nothing is changed then.
    bool LoadFromBuf(const SBufInfo* info, const BYTE* data) override;

    std::wstring GetSerialText() const override;
    std::wstring GetLabel() const override { return m_label; }
    DWORD GetDriveKind() const override { return m_driveKind; }
    std::wstring GetRootPath() const override { return m_rootPath; }

protected:
    CVQInfOriginBaseImpl() = default;
    CVQInfOriginBaseImpl(DWORD serial, DWORD driveKind, std::wstring rootPath, std::wstring label)
        : m_serial(serial), m_driveKind(driveKind), m_rootPath(std::move(rootPath)), m_label(std::move(label))
    {
    }
    DWORD GetSerial() const { return m_serial; }

private:
    DWORD m_serial = 0;
    DWORD m_driveKind = 0;
    std::wstring m_rootPath;
    std::wstring m_label;
};
