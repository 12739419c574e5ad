/*
 * Lists the items that have notes, reads each one's notes and passes every text to the writer as
 * base64. HasNotes and Export both reach the notes module through NotesOf, but a missing module is
 * a plain false to the first and an error to the second. Export uses TopOf to tell whether an item
 * lies in one of the exported trees.
 */
#include "services/exchange/xml/CVQCatModExpXMLISNotesImpl.h"

#include "services/exchange/xml/CatalogXMLFormat.h"

#include "catalog/bookmarks/CCatModuleI.h"
#include "catalog/notes/CVQCatModuleISNotesI.h"
#include "model/item/ISParentChain.h"
#include "platform/win/StrConv.h"

#include <algorithm>
#include <charconv>

using namespace VQCatXML;

namespace {

std::shared_ptr<CVQCatModuleISNotesI> NotesOf(const CVQCatalogPtr& catalog)
{
    CVQCatModulePtr module;
    if (!catalog || !catalog->GetModule(kNotesModule, &module))
        return nullptr;
    return VQQueryInterface<CVQCatModuleISNotesI>(module, IID_CVQCatModuleISNotesI);
}

// The top of the item's chain of parents; 0 when the chain cannot be followed.
ULONGLONG TopOf(const CVQCatModuleISPtr& module, ULONGLONG id)
{
    // The loop ends only at a parent of 0 or a failed lookup, and a chain that came back to an
    // earlier id would meet neither, so each id is shown to the guard first. For 7 below 3 below a
    // root 1 it visits 7, 3, 1 and returns 1.
    CISChainGuard guard;
    for (;;) {
        guard.Visit(id);
        ULONGLONG parent = 0;
        if (FAILED(module->GetISParentID(id, parent)))
            return 0;
        if (parent == 0)
            return id;
        id = parent;
    }
}

} // namespace

// Items outside the exported trees count too, so Export may still write an empty element. A
// listing that fails reads as no notes here, but is an error in Export.
bool CVQCatModExpXMLISNotesImpl::HasNotes(const CVQCatalogPtr& catalog)
{
    const auto notes = NotesOf(catalog);
    std::vector<std::uint64_t> ids;
    return notes && notes->GetNotedISIDs(ids) && !ids.empty();
}

HRESULT CVQCatModExpXMLISNotesImpl::Export(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    try {
        const auto notes = NotesOf(catalog);
        if (!notes)
            throw CVQError(E_FAIL, L"The catalogue has no notes module.");
        const CVQCatModuleISPtr module = catalog->GetISModule();
        VQVerifyNotNull(module);
        // Only the notes of items the file holds: those below the exported roots.
        std::vector<ULONGLONG> roots;
        // A kind without a root entry is passed over, so the other tree's notes are still written.
        for (const UINT kind : {CVQCatalog::kRootKindDiscs, VQBkmFolders::kRootKindBookmarks}) {
            ULONGLONG root = 0;
            if (SUCCEEDED(module->GetRootEntry(kind, nullptr, &root)))
                roots.push_back(root);
        }
        std::vector<std::uint64_t> ids;
        if (!notes->GetNotedISIDs(ids))
            throw CVQError(E_FAIL, L"The notes of the catalogue cannot be listed.");
        writer.StartElement(kElemNotes);
        std::vector<CVQISNotePtr> list;
        for (const std::uint64_t id : ids) {
            const ULONGLONG top = TopOf(module, id);
            if (std::find(roots.begin(), roots.end(), top) == roots.end())
                continue;
            list.clear();
            if (!notes->GetISNotes(id, list))
                throw CVQError(E_FAIL, L"The notes of item " + std::to_wstring(id) + L" cannot be read.");
            for (const CVQISNotePtr& note : list) {
                writer.StartElement(kElemNote);
                // A 64-bit id has at most 20 digits, so the buffer suffices. to_chars writes no
                // terminator; the length comes from its end pointer.
                char text[24];
                const auto end = std::to_chars(text, text + sizeof(text), id).ptr;
                writer.WriteAttribute(kAttrIDIS, std::string_view(text, static_cast<std::size_t>(end - text)));
                writer.WriteAttribute(kAttrDataType, std::string_view(kDataTypeBase64));
                const std::string utf8 = qbwin::WideToUtf8(note->GetText());
                writer.WriteBase64(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
                writer.EndElement();
            }
        }
        writer.EndElement();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

void CVQCatModExpXMLISNotesImpl::GetModuleGUID(GUID& module) { module = kNotesModule; }
