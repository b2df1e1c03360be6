#include "vocabulary/facts/FactsHandOver.h"

#include "vocabulary/ToolContract.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>
#include <unistd.h>

namespace vireo {

namespace {

QString factsPath(const QString& workDir) {
    return QDir(workDir).filePath(QLatin1String(tools::kSourceFactsFileName));
}

// The name as bytes (any a file system allows), the numbers as text (JSON numbers are doubles).
QJsonObject identityToJson(const FileIdentity& identity) {
    return QJsonObject{{"path", QString::fromLatin1(identity.path.toBase64())},
                       {"device", QString::number(qulonglong(identity.device))},
                       {"inode", QString::number(qulonglong(identity.inode))},
                       {"size", QString::number(qlonglong(identity.size))},
                       {"modifiedSeconds", QString::number(qlonglong(identity.modifiedSeconds))},
                       {"modifiedNanoseconds", QString::number(identity.modifiedNanoseconds)}};
}

bool sameIdentity(const QJsonObject& recorded, const FileIdentity& now) {
    return recorded == identityToJson(now);
}

} // namespace

bool handOverFacts(const QString& workDir, const FileIdentity& source, const SourceFacts& facts) {
    const QJsonObject record{{"source", identityToJson(source)}, {"facts", factsToJson(facts)}};
    const QString path = factsPath(workDir);
    // Written beside and renamed over: the front reads a whole record or none. Not synced to the
    // disk: a record lost in a crash only makes the front read the source itself.
    const QString temporary = path + QStringLiteral(".%1.new").arg(::getpid());
    QFile file(temporary);
    const QByteArray bytes = QJsonDocument(record).toJson(QJsonDocument::Compact);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

std::optional<SourceFacts> handedOverFacts(const QString& workDir, const QString& source) {
    QFile file(factsPath(workDir));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const std::optional<FileIdentity> identity = identityOf(source);
    if (!identity || !document.isObject() ||
        !sameIdentity(document.object().value("source").toObject(), *identity))
        return std::nullopt;
    return factsFromJson(document.object().value("facts").toObject());
}

} // namespace vireo
