/*
 * Types special file-system entries from one table that ties each file kind to a driver code, a
 * desktop content type and a fallback text. The constructor and GetTypeText both look their row up
 * through KindOf, and MakeAll walks the same table, so a new row also yields a new driver.
 */
#include "scan/drivers/fs/CVQISPDFSNodeKindImpl.h"

#include "model/drivers/ISPDCodes.h"

#include "core/desktop/VQFileTypeNames.h"
#include "core/errors/VQError.h"
#include "core/resources/VQResources.h"

#include <sys/stat.h>

namespace {

struct SNodeKind {
    mode_t kind;
    std::uint32_t code;
    const char* contentType;
    UINT typeTextId; // when the desktop names no such type
};

const SNodeKind kNodeKinds[] = {
    {S_IFLNK, kISPDCodeFSLink, "inode/symlink", 46310},
    {S_IFIFO, kISPDCodeFSFifo, "inode/fifo", 46311},
    {S_IFSOCK, kISPDCodeFSSocket, "inode/socket", 46312},
    {S_IFBLK, kISPDCodeFSBlockDev, "inode/blockdevice", 46313},
    {S_IFCHR, kISPDCodeFSCharDev, "inode/chardevice", 46314},
};

// Only the file-type bits are compared, so a full st_mode works too: S_IFIFO | 0644 is masked to
// S_IFIFO and finds the second row. Regular files and folders have no row and throw.
const SNodeKind& KindOf(mode_t kind)
{
    for (const SNodeKind& each : kNodeKinds) {
        if (each.kind == (kind & S_IFMT))
            return each;
    }
    throw CVQError(E_INVALIDARG, L"No driver stands for that kind of file-system entry.");
}

} // namespace

CVQISPDFSNodeKindImpl::CVQISPDFSNodeKindImpl(mode_t kind)
    : CVQISPDBaseImpl(FSNodeKindISPDName(KindOf(kind).kind), KindOf(kind).code, 0x0100), m_kind(kind & S_IFMT)
{
}

std::vector<std::shared_ptr<CVQISPDFSNodeKindImpl>> CVQISPDFSNodeKindImpl::MakeAll()
{
    std::vector<std::shared_ptr<CVQISPDFSNodeKindImpl>> drivers;
    for (const SNodeKind& each : kNodeKinds)
        drivers.push_back(std::make_shared<CVQISPDFSNodeKindImpl>(each.kind));
    return drivers;
}

std::wstring CVQISPDFSNodeKindImpl::GetTypeText(const std::shared_ptr<CVQISI>& item)
{
    (void)item;
    // The constructor has already found a row for m_kind, so this lookup does not throw.
    const SNodeKind& kind = KindOf(m_kind);
    std::wstring name;
    // An empty name counts as no name, so the item does not end up with a blank type.
    if (GetContentTypeName(kind.contentType, name) && !name.empty())
        return name;
    return LoadResStringOrThrow(kind.typeTextId);
}
