#include "tools/encoder-front/PassPictures.h"

#include "platform/FreeSpace.h"
#include "vocabulary/facts/FileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <cstdint>
#include <optional>
#include <unistd.h>

namespace vireo::front {

namespace {

// About twenty minutes of 320x240 pictures: beyond that, writing and reading them again costs
// the disk more than decoding saves, and the folder is the user's.
constexpr double kMostBytes = 4.0 * 1024 * 1024 * 1024;
constexpr double kShareOfFreeSpace = 0.25;

// What the NUT muxer writes first in its index, which ends the file, and how far from the end
// the index's own length stands (a 64-bit length, then a 32-bit checksum).
constexpr std::uint64_t kIndexStartCode = 0x4E58DD672F23E64EULL;
constexpr qint64 kIndexLengthFromEnd = 12;

const QByteArrayList kPipeOutput{"-f", "nut", "pipe:1"};
const QByteArrayList kPipeInput{"-f", "nut", "-i", "pipe:0"};

// A file as its identity says it (device, inode, size, modification time); empty when it is
// not a file that can be read.
QByteArray identityText(const QByteArray& path) {
    const std::optional<FileIdentity> file = identityOf(QFile::decodeName(path));
    if (!file)
        return {};
    return QByteArray::number(qulonglong(file->device)) + ' ' +
           QByteArray::number(qulonglong(file->inode)) + ' ' +
           QByteArray::number(qlonglong(file->size)) + ' ' +
           QByteArray::number(qlonglong(file->modifiedSeconds)) + '.' +
           QByteArray::number(qlonglong(file->modifiedNanoseconds));
}

std::uint64_t bigEndian64(const QByteArray& bytes) {
    std::uint64_t value = 0;
    for (char c : bytes)
        value = value << 8 | std::uint8_t(c);
    return value;
}

} // namespace

bool roomForPassPictures(double bytes, const QByteArray& folder) {
    const double freeBytes = double(EspaceLibreMo(QFile::decodeName(folder))) * 1024 * 1024;
    return bytes > 0 && bytes <= kMostBytes && bytes <= freeBytes * kShareOfFreeSpace;
}

QByteArrayList decoderKeepingPictures(QByteArrayList decoder) {
    if (decoder.size() < kPipeOutput.size() ||
        decoder.mid(decoder.size() - kPipeOutput.size()) != kPipeOutput)
        return decoder;
    decoder.resize(decoder.size() - kPipeOutput.size());
    // The file's failure is said in the decoder's messages and ends only its own copy.
    decoder << "-f"
            << "tee"
            << "[f=nut:onfail=ignore]" + QByteArray(kPassPicturesFile) + "|[f=nut]pipe\\:1";
    return decoder;
}

QByteArrayList encoderReadingPictures(QByteArrayList encoder) {
    const qsizetype at = encoder.indexOf(kPipeInput.first());
    if (at < 0 || encoder.mid(at, kPipeInput.size()) != kPipeInput)
        return encoder;
    encoder[at + 3] = "file:" + QByteArray(kPassPicturesFile);
    encoder.insert(at, "-nostdin");
    return encoder;
}

QByteArray passPicturesNote(const QByteArrayList& decoder, const EncoderJob& job,
                            const JobFiles& files) {
    const QByteArray source = identityText(job.input);
    if (source.isEmpty())
        return {};
    QByteArray note = "source " + source + '\n';
    if (job.subtitles && !job.subtitles->fontFile.isEmpty())
        note += "font " + identityText(job.subtitles->fontFile) + '\n';
    if (!files.subtitles.isEmpty()) {
        QFile converted(QString::fromLocal8Bit(files.subtitles));
        note +=
            "subtitles " +
            (converted.open(QIODevice::ReadOnly)
                 ? QCryptographicHash::hash(converted.readAll(), QCryptographicHash::Sha256).toHex()
                 : QByteArray("unread")) +
            '\n';
    }
    // One argument a line, each with its length: no argument can pass for two.
    for (QByteArray argument : decoder) {
        if (!files.subtitles.isEmpty())
            argument.replace(files.subtitles, "{subtitles}");
        if (!files.fontsFolder.isEmpty())
            argument.replace(files.fontsFolder, "{fonts}");
        note += QByteArray::number(argument.size()) + ':' + argument + '\n';
    }
    return note;
}

bool isWholeNut(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() < kIndexLengthFromEnd + 8)
        return false;
    const qint64 size = file.size();
    if (!file.seek(size - kIndexLengthFromEnd))
        return false;
    const std::uint64_t indexLength = bigEndian64(file.read(8));
    if (indexLength < kIndexLengthFromEnd + 8 || indexLength > std::uint64_t(size))
        return false;
    return file.seek(size - qint64(indexLength)) && bigEndian64(file.read(8)) == kIndexStartCode;
}

void notePassPictures(const QByteArray& note) {
    QFile file{QLatin1String(kPassPicturesNoteFile)};
    if (note.isEmpty() || !isWholeNut(kPassPicturesFile) || !file.open(QIODevice::WriteOnly) ||
        file.write(note) != note.size() || !file.flush()) {
        file.close();
        forgetPassPictures();
    }
}

bool passPicturesMatch(const QByteArray& note) {
    QFile file{QLatin1String(kPassPicturesNoteFile)};
    return !note.isEmpty() && file.open(QIODevice::ReadOnly) &&
           file.read(note.size() + 1) == note && isWholeNut(kPassPicturesFile);
}

void forgetPassPictures() {
    ::unlink(kPassPicturesNoteFile);
    ::unlink(kPassPicturesFile);
}

} // namespace vireo::front
