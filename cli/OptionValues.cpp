/*
 * Reads typed option values into the form the settings keep. Each reader gives the stored text, or
 * nothing after leaving one sentence in cl. takeChecked links a reader to its option and also
 * gives nothing when the option is absent, so a caller has to look at cl.error() to tell a wrong
 * value from a missing one. The name helpers serve only the message for an unknown device, while
 * decimal is shared by the two numeric readers.
 */
#include "cli/OptionValues.h"

#include "settings/DeviceCatalogue.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace vireo::cli {

namespace {

// Fewest single-letter edits from a to b, without regard to case.
qsizetype editDistance(const QString& a, const QString& b) {
    // The usual table of edit distances, kept as a single row: after round i, row[j] is the
    // distance between the first i letters of x and the first j of y. "ipd" and "ipod" are 1
    // apart.
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    std::vector<qsizetype> row(y.size() + 1);
    // Reaching j letters from an empty text takes j insertions.
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= x.size(); ++i) {
        // Holds the value of the previous round at j - 1, which the row itself has already
        // overwritten when the letters are compared.
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= y.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] != y[j - 1])});
            diagonal = above;
        }
    }
    return row[y.size()];
}

// The name a typing slip most likely meant: one that contains what was typed ("VGA"), else the
// closest by edits when it is close enough to be a slip at all.
std::optional<QString> nearestName(const QString& typed, const QStringList& names) {
    const QString needle = typed.trimmed();
    // An empty text is contained in every name, so without this test the first device would be
    // suggested for it.
    if (!needle.isEmpty())
        for (const QString& name : names)
            if (name.contains(needle, Qt::CaseInsensitive))
                return name;
    std::optional<QString> best;
    // Allows 3 edits, or half the typed length if that is more: 3 for 4 letters, 5 for 10. The 1
    // is added because the comparison below is strict, which also makes the earlier name win a
    // tie.
    qsizetype bestDistance = std::max<qsizetype>(3, needle.size() / 2) + 1;
    for (const QString& name : names) {
        if (const qsizetype d = editDistance(needle, name); d < bestDistance) {
            bestDistance = d;
            best = name;
        }
    }
    return best;
}

QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'"' + name + u'"';
    return quoted.join(QStringLiteral(", "));
}

// A number in either decimal separator, as the settings files and the frame-rate field write it.
std::optional<double> decimal(const QString& typed) {
    bool ok = false;
    const double value = QString(typed).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> deviceValue(CommandLine& cl, const QString& typed) {
    if (const auto name = catalogueName(typed))
        return name;
    // Reached only for an unknown name; the list serves both the suggestion and the full
    // enumeration in the message.
    QStringList names;
    for (const DeviceInfo& row : deviceCatalogue())
        names << QLatin1String(row.name);
    QString message = QStringLiteral("unknown device \"%1\"").arg(typed);
    if (const auto nearest = nearestName(typed, names))
        message += QStringLiteral(" (did you mean \"%1\"?)").arg(*nearest);
    cl.fail(message + QStringLiteral("; the devices are ") + quotedList(names) +
            QStringLiteral(" (vireo-cli devices lists them)"));
    return std::nullopt;
}

std::optional<QString> orientationValue(CommandLine& cl, const QString& typed) {
    // The left word is what may be typed, the right one what is stored. A new synonym needs only a
    // row, but the message below names the choices by hand.
    static const struct {
        const char* word;
        const char* stored;
    } kWords[] = {
        {"normal", "Normal"}, {"upright", "Normal"}, {"droite", "Droite"},
        {"right", "Droite"},  {"gauche", "Gauche"},  {"left", "Gauche"},
    };
    for (const auto& w : kWords)
        if (typed.compare(QLatin1String(w.word), Qt::CaseInsensitive) == 0)
            return QLatin1String(w.stored);
    cl.fail(QStringLiteral("unknown orientation \"%1\"; choose upright (Normal), right (Droite) or "
                           "left (Gauche)")
                .arg(typed));
    return std::nullopt;
}

std::optional<QString> fpsValue(CommandLine& cl, const QString& typed) {
    constexpr double kHighest = 1000;
    const std::optional<double> fps = decimal(typed);
    // The empty case is tested first, since the other two read the number. 1000 itself is
    // accepted, 0 is not.
    if (!fps || *fps <= 0 || *fps > kHighest) {
        cl.fail(QStringLiteral("--fps needs a number of frames per second above 0 and up to %1 "
                               "(25, 23.976 or 29,97), not \"%2\"")
                    .arg(kHighest)
                    .arg(typed));
        return std::nullopt;
    }
    // Returns the typed digits, not the number converted back, so "23,976" becomes exactly
    // "23.976" and "25" stays "25".
    return QString(typed).replace(u',', u'.');
}

std::optional<QString> subSizeValue(CommandLine& cl, const QString& typed) {
    // Compared letter for letter: "Auto" goes on to the number test and is refused.
    if (typed == u"auto")
        return typed;
    const std::optional<double> size = decimal(typed);
    if (!size || *size < 1 || *size > 100) {
        cl.fail(QStringLiteral("--subsize needs auto or a text scale from 1 to 100, not \"%1\"")
                    .arg(typed));
        return std::nullopt;
    }
    return QString(typed).replace(u',', u'.');
}

// The reader runs only when the option was given, so an absent option never produces an error.
std::optional<QString> takeChecked(CommandLine& cl, const QString& name,
                                   std::optional<QString> (*read)(CommandLine&, const QString&)) {
    const std::optional<QString> typed = cl.takeValue(name);
    return typed ? read(cl, *typed) : std::nullopt;
}

} // namespace vireo::cli
