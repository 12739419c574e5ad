#include "fulltext/engine/internal/CIdxEngineLucene.h"

#include "core/errors/VQError.h"
#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "fulltext/engine/internal/CFieldValueStream.h"
#include "fulltext/errors/IdxCodes.h"
#include "fulltext/errors/internal/CLuceneCalls.h"
#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <optional>
#include <utility>

using lucene::document::Field;

namespace RKIdx {

namespace {

constexpr std::int32_t kUnlimitedFieldLength = 0x7FFFFFFF;
// Documents gathered before they go to the worker, and waiting for it at the most (the
// caller waits beyond that). A scan adds a document of names for each item, tens of
// thousands a second: the queue holds what comes while the worker flushes and merges.
constexpr std::size_t kBatchSize = 256;
constexpr std::size_t kMaxQueued = 16384;
// A batch holding this much text read ahead (or half the queue's bound) goes over at once:
// the worker has enough to do.
constexpr std::size_t kBatchHeldBytes = 1u << 20;
// The text of long documents waiting in temporary files at the most (the caller waits beyond
// that); a batch with such a document goes over at once.
constexpr std::size_t kMaxSpilledBytes = std::size_t{1} << 30;
// The library's buffer then holds the documents until the caller's thread flushes.
constexpr int32_t kNoAutoFlushDocuments = 0x3FFFFFFF;
// The workers of an engine at the most: one inverting, the others analysing ahead of it,
// which more than a few cannot keep busy. Half the processors the process may use at the
// most, for the caller and the other engines.
constexpr std::size_t kMostWorkers = 3;

std::size_t DefaultMaxWorkers()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    const std::size_t processors = ::sched_getaffinity(0, sizeof set, &set) == 0
                                       ? static_cast<std::size_t>(CPU_COUNT(&set))
                                       : static_cast<std::size_t>(std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(processors / 2, 1, kMostWorkers);
}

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

} // namespace

// The terms of a text as the analyzer gave them, handed to the writer again.
class CTokenReplay : public lucene::analysis::TokenStream {
public:
    void Add(lucene::analysis::Token& token)
    {
        const std::size_t length = token.termLength();
        m_tokens.push_back(SToken{m_chars.size(), length, token.startOffset(), token.endOffset(),
                                  token.getPositionIncrement()});
        m_chars.insert(m_chars.end(), token.termBuffer(), token.termBuffer() + length);
    }
    lucene::analysis::Token* next(lucene::analysis::Token* token) override
    {
        if (m_next == m_tokens.size())
            return nullptr;
        const SToken& t = m_tokens[m_next++];
        token->clear();
        token->setText(m_chars.data() + t.start, static_cast<int32_t>(t.length));
        token->setStartOffset(t.startOffset);
        token->setEndOffset(t.endOffset);
        token->setPositionIncrement(t.increment);
        return token;
    }
    void close() override {}
    void reset() override { m_next = 0; }

private:
    struct SToken {
        std::size_t start;
        std::size_t length;
        int32_t startOffset;
        int32_t endOffset;
        int32_t increment;
    };
    std::vector<TCHAR> m_chars;
    std::vector<SToken> m_tokens;
    std::size_t m_next = 0;
};

namespace {

// The terms the analyzer makes of a text.
std::unique_ptr<CTokenReplay> AnalyseText(lucene::analysis::Analyzer& analyzer, const TCHAR* field,
                                          lucene::util::Reader* reader)
{
    std::unique_ptr<lucene::analysis::TokenStream> stream(analyzer.tokenStream(field, reader));
    auto tokens = std::make_unique<CTokenReplay>();
    lucene::analysis::Token token;
    for (lucene::analysis::Token* next; (next = stream->next(&token)) != nullptr;)
        tokens->Add(*next);
    stream->close();
    return tokens;
}

// The text a field of the kind is tokenized from (a name field's broken into its words):
// false for a kind whose field is not tokenized.
bool TokenizedText(const SDocFieldInfo& info, std::wstring& text)
{
    switch (info.kind) {
    case FIELD_TERM_LOWER:
        // Items give their name as one term, but queries of a name field look for its
        // words: the name is indexed by its words, or a typed file name would find nothing.
        if (!IsNameField(info.name))
            return false;
        text = BreakNameText(std::move(text));
        return true;
    case FIELD_TEXT:
        if (IsNameField(info.name))
            text = BreakNameText(std::move(text));
        return true;
    case FIELD_TEXT_OR_STREAM:
        return true;
    default:
        return false;
    }
}

// A tokenized field whose text a worker may break into terms ahead of the writer
// (Analyse): the writer then takes those terms instead of asking the analyzer, and stores
// the text as any field. Not analysed, it is any field.
class CAnalysedField : public Field {
public:
    using Field::Field;

    void Analyse(lucene::analysis::Analyzer& analyzer)
    {
        std::optional<lucene::util::StringReader> text;
        lucene::util::Reader* reader = readerValue();
        if (!reader) {
            const TCHAR* value = stringValue();
            text.emplace(value, static_cast<int32_t>(std::wcslen(value)), false);
            reader = &*text;
        }
        m_tokens = AnalyseText(analyzer, name(), reader);
    }
    void SetTokens(std::unique_ptr<CTokenReplay> tokens) { m_tokens = std::move(tokens); }
    lucene::analysis::TokenStream* tokenStreamValue() override
    {
        return m_tokens ? m_tokens.get() : Field::tokenStreamValue();
    }

private:
    std::unique_ptr<CTokenReplay> m_tokens;
};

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
        return _CLNEW CAnalysedField(info.name.c_str(), _CLNEW CFieldValueStream(std::move(reader)),
                                     kTextNotStored);
    }
    std::wstring text;
    if (!ValueAsText(value, text)) {
        hr = E_FAIL;
        return nullptr;
    }
    if (TokenizedText(info, text))
        return _CLNEW CAnalysedField(info.name.c_str(), text.c_str(),
                                     info.kind == FIELD_TEXT_OR_STREAM ? kTextStored : kTextNotStored);
    switch (info.kind) {
    case FIELD_STORED:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kStoredOnly);
    case FIELD_TERM_LOWER:
        return _CLNEW Field(info.name.c_str(), ToLower(text).c_str(), kTermNotStored);
    case FIELD_TERM_STORED:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTermStored);
    default:
        hr = E_FAIL;
        return nullptr;
    }
}

CIdxEngineLucene::CIdxEngineLucene() = default;

CIdxEngineLucene::~CIdxEngineLucene()
{
    if (IsOpen())
        Close();
    StopWorkers();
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

void CIdxEngineLucene::SetMaxWorkers(std::size_t count)
{
    const std::lock_guard guard(m_queueLock);
    m_maxWorkers = std::max<std::size_t>(1, count);
}

std::size_t CIdxEngineLucene::WorkerCount()
{
    const std::lock_guard guard(m_queueLock);
    return m_workers.size();
}

void CIdxEngineLucene::StartWorker()
{
    // The first inverts, the others analyse ahead of it.
    const bool inverter = m_workers.empty();
    m_workers.emplace_back([this, inverter] { Work(inverter); });
    // Known before it takes anything: it needs the lock held here.
    m_workerIds.push_back(m_workers.back().get_id());
}

void CIdxEngineLucene::StopWorkers()
{
    {
        std::unique_lock guard(m_queueLock);
        m_stopping = true;
        m_queueChanged.notify_all();
        // A flush still queued asks for its storage work here.
        WaitServing(guard, [&] { return m_workersDone == m_workers.size(); });
    }
    for (std::thread& worker : m_workers)
        worker.join();
    m_workers.clear();
    m_workerIds.clear();
    m_workersDone = 0;
    m_queue.clear();
    m_queuedDocuments = 0;
    m_analysedQueued = 0;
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

void CIdxEngineLucene::AnalyseBatch(DocumentBatch& documents)
{
    // Only the texts are analysed here: the library's fields are made and freed on one
    // thread (each takes a lock of the library's, which threads would contend for).
    for (SQueuedDocument& document : documents) {
        if (document.flush)
            continue;
        try {
            document.failure = CallCLucene(L"RKIdx::CIdxEngineLucene::AddDocument", [&]() -> HRESULT {
                if (document.made) {
                    for (Field* field : *document.made->getFields()) {
                        if (auto* analysed = dynamic_cast<CAnalysedField*>(field))
                            analysed->Analyse(*m_analyzer);
                    }
                    return S_OK;
                }
                document.tokens.resize(document.values.size());
                std::wstring text;
                for (std::size_t i = 0; i < document.values.size(); ++i) {
                    const SFieldValue& field = document.values[i];
                    if (!ValueAsText(field.value, text) || !TokenizedText(field.info, text))
                        continue;
                    lucene::util::StringReader reader(text.c_str(), static_cast<int32_t>(text.size()), false);
                    document.tokens[i] = AnalyseText(*m_analyzer, field.info.name.c_str(), &reader);
                }
                return S_OK;
            });
        } catch (...) {
            // Nothing may leave a worker: the failure goes to the caller's next wait.
            document.failure = E_FAIL;
        }
    }
}

void CIdxEngineLucene::Work(bool inverter)
{
    std::unique_lock guard(m_queueLock);
    for (;;) {
        // The inverter inverts the queue's first batch once it is analysed, and analyses it
        // itself when no other worker has taken it; the others analyse the first batches no
        // worker has taken, a few ahead of the inverter at the most.
        SQueuedBatch* analyse = nullptr;
        bool invert = false;
        const auto next = [&] {
            analyse = nullptr;
            invert = inverter && !m_queue.empty() && m_queue.front().analysed;
            if (invert)
                return true;
            if (inverter) {
                if (!m_queue.empty() && !m_queue.front().taken)
                    analyse = &m_queue.front();
            } else if (m_analysedQueued < m_workers.size()) {
                const auto first = std::find_if(m_queue.begin(), m_queue.end(), [](const SQueuedBatch& b) { return !b.taken; });
                if (first != m_queue.end())
                    analyse = &*first;
            }
            return analyse != nullptr;
        };
        ++m_waitingWorkers;
        m_queueChanged.wait(guard, [&] { return next() || (m_stopping && (!inverter || m_queue.empty())); });
        --m_waitingWorkers;
        if (!invert && !analyse) {
            ++m_workersDone; // stopping, nothing left
            m_queueChanged.notify_all();
            return;
        }
        ++m_busyWorkers;
        if (analyse) {
            // The batch stays first in the queue until it is inverted (a reference into the
            // queue stays valid while others are added after it).
            analyse->taken = true;
            guard.unlock();
            AnalyseBatch(analyse->documents);
            guard.lock();
            analyse->analysed = true;
            ++m_analysedQueued;
            --m_busyWorkers;
            if (m_waitingWorkers > 0 || m_callerWaiting)
                m_queueChanged.notify_all();
            continue;
        }
        SQueuedBatch batch = std::move(m_queue.front());
        m_queue.pop_front();
        if (!batch.flush)
            --m_analysedQueued;
        m_queuedDocuments -= batch.documents.size();
        m_queueHeldBytes -= batch.heldBytes;
        m_invertingHeldBytes += batch.heldBytes;
        m_queueSpilledBytes -= batch.spilledBytes;
        m_invertingSpilledBytes += batch.spilledBytes;
        m_inverting = true;
        // Room in the queue, and for analysing another batch ahead.
        const bool wake = m_callerWaiting || m_waitingWorkers > 0;
        guard.unlock();
        if (wake)
            m_queueChanged.notify_all();
        DocumentBatch& documents = batch.documents;
        HRESULT failure = S_OK;
        for (auto& document : documents) {
            HRESULT hr = document.failure;
            if (SUCCEEDED(hr)) {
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
                        // Made, inverted and freed here, with the terms analysed ahead; the
                        // values go back to be freed where they were read.
                        lucene::document::Document made;
                        std::size_t textBytes = 0;
                        for (std::size_t i = 0; i < document.values.size(); ++i) {
                            const SFieldValue& field = document.values[i];
                            if (FAILED(AddField(field.info, field.value, made, textBytes, nullptr,
                                                i < document.tokens.size() ? &document.tokens[i] : nullptr)))
                                return E_FAIL; // checked when read: not reached
                        }
                        made.add(*_CLNEW Field(kDocFormatField, kDocFormat, kTermNotStored));
                        m_writer->addDocument(&made);
                        return S_OK;
                    });
                } catch (...) {
                    // Nothing may leave a worker: the failure goes to the caller's next wait.
                    hr = E_FAIL;
                }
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
        --m_busyWorkers;
        m_invertingHeldBytes -= batch.heldBytes;
        m_invertingSpilledBytes -= batch.spilledBytes;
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
        if (m_workers.empty())
            StartWorker();
        const auto room = [&] {
            const std::size_t held = m_queueHeldBytes + m_invertingHeldBytes;
            const std::size_t spilled = m_queueSpilledBytes + m_invertingSpilledBytes;
            return m_queuedDocuments < kMaxQueued && (held == 0 || held + m_batchHeldBytes <= m_readAheadQueuedBytes) &&
                   (spilled == 0 || spilled + m_batchSpilledBytes <= kMaxSpilledBytes);
        };
        // The caller would wait for workers that are all busy: inverting is what holds the
        // caller up, and another worker takes the next batch.
        if (!room() && m_busyWorkers == m_workers.size() &&
            m_workers.size() < (m_maxWorkers ? m_maxWorkers : DefaultMaxWorkers()))
            StartWorker();
        m_callerWaiting = true;
        WaitServing(guard, room);
        m_callerWaiting = false;
        // A flush goes alone: it needs no analysis.
        SQueuedBatch documents;
        documents.heldBytes = std::exchange(m_batchHeldBytes, 0);
        documents.spilledBytes = std::exchange(m_batchSpilledBytes, 0);
        m_queueHeldBytes += documents.heldBytes;
        m_queueSpilledBytes += documents.spilledBytes;
        m_queuedDocuments += m_batch.size();
        const auto push = [&] {
            if (documents.documents.empty() && documents.heldBytes == 0 && documents.spilledBytes == 0)
                return;
            m_queue.push_back(std::move(documents));
            documents = SQueuedBatch{};
        };
        if (std::none_of(m_batch.begin(), m_batch.end(), [](const SQueuedDocument& d) { return d.flush; })) {
            documents.documents.swap(m_batch);
        } else {
            for (auto& document : m_batch) {
                if (document.flush) {
                    push();
                    SQueuedBatch flush;
                    flush.flush = true;
                    flush.taken = true;
                    flush.analysed = true;
                    flush.documents.push_back(std::move(document));
                    m_queue.push_back(std::move(flush));
                } else {
                    documents.documents.push_back(std::move(document));
                }
            }
            m_batch.clear();
        }
        push();
        wake = m_waitingWorkers > 0;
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
    if (std::find(m_workerIds.begin(), m_workerIds.end(), std::this_thread::get_id()) == m_workerIds.end()) {
        guard.unlock();
        work();
        return;
    }
    SStorageWork request{&work, nullptr, false};
    m_storageWork.push_back(&request);
    m_storageWorkWaiting.store(true, std::memory_order_release);
    m_queueChanged.notify_all();
    m_queueChanged.wait(guard, [&] { return request.done; });
    guard.unlock();
    if (request.failure)
        std::rethrow_exception(request.failure);
}

void CIdxEngineLucene::ServeStorageWork(std::unique_lock<std::mutex>& guard)
{
    while (!m_storageWork.empty()) {
        SStorageWork* request = m_storageWork.front();
        m_storageWork.erase(m_storageWork.begin());
        if (m_storageWork.empty())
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
}

void CIdxEngineLucene::ServeWaitingStorageWork()
{
    if (!m_storageWorkWaiting.load(std::memory_order_acquire))
        return;
    std::unique_lock guard(m_queueLock);
    ServeStorageWork(guard);
}

template <typename Done>
void CIdxEngineLucene::WaitServing(std::unique_lock<std::mutex>& guard, Done done)
{
    const auto ready = [&] { return !m_storageWork.empty() || done(); };
    for (;;) {
        if (!m_serveOthers) {
            m_queueChanged.wait(guard, ready);
        } else if (!ready()) {
            // Another engine's worker cannot wake this wait: it is looked after before it
            // and in turns.
            do {
                guard.unlock();
                m_serveOthers();
                guard.lock();
            } while (!m_queueChanged.wait_for(guard, std::chrono::milliseconds(1), ready));
        }
        if (m_storageWork.empty())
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
                                   std::size_t& textBytes, std::vector<CFieldValueStream*>* streams,
                                   std::unique_ptr<CTokenReplay>* tokens)
{
    HRESULT hr = S_OK;
    Field* field = MakeCLField(info, value, hr);
    if (FAILED(hr))
        return hr;
    if (!field)
        return S_FALSE;
    if (tokens && *tokens) {
        if (auto* analysed = dynamic_cast<CAnalysedField*>(field))
            analysed->SetTokens(std::move(*tokens));
    }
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
    ServeWaitingStorageWork();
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
