#pragma once
// An archive (7z or CHM) as a read-only storage: its folders are sub-storages; its files
// are read from memory files filled when they are opened (spilling to an unnamed
// temporary file above a size cap) or bound to a disk copy in a temporary folder. The root
// and every sub-storage of one archive share the archive; it stays open while any of them
// lives, and the temporary folder goes with the last one.
//
// Nothing in an archive decides a disk path: BindToFS writes one item to a path built from
// checked name components, always inside the archive's own temporary folder.

#include "core/storage/CVQFSBindableStorageI.h"
#include "core/storage/CVQStorageI.h"
#include "database/archives/CArchiveReaderI.h"
#include "database/archives/CRKGetPasswordI.h"
#include "database/archives/SevenZDrvHlpr.h"
#include "platform/win/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

inline constexpr GUID IID_C7ZStorageImpl =
    qbwin::MakeGuid(0xD78D01DC, 0x10FD, 0x46E5, {0xA8, 0xE7, 0x05, 0xD8, 0x7E, 0x3E, 0xBB, 0x88});

struct S7ZArchiveContext;
class C7ZTempFolder;

struct S7ZStorageOptions {
    // Items larger than this are held in an unnamed temporary file instead of memory.
    std::size_t memoryCap = 64u << 20;
    // What the archive file lives in, kept until the archive closes: an archive inside
    // another is a copy in the outer archive's temporary folder, which goes with the outer
    // archive's last storage, while the inner archive reads its file whenever a member is
    // extracted.
    std::shared_ptr<void> fileHolder;
    // The archive's reader as ListArchive opened it a moment ago (on another thread): the
    // storage is made from it instead of opening the file again. Null: the file is opened.
    std::shared_ptr<CArchiveReaderI> listedReader;
};

// The one member of the single compressed stream (a ".gz", ".bz2", ".xz", ... that holds no
// archive) read from the descriptor in, unpacked as the storage unpacks it, written to the
// descriptor out. E_FAIL for bytes that are no compressed stream or hold an archive, and for
// a member larger than maxBytes (out then holds part of it); VQ_E_ARC_DATA_ERROR for a
// damaged or cut-off stream; E_ABORT once stopped answers true (asked between blocks).
HRESULT ExtractCompressedStream(int in, int out, std::uint64_t maxBytes, const std::function<bool()>& stopped,
                                std::uint64_t& written);

class C7ZStorageImpl : public CVQStorageI,
                       public CVQFSBindableStorageI,
                       public std::enable_shared_from_this<C7ZStorageImpl> {
public:
    // Opens a 7z archive or a CHM file (the format is recognised from the content).
    // E_FAIL for a file that is neither; VQ_E_ARC_WRONG_PASSWORD when an encrypted listing
    // does not open with the password the provider gives (asked at most once).
    static HRESULT OpenRootStorage(const std::wstring& archivePath, const CRKGetPasswordPtr& passwords,
                                   std::shared_ptr<CVQStorageI>& storage,
                                   const S7ZStorageOptions& options = S7ZStorageOptions());

    // The reader OpenRootStorage would open for the archive when no password is asked,
    // for the options' listedReader; safe on any thread. Failure when the file is no
    // archive, cannot be read, or its listing is encrypted (no password is asked here and
    // nothing is logged: the open on the scan's thread then says why).
    static HRESULT ListArchive(const std::wstring& archivePath, std::shared_ptr<CArchiveReaderI>& reader);

    C7ZStorageImpl(std::shared_ptr<S7ZArchiveContext> context, SevenZDrvHlpr::CAFSTreeNode* folder,
                   std::wstring path);
    ~C7ZStorageImpl() override;

    bool QueryInterface(const GUID& iid, std::shared_ptr<void>& out) override;

    // Files are found without regard to case (an exact match first). Disposition 2 on an
    // existing name: 0x800700B7; 4 on a missing one: 0x80840065; a folder, or anything
    // else missing: E_FAIL. VQ_E_ARC_WRONG_PASSWORD for an encrypted item that does not
    // decrypt, VQ_E_ARC_DATA_ERROR for damaged data. The file's position is 0.
    HRESULT CreateFile(const std::wstring& name, DWORD access, DWORD disposition,
                       std::shared_ptr<CVQFileI>& file) override;
    // A folder opens as a sub-storage; a file or a missing name: 0x80070002 (0x80840065 for
    // disposition 4, 0x800700B7 for 2 on an existing name).
    HRESULT CreateStorage(const std::wstring& name, DWORD disposition, std::shared_ptr<CVQStorageI>& storage) override;
    void GetElementsInfo(DWORD flags, SElementInfoExList& list) override;
    bool GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info) override;
    bool SetElementInfo(const std::wstring&, DWORD, const SElementInfoEx*) override { return false; }
    HRESULT DeleteElement(const std::wstring&) override { return E_FAIL; }
    HRESULT RenameElement(const std::wstring&, const std::wstring&) override { return E_FAIL; }
    std::wstring GetSeparator() override { return L"\\"; }
    bool ConvertSeparators(const std::wstring&, const std::wstring&, std::wstring&) override { return false; }

    HRESULT GetFSPath(std::wstring&) override { return E_FAIL; }
    // The disk path of a copy of the element inside the archive's temporary folder. A
    // folder is made empty. 0x80070002 for a missing element; E_ACCESSDENIED for a name
    // that cannot be a disk path (such as ".."), and for links.
    HRESULT BindToFS(const std::wstring& name, std::wstring& path) override;

    // What the archive drivers read straight from the archive.
    DWORD GetPropFlags() const;
    std::shared_ptr<CArchiveReaderI> GetInArchive() const;
    // The item index of a child (-1 for an implied folder); false when missing.
    bool GetItemIndex(const std::wstring& name, int& index) const;
    // One property of item index (the kpid* ids): VT_EMPTY when the archive has none.
    // E_INVALIDARG for an index outside the archive.
    HRESULT GetItemProperty(int index, int propId, VARIANT& value) const;

private:
    void FillItemInfo(const SevenZDrvHlpr::CAFSTreeNode& node, DWORD flags, SElementInfoEx& info) const;
    bool IsFolder(const SevenZDrvHlpr::CAFSTreeNode& node) const;

    std::shared_ptr<S7ZArchiveContext> m_context;
    SevenZDrvHlpr::CAFSTreeNode* m_folder;
    std::wstring m_path;
};
