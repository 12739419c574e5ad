#pragma once
// Where audio-CD objects read tables of contents: the machine's drives (libcdio), unless
// a test put a source of its own in place.

#include "platform/drives/CCDTocSourceI.h"

// The current source; the machine's drives until another is set.
qbdrv::CCDTocSourcePtr GetCDTocSource();
// Puts source in place (null: the machine's drives again) and returns the one it replaces.
qbdrv::CCDTocSourcePtr SetCDTocSource(qbdrv::CCDTocSourcePtr source);
