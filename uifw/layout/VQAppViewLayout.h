#pragma once
// The view manager's block in the layout file: which views are open (kind, id, container
// state and the view's own bytes) and each container's own layout bytes. Little-endian:
//   tag 0x564D4752 (bytes 52 47 4D 56), version 0x0100 (16 bit),
//   V, then V view entries {kind, id, state (32 bit each), view bytes},
//   C, then C container entries {container id (32 bit), container bytes}.
// The view and container bytes have no length of their own: the view or container that
// wrote them reads them, so reading a block goes hand in hand with restoring it.

#include "core/archive/CVQCADataReadI.h"
#include "core/archive/CVQCADataWriteI.h"

#include <cstddef>

inline constexpr DWORD kAppViewLayoutTag = 0x564D4752;
inline constexpr WORD kAppViewLayoutVersion = 0x0100;
// No layout of ours comes near this many views; a larger count is a damaged block.
inline constexpr DWORD kAppViewLayoutMaxViews = 1024;

struct SAppViewLayoutEntry {
    LONG kind = 0;
    LONG id = 0;
    LONG state = 0;
};

// What a block is read into.
class CAppViewLayoutSinkI {
public:
    virtual ~CAppViewLayoutSinkI() = default;
    // in stands at the view's own bytes.
    virtual void RestoreView(const SAppViewLayoutEntry& entry, CVQCADataReadI& in) = 0;
    // in stands at the container's own bytes.
    virtual void LoadContainerLayout(LONG containerId, CVQCADataReadI& in) = 0;
};

// What a block is written from.
class CAppViewLayoutSourceI {
public:
    virtual ~CAppViewLayoutSourceI() = default;
    virtual std::size_t GetViewCount() = 0;
    virtual SAppViewLayoutEntry GetViewEntry(std::size_t index) = 0;
    virtual void SaveViewState(std::size_t index, CVQCADataWriteI& out) = 0;
    virtual std::size_t GetContainerCount() = 0;
    virtual LONG GetContainerId(std::size_t index) = 0;
    virtual void SaveContainerLayout(std::size_t index, CVQCADataWriteI& out) = 0;
};

// S_OK when the whole block was read. E_FAIL for another tag or version, more than
// kAppViewLayoutMaxViews views or more than maxContainers containers (both refused before
// anything is restored), a block that ends early, and any std::exception from the sink.
// Never throws a std::exception.
HRESULT ReadAppViewLayout(CVQCADataReadI& in, CAppViewLayoutSinkI& sink, std::size_t maxContainers);

// Writes the block; throws (CVQBadArchiveError when the output fails).
void WriteAppViewLayout(CVQCADataWriteI& out, CAppViewLayoutSourceI& source);
