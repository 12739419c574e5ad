#pragma once
// Counts every external resource libxml2 is asked to load (entities, DTDs) while it lives,
// and loads none; the previous loader is put back at the end of the scope. Not for tests
// that parse on several threads at once.

#include <libxml/parserInternals.h>

class ScopedXmlLoaderCounter {
public:
    ScopedXmlLoaderCounter() : m_previous(xmlGetExternalEntityLoader())
    {
        Calls() = 0;
        xmlSetExternalEntityLoader(&Count);
    }
    ~ScopedXmlLoaderCounter() { xmlSetExternalEntityLoader(m_previous); }
    ScopedXmlLoaderCounter(const ScopedXmlLoaderCounter&) = delete;
    ScopedXmlLoaderCounter& operator=(const ScopedXmlLoaderCounter&) = delete;

    int GetCalls() const { return Calls(); }
    void Reset() { Calls() = 0; }

private:
    static int& Calls()
    {
        static int calls = 0;
        return calls;
    }
    static xmlParserInputPtr Count(const char*, const char*, xmlParserCtxtPtr)
    {
        ++Calls();
        return nullptr;
    }
    xmlExternalEntityLoader m_previous;
};
