// Word, Excel and PowerPoint files through catdoc's programs, run as child processes.

#include "fulltext/extract/DocTextExtractors.h"
#include "fulltext/extract/internal/ExtractorSupport.h"

#include "platform/win/StrConv.h"

namespace {

class CToolTextExtractor : public CDocTextExtractorBase {
public:
    CToolTextExtractor(std::wstring name, const GUID& handler, std::vector<SDocTypeKey> keys, std::string tool,
                       SToolLimits limits)
        : CDocTextExtractorBase(std::move(name), handler, std::move(keys)), m_tool(std::move(tool)), m_limits(limits)
    {
    }

    HRESULT Open(const std::wstring& diskPath, CTextChunkSourcePtr& out) const override
    {
        std::string path = qbwin::WideToUtf8(diskPath);
        if (path.empty() || path[0] != '/')
            path = "./" + path; // a name starting with '-' must never read as an option
        std::string text;
        const HRESULT hr = qbextract::RunCapture({m_tool, "-d", "utf-8", path}, m_limits.timeout, m_limits.outputCap, text);
        if (FAILED(hr))
            return hr;
        out = std::make_unique<qbextract::CStringChunkSource>(qbwin::Utf8ToWide(text));
        return S_OK;
    }

private:
    std::string m_tool;
    SToolLimits m_limits;
};

} // namespace

std::shared_ptr<CDocTextExtractorI> MakeToolTextExtractor(std::wstring name, const GUID& handler,
                                                          std::vector<SDocTypeKey> keys, std::string toolPath,
                                                          SToolLimits limits)
{
    return std::make_shared<CToolTextExtractor>(std::move(name), handler, std::move(keys), std::move(toolPath), limits);
}
