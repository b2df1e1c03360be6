/*
 * Lays out, once, the ordered table of keys that LanguageTexts walks to fill its texts, and sorts
 * key names by what they set. Row order carries meaning: a default that copies another text needs
 * that text's row earlier in the table, and the rows of a section must stand together. A key's
 * section is part of its identity, so the same name may occur in several sections with different
 * defaults.
 */
#include "lang/LanguageKeys.h"

namespace vireo {

namespace {

// Appends rows to the caller's vector, which must outlive it. The section set last applies to
// every row added after it, so section() has to come before the first key of a group.
class KeyTable {
  public:
    explicit KeyTable(std::vector<LanguageKey>& keys) : m_keys(keys) {}

    void section(const char* name) { m_section = QLatin1String(name); }
    // With no text given, a key the file lacks ends up as an empty text, not as an absent one.
    void key(const QString& name, const QString& text = {}) {
        m_keys.push_back({m_section, name, text, {}, {}, false, true});
    }
    // The caption and the hint of a component, with their defaults.
    void pair(const QString& component, const QString& caption = {}, const QString& hint = {}) {
        key(component + QLatin1String(".Caption"), caption);
        key(component + QLatin1String(".Hint"), hint);
    }
    // The prefix is stored as the default text and the source as the default section and key; the
    // two are joined only when LanguageTexts reads the row. The source row must already have been
    // read by then, or just the prefix is left.
    void copyOf(const QString& name, const char* fromSection, const char* fromKey,
                const QString& prefix = {}) {
        m_keys.push_back({m_section, name, prefix, QLatin1String(fromSection),
                          QLatin1String(fromKey), false, true});
    }
    // The conversion applies to a value found in the file. There is no default here, so a missing
    // key gives an empty text.
    void withLineBreaks(const QString& name) {
        m_keys.push_back({m_section, name, {}, {}, {}, true, true});
    }
    // LanguageTexts still reads and stores such a key, and text() returns it, but keysOf() leaves
    // it out, so a window that goes through that list does not apply it.
    void unshown(const QString& name) {
        m_keys.push_back({m_section, name, {}, {}, {}, false, false});
    }

  private:
    std::vector<LanguageKey>& m_keys;
    QString m_section;
};

std::vector<LanguageKey> buildTable() {
    std::vector<LanguageKey> keys;
    KeyTable t(keys);

    t.section("Form1");
    t.key("Nickname");
    // Label24 and Label28 are added separately below because they have defaults, which this loop
    // cannot give.
    for (int n : {1, 2, 3, 4, 6, 7, 10, 12, 14, 15, 16, 17, 19, 22})
        t.key(QStringLiteral("Label%1.Caption").arg(n));
    t.key("Label24.Caption", "Contrast :");
    t.key("Label28.Caption", "Orientation : ");
    t.pair("Button1");
    // Two rows for each button, 34 in all, without defaults; the buttons from 18 on carry their
    // own.
    for (int n = 1; n <= 17; ++n)
        t.pair(QStringLiteral("dxButton%1").arg(n));
    // The empty first text is the caption's default; only the hint has words to fall back on.
    t.pair("dxButton18", "", "Cut the borders of the current clip");
    t.pair("dxButton19", "Load settings", "Load some preset parameters from a file");
    t.pair("dxButton20", "Save settings", "Save some preset parameters to a file");
    t.pair("dxButton21", "", "Open a subtitle file");
    t.pair("dxCheckbox1");
    t.pair("dxCheckbox2", "Framerate (fps) :", "Force the output framerate");
    t.pair("dxCheckbox3", "No audio", "Create a video file with no audio stream");
    t.pair("dxCheckbox6", "Direct audio stream copy", "No audio re-compression");
    t.pair("dxCheckbox7", "IVTC", "Useful for fixing syncing issues with NTSC movies");
    t.pair("dxCheckbox8", "De-interlace", "De-interlace output");
    t.key("dxCheckbox9.Caption", "VHQ");
    // If the file gives dxCheckbox1.Hint as "Slower" and lacks this key, the text becomes "Very
    // High Quality - Slower". The dxCheckbox1 pair above must therefore stay above.
    t.copyOf("dxCheckbox9.Hint", "Form1", "dxCheckbox1.Hint", "Very High Quality - ");
    t.pair("dxCheckbox10", "XviD", "Use the XviD codec as the video compressor");
    t.pair("dxCheckbox12", "B-Frames", "Adds Bidirectionnal Frames into the video created.");
    t.pair("sCheckbox1", "Direct video stream copy", "The video stream is not reencoded");
    t.pair("sCheckbox2", "\"Live\" effect",
           "Gives the audio track a \"live\" effect by increasing the differences between the "
           "right and left audio channels");
    t.pair("sCheckbox3", "Audio normalization",
           "Dynamically raises the volume when it is low and lowers it when it is high");
    t.key("OpenDialog1.Filter");
    t.key("SaveDialog1.Title");
    t.key("OpenDialog2.Filter");
    t.key("OpenDialog2.Title");
    t.key("SaveDialog2.FileName");
    t.key("SaveDialog2.Filter");
    t.key("SaveDialog2.Title");
    t.key("OpenDialog3.Filter");
    t.key("OpenDialog3.Title");
    t.key("OpenDialog5.Filter", "Subtitle file|*.sub;*.srt;*.mds");
    // LanguageTexts also stores this title as Form1's "Lang_ChooseSubtitles", looking it up by
    // this name. Renaming the key here alone would leave that text empty.
    t.key("OpenDialog5.Title", "Select a subtitle file");
    t.key("Lang_Finalsize");
    t.key("Lang_ExtractSources");
    t.key("Lang_EmptyField");
    t.withLineBreaks("Lang_ExistingFile");
    t.key("Lang_notEnoughFreeSpace");
    t.key("Lang_FreeSpace");
    t.key("Lang_NeededSpace");
    t.key("Lang_VideoSize");
    t.key("Lang_RemainingTask");
    t.key("Lang_DirectXWarning",
          "Your DirectX version seems to be too old. You should upgrade your DirectX version to "
          "9.0 in order to enable all the features.");
    t.key("Lang_DeviceDimensions", "The dimensions of the output movie won't exceed : ");
    // Also the default of Form11's Caption at the end of the table, so it has to be read before
    // that section.
    t.key("Lang_DeviceType", "Select Your Target Device Below : ");
    t.key("Lang_Dimensions", "Size : ");
    t.key("Lang_SubtitleDetected", "A subtitle file has been detected. Do you want to encode it "
                                   "together with the video stream ?");
    t.key("Lang_SaveSettings", "Save settings");
    t.key("Lang_AutomaticCropping", "Autodetection");
    t.key("Lang_AutomaticCroppingHint", "Automatically detect black borders");
    t.key("Lang_NoCodec", "No suitable codec found for your input movie. I'm extracting a random "
                          "frame of the movie.");
    for (const char* name :
         {"Lang_AddChapters", "Lang_AddChaptersHint", "Lang_CuttingVideo", "Lang_SelectVideoPart",
          "Lang_OutputAVIOptions", "Lang_OutputOGMOptions", "Lang_WaitForPreview"})
        t.unshown(QLatin1String(name));

    t.section("Form2");
    t.key("Caption");
    t.key("Label3.Caption");
    t.pair("Button1");
    t.key("dxCheckbox3.Hint");
    t.key("dxCheckbox3.Caption");
    t.key("Label1.Caption");
    for (const char* name : {"Lang_NormalPriority", "Lang_HighPriority", "Lang_HighestPriority",
                             "Lang_EncodingInProgress", "Lang_RemainingTime", "Lang_Speed",
                             "Lang_Size", "Lang_WhichFileIsEncoded"})
        t.key(QLatin1String(name));
    t.unshown("Lang_EncodingInProgress2");

    // The second dimensions dialog takes its texts from this section through form9CopiedKeys(),
    // which leaves out dxButton2. A key renamed here must be renamed in that list too.
    t.section("Form3");
    t.key("Caption");
    t.pair("dxButton1");
    t.pair("dxButton2");
    t.pair("dxButton3");
    for (const char* name : {"Lang_FullSize", "Lang_HalfSize", "Lang_VideoSize",
                             "Lang_FullSizeHint", "Lang_HalfSizeHint"})
        t.key(QLatin1String(name));
    t.pair("dxCheckbox1");

    t.section("Form4");
    t.key("Caption");
    // Buttons 4, 8 and 9 have a hint but no caption key. The order of hint and caption varies,
    // which is harmless because no default copies from these rows.
    for (const char* name :
         {"dxButton1.Caption", "dxButton1.Hint", "dxButton2.Hint", "dxButton2.Caption",
          "dxButton3.Hint", "dxButton3.Caption", "dxButton4.Hint", "dxButton8.Hint",
          "dxButton9.Hint", "Lang_SaveSelectedPart", "Lang_MarkBegining", "Lang_MarkEnding",
          "Lang_DeleteVideoBeforeMark", "Lang_DeleteVideoAfterMark", "Lang_CuttingVideo",
          "Lang_SelectionBegining", "Lang_SelectionEnd"})
        t.key(QLatin1String(name));
    t.withLineBreaks("Lang_SelectionFailed");
    for (const char* name :
         {"Lang_SaveChapters", "Lang_AddChapterHint", "Lang_AddChapter", "Lang_Chaptering"})
        t.unshown(QLatin1String(name));

    t.section("Form5");
    t.key("Label27.Caption");
    t.key("Label1.Caption", "Select the subtitle you want to use");
    t.pair("dxButton1");
    t.pair("dxButton2", "Apply", "Add these subtitles into the video picture");
    // Added last because it copies the label read at the top of this section: without a Caption of
    // its own, the window is titled with the text of Label27.
    t.copyOf("Caption", "Form5", "Label27.Caption");

    t.section("Form6");
    t.key("Caption");
    t.key("LabelURL5.Caption", "I like this soft and I want to support its author !");
    t.key("Label4.Caption");
    t.pair("dxButton1");
    // Here and for dxButton5 below, a missing hint takes the one of Form1's Button1, so a
    // translator need write it only once. Form1 is read first, which makes it available.
    t.copyOf("dxButton2.Hint", "Form1", "Button1.Hint");
    t.pair("dxButton3", "Uninstall", "Delete all registry entries changed by Vireo");
    t.pair("dxButton4", "Add a right-click menu", "Add a context menu in the Windows Explorer");
    t.copyOf("dxButton5.Hint", "Form1", "Button1.Hint");
    t.key("LabelURL1.Caption");
    t.key("Label11.Caption", "Choose your subtitles font :");
    t.key("Label5.Caption", "Choose your temp directory");
    // This name and the next have neither a point nor the "Lang_" prefix, so keyTarget() classes
    // them as plain names.
    t.key("OperationDoneSuccessfully", "Operation successfully done !");
    t.key("EncodeWithVRX", "Encode with Vireo");
    t.key("OpenDialog5.Filter", "Font file|*.ttf");
    t.key("OpenDialog5.Title", "Select a font file");
    // The acknowledgements panel, whose texts are ours.
    t.key("GroupBox1.Caption", "Thanks");
    t.key("Label2.Caption",
          "Vireo is built on Qt, FFmpeg, mpv, libass and fontconfig: thanks to their authors.");
    t.key("Label6.Caption",
          "Thanks to the translators, to the beta testers and to everyone who sent a log file.");
    t.pair("LabelURL6", "See his other creations here", "The site of the designer of Vireo's look");
    t.key("LabelURL7.Caption", "Freeware catalogue");
    t.key("LabelURL8.Caption", "The beta testers' community");
    t.key("LabelURL9.Caption", "Support in Italian");

    t.section("Form7");
    t.key("Caption");
    t.pair("dxButton15");
    t.pair("dxButton5");
    for (int n = 1; n <= 4; ++n)
        t.key(QStringLiteral("GroupBox%1.Caption").arg(n));
    for (int n : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 25})
        t.key(QStringLiteral("Label%1.Caption").arg(n));
    // The defaults from here to the end of the section all break off after "your", leaving the
    // sentence open for a name to follow. A reworded one should end so that it can still be
    // continued.
    t.key("Lang_AudioCodec", "This audio codec is not supported by your");
    t.key("Lang_VideoCodec", "This video codec is not supported by your");
    t.key("Lang_VBR", "Audio variable bitrate is not supported by your");
    t.key("Lang_FPS", "This framerate is too high for your");
    t.key("Lang_Height", "This video height is too high for your");
    t.key("Lang_Width", "This video width is too high for your");
    t.key("Lang_Bitrate", "This bitrate is too high for your");
    t.key("Lang_PPS", "Too much pixel per second (PPS = Width x Height x Framerate) for your");
    t.key("Lang_KO", "This parameter is not compatible with your");
    t.key("Lang_OK", "This parameter seems to be compatible with your");
    t.key("Lang_BOF", "Perhaps will this parameter not be supported by your");
    t.key("Lang_FAILED",
          "Detection of this parameter has failed. It may not be compatible with your");
    t.key("Lang_DivideBy16", "This number is not a multiple of \"16\". The file may not be "
                             "correctly rendered on your");

    t.section("Form8");
    t.key("Lang_EncodingFinished");
    t.key("dxButton17.Caption");
    // Both texts fall back on Form7's button, so Form8 must stay after Form7 in the table.
    t.copyOf("dxButton5.Caption", "Form7", "dxButton5.Caption");
    t.copyOf("dxButton5.Hint", "Form7", "dxButton5.Hint");

    t.section("Form10");
    t.pair("dxCheckbox5", "Resize automatically", "Resize video in order to keep the aspect ratio");
    t.pair("sCheckbox1",
           "Automatic Ratio :", "Preserve the selected ratio when cutting the picture borders");

    t.section("Form11");
    t.pair("dxCheckbox5", "Don't show this message again", "Remember these settings");
    // A file without this key titles the window with its own translation of Form1's
    // Lang_DeviceType, or with that key's English default if it lacks both.
    t.copyOf("Caption", "Form1", "Lang_DeviceType");
    return keys;
}

} // namespace

// Built at the first call and unchanged afterwards, so references to the table and its rows stay
// valid until static objects are destroyed at exit.
const std::vector<LanguageKey>& languageKeys() {
    static const std::vector<LanguageKey> table = buildTable();
    return table;
}

// Compares each row only with the last name added, which is enough while a section's rows are
// adjacent. A section opened a second time further down would be listed twice.
QStringList languageSections() {
    QStringList sections;
    for (const LanguageKey& key : languageKeys()) {
        if (sections.isEmpty() || sections.back() != key.section)
            sections.append(key.section);
    }
    return sections;
}

// The tests run from the most specific form to the loosest: the bare word "Caption", then a name
// with a point, then the "Lang_" prefix. A "Lang_" name containing a point would thus count as a
// component's property.
KeyTarget keyTarget(const QString& key) {
    if (key.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        return {KeyTarget::Kind::WindowTitle, {}, {}};
    // Splits at the first point: "dxButton3.Caption" has it at 9, giving "dxButton3" and
    // "Caption". A name that begins with a point has no component and falls through to the tests
    // below.
    const qsizetype point = key.indexOf(u'.');
    if (point > 0)
        return {KeyTarget::Kind::ComponentProperty, key.left(point), key.mid(point + 1)};
    if (key.startsWith(QLatin1String("Lang_"), Qt::CaseInsensitive))
        return {KeyTarget::Kind::TextField, {}, {}};
    return {KeyTarget::Kind::PlainName, {}, {}};
}

// Each name must match a Form3 row, since LanguageTexts copies by name and stores an empty text
// for one it cannot find.
QStringList form9CopiedKeys() {
    return {"Caption",           "dxButton1.Caption", "dxButton1.Hint",      "dxButton3.Caption",
            "dxButton3.Hint",    "Lang_FullSize",     "Lang_HalfSize",       "Lang_VideoSize",
            "Lang_FullSizeHint", "Lang_HalfSizeHint", "dxCheckbox1.Caption", "dxCheckbox1.Hint"};
}

} // namespace vireo
