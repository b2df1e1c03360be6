#pragma once
// The encoding switches of the options panel, with the names they carry in settings files and in
// the value store, in one table.

#include <QString>
#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace vireo {

enum class Switch {
    VideoCopy,
    TwoPass,
    FramerateOverride,
    AudioCopy,
    NoAudio,
    Deinterlace,
    IVTC,
    VHQ,
    XviD,
    BFrames,
    Live,
    VolNorm,
    Count
};

inline constexpr std::size_t kSwitchCount = std::size_t(Switch::Count);

struct SwitchInfo {
    Switch id;
    const char* fileKey;   // key in section "AdvancedOptions" of a settings file
    const char* storeName; // value of the settings key, nullptr when not stored there
};

std::span<const SwitchInfo> switchTable();
const SwitchInfo& switchInfo(Switch id);
// A settings-file key, compared without case.
std::optional<Switch> switchFromFileKey(const QString& key);

class SwitchStates {
  public:
    bool operator[](Switch id) const { return m_on[std::size_t(id)]; }
    void set(Switch id, bool on) { m_on[std::size_t(id)] = on; }
    bool operator==(const SwitchStates&) const = default;

  private:
    std::array<bool, kSwitchCount> m_on{};
};

} // namespace vireo
