/*
 * Runs a grab job in the working directory and shows up to nine of the listed pictures as
 * clickable thumbnails. Starting a grab empties the strip; the job's finished signal then leads to
 * framesWritten, which reads the list, sets the icons and emits framesShown. Icons and clicks both
 * find their file through existingPicture, so m_thumbnails decides what can be chosen.
 */
#include "app/FrameStrip.h"

#include "task/Cropping.h"
#include "task/ScriptShellJob.h"

#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>

namespace vireo {

FrameStrip::FrameStrip(const QString& workDir, const QString& nameOfThumbnail, QWidget* parent)
    : QWidget(parent), m_workDir(workDir), m_job(new ScriptShellJob(this)) {
    for (int i = 0; i < 9; ++i) {
        m_images[i] = new QPushButton(this);
        m_images[i]->setObjectName(nameOfThumbnail.arg(i + 1));
        m_images[i]->setFlat(true);
        // The file is looked up at click time, so a picture deleted since the grab emits nothing.
        connect(m_images[i], &QPushButton::clicked, this, [this, i] {
            const QString picture = existingPicture(i);
            if (!picture.isEmpty())
                emit pictureChosen(picture);
        });
    }
    connect(m_job, &ScriptShellJob::finished, this, &FrameStrip::framesWritten);
    setVisible(false);
}

void FrameStrip::grab(const QString& source, qint64 durationSeconds) {
    clear();
    m_job->start(m_workDir, {frameGrabLine(source, durationSeconds)});
}

bool FrameStrip::grabbing() const {
    return m_job->isRunning();
}

void FrameStrip::stop() {
    m_job->stop();
}

void FrameStrip::clear() {
    m_thumbnails.clear();
    for (QPushButton* image : m_images)
        image->setIcon(QIcon());
}

// The division drops the remainder: a width of 700 gives cells of 77 and leaves 7 pixels free at
// the right.
void FrameStrip::layOut(int width, int height) {
    resize(width, height);
    const int cell = width / 9;
    for (int i = 0; i < 9; ++i) {
        m_images[i]->setGeometry(i * cell, 0, cell - 2, height);
        m_images[i]->setIconSize(QSize(cell - 4, height - 4));
    }
}

QString FrameStrip::existingPicture(int n) const {
    if (n < 0 || n >= m_thumbnails.size())
        return {};
    const QString picture = m_workDir + m_thumbnails[n];
    return QFileInfo::exists(picture) ? picture : QString();
}

void FrameStrip::framesWritten(bool) {
    // A script that could not run wrote nothing; the strip then shows its empty thumbnails.
    m_thumbnails = Couverture(m_workDir);
    for (int i = 0; i < 9; ++i) {
        const QString picture = existingPicture(i);
        if (!picture.isEmpty())
            m_images[i]->setIcon(QIcon(QPixmap(picture)));
    }
    emit framesShown();
}

} // namespace vireo
