#include "tools/encoder-front/EncoderRun.h"

#include "platform/WriteAll.h"

#include "tools/encoder-front/ChildProcess.h"
#include "tools/encoder-front/EncoderArguments.h"
#include "tools/encoder-front/MpegPipeFeeder.h"
#include "tools/encoder-front/ProgressFigures.h"
#include "tools/encoder-front/ReadPosition.h"
#include "tools/encoder-front/StatusLine.h"
#include "vocabulary/ToolContract.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vireo::front {

namespace {

const QString kProgressKey = QLatin1String(tools::kProgressKey);

void writeToOutput(const QByteArray& bytes) {
    // Nobody may read the messages any more; the encoding goes on all the same.
    writeAll(STDOUT_FILENO, bytes.constData(), std::size_t(bytes.size()));
}

long long fileSize(const QByteArray& path) {
    struct stat info {};
    return !path.isEmpty() && ::stat(path.constData(), &info) == 0 ? info.st_size : 0;
}

InputFacts inputFactsOf(const QByteArray& input) {
    InputFacts facts;
    if (input.isEmpty() || input == "-")
        return facts;
    facts.file = true;
    if (const auto streams = aviStreamsOfFile(QString::fromLocal8Bit(input))) {
        facts.avi = true;
        facts.streams = *streams;
    }
    return facts;
}

// The four values go in one write, so a poll never sees a new position with an old speed. A
// failure is told once on the error output ("2.txt"); the encoding goes on without progress.
class FiguresWriter {
  public:
    explicit FiguresWriter(ValueStore& store) : m_store(store) {}

    void write(const ProgressFigures& figures) {
        using Value = ValueStore::Value;
        std::vector<Value> values;
        if (figures.writePos)
            values.push_back(Value::integer(QLatin1String(tools::kPosValue), figures.pos));
        values.push_back(Value::integer(QLatin1String(tools::kTremValue), figures.trem));
        values.push_back(Value::integer(QLatin1String(tools::kSizeValue), figures.size));
        values.push_back(Value::integer(QLatin1String(tools::kSpeedValue), figures.speed));
        const ValueStore::WriteResult written = m_store.writeValues(kProgressKey, values);
        if (!written.ok && !m_failureTold) {
            m_failureTold = true;
            std::fprintf(stderr, "Cannot write the progress values: %s\n",
                         written.error.toLocal8Bit().constData());
        }
    }

  private:
    ValueStore& m_store;
    bool m_failureTold = false;
};

class ProgressReporter {
  public:
    ProgressReporter(FiguresWriter& writer, pid_t encoder, const CommandFiles& files)
        : m_writer(writer), m_input(encoder, files.input), m_output(files.output) {}

    // Several status lines may come in one read; the values follow the latest.
    void report(const StatusLine& status) {
        if (!m_clock.isValid())
            m_clock.start();
        const double fraction = fractionOf(status);
        const double seconds = double(m_clock.nsecsElapsed()) / 1e9;
        if (const auto figures =
                m_tracker.update(fraction, seconds, status.frames, fileSize(m_output)))
            m_writer.write(*figures);
    }

  private:
    // Status lines can be read after MEncoder has closed its input (the front fell behind, or
    // the run ends); its own percentage of the same file then stands in.
    double fractionOf(const StatusLine& status) const {
        if (const auto position = m_input.position())
            return fractionRead(*position, m_input.length());
        return m_input.length() > 1000 ? std::clamp(status.percent, 0, 100) / 100.0 : 0.0;
    }

    FiguresWriter& m_writer;
    ReadPosition m_input;
    QByteArray m_output;
    ProgressTracker m_tracker;
    QElapsedTimer m_clock; // encoding begins with the first status line
};

} // namespace

void runEncoder(const QByteArray& encoder, const QByteArrayList& args, ValueStore& store) {
    const QByteArrayList translated =
        translateEncoderArguments(args, inputFactsOf(commandFilesOf(args).input));
    const CommandFiles files = commandFilesOf(translated);

    FiguresWriter figuresWriter(store);
    figuresWriter.write(ProgressFigures{0, 0, 0, 0, true});
    MpegPipeFeeder feeder;
    const int input = readsMpegPipe(translated) ? feeder.open() : -1;
    ChildProcess child;
    if (!child.start(encoder, translated, input)) {
        std::fprintf(stderr, "Cannot start %s\n", encoder.constData());
        std::exit(127);
    }
    if (input >= 0) {
        feeder.closeReadEnd();
        feeder.start();
    }

    ProgressReporter reporter(figuresWriter, child.pid(), files);
    StatusLineFilter filter;
    std::vector<StatusLine> statusLines;
    char buffer[65536];
    for (;;) {
        const long count = child.readOutput(buffer, sizeof buffer);
        if (count <= 0)
            break;
        writeToOutput(filter.feed(QByteArrayView(buffer, count), statusLines));
        if (!statusLines.empty())
            reporter.report(statusLines.back());
        statusLines.clear();
    }
    writeToOutput(filter.finish(statusLines));
    if (!statusLines.empty())
        reporter.report(statusLines.back());
    endLikeChild(child.wait());
}

} // namespace vireo::front
