#pragma once
// Names of the audio format tags of a wave format block (0x0055 is "MPEGLAYER3").

#include <QString>
#include <QtGlobal>

namespace vireo {

// "Unknown" for a tag not in the table.
QString waveFormatTagName(quint32 tag);

} // namespace vireo
