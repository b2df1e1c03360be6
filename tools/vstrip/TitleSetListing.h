#pragma once
// The listing of one DVD title set, one line per fact, in the layout the DVD title analysis reads:
// it picks a line by the "Xxx: " it contains and splits the rest at "," (at ":" for durations).
//
//   Video: MPEG2,720,576,PAL,4:3                 codec, width, height, norm, aspect ratio
//   Audio: Track 1 English,AC3,2,128             description, format, channels, stream number
//   Subtitle: Track 1 German                     description; the line's rank is the stream index
//   Duration: Program 1:0:01:30                  program chain, hours, minutes, whole seconds
//   Chapter: Program 1 chapter 2 at 0:00:12      for a person only
//
// Stream numbers are those of the program stream: 128 + n for the n-th AC-3 stream, 136 + n DTS,
// 160 + n LPCM, 192 + n MPEG audio. The formats are AC3, MPEG1, MPEG2EXT, LPCM, DTS and SDDS.
// A description never holds ",", so the words after it keep their places.

#include <dvdread/ifo_types.h>

#include <string>
#include <vector>

namespace vstrip {

// ifo must be a title set's information (vtsi_mat set).
std::vector<std::string> listTitleSet(const ifo_handle_t& ifo);

} // namespace vstrip
