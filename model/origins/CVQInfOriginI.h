#pragma once
// An information origin: where a scanned disc, drive or folder tree came from (volume
// serial, volume label, drive kind, the root path the scan started from). Stored as the
// BLOB attribute "SDAInfOr" of the item at the top of each scan, in buffer form:
//   32-bit kind, 32-bit data length, then the data (little-endian, no padding):
//   0  serial (4) | 4  drive kind (4) | 8  root path, UTF-16LE + 0 unit | label, UTF-16LE + 0 unit
// All kinds share the data layout; the kind code alone decides the class.
// An origin is a value: built once and never changed.

#include "core/archive/CVQBufSerializable.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <string>

inline constexpr LONG kInfOriginFS = 21;   // local, removable and optical volumes
inline constexpr LONG kInfOriginWNet = 22; // network shares
inline constexpr LONG kInfOriginCDA = 23;  // audio CDs

class CVQInfOriginI;
using CVQInfOriginPtr = std::shared_ptr<CVQInfOriginI>;

class CVQInfOriginI : public CVQBufSerializable {
public:
    // Eight upper-case hexadecimal digits with "-" after the fourth ("0000-ABCD").
    virtual std::wstring GetSerialText() const = 0;
    virtual std::wstring GetLabel() const = 0;
    virtual DWORD GetDriveKind() const = 0;
    virtual std::wstring GetRootPath() const = 0;
    // A short name for the root; false where the kind has none.
    virtual bool GetRootName(std::wstring& name) const = 0;
    // A kind-21 copy whose root path is cut to its drive root; false where the kind has none.
    virtual bool CloneAtDriveRoot(CVQInfOriginPtr& clone) const = 0;
    virtual LONG GetKind() const = 0;
};
