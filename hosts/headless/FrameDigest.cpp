/*
 * Reduces what a frame draws to one 64-bit number and writes it as a line of text.
 * FrameDigests::frame() rebuilds the draw list from the director's scene, and frameDigest() feeds
 * each quad's fields to the hash in a fixed order; changing that order or the set of fields
 * changes the digests.
 */
#include "hosts/headless/FrameDigest.h"

#include "engine/director/Director.h"
#include "engine/director/ShownFrame.h"
#include "engine/files/TextureCache.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace headless {

namespace {

class Fnv1a {
public:
    void byte(std::uint8_t b)
    {
        // FNV-1a does the xor before the multiply; swapping them gives different digests.
        hash_ ^= b;
        hash_ *= 0x100000001b3ull;
    }
    void word(std::uint32_t w)
    {
        // Lowest byte first: 0x01020304 goes in as 04, 03, 02, 01.
        for (int shift = 0; shift < 32; shift += 8)
            byte(static_cast<std::uint8_t>(w >> shift));
    }
    // Hashes the bit pattern, so 0.0 and -0.0 differ although they compare equal.
    void addFloat(float f) { word(std::bit_cast<std::uint32_t>(f)); }
    void text(const std::string& s)
    {
        // The length goes first to mark where the name ends and the numbers begin.
        word(static_cast<std::uint32_t>(s.size()));
        for (char c : s)
            byte(static_cast<std::uint8_t>(c));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace

std::uint64_t frameDigest(const engine::DrawList& frame)
{
    Fnv1a h;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const auto [q, extras] = frame.at(i);
        h.text(q.texture ? q.texture->name() : std::string());
        for (const engine::Vec2& c : q.corners) {
            h.addFloat(c.x);
            h.addFloat(c.y);
        }
        for (const engine::Vec2& c : extras.uv) {
            h.addFloat(c.x);
            h.addFloat(c.y);
        }
        for (float channel : {q.color.r, q.color.g, q.color.b, q.color.a})
            h.addFloat(channel);
        h.byte(extras.additive ? 1 : 0);
        h.addFloat(q.globalZ);
    }
    return h.value();
}

void FrameDigests::frame(double time)
{
    engine::buildSceneFrame(engine::Director::instance(), scratch_);
    char line[64];
    std::snprintf(line, sizeof line, "%.3f %zu %016" PRIx64 "\n", time, scratch_.quads().size(),
                  frameDigest(scratch_));
    out_ << line;
}

} // namespace headless
