/*
 * Builds a VirtualDub job that opens one file and saves it under a new name, and writes that job
 * to disk. The path is escaped first, the output name is derived from the escaped text, and both
 * go between the quotes of script lines. All lines are gathered in one buffer, so the script is
 * written with a single call.
 */
#include "pipeline/ResyncScript.h"

#include "platform/AtomicFile.h"

#include <array>
#include <utility>

namespace vireo {

namespace {
// The letters of French (and Spanish) names and the text of their UTF-8 bytes.
constexpr std::array<std::pair<char16_t, const char*>, 15> kEscapes{{
    {u'é', "\\xc3\\xa9"},
    {u'è', "\\xc3\\xa8"},
    {u'ê', "\\xc3\\xaa"},
    {u'ë', "\\xc3\\xab"},
    {u'à', "\\xc3\\xa0"},
    {u'î', "\\xc3\\xae"},
    {u'ï', "\\xc3\\xaf"},
    {u'ù', "\\xc3\\xb9"},
    {u'û', "\\xc3\\xbb"},
    {u'ü', "\\xc3\\xbc"},
    {u'ô', "\\xc3\\xb4"},
    {u'ö', "\\xc3\\xb6"},
    {u'õ', "\\xc3\\xb5"},
    {u'ñ', "\\xc3\\xb1"},
    {u'ç', "\\xc3\\xa7"},
}};
} // namespace

QString formaterVDub(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    // A single pass over the original characters keeps the two escapes apart: doubling backslashes
    // after the accents were replaced would also double those of "\xc3\xa9".
    for (const QChar c : text) {
        if (c == u'\\') {
            out += QStringLiteral("\\\\");
            continue;
        }
        // The table holds lower-case letters only, so the lookup folds case; a character without
        // an entry is added below as it was, case included.
        const char16_t lower = c.toLower().unicode();
        bool escaped = false;
        for (const auto& [letter, escape] : kEscapes)
            if (lower == letter) {
                out += QLatin1String(escape);
                escaped = true;
                break;
            }
        if (!escaped)
            out += c;
    }
    return out;
}

QStringList resyncScriptLines(const QString& path) {
    const QString p = formaterVDub(path);
    // The match ignores case and the replacement is lower-case: "D:\Film.AVI" becomes
    // "D:\\Film_resynched.avi", while the line that opens the file keeps ".AVI".
    const QString saved = QString(p).replace(QStringLiteral(".avi"),
                                             QStringLiteral("_resynched.avi"), Qt::CaseInsensitive);
    return {
        QStringLiteral("VirtualDub.Open(\"") + p + QStringLiteral("\",\"\",0);"),
        QStringLiteral("VirtualDub.audio.SetSource(1);"),
        QStringLiteral("VirtualDub.audio.SetMode(0);"),
        QStringLiteral("VirtualDub.audio.SetInterleave(1,500,1,0,0);"),
        QStringLiteral("VirtualDub.audio.SetClipMode(1,1);"),
        QStringLiteral("VirtualDub.audio.SetConversion(0,0,0,0,0);"),
        QStringLiteral("VirtualDub.audio.SetCompression();"),
        QStringLiteral("VirtualDub.video.SetDepth(24,24);"),
        QStringLiteral("VirtualDub.video.SetMode(0);"),
        QStringLiteral("VirtualDub.video.SetFrameRate(0,1);"),
        QStringLiteral("VirtualDub.video.SetIVTC(0,0,-1,0);"),
        QStringLiteral("VirtualDub.video.SetRange(0,0);"),
        QStringLiteral("VirtualDub.video.SetCompression();"),
        QStringLiteral("VirtualDub.video.filters.Clear();"),
        QStringLiteral("VirtualDub.subset.Delete();"),
        QStringLiteral("VirtualDub.SaveAVI(\"") + saved + QStringLiteral("\");"),
        QStringLiteral("VirtualDub.Close();"),
    };
}

bool writeResyncScript(const QString& workDir, const QString& path) {
    QByteArray bytes;
    // Letters outside the escape table reach the file as plain UTF-8.
    for (const QString& line : resyncScriptLines(path))
        bytes += line.toUtf8() + "\r\n";
    return writeFileAtomically(workDir + QLatin1String(kResyncScriptName), bytes);
}

} // namespace vireo
