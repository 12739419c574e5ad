#include "fulltext/store/internal/IndexReadThrough.h"

#include <memory>
#include <string>
#include <vector>

namespace RKIdx {

namespace {

template <typename T>
struct CLCloser {
    void operator()(T* object) const
    {
        object->close();
        _CLDELETE(object);
    }
};

} // namespace

void ReadIndexThrough(lucene::store::Directory* directory)
{
    std::unique_ptr<lucene::index::IndexReader, CLCloser<lucene::index::IndexReader>> reader(
        lucene::index::IndexReader::open(directory, false));
    const int32_t documents = reader->maxDoc();
    for (int32_t i = 0; i < documents; ++i) {
        if (reader->isDeleted(i))
            continue;
        lucene::document::Document document;
        reader->document(i, document);
    }
    std::vector<std::wstring> fields;
    {
        StringArrayWithDeletor names;
        reader->getFieldNames(lucene::index::IndexReader::ALL, names);
        for (const TCHAR* name : names)
            fields.emplace_back(name);
    }
    for (const std::wstring& field : fields) {
        if (reader->hasNorms(field.c_str()))
            reader->norms(field.c_str());
    }
    std::unique_ptr<lucene::index::TermEnum, CLCloser<lucene::index::TermEnum>> terms(reader->terms());
    std::unique_ptr<lucene::index::TermPositions, CLCloser<lucene::index::TermPositions>> positions(
        reader->termPositions());
    while (terms->next()) {
        lucene::index::Term* term = terms->term(false);
        if (!term)
            continue;
        positions->seek(term);
        while (positions->next()) {
            const int32_t frequency = positions->freq();
            for (int32_t i = 0; i < frequency; ++i)
                positions->nextPosition();
        }
    }
}

} // namespace RKIdx
