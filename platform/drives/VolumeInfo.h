#pragma once
// The label and serial number of a volume as Windows reports them, so that catalogues made
// there find their discs again. The file system is recognised by libblkid; the serial is
// read from the file system's own structures:
//  - FAT12/16/32 and exFAT: the volume serial of the boot sector;
//  - NTFS: the low 32 bits of the 64-bit volume serial;
//  - ISO9660: the byte-wise sum of the Joliet descriptor (the primary one without Joliet),
//    as Windows computes it for CD file systems;
//  - UDF: best effort (the ISO9660 descriptors of a bridge disc, else the low 32 bits of the
//    UDF volume identifier); not checked against Windows.

#include "platform/win/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qbdrv {

struct SVolumeInfo {
    std::wstring label;
    DWORD serial = 0;
    bool serialKnown = false;
    std::wstring fileSystem; // "FAT", "FAT32", "exFAT", "NTFS", "CDFS", "UDF", or blkid's type
};

// Reads the volume on a block device or in an image file. False when no file system is
// recognised or the device cannot be read at all.
bool ReadVolumeInfo(const std::string& devicePath, SVolumeInfo& info);

// The volume that holds the mount point root (via the mount table). A device this user
// cannot read gives the label and serial of blkid's cache, else only the mount table's file
// system type with the serial unknown. False for a root that is no mount point of a device.
bool ReadVolumeInfoForRoot(const std::wstring& root, SVolumeInfo& info,
                           const std::string& mountInfoPath = std::string());

// The serial computations over raw structures (exposed for tests and fuzzing).
// A FAT boot sector (512 bytes): the serial at 0x43 for FAT32, else at 0x27.
DWORD FatBootSectorSerial(const std::uint8_t* sector, bool fat32);
// An NTFS boot sector: the low half of the serial at 0x48.
DWORD NtfsBootSectorSerial(const std::uint8_t* sector);
// An exFAT boot sector: the serial at 0x64.
DWORD ExFatBootSectorSerial(const std::uint8_t* sector);
// One 2048-byte ISO9660 volume descriptor.
DWORD IsoDescriptorSerial(const std::uint8_t* descriptor);
// The serial implied by blkid's UUID text ("ABCD-1234" for FAT and exFAT, 16 hex digits
// for NTFS); false when the text has another form.
bool SerialFromUuidText(const std::string& uuid, DWORD& serial);

} // namespace qbdrv
