#pragma once
// What the fuzz targets share: the seed writer, a reader that takes values off the fuzz
// input, and the check that stops a run when a round trip loses data.
//
// Each target file defines
//   extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
//   void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink);
// The second one makes the seed corpus with the program's own writers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qbfuzz {

// Writes seed files into one folder.
class CSeedSink {
public:
    explicit CSeedSink(std::filesystem::path folder);
    void Add(const std::string& name, const void* data, std::size_t size);
    void Add(const std::string& name, std::string_view bytes) { Add(name, bytes.data(), bytes.size()); }
    void Add(const std::string& name, const std::vector<std::uint8_t>& bytes) { Add(name, bytes.data(), bytes.size()); }
    std::size_t Count() const { return m_count; }

private:
    std::filesystem::path m_folder;
    std::size_t m_count = 0;
};

// Takes values off the front of the input; past its end every value reads as zero/empty.
class CInput {
public:
    CInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    std::size_t Left() const { return m_size - m_pos; }
    std::uint8_t Byte();
    std::uint32_t U32();
    std::int64_t I64();
    // A length byte, then that many bytes (fewer at the end of the input).
    std::string Bytes();
    // The rest of the input.
    std::string Rest();

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The encoder that matches CInput, for seeds.
class COutput {
public:
    void Byte(std::uint8_t v) { m_bytes.push_back(v); }
    void U32(std::uint32_t v);
    void I64(std::int64_t v);
    void Bytes(std::string_view v); // at most 255 bytes
    void Raw(std::string_view v) { m_bytes.insert(m_bytes.end(), v.begin(), v.end()); }
    const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Stops the run with a report when a property of the parser does not hold.
[[noreturn]] void Fail(const char* what, const char* file, int line);

// A file in memory with a path that path-taking loaders can open (/proc/self/fd/N).
class CMemoryFile {
public:
    CMemoryFile();
    ~CMemoryFile();
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    // Replaces the content; the path stays the same.
    void Set(const std::uint8_t* data, std::size_t size);
    const std::wstring& Path() const { return m_path; }

private:
    int m_fd = -1;
    std::wstring m_path;
};

// Text as XML attribute value or element content written back by a target: UTF-8 with the
// markup characters and the white space that XML would normalise written as references.
std::string XmlEscaped(const std::wstring& text);

// A path in a folder of the process's own under the temporary folder (for files that a
// target must hand over by path, such as catalogues), removed with its content at exit.
std::filesystem::path ScratchPath(const std::string& name);

} // namespace qbfuzz

#define QB_FUZZ_CHECK(cond)                                                                                           \
    do {                                                                                                              \
        if (!(cond))                                                                                                  \
            ::qbfuzz::Fail(#cond, __FILE__, __LINE__);                                                                \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
void QbFuzzWriteSeeds(qbfuzz::CSeedSink& sink);
