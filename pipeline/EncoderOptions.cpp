/*
 * Builds the encoder's command-line texts for one task, from its record and the current switches.
 * The small functions each return a piece with the spaces, commas or colons it needs to be joined,
 * and assembleEncoderOptions puts them together into a single-pass text and a pair for two passes.
 * Pieces that would change nothing come back empty, so a separator belongs to its piece and not to
 * the place where it is joined. No state is kept between calls.
 */
#include "pipeline/EncoderOptions.h"

#include "pipeline/SubtitleOption.h"
#include "settings/Quality.h"
#include "vocabulary/FieldHelpers.h"
#include "vocabulary/ShellQuote.h"

namespace vireo {

namespace {

// Text that is not a whole number gives 0, so an empty field acts as a slider at zero.
int toInt(const QString& text) {
    return text.trimmed().toInt();
}

// A field holding exactly one space counts as unset, like an empty one.
bool isSet(const QString& value) {
    return !value.isEmpty() && value != u" ";
}

// Stream "0" and an empty field both leave the choice to the encoder. The piece has no outer
// spaces; audioOptions adds them.
QString audioStreamOption(const TaskRecord& record) {
    const QString stream = record.audioStream().trimmed();
    return stream.isEmpty() || stream == u"0" ? QString() : QStringLiteral("-aid ") + stream;
}

// The trailing comma links the crop to the scale filter that follows; a text under five characters
// counts as no crop.
QString cropOption(const TaskRecord& record) {
    const QString crop = record.crop();
    if (crop.size() < 5)
        return {};
    return QStringLiteral("crop=") + QString(crop).replace(QLatin1String(kMinusWord), "-") + u',';
}

// Starts with a comma because it follows the scale filter. Any other orientation adds nothing.
QString rotateFilter(const QString& orientation) {
    if (orientation == u"Droite")
        return QStringLiteral(",rotate=2");
    if (orientation == u"Gauche")
        return QStringLiteral(",rotate=1");
    return {};
}

// NoAudio wins over AudioCopy, and a copy ignores volume, sample rate, channels and bitrate, since
// those need the sound to be encoded again.
QString audioOptions(const TaskRecord& record, const EncodeContext& c) { // Paudio
    if (c.switches[Switch::NoAudio])
        return QStringLiteral(" -nosound ");
    // The chosen stream is the one copied: without it the first stream would be, unasked.
    if (c.switches[Switch::AudioCopy]) {
        const QString stream = audioStreamOption(record);
        return stream.isEmpty() ? QStringLiteral(" -oac copy ")
                                : u' ' + stream + QStringLiteral(" -oac copy ");
    }
    QString a = u' ' +
                volumeFilter(toInt(record.volume()), c.switches[Switch::VolNorm],
                             c.switches[Switch::Live]) +
                u' ' + audioStreamOption(record);
    if (record.sampleRate() != u"Original")
        a += QStringLiteral(" -srate ") + record.sampleRate();
    a += QStringLiteral(" -oac mp3lame -lameopts mode=");
    a += (record.channels() == u"Stereo" ? QStringLiteral("2:cbr:br=")
                                         : QStringLiteral("3:cbr:br=")) +
         record.audioBitrate() + u' ';
    return a;
}

} // namespace

// This sets only the label written in the file, not the codec: an AV300 device gets XVID even when
// the XviD switch is off.
QString FourCCenc(const QString& device, bool xvid) {
    return device.contains(QLatin1String("AV300")) || xvid ? QStringLiteral("XVID")
                                                           : QStringLiteral("DX50");
}

QString outputPathOf(const TaskRecord& record) {
    const QString path = unescapePath(record.output);
    return hasExtension(path, QLatin1String(".ogm")) ? withExtension(path, QStringLiteral(".avi"))
                                                     : path;
}

// The slider is divided by 4 in whole numbers, so 40 gives volume=10 and 3 gives volume=0. A zero
// gain alone yields no option at all; with volnorm it becomes " -af volnorm". The lone case needs
// its own test, because the removal below looks for the comma after the zero.
QString volumeFilter(int volumeSlider, bool volnorm, bool live) {
    QString v = QStringLiteral(" -af volume=") + QString::number(volumeSlider / 4);
    if (volnorm)
        v += QStringLiteral(",volnorm");
    if (live)
        v += QStringLiteral(",extrastereo=3.6");
    if (v == u" -af volume=0")
        return {};
    // A zero gain never reaches the encoder; the other filters stay.
    return v.remove(QLatin1String("volume=0,"), Qt::CaseInsensitive);
}

// Gives half the slider as two digits, to stand after "0.": 50 gives 2 and 25 - 20 = 5, so "25",
// and 10 gives "05". This holds from 0 to 199.
QString brightnessText(int b) {
    const QString r = QString::number(b / 20) + QString::number(b / 2 - (b / 20) * 10);
    return r == u"00" ? QStringLiteral("0") : r;
}

// Gives a third of the slider in tenths: 50 gives 1 and 16 - 10 = 6, so "1.6". Values 36 to 38
// give "1.2", which is turned into "1.0".
QString saturationText(int c) {
    const QString s = QString::number(c / 30) + u'.' + QString::number(c / 3 - (c / 30) * 10);
    // The slider's centre band reads as no change.
    return s == u"1.2" ? QStringLiteral("1.0") : s;
}

QString eq2Filter(int brightness, int colour, int contrast, const QString& device) {
    QString eq2 = QStringLiteral(",eq2=1.0:1.") + QString::number(contrast) +
                  QStringLiteral(":0.") + brightnessText(brightness) + u':' +
                  saturationText(colour);
    // The neutral setting is recognised by its exact text, so the "0" of brightnessText and the
    // "1.0" of saturationText must keep their form.
    if (eq2 == u",eq2=1.0:1.0:0.0:1.0")
        eq2.clear();
    // Added after the clearing above, so this device gets its expand filter even with neutral
    // picture settings.
    if (device == u"iRiver H340")
        eq2 += QStringLiteral(",expand=220:176");
    return eq2;
}

// A font path of two characters or fewer means no font, and then the encoding and size are dropped
// too.
QString fontOptions(const QString& fontFile, const QString& encoding, const QString& subSize) {
    if (fontFile.size() <= 2)
        return {};
    const QString size = subSize == u"auto" || subSize.isEmpty()
                             ? QStringLiteral(" -subfont-autoscale 3 ")
                             : QStringLiteral(" -subfont-text-scale ") + subSize + u' ';
    const QString font = QStringLiteral(" -font ") + shellDoubleQuoted(fontFile) + u' ';
    QString piece;
    // The two "-i" encodings must be tested before the general iso8859 case, which would otherwise
    // take "iso8859-8-i" and lose the Hebrew flip.
    if (encoding == u"unicode")
        piece = QStringLiteral(" -unicode") + font;
    else if (encoding == u"utf8")
        piece = QStringLiteral(" -utf8") + font;
    else if (encoding == u"iso8859-8-i")
        piece = QStringLiteral(" -subfont-encoding iso8859-8 -flip-hebrew") + font;
    else if (encoding == u"cp1255-i")
        piece = QStringLiteral(" -subfont-encoding cp1255 -flip-hebrew") + font;
    else if (encoding.contains(QLatin1String("iso8859")))
        piece = QStringLiteral(" -subfont-encoding ") + encoding + font;
    else
        piece = QStringLiteral(" -subcp ") + shellDoubleQuoted(encoding) + font;
    return size + piece;
}

// A cut needs both its start and its length, and is left out for a DVD record. The result is never
// empty: without subtitles a single space stands in for them.
QString extraOptions(const TaskRecord& record, const EncodeContext& c) {
    QString extra = subtitleOptionForScript(unescapeOption(record.subtitleOption()));
    if (extra.isEmpty())
        extra = QStringLiteral(" ");
    QString rest;
    if (!record.isDvd() && isSet(record.cutStart()) && isSet(record.cutLength()))
        rest += QStringLiteral(" -ss  ") + record.cutStart() + u' ' + QStringLiteral(" -endpos ") +
                record.cutLength() + u' ';
    if (record.isDvd())
        rest += QStringLiteral(" -demuxer 2 ");
    return fontOptions(c.fontFile, c.encoding, c.subSize) + extra + unescapeOption(rest);
}

EncoderOptions assembleEncoderOptions(const TaskRecord& record, const EncodeContext& c) {
    const SwitchStates& sw = c.switches;
    const bool xvid = sw[Switch::XviD];
    EncoderOptions o;
    o.fich = outputPathOf(record);
    o.fichierDepart = record.isDvd() ? QString() : record.sourcePath();
    o.fourCC = FourCCenc(c.device, xvid);

    const QString kbps = QString::number(videoBitrateKbps(toInt(record.videoQuality())));
    const QString size = QString(record.size).replace(u'x', u':').replace(u'X', u':');
    // The scale filter is present in every chain, so pieces before it end with a comma and pieces
    // after it begin with one. The crop comes before scaling and so counts in source pixels;
    // "640x480" becomes scale=640:480.
    const QString filters = (sw[Switch::Deinterlace] ? QStringLiteral("lavcdeint,") : QString()) +
                            (sw[Switch::IVTC] ? QStringLiteral("ivtc=1,") : QString()) +
                            cropOption(record) + QStringLiteral("scale=") + size +
                            rotateFilter(c.orientation) +
                            eq2Filter(toInt(record.brightness), toInt(record.colour()),
                                      toInt(record.contrast()), c.device);
    // The colon sits on opposite sides because XviD options come before "bitrate=" and lavc ones
    // after an earlier option: "vhq=4:max_bframes=2:bitrate=900" against
    // "threads=2:vhq:vmax_b_frames=2:vbitrate=900".
    const QString bframes = xvid ? (sw[Switch::BFrames] ? QStringLiteral("max_bframes=2:")
                                                        : QStringLiteral("max_bframes=0:"))
                                 : (sw[Switch::BFrames] ? QStringLiteral(":vmax_b_frames=2")
                                                        : QStringLiteral(":vmax_b_frames=0"));
    // Used by the single-pass texts only; the XviD and lavc two-pass texts ask for vhq whatever
    // the switch says.
    const QString vhq = !sw[Switch::VHQ] ? QString()
                        : xvid           ? QStringLiteral("vhq=4:")
                                         : QStringLiteral(":vhq");
    const QString fps =
        sw[Switch::FramerateOverride]
            ? QStringLiteral(" -ofps ") + QString(c.framerate).replace(u',', u'.') + u' '
            : QStringLiteral(" ");
    const QString audio = audioOptions(record, c);
    const QString extra = extraOptions(record, c);
    const QString vf = QStringLiteral(" -vf ") + filters + QStringLiteral(" -sws 9 ") + fps;
    const QString tail = QStringLiteral(" -ffourcc ") + o.fourCC + QStringLiteral(" -o ") +
                         shellDoubleQuoted(o.fich);

    // The order of the tests matters: a video copy wins over everything and leaves both passes
    // empty, with no filters or frame rate; then the device names win over the XviD switch.
    if (sw[Switch::VideoCopy]) {
        o.params =
            audio + u' ' + extra + QStringLiteral(" -ovc copy -o ") + shellDoubleQuoted(o.fich);
    } else if (c.device.contains(QLatin1String("JBMM")) ||
               c.device.contains(QLatin1String("Gemsoc"))) {
        const QString divx = QStringLiteral(" -ovc divx4 -divx4opts q=5:");
        o.params = audio + u' ' + extra + QStringLiteral(" -audio-preload 0.0") + vf + divx +
                   QStringLiteral("br=") + kbps + tail;
        // In each codec's branch the first pass copies the sound instead of encoding it. The cut,
        // filters and bitrate must stay the same in both passes, since the second relies on the
        // first one's statistics for the same pictures.
        o.pass1 = extra + QStringLiteral(" -oac copy") + vf + divx + QStringLiteral("pass=1:br=") +
                  kbps + tail;
        o.pass2 = audio + u' ' + extra + vf + divx + QStringLiteral("pass=2:br=") + kbps + tail;
    } else if (xvid) {
        const QString xv = QStringLiteral(" -ovc xvid -xvidencopts ");
        o.params = audio + u' ' + extra + vf + xv + vhq + bframes + QStringLiteral("bitrate=") +
                   kbps + tail;
        o.pass1 = extra + QStringLiteral(" -oac copy") + vf + xv + QStringLiteral("vhq=4:") +
                  bframes + QStringLiteral("bitrate=") + kbps + QStringLiteral(":pass=1") + tail;
        o.pass2 = audio + u' ' + extra + vf + xv + QStringLiteral("vhq=4:") + bframes +
                  QStringLiteral("bitrate=") + kbps + QStringLiteral(":pass=2") + tail;
    } else {
        const QString lavc = QStringLiteral(" -ovc lavc -lavcopts vcodec=mpeg4:");
        o.params = audio + u' ' + extra + vf + lavc + QStringLiteral("threads=2") + vhq + bframes +
                   QStringLiteral(":vbitrate=") + kbps + tail;
        o.pass1 = extra + QStringLiteral(" -oac copy") + vf + lavc + QStringLiteral("turbo:vhq") +
                  bframes + QStringLiteral(":vbitrate=") + kbps + QStringLiteral(":vpass=1") + tail;
        o.pass2 = audio + u' ' + extra + vf + lavc + QStringLiteral("vhq") + bframes +
                  QStringLiteral(":vbitrate=") + kbps + QStringLiteral(":vpass=2") + tail;
    }
    return o;
}

} // namespace vireo
