/*
 * Keeps a list of profile records in step with the streams of one storage. Load builds the default
 * profile, then probes the file elements and records those with a readable header; a profile
 * object is read when GetProfileAt first needs it and is cached in its record. Edits are made on
 * the cached object and reach the storage through SaveModified, which then lists the streams anew.
 * Load has to succeed first, since it sets the storage the other methods use. A record with an
 * empty stream name stands for a profile not written yet.
 */
#include "scan/profiles/CProfilesManager.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"
#include "core/storage/VQStorageHelpers.h"
#include "core/text/VQPathText.h"
#include "core/text/VQStrHelpers.h"
#include "model/coreobjects/CCoreObjectsCol.h"
#include "scan/profiles/CProfileSerializer.h"
#include "scan/profiles/ProfileStreamFormat.h"
#include "scan/profiles/internal/CProfileStreamInput.h"

#include <stdexcept>

namespace VQScan {

namespace {

constexpr UINT kIdsDefaultProfileName = 10036;
constexpr UINT kIdsDefaultProfileDescription = 10038;
constexpr UINT kIdsProfileFileExtension = 5215;

// The checksum service costs a full read of every file: off unless a profile asks for it.
constexpr const wchar_t* kServiceOffByDefault = L"SS_CRC";

// Stream names tried for one profile name: "<name>.ext", then "<name> (2).ext" and so on.
constexpr int kMaxStreamNameTries = 999;

HRESULT Fail(HRESULT code, const std::wstring& text)
{
    return CVQErrorGlobal::Store(CVQError(code, text));
}

// Leaves the profile object out, so a record handed to a caller gives no way to the cached object,
// and a newly listed record starts unloaded.
void CopyInfo(const SProfileInfo& from, SProfileInfo& to)
{
    to.name = from.name;
    to.description = from.description;
    to.version = from.version;
    to.guid = from.guid;
    to.streamName = from.streamName;
    to.profile.reset();
}

std::wstring StreamNameFor(const std::wstring& stem, int attempt, const std::wstring& extension)
{
    std::wstring name = attempt < 2 ? stem : stem + L" (" + std::to_wstring(attempt) + L")";
    PathAddExtensionStr(name, extension);
    return name;
}

} // namespace

HRESULT CProfilesManager::Load(const std::shared_ptr<CVQStorageI>& storage)
{
    if (!storage)
        return E_POINTER;
    try {
        m_defaultProfile.reset();
        m_profiles.clear();
        m_loaded = false;
        _CreateDefaultProfile();
        _EnumStorage(storage);
        // Set only once the listing has succeeded: when a first load fails there is no storage,
        // and SaveProfile and SaveModified answer E_UNEXPECTED.
        m_storage = storage;
        m_loaded = true;
        return S_OK;
    } catch (const CVQError& error) {
        return CVQErrorGlobal::Store(error);
    } catch (const CVQRCError&) {
        return Fail(E_FAIL, kInternalErrorText);
    }
}

void CProfilesManager::_CreateDefaultProfile()
{
    auto profile = std::make_shared<CProfile>();
    profile->SetName(LoadResStringOrThrow(kIdsDefaultProfileName));
    profile->SetDescription(LoadResStringOrThrow(kIdsDefaultProfileDescription));
    const CCoreObjectsCol objects(CCoreObjectsCol::kSwitchable | CCoreObjectsCol::kConfigurable);
    for (std::size_t i = 0; i < objects.GetCount(); ++i) {
        CVQCoreObjectPtr object;
        LONG kind = 0;
        objects.GetAt(i, object, kind);
        SServiceEntry entry;
        entry.name = object->GetName();
        entry.version = object->GetVersion();
        entry.enabled = entry.name != kServiceOffByDefault;
        entry.options = object->GetDefaultProps(); // copied by AddServiceEntry
        profile->AddServiceEntry({}, entry);
    }
    profile->ClearModified();
    // Published last, so a throw above leaves no half-built default profile; Load has already
    // reset the old one.
    m_defaultProfile = std::move(profile);
}

// Rebuilds the records from nothing, which drops the cached profile objects and ends the life of
// pointers from _FindRecord. An element that is no file, cannot be opened or has no readable
// profile header is passed over without an error.
void CProfilesManager::_EnumStorage(const std::shared_ptr<CVQStorageI>& storage)
{
    m_profiles.clear();
    SElementInfoExList elements;
    storage->GetElementsInfo(0, elements);
    for (const SElementInfoEx& element : elements) {
        if (element.kind != VQSTG_ELEM_FILE)
            continue;
        std::shared_ptr<CVQFileI> file;
        if (FAILED(storage->CreateFile(element.name, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file)) || !file)
            continue;
        SProfileInfo info;
        if (!_ReadProfileHeader(file, info))
            continue;
        // The header does not hold the stream name, and LoadProfile needs it to find the stream
        // again.
        info.streamName = element.name;
        AddProfile(info);
    }
}

// Reads just the signature and version to choose a deserializer, whose ReadHeader rewinds and
// reads the header again from its first byte.
bool CProfilesManager::_ReadProfileHeader(const std::shared_ptr<CVQFileI>& file, SProfileInfo& info)
{
    try {
        ThrowIfFailed(file->Seek(0, FILE_BEGIN));
        CProfileStreamInput in(file);
        DWORD signature = 0;
        WORD version = 0;
        ReadStreamDWord(in, signature);
        ReadStreamWord(in, version);
        std::shared_ptr<CProfileDeserializerImpl> deserializer;
        if (signature != kProfileSignature || !_GetDeserializer(version, deserializer))
            return false;
        return deserializer->ReadHeader(file, info);
    } catch (const CVQError&) {
        return false;
    }
}

// One deserializer is made on first use and shared by later reads. For another version the out
// parameter stays untouched.
bool CProfilesManager::_GetDeserializer(WORD version, std::shared_ptr<CProfileDeserializerImpl>& deserializer)
{
    if (!m_deserializer)
        m_deserializer = std::make_shared<CProfileDeserializerImpl>();
    if (version != m_deserializer->GetFormatVersion())
        return false;
    deserializer = m_deserializer;
    return true;
}

// The pointer leads into m_profiles and holds only until that list changes. If two records share a
// GUID, the first is found.
const SProfileInfo* CProfilesManager::_FindRecord(const GUID& guid) const
{
    for (const SProfileInfo& info : m_profiles) {
        if (info.guid == guid)
            return &info;
    }
    return nullptr;
}

void CProfilesManager::GetProfileInfoAt(std::size_t index, SProfileInfo& info) const
{
    CopyInfo(m_profiles.at(index), info);
}

bool CProfilesManager::GetProfileInfo(const GUID& guid, SProfileInfo& info) const
{
    const SProfileInfo* found = _FindRecord(guid);
    if (!found)
        return false;
    CopyInfo(*found, info);
    return true;
}

HRESULT CProfilesManager::GetProfileAt(std::size_t index, std::shared_ptr<CProfile>& profile)
{
    // The reference stays good across LoadProfile, which changes no record.
    SProfileInfo& info = m_profiles.at(index);
    if (!info.profile) {
        std::shared_ptr<CProfile> loaded;
        const HRESULT hr = LoadProfile(info.guid, loaded);
        // A failed load is not cached, so the next call tries the stream again.
        if (FAILED(hr)) {
            profile.reset();
            return hr;
        }
        info.profile = std::move(loaded);
    }
    profile = info.profile;
    return S_OK;
}

HRESULT CProfilesManager::GetProfile(const GUID& guid, std::shared_ptr<CProfile>& profile)
{
    for (std::size_t i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles[i].guid == guid)
            return GetProfileAt(i, profile);
    }
    profile.reset();
    return E_FAIL;
}

// Reads the stream even when the record has a cached object, so edits not yet saved are missing
// from the result.
HRESULT CProfilesManager::LoadProfile(const GUID& guid, std::shared_ptr<CProfile>& profile)
{
    profile.reset();
    const SProfileInfo* info = _FindRecord(guid);
    if (!info || !m_storage)
        return E_FAIL;
    HRESULT hr = E_FAIL;
    try {
        std::shared_ptr<CVQFileI> file;
        hr = OpenFileByStoragePath(m_storage, {}, info->streamName, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
        if (FAILED(hr))
            return hr;
        std::shared_ptr<CProfileDeserializerImpl> deserializer;
        // The range is tested before the cast: 0x10001 would become 0x0001 as a WORD and could
        // pass for a different version.
        if (info->version > 0xFFFF || !_GetDeserializer(static_cast<WORD>(info->version), deserializer))
            return E_FAIL;
        auto loaded = std::make_shared<CProfile>();
        hr = deserializer->Read(file, *loaded);
        // A damaged stream leaves the object partly filled, so it is handed out only after a
        // complete read.
        if (SUCCEEDED(hr))
            profile = std::move(loaded);
        return hr;
    } catch (const CVQError&) {
        return hr;
    }
}

HRESULT CProfilesManager::OpenProfileStream(const GUID& guid, std::shared_ptr<CVQFileI>& file)
{
    file.reset();
    const SProfileInfo* info = _FindRecord(guid);
    if (!info || !m_storage)
        return E_FAIL;
    return OpenFileByStoragePath(m_storage, {}, info->streamName, VQSTG_ACCESS_READ, VQSTG_OPEN_EXISTING, file);
}

std::wstring CProfilesManager::_Separators() const
{
    // Without a storage both slashes count as separators, so IsValidProfileName can be asked
    // before Load.
    return m_storage ? m_storage->GetSeparator() : std::wstring(L"/\\");
}

// Changes neither the record nor the modified flag; SaveModified clears the flag after a
// successful write.
HRESULT CProfilesManager::SaveProfile(const CProfile& profile, const std::wstring& streamName)
{
    if (!m_storage)
        return E_UNEXPECTED;
    // Tested before the open, because VQSTG_CREATE_ALWAYS makes or empties the element at once.
    if (!IsValidStorageElementName(streamName, _Separators()))
        return E_INVALIDARG;
    std::shared_ptr<CVQFileI> file;
    const HRESULT hr = OpenFileByStoragePath(m_storage, {}, streamName, VQSTG_ACCESS_READ | VQSTG_ACCESS_WRITE,
                                             VQSTG_CREATE_ALWAYS, file);
    if (FAILED(hr))
        return hr;
    return CProfileSerializer::Serialize(file, profile);
}

void CProfilesManager::AddProfile(const SProfileInfo& info)
{
    SProfileInfo copy;
    CopyInfo(info, copy);
    m_profiles.push_back(std::move(copy));
}

bool CProfilesManager::IsValidProfileName(const std::wstring& name) const
{
    if (!IsValidObjectName(name))
        return false;
    std::wstring extension;
    if (!LoadResString(kIdsProfileFileExtension, extension))
        return false;
    // The name is tested with its extension, in the form in which _MakeStreamName first tries it.
    return IsValidStorageElementName(StreamNameFor(name, 1, extension), _Separators());
}

// The record shares the caller's object, so later edits to that object are part of what gets
// saved. The stream name stays empty until SaveModified chooses one.
HRESULT CProfilesManager::AddNewProfile(const std::shared_ptr<CProfile>& profile)
{
    if (!profile)
        return E_POINTER;
    if (!IsValidProfileName(profile->GetName()))
        return E_INVALIDARG;
    SProfileInfo info;
    info.name = profile->GetName();
    info.description = profile->GetDescription();
    info.guid = profile->GetGUID();
    info.profile = profile;
    m_profiles.push_back(std::move(info));
    return S_OK;
}

bool CProfilesManager::DeleteProfile(const GUID& guid)
{
    for (auto at = m_profiles.begin(); at != m_profiles.end(); ++at) {
        if (at->guid != guid)
            continue;
        // Never written: there is nothing in the storage to delete (an empty name would
        // speak for the storage itself).
        if (!at->streamName.empty() && (!m_storage || FAILED(m_storage->DeleteElement(at->streamName))))
            return false;
        // Erased only after the storage has deleted the stream, so a refusal keeps the record.
        m_profiles.erase(at);
        return true;
    }
    return false;
}

// Answers the first free name, the last one tried ending in " (999)" before the extension. Needs
// m_storage to be set, which SaveModified checks first.
HRESULT CProfilesManager::_MakeStreamName(const std::wstring& profileName, std::wstring& streamName) const
{
    if (!IsValidProfileName(profileName))
        return E_INVALIDARG;
    const std::wstring extension = LoadResStringOrThrow(kIdsProfileFileExtension);
    for (int attempt = 1; attempt <= kMaxStreamNameTries; ++attempt) {
        std::wstring candidate = StreamNameFor(profileName, attempt, extension);
        bool taken = m_storage->GetElementInfo(candidate, 0, nullptr);
        // A record can hold a name that has no element, for example when its write failed earlier
        // in the same save, so the records are asked as well as the storage. Names differing only
        // in case count as taken.
        for (const SProfileInfo& info : m_profiles)
            taken = taken || EqualsNoCase(info.streamName, candidate);
        if (!taken) {
            streamName = std::move(candidate);
            return S_OK;
        }
    }
    return E_FAIL;
}

// One failed write does not stop the others. With A, B and C modified and B failing, A and C are
// written, the relisting drops all cached objects, B's record is put back with its edited object,
// and B's error is answered.
HRESULT CProfilesManager::SaveModified()
{
    if (!m_storage)
        return E_UNEXPECTED;
    HRESULT result = S_OK;
    std::vector<SProfileInfo> unsaved;
    try {
        for (SProfileInfo& info : m_profiles) {
            if (!info.profile || !info.profile->IsModified())
                continue;
            HRESULT hr = S_OK;
            if (info.streamName.empty())
                hr = _MakeStreamName(info.profile->GetName(), info.streamName);
            if (SUCCEEDED(hr))
                hr = SaveProfile(*info.profile, info.streamName);
            if (SUCCEEDED(hr)) {
                info.profile->ClearModified();
                continue;
            }
            if (SUCCEEDED(result))
                result = hr;
            // The copy shares the profile object, so the edits and the set modified flag outlive
            // the relisting.
            unsaved.push_back(info);
        }
        // Has to follow the loop, since it clears the very records the loop runs over.
        _EnumStorage(m_storage);
    } catch (const CVQError& error) {
        if (SUCCEEDED(result))
            result = CVQErrorGlobal::Store(error);
    } catch (const CVQRCError&) {
        if (SUCCEEDED(result))
            result = Fail(E_FAIL, kInternalErrorText);
    }
    // What could not be written stays as it was edited, in place of whatever its stream
    // now holds.
    for (SProfileInfo& info : unsaved) {
        // The object may have been renamed or given another description since the record was made,
        // so the record is brought up to date from it.
        info.name = info.profile->GetName();
        info.description = info.profile->GetDescription();
        info.guid = info.profile->GetGUID();
        bool replaced = false;
        for (SProfileInfo& listed : m_profiles) {
            // A record still without a stream name matches nothing here and is appended below, as
            // is one whose stream was not listed again.
            if (!info.streamName.empty() && listed.streamName == info.streamName) {
                listed = info;
                replaced = true;
            }
        }
        if (!replaced)
            m_profiles.push_back(std::move(info));
    }
    return result;
}

} // namespace VQScan
