/*
 * Computes the hash of an item key and turns a single key into an array.
 */
#include "model/item/SISKey.h"

#include "core/files/VQFileHelpers.h"

DWORD SISKey::Hash() const
{
    unsigned char bytes[12];
    const auto extraBits = static_cast<ULONGLONG>(extra);
    const auto idBits = static_cast<ULONGLONG>(id);
    // Shifting fixes the byte order and leaves out struct padding: extra 1 starts the buffer with
    // 01 00 00 00.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(extraBits >> (8 * i));
    for (int i = 0; i < 8; ++i)
        bytes[4 + i] = static_cast<unsigned char>(idBits >> (8 * i));
    return Crc32(bytes, sizeof bytes);
}

void MakeSISKeyArray(const SISKey& key, SISKeyArray& keys)
{
    keys.assign(1, key);
}
