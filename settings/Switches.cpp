/*
 * Ties the switches to their names through one constant table, which both lookups search from the
 * top, by id or by file key, and which switchTable exposes whole as a view.
 */
#include "settings/Switches.h"

namespace vireo {

namespace {
// In the order of the "AdvancedOptions" section of a settings file.
constexpr SwitchInfo kSwitches[] = {
    {Switch::TwoPass, "2pass", "2pass"},
    {Switch::Deinterlace, "Deinterlace", "deinterlace"},
    {Switch::VHQ, "VHQ", "vhq"},
    {Switch::AudioCopy, "DirectAudioStreamCopy", "audiodirectstreamcopy"},
    {Switch::VideoCopy, "DirectVideoStreamCopy", nullptr},
    {Switch::NoAudio, "NoAudio", "noaudio"},
    {Switch::FramerateOverride, "Framerate", nullptr},
    {Switch::IVTC, "IVTC", "ivtc"},
    {Switch::BFrames, "BFrames", nullptr},
    {Switch::XviD, "XviD", "xvid"},
    {Switch::VolNorm, "volnorm", nullptr},
    {Switch::Live, "live", nullptr},
};
// Catches a switch added to the enum without a row here, but not a row entered twice in place of
// another.
static_assert(std::size(kSwitches) == kSwitchCount);
} // namespace

std::span<const SwitchInfo> switchTable() {
    return kSwitches;
}

const SwitchInfo& switchInfo(Switch id) {
    for (const SwitchInfo& info : kSwitches)
        if (info.id == id)
            return info;
    // Reached only for an id without a row, such as Switch::Count, which then gets the 2pass
    // entry.
    return kSwitches[0];
}

std::optional<Switch> switchFromFileKey(const QString& key) {
    for (const SwitchInfo& info : kSwitches)
        if (key.compare(QLatin1String(info.fileKey), Qt::CaseInsensitive) == 0)
            return info.id;
    return std::nullopt;
}

} // namespace vireo
