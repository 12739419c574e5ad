/*
 * Keeps one factory and one title for the whole process behind a mutex, and builds new contexts
 * from that factory. The accessors copy under the lock, so a caller's factory pointer stays valid
 * after SetFactory replaces it. CloneUICntx uses such a copy and runs the factory with the lock
 * released.
 */
#include "core/uicontext/CVQUICntxFactoryHolder.h"

#include "core/uicontext/CVQUICntxExI.h"
#include "core/errors/VQError.h"
#include "core/errors/VQSingleton.h"

CVQUICntxFactoryPtr CVQUICntxFactoryHolder::GetFactory() const
{
    std::lock_guard lock(m_mutex);
    return m_factory;
}

void CVQUICntxFactoryHolder::SetFactory(const CVQUICntxFactoryPtr& factory)
{
    std::lock_guard lock(m_mutex);
    m_factory = factory;
}

std::wstring CVQUICntxFactoryHolder::GetAppTitle() const
{
    std::lock_guard lock(m_mutex);
    return m_appTitle;
}

void CVQUICntxFactoryHolder::SetAppTitle(const std::wstring& title)
{
    std::lock_guard lock(m_mutex);
    m_appTitle = title;
}

CVQUICntxFactoryHolder& GetUICntxFactoryHolder()
{
    return CVQSingletonHolder<CVQUICntxFactoryHolder>::Instance();
}

bool CloneUICntx(const CVQUICntxPtr& source, CVQUICntxPtr& cntx)
{
    try {
        VQVerifyNotNull(source);
        CVQUICntxFactoryPtr factory = GetUICntxFactoryHolder().GetFactory();
        if (!factory)
            throw CVQError(E_UNEXPECTED, std::wstring());

        CVQUICntxPtr created;
        ThrowIfFailed(factory->CreateUICntx(created));
        // Only CVQUICntxExI has setters; a context of another kind gives null here and fails the
        // check below.
        auto settable = std::dynamic_pointer_cast<CVQUICntxExI>(created);
        VQVerifyNotNull(settable);

        CVQUIQuestionerPtr questioner;
        ThrowIfFailed(factory->CreateQuestioner(questioner));
        VQVerifyNotNull(questioner);

        settable->SetBreaker(source->GetBreaker());
        settable->SetStatusText(source->GetStatusText());
        settable->SetQuestioner(questioner);
        // Assigned last, so a failure in an earlier step leaves the caller's pointer as it was.
        cntx = std::move(created);
        return true;
    } catch (const CVQError&) {
        return false;
    }
}
