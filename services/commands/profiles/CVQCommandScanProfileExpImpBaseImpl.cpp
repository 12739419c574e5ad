/*
 * Copies profile streams one at a time from a profile collection into whatever storage the derived
 * command opened. A derived Execute picks the target and calls CopyProfiles, so the collection and
 * the ids must be set before it runs. A CVQError on the way is logged and becomes false.
 */
#include "services/commands/profiles/CVQCommandScanProfileExpImpBaseImpl.h"

#include "core/files/VQFileHelpers.h"
#include "core/log/CRKLog.h"

namespace {

// A stream name from a catalogue that may become a file name of the folder: one plain
// component, not hidden.
bool IsSafeFileName(const std::wstring& name)
{
    // The test for emptiness must come first, since front() needs a character. The length 3 keeps
    // the NUL in the set; without it the literal would end after the backslash.
    return !name.empty() && name.front() != L'.' && name.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos;
}

} // namespace

bool CVQCommandScanProfileExpImpBaseImpl::QueryInterface(const GUID& iid, std::shared_ptr<void>& out)
{
    out.reset();
    // The cast to CVQCommandI comes before the conversion to void, so that a caller casting back
    // to that interface gets the right address.
    if (iid == IID_CVQCommandI)
        out = std::static_pointer_cast<CVQCommandI>(shared_from_this());
    return static_cast<bool>(out);
}

bool CVQCommandScanProfileExpImpBaseImpl::CopyProfiles(CVQStorageI& target, bool diskFolder)
{
    try {
        // The collection is checked inside the loop, so an empty id list succeeds even without
        // one.
        for (const GUID& id : m_ids) {
            VQVerifyNotNull(m_collection);
            VQScan::SProfileInfo info;
            if (!m_collection->GetProfileInfo(id, info))
                throw CVQError(E_FAIL, L"No scan profile has the id " + qbwin::GuidToString(id));
            // Refused before the target is touched, so a bad name neither creates nor empties a
            // file.
            if (diskFolder && !IsSafeFileName(info.streamName))
                throw CVQError(E_INVALIDARG, L"The scan profile cannot be written under its stream name: " +
                                                 info.streamName);
            std::shared_ptr<CVQFileI> source;
            ThrowIfFailed(m_collection->OpenProfileStream(id, source));
            VQVerifyNotNull(source);
            // Copying starts at the first byte, wherever the open left the position.
            ThrowIfFailed(source->Seek(0, FILE_BEGIN));
            std::shared_ptr<CVQFileI> copy;
            ThrowIfFailed(target.CreateFile(info.streamName, VQSTG_ACCESS_READ | VQSTG_ACCESS_WRITE,
                                            VQSTG_CREATE_ALWAYS, copy));
            VQVerifyNotNull(copy);
            ThrowIfFailed(CopyFileContent(*copy, *source));
        }
        return true;
    } catch (const CVQError& error) {
        CRKLog::Instance().LogVQError(L"CVQCommandScanProfileExpImpBaseImpl::CopyProfiles", error);
        return false;
    }
}
