/*
 * Collects an index file in memory while CLucene writes it, and puts it into the storage as a
 * whole when the output closes. Buffered bytes pass through flushBuffer into m_memory; close
 * stores them through the gate, gives the same bytes to the checksum table and frees the memory.
 * An output that could not be stored enters the CCLFailedOutputs it shares with the directory,
 * which deletes it later unless someone else does so first.
 */
#include "fulltext/store/internal/CCLIndexOutputImpl.h"

namespace RKIdx {

void CCLFailedOutputs::Add(CCLIndexOutputImpl* output)
{
    std::lock_guard lock(m_lock);
    m_outputs.insert(output);
}

void CCLFailedOutputs::Remove(CCLIndexOutputImpl* output)
{
    std::lock_guard lock(m_lock);
    m_outputs.erase(output);
}

void CCLFailedOutputs::DeleteAll()
{
    std::set<CCLIndexOutputImpl*> outputs;
    {
        std::lock_guard lock(m_lock);
        // The set is emptied under the lock but the outputs are deleted outside it, because each
        // destructor calls Remove, which takes the same lock.
        outputs.swap(m_outputs);
    }
    for (CCLIndexOutputImpl* output : outputs)
        _CLDELETE(output);
}

CCLIndexOutputImpl::CCLIndexOutputImpl(std::shared_ptr<CVQStorageI> storage, std::wstring name, CIndexFileSumsPtr sums,
                                       std::shared_ptr<CCLFailedOutputs> failed, StorageGatePtr gate)
    : m_memory(std::make_shared<CVQFileMemImpl>(64 * 1024)), m_storage(std::move(storage)), m_name(std::move(name)),
      m_sums(std::move(sums)), m_failed(std::move(failed)), m_gate(std::move(gate))
{
}

// The storage part of close, run inside the gate. An empty file is still created, and a failing
// Close of the stored file counts as not stored.
bool CCLIndexOutputImpl::StoreMemoryCopy()
{
    std::shared_ptr<CVQFileI> file;
    if (FAILED(m_storage->CreateFile(m_name, VQSTG_ACCESS_WRITE, VQSTG_CREATE_ALWAYS, file)) || !file)
        return false;
    LONGLONG size = 0;
    if (FAILED(m_memory->GetSize(size)))
        return false;
    if (size > 0) {
        DWORD written = 0;
        if (FAILED(file->Write(m_memory->GetData(), static_cast<DWORD>(size), &written)) ||
            written != static_cast<DWORD>(size))
            return false;
    }
    return SUCCEEDED(file->Close());
}

CCLIndexOutputImpl::~CCLIndexOutputImpl()
{
    if (!m_closed) {
        try {
            close();
        } catch (CLuceneError&) {
            // A destructor cannot report; the writer that still held the output failed already.
        }
    }
    // Last: a close that failed just now held this output for the directory.
    if (m_failed)
        m_failed->Remove(this);
}

void CCLIndexOutputImpl::flushBuffer(const uint8_t* buffer, const int32_t length)
{
    if (length <= 0)
        return;
    DWORD written = 0;
    const HRESULT hr = m_memory->Write(buffer, static_cast<DWORD>(length), &written);
    if (FAILED(hr) || written != static_cast<DWORD>(length))
        _CLTHROWA(CL_ERR_IO, "File write error");
}

void CCLIndexOutputImpl::seek(const int64_t position)
{
    // The base goes first: it flushes the buffered bytes, which belong at the old position, before
    // m_memory moves.
    lucene::store::BufferedIndexOutput::seek(position);
    if (FAILED(m_memory->Seek(position, FILE_BEGIN)))
        _CLTHROWA(CL_ERR_IO, "File seek error");
}

int64_t CCLIndexOutputImpl::length() const
{
    // After close the memory is gone and the length noted there answers.
    if (!m_memory)
        return m_closedLength;
    LONGLONG size = 0;
    if (FAILED(m_memory->GetSize(size)))
        _CLTHROWA(CL_ERR_IO, "File operation error");
    return size;
}

void CCLIndexOutputImpl::close()
{
    if (m_closed)
        return;
    // Set before anything can throw, so that the destructor does not try to close again after a
    // failure.
    m_closed = true;
    // Flushes the last buffered bytes into m_memory, so it must come before the copy is stored.
    lucene::store::BufferedIndexOutput::close();
    bool stored = false;
    ThroughGate(m_gate, [&] { stored = StoreMemoryCopy(); });
    LONGLONG size = 0;
    if (SUCCEEDED(m_memory->GetSize(size)))
        m_closedLength = size;
    // Summed on this thread (the sums lock themselves): a flush on the engine's worker
    // leaves only the storage work to the caller's thread.
    if (stored && m_sums)
        m_sums->NoteWritten(m_name, m_memory->GetData(), static_cast<std::size_t>(size));
    m_memory.reset();
    if (!stored) {
        // Registered before the throw, since the caller may lose the output to the exception.
        if (m_failed)
            m_failed->Add(this);
        _CLTHROWA(CL_ERR_IO, "File write error");
    }
}

} // namespace RKIdx
