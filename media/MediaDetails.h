#pragma once
// The media probe: what a source file holds, read stream by stream through libavformat.

#include "media/EnumVid.h"

#include <QString>

namespace vireo {

// Never fails outright: a path that is not a file gives the marker "FILE NOT FOUND" in
// dsMediaVideoMajorType, a file the libraries cannot read (or not within a few seconds) "ERROR".
EnumVid GetMediaDetails(const QString& path);

// For the whole process: the FFmpeg libraries print nothing, or (verbose) their errors and
// warnings.
void quietMediaLibraries(bool verbose);

// While it lives, the FFmpeg libraries print nothing at all: for a caller that tells what went
// wrong in a sentence of its own. Unless the user asked for their messages (verbose above): then
// they come as well as the sentence.
class MediaLibrariesSilenced {
  public:
    MediaLibrariesSilenced();
    ~MediaLibrariesSilenced();
    MediaLibrariesSilenced(const MediaLibrariesSilenced&) = delete;
    MediaLibrariesSilenced& operator=(const MediaLibrariesSilenced&) = delete;

  private:
    int m_level;
};

} // namespace vireo
