#include "game/common/Voices.h"

namespace {

using engine::SoundRole;

struct SpokenSound {
    std::string_view name; // under sounds/; one ending in '/' names a whole folder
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
    {"gate/", SoundRole::Voice}, // the parent gate's question and what to do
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
        const bool matches = spoken.name.ends_with('/') ? path.starts_with(spoken.name) : path == spoken.name;
        if (matches)
            return spoken.role;
    }
    return SoundRole::Effect;
}
