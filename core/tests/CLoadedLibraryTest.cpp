/*
 * Loads a library by name and takes a function from it, and checks the CVQError raised when either
 * is missing. The expected description starts with the words given by the caller and also carries
 * the loader's own message, which names what was not found.
 */
#include "core/errors/VQError.h"
#include "core/resources/CLoadedLibrary.h"

#include <gtest/gtest.h>

#include <string>

TEST(CLoadedLibrary, AMissingLibraryOrFunctionFailsInTheFeaturesWords)
{
    struct Case {
        const char* library;
        const char* function;
        HRESULT code; // S_OK: the function is taken
        const wchar_t* text; // the start of the error's description
        const wchar_t* loaderSays; // a part of the loader's own message
    } cases[] = {
        {"libqb-no-such-library.so.7", "cos", HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND),
         L"Test files cannot be read: the library libqb-no-such-library.so.7 is missing or cannot be loaded. (",
         L"libqb-no-such-library.so.7"},
        {"libm.so.6", "qb_no_such_function", HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND),
         L"Test files cannot be read: the library libm.so.6 is missing or cannot be loaded. (", L"qb_no_such_function"},
        {"libm.so.6", "cos", S_OK, L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.library) + " " + c.function);
        try {
            // A missing library throws here and a missing function throws in Take, so both
            // failures end in the same handler.
            const CLoadedLibrary library(c.library, L"Test files cannot be read");
            double (*cosine)(double) = nullptr;
            library.Take(c.function, cosine);
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            ASSERT_EQ(c.code, S_OK);
            ASSERT_NE(cosine, nullptr);
            EXPECT_EQ(cosine(0.0), 1.0);
        } catch (const CVQError& e) {
            EXPECT_EQ(e.GetCode(), c.code);
            // rfind with position 0 can match only at the start, which makes this a test for a
            // prefix.
            EXPECT_EQ(e.GetDescription().rfind(c.text, 0), 0u) << e.what();
            EXPECT_NE(e.GetDescription().find(c.loaderSays), std::wstring::npos) << e.what();
        }
    }
}
