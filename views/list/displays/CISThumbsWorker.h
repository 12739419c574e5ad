#pragma once
// The walk of the thumbnail display: a thread that reads the stored picture of each item of
// a snapshot of ids, in order, and decodes it fitted into a cell. It makes no pixmap and
// touches no row source: the GUI thread takes the results (TakeCells) and makes the cells.
// It stops at the next item when the operation-broken event fires with kOperationId (a
// reload or detach of any thumbnail display, the status bar's cancel) or when it is
// destroyed, which joins it.

#include "core/uicontext/CVQUICntxI.h"
#include "platform/win/WinTypes.h"
#include "services/commands/breakers/CVQWndBreaker.h"

#include <QImage>

#include <atomic>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace QBUI {

// Reads the bytes of an item's stored picture; false when it has none. Runs on the worker.
using ThumbsPictureFn = std::function<bool(ULONGLONG itemId, std::vector<BYTE>& bytes)>;

// One walked item: its fitted picture, null when the item shows its icon.
struct SThumbsCell {
    ULONGLONG itemId = 0;
    QImage picture;
};

class CISThumbsWorker {
public:
    static constexpr DWORD kOperationId = 1;

    // Starts at once. pictures may be empty (every item shows its icon); the context's
    // progress indicator, when it has one, runs from 1 to the number of ids.
    CISThumbsWorker(std::vector<ULONGLONG> ids, ThumbsPictureFn pictures, CVQUICntxPtr context);
    // Asks the walk to stop and waits for it.
    ~CISThumbsWorker();
    CISThumbsWorker(const CISThumbsWorker&) = delete;
    CISThumbsWorker& operator=(const CISThumbsWorker&) = delete;

    // Polled without waiting.
    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    void Join();
    // The items walked since the last call, in order.
    std::vector<SThumbsCell> TakeCells();
    // S_OK once every id was walked; E_FAIL for a walk that stopped or failed.
    HRESULT GetResult() const { return m_result.load(std::memory_order_acquire); }

private:
    void Run(const std::stop_token& stop);

    std::vector<ULONGLONG> m_ids;
    ThumbsPictureFn m_pictures;
    CVQUICntxPtr m_context;
    // Made before the thread starts, so that no firing is missed.
    CVQWndBreaker m_breaker{kOperationId};
    std::mutex m_mutex;
    std::vector<SThumbsCell> m_cells;
    std::atomic<bool> m_done{false};
    std::atomic<HRESULT> m_result{E_FAIL};
    // Last: started when everything above exists, joined before any of it goes.
    std::jthread m_thread;
};

} // namespace QBUI
