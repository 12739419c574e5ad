#pragma once
// How a scan root is told to be an audio CD. An audio CD has no file system and no volume:
// its root is the drive's device node (or the root of a disc mounted from the drive, as a
// CD-Extra disc is), and its origin records the drive path as root path, the disc's CDDB
// id as serial and "Audio CD" as label.

#include "model/origins/CVQInfOriginI.h"

#include <string>

// True, with the disc's origin, when path names such a drive and it holds an audio CD. The
// root of a drive of another type (a fixed disk) is not asked for a table of contents.
bool ProbeAudioCDRoot(const std::wstring& path, CVQInfOriginPtr& origin);
