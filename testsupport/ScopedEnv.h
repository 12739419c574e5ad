#pragma once
// Sets or removes one environment variable for a scope and puts back what was there at
// its end, also when a failed assertion leaves the test early. TZ is applied at once
// (tzset) both ways.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class ScopedEnv {
public:
    // value nullopt removes the variable for the scope.
    ScopedEnv(std::string name, const std::optional<std::string>& value) : m_name(std::move(name))
    {
        if (const char* old = std::getenv(m_name.c_str()))
            m_saved = old;
        Apply(value);
    }
    ~ScopedEnv() { Apply(m_saved); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Changes the value again within the scope; the end still restores the first one.
    void Set(const std::optional<std::string>& value) { Apply(value); }

private:
    void Apply(const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(m_name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
        if (m_name == "TZ")
            ::tzset();
    }

    std::string m_name;
    std::optional<std::string> m_saved;
};
