#include "scan/startup/CoreObjectsStartup.h"

#include "catalog/startup/CatalogStartup.h"
#include "fulltext/readers/CDocReaderFactoryIFilterImpl.h"
#include "fulltext/readers/CDocReaderFactoryPlainTextImpl.h"
#include "scan/accessors/ScanAccessors.h"
#include "scan/drivers/archives/CISPD7ZElemImpl.h"
#include "scan/drivers/archives/CISPD7ZFldImpl.h"
#include "scan/drivers/archives/CISPD7ZImpl.h"
#include "scan/drivers/cdaudio/CISPDCDARootImpl.h"
#include "scan/drivers/cdaudio/CISPDCDATrackImpl.h"
#include "scan/drivers/archives/CISPDCHMElemImpl.h"
#include "scan/drivers/archives/CISPDCHMFldImpl.h"
#include "scan/drivers/archives/CISPDCHMImpl.h"
#include "scan/drivers/media/CISPDDSVidImpl.h"
#include "scan/drivers/media/CISPDImgImpl.h"
#include "scan/drivers/media/CISPDMp3Impl.h"
#include "scan/drivers/network/CISPDWNetRCImpl.h"
#include "scan/drivers/fs/CVQISPDFSDirImpl.h"
#include "scan/drivers/fs/CVQISPDFSFileImpl.h"
#include "scan/drivers/fs/CVQISPDFSNodeKindImpl.h"
#include "scan/drivers/network/ScanNetworkProvider.h"
#include "scan/previews/CISPreviewCreatorDSVidImpl.h"
#include "scan/previews/CISPreviewCreatorGenImageImpl.h"
#include "scan/previews/CISPreviewCreatorGenPlainTextImpl.h"
#include "scan/provider/CVQSDAProv.h"
#include "scan/services/CVQScanSvcCDAImpl.h"
#include "scan/services/CVQScanSvcCRCImpl.h"
#include "scan/services/CVQScanSvcDescRetrieverImpl.h"
#include "scan/services/CVQScanSvcFTIndexImpl.h"
#include "scan/services/CVQScanSvcPreviewRetrieverImpl.h"
#include "scan/spaces/ScanSpaces.h"
#include "scan/sandbox/ExtractorRequests.h"
#include "scan/startup/StartupSteps.h"

#include "model/access/CAccessorFactory.h"
#include "model/attrinfo/AttrInfoRegistration.h"
#include "model/attrinfo/CVQAttrInfoProvidersMap.h"
#include "model/coreobjects/CoreObjectPools.h"
#include "model/displayfields/CVQCoreTables.h"
#include "model/displayfields/DisplayFieldRegistration.h"
#include "model/events/CVQEvent.h"
#include "model/formatters/AttrFormatterRegistration.h"
#include "model/groups/AttrGroupHelpers.h"
#include "model/groups/CAttrGroupFactory.h"
#include "model/groups/CRKGenPool.h"
#include "model/origins/CVQInfOriginFactory.h"
#include "model/vfolders/CISPDWebLinkImpl.h"
#include "model/vfolders/CVQISPDVFImpl.h"

#include "core/errors/VQError.h"
#include "core/net/CNetworkResourcesSmbImpl.h"

namespace {

// The drivers of the item kinds, into the driver pool; each registration must succeed.
// The file-system folder and file, the virtual folder, the web link, the archive drivers
// of both families, the network container, the audio-CD root and track, the audio,
// image and video drivers that read a file's media content, and the drivers that type
// links, FIFOs, sockets and devices.
void RegisterDrivers()
{
    auto& pool = GetISPDPool();
    VQVerify(pool.Register(std::make_shared<CVQISPDFSDirImpl>()));
    VQVerify(pool.Register(std::make_shared<CVQISPDFSFileImpl>()));
    VQVerify(pool.Register(std::make_shared<CVQISPDVFImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPDMp3Impl>()));
    VQVerify(pool.Register(std::make_shared<CISPDWebLinkImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPD7ZImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPD7ZFldImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPD7ZElemImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPDCHMImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPDCHMFldImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPDCHMElemImpl>()));
    VQVerify(pool.Register(std::make_shared<CISPDWNetRCImpl>()));
    VQVerify(pool.Register(std::make_shared<CISPDCDARootImpl>()));
    VQVerify(pool.Register(std::make_shared<CISPDCDATrackImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPDImgImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CISPDDSVidImpl>()));
    for (const auto& special : CVQISPDFSNodeKindImpl::MakeAll())
        VQVerify(pool.Register(special));
}

// The scan services into the scan-service pool, in the order a space runs them: the
// descriptions first (a child's description comes from its parent's lists), then the
// audio-CD titles, the checksums, the previews and the file-content index.
void RegisterScanServices()
{
    auto& pool = GetScanSvcPool();
    VQVerify(pool.Register(std::make_shared<VQScan::CVQScanSvcDescRetrieverImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CVQScanSvcCDAImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CVQScanSvcCRCImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CVQScanSvcPreviewRetrieverImpl>()));
    VQVerify(pool.Register(std::make_shared<VQScan::CVQScanSvcFTIndexImpl>()));
}

// Network containers are browsed through libsmbclient.
void InstallNetworkProvider() { VQScan::SetScanNetworkProvider(std::make_shared<CNetworkResourcesSmbImpl>()); }

// The document-reader factories of the full-text index: the document filters first, then
// plain text, so that a ".doc" reaches its filter before being read as text.
void RegisterDocReaderFactories()
{
    auto& pool = GetDocReaderFactPool();
    VQVerify(pool.Register(std::make_shared<VQISFTIndex::CDocReaderFactoryIFilterImpl>()));
    VQVerify(pool.Register(std::make_shared<VQISFTIndex::CDocReaderFactoryPlainTextImpl>()));
}

// The preview creators in the order they are offered an item: images, plain text, video.
void RegisterPreviewCreators()
{
    auto& pool = GetISPreviewCrtPool();
    VQVerify(pool.Register(std::make_shared<VQISPreview::CISPreviewCreatorGenImageImpl>()));
    VQVerify(pool.Register(std::make_shared<VQISPreview::CISPreviewCreatorGenPlainTextImpl>()));
    VQVerify(pool.Register(std::make_shared<VQISPreview::CISPreviewCreatorDSVidImpl>()));
}

// The scan-data attribute provider, made here so that it announces itself to the
// providers map.
void CreateScanDataProvider() { GetSDAProvider(); }

void RegisterAttrGroupKinds()
{
    GetAttrGroupFactory();
    CVQEvent<CRegisterAttrGroupModelEvt>::Fire(CRegisterAttrGroupModelEvt{1, &CreateAttrGroupNull});
    CVQEvent<CRegisterAttrGroupModelEvt>::Fire(CRegisterAttrGroupModelEvt{3, &CreateAttrGroupNone});
    CVQEvent<CRegisterAttrGroupModelEvt>::Fire(CRegisterAttrGroupModelEvt{2, &CreateAttrGroupBlockForLoad});
}

} // namespace

bool InitCoreObjects(const CRKGetPasswordPtr& passwordPrompt)
{
    std::vector<SStartupStep> steps = {
        {L"core tables", [] { GetCoreTables().CreateMembers(); }},
        // Made before any provider exists, so that it hears every one.
        {L"providers map", [] { GetAttrInfoProvidersMap(); }},
        {L"serializer pool", [] { GetAttrGroupSerializerPool().Configure(10, CRKGenPool::kHoldForever, 20); }},
        {L"accessor factory",
         [&] {
             VQAcc::CAccessorFactory::Instance().SetPasswordPrompt(passwordPrompt);
             VQAcc::RegisterScanAccessors();
         }},
        // Every provider takes its attribute descriptions from the registry when it is made.
        {L"attribute keys", [] { RegisterISAttributes(); }},
        {L"drivers", &RegisterDrivers},
        {L"scan services", &RegisterScanServices},
        // The file system, network, 7z, audio-CD and CHM spaces.
        {L"scan spaces", &RegisterScanSpaces},
        // The origins read the machine's drives through the volume service.
        {L"information-origin factories", [] { RegisterInfOriginFactories(); }},
        {L"network provider", &InstallNetworkProvider},
        {L"document-reader factories", &RegisterDocReaderFactories},
        // The document readers below the scan decode through its extractor processes.
        {L"extractor readers", [] { VQScan::Extractor::InstallExtractorReaders(); }},
        {L"preview creators", &RegisterPreviewCreators},
        {L"scan-data provider", &CreateScanDataProvider},
        {L"attribute-group kinds", &RegisterAttrGroupKinds},
        {L"formatters", [] { RegisterAttrFormatters(); }},
    };
    // The catalogue's own list: its module factories, the readers, the data converters.
    for (const SCatalogStartupStep& step : CatalogStartupSteps())
        steps.push_back({step.name, step.run});
    steps.push_back({L"display fields", [] { RegisterDisplayFields(); }});
    return RunStartupSteps(L"InitCoreObjects", steps);
}
