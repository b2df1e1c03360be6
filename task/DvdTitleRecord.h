#pragma once
// What the DVD title analysis puts into the probe record of the current source.

#include "media/DvdTitleAudioChoice.h"
#include "media/EnumVid.h"
#include "task/DvdTitleAnalysis.h"

namespace vireo {

// After probing the first part: true when the probe read it; otherwise the picture is taken as
// 720 x 576.
bool applyDvdProbeStatus(EnumVid& record);

// The listing's duration (0 without duration lines) and, from its video line, compressor, width
// and height. Nothing changes when no listing was read.
void applyDvdListing(const DvdTitleAnalysis& analysis, EnumVid& record);

// The chosen audio line's format and channels, and the number of lines offered.
void applyDvdAudioChoice(const DvdAudioChoice& choice, EnumVid& record);

} // namespace vireo
