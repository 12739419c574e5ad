#include "fulltext/engine/internal/CIdxEngineLucene.h"

#include "core/errors/VQError.h"
#include "fulltext/analysis/NameFieldText.h"
#include "fulltext/analysis/internal/CCLAnalyzerImpl.h"
#include "fulltext/engine/IFieldValueReader.h"
#include "fulltext/engine/IdxCodes.h"
#include "fulltext/engine/internal/CFieldValueStream.h"
#include "fulltext/engine/internal/CLuceneCalls.h"
#include "model/searchconv/CCLSearchResFieldsConvI.h"

#include <cwctype>

using lucene::document::Field;

namespace RKIdx {

namespace {

constexpr std::int32_t kUnlimitedFieldLength = 0x7FFFFFFF;

// Field flags of each kind, as plain numbers (the library's enums do not combine in C++20).
constexpr int Flags(Field::Store store, Field::Index index)
{
    return static_cast<int>(store) | static_cast<int>(index);
}
constexpr int kStoredOnly = Flags(Field::STORE_YES, Field::INDEX_NO);               // 17
constexpr int kTermNotStored = Flags(Field::STORE_NO, Field::INDEX_UNTOKENIZED);    // 66
constexpr int kTermStored = Flags(Field::STORE_YES, Field::INDEX_UNTOKENIZED);      // 65
constexpr int kTextNotStored = Flags(Field::STORE_NO, Field::INDEX_TOKENIZED);      // 34
constexpr int kTextStored = Flags(Field::STORE_YES, Field::INDEX_TOKENIZED);        // 33

// Value as text: a string unchanged, the unsigned kinds as decimal digits.
bool ValueAsText(const VARIANT& value, std::wstring& text)
{
    switch (value.vt) {
    case VT_BSTR:
        text = value.bstrVal;
        return true;
    case VT_UI2:
        text = std::to_wstring(value.uiVal);
        return true;
    case VT_UI4:
        text = std::to_wstring(value.ulVal);
        return true;
    case VT_I8:
    case VT_UI8:
        text = std::to_wstring(value.ullVal);
        return true;
    default:
        return false;
    }
}

// A delete key as the value of the result field it names.
RKGenSearch::Value ToResultValue(const RKGenSearch::CTaggedValue& key)
{
    switch (key.index()) {
    case 0: return static_cast<std::int64_t>(std::get<std::int32_t>(key));
    case 1: return std::get<bool>(key);
    case 2: return std::get<std::int64_t>(key);
    default: return std::get<std::wstring>(key);
    }
}

std::wstring ToLower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

} // namespace

lucene::document::Field* MakeCLField(const SDocFieldInfo& info, const VARIANT& value, HRESULT& hr)
{
    hr = S_OK;
    if (value.vt == VT_NULL)
        return nullptr;
    if (value.vt == VT_UNKNOWN) {
        if (info.kind != FIELD_TEXT_OR_STREAM || !value.punkVal) {
            hr = E_FAIL;
            return nullptr;
        }
        std::shared_ptr<void> object;
        if (!value.punkVal->QueryInterface(IID_IFieldValueReader, object) || !object) {
            hr = E_FAIL;
            return nullptr;
        }
        auto reader = std::static_pointer_cast<IFieldValueReader>(object);
        return _CLNEW Field(info.name.c_str(), _CLNEW CFieldValueStream(std::move(reader)),
                            kTextNotStored);
    }
    std::wstring text;
    if (!ValueAsText(value, text)) {
        hr = E_FAIL;
        return nullptr;
    }
    switch (info.kind) {
    case FIELD_STORED:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kStoredOnly);
    case FIELD_TERM_LOWER:
        // Items give their name as one term, but queries of a name field look for its
        // words: the name is indexed by its words, or a typed file name would find nothing.
        if (IsNameField(info.name))
            return _CLNEW Field(info.name.c_str(), BreakNameText(std::move(text)).c_str(), kTextNotStored);
        return _CLNEW Field(info.name.c_str(), ToLower(text).c_str(), kTermNotStored);
    case FIELD_TERM_STORED:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTermStored);
    case FIELD_TEXT:
        if (IsNameField(info.name))
            text = BreakNameText(std::move(text));
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTextNotStored);
    case FIELD_TEXT_OR_STREAM:
        return _CLNEW Field(info.name.c_str(), text.c_str(), kTextStored);
    default:
        hr = E_FAIL;
        return nullptr;
    }
}

CIdxEngineLucene::~CIdxEngineLucene()
{
    if (IsOpen())
        Close();
}

HRESULT CIdxEngineLucene::Open(const SIndexOpenInfo& info)
{
    if (IsOpen())
        return E_FAIL;
    if (!info.storage)
        return E_INVALIDARG;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::Open", [&]() -> HRESULT {
        m_analyzer = std::make_unique<CCLAnalyzerImpl>();
        m_converter = info.converter;
        m_directory = MakeCLDirectory(info.storage);
        m_checkCreate = true;
        m_useCompoundFile = info.useCompoundFile;
        m_maxFieldLength = (info.maxFieldLength == 0 || info.maxFieldLength > 0x7FFFFFFFu)
                               ? kUnlimitedFieldLength
                               : static_cast<std::int32_t>(info.maxFieldLength);
        if (lucene::index::IndexReader::isLocked(m_directory.get()))
            lucene::index::IndexReader::unlock(m_directory.get());
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::CloseReaderWriter()
{
    return CallCLucene(L"RKIdx::CIdxEngineLucene::CloseReaderWriter", [&]() -> HRESULT {
        if (m_reader) {
            auto reader = std::move(m_reader);
            reader->close();
        }
        if (m_writer) {
            auto writer = std::move(m_writer);
            writer->close();
        }
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::Close()
{
    const HRESULT hr = CloseReaderWriter();
    m_analyzer.reset();
    m_directory.reset();
    return hr;
}

HRESULT CIdxEngineLucene::ReleaseReaderWriter()
{
    const HRESULT hr = CloseReaderWriter();
    m_checkCreate = true;
    return hr;
}

void CIdxEngineLucene::CloseBeforeSwitch(bool otherOpen)
{
    if (!otherOpen)
        return;
    const HRESULT hr = CloseReaderWriter();
    if (FAILED(hr))
        throw CVQError(hr, L"The index could not be closed before it was opened the other way.");
}

HRESULT CIdxEngineLucene::OpenWriter()
{
    if (!IsOpen())
        return E_UNEXPECTED;
    CloseBeforeSwitch(m_reader != nullptr);
    return CallCLucene(L"RKIdx::CIdxEngineLucene::OpenWriter", [&]() -> HRESULT {
        if (m_checkCreate) {
            m_create = !lucene::index::IndexReader::indexExists(m_directory.get());
            m_checkCreate = false;
        }
        auto writer = std::make_unique<lucene::index::IndexWriter>(m_directory.get(), m_analyzer.get(), m_create, false);
        writer->setUseCompoundFile(m_useCompoundFile);
        writer->setMaxFieldLength(m_maxFieldLength);
        m_writer = std::move(writer);
        // Once made, the index exists: a writer opened again appends.
        m_create = false;
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::OpenReader()
{
    if (!IsOpen())
        return E_UNEXPECTED;
    CloseBeforeSwitch(m_writer != nullptr);
    return CallCLucene(L"RKIdx::CIdxEngineLucene::OpenReader", [&]() -> HRESULT {
        if (!lucene::index::IndexReader::indexExists(m_directory.get()))
            return IDX_E_NO_SEGMENTS;
        m_reader.reset(lucene::index::IndexReader::open(m_directory.get(), false));
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::EnsureWriter()
{
    try {
        return m_writer ? S_OK : OpenWriter();
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

HRESULT CIdxEngineLucene::EnsureReader()
{
    try {
        return m_reader ? S_OK : OpenReader();
    } catch (const CVQError& e) {
        return e.GetCode();
    }
}

HRESULT CIdxEngineLucene::Optimize()
{
    if (const HRESULT hr = EnsureWriter(); hr != S_OK)
        return hr;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::Optimize", [&]() -> HRESULT {
        m_writer->optimize();
        return S_OK;
    });
}

HRESULT CIdxEngineLucene::Check()
{
    return EnsureReader();
}

HRESULT CIdxEngineLucene::DeleteByTerm(std::int32_t termKind, const RKGenSearch::CTaggedValue& key)
{
    if (const HRESULT hr = EnsureReader(); hr != S_OK)
        return hr;
    std::wstring field;
    std::wstring text;
    if (!m_converter || m_converter->FieldToText(termKind, ToResultValue(key), field, text) != S_OK)
        return E_FAIL;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::DeleteByTerm", [&]() -> HRESULT {
        lucene::index::Term* term = _CLNEW lucene::index::Term(field.c_str(), text.c_str());
        int32_t count = 0;
        try {
            count = m_reader->deleteDocuments(term);
        } catch (...) {
            _CLDECDELETE(term);
            throw;
        }
        _CLDECDELETE(term);
        return count < 1 ? HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) : S_OK;
    });
}

HRESULT CIdxEngineLucene::BuildDocument(CDocReaderI& source, lucene::document::Document& document)
{
    bool added = false;
    const std::size_t count = source.GetFieldCount();
    for (std::size_t i = 0; i < count; ++i) {
        const SDocFieldInfo* info = source.GetFieldInfo(i);
        if (!info)
            return E_FAIL;
        VARIANT value;
        const HRESULT read = source.GetFieldValue(i, value);
        if (FAILED(read))
            throw CVQError(read, L"A field value of the document could not be read.");
        HRESULT hr = S_OK;
        Field* field = MakeCLField(*info, value, hr);
        if (FAILED(hr))
            return hr;
        if (field) {
            document.add(*field);
            added = true;
        }
    }
    return added ? S_OK : S_FALSE;
}

HRESULT CIdxEngineLucene::AddDocument(const CDocReaderPtr& source)
{
    if (!source)
        return E_INVALIDARG;
    if (const HRESULT hr = EnsureWriter(); hr != S_OK)
        return hr;
    return CallCLucene(L"RKIdx::CIdxEngineLucene::AddDocument", [&]() -> HRESULT {
        lucene::document::Document document;
        HRESULT built = E_FAIL;
        try {
            built = BuildDocument(*source, document);
        } catch (const CVQError&) {
            built = E_FAIL;
        }
        if (built != S_OK)
            return E_FAIL;
        m_writer->addDocument(&document);
        return S_OK;
    });
}

} // namespace RKIdx
