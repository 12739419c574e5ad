#include "model/formatters/AttrFormatterRegistration.h"

#include "model/formatters/CISAttrFmtChecksumImpl.h"
#include "model/formatters/CISAttrFmtFSCreationDateImpl.h"
#include "model/formatters/CISAttrFmtFileSizeImpl.h"
#include "model/formatters/CISAttrFmtMp3BitRate.h"
#include "model/formatters/CISAttrFmtMp3Length.h"
#include "model/formatters/CISAttrFmtUnitImpl.h"
#include "model/formatters/CISAttrFmtWebLinkURLImpl.h"
#include "model/formatters/CISAttrFmtZeroToEmptyStr.h"
#include "model/formatters/CVQAttrFormatterRegistry.h"

#include <memory>

void RegisterAttrFormatters(CVQAttrFormatterRegistry& registry)
{
    // One shared instance per kind of value, registered under each key it serves.
    auto fileSize = std::make_shared<CISAttrFmtFileSizeImpl>();
    registry.Register(L"FileSize", fileSize);
    registry.Register(L"PackedSz", fileSize);

    auto date = std::make_shared<CISAttrFmtFSCreationDateImpl>();
    registry.Register(L"CrtDate", date);
    registry.Register(L"ModDate", date);

    auto length = std::make_shared<CISAttrFmtMp3Length>();
    registry.Register(L"MpLen", length);
    registry.Register(L"VidLen", length);

    registry.Register(L"MpBtr", std::make_shared<CISAttrFmtMp3BitRate>());
    // Values with a unit shown with it: the sample rate in hertz, the video's bit rate
    // (stored in bits per second) in kilobits per second, its frame rate in frames per second.
    registry.Register(L"MpSPS", std::make_shared<CISAttrFmtUnitImpl>(L"Hz"));
    registry.Register(L"VidBtr", std::make_shared<CISAttrFmtUnitImpl>(L"kbit/s", 1000));
    registry.Register(L"VidFR", std::make_shared<CISAttrFmtUnitImpl>(L"fps"));
    registry.Register(L"SDACRC", std::make_shared<CISAttrFmtChecksumImpl>());
    registry.Register(L"MpYr", std::make_shared<CISAttrFmtZeroToEmptyStr>());
    // A web link's password never shows.
    registry.Register(L"WLnkURL", std::make_shared<CISAttrFmtWebLinkURLImpl>());
}

void RegisterAttrFormatters()
{
    RegisterAttrFormatters(GetAttrFormatterRegistry());
}
