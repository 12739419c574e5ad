#pragma once
// Process-wide objects: created on first use, destroyed at exit. A use after the
// destruction clears the destroyed mark and throws std::logic_error("Dead Reference
// Detected"); a further use would create a new object. Creation is safe from any thread.

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

template <typename T>
class CVQSingletonHolder {
public:
    static T& Instance()
    {
        T* p = s_instance.load(std::memory_order_acquire);
        if (p)
            return *p;
        std::lock_guard lock(Mutex());
        p = s_instance.load(std::memory_order_relaxed);
        if (!p) {
            if (s_destroyed) {
                s_destroyed = false;
                throw std::logic_error("Dead Reference Detected");
            }
            p = new T();
            s_instance.store(p, std::memory_order_release);
            std::atexit(&CVQSingletonHolder::Destroy);
        }
        return *p;
    }

    // Runs at exit; tests call it to check the dead-reference rule.
    static void Destroy()
    {
        std::lock_guard lock(Mutex());
        T* p = s_instance.exchange(nullptr, std::memory_order_acq_rel);
        delete p;
        s_destroyed = true;
    }

private:
    static std::mutex& Mutex()
    {
        static std::mutex* m = new std::mutex; // never destroyed: usable during exit
        return *m;
    }
    static inline std::atomic<T*> s_instance{nullptr};
    static inline bool s_destroyed = false;
};
