/*
 * Builds a catalogued disc over a temporary folder, and makes queue elements and nested items for
 * it. The volume service, the item tree and the queue belong to the fixture, so each test starts
 * with new ones.
 */
#include "testsupport/scan/ScanDiscFixture.h"

#include "scan/accessors/ScanAccessors.h"
#include "scan/queue/ScanQueueHelpers.h"
#include "testsupport/scan/CScanTaskTestDouble.h"

#include "model/access/CAccessorFactory.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/origins/CVQInfOriginFSImpl.h"
#include "model/origins/CVQInfOriginFactory.h"


void CScanDiscFixture::RegisterScanDiscObjects()
{
    static const bool once = [] {
        RegisterISAttributes();
        RegisterInfOriginFactories();
        VQAcc::RegisterScanAccessors();
        return true;
    }();
    (void)once;
}

CScanDiscFixture::CScanDiscFixture()
{
    volumes->SetDrive({drive.WPath(), L"DISC", kDiscSerial});
    disc = tree.Add(0, L"", VQAcc::kAccFS);
    // The serial, label and root repeat those of the drive set above; change them together, or the
    // origin no longer describes that drive.
    tree.SetOrigin(disc, CVQInfOriginFSImpl(kDiscSerial, 3, drive.WPath() + L"/", L"DISC"));
}

VQScan::SScanQueueElement CScanDiscFixture::ElementOf(const CVQISPtr& item)
{
    auto task = std::make_shared<CScanTaskTestDouble>(item);
    VQScan::SetTaskIds(*task, queue, 0);
    // The element keeps a pointer to the fixture's queue and must not be used after the fixture is
    // gone.
    return VQScan::SScanQueueElement{task, std::make_shared<VQScan::CScanCntxHolder>(), &queue};
}

CVQISImplExPtr CScanDiscFixture::ItemAt(const std::wstring& relative)
{
    CVQISImplExPtr parent = disc;
    std::size_t start = 0;
    // For "a/b.txt" the first pass adds "a" below the disc, the second "b.txt" below "a".
    for (;;) {
        const std::size_t slash = relative.find(L'/', start);
        const std::wstring part = relative.substr(start, slash == std::wstring::npos ? slash : slash - start);
        parent = tree.Add(parent->GetID(), part);
        if (slash == std::wstring::npos)
            return parent;
        start = slash + 1;
    }
}
