#pragma once
// An item-kind driver: reads one kind of item (folder, file, archive member, track, ...)
// and owns that kind's attributes. The item keeps its drivers in attachment order; the
// scanning subsystem implements and calls them. As an attribute-information provider it
// makes the item's attribute group (CreateAttrGroup) and is named by GetName (the
// core-object name, such as "DrvVD" for virtual folders).
//
// During a scan the scan space picks an item's drivers; the task calls Scan to fill the
// driver's attributes and ScanChildrenInfo to learn the nested elements of a container.
//
// A driver is also a core object (pooled, found by name and version): the core-object
// interface is its second base, after the provider interface. Both declare
// `const wchar_t* GetName() const` and `WORD GetVersion() const` with the same
// signatures, so a driver's one override of each answers for both.
//
// Other names of the same operations: GetProviderCode = GetCode, GetAttrInfos =
// GetAttrInfoList, GetTypeName = GetTypeText, NeedsContentCheck = HasSecondFileTest,
// CheckContent = PassesSecondFileTest. The optional operation of the driver slots is not
// declared: every driver refuses it and nothing calls it.

#include "model/attrinfo/CVQAttrInfoProviderI.h"
#include "model/pluggable/CVQCoreObjectI.h"
#include "model/item/SNestedElementInfo.h"

#include "core/storage/CVQStorageI.h"

#include <memory>
#include <string>

class CVQISI;

namespace VQAcc {
class CAccessorI;
}
namespace VQScan {
struct SScanQueueElement;
struct SScanParams;
}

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
    // Reads the item's physical data into its attributes. The element carries the item's
    // task and its scan contexts. A driver never lets a CVQError out: it answers its code
    // (0x80860066: the step does not apply).
    virtual HRESULT Scan(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params) = 0;
    // Fills nested with the nested elements of a container (emptied first).
    virtual HRESULT ScanChildrenInfo(const VQScan::SScanQueueElement& element, const VQScan::SScanParams& params,
                                     VQScan::NestedElementArray& nested) = 0;
    // Opens the storage behind a container item and the accessor it was reached through;
    // E_UNEXPECTED from drivers of items that are no containers of files.
    virtual HRESULT OpenContainerStorage(const VQScan::SScanQueueElement& element,
                                         std::shared_ptr<VQAcc::CAccessorI>& accessor,
                                         std::shared_ptr<CVQStorageI>& storage) = 0;
    // The type text of the item shown in lists.
    virtual std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) = 0;
    // The driver's file test: whether it reads a file of that name.
    virtual bool AcceptsFile(const std::wstring& fileName) = 0;
    // Whether AcceptsFile answers from the name's extension alone (the text from its last
    // dot, compared without case; no dot is an extension of its own): the driver pool then
    // remembers the answer per extension instead of asking for every file.
    virtual bool IsFileTestByExtension() = 0;
    // Whether the driver has a second file test, and that test.
    virtual bool HasSecondFileTest() = 0;
    virtual bool PassesSecondFileTest(const std::wstring& fileName) = 0;
};

using CVQISPDPtr = std::shared_ptr<CVQISPDI>;
