#pragma once
// Compiled help files for tests and fuzz seeds.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qbtest {

// Writes a compiled help file whose objects all sit uncompressed in content section 0:
// the ITSF header, a directory with one listing chunk (PMGL), then the content.
class CChmWriter {
public:
    void Add(const std::string& path, const std::string& content) { m_items.push_back({path, content}); }

    std::string Build() const
    {
        constexpr std::size_t kBlock = 0x1000;
        std::string content, entries;
        for (const auto& [path, data] : m_items) {
            const bool dir = path.back() == '/';
            EncInt(entries, path.size());
            entries += path;
            EncInt(entries, 0); // section 0
            EncInt(entries, dir ? 0 : content.size());
            EncInt(entries, dir ? 0 : data.size());
            if (!dir)
                content += data;
        }
        std::string chunk = "PMGL";
        Le32(chunk, static_cast<std::uint32_t>(kBlock - 0x14 - entries.size())); // free space
        Le32(chunk, 0);
        Le32(chunk, 0xFFFFFFFF); // no previous chunk
        Le32(chunk, 0xFFFFFFFF); // no next chunk
        chunk += entries;
        chunk.resize(kBlock, '\0');

        std::string itsp = "ITSP";
        for (std::uint32_t v : {1u, 0x54u, 0x0Au, static_cast<std::uint32_t>(kBlock), 2u, 1u, 0xFFFFFFFFu, 0u,
                                0xFFFFFFFFu, 1u, 0u, 0x409u})
            Le32(itsp, v);
        itsp.resize(0x54, '\0');

        const std::uint64_t dirOffset = 0x60 + 0x18;
        const std::uint64_t dirLength = itsp.size() + chunk.size();
        std::string itsf = "ITSF";
        for (std::uint32_t v : {3u, 0x60u, 1u, 0u, 0x409u})
            Le32(itsf, v);
        itsf.append(32, '\x11'); // the two class ids; the reader does not look at them
        Le64(itsf, 0x60);
        Le64(itsf, 0x18);
        Le64(itsf, dirOffset);
        Le64(itsf, dirLength);
        Le64(itsf, dirOffset + dirLength); // content section 0
        std::string section0(0x18, '\0');
        return itsf + section0 + itsp + chunk + content;
    }

private:
    static void EncInt(std::string& out, std::uint64_t v)
    {
        std::string bytes(1, static_cast<char>(v & 0x7F));
        while (v >>= 7)
            bytes.insert(bytes.begin(), static_cast<char>(0x80 | (v & 0x7F)));
        out += bytes;
    }
    static void Le32(std::string& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(v >> (8 * i));
    }
    static void Le64(std::string& out, std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i)
            out += static_cast<char>(v >> (8 * i));
    }
    std::vector<std::pair<std::string, std::string>> m_items;
};

} // namespace qbtest
