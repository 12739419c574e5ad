#pragma once
// A core object: a named, versioned pluggable part of the program (item-kind driver, scan
// space, scan service, accessor, document-reader factory, preview creator) with two
// property sets, its defaults and its current options, so that scan profiles can name it,
// switch it on or off and hand it options.
//
// Every core object's sets hold, beside its own options:
//   60001 configurable (bool), 60002 switchable in a scan profile (bool),
//   60003 display name and 60004 description (strings, present only when the object has
//   texts).

#include "core/archive/CVQPropSetI.h"
#include "platform/win/WinTypes.h"

#include <memory>

// Object property ids.
inline constexpr PropID kCOPropConfigurable = 60001;
inline constexpr PropID kCOPropSwitchable = 60002;
inline constexpr PropID kCOPropDisplayName = 60003;
inline constexpr PropID kCOPropDescription = 60004;

class CVQCoreObjectI {
public:
    virtual ~CVQCoreObjectI() = default;
    // Owned by the object; valid while it lives. A driver's one override answers for this
    // and for CVQAttrInfoProviderI::GetName (same signature).
    virtual const wchar_t* GetName() const = 0;
    // Major version in the high byte, minor in the low byte (1.0 is 0x0100).
    virtual WORD GetVersion() const = 0;
    // Same name (case-sensitive, ordinal) and same version.
    virtual bool IsSame(const wchar_t* name, WORD version) const = 0;
    // The object's own sets, not copies.
    virtual CVQPropSetPtr GetDefaultProps() = 0;
    virtual CVQPropSetPtr GetProps() = 0;
    // Copies the object's option values that the given set holds into the current set;
    // always true.
    virtual bool ApplyProps(const CVQPropSetPtr& props) = 0;
};

using CVQCoreObjectPtr = std::shared_ptr<CVQCoreObjectI>;
