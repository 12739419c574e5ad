#pragma once
// The writing side of one index: analyzer, directory, writer and reader over one storage.
// Writer and reader open lazily and never together. Every library error comes back as an
// HRESULT (IdxCodes.h).
//
// A document's values are read on the caller's thread and inverted by the library on a
// worker thread of the engine while the caller goes on (a scan adds one per item): a
// document of plain values is checked there and made into the library's document on the
// inverting worker, which also frees it; one with a streamed value is made on the caller's
// thread.
// One worker starts with the first documents and inverts them, in the order queued; while
// the caller has to wait for room in the queue with every worker busy, another starts, up
// to a few (SetMaxWorkers), which analyses the queued batches ahead of it (breaks their
// texts into terms, most of the work), leaving the inverting worker only to add the terms.
// The library's writer does not invert on several threads at once here: its lock is not
// kept across a wait on its condition, and the first wait of one thread for another
// leaves the lock held for good.
// The library's own flushes are off: once the documents added pass a bound, the caller
// queues a flush after them, which the inverting worker makes in its turn, with the merges
// of segments the flush calls for; a writer that flushed so closes without merging (the next
// flush merges what it left), one that never did merges at its close. A worker never reaches
// the storage itself: the directory makes a storage file only when its output closes, and
// what a flush does to the storage (listing, opening, making, deleting and renaming files)
// goes through the directory's gate to the caller's thread, which runs it within its next
// call of the engine (at the latest when it waits for the workers). Nor does a worker
// reach the caller's objects: a value read from a stream (a file's text, which the
// caller's storage or extractor serves) is read ahead on the caller's thread into the
// document, up to a bound per document and a bound on what the queue holds; a longer value
// is moved to a temporary file there, which a worker reads (only when no such file can be
// made is it read while the library inverts it, on the caller's thread, after the queue).
// Every other call first waits until the workers have inverted and flushed everything queued; a
// failure of a queued document or flush is answered by the next call that waits or hands
// documents over.

#include "fulltext/engine/CDocReaderI.h"
#include "fulltext/engine/SIndexOpenInfo.h"
#include "fulltext/query/CQueryI.h"
#include "fulltext/store/internal/CCLDirectoryImpl.h"

#include <CLucene.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace RKIdx {

class CFieldValueStream;
class CTokenReplay;

class CIdxEngineLucene {
public:
    CIdxEngineLucene();
    ~CIdxEngineLucene();
    CIdxEngineLucene(const CIdxEngineLucene&) = delete;
    CIdxEngineLucene& operator=(const CIdxEngineLucene&) = delete;

    // E_FAIL when already open. sums (may be null: no checksums) vouch for the index's
    // files: the engine reads nothing they call damaged (IDX_E_DAMAGED) and stores them
    // with every flush.
    HRESULT Open(const SIndexOpenInfo& info, CIndexFileSumsPtr sums = nullptr);
    HRESULT Close();
    // Closes reader and writer; the next writer checks again whether an index exists.
    HRESULT ReleaseReaderWriter();
    HRESULT Optimize();
    // S_OK when the index reads; 0x808C0066 when never written; a damaged index fails
    // (IDX_E_DAMAGED when a file does not match its checksum, or an index without them
    // does not read through in a child process).
    HRESULT Check();
    // HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when no document carried the key.
    HRESULT DeleteByTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key);
    // E_FAIL for a document without fields or with a field it cannot make; the value
    // reader's failure when a stream fails (nothing of the document is then found).
    HRESULT AddDocument(const CDocReaderPtr& document);

    // Runs the storage work this engine's workers wait for, if any (a mere look when there is
    // none). The caller's thread calls it between its calls of this engine too: a worker that
    // flushes then waits no longer than the caller's next call of any engine.
    void ServeWaitingStorageWork();
    // Run as the caller's thread begins to wait for this engine's workers and every
    // millisecond while it waits: the storage work other engines' workers wait for, which would
    // otherwise wait until this wait ends. Called on the caller's thread; empty: none.
    void SetServeOthers(std::function<void()> serve) { m_serveOthers = std::move(serve); }

    bool IsOpen() const { return m_analyzer != nullptr; }
    // Reads the segment files the searcher of the same index keeps from what it keeps, and
    // keeps those it reads there too (CCLDirectoryImpl::ShareKeptInputs): the index's
    // bytes are then held once while the writer works, not once more for its reader.
    void ShareKeptFiles(const CCLDirectoryImpl& searcherDirectory)
    {
        if (m_directory)
            m_directory->ShareKeptInputs(searcherDirectory);
    }

    // The bounds of the documents added since the last flush: a flush is queued when either
    // is passed.
    void SetFlushBounds(std::size_t documents, std::size_t textBytes);
    // The characters of a document's streams read ahead at the most (a longer document's
    // text goes to a temporary file), and the memory those of the queued documents take
    // at the most (the caller waits beyond that).
    void SetReadAheadBounds(std::size_t documentCharacters, std::size_t queuedBytes);
    // The workers that may invert documents at once (at least one); a few by default, fewer
    // on a machine of few processors. Takes effect for workers started after it.
    void SetMaxWorkers(std::size_t count);
    // The workers started so far (tests).
    std::size_t WorkerCount();

private:
    // Waits until the workers have inverted every queued document; the first failure of
    // one since the last wait (S_OK when none).
    HRESULT FinishQueued();
    void StopWorkers();
    // inverter: the worker that inverts; the others analyse only.
    void Work(bool inverter);
    // Starts a worker; the lock is held.
    void StartWorker();
    // Hands a built document to the workers (started on first use), waiting while the
    // queue is full; queues a flush when the bounds are passed. heldBytes: the memory of the
    // text read ahead into it; spilledBytes: its text in temporary files.
    struct SQueuedDocument;
    HRESULT Queue(SQueuedDocument document, std::size_t textBytes, std::size_t heldBytes, std::size_t spilledBytes = 0);
    // Counts a document added (textBytes: its texts, streamed ones included) and queues a
    // flush for the workers once the bounds are passed.
    HRESULT CountUnflushed(std::size_t textBytes);
    // The first failure of the workers since the last one answered (S_OK when none).
    HRESULT TakeQueuedFailure();
    // The directory's storage work: run here, unless a worker asks, whose work waits
    // until the caller's thread runs it (ServeStorageWork).
    void RunStorageWork(const std::function<void()>& work);
    // Runs the storage work the workers wait for, if any; the lock is held on entry and exit.
    void ServeStorageWork(std::unique_lock<std::mutex>& guard);
    // Waits on the queue's condition until done() holds, running the workers' storage work
    // meanwhile; the lock is held.
    template <typename Done>
    void WaitServing(std::unique_lock<std::mutex>& guard, Done done);

    HRESULT OpenWriter();
    HRESULT OpenReader();
    // S_OK when the sums let the library read the index (an unknown index is read through
    // first); a failure of the library on a damaged file becomes IDX_E_DAMAGED.
    HRESULT Trusted() const;
    HRESULT DamageOr(HRESULT hr) const;
    // The writer (reader) open, opening it when needed; S_OK, or why it is not
    // (0x808C0066 for a reader of an index never written).
    HRESULT EnsureWriter();
    HRESULT EnsureReader();
    HRESULT CloseReaderWriter();
    // Writer and reader never stay open together: closes both when the other one is open
    // (a failure throws CVQError).
    void CloseBeforeSwitch(bool otherOpen);
    // textBytes: the size of the texts added; streams: the values read from a stream.
    HRESULT BuildDocument(CDocReaderI& source, lucene::document::Document& document, std::size_t& textBytes,
                          std::vector<CFieldValueStream*>& streams);
    // One field's library fields added to the document (none for a null value): S_OK, S_FALSE
    // for a null value, or why the field cannot be made.
    // tokens: the terms of the value analysed ahead, which the field takes.
    static HRESULT AddField(const SDocFieldInfo& info, const VARIANT& value, lucene::document::Document& document,
                            std::size_t& textBytes, std::vector<CFieldValueStream*>* streams,
                            std::unique_ptr<CTokenReplay>* tokens = nullptr);

    std::unique_ptr<lucene::index::IndexWriter> m_writer;
    std::unique_ptr<lucene::index::IndexReader> m_reader;
    std::unique_ptr<lucene::analysis::Analyzer> m_analyzer;
    CCLDirectoryPtr m_directory;
    CIndexFileSumsPtr m_sums;
    std::shared_ptr<CCLSearchResFieldsConvI> m_converter;
    bool m_create = false;
    bool m_checkCreate = true;
    bool m_useCompoundFile = false;
    std::int32_t m_maxFieldLength = 0x7FFFFFFF;

    // A field's description and value, read from the document's reader.
    struct SFieldValue {
        SDocFieldInfo info;
        VARIANT value;
    };
    // A document waiting for a worker: made already (it holds a streamed text), or its
    // checked values, which the worker makes into the library's document; or, flush set, the
    // writer's flush of the documents before it.
    struct SQueuedDocument {
        std::unique_ptr<lucene::document::Document> made;
        std::vector<SFieldValue> values;
        bool flush = false;
        // The terms of its values analysed ahead (by value; none for a value not tokenized).
        std::vector<std::unique_ptr<CTokenReplay>> tokens{};
        HRESULT failure = S_OK; // of its analysis: it is not added
    };
    // The values of a document without streamed values, checked as the library's fields
    // will be made of them: S_OK; S_FALSE when a value is streamed (the document is made
    // here); E_FAIL for a value that cannot be read or made into a field, or no value.
    static HRESULT ReadPlainValues(CDocReaderI& source, std::vector<SFieldValue>& values, std::size_t& textBytes);
    using DocumentBatch = std::vector<SQueuedDocument>;
    // Documents a worker takes at once, with the memory of the text read ahead into them
    // and of their text in temporary files; or, flush set, one flush.
    struct SQueuedBatch {
        DocumentBatch documents;
        std::size_t heldBytes = 0;
        std::size_t spilledBytes = 0;
        bool flush = false;
        bool taken = false;    // a worker analyses it (or it needs no analysis)
        bool analysed = false; // ready to be inverted
    };
    // Breaks the texts of the documents into terms ahead of the writer; a document that fails
    // keeps its failure.
    void AnalyseBatch(DocumentBatch& documents);
    // Hands the documents gathered on the caller's thread to the workers.
    void HandOverBatch();

    // Documents go over in batches: a wake-up of another thread per document would cost
    // more than inverting it.
    DocumentBatch m_batch; // the caller's thread only
    std::size_t m_batchHeldBytes = 0; // read ahead into the batch; the caller's thread only
    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<SQueuedBatch> m_queue;
    std::size_t m_queuedDocuments = 0;
    std::size_t m_queueHeldBytes = 0;     // read ahead into the queue
    std::size_t m_invertingHeldBytes = 0; // read ahead into the documents the workers hold
    // The same for the text moved to temporary files.
    std::size_t m_batchSpilledBytes = 0; // the caller's thread only
    std::size_t m_queueSpilledBytes = 0;
    std::size_t m_invertingSpilledBytes = 0;
    // Inverted documents, freed on the caller's thread that made them (a block freed on
    // another thread costs the allocator far more).
    DocumentBatch m_done;
    std::size_t m_busyWorkers = 0;    // holding a batch
    std::size_t m_waitingWorkers = 0; // waiting for one
    std::size_t m_analysedQueued = 0; // batches analysed, not yet inverted
    bool m_inverting = false;         // the inverting worker holds a batch
    bool m_callerWaiting = false;
    bool m_stopping = false;
    HRESULT m_queuedFailure = S_OK; // the first failure since the last wait
    // The storage work the workers wait for the caller's thread to run (see the top).
    struct SStorageWork {
        const std::function<void()>* work = nullptr;
        std::exception_ptr failure;
        bool done = false;
    };
    std::vector<SStorageWork*> m_storageWork;
    std::atomic<bool> m_storageWorkWaiting{false};
    std::function<void()> m_serveOthers; // the caller's thread only
    std::vector<std::thread::id> m_workerIds;
    std::size_t m_workersDone = 0;
    std::vector<std::thread> m_workers;
    std::size_t m_maxWorkers = 0; // 0: the default
    std::size_t m_unflushedDocuments = 0; // the caller's thread only
    // The open writer was given a flush (and with it the merges it calls for): it closes
    // without merging. The caller's thread only.
    bool m_writerFlushed = false;
    std::size_t m_unflushedBytes = 0;
    std::size_t m_flushDocuments = 20000;
    std::size_t m_flushBytes = 16u << 20;
    std::size_t m_readAheadCharacters = 2u << 20;
    std::size_t m_readAheadQueuedBytes = 64u << 20;
    // The buffer streams are read ahead into (CFieldValueStream::ReadAhead). The caller's
    // thread only.
    std::vector<TCHAR> m_readScratch;
};

// The library field made from a descriptor and a value (the field-kind table); null with
// hr set when the kind or the value type is not allowed; null with S_OK for VT_NULL.
lucene::document::Field* MakeCLField(const SDocFieldInfo& info, const VARIANT& value, HRESULT& hr);

} // namespace RKIdx
