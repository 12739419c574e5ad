#pragma once
// The drivers of file-system entries that hold no data of their own: symbolic links
// ("DrvFSLink"), FIFOs ("DrvFSFifo"), sockets ("DrvFSSocket") and devices ("DrvFSBlockDev",
// "DrvFSCharDev"), 1.0. The file-system space gives such an entry one of them beside the file
// driver (which describes the entry itself, never what a link leads to), so that the item is
// typed by what it is ("symbolic link", "pipe", ...) rather than by its name's extension. They
// own no attributes and read nothing.

#include "model/drivers/CVQISPDBaseImpl.h"

#include <sys/types.h>

#include <vector>

class CVQISPDFSNodeKindImpl : public CVQISPDBaseImpl {
public:
    // mode: the entry's kind (S_IFLNK, S_IFIFO, S_IFSOCK, S_IFBLK or S_IFCHR).
    explicit CVQISPDFSNodeKindImpl(mode_t kind);

    // One driver of each kind (FSNodeKindISPDName names them), as the start-up registers them.
    static std::vector<std::shared_ptr<CVQISPDFSNodeKindImpl>> MakeAll();

    HRESULT Scan(const VQScan::SScanQueueElement&, const VQScan::SScanParams&) override { return S_OK; }
    bool IsContainer() const override { return false; }
    // The desktop's name of the kind ("symbolic link"); a language string when it has none.
    std::wstring GetTypeText(const std::shared_ptr<CVQISI>& item) override;

private:
    mode_t m_kind;
};
