#include "model/access/CAccessorFactory.h"

#include "model/access/CVQStrProcNullImpl.h"

#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"

#include <exception>

namespace VQAcc {

CAccessorFactory& CAccessorFactory::Instance()
{
    return CVQSingletonHolder<CAccessorFactory>::Instance();
}

bool CAccessorFactory::RegisterCreator(const std::wstring& code, AccessorCreator creator)
{
    VQVerify(static_cast<bool>(creator));
    return m_creators.emplace(code, std::move(creator)).second;
}

bool CAccessorFactory::CreateAccessor(const std::wstring& code, const CVQISPtr& item, const CVQStrProcPtr& processor,
                                      CAccessorPtr& accessor)
{
    auto it = m_creators.find(code);
    if (it == m_creators.end())
        return false;
    try {
        CAccessorPtr made = it->second(item, processor, *this);
        if (!made)
            return false;
        accessor = std::move(made);
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

bool CAccessorFactory::CreateAccessor(const std::wstring& code, const CVQISPtr& item, CAccessorPtr& accessor)
{
    return CreateAccessor(code, item, std::make_shared<CVQStrProcNullImpl>(), accessor);
}

void CAccessorFactory::SetPasswordPrompt(const CRKGetPasswordPtr& prompt)
{
    m_prompt.Set(prompt);
}

CRKGetPasswordPtr CAccessorFactory::GetPasswordPrompt() const
{
    return m_prompt.Get();
}

} // namespace VQAcc
