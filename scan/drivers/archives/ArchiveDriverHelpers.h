#pragma once
// What the archive drivers of both families (7z and CHM) share: the test of the archive
// types a profile lists, the records of an open archive folder's elements, and the item
// properties of an archive member.

#include "model/access/CAccessorI.h"
#include "model/item/CVQISImpl.h"
#include "model/item/SNestedElementInfo.h"

#include "core/storage/CVQStorageI.h"
#include "platform/win/Variant.h"

#include <functional>
#include <string>

class C7ZStorageImpl;

namespace VQScan {

// Whether the file's extension (without its dot) is one of the types of the list: the
// list is split at commas and blanks and each type compared whole, without regard to
// case ("z" does not list ".7z"; "ZIP" lists ".zip"). The short forms of compressed
// tarballs count as their compression (".tgz" as "gz", ".tbz2" as "bz2", ".taz" as "z").
// The compressions a profile's list has no type for (xz, lzma, lzip, zstd, alone or as
// ".txz", ".tlz", ".tzst") are always listed: a profile cannot leave them out.
bool ArchiveTypeListed(const std::wstring& typeList, const std::wstring& fileName);

// What a single compressed stream holds is named after its file without the compression's
// suffix (".gz", ".bz2", ".xz", ".lzma", ".lz", ".zst", ".z"): "ls.1.gz" holds "ls.1",
// "a.tar.xz" holds "a.tar". Empty for any other name, for a suffix without a stem, and for
// the short forms of compressed tarballs (".tgz"), which always hold a tar.
std::wstring CompressedStreamContentName(const std::wstring& fileName);

// Which element names a family lists: every one, or (CHM) none that is empty or begins
// with "$" or "#" (the help file's own entries).
enum class EArchiveNames { All, WithoutInternal };

// One record per element of an open folder (of an archive, or an audio CD's tracks), in
// the storage's order, with the element's name and accessorCode (empty: the parent's);
// the records share one container-storage context with the folder and the accessor it was
// reached through.
void ListContainerElements(const std::shared_ptr<CVQStorageI>& folder, const VQAcc::CAccessorPtr& accessor,
                         const std::wstring& accessorCode, EArchiveNames names, NestedElementArray& nested);

// Every file of the tree below folder as the scan lists it (ListContainerElements, then the
// same of each folder it meets), breadth first: visit(its folder, its path below folder with
// '\\' between the names, its name); the walk ends when visit answers false.
void ForEachContainedFile(const std::shared_ptr<CVQStorageI>& folder, EArchiveNames names,
                          const std::function<bool(CVQStorageI& folder, const std::wstring& path,
                                                   const std::wstring& name)>& visit);

// What an archive member's item gets from its archive: "FileSize", "PackedSz", "CrtDate",
// "ModDate", "RdOnly" and "AHidden", each only where the format offers it. A member
// whose time is missing or cannot be converted gets no date at all. The member must be
// in the folder ("Internal error occured." otherwise).
void RetrieveArchiveElemProperties(const C7ZStorageImpl& folder, const std::wstring& name, CVQISImpl& item);

// A member's time as a date attribute value (seconds since 1970 from the local
// broken-down time); false for an empty or unconvertible value.
bool ArchiveTimeToDate(const VARIANT& value, LONGLONG& date);

} // namespace VQScan
