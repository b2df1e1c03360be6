#pragma once
// Which sound an AVI file can carry as it is: what "copy the audio stream" may keep.

#include <QByteArrayView>

namespace vireo {

// codec: FFmpeg's codec name ("mp3", "aac", "pcm_s16le" ...).
inline bool aviCarriesAudio(QByteArrayView codec) {
    return codec == "mp3" || codec == "mp2" || codec == "mp1" || codec == "ac3" ||
           codec == "dts" || codec.startsWith("pcm_") || codec.startsWith("adpcm_") ||
           codec == "wmav1" || codec == "wmav2";
}

} // namespace vireo
