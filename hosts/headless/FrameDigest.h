#pragma once
// A fingerprint of every frame the runner plays: what the screen shows (each quad's picture,
// corners, picture coordinates, tint, blending and depth), down to the last bit of every number.
// Two builds that play the same script to the same digests showed the child the very same
// pictures, frame by frame; the trace alone cannot tell, since a position a bit off plays the
// same sounds.

#include "engine/scene/DrawList.h"

#include <cstdint>
#include <ostream>

namespace headless {

// FNV-1a over the quads in draw order, byte order fixed: the same on every processor.
std::uint64_t frameDigest(const engine::DrawList& frame);

class FrameDigests {
public:
    explicit FrameDigests(std::ostream& out) : out_(out) {}

    // Writes one line for the frame now shown: virtual time (three decimals), quad count, digest.
    void frame(double time);

private:
    std::ostream& out_;
    engine::DrawList scratch_;
};

} // namespace headless
