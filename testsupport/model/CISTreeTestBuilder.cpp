#include "testsupport/model/CISTreeTestBuilder.h"

#include "core/archive/VQArchive.h"
#include "core/errors/VQError.h"

CISTreeTestBuilder::CISTreeTestBuilder()
    : m_scanData(std::make_unique<attrtest::CTestProvider>(L"ScanData", attrtest::kScanDataCode,
                                                           attrtest::ScanDataAttrs(), 0x0100, false)),
      m_file(std::make_unique<attrtest::CTestProvider>(L"FileProv", attrtest::kFileCode, attrtest::FileAttrs(), 0x0100,
                                                       false))
{
    module->createIS = [this](std::shared_ptr<CVQISI>& item) {
        item = Create();
        return S_OK;
    };
}

CVQISImplExPtr CISTreeTestBuilder::Create()
{
    auto item = std::make_shared<CVQISImplEx>();
    item->SetID(m_nextId++);
    item->SetModule(module);
    item->SetFlags(0x180);
    for (attrtest::CTestProvider* provider : {m_scanData.get(), m_file.get()}) {
        std::shared_ptr<CVQAttrGroupI> group;
        VQVerify(SUCCEEDED(provider->CreateAttrGroup(group)));
        item->AddAttrGroup(group);
    }
    module->items[item->GetID()] = item;
    return item;
}

CVQISImplExPtr CISTreeTestBuilder::Add(ULONGLONG parentId, const std::wstring& pathPart, const wchar_t* accCode)
{
    CVQISImplExPtr item = Create();
    item->SetFlags(CVQISI::kFlagStored);
    item->SetAccCode(accCode);
    if (!pathPart.empty())
        VQVerify(item->PutAttribute(attrtest::MakeAttr<CVQISAttrString>(L"SDARPart", pathPart)));
    if (parentId != 0) {
        auto parent = std::dynamic_pointer_cast<CVQISImplEx>(module->items.at(parentId));
        VQVerify(parent && parent->AddChild(item));
    }
    return item;
}

CVQISImplExPtr CISTreeTestBuilder::AddChain(ULONGLONG parentId, const std::vector<std::wstring>& parts)
{
    CVQISImplExPtr last;
    for (const std::wstring& part : parts) {
        last = Add(parentId, part);
        parentId = last->GetID();
    }
    return last;
}

void CISTreeTestBuilder::SetAlias(const CVQISImplExPtr& item, const std::wstring& alias)
{
    VQVerify(item->PutAttribute(attrtest::MakeAttr<CVQISAttrString>(L"SDAAls", alias)));
}

void PutTestInfOrigin(const CVQISPtr& item, const CVQInfOriginI& origin)
{
    std::vector<BYTE> buffer;
    std::size_t size = 0;
    SaveBufSerializable(origin, buffer, size);
    buffer.resize(size);
    CVQISImplExPtr impl;
    VQVerify(AsISImplEx(item, impl) && impl->PutAttribute(attrtest::MakeBlob(L"SDAInfOr", buffer)));
}

void CISTreeTestBuilder::SetOrigin(const CVQISImplExPtr& item, const CVQInfOriginI& origin)
{
    PutTestInfOrigin(item, origin);
}

void CISTreeTestBuilder::SetOriginBytes(const CVQISImplExPtr& item, const std::vector<std::uint8_t>& bytes)
{
    VQVerify(item->PutAttribute(attrtest::MakeBlob(L"SDAInfOr", bytes)));
}
