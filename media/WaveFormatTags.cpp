/*
 * Looks up the name of an audio format tag in a constant table, by a plain search from the top
 * that falls back on a fixed text.
 */
#include "media/WaveFormatTags.h"

#include <algorithm>
#include <iterator>

namespace vireo {

namespace {

// The name points to a string literal, which lives as long as the program, so an entry owns
// nothing.
struct TagName {
    quint32 tag;
    const char* name;
};

// Each tag appears once, in rising order for the reader; the search does not rely on the order.
// Names may repeat: 0x0062 and 0x0075 are both "VOXWARE", so a name cannot be turned back into its
// tag.
const TagName kTagNames[] = {
    {0x0001, "PCM"},
    {0x0002, "ADPCM"},
    {0x0003, "IEEE_FLOAT"},
    {0x0005, "IBM_CVSD"},
    {0x0006, "ALAW"},
    {0x0007, "MULAW"},
    {0x0010, "OKI_ADPCM"},
    {0x0011, "DVI_ADPCM"},
    {0x0012, "MEDIASPACE_ADPCM"},
    {0x0013, "SIERRA_ADPCM"},
    {0x0014, "G723_ADPCM"},
    {0x0015, "DIGISTD"},
    {0x0016, "DIGIFIX"},
    {0x0017, "DIALOGIC_OKI_ADPCM"},
    {0x0018, "MEDIAVISION_ADPCM"},
    {0x0020, "YAMAHA_ADPCM"},
    {0x0021, "SONARC"},
    {0x0022, "DSPGROUP_TRUESPEECH"},
    {0x0023, "ECHOSC1"},
    {0x0024, "AUDIOFILE_AF36"},
    {0x0025, "APTX"},
    {0x0026, "AUDIOFILE_AF10"},
    {0x0030, "DOLBY_AC2"},
    {0x0031, "GSM610"},
    {0x0032, "MSNAUDIO"},
    {0x0033, "ANTEX_ADPCME"},
    {0x0034, "CONTROL_RES_VQLPC"},
    {0x0035, "DIGIREAL"},
    {0x0036, "DIGIADPCM"},
    {0x0037, "CONTROL_RES_CR10"},
    {0x0038, "NMS_VBXADPCM"},
    {0x0039, "CS_IMAADPCM"},
    {0x003A, "ECHOSC3"},
    {0x003B, "ROCKWELL_ADPCM"},
    {0x003C, "ROCKWELL_DIGITALK"},
    {0x003D, "XEBEC"},
    {0x0040, "G721_ADPCM"},
    {0x0041, "G728_CELP"},
    {0x0050, "MPEG"},
    {0x0055, "MPEGLAYER3"},
    {0x0060, "CIRRUS"},
    {0x0061, "ESPCM"},
    {0x0062, "VOXWARE"},
    {0x0063, "CANOPUS_ATRAC"},
    {0x0064, "G726_ADPCM"},
    {0x0065, "G722_ADPCM"},
    {0x0066, "DSAT"},
    {0x0067, "DSAT_DISPLAY"},
    {0x0075, "VOXWARE"},
    {0x0080, "SOFTSOUND"},
    {0x0100, "RHETOREX_ADPCM"},
    {0x0200, "CREATIVE_ADPCM"},
    {0x0202, "CREATIVE_FASTSPEECH8"},
    {0x0203, "CREATIVE_FASTSPEECH10"},
    {0x0220, "QUARTERDECK"},
    {0x0300, "FM_TOWNS_SND"},
    {0x0400, "BTV_DIGITAL"},
    {0x1000, "OLIGSM"},
    {0x1001, "OLIADPCM"},
    {0x1002, "OLICELP"},
    {0x1003, "OLISBC"},
    {0x1004, "OLIOPR"},
    {0x1100, "LH_CODEC"},
    {0x1400, "NORRIS"},
};

} // namespace

// The whole 32-bit value must be equal, with no masking or nearest match: 0x0050 gives "MPEG", but
// 0x0051 has no entry.
QString waveFormatTagName(quint32 tag) {
    const auto found = std::find_if(std::begin(kTagNames), std::end(kTagNames),
                                    [tag](const TagName& entry) { return entry.tag == tag; });
    // The end test must come first, as the end iterator points past the table and has no name to
    // read.
    return found == std::end(kTagNames) ? QStringLiteral("Unknown")
                                        : QString::fromLatin1(found->name);
}

} // namespace vireo
