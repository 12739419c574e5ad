#pragma once
// The block serializer of format 2.0. A block carries no names, types or offsets: the
// provider's description list gives the order and the fixed sizes, so a block is the
// raw values, one presence bit per attribute and one length word per present value of
// variable size.

#include "model/groups/CRKGenPoolObjectI.h"
#include "model/groups/CVQISAttrGroupBlockSerializerI.h"

#include <cstdint>
#include <vector>

class CVQISAttrGroupBlockSerializer20Impl : public CVQISAttrGroupBlockSerializerI, public CRKGenPoolObjectI {
public:
    static constexpr WORD kVersion = 0x0200;
    // Version, D, reserved word, K.
    static constexpr std::uint32_t kFixedHeaderSize = 14;

    CVQISAttrGroupBlockSerializer20Impl() = default;

    // CVQISAttrGroupBlockSerializerI
    WORD GetVersion() const override { return kVersion; }
    void Prepare(const std::vector<SAttrDataEntry>& entries, const CVQAttrInfoProviderI& provider) override;
    std::uint32_t GetBlockSize() const override;
    void Write(std::uint8_t* dest, const std::uint8_t* valueData) override;
    bool Read(const std::uint8_t* block, std::uint32_t length, std::vector<SAttrDataEntry>& entries,
              CVQAttrInfoProviderI*& provider, std::vector<std::uint8_t>& valueData) override;

    // The bytes Prepare and Write give a block of these entries, found without a serializer.
    static std::uint32_t BlockSize(const std::vector<SAttrDataEntry>& entries, const CVQAttrInfoProviderI& provider);

    // CRKGenPoolObjectI
    HRESULT Init() override { return S_OK; }
    void Reset() override {}
    bool IsValid() const override { return true; }
    HRESULT Revalidate() override { return IsValid() ? S_OK : Init(); }

private:
    // The parts of a block's size other than its name (B + 4 x V, and D).
    struct SSizes {
        std::uint32_t data = 0;
        std::uint64_t trailer = 0;
        std::uint32_t presence = 0;
    };
    static SSizes Measure(const std::vector<SAttrDataEntry>& entries, const CVQAttrInfoProviderI& provider);

    // State between Prepare and Write.
    const std::vector<SAttrDataEntry>* m_entries = nullptr;
    const CVQAttrInfoProviderI* m_provider = nullptr;
    std::uint32_t m_dataSize = 0;     // D
    std::uint32_t m_trailerSize = 0;  // B + 4 x V
    std::uint32_t m_nameSize = 0;     // K
    std::uint32_t m_presenceSize = 0; // B
    std::uint32_t m_code = 0;
    bool m_prepared = false;
    // The provider name as UTF-16LE with its terminator, kept between uses (rarely needed:
    // every provider of the program has a code).
    std::vector<std::uint8_t> m_nameBytes;
};
