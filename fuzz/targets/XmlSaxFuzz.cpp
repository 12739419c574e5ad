// The SAX reader over documents from outside, with a handler stack as the import uses it:
// the base handler pushes a section handler at every element of a second level and pops it
// when that element ends. Elements must nest, attributes must answer what they hold, a bad
// index must be refused, and reading the same bytes again must give the same events. The
// reader must never expand an entity nor read a file or the network (it is given none).

#include "core/xml/CFactory3Impl.h"
#include "fuzz/support/FuzzSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace DORAVOD;

namespace {

struct SLog {
    std::vector<std::wstring> events;
    std::vector<std::wstring> open; // qNames of the open elements
};

class CRecorder : public CSAXContentHandlerI {
public:
    CRecorder(SLog& log, const wchar_t* who) : m_log(log), m_who(who) {}

    HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                         const std::shared_ptr<CSAXAttributesI>& attributes) override
    {
        QB_FUZZ_CHECK(attributes != nullptr);
        std::wstring event = m_who + L"<" + uri + L"|" + localName + L"|" + qName;
        const int count = attributes->GetLength();
        QB_FUZZ_CHECK(count >= 0);
        for (int i = 0; i < count; ++i) {
            std::wstring u, l, q, v, type;
            QB_FUZZ_CHECK(attributes->GetName(i, u, l, q) == S_OK);
            QB_FUZZ_CHECK(attributes->GetValue(i, v) == S_OK);
            QB_FUZZ_CHECK(attributes->GetType(i, type) == S_OK && type == L"CDATA");
            int index = -1;
            QB_FUZZ_CHECK(attributes->GetIndexFromQName(q, index) == S_OK && index >= 0 && index <= i);
            std::wstring byName;
            QB_FUZZ_CHECK(attributes->GetValueFromName(u, l, byName) == S_OK);
            event += L" " + u + L"|" + l + L"|" + q + L"=" + v;
        }
        std::wstring none;
        QB_FUZZ_CHECK(attributes->GetValue(count, none) == E_INVALIDARG);
        QB_FUZZ_CHECK(attributes->GetValue(-1, none) == E_INVALIDARG);
        m_log.events.push_back(event);
        m_log.open.push_back(qName);
        return S_OK;
    }
    HRESULT EndElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName) override
    {
        QB_FUZZ_CHECK(!m_log.open.empty() && m_log.open.back() == qName);
        m_log.open.pop_back();
        m_log.events.push_back(m_who + L">" + uri + L"|" + localName + L"|" + qName);
        return S_OK;
    }
    HRESULT Characters(const std::wstring& text) override
    {
        m_log.events.push_back(m_who + L"t" + text);
        return S_OK;
    }
    HRESULT ProcessingInstruction(const std::wstring& target, const std::wstring& data) override
    {
        m_log.events.push_back(m_who + L"?" + target + L" " + data);
        return S_OK;
    }
    HRESULT SkippedEntity(const std::wstring& name) override
    {
        m_log.events.push_back(m_who + L"&" + name);
        return S_OK;
    }

private:
    SLog& m_log;
    std::wstring m_who;
};

// The section handler is popped by the base handler's view of the end of its element.

class CSection : public CRecorder {
public:
    CSection(SLog& log, CSAXXMLReaderI& reader) : CRecorder(log, L"S"), m_sectionLog(log), m_reader(reader) {}
    HRESULT EndElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName) override
    {
        const HRESULT hr = CRecorder::EndElement(uri, localName, qName);
        if (m_sectionLog.open.size() == 1)
            QB_FUZZ_CHECK(m_reader.PopContentHandler() == S_OK);
        return hr;
    }

private:
    SLog& m_sectionLog;
    CSAXXMLReaderI& m_reader;
};

HRESULT Read(const std::uint8_t* data, std::size_t size, SLog& log)
{
    CFactory3Impl factory;
    std::shared_ptr<CSAXXMLReaderI> reader;
    QB_FUZZ_CHECK(factory.CreateSAXXMLReader(reader) == S_OK);
    // The base handler pushes a section handler for each second-level element.
    class CBase : public CRecorder {
    public:
        CBase(SLog& l, CSAXXMLReaderI& r) : CRecorder(l, L"B"), m_l(l), m_r(r) {}
        HRESULT StartElement(const std::wstring& uri, const std::wstring& localName, const std::wstring& qName,
                             const std::shared_ptr<CSAXAttributesI>& attributes) override
        {
            const HRESULT hr = CRecorder::StartElement(uri, localName, qName, attributes);
            if (m_l.open.size() == 2)
                QB_FUZZ_CHECK(m_r.PushContentHandler(std::make_shared<CSection>(m_l, m_r)) == S_OK);
            return hr;
        }

    private:
        SLog& m_l;
        CSAXXMLReaderI& m_r;
    };
    QB_FUZZ_CHECK(reader->SetContentHandler(std::make_shared<CBase>(log, *reader)) == S_OK);
    const HRESULT hr = reader->ParseBuffer(data, size);
    if (hr == S_OK)
        QB_FUZZ_CHECK(log.open.empty());
    return hr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SLog first;
    const HRESULT hr = Read(data, size, first);
    SLog second;
    QB_FUZZ_CHECK(Read(data, size, second) == hr);
    QB_FUZZ_CHECK(second.events == first.events);
    return 0;
}

void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink)
{
    sink.Add("catalogue-export",
             std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog version=\"2\">\n"
                         "  <disc id=\"1\" name=\"My disc &amp; more\"><item size=\"12\">a &lt; b \xc3\xa9</item>"
                         "<![CDATA[raw <text>]]></disc>\n  <?quill keep?>\n"
                         "  <dt:isattr xmlns:dt=\"urn:schemas-microsoft-com:datatypes\" dt:dt=\"bin.base64\">"
                         "AAEC</dt:isattr>\n</catalog>\n"));
    sink.Add("entities-and-dtd", std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"expanded\">"
                                             "<!ENTITY f SYSTEM \"file:///etc/passwd\">]>\n"
                                             "<a><b>&e;&f;</b><b x='1' y=\"2\"/></a>"));
    sink.Add("utf16", std::string("\xff\xfe<\0a\0>\0x\0<\0/\0a\0>\0", 18));
}
