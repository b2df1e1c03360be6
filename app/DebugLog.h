#pragma once
// The debug log: every line of this run, in order, rewritten to "Debug.txt" in the working
// directory after each line, so the file holds the run up to a crash.

#include <QString>
#include <QStringList>

namespace vireo {

class DebugLog {
  public:
    void setFolder(const QString& workDir) { m_folder = workDir; }
    // deb: "Button1 : begin"
    void deb(const QString& line);
    const QStringList& lines() const { return m_lines; }

  private:
    QString m_folder;
    QStringList m_lines; // ListBox8
};

} // namespace vireo
