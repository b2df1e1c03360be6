#pragma once
// The crop detection's findings in the layout Vireo's cropping dialog reads from "1.txt": one
// "[CROP] Crop area: ..." line a measured frame, then the closing lines, so that the last
// finding is the tenth line from the end.

#include <QByteArray>

namespace vireo::front {

// report: what ffmpeg's metadata filter printed for each frame ("lavfi.cropdetect.x1=0" ...).
QByteArray cropLines(const QByteArray& report);

} // namespace vireo::front
