#pragma once
// The strip of nine frame pictures that a dialog shows when the player cannot open its source:
// the player program writes every n-th frame of the source into the working directory (through
// the script shell, off the interface thread) and the first nine fill the strip. Shared by the
// cropping dialog and both dimension dialogs.

#include <QStringList>
#include <QWidget>

class QPushButton;

namespace vireo {

class ScriptShellJob;

class FrameStrip : public QWidget {
    Q_OBJECT
  public:
    // `workDir` ends with "/"; the thumbnails are named after `nameOfThumbnail` ("Image%1").
    FrameStrip(const QString& workDir, const QString& nameOfThumbnail, QWidget* parent);

    // Has the player program write the source's frames; `framesShown` follows.
    void grab(const QString& source, qint64 durationSeconds);
    bool grabbing() const;
    // Ends a running grab; what it would have written is no longer shown.
    void stop();
    // Forgets the list and empties the nine thumbnails.
    void clear();
    // The strip's own size; the nine thumbnails share its width.
    void layOut(int width, int height);

    // The thumbnail list (Couverture) of the last grab.
    const QStringList& thumbnails() const { return m_thumbnails; }
    // Entry n of the list as a path when that file exists, else empty.
    QString existingPicture(int n) const;

  signals:
    // The grab ended and the strip holds what it wrote (maybe nothing).
    void framesShown();
    // A thumbnail whose file exists was clicked.
    void pictureChosen(const QString& path);

  private:
    void framesWritten(bool ran);

    QString m_workDir;
    QStringList m_thumbnails;
    ScriptShellJob* m_job;
    QPushButton* m_images[9];
};

} // namespace vireo
