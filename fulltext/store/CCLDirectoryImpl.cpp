/*
 * Presents one index's storage to CLucene as a directory, so that the library lists, opens,
 * writes, renames and deletes its files there. The storage calls the library causes go through
 * m_gate. Files are checked against the checksum table as they are opened, and deletions and
 * renames are passed on to that table. With m_keepInputs set, opened segment files stay in m_kept
 * and are served again without a new open in the storage, so whatever removes or replaces a name
 * must drop its entry too. Outputs share one CCLFailedOutputs, which is emptied when the directory
 * is destroyed.
 */
#include "fulltext/store/internal/CCLDirectoryImpl.h"

#include "fulltext/store/internal/CCLIndexInputImpl.h"
#include "fulltext/store/internal/CCLIndexOutputImpl.h"
#include "fulltext/store/internal/CCLLockImpl.h"

#include "platform/win/StrConv.h"

#include <algorithm>

namespace RKIdx {

std::wstring CLFileName(const char* name)
{
    // A null name from the library is treated as an empty one.
    return qbwin::Utf8ToWide(name ? name : "");
}

CCLDirectoryPtr MakeCLDirectory(std::shared_ptr<CVQStorageI> storage, CIndexFileSumsPtr sums)
{
    // An object made with _CLNEW is released with _CLDELETE, so the shared pointer must not use
    // its default delete.
    return CCLDirectoryPtr(_CLNEW CCLDirectoryImpl(std::move(storage), std::move(sums)),
                           [](CCLDirectoryImpl* directory) { _CLDELETE(directory); });
}

CCLDirectoryImpl::CCLDirectoryImpl(std::shared_ptr<CVQStorageI> storage, CIndexFileSumsPtr sums)
    : m_storage(std::move(storage)), m_sums(std::move(sums)), m_failedOutputs(std::make_shared<CCLFailedOutputs>())
{
}

// Frees the outputs whose close failed and which nobody has deleted since; a deleted output has
// already taken itself out of the set.
CCLDirectoryImpl::~CCLDirectoryImpl() { m_failedOutputs->DeleteAll(); }

// Appends to names without clearing it, and leaves out elements that are not files.
bool CCLDirectoryImpl::list(std::vector<std::string>* names) const
{
    SElementInfoExList elements;
    ThroughGate(m_gate, [&] { m_storage->GetElementsInfo(0, elements); });
    for (const SElementInfoEx& element : elements) {
        if (element.kind == VQSTG_ELEM_FILE)
            names->push_back(qbwin::WideToUtf8(element.name));
    }
    return true;
}

bool CCLDirectoryImpl::fileExists(const char* name) const
{
    SElementInfoEx info;
    bool found = false;
    ThroughGate(m_gate, [&] { found = m_storage->GetElementInfo(CLFileName(name), 0, &info); });
    // An element of that name that is not a file counts as absent.
    return found && info.kind == VQSTG_ELEM_FILE;
}

int64_t CCLDirectoryImpl::fileModified(const char*) const
{
    return 0;
}

int64_t CCLDirectoryImpl::fileLength(const char* name) const
{
    int64_t length = 0;
    ThroughGate(m_gate, [&] { length = StoredFileLength(name); });
    return length;
}

// Called from inside the gate by fileLength. A kept file answers without a new open; a file that
// cannot be opened has length 0, but one that opens and gives no size throws.
int64_t CCLDirectoryImpl::StoredFileLength(const char* name) const
{
    std::shared_ptr<CVQFileI> file;
    if (const auto kept = m_keepInputs && name ? m_kept->find(name) : m_kept->end(); kept != m_kept->end())
        file = kept->second;
    else if (FAILED(m_storage->CreateFile(CLFileName(name), VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) || !file)
        return 0;
    LONGLONG size = 0;
    if (FAILED(file->GetSize(size)))
        _CLTHROWA(CL_ERR_IO, "File operation error");
    return size;
}

bool CCLDirectoryImpl::openInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error,
                                 int32_t)
{
    bool opened = false;
    ThroughGate(m_gate, [&] { opened = OpenStoredInput(name, ret, error); });
    return opened;
}

// Hands out an input only once the size is known and the checksum has passed. On failure ret stays
// null and error tells a storage failure (CL_ERR_IO) from a wrong sum (CL_ERR_CorruptIndex).
bool CCLDirectoryImpl::OpenStoredInput(const char* name, lucene::store::IndexInput*& ret, CLuceneError& error)
{
    ret = nullptr;
    // Segment files begin with '_'; the segments files and "deletable" are written again.
    const bool keep = m_keepInputs && name && name[0] == '_';
    std::shared_ptr<CVQFileI> file;
    if (const auto kept = keep ? m_kept->find(name) : m_kept->end(); kept != m_kept->end())
        file = kept->second;
    else if (FAILED(m_storage->CreateFile(CLFileName(name), VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) || !file) {
        error.set(CL_ERR_IO, "Cannot open file");
        return false;
    }
    LONGLONG size = 0;
    if (FAILED(file->GetSize(size))) {
        error.set(CL_ERR_IO, "File operation error");
        return false;
    }
    if (m_sums && FAILED(m_sums->VerifyFile(CLFileName(name), *file))) {
        error.set(CL_ERR_CorruptIndex, "The file does not match its checksum");
        return false;
    }
    // Kept only after the check, so a file that failed it never enters m_kept.
    if (keep)
        (*m_kept)[name] = file;
    ret = _CLNEW CCLIndexInputImpl(std::move(file), size);
    return true;
}

// Drops the kept files that the storage no longer lists or lists at another size: one kept with
// 4096 bytes and now listed with 5000 goes, and the next open reads the stored one. The storage is
// asked directly here, not through m_gate.
void CCLDirectoryImpl::PruneKeptInputs()
{
    if (m_kept->empty())
        return;
    SElementInfoExList elements;
    m_storage->GetElementsInfo(0, elements);
    std::map<std::string, LONGLONG> sizes;
    for (const SElementInfoEx& element : elements) {
        if (element.kind == VQSTG_ELEM_FILE)
            sizes.emplace(qbwin::WideToUtf8(element.name), element.size);
    }
    std::erase_if(*m_kept, [&](const auto& kept) {
        const auto stored = sizes.find(kept.first);
        LONGLONG size = -1;
        return stored == sizes.end() || FAILED(kept.second->GetSize(size)) || size != stored->second;
    });
}

void CCLDirectoryImpl::AdoptKeptInputs(KeptInputs inputs)
{
    // A directory that does not keep inputs ignores the offer; otherwise the given files replace
    // all those kept so far.
    if (m_keepInputs)
        *m_kept = std::move(inputs);
}

void CCLDirectoryImpl::touchFile(const char*) {}

bool CCLDirectoryImpl::doDeleteFile(const char* name)
{
    bool deleted = false;
    ThroughGate(m_gate, [&] {
        // The kept file goes first, even if the delete then fails; the next open simply asks the
        // storage again. The checksum goes only after the storage has deleted the file, so the
        // table keeps matching what is stored.
        m_kept->erase(name ? name : "");
        if (FAILED(m_storage->DeleteElement(CLFileName(name))))
            return;
        if (m_sums)
            m_sums->NoteDeleted(CLFileName(name));
        deleted = true;
    });
    return deleted;
}

void CCLDirectoryImpl::renameFile(const char* from, const char* to)
{
    bool renamed = false;
    ThroughGate(m_gate, [&] {
        // Both names are dropped: the old one is about to vanish and the new one to hold other
        // content.
        m_kept->erase(from ? from : "");
        m_kept->erase(to ? to : "");
        if (FAILED(m_storage->RenameElement(CLFileName(from), CLFileName(to))))
            return;
        if (m_sums)
            m_sums->NoteRenamed(CLFileName(from), CLFileName(to));
        renamed = true;
    });
    // The flag carries the failure out of the gated step, and the exception is thrown only here.
    if (!renamed)
        _CLTHROWA(CL_ERR_IO, "Cannot rename file");
}

// The kept file is dropped at once because this output will replace it, although the storage shows
// the old content until the output closes.
lucene::store::IndexOutput* CCLDirectoryImpl::createOutput(const char* name)
{
    // The storage file is made when the output closes (see CCLIndexOutputImpl).
    ThroughGate(m_gate, [&] { m_kept->erase(name ? name : ""); });
    return _CLNEW CCLIndexOutputImpl(m_storage, CLFileName(name), m_sums, m_failedOutputs, m_gate);
}

lucene::store::LuceneLock* CCLDirectoryImpl::makeLock(const char*)
{
    // Every call makes a fresh lock whatever the name, so clearLock has nothing to clear.
    return _CLNEW CCLLockImpl();
}

void CCLDirectoryImpl::clearLock(const char*) {}

void CCLDirectoryImpl::close() {}

std::string CCLDirectoryImpl::toString() const
{
    return std::string();
}

} // namespace RKIdx
