#pragma once
// The folder of an audio CD, which has no file system: its audio tracks, listed as the
// files "Track01.cda", "Track02.cda", ... in disc order (numbered among the audio tracks,
// as the disc's CDDB record numbers them). The disc is only read: nothing in it is created,
// changed or opened as a file, and it holds no sub-storages.

#include "scan/cdaudio/CVQCDAudioInfo.h"

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>

class CVQStorageCDAImpl : public CVQStorageI, public std::enable_shared_from_this<CVQStorageCDAImpl> {
public:
    // Opens the audio CD in the drive (its device node, or a path on a disc mounted from
    // it); the disc must be there: the failure of CVQCDAudioInfo::Open otherwise.
    static HRESULT Open(const std::wstring& drivePath, std::shared_ptr<CVQStorageI>& storage);

    explicit CVQStorageCDAImpl(CVQCDAudioInfoPtr disc);

    // "Track07.cda" for 7.
    static std::wstring TrackName(std::size_t number);
    // The number a track name carries (without regard to case); 0 for any other name.
    static std::size_t TrackNumber(const std::wstring& name);

    const CVQCDAudioInfoPtr& GetDisc() const { return m_disc; }

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;
    // A track: 0x80070032 (tracks are not files here); any other name: 0x80840065 with
    // disposition 4, else E_ACCESSDENIED (the disc is read-only).
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    // No sub-storages: 0x80840065 with disposition 4, else E_ACCESSDENIED.
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage) override;
    // Names and kinds only: a track has no size or times of its own here.
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) override { return false; }
    HRESULT DeleteElement(const std::wstring&) override { return E_ACCESSDENIED; }
    HRESULT RenameElement(const std::wstring&, const std::wstring&) override { return E_ACCESSDENIED; }
    // A disc is reached through its drive's device node, a disk path.
    std::wstring GetSeparator() override { return L"/"; }
    bool ConvertSeparators(const std::wstring&, const std::wstring&, std::wstring&) override { return false; }

private:
    CVQCDAudioInfoPtr m_disc;
};
