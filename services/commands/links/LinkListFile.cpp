/*
 * Wraps the web-link parser so that a CVQError raised by the null check or while reading comes
 * back as its HRESULT instead of an exception.
 */
#include "services/commands/links/LinkListFile.h"

#include "core/errors/VQError.h"
#include "core/textfiles/CVQStringsFileFileImpl.h"
#include "core/textfiles/VQTextFileHelpers.h"

HRESULT ReadLinkListFile(const std::shared_ptr<CVQFileI>& file, std::vector<std::pair<std::wstring, std::wstring>>& links)
{
    try {
        VQVerifyNotNull(file);
        CVQStringsFileFileImpl reader(file, 0);
        return ReadWebLinkList(reader, links);
    } catch (const CVQError& error) {
        return error.GetCode();
    }
}
