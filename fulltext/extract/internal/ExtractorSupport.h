#pragma once
// What the built-in extractors share: opening a disk file for reading, a chunk source over
// text already extracted, and running a program with its output captured.

#include "core/files/CVQFileI.h"
#include "fulltext/extract/CTextChunkSourceI.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace qbextract {

// Opens the file read-only; a failure is answered with its description stored as the last error.
HRESULT OpenDiskFile(const std::wstring& path, CVQFilePtr& out);
// Reads at most cap bytes of the file from its start (more is left unread).
HRESULT ReadDiskFile(const std::wstring& path, std::size_t cap, std::string& bytes);

// Hands text out in pieces of kTextChunkChars.
class CStringChunkSource : public CTextChunkSourceI {
public:
    explicit CStringChunkSource(std::wstring text) : m_text(std::move(text)) {}
    HRESULT NextChunk(std::wstring& text) override;

private:
    std::wstring m_text;
    std::size_t m_pos = 0;
};

// Runs argv[0] (a full path; no shell, no PATH look-up) with standard input and error on
// /dev/null and collects what it prints, at most cap bytes (the rest is dropped and the
// program stopped). A program that runs longer than timeout is killed:
// HRESULT_FROM_WIN32(ERROR_TIMEOUT). A non-zero exit status gives E_FAIL.
HRESULT RunCapture(const std::vector<std::string>& argv, std::chrono::milliseconds timeout, std::size_t cap,
                   std::string& output);

} // namespace qbextract
