#include "engine/audio/VoiceRule.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double lengthOrNothing(double length)
{
    return length > 0.0 ? length : 0.0;
} // also NaN

} // namespace

float VoiceRule::duckGain() const
{
    return std::pow(10.0f, -tuning_.duckDb / 20.0f);
}

VoiceRule::Id VoiceRule::add(SoundRole role, double now, double length)
{
    forget(now);
    const Id id = nextId_++;
    if (nextId_ == 0)
        nextId_ = 1;
    length = lengthOrNothing(length);
    if (role == SoundRole::Effect) {
        effects_.push_back({id, now, now + length});
        return id;
    }
    double start = kForever; // a waiting line is placed by queueWaiting
    if (role == SoundRole::Voice) {
        start = now;
        for (Line& line : lines_) {
            if (line.dropped)
                continue;
            if (line.start >= now) {
                // Not heard yet: a line that was to come gives way unheard; a waiting one moves
                // on behind the new line.
                line.dropped = line.role == SoundRole::Voice;
                continue;
            }
            if (line.stop > now && line.cutAt > now) {
                line.cutAt = now;
                line.stop = std::min(line.stop, now + tuning_.handOver);
            }
            start = std::max(start, line.stop);
        }
    }
    lines_.push_back({id, role, start, length, start + length});
    queueWaiting(now);
    makeSpans();
    return id;
}

void VoiceRule::remove(Id id, double now)
{
    if (Line* line = findLine(id)) {
        if (line->start >= now)
            line->dropped = true;
        else
            line->stop = std::min(line->stop, now);
        queueWaiting(now);
        makeSpans();
        return;
    }
    std::erase_if(effects_, [id](const EffectSound& effect) { return effect.id == id; });
}

void VoiceRule::clear()
{
    lines_.clear();
    effects_.clear();
    spans_.clear();
}

double VoiceRule::startOf(Id id) const
{
    if (const Line* line = findLine(id))
        return line->dropped ? kForever : line->start;
    if (const EffectSound* effect = findEffect(id))
        return effect->start;
    return kForever;
}

VoiceRule::Piece VoiceRule::gain(Id id, double t) const
{
    if (const Line* line = findLine(id))
        return lineGain(*line, t);
    if (const EffectSound* effect = findEffect(id))
        return effectGain(*effect, t);
    return {0.0f, 0.0f, kForever};
}

bool VoiceRule::done(Id id, double t) const
{
    if (const Line* line = findLine(id))
        return line->dropped || t >= line->stop;
    if (const EffectSound* effect = findEffect(id))
        return t >= effect->stop;
    return true;
}

VoiceRule::Line* VoiceRule::findLine(Id id)
{
    for (Line& line : lines_)
        if (line.id == id)
            return &line;
    return nullptr;
}

const VoiceRule::Line* VoiceRule::findLine(Id id) const
{
    return const_cast<VoiceRule*>(this)->findLine(id);
}

const VoiceRule::EffectSound* VoiceRule::findEffect(Id id) const
{
    for (const EffectSound& effect : effects_)
        if (effect.id == id)
            return &effect;
    return nullptr;
}

// What is over can no longer change a gain: a line once the duck after it has come back, an
// effect once it has ended.
void VoiceRule::forget(double now)
{
    const double after = tuning_.duckHold + tuning_.duckOut;
    std::erase_if(lines_, [&](const Line& line) { return line.dropped || line.stop + after < now; });
    std::erase_if(effects_, [now](const EffectSound& effect) { return effect.stop < now; });
}

// Waiting lines not yet started go, in the order asked, behind everything that speaks or is to
// speak before them: the lines that have started and the newest Voice.
void VoiceRule::queueWaiting(double now)
{
    double tail = -kForever;
    for (const Line& line : lines_)
        if (!line.dropped && (line.start < now || line.role == SoundRole::Voice))
            tail = std::max(tail, line.stop);
    for (Line& line : lines_) {
        if (line.dropped || line.role != SoundRole::WaitingVoice || line.start < now)
            continue;
        line.start = tail > now ? tail + tuning_.pause : now;
        line.stop = line.start + line.length;
        tail = line.stop;
    }
}

void VoiceRule::makeSpans()
{
    spans_.clear();
    for (const Line& line : lines_)
        if (!line.dropped && line.stop > line.start)
            spans_.push_back({line.start, line.stop + tuning_.duckHold});
    // Few lines: an insertion sort, no allocation beyond what the list already holds.
    for (std::size_t i = 1; i < spans_.size(); ++i)
        for (std::size_t j = i; j > 0 && spans_[j].from < spans_[j - 1].from; --j)
            std::swap(spans_[j], spans_[j - 1]);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < spans_.size(); ++i) {
        if (kept > 0 && spans_[i].from <= spans_[kept - 1].to)
            spans_[kept - 1].to = std::max(spans_[kept - 1].to, spans_[i].to);
        else
            spans_[kept++] = spans_[i];
    }
    spans_.resize(kept);
}

VoiceRule::Piece VoiceRule::lineGain(const Line& line, double t) const
{
    if (line.dropped || t >= line.stop)
        return {0.0f, 0.0f, kForever};
    if (t < line.start)
        return {0.0f, 0.0f, line.start};
    if (t < line.cutAt)
        return {1.0f, 0.0f, std::min(line.cutAt, line.stop)};
    const double slope = -1.0 / tuning_.handOver;
    return {float(1.0 + slope * (t - line.cutAt)), float(slope), line.stop};
}

// The duck is worked out span by span from the first: each goes down from the level the one
// before left (not always all the way back up), holds, and comes back until the next.
VoiceRule::Piece VoiceRule::effectGain(const EffectSound& effect, double t) const
{
    const double duck = duckGain();
    const double down = (1.0 - duck) / tuning_.duckIn;
    const double up = (1.0 - duck) / tuning_.duckOut;
    double level = 1.0; // at the start of the span, then at its end
    double releaseFrom = -kForever;
    for (std::size_t k = 0; k < spans_.size(); ++k) {
        const Span& span = spans_[k];
        const double atStart = std::min(1.0, level + up * (span.from - releaseFrom));
        if (t < span.from) {
            if (atStart >= 1.0)
                return {1.0f, 0.0f, span.from};
            const double releaseEnd = releaseFrom + (1.0 - level) / up;
            if (t >= releaseEnd)
                return {1.0f, 0.0f, span.from};
            return {float(level + up * (t - releaseFrom)), float(up), std::min(releaseEnd, span.from)};
        }
        // An effect that starts under a line (or in the hold after it) starts down.
        const bool startsUnder = span.from <= effect.start && effect.start < span.to;
        const double from = startsUnder ? effect.start : span.from;
        const double high = startsUnder ? duck : atStart;
        const double attackEnd = from + (high - duck) / down;
        if (t < span.to) {
            if (t < attackEnd)
                return {float(high - down * (t - from)), float(-down), std::min(attackEnd, span.to)};
            return {float(duck), 0.0f, span.to};
        }
        level = std::max(duck, high - down * (span.to - from));
        releaseFrom = span.to;
    }
    const double releaseEnd = releaseFrom + (1.0 - level) / up;
    if (t < releaseEnd)
        return {float(level + up * (t - releaseFrom)), float(up), releaseEnd};
    return {1.0f, 0.0f, kForever};
}

} // namespace engine
