#pragma once
// Turns a task record and the switches of the moment into the encoder's command-line options.
// The texts are an exact format: several pieces carry leading or trailing spaces on purpose.

#include "pipeline/TaskRecord.h"
#include "settings/EncodeContext.h"

#include <QString>

namespace vireo {

struct EncoderOptions {
    QString fichierDepart; // input path of a plain record
    QString fich;          // output path
    QString fourCC;        // FourCCenc
    QString params;        // single pass
    QString pass1;         // empty for a video stream copy
    QString pass2;
};

EncoderOptions assembleEncoderOptions(const TaskRecord& record, const EncodeContext& context);

// The pieces, each a pure function, named as the options they build.
QString FourCCenc(const QString& device, bool xvid);
// fich: the task's output, a ".ogm" extension of its file name turned into ".avi".
QString outputPathOf(const TaskRecord& record);
QString volumeFilter(int volumeSlider, bool volnorm, bool live);
QString eq2Filter(int brightness, int colour, int contrast, const QString& device);
QString brightnessText(int brightness);
QString saturationText(int colour);
QString extraOptions(const TaskRecord& record, const EncodeContext& context); // options_sup
QString fontOptions(const QString& fontFile, const QString& encoding, const QString& subSize);

} // namespace vireo
