#include "task/AddToList.h"

#include "pipeline/TaskFiles.h"
#include "settings/DeviceCatalogue.h"
#include "settings/OutputGeometry.h"
#include "vocabulary/FieldHelpers.h"

#include <cmath>

namespace vireo {

namespace {
QString cropText(const AddRequest& r) {
    if (!r.cropAvailable || r.crop[0] == 0)
        return QStringLiteral(" ");
    return QStringLiteral("%1:%2:%3:%4")
        .arg(r.crop[0])
        .arg(r.crop[1])
        .arg(r.crop[2])
        .arg(r.crop[3]);
}

// Each source with the output proposed at its position; one source when none was listed.
QList<std::pair<QString, QString>> sourcesWithOutputs(const AddRequest& r) {
    if (r.sources.isEmpty())
        return {{r.sourceField, r.outputField}};
    QList<std::pair<QString, QString>> pairs;
    for (int i = 0; i < r.sources.size(); ++i)
        pairs.append({r.sources[i], i < r.outputs.size() ? r.outputs[i] : r.outputField});
    return pairs;
}

// The first path a record could not give back unchanged.
QString firstUnstorablePath(const AddRequest& r) {
    QStringList paths{r.outputField};
    if (r.dvdMode)
        paths << r.dvd.titleBase;
    else
        for (const auto& [source, output] : sourcesWithOutputs(r))
            paths << source << output;
    for (const QString& p : paths)
        if (!isStorableInRecord(p))
            return p;
    return {};
}
} // namespace

AddOutcome addToList(TaskList& list, const AddRequest& r) {
    AddOutcome out;
    if (r.sourceField.isEmpty() || r.outputField.isEmpty()) {
        out.result = AddOutcome::Result::EmptyField;
        return out;
    }
    out.badPath = firstUnstorablePath(r);
    if (!out.badPath.isEmpty()) {
        out.result = AddOutcome::Result::NotStorable;
        return out;
    }

    out.vidL = r.vidL;
    out.hauteur = r.hauteur == u"0" || r.hauteur.isEmpty() ? r.vidH : r.hauteur;
    if (roundsTo16(r.device)) {
        out.vidL = QString::number(roundTo16(out.vidL.toInt()));
        out.hauteur = QString::number(roundTo16(out.hauteur.toInt()));
    }

    // Every source's output takes its own room on the disk.
    double estimateMb = r.estimateMb;
    for (const SourceNumbers& other : r.otherSources)
        estimateMb += other.estimateMb;
    // A re-muxing device's container step writes its copy beside the encoded file before it
    // deletes that file: for a while the disk holds both.
    const double copies = isRemuxDevice(normaliseDeviceName(r.device)) ? 2 : 1;
    const double needed = estimateMb * copies * 1.1;
    const qint64 free = r.freeSpaceMb ? r.freeSpaceMb(r.outputField) : 0;
    if (r.freeSpaceMb && free < needed) {
        out.result = AddOutcome::Result::NotEnoughSpace;
        out.freeMb = free;
        // Rounded up (past floating-point noise) so the message never reads as if the free
        // whole megabytes were enough: 4.4 MB needed against 4 free shows 5, not 4.
        out.neededMb = qint64(std::ceil(needed - 1e-6));
        return out;
    }

    TaskValues values = r.values;
    values.crop = cropText(r);
    values.size = out.vidL + u'x' + out.hauteur;
    values.durationSeconds = r.vidsizeMs / 1000;
    if (values.durationSeconds == 0)
        values.durationSeconds = 1000;

    QList<TaskRecord> added;
    if (r.dvdMode) {
        added << makeDvdRecord(r.dvd, r.outputField, values);
    } else {
        for (const auto& [source, output] : sourcesWithOutputs(r)) {
            TaskValues own = values;
            if (!added.isEmpty() && added.size() <= r.otherSources.size()) {
                const SourceNumbers& numbers = r.otherSources[added.size() - 1];
                own.size = numbers.size;
                own.durationSeconds = numbers.vidsizeMs / 1000;
                if (own.durationSeconds == 0)
                    own.durationSeconds = 1000;
                own.frameRate = numbers.frameRate;
                own.fourCC = numbers.fourCC;
                own.videoQuality = numbers.videoQuality;
            }
            // The subtitle file belongs to the film it was chosen or found for, the first: burnt
            // into the others it would show another film's words.
            if (!added.isEmpty())
                own.subtitleOption = QStringLiteral(" ");
            added << makePlainRecord(source, output, own);
        }
    }
    out.conflicts = listConflicts(list.records(), added, r.device);
    if (!out.conflicts.isEmpty()) {
        out.result = AddOutcome::Result::Conflict;
        return out;
    }
    for (const TaskRecord& record : added)
        list.add(record);
    out.added = int(added.size());
    return out;
}

} // namespace vireo
