#include "fulltext/engine/internal/CIdxEngineLucene.h"

#include "core/errors/VQError.h"
#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "fulltext/engine/internal/CFieldValueStream.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/errors/internal/CLuceneCalls.h"
#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <cwctype>
#include <iterator>
#include <utility>

using lucene::document::Field;

namespace RKIdx {

namespace {

constexpr std::int32_t kUnlimitedFieldLength = 0x7FFFFFFF;
// Documents gathered before they go to the worker, and waiting for it at the most (the
// caller waits beyond that).
constexpr std::size_t kBatchSize = 256;
constexpr std::size_t kMaxQueued = 4096;
// A batch holding this much text read ahead (or half the queue's bound) goes over at once:
// the worker has enough to do.
constexpr std::size_t kBatchHeldBytes = 1u << 20;
// The text of long documents waiting in temporary files at the most (the caller waits beyond
// that); a batch with such a document goes over at once.
constexpr std::size_t kMaxSpilledBytes = std::size_t{1} << 30;
// The library's buffer then holds the documents until the caller's thread flushes.
constexpr int32_t kNoAutoFlushDocuments = 0x3FFFFFFF;

// Field flags of each kind, as plain numbers (the library's enums do not combine in C++20).
constexpr int Flags(Field::Store store, Field::Index index)
{
    return static_cast<int>(store) | static_cast<int>(index);
}
constexpr int kStoredOnly = Flags(Field::STORE_YES, Field::INDEX_NO);               // 17
constexpr int kTermNotStored = Flags(Field::STORE_NO, Field::INDEX_UNTOKENIZED);    // 66
constexpr int kTermStored = Flags(Field::STORE_YES, Field::INDEX_UNTOKENIZED);      // 65
constexpr int kTextNotStored = Flags(Field::STORE_NO, Field::INDEX_TOKENIZED);      // 34
constexpr int kTextStored = Flags(Field::STORE_YES, Field::INDEX_TOKENIZED);        // 33

// Value as text: a string unchanged, the unsigned kinds as decimal digits.
bool ValueAsText(const VARIANT& value, std::wstring& text)
{
    switch (value.vt) {
    case VT_BSTR:
        text = value.bstrVal;
        return true;
    case VT_UI2:
        text = std::to_wstring(value.uiVal);
        return true;
    case VT_UI4:
        text = std::to_wstring(value.ulVal);
        return true;
    case VT_I8:
    case VT_UI8:
        text = std::to_wstring(value.ullVal);
        return true;
    default:
        return false;
    }
}

// A delete key as the value of the result field it names.
RKGenSearch::Value ToResultValue(const RKGenSearch::CTaggedValue& key)
{
    switch (key.index()) {
    case 0: return static_cast<std::int64_t>(std::get<std::int32_t>(key));
    case 1: return std::get<bool>(key);
    case 2: return std::get<std::int64_t>(key);
    default: return std::get<std::wstring>(key);
    }
}

std::wstring ToLower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace

lucene::document::Field* MakeCLField(const SDocFieldInfo& info, const VARIANT& value, HRESULT& hr)
{
    hr = S_OK;
    if (value.vt == VT_NULL)
        return nullptr;
    if (value.vt == VT_UNKNOWN) {
        if (info.kind != FIELD_TEXT_OR_STREAM || !value.punkVal) {
            hr = E_FAIL;
            return nullptr;
        }
        std::shared_ptr<void> object;
        if (!value.punkVal->QueryInterface(IID_IFieldValueReader, object) || !object) {
            hr = E_FAIL;
            return nullptr;
        }
        auto reader = std::static_pointer_cast<IFieldValueReader>(object);
        return _CLNEW Field(info.name.c_str(), _CLNEW CFieldValueStream(std::move(reader)),
                            kTextNotStored);
    }
    std::wstring text;
    if (!ValueAsText(value, text)) {
        hr = E_FAIL;
        return nullptr;
    }
    switch (info.kind) {
    case FIELD_STORED:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kStoredOnly);
    case FIELD_TERM_LOWER:
        // Items give their name as one term, but queries of a name field look for its
        // words: the name is indexed by its words, or a typed file name would find nothing.
        if (IsNameField(info.name))
            return _CLNEW Field(info.name.c_str(), BreakNameText(std::move(text)).c_str(), kTextNotStored);
        return _CLNEW Field(info.name.c_str(), ToLower(text).c_str(), kTermNotStored);
    case FIELD_TERM_STORED:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTermStored);
    case FIELD_TEXT:
        if (IsNameField(info.name))
            text = BreakNameText(std::move(text));
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTextNotStored);
    case FIELD_TEXT_OR_STREAM:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTextStored);
    default:
        hr = E_FAIL;
        return nullptr;
    }
}

CIdxEngineLucene::~CIdxEngineLucene()
{
    if (IsOpen())
        Close();
    StopWorker();
}

void CIdxEngineLucene::SetFlushBounds(std::size_t documents, std::size_t textBytes)
{
    m_flushDocuments = std::max<std::size_t>(1, documents);
    m_flushBytes = std::max<std::size_t>(1, textBytes);
}

void CIdxEngineLucene::SetReadAheadBounds(std::size_t documentCharacters, std::size_t queuedBytes)
{
    m_readAheadCharacters = std::max<std::size_t>(1, documentCharacters);
    m_readAheadQueuedBytes = std::max<std::size_t>(1, queuedBytes);
}

void CIdxEngineLucene::StopWorker()
{
    {
        std::unique_lock guard(m_queueLock);
        m_stopping = true;
        m_queueChanged.notify_all();
        // A flush still queued asks for its storage work here.
        if (m_worker.joinable())
            WaitServing(guard, [&] { return m_workerDone; });
    }
    if (m_worker.joinable())
        m_worker.join();
    m_workerDone = false;
    m_workerId = {};
    m_queue.clear();
    m_batch.clear();
    m_done.clear();
    m_batchHeldBytes = 0;
    m_queueHeldBytes = 0;
    m_invertingHeldBytes = 0;
    m_batchSpilledBytes = 0;
    m_queueSpilledBytes = 0;
    m_invertingSpilledBytes = 0;
    m_stopping = false;
}

void CIdxEngineLucene::Work()
{
    DocumentBatch documents;
    std::unique_lock guard(m_queueLock);
    m_workerId = std::this_thread::get_id();
    for (;;) {
        m_workerWaiting = true;
        m_queueChanged.wait(guard, [&] { return m_stopping || !m_queue.empty(); });
        m_workerWaiting = false;
        if (m_queue.empty()) {
            m_workerDone = true; // stopping, nothing left
            m_queueChanged.notify_all();
            return;
        }
        documents.swap(m_queue);
        m_invertingHeldBytes = m_queueHeldBytes;
        m_queueHeldBytes = 0;
        m_invertingSpilledBytes = m_queueSpilledBytes;
        m_queueSpilledBytes = 0;
        m_inverting = true;
        const bool callerWaiting = m_callerWaiting;
        guard.unlock();
        if (callerWaiting)
            m_queueChanged.notify_all(); // room in the queue
        HRESULT failure = S_OK;
        for (auto& document : documents) {
            HRESULT hr = E_FAIL;
            try {
                hr = CallCLucene(document.flush ? L"RKIdx::CIdxEngineLucene::Flush" : L"RKIdx::CIdxEngineLucene::AddDocument",
                                 [&]() -> HRESULT {
                    if (document.flush) {
                        // Its storage work runs on the caller's thread (RunStorageWork).
                        m_writer->flush();
                        return S_OK;
                    }
                    if (document.made) {
                        m_writer->addDocument(document.made.get());
                        return S_OK;
                    }
                    // Made, inverted and freed here; the values go back to be freed where
                    // they were read.
                    lucene::document::Document made;
                    std::size_t textBytes = 0;
                    for (const SFieldValue& field : document.values) {
                        if (FAILED(AddField(field.info, field.value, made, textBytes, nullptr)))
                            return E_FAIL; // checked when read: not reached
                    }
                    made.add(*_CLNEW Field(kDocFormatField, kDocFormat, kTermNotStored));
                    m_writer->addDocument(&made);
                    return S_OK;
                });
            } catch (...) {
                // Nothing may leave the worker: the failure goes to the caller's next wait.
                hr = E_FAIL;
            }
            if (FAILED(hr) && SUCCEEDED(failure))
                failure = hr;
        }
        guard.lock();
        if (m_done.empty())
            m_done.swap(documents);
        else
            std::move(documents.begin(), documents.end(), std::back_inserter(m_done));
        documents.clear();
        m_inverting = false;
        m_invertingHeldBytes = 0;
        m_invertingSpilledBytes = 0;
        if (FAILED(failure) && SUCCEEDED(m_queuedFailure))
            m_queuedFailure = failure;
        if (m_callerWaiting)
            m_queueChanged.notify_all();
    }
}

void CIdxEngineLucene::HandOverBatch()
{
    if (m_batch.empty())
        return;
    bool wake = false;
    DocumentBatch done;
    {
        std::unique_lock guard(m_queueLock);
        done.swap(m_done);
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Work(); });
        m_callerWaiting = true;
        WaitServing(guard, [&] {
            const std::size_t held = m_queueHeldBytes + m_invertingHeldBytes;
            const std::size_t spilled = m_queueSpilledBytes + m_invertingSpilledBytes;
            return m_queue.size() < kMaxQueued && (held == 0 || held + m_batchHeldBytes <= m_readAheadQueuedBytes) &&
                   (spilled == 0 || spilled + m_batchSpilledBytes <= kMaxSpilledBytes);
        });
        m_callerWaiting = false;
        if (m_queue.empty()) {
            m_queue.swap(m_batch);
        } else {
            for (auto& document : m_batch)
                m_queue.push_back(std::move(document));
            m_batch.clear();
        }
        m_queueHeldBytes += m_batchHeldBytes;
        m_batchHeldBytes = 0;
        m_queueSpilledBytes += m_batchSpilledBytes;
        m_batchSpilledBytes = 0;
        wake = m_workerWaiting;
    }
    if (wake)
        m_queueChanged.notify_all();
}

HRESULT CIdxEngineLucene::FinishQueued()
{
    HandOverBatch();
    std::unique_lock guard(m_queueLock);
    m_callerWaiting = true;
    WaitServing(guard, [&] { return m_queue.empty() && !m_inverting; });
    m_callerWaiting = false;
    const HRESULT failure = m_queuedFailure;
    m_queuedFailure = S_OK;
    DocumentBatch done;
    done.swap(m_done);
    guard.unlock();
    return failure;
}

void CIdxEngineLucene::RunStorageWork(const std::function<void()>& work)
{
    std::unique_lock guard(m_queueLock);
    if (std::this_thread::get_id() != m_workerId) {
        guard.unlock();
        work();
        return;
    }
    SStorageWork request{&work, nullptr, false};
    m_storageWork = &request;
    m_storageWorkWaiting.store(true, std::memory_order_release);
    m_queueChanged.notify_all();
    m_queueChanged.wait(guard, [&] { return request.done; });
    guard.unlock();
    if (request.failure)
        std::rethrow_exception(request.failure);
}

void CIdxEngineLucene::ServeStorageWork(std::unique_lock<std::mutex>& guard)
{
    SStorageWork* request = std::exchange(m_storageWork, nullptr);
    if (!request)
        return;
    m_storageWorkWaiting.store(false, std::memory_order_relaxed);
    guard.unlock();
    try {
        (*request->work)();
    } catch (...) {
        request->failure = std::current_exception();
    }
    guard.lock();
    request->done = true;
    m_queueChanged.notify_all();
}

template <typename Done>
void CIdxEngineLucene::WaitServing(std::unique_lock<std::mutex>& guard, Done done)
{
    for (;;) {
        m_queueChanged.wait(guard, [&] { return m_storageWork != nullptr || done(); });
        if (!m_storageWork)
            return;
        ServeStorageWork(guard);
    }
}

HRESULT CIdxEngineLucene::TakeQueuedFailure()
{
    const std::lock_guard guard(m_queueLock);
    return std::exchange(m_queuedFailure, S_OK);
}

HRESULT CIdxEngineLucene::Queue(SQueuedDocument document, std::size_t textBytes, std::size_t heldBytes,
                                std::size_t spilledBytes)
{
    m_batch.push_back(std::move(document));
    m_batchHeldBytes += heldBytes;
    m_batchSpilledBytes += spilledBytes;
    if (m_batch.size() >= kBatchSize || m_batchHeldBytes >= std::min(kBatchHeldBytes, m_readAheadQueuedBytes / 2) ||
        m_batchSpilledBytes > 0) {
        HandOverBatch();
        if (const HRESULT failure = TakeQueuedFailure(); FAILED(failure))
            return failure;
    }
    return CountUnflushed(textBytes);
}

HRESULT CIdxEngineLucene::CountUnflushed(std::size_t textBytes)
{
    ++m_unflushedDocuments;
    m_unflushedBytes += textBytes;
    if (m_unflushedDocuments < m_flushDocuments && m_unflushedBytes < m_flushBytes)
        return S_OK;
    m_unflushedDocuments = 0;
    m_unflushedBytes = 0;
    m_writerFlushed = true;
    // The worker flushes after the documents before it; the caller goes on meanwhile.
    SQueuedDocument flush;
    flush.flush = true;
    m_batch.push_back(std::move(flush));
    HandOverBatch();
    return TakeQueuedFailure();
}

HRESULT CIdxEngineLucene::Trusted() const
{
    // Every file is checked before the library opens any: it does not survive a refused one
    // in every place. Files checked once stay checked until they are written again.
    return m_sums ? m_sums->VerifyAll() : S_OK;
}

HRESULT CIdxEngineLucene::DamageOr(HRESULT hr) const
{
    return FAILED(hr) && m_sums && m_sums->IsDamaged() ? IDX_E_DAMAGED : hr;
}

HRESULT CIdxEngineLucene::Open(const SIndexOpenInfo& info, CIndexFileSumsPtr sums)
{
    if (IsOpen())
        return E_FAIL;
    if (!info.storage)
        return E_INVALIDARG;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::Open", [&]() -> HRESULT {
        m_analyzer = std::make_unique<CCLAnalyzerImpl>();
        m_converter = info.converter;
        m_sums = std::move(sums);
        m_directory = MakeCLDirectory(info.storage, m_sums);
        m_directory->SetStorageGate([this](const std::function<void()>& work) { RunStorageWork(work); });
        m_checkCreate = true;
        m_useCompoundFile = info.useCompoundFile;
        m_maxFieldLength = (info.maxFieldLength == 0 || info.maxFieldLength > 0x7FFFFFFFu)
                               ? kUnlimitedFieldLength
                               : static_cast<std::int32_t>(info.maxFieldLength);
        if (lucene::index::IndexReader::isLocked(m_directory.get()))
            lucene::index::IndexReader::unlock(m_directory.get());
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::CloseReaderWriter()
{
    const HRESULT queued = FinishQueued();
    m_unflushedDocuments = 0;
    m_unflushedBytes = 0;
    const HRESULT closed = CallCLucene(L"RKIdx::CIdxEngineLucene::CloseReaderWriter", [&]() -> HRESULT {
        if (m_reader) {
            auto reader = std::move(m_reader);
            reader->close();
        }
        if (m_writer) {
            auto writer = std::move(m_writer);
            // A writer that flushed merged the segments its flushes left then (on the
            // worker); it closes without merging again on the caller's thread, which would
            // hold the close up with a merge of everything flushed since. The segments stay
            // bounded: the next flush merges what this left. A writer that never flushed
            // (a few documents) merges at its close as any flush does.
            const bool merge = !std::exchange(m_writerFlushed, false);
            writer->close(merge);
        }
        return S_OK;
    });
    // The files written are in the storage now: their sums go with them.
    const HRESULT stored = m_sums ? m_sums->Store() : S_OK;
    return FAILED(queued) ? queued : FAILED(closed) ? closed : stored;
}

HRESULT CIdxEngineLucene::Close()
{
    const HRESULT hr = CloseReaderWriter();
    m_analyzer.reset();
    m_directory.reset();
    m_sums.reset();
    return hr;
}

HRESULT CIdxEngineLucene::ReleaseReaderWriter()
{
    const HRESULT hr = CloseReaderWriter();
    m_checkCreate = true;
    return hr;
}

void CIdxEngineLucene::CloseBeforeSwitch(bool otherOpen)
{
    if (!otherOpen)
        return;
    const HRESULT hr = CloseReaderWriter();
    if (FAILED(hr))
        throw CVQError(hr, L"The index could not be closed before it was opened the other way.");
}

HRESULT CIdxEngineLucene::OpenWriter()
{
    if (!IsOpen())
        return E_UNEXPECTED;
    CloseBeforeSwitch(m_reader != nullptr);
    return CallCLucene(L"RKIdx::CIdxEngineLucene::OpenWriter", [&]() -> HRESULT {
        if (m_checkCreate) {
            m_create = !lucene::index::IndexReader::indexExists(m_directory.get());
            m_checkCreate = false;
        }
        auto writer = std::make_unique<lucene::index::IndexWriter>(m_directory.get(), m_analyzer.get(), m_create, false);
        writer->setUseCompoundFile(m_useCompoundFile);
        writer->setMaxFieldLength(m_maxFieldLength);
        // Flushes come from the caller's thread only (see the header).
        writer->setMaxBufferedDocs(kNoAutoFlushDocuments);
        writer->setRAMBufferSizeMB(static_cast<float_t>(lucene::index::IndexWriter::DISABLE_AUTO_FLUSH));
        m_writer = std::move(writer);
        m_writerFlushed = false;
        // Once made, the index exists: a writer opened again appends.
        m_create = false;
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::OpenReader()
{
    if (!IsOpen())
        return E_UNEXPECTED;
    CloseBeforeSwitch(m_writer != nullptr);
    return CallCLucene(L"RKIdx::CIdxEngineLucene::OpenReader", [&]() -> HRESULT {
        if (!lucene::index::IndexReader::indexExists(m_directory.get()))
            return IDX_E_NO_SEGMENTS;
        m_reader.reset(lucene::index::IndexReader::open(m_directory.get(), false));
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::EnsureWriter()
{
    if (m_writer)
        return S_OK;
    if (const HRESULT hr = Trusted(); FAILED(hr))
        return hr;
    try {
        return DamageOr(OpenWriter());
    } catch (const CVQError& e) {
        return DamageOr(e.GetCode());
    }
}

HRESULT CIdxEngineLucene::EnsureReader()
{
    if (m_reader)
        return S_OK;
    if (const HRESULT hr = Trusted(); FAILED(hr))
        return hr;
    try {
        return DamageOr(OpenReader());
    } catch (const CVQError& e) {
        return DamageOr(e.GetCode());
    }
}

HRESULT CIdxEngineLucene::Optimize()
{
    if (const HRESULT hr = EnsureWriter(); hr != S_OK)
        return hr;
    if (const HRESULT queued = FinishQueued(); FAILED(queued))
        return queued;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::Optimize", [&]() -> HRESULT {
        m_writer->optimize();
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::Check()
{
    if (m_sums && !m_reader && !m_writer) {
        if (const HRESULT hr = m_sums->VerifyAll(); FAILED(hr))
            return hr;
    }
    return EnsureReader();
}

HRESULT CIdxEngineLucene::DeleteByTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key)
{
    if (const HRESULT hr = EnsureReader(); hr != S_OK)
        return hr;
    std::wstring field;
    std::wstring text;
    if (!m_converter || m_converter->FieldToText(termKind, ToResultValue(key), field, text) != S_OK)
        return E_FAIL;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::DeleteByTerm", [&]() -> HRESULT {
        lucene::index::Term* term = _CLNEW lucene::index::Term(field.c_str(), text.c_str());
        int32_t count = 0;
        try {
            count = m_reader->deleteDocuments(term);
        } catch (...) {
            _CLDECDELETE(term);
            throw;
        }
        _CLDECDELETE(term);
        return count < 1 ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK;
    });
}

HRESULT CIdxEngineLucene::AddField(const SDocFieldInfo& info, const VARIANT& value, lucene::document::Document& document,
                                   std::size_t& textBytes, std::vector<CFieldValueStream*>* streams)
{
    HRESULT hr = S_OK;
    Field* field = MakeCLField(info, value, hr);
    if (FAILED(hr))
        return hr;
    if (!field)
        return S_FALSE;
    if (const TCHAR* text = field->stringValue())
        textBytes += std::wcslen(text) * sizeof(TCHAR);
    else if (auto* stream = dynamic_cast<CFieldValueStream*>(field->readerValue()); stream && streams)
        streams->push_back(stream);
    document.add(*field);
    std::wstring name;
    if (IsNameField(info.name) && value.vt != VT_UNKNOWN && ValueAsText(value, name)) {
        for (const std::wstring& tail : NameTails(name))
            document.add(*_CLNEW Field(kNameTailsField, tail.c_str(), kTermNotStored));
        // Only ever matched, never scored: no norms.
        auto* reversed = _CLNEW Field(kNameReversedField, ReversedNameText(name).c_str(), kTermNotStored);
        reversed->setOmitNorms(true);
        document.add(*reversed);
    }
    return S_OK;
}

HRESULT CIdxEngineLucene::BuildDocument(CDocReaderI& source, lucene::document::Document& document,
                                        std::size_t& textBytes, std::vector<CFieldValueStream*>& streams)
{
    textBytes = 0;
    streams.clear();
    bool added = false;
    const std::size_t count = source.GetFieldCount();
    for (std::size_t i = 0; i < count; ++i) {
        const SDocFieldInfo* info = source.GetFieldInfo(i);
        if (!info)
            return E_FAIL;
        VARIANT value;
        const HRESULT read = source.GetFieldValue(i, value);
        if (FAILED(read))
            throw CVQError(read, L"A field value of the document could not be read.");
        const HRESULT hr = AddField(*info, value, document, textBytes, &streams);
        if (FAILED(hr))
            return hr;
        added = added || hr == S_OK;
    }
    if (added)
        document.add(*_CLNEW Field(kDocFormatField, kDocFormat, kTermNotStored));
    return added ? S_OK : S_FALSE;
}

HRESULT CIdxEngineLucene::ReadPlainValues(CDocReaderI& source, std::vector<SFieldValue>& values, std::size_t& textBytes)
{
    values.clear();
    textBytes = 0;
    const std::size_t count = source.GetFieldCount();
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SDocFieldInfo* info = source.GetFieldInfo(i);
        if (!info)
            return E_FAIL;
        VARIANT value;
        if (FAILED(source.GetFieldValue(i, value)))
            return E_FAIL;
        if (value.vt == VT_UNKNOWN)
            return S_FALSE;
        if (value.vt == VT_NULL)
            continue;
        // What MakeCLField makes a field of: a text or a number of the kinds it knows.
        std::size_t length = 0;
        switch (value.vt) {
        case VT_BSTR:
            length = value.bstrVal.size();
            break;
        case VT_UI2:
        case VT_UI4:
        case VT_I8:
        case VT_UI8:
            length = 20;
            break;
        default:
            return E_FAIL;
        }
        switch (info->kind) {
        case FIELD_STORED:
        case FIELD_TERM_LOWER:
        case FIELD_TERM_STORED:
        case FIELD_TEXT:
        case FIELD_TEXT_OR_STREAM:
            break;
        default:
            return E_FAIL;
        }
        textBytes += length * sizeof(TCHAR);
        values.push_back(SFieldValue{*info, std::move(value)});
    }
    return values.empty() ? E_FAIL : S_OK;
}

HRESULT CIdxEngineLucene::AddDocument(const CDocReaderPtr& source)
{
    if (!source)
        return E_INVALIDARG;
    if (m_storageWorkWaiting.load(std::memory_order_acquire)) {
        std::unique_lock guard(m_queueLock);
        ServeStorageWork(guard);
    }
    if (const HRESULT hr = EnsureWriter(); hr != S_OK)
        return hr;
    {
        SQueuedDocument plain;
        std::size_t textBytes = 0;
        const HRESULT read = ReadPlainValues(*source, plain.values, textBytes);
        if (read == S_OK)
            return Queue(std::move(plain), textBytes, 0);
        if (FAILED(read))
            return read;
    }
    auto document = std::make_unique<lucene::document::Document>();
    std::size_t textBytes = 0;
    std::vector<CFieldValueStream*> streams;
    const HRESULT built = CallCLucene(L"RKIdx::CIdxEngineLucene::AddDocument", [&]() -> HRESULT {
        try {
            return BuildDocument(*source, *document, textBytes, streams) == S_OK ? S_OK : E_FAIL;
        } catch (const CVQError&) {
            return E_FAIL;
        }
    });
    if (FAILED(built))
        return built;
    // Streams are read here, on the caller's thread, whose objects serve them. A document
    // whose streams end within the bound goes to the worker with its text; a longer one
    // goes with the rest of its text moved to a temporary file, which the worker reads.
    // Without such a file, it is read on while the library inverts it, here. (A limited
    // field length stops reading a stream where the library stops: only the library may
    // read those.)
    bool whole = streams.empty() || m_maxFieldLength == kUnlimitedFieldLength;
    std::size_t characters = 0;
    std::size_t heldBytes = 0;
    std::size_t longFrom = streams.size();
    for (std::size_t i = 0; i < streams.size() && whole; ++i) {
        CFieldValueStream* stream = streams[i];
        const HRESULT read =
            stream->ReadAhead(m_readAheadCharacters - std::min(characters, m_readAheadCharacters), m_readScratch);
        if (FAILED(read))
            return read; // nothing of the document is indexed
        whole = read == S_OK;
        characters += stream->HeldCharacters();
        if (!whole)
            longFrom = i;
    }
    if (!whole && m_maxFieldLength == kUnlimitedFieldLength) {
        std::uint64_t spilled = 0;
        for (std::size_t i = longFrom; i < streams.size(); ++i) {
            CFieldValueStream* stream = streams[i];
            if (FAILED(stream->SpillRest())) {
                if (FAILED(stream->Failure()))
                    return stream->Failure(); // nothing of the document is indexed
                break; // no temporary file: inverted here
            }
            spilled += stream->SpilledCharacters();
            whole = i + 1 == streams.size();
        }
        if (whole) {
            // What was held of the long streams is in their files now.
            characters = 0;
            for (std::size_t i = 0; i < longFrom; ++i)
                characters += streams[i]->HeldCharacters();
            characters += static_cast<std::size_t>(spilled);
            for (CFieldValueStream* stream : streams)
                heldBytes += stream->HeldBytes();
            return Queue(SQueuedDocument{std::move(document), {}}, textBytes + characters * sizeof(TCHAR), heldBytes,
                         static_cast<std::size_t>(spilled) * sizeof(TCHAR));
        }
    }
    for (CFieldValueStream* stream : streams)
        heldBytes += stream->HeldBytes();
    // A streamed text fills the library's buffer as any other: it counts toward the flush.
    if (whole)
        return Queue(SQueuedDocument{std::move(document), {}}, textBytes + characters * sizeof(TCHAR), heldBytes);
    if (const HRESULT queued = FinishQueued(); FAILED(queued))
        return queued;
    const HRESULT added = CallCLucene(L"RKIdx::CIdxEngineLucene::AddDocument", [&]() -> HRESULT {
        m_writer->addDocument(document.get());
        return S_OK;
    });
    // A stream that failed tells why in its reader's words.
    for (CFieldValueStream* stream : streams) {
        if (FAILED(added) && FAILED(stream->Failure()))
            return stream->Failure();
    }
    if (FAILED(added))
        return added;
    for (CFieldValueStream* stream : streams)
        textBytes += static_cast<std::size_t>(stream->position()) * sizeof(TCHAR);
    return CountUnflushed(textBytes);
}

} // namespace RKIdx
