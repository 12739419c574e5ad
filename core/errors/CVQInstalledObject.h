#pragma once
// One object that the start-up (or a test) puts in place for the engine to use, such as a
// network provider or a CDDB client, read and replaced from any thread.

#include <memory>
#include <mutex>
#include <utility>

template <typename T>
class CVQInstalledObject {
public:
    std::shared_ptr<T> Get() const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_object;
    }
    // The installed object; the one makeDefault makes (installed then) when there is none.
    template <typename F>
    std::shared_ptr<T> GetOrInstall(F makeDefault)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        if (!m_object)
            m_object = makeDefault();
        return m_object;
    }
    // Puts object in place (null: none) and returns the one it replaces.
    std::shared_ptr<T> Set(std::shared_ptr<T> object)
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        std::swap(m_object, object);
        return object;
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<T> m_object;
};
