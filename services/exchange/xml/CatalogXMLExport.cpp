/*
 * Works in three layers: ExportCatalogXML owns the temporary file, WriteCatalogXML lays out the
 * document in it, and ExportCatalogXMLModule frames the output of one exporter. A single stream
 * writer runs through all sections, so their order in the code is their order in the file. A
 * failing section makes each layer return at once with the document incomplete, and the outermost
 * layer then removes the file.
 */
#include "services/exchange/xml/CatalogXMLExport.h"

#include "services/exchange/xml/CVQCatModExpXMLISCtgImpl.h"
#include "services/exchange/xml/CVQCatModExpXMLISBkmImpl.h"
#include "services/exchange/xml/CVQCatModExpXMLISImpl.h"
#include "services/exchange/xml/CVQCatModExpXMLISNotesImpl.h"
#include "services/exchange/xml/CatalogXMLFormat.h"

#include "catalog/workspace/CVQDataWorkspaceInfoI.h"
#include "core/files/VQFileHelpers.h"
#include "platform/win/StrConv.h"
#include "platform/win/Win32Error.h"

#include <cerrno>
#include <cstdio>
#include <cwctype>

using namespace VQCatXML;

namespace {

// Leaves the root element open, so that the module sections written next become its children.
void WriteRoot(DORAVOD::CXMLStreamWriter& writer, const CVQCatalogPtr& catalog)
{
    std::shared_ptr<CVQDataWorkspaceInfoI> info;
    catalog->GetDataWorkspaceInfo(info);
    if (!info)
        throw CVQError(E_FAIL, L"The catalogue has no data workspace.");
    writer.StartDocument();
    writer.StartElement(kElemCatalog);
    writer.WriteAttribute(kAttrEngVer, VersionWordToString(info->GetVersion()));
    writer.WriteAttribute(kAttrDTNamespace, std::string_view(kDataTypesURI));
}

// The temporary file beside the target: same folder, so the rename stays on one file system.
std::wstring TemporaryPathFor(const std::wstring& path)
{
    // For "c.xml" this gives "c.xml.~", eight characters of a new GUID's text and ".tmp", so two
    // exports to one target hardly ever meet in one name.
    return path + L".~" + qbwin::GuidToString(qbwin::CreateGuid()).substr(1, 8) + L".tmp";
}

// The result is ignored: a file that cannot be deleted must not hide the error being reported.
void RemoveFile(const std::wstring& path) { std::remove(qbwin::WideToUtf8(path).c_str()); }

} // namespace

HRESULT ExportCatalogXMLModule(DORAVOD::CXMLStreamWriter& writer, CVQCatModExpXMLI& exporter,
                               const CVQCatalogPtr& catalog)
{
    try {
        GUID module{};
        WORD version = 0;
        // Gives both id and version; when it fails, the id is fetched separately, just for the
        // error text.
        if (!exporter.GetModuleInfo(catalog, module, version)) {
            exporter.GetModuleGUID(module);
            throw CVQError(E_FAIL, L"The catalogue has no module " + qbwin::GuidToString(module) + L" to export.");
        }
        writer.StartElement(kElemCatModule);
        writer.WriteAttribute(kAttrModuleID, qbwin::GuidToString(module));
        writer.WriteAttribute(kAttrModuleVer, VersionWordToString(version));
        const HRESULT hr = exporter.Export(writer, catalog);
        // The element is still open here, so the caller has to give the document up, as
        // WriteCatalogXML does.
        if (FAILED(hr))
            return hr;
        writer.EndElement();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT WriteCatalogXML(CVQFileI& file, const CVQCatalogPtr& catalog)
{
    try {
        if (!catalog)
            return E_POINTER;
        DORAVOD::CXMLStreamWriter writer(file);
        WriteRoot(writer, catalog);
        CVQCatModExpXMLISCtgImpl categories;
        HRESULT hr = ExportCatalogXMLModule(writer, categories, catalog);
        if (FAILED(hr))
            return hr;
        CVQCatModExpXMLISImpl items;
        hr = ExportCatalogXMLModule(writer, items, catalog);
        if (FAILED(hr))
            return hr;
        // The bookmark folders, then the notes (of items of both trees), when there are any.
        if (CVQCatModExpXMLISBkmImpl::HasFolders(catalog)) {
            CVQCatModExpXMLISBkmImpl bookmarks;
            hr = ExportCatalogXMLModule(writer, bookmarks, catalog);
            if (FAILED(hr))
                return hr;
        }
        if (CVQCatModExpXMLISNotesImpl::HasNotes(catalog)) {
            // Notes have to follow the items' sections: the import looks up a note's item as soon
            // as it meets the note and leaves the note out when the id is not mapped yet.
            CVQCatModExpXMLISNotesImpl notes;
            hr = ExportCatalogXMLModule(writer, notes, catalog);
            if (FAILED(hr))
                return hr;
        }
        writer.EndDocument();
        return S_OK;
    } catch (const CVQError& e) {
        return CVQErrorGlobal::Store(e);
    }
}

HRESULT ExportCatalogXML(const std::wstring& path, const CVQCatalogPtr& catalog)
{
    if (path.empty())
        return CVQErrorGlobal::Store(CVQError(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), L"No file was given to export to."));
    const std::wstring temporary = TemporaryPathFor(path);
    std::shared_ptr<CVQFileI> file;
    // CREATE_NEW fails if the name exists, so no other file is overwritten. This failure returns
    // without removing anything, since the file would not be this export's own.
    HRESULT hr = OpenFSFile(temporary, GENERIC_WRITE, 0, CREATE_NEW, file);
    if (FAILED(hr)) {
        std::wstring reason = FormatSystemMessage(static_cast<DWORD>(hr));
        // System messages usually end in a line break, which would split the sentence built below.
        while (!reason.empty() && std::iswspace(reason.back()))
            reason.pop_back();
        return CVQErrorGlobal::Store(
            CVQError(hr, L"The file \"" + path + L"\" cannot be written" + (reason.empty() ? L"." : L": " + reason)));
    }
    hr = WriteCatalogXML(*file, catalog);
    if (SUCCEEDED(hr))
        hr = file->Flush();
    // Closed whether or not the writing succeeded. A failed close counts only if nothing failed
    // before it, so the first error is the one returned.
    const HRESULT closed = file->Close();
    if (SUCCEEDED(hr))
        hr = closed;
    // Let go before the rename and the removal, which Windows refuses while a handle without
    // delete sharing is open.
    file.reset();
    if (SUCCEEDED(hr) &&
        std::rename(qbwin::WideToUtf8(temporary).c_str(), qbwin::WideToUtf8(path).c_str()) != 0) {
        // Saved first, because building the error text may change errno.
        const int error = errno;
        hr = CVQErrorGlobal::Store(CVQError(qbwin::HResultFromErrno(error),
                                            L"The exported file could not replace \"" + path + L"\"."));
    }
    // Reached by each failure after the file was created, a failed rename included.
    if (FAILED(hr))
        RemoveFile(temporary);
    return hr;
}
