/*
 * Reads and decodes stored pictures on a thread of its own and queues one cell per item under a
 * mutex, until the owner collects them in batches. The owner polls IsDone, takes the cells and can
 * then read the result.
 */
#include "views/list/displays/CISThumbsWorker.h"

#include "core/uicontext/CVQProgressIndI.h"
#include "views/list/images/CVQISImgLstHolderThumbs.h"
#include "views/list/images/ISPreviewPicture.h"

namespace QBUI {

CISThumbsWorker::CISThumbsWorker(std::vector<ULONGLONG> ids, ThumbsPictureFn pictures, CVQUICntxPtr context)
    : m_ids(std::move(ids)), m_pictures(std::move(pictures)), m_context(std::move(context))
{
    m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

CISThumbsWorker::~CISThumbsWorker()
{
    m_thread.request_stop();
    Join();
}

void CISThumbsWorker::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

std::vector<SThumbsCell> CISThumbsWorker::TakeCells()
{
    std::lock_guard lock(m_mutex);
    // The queue is left empty, so each cell is handed out once.
    return std::exchange(m_cells, {});
}

void CISThumbsWorker::Run(const std::stop_token& stop)
{
    HRESULT result = E_FAIL;
    try {
        const auto count = static_cast<LONG>(m_ids.size());
        CVQProgressIndPtr progress = m_context ? m_context->GetProgressInd() : nullptr;
        if (progress && count > 0)
            progress->Start(1, count);
        // Both stop signals are looked at between items only; a decode under way is finished
        // first.
        auto broken = [&] { return stop.stop_requested() || m_breaker.IsBroken(); };
        LONG walked = 0;
        std::vector<BYTE> bytes;
        for (; walked < count && !broken(); ++walked) {
            SThumbsCell cell;
            cell.itemId = m_ids[static_cast<std::size_t>(walked)];
            // An item without a usable picture still gets its cell, with a null image.
            if (m_pictures && m_pictures(cell.itemId, bytes))
                cell.picture = DecodePreviewFitted(bytes, CVQISImgLstHolderThumbs::kCellSize);
            {
                std::lock_guard lock(m_mutex);
                m_cells.push_back(std::move(cell));
            }
            if (progress)
                progress->SetPos(walked + 1);
        }
        // An empty list counts as a full walk: 0 equals 0.
        if (walked == count)
            result = S_OK;
    } catch (...) {
        // An exception leaving the thread's function would end the process.
        result = E_FAIL;
    }
    // The result is stored before the flag, so whoever sees IsDone true reads the final result.
    m_result.store(result, std::memory_order_release);
    m_done.store(true, std::memory_order_release);
}

} // namespace QBUI
