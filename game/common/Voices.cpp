#include "game/common/Voices.h"

namespace {

using engine::SoundRole;

struct SpokenSound {
    std::string_view name; // under sounds/; one ending in '/' or '*' names every sound it starts
    SoundRole role;
};

constexpr SpokenSound kSpoken[] = {
    // the narrator
    {"speaking/", SoundRole::Voice},
    {"dressing/", SoundRole::Voice},
    {"expression/", SoundRole::Voice},
    {"welcome .wav", SoundRole::Voice},
    {"letsPlay.mp3", SoundRole::Voice},
    {"congratulation2.mp3", SoundRole::Voice},
    // the parent gate: its question takes over from whatever speaks; the question's second part
    // and what to do then follow the part before whole (asked on fixed slots, each part's file
    // runs a little past its slot), never fading it out
    {"gate/whatIs*", SoundRole::Voice},
    {"gate/tens*", SoundRole::WaitingVoice},
    {"gate/typeTheAnswer.mp3", SoundRole::WaitingVoice},
    // the girl
    {"scene1/mood on_Bath_Touch.mp3", SoundRole::Voice},
    {"scene1/mood on smell.mp3", SoundRole::Voice},
    {"scene1/mood on_Water.mp3", SoundRole::Voice},
    {"scene1/mood on_Apply_Soap.mp3", SoundRole::Voice},
    {"scene1/mood on_Happy.mp3", SoundRole::Voice},
    {"scene1/mood on_Apply_Towel.mp3", SoundRole::Voice},
    {"scene2/Dressup_Laugh.mp3", SoundRole::Voice},
    // the laundry's instructions: said after the praise they come with, not over it
    {"scene50/Tap on the clothes and hang it on drying rack.mp3", SoundRole::WaitingVoice},
    {"scene50/Tap on the clothes to fold it.mp3", SoundRole::WaitingVoice},
    {"scene50/Fold it perfectly.mp3", SoundRole::WaitingVoice},
};

} // namespace

SoundRole soundRole(std::string_view path)
{
    constexpr std::string_view folder = "sounds/";
    if (path.starts_with(folder))
        path.remove_prefix(folder.size());
    for (const SpokenSound& spoken : kSpoken) {
        std::string_view name = spoken.name;
        const bool many = name.ends_with('/') || name.ends_with('*');
        if (name.ends_with('*'))
            name.remove_suffix(1);
        const bool matches = many ? path.starts_with(name) : path == name;
        if (matches)
            return spoken.role;
    }
    return SoundRole::Effect;
}
