/*
 * Turns an archive reader into a tree of folders and files that callers browse and extract item by
 * item. OpenRootStorage builds the tree from the reader's entries, and each node keeps its entry's
 * index, through which the other methods reach the entry again. ListArchive can open the reader
 * beforehand, to be passed back in the options. Root and sub-storages point into one shared
 * context with the reader, the password callback and the temporary folder. CreateFile extracts
 * into a spill file, BindToFS into a file on disk.
 */
#include "database/archives/C7ZStorageImpl.h"

#include "core/errors/VQError.h"
#include "core/files/CVQFileFSImpl.h"
#include "core/log/CRKLog.h"
#include "core/storage/VQStorageHelpers.h"
#include "database/archives/C7ZOpenCallbackGUI.h"
#include "database/archives/internal/CArchiveReader7zImpl.h"
#include "database/archives/internal/CArchiveReaderChmImpl.h"
#include "database/archives/internal/CVQFileSpillImpl.h"
#include "database/archives/internal/S7ZArchiveContext.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

using SevenZDrvHlpr::CAFSTreeNode;

namespace {

void LogError(const wchar_t* operation, const CVQError& err)
{
    try {
        CRKLog::Instance().LogVQError(operation, err);
    } catch (...) {
        // No log at process exit: the answer stays the same.
    }
}

// The name 7-Zip gives the only item of an archive that stores none: the archive's file
// name without its extension.
std::wstring DefaultItemName(const std::wstring& archivePath)
{
    std::wstring name = archivePath.substr(archivePath.find_last_of(L"/\\") + 1);
    // Only the last extension goes: "/tmp/a.tar.gz" gives "a.tar". A leading dot is kept, so ".gz"
    // stays whole instead of becoming empty.
    const std::size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0)
        name.erase(dot);
    return name;
}

// Splits at either kind of slash and skips empty parts, so "a//b\c" gives a, b and c. The
// separator appended to the input flushes the last part, which the loop would otherwise drop.
std::vector<std::wstring> Components(const std::wstring& path)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : path + L'\\') {
        if (c == L'\\' || c == L'/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

// Drops "." and ".." components, so that a stored "../evil" is listed as "evil" and no
// element of an archive is ever named "." or "..".
std::wstring CleanTreePath(const std::wstring& path)
{
    std::wstring out;
    for (const auto& c : Components(path)) {
        if (c == L"." || c == L"..")
            continue;
        if (!out.empty())
            out += L'\\';
        out += c;
    }
    return out;
}

// Owns one descriptor and closes it when destroyed, so the early returns in BindToFS need no close
// of their own. Copying is deleted because two owners would close the same number twice, the
// second time perhaps hitting a descriptor opened since.
class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    void Reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

} // namespace

// The lock makes concurrent callers share one folder. An empty answer means the creation failed;
// m_created stays false then, so the next call tries again.
std::wstring C7ZTempFolder::GetOrCreate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_created) {
        if (!m_folder.Create(std::wstring(), L"RK7ZDrvTemp"))
            return std::wstring();
        m_created = true;
    }
    return m_folder.GetPath();
}

HRESULT C7ZStorageImpl::OpenRootStorage(const std::wstring& archivePath, const CRKGetPasswordPtr& passwords,
                                        std::shared_ptr<CVQStorageI>& storage, const S7ZStorageOptions& options)
{
    try {
        std::shared_ptr<CArchiveReaderI> reader = options.listedReader;
        if (!reader) {
            C7ZOpenCallbackGUI openCallback(passwords, archivePath);
            // E_FAIL from this first reader is the one code that lets the second one try; a
            // different failure is returned as it is.
            HRESULT hr = CArchiveReaderChmImpl::Open(archivePath, reader);
            if (hr == E_FAIL) // no help file: try the other formats
                hr = CArchiveReader7zImpl::Open(archivePath, openCallback, reader);
            if (FAILED(hr))
                return hr;
        }

        auto context = std::make_shared<S7ZArchiveContext>();
        context->fileHolder = options.fileHolder;
        context->reader = reader;
        context->archivePath = archivePath;
        context->defaultName = DefaultItemName(archivePath);
        context->extractUI = std::make_shared<C7ZExtractCallbackWithUI>(archivePath, passwords);
        context->options = options;
        context->options.fileHolder.reset(); // held once, above
        context->root = std::make_unique<CAFSTreeNode>();
        const auto& entries = reader->GetEntries();
        // The entry's position becomes the node's index, so tree and entry list must keep matching
        // for as long as the context lives. The cleaned path goes into the tree, while the entry
        // keeps its stored one.
        for (std::size_t i = 0; i < entries.size(); ++i)
            SevenZDrvHlpr::InsertItem(*context->root, static_cast<int>(i), CleanTreePath(entries[i].path),
                                      context->defaultName);
        // Taken before the context is moved away on the next line. The node itself does not move,
        // and each storage holds the context, so the bare pointer stays valid.
        CAFSTreeNode* root = context->root.get();
        storage = std::make_shared<C7ZStorageImpl>(std::move(context), root, std::wstring());
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CVQError& e) {
        LogError(L"C7ZStorageImpl::OpenRootStorage", e);
        return e.GetCode();
    } catch (...) {
        LogError(L"C7ZStorageImpl::OpenRootStorage", CVQError(E_FAIL, L"GPF or unknown exception."));
        return E_FAIL;
    }
}

// Looks at the first bytes, opens with a callback that refuses passwords, and drops the reader if
// one was wanted. Each failure comes out as E_FAIL with a null reader, so the caller cannot tell
// the causes apart.
HRESULT C7ZStorageImpl::ListArchive(const std::wstring& archivePath, std::shared_ptr<CArchiveReaderI>& reader)
{
    // Gives no password: an encrypted listing fails before the 7-Zip program is asked.
    class CNoPassword : public CRKGetPasswordI {
    public:
        HRESULT GetPassword(const std::wstring&, std::wstring&) override { return E_ABORT; }
        void RememberPassword(const std::wstring&) override {}
    };
    reader.reset();
    try {
        // Help files are left to the open on the scan's thread (their listing runs in an
        // extractor, which logs what stops it); whatever else does not start as one is
        // read by libarchive there too.
        {
            // O_NONBLOCK keeps the open of a named pipe without a writer from hanging; S_ISREG
            // below then turns the pipe away.
            const int fd = ::open(qbwin::WideToUtf8(archivePath).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (fd < 0)
                return E_FAIL;
            struct stat st {};
            char magic[4] = {};
            // True only for a regular file of at least four bytes that does not begin with "ITSF";
            // a three-byte file gives a short read and ends in E_FAIL. Worked out before the
            // close, so that both outcomes release the descriptor.
            const bool other = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                               ::pread(fd, magic, sizeof magic, 0) == static_cast<ssize_t>(sizeof magic) &&
                               std::memcmp(magic, "ITSF", 4) != 0;
            ::close(fd);
            if (!other)
                return E_FAIL;
        }
        C7ZOpenCallbackGUI openCallback(std::make_shared<CNoPassword>(), archivePath);
        const HRESULT hr = CArchiveReader7zImpl::Open(archivePath, openCallback, reader);
        // The password request is tested apart from hr: an open that got through although its
        // request was refused is dropped as well. S_FALSE does not count as success here.
        if (hr != S_OK || openCallback.WasPasswordAsked())
            reader.reset();
        return reader ? S_OK : E_FAIL;
    } catch (...) {
        reader.reset();
        return E_FAIL;
    }
}

C7ZStorageImpl::C7ZStorageImpl(std::shared_ptr<S7ZArchiveContext> context, CAFSTreeNode* folder, std::wstring path)
    : m_context(std::move(context)), m_folder(folder), m_path(std::move(path))
{
}

C7ZStorageImpl::~C7ZStorageImpl() = default;

bool C7ZStorageImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    const auto self = weak_from_this().lock();
    if (!self)
        return false;
    // Each branch converts to the asked type before the pointer turns into void, because a base
    // class may lie at another address within the object. The caller has to cast back to exactly
    // the type the id stands for.
    if (iid == IID_CVQStorageI)
        out = std::static_pointer_cast<CVQStorageI>(self);
    else if (iid == IID_CVQFSBindableStorageI)
        out = std::static_pointer_cast<CVQFSBindableStorageI>(self);
    else if (iid == IID_C7ZStorageImpl)
        out = self;
    return out != nullptr;
}

// A node without an entry is a folder implied by longer paths, as "a" is by "a\b". Otherwise the
// entry's own flag decides if the format has one; if not, having children does, so an empty folder
// in such a format counts as a file.
bool C7ZStorageImpl::IsFolder(const CAFSTreeNode& node) const
{
    const int index = node.value->index;
    if (index < 0)
        return true;
    if (m_context->reader->GetPropFlags() & VQ_ARC_PROP_ISDIR)
        return m_context->reader->GetEntries()[static_cast<std::size_t>(index)].isDir;
    return !node.children.empty();
}

void C7ZStorageImpl::FillItemInfo(const CAFSTreeNode& node, DWORD flags, SElementInfoEx& info) const
{
    info = SElementInfoEx();
    info.name = node.value->name;
    const bool folder = IsFolder(node);
    info.kind = folder ? VQSTG_ELEM_STORAGE : VQSTG_ELEM_FILE;
    const int index = node.value->index;
    if (index < 0)
        return; // an implied folder has neither size nor times
    const SArchiveEntry& e = m_context->reader->GetEntries()[static_cast<std::size_t>(index)];
    if ((flags & VQSTG_INFO_SIZE) && !folder && e.size)
        info.size = static_cast<LONGLONG>(*e.size);
    // Used only for times the format supports: an entry without its own stamp then gets the
    // current time. For a format lacking the property the field keeps its default.
    const auto time = [](const std::optional<FILETIME>& t) { return t ? qbwin::FileTimeToTimeT(*t) : std::time(nullptr); };
    const DWORD props = m_context->reader->GetPropFlags();
    if ((flags & VQSTG_INFO_CREATION_TIME) && (props & VQ_ARC_PROP_CTIME))
        info.creationTime = time(e.cTime);
    if ((flags & VQSTG_INFO_LAST_ACCESS_TIME) && (props & VQ_ARC_PROP_ATIME))
        info.lastAccessTime = time(e.aTime);
    if ((flags & VQSTG_INFO_LAST_WRITE_TIME) && (props & VQ_ARC_PROP_MTIME))
        info.lastWriteTime = time(e.mTime);
}

HRESULT C7ZStorageImpl::CreateFile(const std::wstring& name, DWORD /*access*/, DWORD disposition,
                                   std::shared_ptr<CVQFileI>& file)
{
    try {
        const CAFSTreeNode* node = m_folder->FindChild(name);
        if (node && disposition == VQSTG_CREATE_NEW)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        if (!node)
            return disposition == VQSTG_OPEN_EXISTING ? VQ_E_STG_ELEMENT_NOT_FOUND : E_FAIL;
        // Must come before the index is used: an implied folder has index -1, which as size_t
        // would point far outside the entries.
        if (IsFolder(*node))
            return E_FAIL;
        const std::size_t index = static_cast<std::size_t>(node->value->index);
        const SArchiveEntry& entry = m_context->reader->GetEntries()[index];
        if (entry.isLink)
            return E_FAIL;
        std::wstring password;
        if (entry.encrypted) {
            // S_FALSE is no failure, so the extraction is still tried then and decides whether the
            // password fits.
            const HRESULT asked = m_context->extractUI->CryptoGetTextPassword(password);
            if (FAILED(asked))
                return asked;
        }
        CVQFileSpillImpl out(m_context->options.memoryCap);
        const HRESULT hr = m_context->reader->Extract(index, out, entry.encrypted ? &password : nullptr);
        if (FAILED(hr))
            return hr;
        if (entry.encrypted)
            m_context->extractUI->RememberPassword(); // it decrypted the item: confirmed
        std::shared_ptr<CVQFileI> result = out.Result();
        result->Seek(0, FILE_BEGIN);
        file = std::move(result);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CVQError& e) {
        LogError(L"C7ZStorageImpl::CreateFileW", e);
        return E_FAIL;
    } catch (...) {
        LogError(L"C7ZStorageImpl::CreateFileW", CVQError(E_FAIL, L"GPF or unknown exception."));
        return E_FAIL;
    }
}

HRESULT C7ZStorageImpl::CreateStorage(const std::wstring& name, DWORD disposition,
                                      std::shared_ptr<CVQStorageI>& storage)
{
    try {
        // The order of the checks picks the code: a file asked for with VQSTG_OPEN_EXISTING does
        // exist, so it passes the second test and ends as ERROR_FILE_NOT_FOUND.
        CAFSTreeNode* node = m_folder->FindChild(name);
        if (node && disposition == VQSTG_CREATE_NEW)
            return HRESULT_FROM_WIN32(ERROR_ALREADY_EXISTS);
        if (!node && disposition == VQSTG_OPEN_EXISTING)
            return VQ_E_STG_ELEMENT_NOT_FOUND;
        if (!node || !IsFolder(*node))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // The path from the root is carried along for BindToFS: "docs" and "img" give "docs\img",
        // while a child of the root is just its name.
        const std::wstring path = m_path.empty() ? name : m_path + L"\\" + name;
        storage = std::make_shared<C7ZStorageImpl>(m_context, node, path);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        LogError(L"C7ZStorageImpl::CreateStorage", CVQError(E_FAIL, L"GPF or unknown exception."));
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
}

void C7ZStorageImpl::GetElementsInfo(DWORD flags, SElementInfoExList& list)
{
    list.clear();
    list.reserve(m_folder->children.size());
    for (const auto& child : m_folder->children) {
        SElementInfoEx info;
        FillItemInfo(*child, flags, info);
        list.push_back(std::move(info));
    }
}

bool C7ZStorageImpl::GetElementInfo(const std::wstring& name, DWORD flags, SElementInfoEx* info)
{
    const CAFSTreeNode* node = m_folder->FindChild(name);
    if (!node)
        return false;
    if (info)
        FillItemInfo(*node, flags, *info);
    return true;
}

// Walks from the temporary folder to the target one component at a time, opening each relative to
// its parent's descriptor; the joined diskPath is only the answer for the caller. For "a.txt" in
// "docs" it makes docs, opens it, and extracts into a.txt there.
HRESULT C7ZStorageImpl::BindToFS(const std::wstring& name, std::wstring& path)
{
    try {
        const CAFSTreeNode* node = m_folder->FindChild(name);
        if (!node)
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        const bool folder = IsFolder(*node);
        if (!folder && m_context->reader->GetEntries()[static_cast<std::size_t>(node->value->index)].isLink)
            return E_ACCESSDENIED;

        // Every component is checked again here, whatever the tree holds.
        std::vector<std::wstring> parts = Components(m_path);
        // The stored name is used, not the argument, because the lookup ignores case: a request
        // for "A.TXT" still yields the archive's "a.txt" on disk.
        parts.push_back(node->value->name);
        for (const auto& p : parts)
            if (!IsValidStorageElementName(p, L"\\/"))
                return E_ACCESSDENIED;

        const std::wstring base = m_context->tempFolder.GetOrCreate();
        if (base.empty())
            return HRESULT_FROM_WIN32(ERROR_CANNOT_MAKE);
        CFd dir(::open(qbwin::WideToUtf8(base).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (dir.Get() < 0)
            return qbwin::HResultFromErrno(errno);
        std::wstring diskPath = base;
        // A file's last component stays out of the folder loop: docs, a.txt gives 1 folder, while
        // a bound folder docs, img gives 2.
        const std::size_t folders = folder ? parts.size() : parts.size() - 1;
        for (std::size_t i = 0; i < folders; ++i) {
            const std::string c = qbwin::WideToUtf8(parts[i]);
            // EEXIST is accepted because an earlier bind may have made the folder; the openat
            // below, with O_DIRECTORY and O_NOFOLLOW, fails if the existing name is a plain file
            // or a link.
            if (::mkdirat(dir.Get(), c.c_str(), 0700) != 0 && errno != EEXIST)
                return qbwin::HResultFromErrno(errno);
            const int next = ::openat(dir.Get(), c.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0)
                return qbwin::HResultFromErrno(errno);
            // Closes the parent, so this has to follow the openat that still needed it.
            dir.Reset(next);
            diskPath += L"/" + parts[i];
        }
        if (!folder) {
            const SArchiveEntry& entry = m_context->reader->GetEntries()[static_cast<std::size_t>(node->value->index)];
            std::wstring password;
            if (entry.encrypted) {
                const HRESULT asked = m_context->extractUI->CryptoGetTextPassword(password);
                if (FAILED(asked))
                    return asked;
            }
            const std::string c = qbwin::WideToUtf8(parts.back());
            // A second bind of the same file truncates and rewrites the earlier copy.
            int fd = ::openat(dir.Get(), c.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0)
                return qbwin::HResultFromErrno(errno);
            HRESULT hr = S_OK;
            {
                // The block ends the writer's life before hr is examined, so the copy is removed,
                // or its path given out, only afterwards.
                CVQFileFSImpl out(fd);
                hr = m_context->reader->Extract(static_cast<std::size_t>(node->value->index), out,
                                                entry.encrypted ? &password : nullptr);
            }
            if (FAILED(hr)) {
                ::unlinkat(dir.Get(), c.c_str(), 0); // no partial copy is left behind
                return hr;
            }
            if (entry.encrypted)
                m_context->extractUI->RememberPassword();
            diskPath += L"/" + parts.back();
        }
        path = diskPath;
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CVQError& e) {
        LogError(L"C7ZStorageImpl::BindToFS", e);
        return e.GetCode();
    } catch (...) {
        LogError(L"C7ZStorageImpl::BindToFS", CVQError(E_FAIL, L"GPF or unknown exception."));
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
}

DWORD C7ZStorageImpl::GetPropFlags() const
{
    return m_context->reader->GetPropFlags();
}

std::shared_ptr<CArchiveReaderI> C7ZStorageImpl::GetInArchive() const
{
    return m_context->reader;
}

// An implied folder succeeds with -1, which GetItemProperty then refuses with E_INVALIDARG; a
// missing name leaves index as it was.
bool C7ZStorageImpl::GetItemIndex(const std::wstring& name, int& index) const
{
    const CAFSTreeNode* node = m_folder->FindChild(name);
    if (!node)
        return false;
    index = node->value->index;
    return true;
}

HRESULT C7ZStorageImpl::GetItemProperty(int index, int propId, VARIANT& value) const
{
    const auto& entries = m_context->reader->GetEntries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return E_INVALIDARG;
    const SArchiveEntry& e = entries[static_cast<std::size_t>(index)];
    // Starts out empty, so an absent value or an unknown id gives S_OK with no value, not an
    // error.
    value = VARIANT();
    const auto setTime = [&](const std::optional<FILETIME>& t) {
        if (t) {
            value.vt = VT_FILETIME;
            value.ullVal = static_cast<std::uint64_t>(qbwin::FileTimeToInt64(*t));
        }
    };
    switch (propId) {
    case kpidPath: value = qbwin::MakeVariantBstr(e.path); break;
    // "docs\a.txt" gives "a.txt"; without a backslash npos + 1 wraps to 0 and the whole path is
    // the name.
    case kpidName: value = qbwin::MakeVariantBstr(e.path.substr(e.path.find_last_of(L'\\') + 1)); break;
    case kpidIsDir: value = qbwin::MakeVariantBool(e.isDir); break;
    case kpidSize:
        if (e.size)
            value = qbwin::MakeVariantUI8(*e.size);
        break;
    case kpidPackSize:
        if (e.packedSize)
            value = qbwin::MakeVariantUI8(*e.packedSize);
        break;
    case kpidAttrib:
        if (e.attributes)
            value = qbwin::MakeVariantUI4(*e.attributes);
        break;
    case kpidCTime: setTime(e.cTime); break;
    case kpidATime: setTime(e.aTime); break;
    case kpidMTime: setTime(e.mTime); break;
    case kpidEncrypted: value = qbwin::MakeVariantBool(e.encrypted); break;
    default: break;
    }
    return S_OK;
}
