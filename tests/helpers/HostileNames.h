#pragma once
// File names chosen to break a converter that builds shell scripts from them: quotes, command
// substitutions, backquotes, backslashes, leading dashes that read as options, blanks, commas,
// semicolons, letters beyond ASCII, names near the file system's 255 bytes. A name that runs
// anything leaves a file named "CANARY" somewhere.

#include <QString>
#include <QStringList>

namespace vireo::test {

// Stems: the file names are these followed by an extension.
inline const QStringList kHostileStems = {
    "double \"quote",
    "$(touch CANARY)",
    "back`touch CANARY`quote",
    "back\\slash",
    "\\$(touch CANARY)",
    "'$(touch CANARY)'",
    "quote\"; touch CANARY; echo \"",
    "\\\"`touch CANARY`\\\"",
    "-o x",
    "-vf",
    "--help",
    "-ovc copy -o CANARY",
    "-",
    "space name",
    "tab\tname",
    " leading and trailing ",
    "comma,name",
    "semi;colon",
    "semi; touch CANARY",
    "hy-phen - minus --",
    "élève àçcentué",
    "Ünïcödé 日本語 кино",
    "emoji 🎬",
    "single'quote",
    "dollar $HOME ${IFS}",
    "amp & touch CANARY &&",
    "pipe | touch CANARY",
    "redir > CANARY",
    "star * and ?",
    "bracket [a] {b,c}",
    "hash #comment",
    "~tilde",
    "bang !! !$",
    "percent %d %s %n",
    "colon:name=x",
    ".hidden",
    QString(236, u'a'), // 240 bytes with ".avi"; its output name 249
};

// The ones whose quoting differs most, for the roles that cost an encode each.
inline const QStringList kOutputStems = {
    "double \"quote",
    "$(touch CANARY)",
    "back`touch CANARY`quote",
    "back\\slash",
    "quote\"; touch CANARY; echo \"",
    "-o x",
    "-vf",
    "tab\tname",
    "comma,name",
    "semi; touch CANARY",
    "élève àçcentué",
    "single'quote",
    "colon:name=x",
    "percent %d %s %n",
};

// Names a task record cannot hold: each reads back as another name or another field.
inline const QStringList kUnstorableStems = {"line\nbreak", "a_comma_b", "a_ptvirg_b",
                                             "a_minus_b",   "a_comma,b", "a_ptvirg;b"};

} // namespace vireo::test
