#pragma once
// The turn players give a picture before showing it: a phone held upright records a landscape
// picture and a note (the display matrix) to show it turned. The probe reports the turned shape
// and the dialogs' player shows the turned picture, so both match what the encoder writes.

struct AVStream;

namespace vireo {

// Quarter turns counterclockwise, 0 to 3, that the stream's display matrix asks for; 0 when it
// has none or names no whole quarter.
int shownQuarterTurns(const AVStream* stream);

} // namespace vireo
