#pragma once
// An item-kind driver: reads one kind of item (folder, file, archive member, track, ...)
// and owns that kind's attributes. The item keeps its drivers in attachment order; the
// scanning subsystem implements and calls them. As an attribute-information provider it
// makes the item's attribute group (CreateAttrGroup) and is named by GetName (the
// core-object name, such as "DrvVD" for virtual folders).
//
// A driver is also a core object (pooled, found by name and version): the core-object
// interface is its second base, after the provider interface. Both declare
// `const wchar_t* GetName() const` and `WORD GetVersion() const` with the same
// signatures, so a driver's one override of each answers for both.

#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/coreobjects/CVQCoreObjectI.h"

#include <memory>
#include <string>

class CVQISI;

// Driver levels.
inline constexpr LONG kISPDLevelStorage = 0; // file-system file and folder, archive members, ...
inline constexpr LONG kISPDLevelContent = 1; // archives, images, MP3, video, tracks, web links, ...

class CVQISPDI : public CVQAttrInfoProviderI, public CVQCoreObjectI {
public:
    // Declared again so that one name answers for both bases.
    const wchar_t* GetName() const override = 0;
    WORD GetVersion() const override = 0;

    // True for the drivers of items that hold other items read through them (folders,
    // archives, the audio-CD root, network containers, virtual folders).
    virtual bool IsContainer() const = 0;
    virtual LONG GetLevel() const = 0;
    // The type text of the item shown in lists.
    virtual std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) = 0;
    // The driver's file test: whether it reads a file of that name.
    virtual bool AcceptsFile(const std::wstring& fileName) = 0;
    // Whether the driver has a second file test, and that test.
    virtual bool HasSecondFileTest() = 0;
    virtual bool PassesSecondFileTest(const std::wstring& fileName) = 0;
};

using CVQISPDPtr = std::shared_ptr<CVQISPDI>;
