#include "tools/encoder-front/FfmpegProgress.h"

namespace vireo::front {

std::vector<ProgressReport> FfmpegProgressReader::feed(QByteArrayView bytes) {
    std::vector<ProgressReport> done;
    m_pending.append(bytes.data(), bytes.size());
    qsizetype start = 0;
    for (qsizetype end; (end = m_pending.indexOf('\n', start)) >= 0; start = end + 1)
        readLine(m_pending.mid(start, end - start).trimmed(), done);
    m_pending.remove(0, start);
    // A block is a few hundred bytes; anything longer is no progress block.
    if (m_pending.size() > 4096)
        m_pending.clear();
    return done;
}

void FfmpegProgressReader::readLine(const QByteArray& line, std::vector<ProgressReport>& done) {
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0)
        return;
    const QByteArray key = line.left(equals);
    const QByteArray value = line.mid(equals + 1).trimmed();
    bool ok = false;
    if (key == "frame") {
        const long long frames = value.toLongLong(&ok);
        if (ok && frames >= 0)
            m_current.frames = frames;
    } else if (key == "out_time_us") {
        // "N/A" until the first frame is out; negative at the start of some streams.
        const long long us = value.toLongLong(&ok);
        if (ok && us >= 0)
            m_current.outSeconds = double(us) / 1e6;
    } else if (key == "total_size") {
        const long long bytes = value.toLongLong(&ok);
        if (ok && bytes >= 0)
            m_current.bytes = bytes;
    } else if (key == "progress") {
        m_current.finished = value == "end";
        done.push_back(m_current);
    }
}

} // namespace vireo::front
