/*
 * Reads and writes the layout block as one sequential stream, leaving the bytes of each view and
 * container to the sink and the source. ReadAppViewLayout runs ReadBlock under the handler guard
 * and turns the outcome into an HRESULT, while WriteAppViewLayout emits the same fields in the
 * same order. Nothing in the stream marks where an entry ends, so a field changed on one side must
 * change on the other.
 */
#include "uifw/layout/VQAppViewLayout.h"

#include "core/archive/VQArchive.h"
#include "uifw/routing/VQHandlerGuard.h"

namespace {

HRESULT ReadBlock(CVQCADataReadI& in, CAppViewLayoutSinkI& sink, std::size_t maxContainers)
{
    DWORD tag = 0;
    WORD version = 0;
    ReadStreamDWord(in, tag);
    ReadStreamWord(in, version);
    if (tag != kAppViewLayoutTag || version != kAppViewLayoutVersion)
        return E_FAIL;

    DWORD viewCount = 0;
    ReadStreamDWord(in, viewCount);
    if (viewCount > kAppViewLayoutMaxViews)
        return E_FAIL;
    for (DWORD i = 0; i < viewCount; ++i) {
        SAppViewLayoutEntry entry;
        ReadStreamDWord(in, entry.kind);
        ReadStreamDWord(in, entry.id);
        ReadStreamDWord(in, entry.state);
        // The sink has to consume exactly what SaveViewState wrote for this view; otherwise the
        // next kind is read from the wrong place.
        sink.RestoreView(entry, in);
    }

    DWORD containerCount = 0;
    ReadStreamDWord(in, containerCount);
    if (containerCount > maxContainers)
        return E_FAIL;
    for (DWORD i = 0; i < containerCount; ++i) {
        LONG containerId = 0;
        ReadStreamDWord(in, containerId);
        sink.LoadContainerLayout(containerId, in);
    }
    return S_OK;
}

} // namespace

HRESULT ReadAppViewLayout(CVQCADataReadI& in, CAppViewLayoutSinkI& sink, std::size_t maxContainers)
{
    // Starts as failure because an exception stopped by the guard leaves hr unassigned.
    HRESULT hr = E_FAIL;
    RunHandlerGuarded(L"ReadAppViewLayout", [&] { hr = ReadBlock(in, sink, maxContainers); });
    return hr;
}

void WriteAppViewLayout(CVQCADataWriteI& out, CAppViewLayoutSourceI& source)
{
    WriteStreamDWord(out, kAppViewLayoutTag);
    WriteStreamWord(out, kAppViewLayoutVersion);
    const std::size_t viewCount = source.GetViewCount();
    WriteStreamDWord(out, static_cast<DWORD>(viewCount));
    for (std::size_t i = 0; i < viewCount; ++i) {
        const SAppViewLayoutEntry entry = source.GetViewEntry(i);
        WriteStreamDWord(out, entry.kind);
        WriteStreamDWord(out, entry.id);
        WriteStreamDWord(out, entry.state);
        source.SaveViewState(i, out);
    }
    const std::size_t containerCount = source.GetContainerCount();
    WriteStreamDWord(out, static_cast<DWORD>(containerCount));
    for (std::size_t i = 0; i < containerCount; ++i) {
        WriteStreamDWord(out, source.GetContainerId(i));
        source.SaveContainerLayout(i, out);
    }
}
