#pragma once
// The checksums of every file of one index, kept in a record file outside the index's own
// storage (the index's storage lists only index files): per file its CRC-32 (accidental
// damage) and a keyed digest made with this installation's key (VQInstallationKey.h), the
// record sealed with a keyed digest of its own and a CRC-32. Every file the index writes
// gets its sums when it is stored; the record is written when the index flushes. A file
// whose bytes no longer match its sums is damage, found before the index library reads it:
// the library trusts its files and crashes, hangs or allocates without bound on damaged or
// crafted ones.
//
// Only this installation's key vouches for an index: one without a record, with a record
// of an older kind (CRC-32 alone) or with one sealed by another key (written elsewhere, or
// made up together with the files) is unknown until it has been read through once by the
// index-check helper, a program of its own (quillbrook-indexcheck), within a time and memory
// limit. Only a clean read-through makes its files trusted, and their sums are written with
// the flush after the index's next change (not before: an open that changes nothing leaves
// the catalogue unmodified, so until then each open reads the index through again). The CRC-32 of an unknown record still tells accidental damage before the
// read-through. Shared by the writing and the searching side of one index; one thread uses
// it at a time, the lock only keeps the two sides consistent.

#include "core/files/VQKeyedHash.h"
#include "core/settings/VQInstallationKey.h"
#include "core/storage/CVQStorageI.h"
#include "platform/win/WinTypes.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace RKIdx {

class CIndexFileSums {
public:
    // index: the index's files; recordStorage (null: no sums are kept, every index is
    // trusted) holds the record file recordName. key: the installation's (another's makes
    // the record of another installation).
    CIndexFileSums(std::shared_ptr<CVQStorageI> index, std::shared_ptr<CVQStorageI> recordStorage,
                   std::wstring recordName, const InstallationKey& key = GetInstallationKey());

    // Reads the record: S_OK, S_FALSE when there is none (the index is unknown then). A
    // record that does not read marks the index damaged (IDX_E_DAMAGED). Read again after
    // the catalogue's file rolled back: record and files went back together.
    HRESULT Load();
    // Checks the bytes of a file about to be read against its sum (the file is left at its
    // start). A file without a sum passes only while the index is unknown. IDX_E_DAMAGED
    // on a mismatch, which marks the index damaged.
    HRESULT VerifyFile(const std::wstring& name, CVQFileI& file);
    // Makes an unknown index trusted: its files are read through by the index-check helper
    // within the limits; a helper that finds anything wrong, dies or overruns marks it
    // damaged, one that cannot be started (E_FAIL) leaves it unknown. Then every file with a
    // sum is checked (once until it is written again). S_OK, or IDX_E_DAMAGED. Called before
    // the index library opens the index: it does not survive a file refused half-way in
    // every place.
    HRESULT VerifyAll();
    // The same for the first use of the index: an unknown index is read through once, a
    // known one is left to the checks of each file as it is opened.
    HRESULT EnsureTrusted();

    void NoteWritten(const std::wstring& name, const BYTE* data, std::size_t size);
    void NoteDeleted(const std::wstring& name);
    void NoteRenamed(const std::wstring& from, const std::wstring& to);
    // The files this object checked or had written, with the sums they matched, for the
    // object that takes over the same index when it is opened again in this process (a
    // save closes and opens the catalogue's indexes). Empty unless the index is trusted.
    struct SCheckedFile {
        std::wstring name;
        LONGLONG size = 0;
        DWORD crc = 0;
        CKeyedHash::Digest digest{};
    };
    using CheckedFiles = std::vector<SCheckedFile>;
    CheckedFiles GetCheckedFiles() const;
    // After Load: a file counts as checked where the record gives it the very sums it was
    // checked against (and, when it is opened, the same size); any other is checked anew.
    // False, and nothing taken over, when the record gives a file checked before other
    // sums: the index was changed behind the process's back (what was read of it before
    // must not be used).
    bool AdoptCheckedFiles(const CheckedFiles& checked);
    // Whether the file counts as checked at that size (taken over or checked here).
    bool IsChecked(const std::wstring& name, LONGLONG size) const;
    // A new empty index replaced the old one: no file, trusted, the record to be written.
    void Reset();
    // Writes the record when a sum changed since it was read or written.
    HRESULT Store();

    bool IsDamaged() const;
    // Whether the record vouches for the files (or no sums are kept): false while the
    // index is unknown or damaged. Says nothing of the files' bytes until they are checked.
    bool IsTrusted() const;
    bool KeepsSums() const { return m_recordStorage != nullptr; }
    // The limits of the read-through of an unknown index (tests shorten them).
    void SetReadThroughLimits(std::chrono::milliseconds timeout, std::size_t extraAddressSpace);
    // The sums of every file the index holds now, vouched for with this object's key, for
    // the next Store: how a tool makes the record of a given installation. S_OK, or the
    // failure of reading a file.
    HRESULT VouchForFiles();

    // The name of the helper program that reads unknown indexes through.
    static constexpr const char* kCheckProgramName = "quillbrook-indexcheck";

private:
    enum class EState { Unknown, Trusted, Damaged };
    struct SFileSum {
        DWORD crc = 0;
        CKeyedHash::Digest digest{};
        bool keyed = false; // the digest was made with this object's key
    };

    HRESULT MarkDamaged(const std::wstring& what);
    HRESULT ReadThroughInHelper();
    HRESULT ParseRecord(const BYTE* data, std::size_t size);
    SFileSum SumOf(const BYTE* data, std::size_t size) const;
    // Whether the bytes match the file's sums: the CRC-32, and the digest where it is keyed.
    bool Matches(const SFileSum& sum, const BYTE* data, std::size_t size) const;

    mutable std::mutex m_lock;
    std::shared_ptr<CVQStorageI> m_index;
    std::shared_ptr<CVQStorageI> m_recordStorage;
    std::wstring m_recordName;
    EState m_state = EState::Trusted;
    InstallationKey m_key;
    std::map<std::wstring, SFileSum> m_sums;
    // Files whose bytes matched since their sum was set, with their size then.
    std::map<std::wstring, LONGLONG> m_verified;
    bool m_dirty = false;
    std::chrono::milliseconds m_timeout{120000};
    std::size_t m_extraAddressSpace = std::size_t{4} << 30;
};

using CIndexFileSumsPtr = std::shared_ptr<CIndexFileSums>;

} // namespace RKIdx
