/*
 * Writes an item tree as a flat list of elements, the root first and then level by level, with
 * parent ids in place of nesting. For each item go out its ids, its code, its drivers and its
 * attributes, straight into the stream. The root kind held by the exporter chooses the tree, which
 * lets the bookmarks exporter use the same walk for its folders. Failures travel as exceptions up
 * to Export, or to the other caller of WriteISData.
 */
#include "services/exchange/xml/CVQCatModExpXMLISImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"

#include "core/files/VQFileHelpers.h"
#include "platform/win/StrConv.h"

#include <charconv>
#include <deque>
#include <string>
#include <unordered_set>

using namespace VQCatXML;

namespace {

// Unsigned decimal without sign or leading zeros.
void WriteID(DORAVOD::CXMLStreamWriter& writer, const char* name, ULONGLONG id)
{
    // Room for the 20 digits of the largest 64-bit id; the text is not terminated, so its length
    // comes from the end pointer.
    char text[24];
    const auto end = std::to_chars(text, text + sizeof(text), id).ptr;
    writer.WriteAttribute(name, std::string_view(text, static_cast<std::size_t>(end - text)));
}

} // namespace

HRESULT CVQCatModExpXMLISImpl::Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    try {
        WriteISData(writer, catalog);
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

// Throws on failure where Export answers a code, so a caller that writes more into the same
// section, as the bookmarks exporter does, needs its own catch.
void CVQCatModExpXMLISImpl::WriteISData(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    writer.StartElement(kElemISData);
    _ExportISTree(writer, catalog);
    writer.EndElement();
}

void CVQCatModExpXMLISImpl::GetModuleGUID(GUID& module) { module = kItemsModule; }

void CVQCatModExpXMLISImpl::_ExportISTree(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    VQVerifyNotNull(catalog);
    const CVQCatModuleISPtr module = catalog->GetISModule();
    if (!module)
        throw CVQError(E_FAIL, L"The catalogue has no items module.");
    CVQISPtr root;
    ThrowIfFailed(module->GetRootIS(m_rootKind, root));
    VQVerifyNotNull(root);
    _ExportIS(writer, *root);
    // Breadth-first by ids: only the ids of items with children wait in the queue, and each
    // item is let go once written, so the items module's cache can write it out and memory
    // stays flat however many items the catalogue holds. Each such id is entered once, so a
    // damaged tree whose child lists lead back never makes the export endless.
    std::deque<ULONGLONG> pending;
    // The root is entered from the start, as it is written before the loop: a child list that
    // names it again is passed over.
    std::unordered_set<ULONGLONG> entered{root->GetID()};
    ISIDArray children = root->GetChildIDs();
    root.reset();
    for (;;) {
        // With root 1, children 2 and 3, and 4 below 2, the order is 1, 2, 3, 4: a whole child
        // list is written before the next queued id is expanded, so a parent stands before its
        // children.
        for (const ULONGLONG id : children) {
            CVQISPtr item;
            ThrowIfFailed(module->GetIS(id, item));
            VQVerifyNotNull(item);
            if (!item->GetChildIDs().empty()) {
                // An item with children that was met before is neither queued nor written a second
                // time.
                if (!entered.insert(id).second)
                    continue;
                pending.push_back(id);
            }
            _ExportIS(writer, *item);
        }
        if (pending.empty())
            break;
        CVQISPtr next;
        // The item is fetched a second time, since only its id was queued; its element is already
        // written, and just the child list is needed now.
        ThrowIfFailed(module->GetIS(pending.front(), next));
        pending.pop_front();
        VQVerifyNotNull(next);
        children = next->GetChildIDs();
    }
}

void CVQCatModExpXMLISImpl::_ExportIS(DORAVOD::CXMLStreamWriter& writer, CVQISI& item)
{
    writer.StartElement(kElemIS);
    // The XML attributes come before the drivers and attributes below, because a start tag cannot
    // be added to once content has followed it.
    WriteID(writer, kAttrID, item.GetID());
    WriteID(writer, kAttrIDParent, item.GetParentID());
    const wchar_t* code = item.GetAccCode();
    // A null or empty code leaves the attribute out altogether.
    if (code && *code)
        writer.WriteAttribute(kAttrAccCode, std::wstring(code));
    _ExportISPDs(writer, item);
    _ExportAttributes(writer, item);
    writer.EndElement();
}

void CVQCatModExpXMLISImpl::_ExportISPDs(DORAVOD::CXMLStreamWriter& writer, CVQISI& item)
{
    // The element is written even for an item without drivers, and is then empty.
    writer.StartElement(kElemISPDs);
    for (const CVQISPDPtr& driver : item.GetISPDs()) {
        VQVerifyNotNull(driver);
        writer.StartElement(kElemISPD);
        writer.WriteAttribute(kAttrISPDCode, std::wstring(driver->GetName()));
        writer.WriteAttribute(kAttrISPDVer, VersionWordToString(driver->GetVersion()));
        writer.EndElement();
    }
    writer.EndElement();
}

void CVQCatModExpXMLISImpl::_ExportAttributes(DORAVOD::CXMLStreamWriter& writer, CVQISI& item)
{
    writer.StartElement(kElemAttributes);
    // The list is a member reused from item to item, so it must be emptied here, or the keys of
    // the item before would be looked up in this one. It also ties one exporter object to one
    // export at a time.
    m_infos.clear();
    item.EnumAttrInfo(m_infos);
    for (const SAttrInfo& info : m_infos) {
        VQVerifyNotNull(info.pszKey);
        const std::wstring key(info.pszKey);
        writer.StartElement(kElemAttr);
        writer.WriteAttribute(kAttrName, key);
        CVQISAttributePtr attr;
        // Every attribute the groups describe can be read.
        VQVerify(item.GetAttribute(key, attr) && attr);
        // A null attribute is marked as such and gets neither data type nor content, which keeps
        // it distinct from a value of zero bytes.
        if (attr->IsNull()) {
            writer.WriteAttribute(kAttrNull, std::string_view(kTrue));
        } else {
            writer.WriteAttribute(kAttrDataType, std::string_view(kDataTypeBase64));
            writer.WriteBase64(attr->GetData(), attr->GetDataSize());
        }
        writer.EndElement();
    }
    writer.EndElement();
}
