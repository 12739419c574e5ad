#pragma once
// What the persons view asks of a catalogue's persons module: the borrowers it knows. No
// module factory of this program makes such a module; a catalogue that has one answers the
// interface id below through the module's QueryInterface.

#include "catalog/module/CVQCatModuleI.h"
#include "platform/win/Guid.h"

#include <memory>
#include <string>
#include <vector>

// The module and its interface.
inline constexpr GUID GUID_CM_Persons =
    qbwin::MakeGuid(0x3BFD5115, 0x7CA0, 0x4BF2, {0x94, 0x82, 0x52, 0xDC, 0xC8, 0xBB, 0xBC, 0xB7});
inline constexpr GUID IID_CVQCatModulePersonsI =
    qbwin::MakeGuid(0x00825ACA, 0xEF3C, 0x42D8, {0xB7, 0x41, 0x63, 0x5D, 0xD9, 0xFA, 0xA3, 0x2F});

// One borrower: the three texts the persons list shows.
class CVQPersonRecordI {
public:
    virtual ~CVQPersonRecordI() = default;
    virtual const std::wstring& GetField1Text() const = 0;
    virtual const std::wstring& GetField2Text() const = 0;
    virtual const std::wstring& GetField3Text() const = 0;
};

using CVQPersonRecordPtr = std::shared_ptr<CVQPersonRecordI>;

class CVQCatModulePersonsI : public CVQCatModuleI {
public:
    // Every person record, in the order in which they are shown.
    virtual HRESULT GetPersons(std::vector<CVQPersonRecordPtr>& persons) = 0;
};
