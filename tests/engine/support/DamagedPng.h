#pragma once
// A PNG file's bytes with the size in its header changed (its checksum made right again), as a few
// damaged bytes can make it: the file then claims a picture its data does not hold.

#include <cstdint>
#include <string>

namespace engine::test {

inline std::uint32_t pngCrc(const std::string& bytes)
{
    std::uint32_t crc = 0xffffffffu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

inline void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// `bitDepth` < 0: the file's own.
inline std::string withHeaderSize(std::string png, std::uint32_t width, std::uint32_t height, int bitDepth = -1)
{
    putBigEndian(png, 16, width); // IHDR's width and height, its bit depth, then its checksum
    putBigEndian(png, 20, height);
    if (bitDepth >= 0)
        png[24] = static_cast<char>(bitDepth);
    putBigEndian(png, 29, pngCrc(png.substr(12, 17)));
    return png;
}

} // namespace engine::test
