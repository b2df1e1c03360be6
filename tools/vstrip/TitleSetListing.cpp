/*
 * Renders the information file of one DVD title set as text lines: video, audio, subtitles,
 * durations, then chapters. listTitleSet reads the stream attributes itself, uses the first
 * program chain to number the audio streams, and gives the whole chain table to durationLines and
 * chapterLines. Both of these add up cell times in milliseconds and round down to seconds only
 * when clock prints the sum.
 */
#include "TitleSetListing.h"

#include "LanguageNames.h"

#include <cstdio>
#include <set>
#include <utility>

namespace vstrip {

namespace {

// The values pass through C variable arguments, so text must come as const char*; callers append
// std::string parts outside. Results longer than 255 characters are cut.
std::string format(const char* pattern, auto... values) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, values...);
    return buffer;
}

// Each half byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
int fromBcd(uint8_t value) {
    return (value >> 4) * 10 + (value & 0x0f);
}

// Cell and chain times are BCD with the frame rate in the two high bits of the frame byte.
long long milliseconds(const dvd_time_t& time) {
    // The mask removes the rate bits before decoding. 0x52 splits into rate code 1 and BCD 12,
    // which at 40 ms a frame is 480 ms.
    const int frames = fromBcd(time.frame_u & 0x3f);
    const int rateCode = time.frame_u >> 6;
    // Code 3 is 30000/1001 frames per second and code 1 is 25. With other codes the frames add
    // nothing and the whole seconds still count.
    const long long frameMs = rateCode == 3   ? frames * 1001LL / 30
                              : rateCode == 1 ? frames * 40LL
                                              : 0;
    return ((fromBcd(time.hour) * 60LL + fromBcd(time.minute)) * 60 + fromBcd(time.second)) * 1000 +
           frameMs;
}

// Part seconds are dropped: 3725900 ms is 3725 s and prints as 1:02:05.
std::string clock(long long ms) {
    const long long s = ms / 1000;
    return format("%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
}

// Only letters make a language code; anything else would be garbage from a damaged file.
std::string description(int track, bool hasLanguage, uint16_t code) {
    std::string text = "Track " + std::to_string(track);
    // The code packs two characters, high byte first: 0x656e is "en" and adds " English" to the
    // track text.
    const char first = char(code >> 8), second = char(code & 0xff);
    if (hasLanguage && first >= 'a' && first <= 'z' && second >= 'a' && second <= 'z')
        text += ' ' + languageName(std::string{first, second});
    return text;
}

// Null is a normal result here; audioLine then numbers the streams by their index.
const pgc_t* firstProgramChain(const ifo_handle_t& ifo) {
    if (!ifo.vts_pgcit || ifo.vts_pgcit->nr_of_pgci_srp == 0 || !ifo.vts_pgcit->pgci_srp)
        return nullptr;
    return ifo.vts_pgcit->pgci_srp[0].pgc;
}

std::string videoLine(const video_attr_t& video) {
    static const int widths[] = {720, 704, 352, 352};
    const bool ntsc = video.video_format == 0;
    // Sizes 2 and 3 share the width 352, and only size 3 has half the height: 240 lines for NTSC,
    // 288 for PAL.
    const int height = video.picture_size == 3 ? (ntsc ? 240 : 288) : (ntsc ? 480 : 576);
    const char* aspect = video.display_aspect_ratio == 0   ? "4:3"
                         : video.display_aspect_ratio == 3 ? "16:9"
                                                           : "unknown";
    return format("Video: %s,%d,%d,%s,%s", video.mpeg_version == 0 ? "MPEG1" : "MPEG2",
                  widths[video.picture_size], height, ntsc ? "NTSC" : "PAL", aspect);
}

std::string audioLine(const audio_attr_t& audio, int index, const pgc_t* chain) {
    // The chain's audio control maps the stream to its number in the program stream.
    int n = index;
    // The top bit marks the entry as in use and bits 8 to 10 hold the number. For 0x8100 n is 1,
    // so an AC3 stream is listed as 128 + 1 = 129.
    if (chain && (chain->audio_control[index] & 0x8000))
        n = (chain->audio_control[index] >> 8) & 0x07;
    struct Kind {
        const char* name;
        int base;
    };
    // Indexed by the three-bit audio format, so all eight entries must exist and keep their order.
    static const Kind kinds[8] = {{"AC3", 128},      {"Unknown", 128}, {"MPEG1", 192},
                                  {"MPEG2EXT", 192}, {"LPCM", 160},    {"SDDS", 128},
                                  {"DTS", 136},      {"Unknown", 128}};
    const Kind& kind = kinds[audio.audio_format];
    return "Audio: " + description(index + 1, audio.lang_type == 1, audio.lang_code) +
           format(",%s,%d,%d", kind.name, audio.channels + 1, kind.base + n);
}

// A cell counts once, in the first chain that plays it: the title files hold every cell once,
// and the analysis adds the durations of all lines.
std::vector<std::string> durationLines(const pgcit_t* chains) {
    std::vector<std::string> lines;
    // Shared by all chains, so a chain that only replays cells already counted adds up to 0 and
    // gets no line. Program numbers still follow the table and may therefore have gaps.
    std::set<std::pair<int, int>> counted;
    for (int p = 0; chains && chains->pgci_srp && p < chains->nr_of_pgci_srp; ++p) {
        const pgc_t* chain = chains->pgci_srp[p].pgc;
        if (!chain || !chain->cell_playback || !chain->cell_position)
            continue;
        long long ms = 0;
        for (int c = 0; c < chain->nr_of_cells; ++c) {
            const cell_position_t& position = chain->cell_position[c];
            if (counted.insert({position.vob_id_nr, position.cell_nr}).second)
                ms += milliseconds(chain->cell_playback[c].playback_time);
        }
        if (ms > 0)
            lines.push_back(format("Duration: Program %d:", p + 1) + clock(ms));
    }
    return lines;
}

std::vector<std::string> chapterLines(const pgcit_t* chains) {
    std::vector<std::string> lines;
    for (int p = 0; chains && chains->pgci_srp && p < chains->nr_of_pgci_srp; ++p) {
        const pgc_t* chain = chains->pgci_srp[p].pgc;
        if (!chain || !chain->cell_playback || !chain->program_map)
            continue;
        // Time and cell index run on through the chain's programs, so each cell is added at most
        // once. They restart with every chain, because chapter times are relative to it, even
        // where chains share cells.
        long long start = 0;
        int cell = 0;
        // program_map holds entry cells counted from 1. With a map of 1 and 3 and first cells of
        // 10 and 5 minutes, chapter 1 is at 0:00:00 and chapter 2 at 0:15:00.
        for (int program = 0; program < chain->nr_of_programs; ++program) {
            // Cells before the program's entry cell; of an angle block only the first angle plays.
            for (; cell < chain->nr_of_cells && cell + 1 < chain->program_map[program]; ++cell) {
                const cell_playback_t& playback = chain->cell_playback[cell];
                if (playback.block_type != BLOCK_TYPE_ANGLE_BLOCK ||
                    playback.block_mode == BLOCK_MODE_FIRST_CELL)
                    start += milliseconds(playback.playback_time);
            }
            lines.push_back(format("Chapter: Program %d chapter %d at ", p + 1, program + 1) +
                            clock(start));
        }
    }
    return lines;
}

} // namespace

// vtsi_mat is dereferenced unchecked, so the handle must have that table loaded; a missing chain
// table merely leaves out the duration and chapter lines.
std::vector<std::string> listTitleSet(const ifo_handle_t& ifo) {
    const vtsi_mat_t& info = *ifo.vtsi_mat;
    const pgc_t* chain = firstProgramChain(ifo);
    std::vector<std::string> lines{videoLine(info.vts_video_attr)};
    // The limits 8 and 32 are the sizes of the attribute arrays, so an excessive count in a
    // damaged file cannot lead past their ends.
    for (int i = 0; i < info.nr_of_vts_audio_streams && i < 8; ++i)
        lines.push_back(audioLine(info.vts_audio_attr[i], i, chain));
    for (int i = 0; i < info.nr_of_vts_subp_streams && i < 32; ++i) {
        const subp_attr_t& subtitle = info.vts_subp_attr[i];
        lines.push_back("Subtitle: " + description(i + 1, subtitle.type == 1, subtitle.lang_code));
    }
    for (const auto& more : {durationLines(ifo.vts_pgcit), chapterLines(ifo.vts_pgcit)})
        lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

} // namespace vstrip
