#pragma once
// Whether the encoding engine can do Vireo's work: ffmpeg with the MPEG-4 and XviD encoders,
// LAME for MP3 and libass for subtitles. Asked in the background, both lists at once, so that
// the window is up meanwhile: each answer takes an ffmpeg start, some 90 ms. An ffmpeg that
// has not answered within 10 s counts as missing.

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace vireo {

// What is missing from the engine whose lists of encoders and filters these are, one name
// each; empty when everything is there. No list of encoders: ffmpeg itself is missing.
QStringList missingEngineParts(const QString& encoders, const QString& filters);
// The one English message of the start-up check.
QString engineMessage(const QStringList& missing);

class EngineCheck : public QObject {
    Q_OBJECT
  public:
    explicit EngineCheck(QObject* parent = nullptr);
    void start();

  signals:
    void finished(const QStringList& missing);

  private:
    void oneEnded();

    QProcess m_encoders, m_filters;
    QTimer m_limit;
    int m_running = 0;
};

} // namespace vireo
