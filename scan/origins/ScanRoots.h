#pragma once
// The accessor code and information origin of a scan root, and the scan space that reads a
// path.

#include "scan/origins/SScanRootInfo.h"

#include "platform/win/WinTypes.h"

#include <functional>
#include <string>

namespace VQScan {

// Whether the path names a drive that holds an audio CD, and then the disc's origin (an
// audio CD has no volume to read it from).
using AudioCDRootProbe = std::function<bool(const std::wstring& path, CVQInfOriginPtr& origin)>;
// The probe in place: ProbeAudioCDRoot (the machine's drives) unless a test put a probe of
// its own in place.
AudioCDRootProbe GetAudioCDRootProbe();
// Puts probe in place (empty: ProbeAudioCDRoot again) and returns the one it replaces.
AudioCDRootProbe SetAudioCDRootProbe(AudioCDRootProbe probe);

// A root on an audio CD: no relative part, "AccCDA" and the probe's origin (kind 23); any other
// path: its last component, "AccFS" and an origin of kind 21. The origin factory's
// answer is returned (E_FAIL when the drive holds no readable medium); a CVQError gives its
// code. info is untouched on failure.
HRESULT ResolveScanRoot(const std::wstring& path, SScanRootInfo& info);

} // namespace VQScan

// The scan space that reads the path: always "ISPDSpaceFS" and true.
bool GetISPDSpaceNameForPath(const std::wstring& path, std::wstring& spaceName);
