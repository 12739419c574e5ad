#pragma once
// A UTF-8 character locale for the calling thread only, for a scope. Libraries that turn
// names into the locale's multibyte form (libarchive with zip's UTF-8 names and 7z's UTF-16
// names) lose every name that is not ASCII under a C locale; under this scope they give the
// same names whatever locale the process runs in. The process locale is never changed.

#include <locale.h>

namespace qbwin {

class CScopedUtf8ThreadLocale {
public:
    CScopedUtf8ThreadLocale()
    {
        if (const locale_t utf8 = Utf8CharLocale())
            m_previous = ::uselocale(utf8);
    }
    ~CScopedUtf8ThreadLocale()
    {
        if (m_previous)
            ::uselocale(m_previous);
    }
    CScopedUtf8ThreadLocale(const CScopedUtf8ThreadLocale&) = delete;
    CScopedUtf8ThreadLocale& operator=(const CScopedUtf8ThreadLocale&) = delete;

private:
    // Made once and kept for the process (a locale object in use by a thread must stay
    // alive); none when the C library has no UTF-8 locale, and then the thread keeps its own.
    static locale_t Utf8CharLocale()
    {
        static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return utf8;
    }

    locale_t m_previous = static_cast<locale_t>(0); // none: the thread's locale was left alone
};

} // namespace qbwin
