// The list file as the run and the GUI read it back after a crash or by hand editing: every
// record it accepts must answer every accessor without reading past its fields.

#include "FuzzInput.h"
#include "pipeline/TaskList.h"
#include "pipeline/TaskRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vireo;
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    ListLoadResult loaded = parseListText(text);
    for (const TaskRecord& r : loaded.records) {
        (void)r.toLine();
        (void)r.firstFiveFields();
        (void)r.videoQuality(); (void)r.sampleRate(); (void)r.audioBitrate();
        (void)r.subtitleOption(); (void)r.channels(); (void)r.duration();
        (void)r.frameRate(); (void)r.fourCC(); (void)r.audioStream(); (void)r.volume();
        (void)r.colour(); (void)r.crop(); (void)r.cutStart(); (void)r.cutLength();
        (void)r.contrast(); (void)r.vobCount(); (void)r.titleBase(); (void)r.sourcePath();
        (void)r.outputPath();
        (void)displayLineOnAdd(r);
        (void)displayLineFromRecord(r);
    }
    numberTasks(loaded.records);
    TaskList list;
    list.replace(loaded.records);
    if (!list.isEmpty())
        (void)list.takeFirst(true);
    // Any single line, whether or not the list took it.
    for (const QString& line : text.split(u'\n'))
        if (TaskRecord::isTaskRecord(line))
            (void)TaskRecord::parse(line).toLine();
    return 0;
}
