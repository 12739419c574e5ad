#pragma once
// The scan profiles of one storage (the catalogue's "scanprofiles", or the folder of
// standard profiles): the streams found there, the built-in default profile, profile
// objects loaded on first use, written back, deleted.
//
// The default profile is built from the registered drivers and scan services that a
// profile can switch or configure, all enabled but "SS_CRC"; it has no stream and no GUID
// and is never written. Its entries hold copies of the objects' default options.
//
// Stream names are made from profile names only when they are valid object names and
// valid element names of the storage, and never name an element that exists already, so
// a profile cannot reach outside its storage or overwrite another profile.

#include "core/storage/CVQStorageI.h"
#include "scan/profiles/CProfileDeserializerImpl.h"
#include "scan/profiles/SProfileInfo.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace VQScan {

class CProfilesManager {
public:
    CProfilesManager() = default;
    CProfilesManager(const CProfilesManager&) = delete;
    CProfilesManager& operator=(const CProfilesManager&) = delete;

    // Builds the default profile and lists the storage's profile streams (a stream with
    // another signature or format version, or too short, is left out). Another call starts
    // over. E_POINTER for no storage; a thrown CVQError gives its code.
    HRESULT Load(const std::shared_ptr<CVQStorageI>& storage);
    bool IsLoaded() const { return m_loaded; }

    const std::shared_ptr<CProfile>& GetDefaultProfile() const { return m_defaultProfile; }
    std::size_t GetProfileCount() const { return m_profiles.size(); }
    // Every field but the profile object; std::out_of_range past the count.
    void GetProfileInfoAt(std::size_t index, SProfileInfo& info) const;
    bool GetProfileInfo(const GUID& guid, SProfileInfo& info) const;
    // The record's profile, loaded from its stream on first use and kept.
    // std::out_of_range past the count.
    HRESULT GetProfileAt(std::size_t index, std::shared_ptr<CProfile>& profile);
    // E_FAIL when no record has the GUID.
    HRESULT GetProfile(const GUID& guid, std::shared_ptr<CProfile>& profile);
    // A new object read from the record's stream.
    HRESULT LoadProfile(const GUID& guid, std::shared_ptr<CProfile>& profile);
    // The record's stream opened for reading (exports copy it whole).
    HRESULT OpenProfileStream(const GUID& guid, std::shared_ptr<CVQFileI>& file);
    // Writes the profile into the element of that name (made or emptied).
    HRESULT SaveProfile(const CProfile& profile, const std::wstring& streamName);

    void AddProfile(const SProfileInfo& info);
    // A record for a new profile, written by the next SaveModified. E_INVALIDARG for a
    // name that cannot name a profile (IsValidProfileName), E_POINTER for none.
    HRESULT AddNewProfile(const std::shared_ptr<CProfile>& profile);
    // Deletes the stream and the record; false when no record has the GUID or the storage
    // refused. A profile never written only loses its record.
    bool DeleteProfile(const GUID& guid);
    // Writes every loaded, modified profile and lists the storage again (loaded objects
    // are dropped and read again on their next use). A profile whose write failed keeps
    // its record, its object and its modified flag, so nothing edited is lost and the
    // save can be tried again; the first failure is answered.
    HRESULT SaveModified();

    // A name the user may give a profile: a valid object name that, as a stream name,
    // stays one element of the storage.
    bool IsValidProfileName(const std::wstring& name) const;

private:
    void _CreateDefaultProfile();
    void _EnumStorage(const std::shared_ptr<CVQStorageI>& storage);
    bool _ReadProfileHeader(const std::shared_ptr<CVQFileI>& file, SProfileInfo& info);
    bool _GetDeserializer(WORD version, std::shared_ptr<CProfileDeserializerImpl>& deserializer);
    // A free stream name for a new profile, or E_INVALIDARG / E_FAIL.
    HRESULT _MakeStreamName(const std::wstring& profileName, std::wstring& streamName) const;
    const SProfileInfo* _FindRecord(const GUID& guid) const;
    std::wstring _Separators() const;

    bool m_loaded = false;
    std::shared_ptr<CProfile> m_defaultProfile;
    std::vector<SProfileInfo> m_profiles;
    std::shared_ptr<CVQStorageI> m_storage;
    std::shared_ptr<CProfileDeserializerImpl> m_deserializer;
};

} // namespace VQScan
